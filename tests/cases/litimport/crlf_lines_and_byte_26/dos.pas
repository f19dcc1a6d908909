program dos;
begin
  WriteLn(1);
end.
 garbage { 