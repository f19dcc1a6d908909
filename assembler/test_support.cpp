/*
 * Drives a fresh assembler for one test text and builds the object code and console text a test
 * expects of it. For a check against the system disassembler, numeric_bytes turns the assembler's
 * "$B8/" notation into raw bytes, and disassemble_bytes passes these to objdump through a
 * temporary file and run_command. The functions share no state, so their calls depend on each
 * other only through the values passed.
 */
#include "assembler/test_support.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "assembler/inline_assembler.h"

namespace lit::assembler::asm_test {

AsmRun assemble(std::string_view text, bool with_comments) {
  CapturedConsole console;
  InlineAssembler assembler(console);
  assembler.start_inline_input();
  for (char ch : text) assembler.append_inline_input(ch);
  AsmRun run;
  run.result = assembler.assemble_inline(with_comments);
  // Copied by pointer and length into the result, which outlives the local assembler.
  run.object_code.assign(assembler.object_code(), assembler.object_code_length());
  run.console = console.text();
  return run;
}

std::string hex_bytes(std::string_view bytes) {
  std::string text;
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (bytes[i] == ' ') {
      ++i;
      continue;
    }
    text += '$';
    // Digits are taken in pairs, so "B801" gives the same text as "B8 01".
    text += bytes.substr(i, 2);
    text += '/';
    i += 2;
  }
  // An empty input stays empty; back() needs at least one character.
  if (!text.empty()) text.back() = ' ';
  return text;
}

std::string error_console(std::string_view statement_text, int column, std::string_view message) {
  std::string text = "\n";
  text += statement_text;
  text += "\n";
  // The column must not be negative: the cast would turn it into a huge count.
  text += std::string(static_cast<std::size_t>(column), ' ');
  text += "^Error";
  if (!message.empty()) {
    text += ": ";
    text += message;
  }
  text += "\n";
  return text;
}

void PrintTo(const EncodingCase& c, std::ostream* out) {
  *out << '"' << c.statement << '"';
}

bool objdump_available() {
  return std::system("objdump --version > /dev/null 2>&1") == 0;
}

// "$B8/$01/$00 " (with line ends) -> the bytes; false when the text
// holds anything but numeric bytes.
bool numeric_bytes(const std::string& object_code, std::string& bytes) {
  bytes.clear();
  std::size_t i = 0;
  while (i < object_code.size()) {
    char ch = object_code[i];
    if (ch == '/' || ch == ' ' || ch == '\r' || ch == '\n') {
      ++i;
      continue;
    }
    // A byte needs "$" and two more characters, so a text that ends in "$B" is refused here.
    if (ch != '$' || i + 3 > object_code.size()) return false;
    bytes.push_back(static_cast<char>(std::stoi(object_code.substr(i + 1, 2), nullptr, 16)));
    i += 3;
  }
  // A text of separators alone yields no bytes and counts as a failure.
  return !bytes.empty();
}

std::string run_command(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) output += buffer.data();
  pclose(pipe);
  return output;
}

// Offset -> instruction text (blanks collapsed).
std::map<unsigned, std::string> disassemble_bytes(const std::string& bytes) {
  std::map<unsigned, std::string> result;
  char path[] = "/tmp/asm_disassembly_XXXXXX";
  // mkstemp writes the final name into path, which therefore has to be a writable array.
  int fd = mkstemp(path);
  if (fd < 0) return result;
  close(fd);
  {
    // The inner block closes the stream, so the bytes are on disk before objdump reads them.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string listing = run_command(
      std::string("objdump -D -b binary -m i8086 -M intel --insn-width=12 ") + path + " 2>&1");
  std::remove(path);
  std::istringstream lines(listing);
  std::string line;
  while (std::getline(lines, line)) {
    std::size_t first_tab = line.find('\t');
    std::size_t colon = line.find(':');
    // Only lines such as "0:", tab, "b8 01 00", tab, "mov ax,0x1" pass; a missing colon is npos,
    // which is greater than any tab position.
    if (first_tab == std::string::npos || colon > first_tab) continue;
    std::size_t second_tab = line.find('\t', first_tab + 1);
    if (second_tab == std::string::npos) continue;
    unsigned offset = static_cast<unsigned>(std::stoul(line.substr(0, colon), nullptr, 16));
    std::string instruction;
    bool blank = false;
    for (char ch : line.substr(second_tab + 1)) {
      if (ch == ' ' || ch == '\t') {
        blank = true;
        continue;
      }
      // A blank is written only ahead of a further character, so trailing ones vanish.
      if (blank && !instruction.empty()) instruction += ' ';
      blank = false;
      instruction += ch;
    }
    result[offset] = instruction;
  }
  return result;
}

}  // namespace lit::assembler::asm_test
