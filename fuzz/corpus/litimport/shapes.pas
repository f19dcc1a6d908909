unit Shapes;

interface

uses Math;

function Area(r: Double): Double;
function Perimeter(r: Double): Double;

implementation

{ The area of a circle. }
function Area(r: Double): Double;
begin
  Area := Pi * Sqr(r);
end;

function Perimeter(r: Double): Double;
begin
  Perimeter := 2 * Pi * r;
end;

initialization
  WriteLn('shapes ready');
end.
