{ Hello: greets the world twice. }
program Hello;

const
  Times = 2;

{ Writes one greeting. }
procedure Greet(n: Integer);

  function Plural(k: Integer): String;
  begin
    if k > 1 then Plural := 's' else Plural := '';
  end;

begin
  WriteLn('Hello, world, ', n, ' time', Plural(n)); { the greeting }
end;

var
  i: Integer;

BEGIN
  FOR i := 1 TO Times DO Greet(i);
END.
