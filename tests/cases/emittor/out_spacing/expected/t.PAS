{1:}if a=b then c:=d else e;
mylongname:=abcdefghijklmnopqrstuvwxyz1234;
for i:=1 to 10 do x:=x+1;
begin end;
writeln(x,y);
p^.q:=[1,2];
while ab<>cd do ab:=ab-1;
if x<=y then if x>=y then a:=b=c;
{:1}
