#pragma once
// Ending a run early: a fatal stop, the usage stop or the assembler's
// overflow stop. Only the program driver catches it; it then runs the exit
// routine and returns the code.
namespace lit {

struct RunStop {
  int exit_code;
};

}  // namespace lit
