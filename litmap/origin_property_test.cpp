// Every word of the Pascal file maps back to a place in the source where
// that word is written (with its underscores, which the output leaves out),
// and every section mark to the start of its section: for the examples and
// for generated programs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "extractor/emittor.h"
#include "litmap/captured_files.h"
#include "litmap/origin_places.h"
#include "litmap/origin_recorder.h"
#include "litmap/stream_lines.h"
#include "platform/console.h"
#include "platform/exit_codes.h"

namespace lit::litmap {
namespace {

std::vector<std::string> file_lines(const std::string& data) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < data.size()) {
    size_t end = data.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = data.size();
    lines.push_back(data.substr(pos, end - pos));
    pos = end;
    if (pos < data.size() && data[pos] == '\r') ++pos;
    if (pos < data.size() && data[pos] == '\n') ++pos;
  }
  return lines;
}

bool word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Checks every word and section mark of the extraction of args over fs;
// returns the failures, one a line.
std::string check_origins(MemoryFileSystem& fs, const std::vector<std::string>& arg_list,
                          int* words_checked = nullptr) {
  Arguments args(arg_list);
  CapturedFiles captured(fs);
  CapturedConsole console;
  AmpleMemory memory;
  OriginRecorder recorder;
  {
    extractor::Emittor e(console, captured, memory, args);
    e.set_observer(&recorder);
    // Errors in the source still end the run normally, with a whole file.
    int code = e.run();
    if (code != exit_normal && code != exit_errors) return "extraction stopped: " + console.text();
  }
  std::string pas_name;
  for (auto& [name, text] : captured.written)
    if (name.size() > 4 && name.substr(name.size() - 4) == ".PAS") pas_name = name;
  std::vector<std::string> pas;
  {
    const std::string& t = captured.written[pas_name];
    for (size_t pos = 0; pos < t.size();) {
      size_t end = t.find("\r\n", pos);
      pas.push_back(t.substr(pos, end - pos));
      pos = end + 2;
    }
  }
  if (pas.size() != recorder.pascal_lines.size()) return "line counts differ";
  StreamLines streams;
  streams.read_streams(fs, args);
  OriginPlaces places(recorder, streams, pas);
  std::map<std::string, std::vector<std::string>> sources;
  auto source_at = [&](const SourcePlace& p) -> std::string {
    if (!sources.count(p.file)) sources[p.file] = file_lines(fs.files[p.file]);
    const auto& lines = sources[p.file];
    if (p.line < 1 || p.line > static_cast<int>(lines.size())) return "";
    const std::string& l = lines[static_cast<size_t>(p.line - 1)];
    return p.column >= 1 && static_cast<size_t>(p.column) <= l.size() ? l.substr(p.column - 1) : "";
  };
  // The first word of a text, underscores left out as the output leaves
  // them out.
  auto first_word = [](const std::string& text) {
    std::string w;
    for (size_t k = 0; k < text.size() && (word_char(text[k]) || text[k] == '_'); ++k)
      if (text[k] != '_') w.push_back(text[k]);
    return w;
  };
  std::string failures;
  for (size_t l = 0; l < pas.size(); ++l) {
    const std::string& line = pas[l];
    // A line of object code that ends with its statement's comment note
    // (/c) holds that statement alone: every character of it, bytes, tab
    // and note, maps to where the statement's first word is written.
    size_t note = line.find("\t{");
    if (note != std::string::npos && line.back() == '}') {
      std::string word = first_word(line.substr(note + 2));
      for (size_t i = 0; i < line.size(); ++i) {
        Origin o;
        SourcePlace p;
        std::string where = pas_name + "(" + std::to_string(l + 1) + "," + std::to_string(i + 1) +
                            ") in " + line.substr(note + 1);
        if (!places.origin_at(static_cast<int32_t>(l + 1), static_cast<int32_t>(i + 1), o) ||
            !places.place(o, p))
          failures += where + ": no place\n";
        else if (first_word(source_at(p)) != word)
          failures += where + " at \"" + source_at(p) + "\"\n";
      }
      if (words_checked) ++*words_checked;
      continue;
    }
    for (size_t i = 0; i < line.size();) {
      char c = line[i];
      Origin o;
      SourcePlace p;
      auto where = [&] {
        return pas_name + "(" + std::to_string(l + 1) + "," + std::to_string(i + 1) + ")";
      };
      if (c == '\'') {
        size_t end = line.find('\'', i + 1);
        i = end == std::string::npos ? line.size() : end + 1;
        continue;
      }
      if (c == '{') {
        size_t end = line.find('}', i);
        std::string mark = line.substr(i, end == std::string::npos ? end : end - i + 1);
        bool is_mark = mark.size() > 3 && (mark[mark.size() - 2] == ':' || mark[1] == ':');
        if (is_mark) {
          if (!places.origin_at(static_cast<int32_t>(l + 1), static_cast<int32_t>(i + 1), o) ||
              !places.place(o, p))
            failures += where() + " mark " + mark + ": no place\n";
          else if (source_at(p).rfind("@", 0) != 0)
            failures += where() + " mark " + mark + " at \"" + source_at(p) + "\"\n";
        }
        i = end == std::string::npos ? line.size() : end + 1;
        continue;
      }
      // A number comes from digits, an octal or hexadecimal constant, a
      // string's pool number, the check sum, a numeric macro, or the sign
      // that begins a folded run.
      if (c >= '0' && c <= '9' &&
          (i == 0 || !(word_char(line[i - 1]) || line[i - 1] == '$' || line[i - 1] == '.'))) {
        size_t end = i;
        while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
        if (!places.origin_at(static_cast<int32_t>(l + 1), static_cast<int32_t>(i + 1), o) ||
            !places.place(o, p)) {
          failures += where() + " number: no place\n";
        } else {
          std::string src = source_at(p);
          char f = src.empty() ? ' ' : src[0];
          bool fits = (f >= '0' && f <= '9') || f == '@' || f == '$' || f == '"' || f == '+' ||
                      f == '-' || f == '_' || (f >= 'a' && f <= 'z') || (f >= 'A' && f <= 'Z');
          if (!fits) failures += where() + " number at \"" + src + "\"\n";
          if (words_checked) ++*words_checked;
        }
        i = end;
        continue;
      }
      bool starts_word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      // The bytes of inline machine code ($B8) stand for their statement,
      // which the check of comment notes covers.
      if (!starts_word || (i > 0 && (word_char(line[i - 1]) || line[i - 1] == '$'))) {
        ++i;
        continue;
      }
      size_t end = i;
      while (end < line.size() && word_char(line[end])) ++end;
      std::string word = line.substr(i, end - i);
      if (!places.origin_at(static_cast<int32_t>(l + 1), static_cast<int32_t>(i + 1), o) ||
          !places.place(o, p)) {
        failures += where() + " " + word + ": no place\n";
      } else {
        std::string src = source_at(p), written;
        for (size_t k = 0; k < src.size() && (word_char(src[k]) || src[k] == '_'); ++k)
          if (src[k] != '_') written.push_back(src[k]);
        if (words_checked) ++*words_checked;
        // div and mod by powers of two are written as shr and and (/d, /m).
        bool rewritten = (word == "shr" && written.substr(0, 3) == "div") ||
                         (word == "and" && written.substr(0, 3) == "mod");
        if (written.substr(0, 30) != word && !rewritten)
          failures += where() + " " + word + " at " + p.file + "(" + std::to_string(p.line) + "," +
                      std::to_string(p.column) + ") \"" + src + "\"\n";
      }
      i = end;
    }
  }
  return failures;
}

