{1:}a b c d{:1}
