/*
 * Turns a Qel document, a text with TeX-like macros, into HTML in one pass. run() copies stretches
 * of plain bytes straight to the output and gives the other bytes to step(), which leads to the
 * methods for control sequences, groups, formulas and sections. What they write goes through
 * out(), which picks the title buffer, the current code line or the body by the open block. Open
 * tags and groups are kept on two stacks, so that any break in the structure can close and reopen
 * them. A macro is read by pointing p_ and end_ at its body until that is used up.
 */
#include "lithtml/interpreter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <unordered_map>

#if __has_include(<experimental/simd>)
#include <experimental/simd>
#define LITHTML_SIMD 1
namespace stdx = std::experimental;
#else
#define LITHTML_SIMD 0
#endif

#include "lithtml/code_lines.h"
#include "lithtml/html_text.h"
#include "lithtml/symbols.h"

namespace lithtml {
namespace {

// Bounds that keep a hostile document from using unbounded time or memory.
constexpr std::size_t kMaxGroups = 1000;            // open groups at once
// Compared with the size of stack_, so a macro that calls itself ends here: once 64 bodies are
// being read, the next call is shown as written.
constexpr std::size_t kMaxExpansionDepth = 64;      // macros inside macros
// A sum over the whole rendering that is never reduced. The depth alone would not bound the work:
// ten macros that each call the next one twice already make 1024 bodies out of the last.
constexpr std::size_t kMaxExpandedBytes = 1 << 26;  // all macro bodies read
// section_name() narrows end_ to this distance while it looks for the colon.
constexpr std::size_t kMaxNumbersPart = 4096;       // "\X3, 7:" before its colon
// Nine digits give at most 999,999,999, which fits in 32 bits, so parse_number() needs no overflow
// check. A tenth digit is left in the input.
constexpr int kMaxDigits = 9;                       // a section number

// The document is read in blocks; every step of the reading loop has at
// least kLookahead bytes after it in the buffer, or the document's end.
constexpr std::size_t kBlock = 1 << 18;
// Only run() calls refill(), between two steps, so pointers into the buffer, such as start in
// control(), stay valid for the whole of a step.
constexpr std::size_t kLookahead = 1 << 16;
// The body goes to a sink in pieces of about this size.
constexpr std::size_t kFlush = 1 << 18;

constexpr std::string_view kThin = "\u2009";
constexpr std::string_view kMedium = "\u2005";
constexpr std::string_view kNbsp = "\u00A0";
constexpr std::string_view kChangeMark = "<span class=\"mark\">*</span>";

// Which bytes leave the fast copying loop, by what is being read.
struct SpecialTables {
  // A byte marked false is copied to the page as it is, so &, <, > and the double quote must stay
  // marked in every table. The title table adds the full stop that may end a title, refs adds the
  // digits that become links, and math marks every byte because each one can need spacing.
  std::array<bool, 256> text{}, title{}, refs{}, math{};
  SpecialTables() {
    for (int c = 0; c < 256; ++c) text[c] = c < 0x20 || c >= 0x7F;
    for (unsigned char c : std::string_view("\\{}$%~&<>\"'`-")) text[c] = true;
    title = text;
    title['.'] = true;
    refs = title;
    for (int c = '0'; c <= '9'; ++c) refs[c] = true;
    math.fill(true);
  }
};
const SpecialTables kSpecial;

// The end of the run of bytes from q that need no interpretation, found
// by looking the bytes up sixteen at a time.
const char* plain_run_table(const char* q, const char* end, const bool* special) {
  while (end - q >= 16) {
    auto u = reinterpret_cast<const unsigned char*>(q);
    unsigned any = 0;
    for (int i = 0; i < 16; ++i) any |= special[u[i]];
    if (any != 0) {
      // The mask is built only for the block in which the run ends. With special bytes at places 3
      // and 7 it is 136, whose three trailing zeros give q + 3.
      unsigned mask = 0;
      for (int i = 0; i < 16; ++i) mask |= static_cast<unsigned>(special[u[i]]) << i;
      return q + std::countr_zero(mask);
    }
    q += 16;
  }
  while (q < end && !special[static_cast<unsigned char>(*q)]) ++q;
  return q;
}

#if LITHTML_SIMD
// In commentary, the same with vector comparisons: the run ends at the
// first byte that might need interpretation (a few plain characters, such
// as "|" or "_", end it too and are then taken one by one).
const char* plain_run_text(const char* q, const char* end) {
  using V = stdx::native_simd<unsigned char>;
  // The subtractions wrap around for smaller bytes, so one comparison tests a whole range: v -
  // 0x22 < 6 holds for 0x22 to 0x27, while 0x21 becomes 255 and fails. Every byte marked in the
  // text table must be caught by one of these tests, or it would reach the page uninterpreted;
  // catching too many only costs a step.
  const V control(0x20), high(0x7A), quotes(0x22), dash(0x2D), angles(0x3C), backslash(0x5C);
  while (end - q >= static_cast<std::ptrdiff_t>(V::size())) {
    V v(reinterpret_cast<const unsigned char*>(q), stdx::element_aligned);
    auto stop = (v < control) | (v > high) | (V(v - quotes) < V(6)) | (v == dash) |
                (V(v - angles) < V(3)) | (V(v - backslash) < V(5));
    if (stdx::any_of(stop)) return q + stdx::find_first_set(stop);
    q += V::size();
  }
  // Fewer bytes than a vector holds are left, and the table search finishes them without reading
  // past end.
  return plain_run_table(q, end, kSpecial.text.data());
}
#endif

const char* plain_run(const char* q, const char* end, const bool* special) {
#if LITHTML_SIMD
  // The tables are told apart by address. Only the one for commentary has a vector version; its
  // tests know nothing of the full stops and digits that the other tables add.
  if (special == kSpecial.text.data()) return plain_run_text(q, end);
#endif
  return plain_run_table(q, end, special);
}

// Takes an int so that the -1 of at() is simply not a letter. Bytes from 0x80 on are not letters
// either, whether char is signed or not.
bool is_letter(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_digit(int c) {
  return c >= '0' && c <= '9';
}
bool is_blank(int c) {
  return c == ' ' || c == '\t';
}

// What control_word() does for a built-in name. Several names can lead to the same Word, as it and
// em do.
enum class Word {
  section,
  major_section,
  fi,
  gap,
  code,
  define,
  format,
  par,
  see_also,
  used_in,
  changes,
  index,
  index_end,
  end,
  name,
  math_bin,
  math_rel,
  math_op,
  hbox,
  comment,
  exponent,
  octal,
  hex,
  comment_open,
  comment_close,
  join,
  input,
  def,
  font_it,
  font_bf,
  font_tt,
  font_sl,
  font_rm,
  font_sc,
  nothing,
  skip
};

// Searched before the document's own definitions, so a \def for one of these names is stored but
// not used. The keys are views of string literals and stay valid for the life of the table.
const std::unordered_map<std::string_view, Word>& words() {
  static const std::unordered_map<std::string_view, Word> table = {
      {"M", Word::section},
      {"N", Word::major_section},
      {"fi", Word::fi},
      {"Y", Word::gap},
      {"P", Word::code},
      {"D", Word::define},
      {"F", Word::format},
      {"par", Word::par},
      {"A", Word::see_also},
      {"U", Word::used_in},
      {"ch", Word::changes},
      {"inx", Word::index},
      {"fin", Word::index_end},
      {"con", Word::end},
      {"X", Word::name},
      {"mathbin", Word::math_bin},
      {"mathrel", Word::math_rel},
      {"mathop", Word::math_op},
      {"hbox", Word::hbox},
      {"C", Word::comment},
      {"E", Word::exponent},
      {"O", Word::octal},
      {"H", Word::hex},
      {"B", Word::comment_open},
      {"T", Word::comment_close},
      {"J", Word::join},
      {"input", Word::input},
      {"def", Word::def},
      {"it", Word::font_it},
      {"em", Word::font_it},
      {"bf", Word::font_bf},
      {"tt", Word::font_tt},
      {"sl", Word::font_sl},
      {"rm", Word::font_rm},
      {"sc", Word::font_sc},
      {"noindent", Word::nothing},
      {"indent", Word::nothing},
      {"relax", Word::nothing},
      {"unskip", Word::nothing},
      {"nobreak", Word::nothing},
      {"allowbreak", Word::nothing},
      {"break", Word::nothing},
      {"hfil", Word::nothing},
      {"hfill", Word::nothing},
      {"hss", Word::nothing},
      {"null", Word::nothing},
      {"strut", Word::nothing},
      {"bigskip", Word::skip},
      {"medskip", Word::skip},
      {"smallskip", Word::skip},
  };
  return table;
}

// Region is the part of the page being written and Block the element now open in it.
// ensure_block() derives the block from the region; titles, notes and the list of changes set
// block_ themselves.
enum class Region : unsigned char { fragment, text, code, index, names };
enum class Block : unsigned char { none, inline_, para, title, line, note, entry, changes };
// new_line: nothing but blanks so far, so a line end here means an empty line. mid: something was
// shown, so a line end becomes a blank. skip: a control word or comment came last, and a line end
// gives neither a blank nor a paragraph.
enum class State : unsigned char { new_line, mid, skip };  // where in the input line
// Decides in end_ref() what the full stop closes: for use just the span, for the others the whole
// block.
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

// The opening tag is kept as text because a tag can outlast its block: close_block() writes the
// closing tags, and ensure_block() writes the opening ones again in the next block.
struct Tag {
  std::string open;
  const char* close;
  bool nolig;  // typewriter: no ligatures, quotes as they are
  bool link;
};

// What close_group() needs to go back: it closes the tags above tag_depth, restores the two modes
// and cuts numbers_ to numbers_begin.
struct Group {
  GroupKind kind;
  std::uint32_t tag_depth;  // tags_ below this index were open before the group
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

// Works for one run() only, as nothing sets its state back. It holds references to the source, the
// diagnostics, the options and the result, which must all outlive it.
class Interpreter {
 public:
  Interpreter(InputSource& source, Diagnostics& diag, const RenderOptions& options, Rendering& out)
      : source_(source),
        buffer_(new char[kBlock + kLookahead]),
        p_(buffer_.get()),
        end_(buffer_.get()),
        diag_(diag),
        options_(options),
        r_(out),
        body_(out.body) {
    region_ = options.fragment ? Region::fragment : Region::text;
    // The text is a title from its first byte, so the block is open before anything is read and
    // ensure_block() has nothing to add.
    if (options.title_only) {
      block_ = Block::title;
      section_ = options.title_section;
      section_changed_ = options.title_changed;
      state_ = State::skip;
    }
  }

  void run();

 private:
  // ---- input ----
  bool pop_input();
  // Looks ahead without a separate bounds check: past the end it gives -1, which no byte can equal
  // because bytes come back as 0 to 255. The end is that of the current input, so inside a macro's
  // body the text after the call is not seen.
  int at(std::size_t k) const { return p_ + k < end_ ? static_cast<unsigned char>(p_[k]) : -1; }
  void refill();
  std::size_t line_no() const { return line_; }
  // A line end of the document has been read (not one of a macro's body).
  void line_read() {
    if (stack_.empty()) ++line_;
  }
  void lines_read(const char* from, const char* to);
  void flush();
  void take_title();
  void skip_blanks() {
    while (p_ < end_ && is_blank(*p_)) ++p_;
  }

  // ---- output ----
  std::string& out() {
    if (block_ == Block::title) return title_buf_;
    if (block_ == Block::line) return lines_.line();
    return body_;
  }
  void ensure_block();
  void close_block(bool gap = false);
  // html is added unchanged, so the caller must have escaped it; text from the document goes
  // through emit_escaped().
  void emit(std::string_view html) {
    ensure_block();
    out() += html;
    state_ = State::mid;
  }
  // With an empty html it writes only the space due before a. open_group() uses that to keep the
  // space outside the tags of the group that follows.
  void emit_atom(Atom a, std::string_view html) {
    ensure_block();
    if (math_) space_before(a);
    out() += html;
    state_ = State::mid;
  }
  void emit_escaped(std::string_view text) {
    ensure_block();
    bad_bytes(append_escaped(out(), text));
    state_ = State::mid;
  }
  void space_before(Atom a);
  void push_tag(std::string open, const char* close, bool nolig = false, bool link = false);
  void pop_tag();
  void pop_tags_to(std::size_t depth) {
    while (tags_.size() > depth) pop_tag();
  }
  void bad_bytes(std::size_t n);
  void show_as_written(std::string_view written);

  // ---- the reading loop ----
  const bool* special() const;
  void step();
  void line_end();
  void paragraph_break();
  void control();
  void control_word(std::string_view name, const char* start);
  void control_symbol(unsigned char c, const char* start);
  void plain_char(unsigned char c);
  void math_char(unsigned char c);
  void utf8_char();

  // ---- groups ----
  void open_group(GroupKind kind, Atom cls = Atom::ord);
  void close_group();
  bool argument(GroupKind kind);
  bool simple_name(std::string_view open, std::string_view close);
  void math_class(Atom atom, std::string_view written);
  void open_brace();
  void close_brace();
  void font(const char* open, const char* close, bool nolig);
  void reset_inline(std::string_view where);
  void dollar();

  // ---- structure ----
  void begin_document();
  void end_document();
  void section_start(bool major, const char* start);
  void end_section(std::string_view where = {});
  void end_title();
  void begin_code_part();
  void end_code_part();
  void break_line(bool gap);
  void footnote(bool uses);
  // Must come after reset_inline(), which ends any reference list. The depths recorded here tell
  // ref_here() which digits belong to the list and end_ref() which tags to close.
  void start_ref(RefKind kind) {
    ref_active_ = true;
    ref_kind_ = kind;
    ref_depth_ = groups_.size();
    ref_tag_depth_ = tags_.size();
  }
  // Digits within a group or a formula are part of the text: in an index entry "\.{a1}, 3." the 1
  // is copied, the 3 becomes a link and the last full stop ends the list.
  bool ref_here() const { return ref_active_ && !math_ && groups_.size() == ref_depth_; }
  void end_ref();
  bool parse_number(SectionNumber& number);
  void ref_number(bool definition);
  void section_link(SectionNumber number, bool definition);
  // HTML does not allow a link inside a link. Without known_sections each number other than 0 is
  // taken to exist, since its section may still come later in the text.
  bool linkable(std::uint32_t n) const {
    return n != 0 && in_link_ == 0 &&
           (options_.known_sections == nullptr || options_.known_sections->count(n) > 0);
  }
  void section_name(const char* start);
  void close_section_name();
  void open_list(const char* section_open, Region region);
  void close_list();

  // ---- macros of the preamble ----
  void define(const char* start);
  void expand(std::size_t body, std::string_view name);

  // Where reading goes on after a macro's body. The pointers lead into buffer_ or into another
  // body; they stay valid because the buffer is refilled only while stack_ is empty.
  struct Saved {
    const char* p;
    const char* end;
  };

  InputSource& source_;
  std::unique_ptr<char[]> buffer_;
  bool source_done_ = false;
  char last_byte_ = 0;  // of the document, for the line of its end
  const char* p_;
  const char* end_;
  std::vector<Saved> stack_;
  std::size_t expanded_ = 0;
  std::size_t line_ = 1;
  // Set once a title read on its own is complete; run() then leaves the rest of the text unread.
  bool stop_ = false;
  bool title_taken_ = false;

  Diagnostics& diag_;
  const RenderOptions& options_;
  Rendering& r_;
  std::string& body_;
  std::string title_buf_;

  Region region_;
  Block block_ = Block::none;
  State state_ = State::new_line;
  // A vertical gap that was asked for but not yet shown; the next paragraph or code part takes it
  // as a class and clears it.
  bool gap_ = false;
  bool section_open_ = false;
  std::uint32_t section_ = 0;
  bool section_changed_ = false;
  std::string pending_number_;  // the section's number, until its first paragraph or code
  std::size_t title_depth_ = 0;
  bool seen_end_ = false;
  // An id may occur once in a page, so just the first index, list of names and list of changes get
  // theirs.
  bool index_id_used_ = false, names_id_used_ = false, changes_id_used_ = false;

  bool math_ = false;
  bool display_ = false;
  // The class of the last atom in the formula, from which space_before() works out the next space;
  // none at the start of a formula.
  Atom atom_ = Atom::none;
  bool string_ = false;
  // These two count the open tags with the nolig and link flags. Only push_tag() and pop_tag()
  // change them, so tags_ must not be changed in any other way.
  int nolig_ = 0;
  int in_link_ = 0;
  std::vector<Tag> tags_;
  std::vector<Group> groups_;
  // The font tag that stands outside all groups; inside a group the group's own font_tag is used.
  std::int32_t base_font_tag_ = -1;
  // Braces opened beyond kMaxGroups. They are the innermost ones, so the next closing braces are
  // counted off against them before any real group is closed.
  std::size_t excess_braces_ = 0;
  // The number of section names now open; while it is above 0, the next \X closes a name instead
  // of starting one.
  int name_depth_ = 0;
  // The numbers of all open section names in one stack; each name's part starts at its group's
  // numbers_begin.
  std::vector<SectionNumber> numbers_;

  bool ref_active_ = false;
  RefKind ref_kind_ = RefKind::note;
  std::size_t ref_depth_ = 0;
  std::size_t ref_tag_depth_ = 0;

  CodeLines lines_;

  // Maps a name to its latest body by index. An earlier body stays in bodies_, since it may be the
  // very text being read when the name is defined again.
  std::map<std::string, std::size_t, std::less<>> defs_;
  // A deque, because adding at its end does not move the strings already in it. p_, end_ and
  // stack_ point into these strings, and a \def inside a macro's body adds one in the middle of
  // reading.
  std::deque<std::string> bodies_;

  std::size_t bad_count_ = 0;
  std::size_t bad_line_ = 0;
};

// ------------------------------------------------------------------ input

bool Interpreter::pop_input() {
  if (stack_.empty()) return false;
  p_ = stack_.back().p;
  end_ = stack_.back().end;
  stack_.pop_back();
  return true;
}

// Moves the unread bytes to the front and fills the rest of the buffer; with 10,000 bytes kept
// there is room for 317,680 more. May be called only while stack_ is empty, as p_ and end_ must
// point into buffer_. A source may deliver less than it was asked for, so it is read until the
// room is full or it returns 0.
void Interpreter::refill() {
  char* buf = buffer_.get();
  std::size_t keep = end_ - p_;
  if (keep > 0 && p_ != buf) std::memmove(buf, p_, keep);
  std::size_t got = 0;
  std::size_t room = kBlock + kLookahead - keep;
  while (got < room) {
    std::size_t k = source_.read(buf + keep + got, room - got);
    if (k == 0) {
      source_done_ = true;
      break;
    }
    got += k;
  }
  p_ = buf;
  end_ = buf + keep + got;
  if (end_ > buf) last_byte_ = end_[-1];
}

// Counts the line ends in a stretch that was passed over in one go. CR, LF and CR LF each count as
// one: "a", CR LF, "b", CR, "c" makes two.
void Interpreter::lines_read(const char* from, const char* to) {
  for (const char* q = from; q < to; ++q) {
    if (*q == '\n' || (*q == '\r' && (q + 1 == to || q[1] != '\n'))) line_read();
  }
}

void Interpreter::flush() {
  // Nothing may reach the sink before begin() has been given the title, so the body is held until
  // take_title() has run. A fragment or a lone title never gets that far, and its text stays in
  // the result.
  if (options_.sink == nullptr || !title_taken_) return;
  options_.sink->write(body_);
  body_.clear();
}

// The page's title is \title as the preamble defines it: taken when the
// first section starts (or when the text before it has grown long, or at
// the end of a document without sections).
void Interpreter::take_title() {
  if (title_taken_ || options_.fragment || options_.title_only) return;
  title_taken_ = true;
  auto title = defs_.find("title");
  if (title != defs_.end()) {
    // A second interpreter reads the title's body, so the blocks and tags open here are not
    // touched. The fragment option keeps that one from taking a title itself, which ends the
    // recursion.
    Diagnostics quiet;
    quiet.set_silent(true);
    RenderOptions fragment;
    fragment.fragment = true;
    r_.title_html = strip_links(render_qel(bodies_[title->second], quiet, fragment).body);
  }
  if (options_.sink != nullptr) options_.sink->begin(r_.title_html);
}

// ------------------------------------------------------------------ output

void Interpreter::ensure_block() {
  if (block_ != Block::none) return;
  switch (region_) {
    case Region::fragment:
      block_ = Block::inline_;
      break;
    case Region::code:
      lines_.begin_line();
      block_ = Block::line;
      break;
    case Region::index:
    case Region::names:
      body_ += "<li>";
      block_ = Block::entry;
      break;
    case Region::text:
      body_ += gap_ ? "<p class=\"y\">" : "<p>";
      gap_ = false;
      block_ = Block::para;
      if (!pending_number_.empty()) {
        body_ += pending_number_;
        body_ += ' ';
        pending_number_.clear();
      }
      break;
  }
  // Fonts and other tags that were open when the last block closed go on in this one, outermost
  // first.
  std::string& o = out();
  for (const Tag& t : tags_) o += t.open;
}

// Closes the open tags in the output but leaves them in tags_, so that ensure_block() can open
// them again. gap matters only for a code line.
void Interpreter::close_block(bool gap) {
  if (block_ == Block::none) {
    if (region_ == Region::code) lines_.end_line(body_, gap);
    return;
  }
  std::string& o = out();
  for (auto it = tags_.rbegin(); it != tags_.rend(); ++it) o += it->close;
  switch (block_) {
    case Block::none:
    case Block::inline_:
      break;
    case Block::para:
    case Block::note:
    case Block::changes:
      body_ += "</p>\n";
      break;
    case Block::entry:
      body_ += "</li>\n";
      break;
    case Block::line:
      lines_.end_line(body_, gap);
      break;
    case Block::title: {
      // A title that ran to the end of the commentary loses the blanks and
      // the full stop it ends with, like one that ended at its full stop.
      while (!title_buf_.empty() && (title_buf_.back() == ' ' || title_buf_.back() == '\n')) {
        title_buf_.pop_back();
      }
      if (!title_buf_.empty() && title_buf_.back() == '.') title_buf_.pop_back();
      std::string number = std::to_string(section_);
      body_ += "<h2 class=\"ttl\"><a class=\"num\" href=\"#s" + number + "\">" + number;
      if (section_changed_) body_ += kChangeMark;
      body_ += ".</a> ";
      body_ += title_buf_;
      body_ += "</h2>\n";
      // The entry has its links removed so that it can stand inside a link to the section.
      r_.toc.push_back({section_, section_changed_, strip_links(title_buf_)});
      title_buf_.clear();
      if (options_.title_only) stop_ = true;
      break;
    }
  }
  block_ = Block::none;
  ref_active_ = false;
}

// Writes the space between the last atom and a, and makes a the last atom. For "x = -1": the = is
// a relation after an ordinary atom and gets a blank; the minus follows a relation, so it counts
// as ordinary and gets a blank as a sign; the 1 follows an ordinary atom and gets none. In "a+1"
// the plus stays an operator, with a medium space on each side.
void Interpreter::space_before(Atom a) {
  Atom prev = atom_;
  if (a == Atom::bin && (prev == Atom::none || prev == Atom::bin || prev == Atom::rel ||
                         prev == Atom::open || prev == Atom::punct || prev == Atom::op)) {
    a = Atom::ord;  // a sign, not an operator between two things
  }
  std::string_view space;
  bool after_close = a == Atom::close || a == Atom::punct;
  if (prev == Atom::none || prev == Atom::open) {
    space = "";
  } else if (a == Atom::rel) {
    space = (prev == Atom::rel || prev == Atom::punct) ? "" : " ";
  } else if (prev == Atom::rel) {
    space = after_close ? "" : " ";
  } else if (a == Atom::bin) {
    space = kMedium;
  } else if (prev == Atom::bin) {
    space = after_close ? "" : kMedium;
  } else if (prev == Atom::punct) {
    space = kThin;
  } else if (a == Atom::op || prev == Atom::op) {
    space = after_close ? "" : kThin;
  }
  out() += space;
  atom_ = a;
}

void Interpreter::push_tag(std::string open, const char* close, bool nolig, bool link) {
  // This comes before the tag is added to tags_; the other way round, a block opened here would
  // write the tag a second time. Only the pointer close is kept, so it must be a literal or live
  // as long as the tag.
  ensure_block();
  out() += open;
  tags_.push_back({std::move(open), close, nolig, link});
  if (nolig) ++nolig_;
  if (link) ++in_link_;
}

// tags_ must not be empty.
void Interpreter::pop_tag() {
  const Tag& t = tags_.back();
  // Without an open block the closing tag has already been written by close_block().
  if (block_ != Block::none) out() += t.close;
  if (t.nolig) --nolig_;
  if (t.link) --in_link_;
  if (base_font_tag_ == static_cast<std::int32_t>(tags_.size()) - 1) base_font_tag_ = -1;
  tags_.pop_back();
}

// Only counts; end_document() makes a single report with the total and the line of the first such
// byte.
void Interpreter::bad_bytes(std::size_t n) {
  if (n == 0) return;
  if (bad_count_ == 0) bad_line_ = line_no();
  bad_count_ += n;
}

// What is not understood stays visible, escaped and marked. The text is also the key of the
// report, so each unknown macro is reported once however often it comes.
void Interpreter::show_as_written(std::string_view written) {
  ensure_block();
  out() += "<span class=\"unk\">";
  bad_bytes(append_escaped(out(), written));
  out() += "</span>";
  state_ = State::mid;
  std::string message = "unknown macro ";
  message += written;
  message += " is shown as written";
  diag_.report_once(written, line_no(), message);
}

// ------------------------------------------------------------------ reading

void Interpreter::run() {
  refill();
  begin_document();
  while (!stop_) {
    // Several bodies can end at the same place, when a macro's last word is itself a macro.
    while (p_ == end_ && pop_input()) {
    }
    // This cannot go round for ever: refill() either fills the buffer, far beyond kLookahead, or
    // sets source_done_.
    if (stack_.empty() && !source_done_ && static_cast<std::size_t>(end_ - p_) < kLookahead) {
      refill();
      continue;
    }
    if (p_ == end_) break;
    if (body_.size() >= kFlush) {
      // A long text before the first section: the title is what the
      // preamble has defined so far, and the page need not wait longer.
      take_title();
      flush();
    }
    // Fetched anew in each round, because a step can start or end a formula, a title or a
    // reference list.
    const bool* sp = special();
    if (!sp[static_cast<unsigned char>(*p_)]) {
      // The byte at p_ is known to be plain, so the search starts behind it and each round moves
      // on by at least one byte.
      const char* q = plain_run(p_ + 1, end_, sp);
      ensure_block();
      std::string& o = out();
      for (;;) {
        o.append(p_, q - p_);
        p_ = q;
        // A line end followed by more plain text is a blank in the output;
        // taking it here spares a step for every line of commentary.
        if (string_ || q == end_) break;
        const char* r = q;
        if (*r == '\r') ++r;
        if (r < end_ && *r == '\n') ++r;
        // If the next line starts with a blank or a special byte, line_end() has to decide, as the
        // line may be empty. The same holds at the end of the buffer, where the LF of a CR LF pair
        // may not have been read yet.
        if (r == q || r == end_ || sp[static_cast<unsigned char>(*r)] || is_blank(*r)) break;
        o += '\n';
        line_read();
        p_ = r;
        q = plain_run(r + 1, end_, sp);
      }
      state_ = State::mid;
      continue;
    }
    step();
  }
  end_document();
}

// A formula comes first, since inside it even plain letters need treatment. The refs table
// contains the title's, so its order before the title loses nothing.
const bool* Interpreter::special() const {
  if (math_) return kSpecial.math.data();
  if (ref_active_) return kSpecial.refs.data();
  if (block_ == Block::title) return kSpecial.title.data();
  return kSpecial.text.data();
}

void Interpreter::step() {
  unsigned char c = static_cast<unsigned char>(*p_);
  switch (c) {
    case '\r':
    case '\n':
      line_end();
      return;
    case '\\':
      control();
      return;
    case '{':
      ++p_;
      open_brace();
      return;
    case '}':
      ++p_;
      close_brace();
      return;
    case '$':
      ++p_;
      dollar();
      return;
    case '%':
      // A comment: the rest of the line and its line end are not read.
      while (p_ < end_ && *p_ != '\r' && *p_ != '\n') ++p_;
      if (p_ < end_) line_read();
      if (p_ < end_ && *p_ == '\r') ++p_;
      if (p_ < end_ && *p_ == '\n') ++p_;
      // The comment takes its line end with it, so "abc%" and "def" on the next line join to
      // "abcdef". A comment on a line of its own leaves new_line as it is, and an empty line after
      // it still ends the paragraph.
      if (state_ == State::mid) state_ = State::skip;
      skip_blanks();
      return;
    default:
      break;
  }
  if (math_) {
    math_char(c);
  } else {
    plain_char(c);
  }
}

// The state from before the line end decides: new_line makes it an empty line, mid makes it a
// blank, and skip makes it nothing.
void Interpreter::line_end() {
  bool empty_line = state_ == State::new_line;
  if (*p_ == '\r') {
    ++p_;
    if (p_ < end_ && *p_ == '\n') ++p_;
  } else {
    ++p_;
  }
  line_read();
  if (empty_line) {
    paragraph_break();
  } else if (state_ == State::mid && !math_ && block_ != Block::none) {
    out() += string_ ? ' ' : '\n';
  }
  state_ = State::new_line;
  // State stays new_line over these blanks, so a line of nothing but blanks counts as empty.
  skip_blanks();
}

void Interpreter::paragraph_break() {
  // An empty line ends a paragraph of commentary; inside a code part, the
  // index or the lists it has no meaning.
  if (region_ == Region::text || region_ == Region::fragment) {
    // A forgotten $ is given up here; otherwise the paragraphs after it would be read as one long
    // formula.
    if (math_ && region_ == Region::text) {
      diag_.report(line_no(), "$ not closed before the end of the paragraph");
      math_ = false;
      display_ = false;
    }
    // This also ends a title that has no full stop.
    close_block();
  }
}

void Interpreter::plain_char(unsigned char c) {
  switch (c) {
    case '\t':
      ++p_;
      emit(" ");
      return;
    case '~':
      ++p_;
      emit(kNbsp);
      return;
    case '&':
      ++p_;
      emit("&amp;");
      return;
    case '<':
      ++p_;
      emit("&lt;");
      return;
    case '>':
      ++p_;
      emit("&gt;");
      return;
    case '"':
      ++p_;
      // Typewriter text keeps its quotes and dashes as typed; elsewhere they become typographic
      // ones.
      emit(nolig_ > 0 ? "&quot;" : "\u201D");
      return;
    case '\'':
      ++p_;
      if (nolig_ > 0) {
        emit("'");
      } else if (at(0) == '\'') {
        ++p_;
        emit("\u201D");
      } else {
        emit("\u2019");
      }
      return;
    case '`':
      ++p_;
      if (nolig_ > 0) {
        emit("`");
      } else if (at(0) == '`') {
        ++p_;
        emit("\u201C");
      } else {
        emit("\u2018");
      }
      return;
    case '-':
      ++p_;
      // Two hyphens make an en dash and three an em dash; a fourth starts again as a hyphen. at()
      // does not look past the end of a macro's body, so hyphens on both sides of that end are not
      // joined.
      if (nolig_ == 0 && at(0) == '-') {
        ++p_;
        if (at(0) == '-') {
          ++p_;
          emit("\u2014");
        } else {
          emit("\u2013");
        }
      } else {
        emit("-");
      }
      return;
    case '.':
      if (ref_here()) {
        end_ref();
        return;
      }
      // A title ends at a full stop that is outside the groups opened in it and has a blank, a
      // line end or the end of the input after it. In "Version 2.5 of it. More" the first stop has
      // a 5 after it and is kept; the second one ends the title.
      if (block_ == Block::title && groups_.size() == title_depth_) {
        int next = at(1);
        if (next == -1 || next == ' ' || next == '\t' || next == '\r' || next == '\n') {
          ++p_;
          end_title();
          return;
        }
      }
      ++p_;
      emit(".");
      return;
    default:
      break;
  }
  if (is_digit(c)) {
    if (ref_here()) {
      ref_number(false);
    } else {
      ++p_;
      emit(std::string_view(p_ - 1, 1));
    }
    return;
  }
  if (c >= 0x80) {
    utf8_char();
    return;
  }
  if (c < 0x20 || c == 0x7F) {
    ++p_;
    bad_bytes(1);
    emit(kReplacement);
    return;
  }
  ++p_;
  emit(std::string_view(p_ - 1, 1));
}

void Interpreter::utf8_char() {
  auto p = reinterpret_cast<const unsigned char*>(p_);
  std::size_t n = utf8_sequence_length(p, reinterpret_cast<const unsigned char*>(end_));
  // Only one byte is given up, and the next one is looked at afresh, as append_escaped() also
  // does: a cut-off E2 82 gives two replacement characters.
  if (n == 0) {
    ++p_;
    bad_bytes(1);
    if (math_) {
      emit_atom(Atom::ord, kReplacement);
    } else {
      emit(kReplacement);
    }
    return;
  }
  std::string_view seq(p_, n);
  p_ += n;
  if (math_) {
    emit_atom(Atom::ord, seq);
  } else {
    emit(seq);
  }
}

void Interpreter::math_char(unsigned char c) {
  if (is_blank(c)) {
    ++p_;
    return;
  }
  // A row of letters is one italic atom, so no space can come between its letters.
  if (is_letter(c)) {
    const char* q = p_;
    while (q < end_ && is_letter(*q)) ++q;
    ensure_block();
    space_before(Atom::ord);
    std::string& o = out();
    o += "<i>";
    o.append(p_, q - p_);
    o += "</i>";
    p_ = q;
    state_ = State::mid;
    return;
  }
  if (is_digit(c)) {
    const char* q = p_;
    while (q < end_ && is_digit(*q)) ++q;
    emit_atom(Atom::ord, std::string_view(p_, q - p_));
    p_ = q;
    return;
  }
  if (c >= 0x80) {
    utf8_char();
    return;
  }
  ++p_;
  switch (c) {
    case '(':
    case '[':
      emit_atom(Atom::open, std::string_view(p_ - 1, 1));
      return;
    case ')':
    case ']':
      emit_atom(Atom::close, std::string_view(p_ - 1, 1));
      return;
    case ',':
    case ';':
      emit_atom(Atom::punct, std::string_view(p_ - 1, 1));
      return;
    case ':':
    case '=':
      emit_atom(Atom::rel, std::string_view(p_ - 1, 1));
      return;
    case '<':
      emit_atom(Atom::rel, "&lt;");
      return;
    case '>':
      emit_atom(Atom::rel, "&gt;");
      return;
    case '+':
      emit_atom(Atom::bin, "+");
      return;
    case '-':
      emit_atom(Atom::bin, "\u2212");
      return;
    case '*':
      emit_atom(Atom::bin, "\u2217");
      return;
    case '&':
      emit_atom(Atom::ord, "&amp;");
      return;
    case '"':
      emit_atom(Atom::ord, "&quot;");
      return;
    case '\'':
      emit_atom(Atom::ord, "\u2032");
      return;
    case '~':
      emit_atom(Atom::ord, kNbsp);
      return;
    case '^':
    case '_': {
      GroupKind kind = c == '^' ? GroupKind::sup : GroupKind::sub;
      // A script in braces becomes a group; without braces it is the one character that follows.
      if (at(0) == '{') {
        ++p_;
        open_group(kind);
        return;
      }
      int next = at(0);
      // atom_ is left alone, so the script does not affect the spacing: in "x^2+1" the plus still
      // sees the x and gets its medium space. A blank, a byte outside ASCII or a character with a
      // role of its own cannot be the script, and the ^ or _ is then shown itself.
      if (next > 0x20 && next < 0x7F && next != '\\' && next != '}' && next != '$' && next != '%') {
        ensure_block();
        std::string& o = out();
        o += c == '^' ? "<sup>" : "<sub>";
        if (is_letter(next)) o += "<i>";
        append_escaped(o, std::string_view(p_, 1));
        if (is_letter(next)) o += "</i>";
        o += c == '^' ? "</sup>" : "</sub>";
        ++p_;
        return;
      }
      emit_atom(Atom::ord, std::string_view(p_ - 1, 1));
      return;
    }
    default:
      break;
  }
  if (c < 0x20 || c == 0x7F) {
    bad_bytes(1);
    emit_atom(Atom::ord, kReplacement);
    return;
  }
  emit_atom(Atom::ord, std::string_view(p_ - 1, 1));
}

void Interpreter::dollar() {
  if (math_) {
    // A display ends at the first $, and a second one directly after it is taken along.
    if (display_ && at(0) == '$') ++p_;
    if (display_) {
      // the display's span is the last tag opened by it
      if (!tags_.empty()) pop_tag();
    }
    math_ = false;
    display_ = false;
    state_ = State::mid;
    return;
  }
  if (at(0) == '$') {
    ++p_;
    push_tag("<span class=\"dm\">", "</span>");
    display_ = true;
  }
  math_ = true;
  // Starting from none, a minus at the beginning of the formula is a sign and gets no space.
  atom_ = Atom::none;
  state_ = State::mid;
}

// ------------------------------------------------------------------ control sequences

void Interpreter::control() {
  // Kept at the backslash so that the sequence can be shown just as it was written.
  const char* start = p_;
  ++p_;
  if (p_ == end_) {
    show_as_written("\\");
    return;
  }
  unsigned char c = static_cast<unsigned char>(*p_);
  if (is_letter(c)) {
    const char* q = p_;
    // While a name is open \X closes it even with letters right behind: in "\X3:Sort\Xthen" the
    // second \X is taken alone and "then" is text.
    if ((c == 'X' && (name_depth_ > 0 || is_digit(at(1)))) ||
        ((c == 'M' || c == 'N') && is_digit(at(1)))) {
      ++q;  // "\X3:", "\M12." and the "\X" that closes a name stand alone
    } else {
      while (q < end_ && is_letter(*q)) ++q;
    }
    std::string_view name(p_, q - p_);
    p_ = q;
    control_word(name, start);
    return;
  }
  if (c == '\r' || c == '\n') {
    // A backslash at the end of a line is a blank that stays.
    if (c == '\r') ++p_;
    if (p_ < end_ && *p_ == '\n') ++p_;
    line_read();
    emit(" ");
    // After this blank the next line starts afresh, so if it is empty it still ends the paragraph.
    state_ = State::new_line;
    skip_blanks();
    return;
  }
  ++p_;
  control_symbol(c, start);
}

// Looks in the built-in words first, then in the document's definitions, then among the symbols; a
// name found nowhere is shown as written.
void Interpreter::control_word(std::string_view name, const char* start) {
  auto it = words().find(name);
  if (it == words().end()) {
    auto def = defs_.find(name);
    if (def != defs_.end()) {
      // The blanks after the name belong to the calling text, so they must go before expand()
      // turns p_ to the macro's body.
      skip_blanks();
      state_ = State::skip;
      expand(def->second, name);
      return;
    }
    if (const Symbol* s = find_symbol(name)) {
      skip_blanks();
      if (s->atom == Atom::none || !math_) {
        emit(s->text);
      } else {
        emit_atom(s->atom, s->text);
      }
      // emit() has set mid; skip is needed here so that a line end right after the symbol's name
      // adds no blank, just as the blanks after it were dropped.
      state_ = State::skip;
      return;
    }
    show_as_written(std::string_view(start, p_ - start));
    return;
  }
  Word w = it->second;
  // \M and \N need their number directly behind them, and a blank after the \X that closes a name
  // is a real blank of the text.
  if (w != Word::section && w != Word::major_section && w != Word::name) {
    skip_blanks();
    state_ = State::skip;
  }
  switch (w) {
    case Word::section:
    case Word::major_section:
      section_start(w == Word::major_section, start);
      return;
    case Word::fi:
      end_section();
      return;
    case Word::gap:
      if (region_ == Region::code) {
        break_line(true);
      } else {
        close_block();
        gap_ = true;
      }
      return;
    case Word::code:
      begin_code_part();
      return;
    case Word::par:
      if (region_ == Region::code) {
        end_code_part();
      } else {
        paragraph_break();
      }
      return;
    case Word::define:
      emit("<b>define</b> ");
      return;
    case Word::format:
      emit("<b>format</b> ");
      return;
    case Word::see_also:
    case Word::used_in:
      footnote(w == Word::used_in);
      return;
    case Word::changes:
      end_section();
      close_list();
      body_ += changes_id_used_ ? "<p class=\"changes\">" : "<p class=\"changes\" id=\"changes\">";
      changes_id_used_ = true;
      body_ += "The following sections were changed by the change file: ";
      // The paragraph was opened by hand just above, so the block has to be set before anything is
      // emitted, or ensure_block() would open a second one.
      block_ = Block::changes;
      r_.has_changes = true;
      start_ref(RefKind::changes);
      return;
    case Word::index:
      end_section();
      close_list();
      open_list(index_id_used_ ? "<section class=\"index\">\n<h2>Index</h2>\n<ul class=\"inx\">\n"
                               : "<section class=\"index\" id=\"index\">\n<h2>Index</h2>\n"
                                 "<ul class=\"inx\">\n",
                Region::index);
      index_id_used_ = true;
      r_.has_index = true;
      return;
    case Word::index_end:
      end_section();
      close_list();
      open_list(names_id_used_ ? "<section class=\"names\">\n<h2>Names of the sections</h2>\n"
                                 "<ul class=\"names\">\n"
                               : "<section class=\"names\" id=\"names\">\n<h2>Names of the "
                                 "sections</h2>\n<ul class=\"names\">\n",
                Region::names);
      names_id_used_ = true;
      r_.has_names = true;
      return;
    case Word::end:
      end_section();
      close_list();
      // Reading goes on after \con; the flag only keeps end_document() from reporting that the
      // document is cut short.
      seen_end_ = true;
      return;
    case Word::name:
      section_name(start);
      return;
    case Word::math_bin:
      math_class(Atom::bin, "\\mathbin");
      return;
    case Word::math_rel:
      math_class(Atom::rel, "\\mathrel");
      return;
    case Word::math_op:
      math_class(Atom::op, "\\mathop");
      return;
    case Word::hbox:
      // argument() has to find something to work on; if it returns false, the macro's name alone
      // is shown and reading goes on with what follows it.
      if (!argument(GroupKind::hbox)) show_as_written("\\hbox");
      return;
    case Word::comment:
      if (!argument(GroupKind::comment)) show_as_written("\\C");
      return;
    case Word::exponent:
      if (!argument(GroupKind::exponent)) show_as_written("\\E");
      return;
    case Word::octal:
      if (!argument(GroupKind::octal)) show_as_written("\\O");
      return;
    case Word::hex:
      if (!argument(GroupKind::hex)) show_as_written("\\H");
      return;
    case Word::comment_open:
      emit_atom(Atom::open, "{");
      return;
    case Word::comment_close:
      emit_atom(Atom::close, "}");
      return;
    case Word::join:
    case Word::nothing:
      return;
    case Word::skip:
      if (region_ == Region::text) {
        close_block();
        gap_ = true;
      }
      return;
    case Word::input:
      // The check for a letter keeps a longer name that merely starts with litmac from being taken
      // for it.
      if (end_ - p_ >= 6 && std::string_view(p_, 6) == "litmac" && !is_letter(at(6))) {
        p_ += 6;  // the macro file: the page has its own styles
        return;
      }
      show_as_written("\\input");
      return;
    case Word::def:
      define(start);
      return;
    case Word::font_it:
      font("<i>", "</i>", false);
      return;
    case Word::font_bf:
      font("<b>", "</b>", false);
      return;
    case Word::font_tt:
      font("<span class=\"t\">", "</span>", true);
      return;
    case Word::font_sl:
      font("<span class=\"sl\">", "</span>", false);
      return;
    case Word::font_sc:
      font("<span class=\"sc\">", "</span>", false);
      return;
    case Word::font_rm:
      font(nullptr, nullptr, false);
      return;
  }
}

// p_ already stands behind c, and start is at the backslash. A case that leaves the switch by
// break is shown as written at the end.
void Interpreter::control_symbol(unsigned char c, const char* start) {
  if (string_) {
    // Inside a string every escaped character stands for itself.
    if (c >= 0x80) {
      // p_ goes back onto the byte so that the whole sequence is read, not just its first byte.
      --p_;
      utf8_char();
    } else if (c < 0x20 || c == 0x7F) {
      bad_bytes(1);
      emit(kReplacement);
    } else {
      emit_escaped(std::string_view(start + 1, 1));
    }
    return;
  }
  bool code = region_ == Region::code;
  switch (c) {
    case '\\':
      // The quick way for plain names is tried first; it changes nothing when it fails, so
      // argument() starts from the same place.
      if (!simple_name("<i>", "</i>") && !argument(GroupKind::ident)) show_as_written("\\\\");
      return;
    case '|':
      if (!argument(GroupKind::ident)) show_as_written("\\|");
      return;
    case '&':
      if (at(0) == '{') {
        // The result of argument() is not needed: with a { next it always returns true.
        if (!simple_name("<b>", "</b>")) argument(GroupKind::reserved);
      } else {
        emit_atom(Atom::ord, "&amp;");
      }
      return;
    case '.':
      if (!argument(GroupKind::string)) show_as_written("\\.");
      return;
    case '=':
      if (!argument(GroupKind::verbatim)) show_as_written("\\=");
      return;
    case '9':
      if (!argument(GroupKind::custom)) show_as_written("\\9");
      return;
    case ' ':
      // In a formula the class none makes the next atom start afresh, so no further space is added
      // after this blank.
      emit_atom(Atom::none, " ");
      return;
    case ',':
      emit(kThin);
      return;
    case ';':
      emit(kMedium);
      return;
    case ':':
      if (region_ == Region::index || region_ == Region::names) {
        // Whatever the last entry left open is closed and reported here, so an error in one entry
        // does not spread to the next. Index entries take numbers as references from their start;
        // in the list of names that begins only at \U.
        reset_inline("the next entry");
        close_block();
        ensure_block();
        if (region_ == Region::index) start_ref(RefKind::entry);
        state_ = State::skip;
      } else {
        emit(kMedium);
      }
      return;
    case '!':
    case '/':
    case '-':
    case '~':
      return;
    case '{':
      emit_atom(Atom::open, "{");
      return;
    case '}':
      emit_atom(Atom::close, "}");
      return;
    case '$':
    case '%':
    case '#':
    case '_':
    case '@':
      emit_atom(Atom::ord, std::string_view(start + 1, 1));
      return;
    case '^':
      emit_atom(Atom::ord, "\u2191");  // the pointer arrow
      return;
    case '*':
      emit(kChangeMark);
      return;
    case '[':
      // "\[12]" marks a number as the place of a definition, but just inside a reference list.
      if (ref_here()) {
        ref_number(true);
        return;
      }
      break;
    case ']':
      emit("<span class=\"pbr\" title=\"line break in the Pascal file\">\u21B5</span>");
      return;
    case ')':
      emit("<span class=\"t\">@$</span>");
      return;
    // The layout macros. Outside a code part (in a hand-made document) a
    // break is a blank and the indentation is ignored.
    case '1':
      if (code) lines_.indent();
      return;
    case '2':
      if (code) lines_.outdent();
      return;
    case '3':
      if (is_digit(at(0))) ++p_;
      // Written past emit(), and only into an open block, so that a mere place to break does not
      // start a paragraph or a code line.
      if (block_ != Block::none) out() += "<wbr>";
      return;
    case '4':
      if (code) lines_.back();
      return;
    case '5':
      if (block_ != Block::none) out() += ' ';
      return;
    case '6':
    case '7':
      if (code) {
        break_line(c == '7');
      } else if (block_ != Block::none) {
        out() += ' ';
      }
      return;
    case '\'':
    case '`':
    case '"': {
      // These are combining marks, which Unicode puts after their letter: \'e gives e and then
      // U+0301. The letter may stand in braces; anything but a single letter is shown as written.
      std::string_view mark = c == '\'' ? "\u0301" : c == '`' ? "\u0300" : "\u0308";
      if (is_letter(at(0))) {
        emit(std::string_view(p_, 1));
        ++p_;
        emit(mark);
        return;
      }
      if (at(0) == '{' && is_letter(at(1)) && at(2) == '}') {
        emit(std::string_view(p_ + 1, 1));
        p_ += 3;
        emit(mark);
        return;
      }
      break;
    }
    default:
      break;
  }
  if (c >= 0x80 || c < 0x20 || c == 0x7F) {
    // A backslash before a byte that is no character: show both.
    show_as_written("\\");
    --p_;
    return;
  }
  show_as_written(std::string_view(start, 2));
}

// ------------------------------------------------------------------ groups

void Interpreter::open_group(GroupKind kind, Atom cls) {
  if (groups_.size() >= kMaxGroups) {
    // No group is pushed, so the closing brace must be counted off later instead of closing a
    // group further out.
    ++excess_braces_;
    diag_.report_once("{depth", line_no(), "groups nested too deeply; the inner ones are ignored");
    return;
  }
  // Taken before the tags and modes below change, because close_group() returns to exactly these
  // values.
  Group g{kind,      static_cast<std::uint32_t>(tags_.size()),   -1, math_, string_,
          Atom::ord, static_cast<std::uint32_t>(numbers_.size())};
  bool text_mode = true;
  switch (kind) {
    case GroupKind::brace:
      text_mode = false;
      break;
    case GroupKind::ident:
      // Writes the space before the group now, so that it stands outside the italic tag.
      if (math_) emit_atom(Atom::ord, "");
      push_tag("<i>", "</i>");
      break;
    case GroupKind::reserved:
      if (math_) emit_atom(Atom::ord, "");
      push_tag("<b>", "</b>");
      break;
    case GroupKind::string:
      if (math_) emit_atom(Atom::ord, "");
      push_tag("<span class=\"s\">", "</span>", true);
      string_ = true;
      break;
    case GroupKind::verbatim:
      if (math_) emit_atom(Atom::ord, "");
      push_tag("<span class=\"v\">", "</span>", true);
      string_ = true;
      break;
    case GroupKind::custom:
      push_tag("<span class=\"c9\">", "</span>");
      break;
    case GroupKind::hbox:
      if (math_) emit_atom(Atom::ord, "");
      break;
    case GroupKind::comment:
      push_tag("<span class=\"c\">", "</span>");
      // The brace belongs inside the span; close_group() adds the other one before it closes the
      // tags.
      out() += '{';
      break;
    case GroupKind::octal:
      if (math_) emit_atom(Atom::ord, "");
      push_tag("<span class=\"o\">", "</span>");
      out() += "\u2019";
      break;
    case GroupKind::hex:
      if (math_) emit_atom(Atom::ord, "");
      push_tag("<span class=\"h\">", "</span>", true);
      out() += "\u201D";
      break;
    case GroupKind::exponent:
      if (math_) emit_atom(Atom::ord, "");
      // \E{5} shows a multiplication sign, 10 and a raised 5. The exponent is read as a formula,
      // so a minus in it becomes a real minus sign.
      emit("\u00D710");
      push_tag("<sup>", "</sup>");
      text_mode = false;
      math_ = true;
      atom_ = Atom::none;
      break;
    case GroupKind::math_atom:
      if (math_) {
        // In "a\mathbin{\&{div}}b" this writes a medium space for the operator. Inside, atom_
        // starts from none, so "div" gets no space; on closing, atom_ becomes bin, and the b gets
        // a medium space too.
        emit_atom(cls, "");
        g.atom = cls;
        atom_ = Atom::none;
      }
      text_mode = false;
      break;
    case GroupKind::sup:
    case GroupKind::sub:
      push_tag(kind == GroupKind::sup ? "<sup>" : "<sub>",
               kind == GroupKind::sup ? "</sup>" : "</sub>");
      text_mode = false;
      atom_ = Atom::none;
      break;
    case GroupKind::section_name:
      break;
  }
  // The content of these groups is text even in the middle of a formula; close_group() brings
  // math_ back.
  if (text_mode) math_ = false;
  state_ = State::mid;
  groups_.push_back(g);
}

// groups_ must not be empty. Undoes open_group() or section_name() from the saved values.
void Interpreter::close_group() {
  Group g = groups_.back();
  groups_.pop_back();
  if (g.kind == GroupKind::comment && block_ != Block::none) out() += '}';
  pop_tags_to(g.tag_depth);
  if (g.kind == GroupKind::section_name) --name_depth_;
  math_ = g.saved_math;
  string_ = g.saved_string;
  // Such a group counts as one atom in the formula around it, whatever was inside. Braces and
  // scripts leave atom_ as their content set it.
  if (math_ && g.kind != GroupKind::brace && g.kind != GroupKind::sup && g.kind != GroupKind::sub) {
    atom_ = g.atom;
  }
  // Drops the numbers of a section name that ends here; for other groups the size normally does
  // not change.
  numbers_.resize(std::min<std::size_t>(numbers_.size(), g.numbers_begin));
  state_ = State::mid;
}

// "{name}" after \\ or \&, as PRINTOR writes every identifier and reserved
// word: letters, digits and "\_" only. Taken in one go, without a group;
// anything else is left to the general path.
bool Interpreter::simple_name(std::string_view open, std::string_view close) {
  // Until the closing brace has been found nothing is written and p_ does not move, so after false
  // the caller can try another way.
  if (at(0) != '{') return false;
  const char* q = p_ + 1;
  for (;;) {
    if (q == end_) return false;
    char c = *q;
    if (is_letter(c) || is_digit(c)) {
      ++q;
    } else if (c == '\\' && q + 1 < end_ && q[1] == '_') {
      q += 2;
    } else if (c == '}') {
      break;
    } else {
      return false;
    }
  }
  ensure_block();
  if (math_) space_before(Atom::ord);
  std::string& o = out();
  o += open;
  // the name's characters, each "\_" written as "_"
  const char* from = p_ + 1;
  // Copies in pieces around the backslashes. For "{my\_var}" it appends "my", moves from to the
  // underscore, and appends "_var" after the loop. Only letters, digits and underscores get this
  // far, so nothing needs escaping.
  for (const char* c = from; c < q; ++c) {
    if (*c == '\\') {
      o.append(from, c - from);
      from = c + 1;
    }
  }
  o.append(from, q - from);
  o += close;
  p_ = q + 1;
  state_ = State::mid;
  return true;
}

// After a macro that takes an argument: a group in braces, or one character.
bool Interpreter::argument(GroupKind kind) {
  skip_blanks();
  int next = at(0);
  if (next == '{') {
    ++p_;
    open_group(kind);
    return true;
  }
  if (next == -1 || next == '\\' || next == '}' || next == '$' || next == '%' || next == '\r' ||
      next == '\n') {
    return false;
  }
  open_group(kind);
  if (next >= 0x80) {
    utf8_char();
  } else {
    emit_escaped(std::string_view(p_, 1));
    ++p_;
  }
  // open_group() may have refused the group and counted a brace instead; that count is taken back,
  // since no closing brace will come for a single character.
  if (excess_braces_ > 0) {
    --excess_braces_;
  } else {
    close_group();
  }
  return true;
}

// \mathbin{...} and its kin: the group counts as one operator, relation or
// large operator of the formula.
void Interpreter::math_class(Atom atom, std::string_view written) {
  skip_blanks();
  if (at(0) == '{') {
    ++p_;
    open_group(GroupKind::math_atom, atom);
  } else if (!argument(GroupKind::brace)) {
    show_as_written(written);
  }
}

void Interpreter::open_brace() {
  open_group(GroupKind::brace);
}

void Interpreter::close_brace() {
  if (excess_braces_ > 0) {
    --excess_braces_;
    return;
  }
  // A section name ends with \X and not with a brace, so a } directly inside it has no partner and
  // must not close the name.
  if (groups_.empty() || groups_.back().kind == GroupKind::section_name) {
    diag_.report(line_no(), "} without a matching { is shown as written");
    emit("}");
    return;
  }
  close_group();
}

// Fonts replace each other within a group: in "{\it a \bf b}" the italic tag is closed before the
// bold one opens. A null open, as for \rm, only takes the font away.
void Interpreter::font(const char* open, const char* close, bool nolig) {
  std::int32_t& slot = groups_.empty() ? base_font_tag_ : groups_.back().font_tag;
  // Tags must nest, so the old font can be closed only while it is the innermost tag; otherwise
  // the new one is opened inside it.
  if (slot >= 0 && slot == static_cast<std::int32_t>(tags_.size()) - 1) pop_tag();
  slot = -1;
  if (open == nullptr) return;
  push_tag(open, close, nolig);
  // pop_tag may have cleared the base slot; take the reference again
  std::int32_t& now = groups_.empty() ? base_font_tag_ : groups_.back().font_tag;
  now = static_cast<std::int32_t>(tags_.size()) - 1;
}

// Returns to plain text at a border of the structure and reports what was still open, each kind at
// most once. A forgotten brace or $ thus ends here instead of running into the next section.
void Interpreter::reset_inline(std::string_view where) {
  bool open_groups = false, open_name = false;
  for (const Group& g : groups_) {
    if (g.kind == GroupKind::section_name) {
      open_name = true;
    } else {
      open_groups = true;
    }
  }
  if (open_name) {
    diag_.report(line_no(), "section name not closed by \\X before " + std::string(where));
  }
  if (open_groups) {
    diag_.report(line_no(), "{ not closed before " + std::string(where));
  }
  if (math_ && !display_) {
    diag_.report(line_no(), "$ not closed before " + std::string(where));
  } else if (math_) {
    diag_.report(line_no(), "$$ not closed before " + std::string(where));
  }
  groups_.clear();
  // pop_tag() also brings nolig_ and in_link_ back to 0, so they are not set here.
  pop_tags_to(0);
  name_depth_ = 0;
  numbers_.clear();
  excess_braces_ = 0;
  base_font_tag_ = -1;
  math_ = false;
  display_ = false;
  string_ = false;
  ref_active_ = false;
}

// ------------------------------------------------------------------ structure

void Interpreter::begin_document() {
  if (options_.fragment || options_.title_only) return;
  std::string_view first = "\\input litmac";
  if (static_cast<std::size_t>(end_ - p_) >= first.size() &&
      std::string_view(p_, first.size()) == first && !is_letter(at(first.size()))) {
    p_ += first.size();
    state_ = State::skip;
    return;
  }
  diag_.report(1, "the first line is not \\input litmac: this may not be a Qel document");
}

// Closes whatever is still open from the inside out: code part, section, list. The reports on the
// whole document come after that.
void Interpreter::end_document() {
  while (!stack_.empty()) pop_input();
  if (options_.title_only) {
    reset_inline("the end of the title");
    close_block();
    return;
  }
  if (region_ == Region::code) end_code_part();
  if (section_open_ || !options_.fragment) {
    end_section("the end of the document");
  } else {
    reset_inline("the end of the text");
    close_block();
  }
  close_list();
  if (!options_.fragment && !seen_end_) {
    // the line of the last character, not the empty one after it
    bool ends_line = line_ > 1 && (last_byte_ == '\n' || last_byte_ == '\r');
    diag_.report(ends_line ? line_ - 1 : line_,
                 "the document ends before \\con: it may be cut short");
  }
  if (bad_count_ > 0) {
    diag_.report(bad_line_,
                 std::to_string(bad_count_) + " bytes that are not text are shown as U+FFFD");
  }
  // flush() does nothing before the title is taken, so for a document without sections the order
  // matters.
  take_title();
  flush();
}

void Interpreter::section_start(bool major, const char* start) {
  SectionNumber number;
  // The number is read first: if there is none, the current section must stay open and untouched.
  if (!parse_number(number)) {
    show_as_written(std::string_view(start, p_ - start));
    return;
  }
  if (at(0) == '.') ++p_;
  skip_blanks();
  end_section();
  close_list();
  // The preamble ends here, so \title has its final definition; its leftovers in the body are
  // closed before the section starts.
  take_title();
  region_ = Region::text;
  body_ += number.changed ? "<section class=\"sec chg\"" : "<section class=\"sec\"";
  // insert() reports whether the number is new. Only then is the id written, because an id may
  // occur once in a page.
  if (r_.sections.insert(number.n).second) {
    body_ += " id=\"s" + std::to_string(number.n) + "\"";
  } else {
    diag_.report(line_no(),
                 "section " + std::to_string(number.n) + " comes twice: the links go to the first");
  }
  body_ += ">\n";
  section_open_ = true;
  section_ = number.n;
  section_changed_ = number.changed;
  state_ = State::skip;
  if (major) {
    // The title's own number is written by close_block() with the heading, so pending_number_ is
    // not needed here.
    block_ = Block::title;
    title_buf_.clear();
    title_depth_ = groups_.size();
    return;
  }
  // The number starts the section's first paragraph, or stands beside the
  // first line of its code when the section has no commentary.
  std::string n = std::to_string(number.n);
  pending_number_ = "<a class=\"num\" href=\"#s" + n + "\">" + n;
  if (number.changed) pending_number_ += kChangeMark;
  pending_number_ += ".</a>";
}

void Interpreter::end_section(std::string_view where) {
  // The code part goes first and makes its own reports, which then name the code part and not the
  // section.
  if (region_ == Region::code) end_code_part();
  std::string place(where);
  if (place.empty()) {
    place = section_open_ ? "the end of section " + std::to_string(section_)
                          : std::string("the first section");
  }
  reset_inline(place);
  close_block();
  // The number is still waiting, so the section had neither a paragraph nor code; it is shown
  // alone to give the links a visible target.
  if (!pending_number_.empty()) {
    body_ += "<p>" + pending_number_ + "</p>\n";
    pending_number_.clear();
  }
  if (section_open_) {
    body_ += "</section>\n";
    section_open_ = false;
  }
}

void Interpreter::end_title() {
  // The title ends at its first full stop; the commentary goes on in a
  // paragraph of its own.
  close_block();
  state_ = State::skip;
  skip_blanks();
}

void Interpreter::begin_code_part() {
  if (region_ == Region::code) end_code_part();
  reset_inline("\\P");
  close_block();
  if (region_ != Region::text && region_ != Region::fragment) close_list();
  body_ += gap_ ? "<div class=\"code y\">\n" : "<div class=\"code\">\n";
  gap_ = false;
  if (!pending_number_.empty()) {
    // The section has no commentary, so its number stands beside the code.
    body_ += "<span class=\"lead\">" + pending_number_ + "</span>\n";
    pending_number_.clear();
  }
  lines_.start_part();
  // Set last, because the calls above close things according to the old region.
  region_ = Region::code;
}

void Interpreter::end_code_part() {
  reset_inline("the end of the code part");
  close_block();
  // A gap asked for after the last line of code passes on to the next paragraph or code part.
  if (lines_.take_pending_gap()) gap_ = true;
  body_ += "</div>\n";
  region_ = options_.fragment ? Region::fragment : Region::text;
}

// Closing the block also closes the tags on this line, and ensure_block() opens them again on the
// next, so a comment or string may run over several lines.
void Interpreter::break_line(bool gap) {
  if (block_ == Block::line) {
    close_block(gap);
  } else {
    lines_.end_line(body_, gap);
  }
}

// \A and \U close the code part and start a paragraph of their own. In the list of names \U stays
// inside the entry instead and gets a span.
void Interpreter::footnote(bool uses) {
  if (region_ == Region::names) {
    if (!uses) {
      show_as_written("\\A");
      return;
    }
    ensure_block();
    push_tag("<span class=\"use\">", "</span>");
    out() += "Used in ";
    start_ref(RefKind::use);
    // start_ref() recorded a depth that includes the span just opened; one less lets end_ref()
    // close the span as well.
    ref_tag_depth_ = tags_.size() - 1;
    return;
  }
  if (region_ == Region::code) end_code_part();
  reset_inline(uses ? "\\U" : "\\A");
  close_block();
  if (!pending_number_.empty()) {
    body_ += "<p>" + pending_number_ + "</p>\n";
    pending_number_.clear();
  }
  body_ += "<p class=\"note\">";
  body_ += uses ? "This code is used in " : "See also ";
  block_ = Block::note;
  start_ref(RefKind::note);
}

void Interpreter::end_ref() {
  ++p_;
  emit(".");
  // In the list of names the entry stays open until the next \: or the end of the list, so only
  // the span ends.
  if (ref_kind_ == RefKind::use) {
    pop_tags_to(ref_tag_depth_);
    ref_active_ = false;
  } else {
    close_block();
  }
}

// Reads "12\*" as 12 with the change mark: n goes from 1 to 1 * 10 + 2, and four bytes are taken.
// Without a digit it returns false and p_ does not move.
bool Interpreter::parse_number(SectionNumber& number) {
  int digits = 0;
  std::uint32_t n = 0;
  while (digits < kMaxDigits && is_digit(at(digits))) {
    n = n * 10 + static_cast<std::uint32_t>(at(digits) - '0');
    ++digits;
  }
  if (digits == 0) return false;
  p_ += digits;
  number.n = n;
  number.changed = at(0) == '\\' && at(1) == '*';
  if (number.changed) p_ += 2;
  return true;
}

void Interpreter::ref_number(bool definition) {
  SectionNumber number;
  if (!parse_number(number)) {
    show_as_written(definition ? "\\[" : "");
    return;
  }
  if (definition && at(0) == ']') ++p_;
  section_link(number, definition);
}

void Interpreter::section_link(SectionNumber number, bool definition) {
  ensure_block();
  std::string& o = out();
  std::string n = std::to_string(number.n);
  bool link = linkable(number.n);
  // Recorded even if no link is written; missing_sections() compares these numbers with the
  // sections found.
  if (number.n != 0 && in_link_ == 0) r_.link_targets.push_back(number.n);
  if (link) {
    o += definition ? "<a class=\"d\" href=\"#s" : "<a href=\"#s";
    o += n;
    // A definition is marked by the class of its link, or by underlining when it has no link.
    o += "\">";
  } else if (definition) {
    o += "<u>";
  }
  o += n;
  if (number.changed) o += kChangeMark;
  if (link) {
    o += "</a>";
  } else if (definition) {
    o += "</u>";
  }
  state_ = State::mid;
}

// Opens a name, or closes the one that is open. "\X3, 7\*:Sort\X" becomes "Sort 3, 7*" in angle
// brackets, with the name linked to section 3 and each number to its own section.
void Interpreter::section_name(const char* start) {
  if (name_depth_ > 0) {
    close_section_name();
    return;
  }
  // The numbers part: "3", "3\*", "3, 7\*, 9", then a colon.
  std::vector<SectionNumber> numbers;
  const char* saved = p_;
  const char* limit = p_ + std::min<std::size_t>(end_ - p_, kMaxNumbersPart);
  const char* saved_end = end_;
  // at() and parse_number() go by end_, so narrowing it bounds the whole search. It must be put
  // back before anything else is read.
  end_ = limit;
  bool ok = false;
  std::size_t saved_line = line_;
  for (;;) {
    while (p_ < end_ && (is_blank(*p_) || *p_ == '\r' || *p_ == '\n')) ++p_;
    SectionNumber number;
    if (!parse_number(number)) break;
    numbers.push_back(number);
    while (p_ < end_ && (is_blank(*p_) || *p_ == '\r' || *p_ == '\n')) ++p_;
    if (at(0) == ':') {
      ++p_;
      ok = true;
      break;
    }
    if (at(0) != ',') break;
    ++p_;
  }
  end_ = saved_end;
  line_ = saved_line;
  // Line ends among the numbers are counted only on success; after a failure p_ goes back, and
  // they are counted when they are read again.
  if (ok) lines_read(saved, p_);
  if (!ok) {
    p_ = saved;
    diag_.report(line_no(), "\\X without its section number and colon");
    show_as_written(std::string_view(start, p_ - start));
    return;
  }
  if (groups_.size() >= kMaxGroups) {
    diag_.report_once("{depth", line_no(), "groups nested too deeply; the inner ones are ignored");
    return;
  }
  if (math_) emit_atom(Atom::ord, "");
  ensure_block();
  // Recorded before the span opens, so that closing the group closes the span too.
  Group g{GroupKind::section_name,
          static_cast<std::uint32_t>(tags_.size()),
          -1,
          math_,
          string_,
          Atom::ord,
          static_cast<std::uint32_t>(numbers_.size())};
  push_tag("<span class=\"sn\">", "</span>");
  out() += "\u27E8";
  // A successful search has read at least one number, so front() exists.
  if (numbers.front().n != 0 && in_link_ == 0) r_.link_targets.push_back(numbers.front().n);
  if (linkable(numbers.front().n)) {
    // A tag of its own on top of the span, so that it can be closed alone before the numbers are
    // written. While it is open, in_link_ keeps anything inside the name from becoming a link.
    push_tag("<a href=\"#s" + std::to_string(numbers.front().n) + "\">", "</a>", false, true);
  }
  numbers_.insert(numbers_.end(), numbers.begin(), numbers.end());
  groups_.push_back(g);
  ++name_depth_;
  math_ = false;
  string_ = false;
  state_ = State::mid;
}

// Called only while name_depth_ is above 0, so the loop finds the name's group before groups_ runs
// empty.
void Interpreter::close_section_name() {
  bool inner_open = false;
  while (!groups_.empty() && groups_.back().kind != GroupKind::section_name) {
    inner_open = true;
    close_group();
  }
  if (inner_open) diag_.report(line_no(), "{ not closed before the \\X that ends a section name");
  const Group g = groups_.back();
  // With the link closed, in_link_ falls back and the numbers that follow can become links
  // themselves.
  pop_tags_to(g.tag_depth + 1);  // the link, keeping the name's span
  ensure_block();
  out() += ' ';
  for (std::size_t i = g.numbers_begin; i < numbers_.size(); ++i) {
    if (i > g.numbers_begin) out() += ", ";
    section_link(numbers_[i], false);
  }
  out() += "\u27E9";
  // Closes the span, lowers name_depth_ and drops this name's numbers.
  close_group();
}

void Interpreter::open_list(const char* section_open, Region region) {
  body_ += section_open;
  region_ = region;
}

// Does nothing outside the index and the list of names, so callers need not check the region
// first.
void Interpreter::close_list() {
  if (region_ != Region::index && region_ != Region::names) return;
  reset_inline(region_ == Region::index ? "the end of the index" : "the end of the list");
  close_block();
  body_ += "</ul>\n</section>\n";
  region_ = Region::text;
}

// ------------------------------------------------------------------ \def

void Interpreter::define(const char* start) {
  const char* after_def = p_;
  skip_blanks();
  if (at(0) != '\\' || !is_letter(at(1))) {
    show_as_written(std::string_view(start, after_def - start));
    return;
  }
  const char* name_begin = p_ + 1;
  const char* q = name_begin;
  while (q < end_ && is_letter(*q)) ++q;
  std::string_view name(name_begin, q - name_begin);
  if (q == end_ || *q != '{') {
    // Only \def itself is shown; reading goes on at the name, and the rest is treated as ordinary
    // text.
    p_ = after_def;
    diag_.report_once(std::string("\\def\\") + std::string(name), line_no(),
                      "\\def\\" + std::string(name) +
                          " with parameters is not understood; it is shown as written");
    show_as_written(std::string_view(start, after_def - start));
    return;
  }
  // The body: up to the brace that balances the first one.
  int depth = 0;
  const char* b = q;
  for (; b < end_; ++b) {
    // An escaped brace does not count: for "{a\}{b}c}" depth goes 1, 2, 1, 0, and the body is
    // "a\}{b}c".
    if (*b == '\\') {
      if (b + 1 < end_) ++b;
      continue;
    }
    if (*b == '{') ++depth;
    if (*b == '}' && --depth == 0) break;
  }
  if (b == end_) {
    p_ = after_def;
    diag_.report(line_no(), "the body of \\def\\" + std::string(name) + " is not closed");
    show_as_written(std::string_view(start, after_def - start));
    return;
  }
  // Both outer braces are left out. The text is copied, because the buffer is overwritten when it
  // is refilled.
  bodies_.emplace_back(q + 1, b - q - 1);
  defs_[std::string(name)] = bodies_.size() - 1;
  // The body's line ends are counted here, once; when the body is read later, line_read() ignores
  // them because stack_ is not empty.
  lines_read(p_, b + 1);
  p_ = b + 1;
  state_ = State::skip;
}

void Interpreter::expand(std::size_t body, std::string_view name) {
  const std::string& text = bodies_[body];
  if (stack_.size() >= kMaxExpansionDepth || expanded_ + text.size() > kMaxExpandedBytes) {
    std::string written = "\\";
    written += name;
    std::string message = written;
    message += " expands too often; it is shown as written";
    diag_.report_once(message, line_no(), message);
    show_as_written(written);
    return;
  }
  expanded_ += text.size();
  // p_ is already behind the call and its blanks, so run() continues there once the body is used
  // up. An empty body is left again at once.
  stack_.push_back({p_, end_});
  p_ = text.data();
  end_ = text.data() + text.size();
}

}  // namespace

// For a whole document with a sink, the body has gone to the sink in pieces, and the body returned
// is empty.
Rendering render_source(InputSource& source, Diagnostics& diagnostics,
                        const RenderOptions& options) {
  Rendering rendering;
  Interpreter interpreter(source, diagnostics, options, rendering);
  interpreter.run();
  return rendering;
}

Rendering render_qel(std::string_view text, Diagnostics& diagnostics,
                     const RenderOptions& options) {
  StringSource source(text);
  return render_source(source, diagnostics, options);
}

std::string render_title(std::string_view text, std::uint32_t n, bool changed) {
  Diagnostics quiet;
  quiet.set_silent(true);
  RenderOptions options;
  options.title_only = true;
  options.title_section = n;
  options.title_changed = changed;
  Rendering r = render_qel(text, quiet, options);
  // Reading stops when the first title is complete, so the first entry is the one wanted; its
  // links are already taken out.
  return r.toc.empty() ? std::string() : r.toc.front().title_html;
}

// Returns each number once, in ascending order: targets 7, 3, 7 on a page with only section 3 give
// just 7. Sorting comes first because unique() removes only neighbours that are equal.
std::vector<std::uint32_t> missing_sections(const Rendering& rendering) {
  std::vector<std::uint32_t> missing;
  for (std::uint32_t n : rendering.link_targets) {
    if (rendering.sections.count(n) == 0) missing.push_back(n);
  }
  std::sort(missing.begin(), missing.end());
  missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
  return missing;
}

void report_missing(const std::vector<std::uint32_t>& missing, Diagnostics& diagnostics) {
  for (std::uint32_t n : missing) {
    diagnostics.report(0, "section " + std::to_string(n) +
                              " is referred to but not on the page: its numbers are not links");
  }
}

// The first pass has to link every number, since a section may come after the references to it.
// Only if some of them turn out to be missing is the text read a second time, now with the
// sections known.
Rendering render_document(std::string_view text, Diagnostics& diagnostics) {
  Rendering first = render_qel(text, diagnostics);
  std::vector<std::uint32_t> missing = missing_sections(first);
  if (missing.empty()) return first;
  report_missing(missing, diagnostics);
  RenderOptions options;
  // Points into first, which must therefore stay alive until the second pass is done.
  options.known_sections = &first.sections;
  // The first pass has already made the same reports.
  diagnostics.set_silent(true);
  Rendering second = render_qel(text, diagnostics, options);
  diagnostics.set_silent(false);
  return second;
}

}  // namespace lithtml
