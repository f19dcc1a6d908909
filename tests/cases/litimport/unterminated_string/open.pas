program open;
begin
  WriteLn('no end);
end.
