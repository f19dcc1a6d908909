#pragma once
// Test helper: builds the texts that phase two reads (program pieces, macros,
// sections) straight into a token memory, from a compact notation, and shows
// diagnostics in the output form (output line number, line built so far).
//
// Notation of a text: every character is a one-byte token, except
//   `name`   an identifier token for the name (entered if new),
//   #        the parameter token of a macro text (0),
//   @n@      a section-number token for section n,
//   <name>   a reference to the section of that name (<> for entry 0).
// So these characters cannot stand for themselves in a text.
// Token codes below 32 are written with the constants of tokens.h.
#include <map>
#include <string>

#include "common/reporting.h"
#include "extractor/extractor_names.h"
#include "extractor/output_location.h"
#include "extractor/token_memory.h"
#include "extractor/tokens.h"
#include "platform/console.h"

namespace lit::extractor::testing_texts {

inline std::string code(uint8_t c) {
  return std::string(1, static_cast<char>(c));
}

class TextBuilder {
 public:
  TextBuilder(ExtractorNames& names, TokenMemory& tokens) : names_(names), tokens_(tokens) {}

  // Forgets the section entries, for a fresh name table.
  void reset() { sections_.clear(); }

  NameRef name(const std::string& s, NameKind kind = extractor::kind_ordinary) {
    return names_.lookup_name(kind, reinterpret_cast<const uint8_t*>(s.data()),
                              static_cast<int>(s.size()));
  }

  // Stores the text and closes it; returns its number.
  uint32_t text(const std::string& notation) {
    for (size_t i = 0; i < notation.size(); ++i) {
      char c = notation[i];
      if (c == '`' || c == '<') {
        size_t end = notation.find(c == '`' ? '`' : '>', i + 1);
        std::string inner = notation.substr(i + 1, end - i - 1);
        NameRef p = c == '`' ? name(inner) : section_entry(inner);
        if (c == '`')
          tokens_.store_name(p);
        else
          tokens_.store_section_ref(p);
        i = end;
      } else if (c == '@') {
        size_t end = notation.find('@', i + 1);
        tokens_.store_section_number(std::stoi(notation.substr(i + 1, end - i - 1)));
        i = end;
      } else if (c == '#') {
        tokens_.store_token_byte(extractor::param_token);
      } else {
        tokens_.store_token_byte(static_cast<uint8_t>(c));
      }
    }
    tokens_.close_text();
    return static_cast<uint32_t>(tokens_.last_text);
  }

  void program(const std::string& notation) { tokens_.link_section_text(0, text(notation)); }

  // The entry of a section name; the empty name is entry 0 (a name whose
  // lookup failed). Entered as a macro name so that it is kept out of the
  // identifier chains, which would otherwise claim its meaning field.
  NameRef section_entry(const std::string& section_name) {
    if (section_name.empty()) return 0;
    auto known = sections_.find(section_name);
    if (known != sections_.end()) return known->second;
    NameRef p = name(section_name, extractor::kind_simple);
    names_.set_meaning(p, 0);
    sections_[section_name] = p;
    return p;
  }

  void section(const std::string& section_name, const std::string& notation) {
    NameRef p = section_entry(section_name);
    tokens_.link_section_text(p, text(notation));
  }

  NameRef macro(const std::string& macro_name, NameKind kind, const std::string& notation) {
    NameRef p = name(macro_name, kind);
    uint32_t t = text(notation);
    names_.set_meaning(p, t);
    tokens_.text_next[t] = 0;
    return p;
  }

  NameRef numeric(const std::string& macro_name, int value) {
    NameRef p = name(macro_name, extractor::kind_numeric);
    names_.set_meaning(p, extractor::numeric_meaning(value));
    return p;
  }

 private:
  ExtractorNames& names_;
  TokenMemory& tokens_;
  std::map<std::string, NameRef> sections_;
};

// The program's own output form of the location, over a line counter and
// a writer that a test sets up.
template <typename Writer>
class OutputLocation final : public LocationDisplay {
 public:
  OutputLocation(const int32_t& line_number, const Writer* const& writer)
      : line_number_(line_number), writer_(writer) {}
  void show(Console& console) override {
    show_output_location(console, line_number_, writer_ ? writer_->pas_line() : nullptr,
                         writer_ ? writer_->pas_len() : 0);
  }

 private:
  const int32_t& line_number_;
  const Writer* const& writer_;
};

}  // namespace lit::extractor::testing_texts
