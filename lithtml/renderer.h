#pragma once
// The renderer: reads a Qel document as PRINTOR writes it and writes the
// body of its HTML page. It knows the macros that PRINTOR's output calls
// (section starts, code layout, names, strings, operators, section names,
// footnotes, the index and the lists), the usual markup of commentary
// (groups, fonts, formulas between dollars, symbols) and the macros the
// preamble defines with \def; any other macro is shown as written.
// Everything it cannot read is reported and rendered as well as it can be;
// it never reads outside the text it is given.
//
// Its work is spread over files by concept: the reading loop
// (renderer.cpp), the control sequences told apart (control_words.cpp,
// control_symbols.cpp), commentary markup and groups (commentary.cpp),
// identifiers and their links to the index (identifiers.cpp), formulas
// (formulas.cpp), sections, code parts and lists (sections.cpp), section
// numbers and names (section_names.cpp) and \def (definitions.cpp). Its
// state lies in the pieces it owns: the reading position (DocumentInput),
// the body being written (HtmlOut), the formula (Formula) and the macros
// (Macros).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lithtml/diagnostics.h"
#include "lithtml/document_input.h"
#include "lithtml/formula.h"
#include "lithtml/html_out.h"
#include "lithtml/macros.h"
#include "lithtml/outline.h"
#include "lithtml/plain_runs.h"
#include "lithtml/symbols.h"

namespace lithtml {

struct RenderSetup {
  // A fragment is rendered inline: no paragraphs, no first-line check, no
  // check for the document's end. For pieces of a document and for tests.
  bool fragment = false;
  // What a first reading found: links go only to its sections. Without
  // it every section number is a link.
  const Outline* known = nullptr;
  // The body goes there in pieces; without it, it stays in body().
  BodySink* sink = nullptr;
};

class Renderer {
 public:
  Renderer(lit::InputFile& document, Diagnostics& diagnostics, const RenderSetup& setup);
  void run();
  // A piece of Qel rendered as a fragment (a title, a test's text).
  static std::string render_inline(std::string_view text, Diagnostics& diagnostics);

  // What the reading found.
  const Outline& outline() const { return found_; }
  // Every section a number or a name refers to, linked or not.
  const std::vector<std::uint32_t>& link_targets() const { return link_targets_; }
  std::string& body() { return out_.body(); }

 private:
  enum class State : unsigned char { new_line, mid, skip };  // where in the input line
  enum class RefKind : unsigned char { note, entry, changes, use };
  enum class GroupKind : unsigned char {
    brace,
    ident,
    reserved,
    string,
    verbatim,
    custom,
    hbox,
    comment,
    octal,
    hex,
    exponent,
    math_atom,
    sup,
    sub,
    section_name
  };
  struct Group {
    GroupKind kind;
    std::uint32_t tag_depth;  // tags below this depth were open before the group
    std::int32_t font_tag;    // the index of the group's font tag, or -1
    bool saved_math;
    bool saved_string;
    Atom atom;  // what the group counts as in the formula around it
    std::uint32_t numbers_begin;
  };
  struct SectionNumber {
    std::uint32_t n;
    bool changed;
  };
  // The section being written.
  struct Section {
    bool open = false;
    std::uint32_t number = 0;
    std::size_t title_depth = 0;  // the groups open when its title began
  };
  // A list of section numbers being read (a note, an index entry, the
  // changed sections, the uses in the list of names): its numbers link.
  struct References {
    bool active = false;
    RefKind kind = RefKind::note;
    std::size_t depth = 0;      // the groups open when it began
    std::size_t tag_depth = 0;  // the tags to close at its end
  };

  // ---- renderer.cpp: the reading loop ----
  RunKind run_kind() const;
  void copy_plain_run();
  void step();
  void line_end();
  void paragraph_break();
  void control();
  void take_title();
  void flush_long_body();

  // ---- control_words.cpp, control_symbols.cpp ----
  void control_word(std::string_view name, const char* start);
  void control_symbol(unsigned char c, const char* start);
  void layout(unsigned char c);

  // ---- commentary.cpp: text, escapes, groups, fonts ----
  void emit(std::string_view html);
  void emit_escaped(std::string_view text);
  void bad_bytes(std::size_t n);
  void show_as_written(std::string_view written);
  void plain_char(unsigned char c);
  void quote_or_dash(unsigned char c);
  void utf8_char();
  bool accent(unsigned char c);
  void open_group(GroupKind kind, Atom cls = Atom::ord);
  void close_group();
  bool argument(GroupKind kind);
  void open_brace();
  void close_brace();
  void font(const char* open, const char* close, bool nolig);
  void reset_inline(std::string_view where);
  void close_block(bool gap = false);

  // ---- identifiers.cpp ----
  static std::string anchor_of(char kind, std::string_view name);
  bool braced_identifier(char kind);
  bool letter_identifier();
  void write_identifier(char kind, std::string_view name);
  std::string entry_anchor();

  // ---- formulas.cpp ----
  void emit_atom(Atom a, std::string_view html);
  void math_char(unsigned char c);
  bool math_operator(unsigned char c);
  void script(unsigned char c);
  void dollar();
  void math_class(Atom atom, std::string_view written);

  // ---- sections.cpp: the document, its sections, code parts, lists ----
  void begin_document();
  void end_document();
  void section_start(bool major, const char* start);
  void end_section(std::string_view where = {});
  void end_title();
  void begin_code_part();
  void end_code_part();
  void break_line(bool gap);
  void changes_list();
  void index_list();
  void names_list();
  void open_list(const char* section_open, Region region);
  void close_list();
  void list_entry();

  // ---- section_names.cpp: section numbers, references and names ----
  void footnote(bool uses);
  void start_ref(RefKind kind);
  bool ref_here() const { return refs_.active && !math_.on() && groups_.size() == refs_.depth; }
  void end_ref();
  bool parse_number(SectionNumber& number);
  void ref_number(bool definition);
  void section_link(SectionNumber number, bool definition);
  bool linkable(std::uint32_t n) const;
  bool numbers_part(std::vector<SectionNumber>& numbers);
  void section_name(const char* start);
  void close_section_name();

  // ---- definitions.cpp: \def ----
  void define(const char* start);
  void expand(const std::string& body, std::string_view name);
  bool watch_expansion();
  void report_page_too_long(std::string_view name);

  DocumentInput in_;
  Diagnostics& diag_;
  const RenderSetup setup_;
  HtmlOut out_;
  Formula math_;
  Macros macros_;
  State state_ = State::new_line;
  bool string_ = false;  // inside a string: escaped characters stand for themselves
  std::vector<Group> groups_;
  std::size_t excess_braces_ = 0;  // groups not opened, past the bound
  Section section_;
  References refs_;
  int name_depth_ = 0;                  // section names open
  std::vector<SectionNumber> numbers_;  // the numbers of the names open
  bool title_taken_ = false;
  bool seen_end_ = false;
  std::size_t bad_count_ = 0;
  std::size_t bad_line_ = 0;
  Outline found_;
  std::vector<std::uint32_t> link_targets_;
};

}  // namespace lithtml
