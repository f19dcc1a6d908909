// A program in the compiler's own dialect: nested comments, a class,
// an asm block whose lines the assembler reads one by one.
program objfpc_asm;
{$mode objfpc}{$H+}
{$asmmode intel}

uses SysUtils;

type
  { A counter { with a nested comment } in a class. }
  TCounter = class
  private
    FCount: Integer;
  public
    constructor Create(Start: Integer);
    procedure Step; virtual;
    property Count: Integer read FCount;
  end;

constructor TCounter.Create(Start: Integer);
begin
  inherited Create;
  FCount := Start;
end;

procedure TCounter.Step;
begin
  Inc(FCount);
end;

function Twice(x: LongInt): LongInt; assembler; nostackframe;
asm
  mov eax, edi   // the argument
  add eax, eax
end;

var
  counter: TCounter;
  s: AnsiString;
begin
  counter := TCounter.Create(40);
  try
    counter.Step;
    counter.Step;
    s := Format('%d and %d', [counter.Count, Twice(21)]);
    WriteLn(s, ' ', %1010 + 1, ' ', &17 + 1, ' ', $ff - 1);
  finally
    counter.Free;
  end;
end.
