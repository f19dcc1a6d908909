{ Traps of the LIT language, gathered in one program written for the
  Turbo Pascal dialect: every one of them must come back unchanged. }
PROGRAM Traps_TP(Output);
{$R+}{$I-}

CONST
  Max_Items = 10;
  Mask = $ff;             { lower-case hexadecimal }
  Big = 4000000000;       (* too big for EMITTOR's decimal reading *)
  Name_Of_It = 'Trap@Home';
  Accent = 'café';        // a byte above 127 in a string
  Tab_Char = #9;

TYPE
  Item_Range = 1..Max_Items;
  Item_Array = ARRAY[Item_Range] OF Integer;
  Color = (Red, Green, Blue);

VAR
  items: Item_Array;
  i, total_count, TotalCount2: Integer;
  p: ^Integer;
  c: Color;

{ Sums the items, with a local helper. }
FUNCTION Sum_Items(VAR a: Item_Array): LongInt;
VAR s: LongInt;
  FUNCTION Item_Value(k: Integer): LongInt;
  BEGIN
    Item_Value := a[k] * 2 DIV 2 + 0;
  END;
BEGIN
  s := 0;
  FOR i := 1 TO Max_Items DO s := s + Item_Value(i);
  Sum_Items := s;
END;

(* Folding traps: EMITTOR adds up numbers joined by signs. *)
PROCEDURE Show_Folding;
VAR x: Integer;
BEGIN
  x := 7;
  WriteLn(x - 1 + 1, ' ', x + 2 + 3, ' ', 1 + 2 * 3, ' ', x - -1, ' ', 10 - 2 - 3);
  WriteLn(x DIV 2 + 1, ' ', x MOD 3 + 4, ' ', x SHL 1 + 1, ' ', -5 + x);
  WriteLn($10 + 1, ' ', 1.5 + 2, ' ', 2 - 1.5e1);
END;

BEGIN
  FOR i := 1 TO Max_Items DO items[i] := i * i;
  total_count := Sum_Items(items);
  TotalCount2 := total_count AND Mask;
  p := @total_count;
  WriteLn('Sum: ', total_count, ' ', TotalCount2, ' ', p^, ' ', Big);
  WriteLn(Name_Of_It, ' ', Accent, Tab_Char, 'it''s', #13#10'done');
  WriteLn('A long line of text that is longer than a line of the Pascal file can hold, written whole.');
  c := Blue;
  IF c = Blue THEN WriteLn('blue') ELSE WriteLn('not blue');
  Show_Folding;
END.
