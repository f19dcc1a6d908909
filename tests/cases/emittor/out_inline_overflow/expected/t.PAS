{1:}inline(
