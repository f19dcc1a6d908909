{1:}a shr 3 mod 4{:1}
