{1:}a shr 3 and 3{:1}
