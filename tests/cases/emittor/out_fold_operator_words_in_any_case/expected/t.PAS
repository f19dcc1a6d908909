{1:}x:=n DIV 10+18;
x:=n AND 15+1;
x:=n Div 10+18;
x:=n MOD 10+1;
x:=n SHL 1+1;
x:=n shR 1+1;
x:=1+2 DIV n;
x:=x or 1+2;
x:=x xor 1+1;
x:=not 1+2;
x:=x OR 1+2;
x:=x Xor 1+1;
x:=NOT 1+2;
x:=3 or n;
{:1}
