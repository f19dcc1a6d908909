{1:}a B C d{:1}
