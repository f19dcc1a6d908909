{1:}abcdefghijklmnopqrstuvwxyABCDE abcdefghijklmnopqrstuvwxyFGHIJ;
abcdefghijklmnopqrstuvwA abcdefghijklmnopqrstuvwB{:1}
