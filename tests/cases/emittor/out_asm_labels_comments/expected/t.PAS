{1:}inline(
	{L1:}
);{:1}
