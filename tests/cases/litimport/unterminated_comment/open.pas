program open;
begin
  { this comment
  never ends
end.
