#pragma once
// Codes of unexpected failures, reported as "Internal error #" and the code,
// which is also the exit code.
namespace lit {

constexpr int internal_read_failure = 100;   // an input file could not be read
constexpr int internal_write_failure = 101;  // an output file could not be written
constexpr int internal_out_of_memory = 102;  // the machine ran out of memory
constexpr int internal_other_failure = 103;  // any other unexpected failure

}  // namespace lit
