program good;
begin
end.
