{1:}
abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde
abcde abcde abcde{:1}
