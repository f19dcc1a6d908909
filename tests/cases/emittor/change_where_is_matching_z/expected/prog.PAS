{1:}a B oops c d{:1}
