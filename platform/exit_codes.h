#pragma once
// Every exit code of both programs, in one place. A normal end gives 0, or
// 1 when errors were reported, so that make and scripts stop on them; the
// console's last line tells the outcomes apart.
namespace lit {

constexpr int exit_normal = 0;  // a normal end, clean or with warnings (also --help, --version)
constexpr int exit_errors = 1;  // a normal end after errors were reported
constexpr int exit_object_code_overflow = 1;  // the inline assembler's output overflowed
constexpr int exit_usage = 2;                 // the extractor was started without arguments
constexpr int exit_fatal = 3;                 // a fatal stop

// Unexpected failures, reported as "Internal error #" and the code.
constexpr int internal_read_failure = 100;   // an input file could not be read
constexpr int internal_write_failure = 101;  // an output file could not be written
constexpr int internal_out_of_memory = 102;  // the machine ran out of memory
constexpr int internal_other_failure = 103;  // any other unexpected failure

}  // namespace lit
