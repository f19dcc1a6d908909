{1:}ab;
x1;
c;
d
e;
f g
{:1}