// The files of an example folder, each also under its name with the
// extension in capitals, as the extractor asks for them (greet.LIT).
void load_example(MemoryFileSystem& fs, const std::filesystem::path& dir) {
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string name = e.path().filename().string();
    fs.files[name] = ss.str();
    size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
      std::string upper = name;
      for (size_t k = dot; k < upper.size(); ++k)
        if (upper[k] >= 'a' && upper[k] <= 'z') upper[k] = static_cast<char>(upper[k] - 32);
      fs.files[upper] = ss.str();
    }
  }
}

TEST(OriginProperty, EveryExample) {
  int seen = 0;
  for (const auto& e : std::filesystem::directory_iterator(LITPAS_EXAMPLES_DIR)) {
    if (!e.is_directory() || !std::filesystem::exists(e.path() / "args")) continue;
    MemoryFileSystem fs;
    load_example(fs, e.path());
    // An example may include the project's library from two levels up.
    const std::filesystem::path library = e.path() / ".." / ".." / "lib";
    if (std::filesystem::exists(library))
      for (const auto& l : std::filesystem::directory_iterator(library)) {
        std::ifstream lib_in(l.path(), std::ios::binary);
        std::stringstream text;
        text << lib_in.rdbuf();
        fs.files["..\\..\\lib\\" + l.path().filename().string()] = text.str();
      }
    std::vector<std::string> args;
    std::istringstream in(fs.files["args"]);
    for (std::string a; std::getline(in, a);)
      if (!a.empty()) args.push_back(a);
    EXPECT_EQ(check_origins(fs, args), "") << e.path();
    ++seen;
  }
  EXPECT_GT(seen, 0);
}

