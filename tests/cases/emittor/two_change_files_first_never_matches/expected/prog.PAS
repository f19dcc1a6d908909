{1:}a b C d{:1}
