{1:}inline(
);{:1}
