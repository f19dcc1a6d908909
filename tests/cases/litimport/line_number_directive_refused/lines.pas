program lines;
begin
  WriteLn({$I %LINE%});
end.
