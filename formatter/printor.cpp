#include "formatter/printor.h"

namespace lit {

struct Printor::Parts {};

Printor::Printor(Console& console, FileSystem& files, Memory& memory, Arguments args)
    : console_(console), files_(files), memory_(memory), args_(std::move(args)) {}

Printor::~Printor() = default;

int Printor::run() {
  console_.write(printor_banner);
  console_.line_break();
  console_.write("Usage: PRINTOR <LIT file> [<CHG file>]");
  console_.line_break();
  console_.line_break();
  console_.flush();
  return 0;
}

}  // namespace lit
