#pragma once
// The codes of unexpected failures stand with every other exit code.
#include "platform/exit_codes.h"
