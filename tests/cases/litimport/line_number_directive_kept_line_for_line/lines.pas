program lines;

{ The line number, twice. }
begin
  WriteLn({$I %LINE%}); WriteLn(1)
  ; WriteLn({$I %LINE%})
end.
