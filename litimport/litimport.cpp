/*
 * Runs the command line: checks the arguments, reads the program, hands its bytes to
 * import_program and writes the result. A step that fails ends the run with its exit code, and the
 * target is touched only after the import has succeeded, so a refused program leaves an earlier
 * LIT source in place.
 */
#include "litimport/litimport.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "litimport/import_program.h"

namespace litimport {

namespace {

bool read_file(const std::string& name, std::string& bytes) {
  std::error_code ec;
  if (std::filesystem::is_directory(name, ec)) return false;
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  // For an empty file this sets the fail bit on s, not on in, so the read still succeeds with no
  // bytes.
  s << in.rdbuf();
  if (in.bad()) return false;
  bytes = s.str();
  return true;
}

// Writes the file under a temporary name and renames it, so that a run
// that fails leaves no half-written file and an older one untouched.
bool write_file(const std::string& name, const std::string& bytes) {
  // Beside the target, so that the rename stays within one folder.
  std::string temporary = name + ".tmp-litimport";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may be written out only now, so the stream is tested after closing.
    out.close();
    if (!out) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, name, ec);
  if (ec) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

bool ends_with_lit(const std::string& s) {
  if (s.size() < 4) return false;
  std::string tail = s.substr(s.size() - 4);
  // tolower is defined only for values of unsigned char and EOF, and a plain char can be negative.
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".lit";
}

}  // namespace

std::string default_name(const std::string& program_file) {
  std::string base = program_file;
  size_t slash = base.find_last_of("/\\");
  if (slash != std::string::npos) base = base.substr(slash + 1);
  // Searched after the folder is cut off, so a.b/prog gives prog; a dot at the start begins no
  // extension, so .hidden stays whole.
  size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot > 0) base = base.substr(0, dot);
  return base;
}

int run_litimport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << usage_text;
    return exit_written;
  }
  if (args.empty() || args.size() > 2 || args[0].empty() || (args.size() == 2 && args[1].empty())) {
    err << usage_text;
    return exit_usage;
  }
  const std::string& program = args[0];
  std::string name = args.size() == 2 ? args[1] : default_name(program);
  // q and q.lit both lead to q.lit; a bare .lit leaves nothing and is a usage error.
  if (ends_with_lit(name)) name.resize(name.size() - 4);
  if (name.empty() || name.back() == '/') {
    err << usage_text;
    return exit_usage;
  }
  std::string bytes;
  std::error_code ec;
  if (!std::filesystem::exists(program, ec)) {
    err << "litimport: " << program << ": no such file\n";
    return exit_file;
  }
  if (!read_file(program, bytes)) {
    err << "litimport: cannot read " << program << "\n";
    return exit_file;
  }
  std::string title = default_name(program);
  ImportResult result = import_program(bytes, title);
  if (!result.written) {
    err << program;
    if (result.line > 0) err << ":" << result.line;
    err << ": " << result.reason << "\n";
    err << "litimport: no LIT source written\n";
    return exit_refused;
  }
  std::string target = name + ".lit";
  if (!write_file(target, result.lit_source)) {
    err << "litimport: cannot write " << target << "\n";
    return exit_file;
  }
  out << "Wrote " << target << ": " << result.sections << (result.sections == 1 ? " section.\n" : " sections.\n");
  return exit_written;
}

}  // namespace litimport
