{1:}program p;begin inline(
