PROGRAM traps;
{$I-}
CONST Mask = $ff; Big = 4000000000;
VAR my_count: Integer; p: ^Integer;
BEGIN
  my_count := 1 + 2 - 3; (* it's folded *)
  p := @my_count; // address
  WriteLn('a@b café', Mask, Big, p^);
END.
