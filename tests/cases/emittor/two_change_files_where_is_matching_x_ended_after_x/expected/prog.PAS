{1:}a B c d{:1}