// A generated program: identifiers with underscores, simple, parametric
// and numeric macros (also used inside other macros and in arguments),
// named sections used in several places, assembler blocks whose statements
// come from the section or from a macro, an include file and a change
// file, split over lines at random.
std::string generated_program(std::mt19937& rng, MemoryFileSystem& fs, int sections) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto ident = [&](int k) {
    std::string s = "v";
    s += static_cast<char>('a' + k % 26);
    if (pick(2)) s += "_x";
    s += std::to_string(k);
    return s;
  };
  std::string lit = "Preamble.\r\n";
  std::string code;
  auto sep = [&] { return pick(4) == 0 ? std::string("\r\n  ") : std::string(pick(2) ? " " : ""); };
  for (int s = 1; s <= sections; ++s) {
    lit += "@ Section " + std::to_string(s) + ".\r\n";
    lit += "@d simple_" + std::to_string(s) + "==" + ident(s) + sep() + "+" + ident(s + 1) + "\r\n";
    lit += "@d par_" + std::to_string(s) + "(#)==call_" + std::to_string(s) + "(#," + sep() +
           ident(s + 2) + ")\r\n";
    lit += "@d num_" + std::to_string(s) + "=" + std::to_string(s) + "\r\n";
    lit += "@d asm_" + std::to_string(s) + "==INC AX/" + sep() + "NOP\r\n";
    lit += "@<Part " + std::to_string(s) + "@>=\r\n";
    int statements = 1 + pick(4);
    for (int k = 0; k < statements; ++k) {
      switch (pick(5)) {
        case 0:
          lit += ident(pick(40)) + ":=simple_" + std::to_string(s) + ";" + sep();
          break;
        case 1:
          lit += "par_" + std::to_string(s) + "(" + ident(pick(40)) + sep() + "+1);" + sep();
          break;
        case 2:
          lit +=
              ident(pick(40)) + ":=" + ident(pick(40)) + "*num_" + std::to_string(s) + ";" + sep();
          break;
        case 4:
          if (pick(2)) {
            lit += "inline(@[" + sep();
            for (int n = 1 + pick(4); n > 0; --n) {
              const std::string statements[] = {
                  "NOP",
                  "MOV AX,num_" + std::to_string(s),
                  "at_" + std::to_string(s) + "_" + std::to_string(k) + "_" + std::to_string(n) +
                      ": DEC CX",
                  "asm_" + std::to_string(s),
              };
              lit += statements[pick(4)] + (n > 1 ? "/" : "") + sep();
            }
            lit += "@]);" + sep();
            break;
          }
          [[fallthrough]];
        case 3:
          if (s > 1) {
            lit += "@<Part " + std::to_string(1 + pick(s - 1)) + "@>;" + sep();
            break;
          }
          [[fallthrough]];
        default:
          lit += "par_" + std::to_string(s) + "(simple_" + std::to_string(s) + ");" + sep();
      }
      lit += "\r\n";
    }
    code += "@<Part " + std::to_string(s) + "@>;\r\n";
  }
  lit += "@i gen_inc\r\n";
  fs.files["gen_inc"] = "@ Included.\r\n@d from_include==an_included_name\r\n";
  lit += "@ The program.\r\n@p program generated;\r\nbegin\r\n" + code +
         "from_include:=0;\r\nend.\r\n";
  fs.files["gen.CHG"] = "@x\r\nfrom_include:=0;\r\n@y\r\nfrom_include:=changed_name;\r\n@z\r\n";
  return lit;
}

TEST(OriginProperty, GeneratedPrograms) {
  std::mt19937 rng(20261224);
  for (int round = 0; round < 20; ++round) {
    MemoryFileSystem fs;
    fs.files["gen.lit"] = generated_program(rng, fs, 3 + round);
    int words = 0;
    std::string failures = check_origins(fs, {"gen.lit", "gen.CHG", "/c"}, &words);
    EXPECT_GE(words, 10);
    EXPECT_EQ(failures, "") << "round " << round << "\n" << fs.files["gen.lit"];
    if (!failures.empty()) break;
  }
}

}  // namespace
}  // namespace lit::litmap
