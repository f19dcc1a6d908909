#pragma once
// Runs of bytes that need no interpretation and are copied as they stand:
// most of a document. Which bytes end a run depends on what is being read.

namespace lithtml {

enum class RunKind { text, title, refs, math };

// For each byte, whether it ends a run of that kind.
const bool* special_bytes(RunKind kind);

// The end of the run of plain bytes from q (at most end).
const char* plain_run(const char* q, const char* end, RunKind kind);
// Whether c ends a run of that kind.
inline bool is_special(unsigned char c, RunKind kind) {
  return special_bytes(kind)[c];
}

}  // namespace lithtml
