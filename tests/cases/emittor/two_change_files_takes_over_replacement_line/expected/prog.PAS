{1:}a B1 X)B3)c d{:1}
