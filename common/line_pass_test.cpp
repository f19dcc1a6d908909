#include "common/line_pass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/line_pass_paths.h"

namespace lit {
namespace {

using line_pass_paths::Path;

struct Passed {
  size_t stop;
  int lines;
  bool operator==(const Passed&) const = default;
};

Passed without(Path path, const std::string& s, uint8_t other_stop) {
  int lines = 0;
  size_t stop = line_pass_paths::pass_lines_without(
      path, reinterpret_cast<const uint8_t*>(s.data()), s.size(), other_stop, lines);
  return {stop, lines};
}

Passed not_at(Path path, const std::string& s) {
  int lines = 0;
  size_t stop = line_pass_paths::pass_lines_not_at(path, reinterpret_cast<const uint8_t*>(s.data()),
                                                   s.size(), lines);
  return {stop, lines};
}

TEST(LinePass, ByteByByte) {
  struct Case {
    std::string text;
    Passed want_without;  // other stop "|"
    Passed want_not_at;
  } cases[] = {
      {"", {0, 0}, {0, 0}},
      {"a\nb\r\nc\rd", {7, 3}, {7, 3}},
      {"a\nb\r", {2, 1}, {2, 1}},  // a line feed may follow the carriage return
      {"a\n@b\nc\n", {2, 1}, {2, 1}},
      {"a\nb@\nc\n", {2, 1}, {7, 3}},
      {"a\nb|\nc\n", {2, 1}, {7, 3}},
      {"a\nb\x1a\nc\n", {2, 1}, {2, 1}},
      {"a\n\x1a\n", {2, 1}, {2, 1}},
      {"a\n\r\n\n\rx\n", {8, 5}, {8, 5}},
      {std::string(255, 'a') + "\nb\n", {258, 2}, {258, 2}},
      {std::string(256, 'a') + "\nb\n", {0, 0}, {259, 2}},
      {"x\n" + std::string(300, ' ') + "\n", {2, 1}, {303, 2}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(without(Path::bytes, c.text, '|'), c.want_without) << c.text;
    EXPECT_EQ(not_at(Path::bytes, c.text), c.want_not_at) << c.text;
  }
}

// The block paths pass what the byte loop passes, on lines of every length
// with stops, line ends and bytes 26 at every place of a group.
TEST(LinePass, BlocksPassWhatBytesPass) {
  uint32_t seed = 99;
  auto next = [&seed](uint32_t bound) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % bound;
  };
  const char* ends[] = {"\n", "\r", "\r\n", "\n\r"};
  int compared = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string s;
    size_t size = next(4) == 0 ? next(3000) : next(300);
    uint32_t rare = 20 + next(3000);  // how rare a stop is
    const char* end = ends[next(4)];
    while (s.size() < size) {
      size_t length = next(8) == 0 ? 200 + next(120) : next(100);
      for (size_t i = 0; i < length; ++i) {
        uint32_t k = next(rare);
        s += k == 0   ? '@'
             : k == 1 ? '|'
             : k == 2 ? '\x1a'
             : k == 3 ? '\t'
                      : static_cast<char>('a' + k % 26);
      }
      s += next(6) == 0 ? ends[next(4)] : end;
    }
    s.resize(size);
    std::string not_at_text = s;
    if (!not_at_text.empty() && (not_at_text[0] == '@' || not_at_text[0] == '\x1a'))
      not_at_text[0] = 'a';
    for (Path path : {Path::blocks16, Path::blocks32}) {
      if (!line_pass_paths::available(path)) continue;
      ASSERT_EQ(without(path, s, '|'), without(Path::bytes, s, '|')) << round;
      ASSERT_EQ(without(path, s, '@'), without(Path::bytes, s, '@')) << round;
      ASSERT_EQ(not_at(path, not_at_text), not_at(Path::bytes, not_at_text)) << round;
      ++compared;
    }
  }
  EXPECT_GT(compared, 0);
}

Passed not_control(Path path, const std::string& s) {
  int lines = 0;
  size_t stop = line_pass_paths::pass_lines_not_control(
      path, reinterpret_cast<const uint8_t*>(s.data()), s.size(), lines);
  return {stop, lines};
}

TEST(LinePass, ControlLinesStopThePass) {
  struct Case {
    std::string text;
    Passed want;
  } cases[] = {
      {"", {0, 0}},
      {"a\nb\r\nc\rd", {7, 3}},
      {"a\nb\r", {2, 1}},  // a line feed may follow the carriage return
      {"@<a@>\n@d\n@ \n@\n@*\n@@\n@I x\nb", {25, 7}},
      {"a\n@x\n", {2, 1}},
      {"a\n@X\n", {2, 1}},
      {"a\r\n@y\n", {3, 1}},
      {"a\r@Y\n", {2, 1}},
      {"a\n@z", {2, 1}},
      {"a\n@Z\n", {2, 1}},
      {"a\n@i x\n", {2, 1}},
      {"@x\n", {0, 0}},
      {"@i", {0, 0}},
      {"a\n@", {2, 1}},  // the byte after "@" is not in the buffer
      {"@w\n@{\n@Xa", {6, 2}},
      {"a\nb\x1a\nc\n", {2, 1}},
      {"a\n\x1a\n", {2, 1}},
      {"@\x1a\n", {0, 0}},
      {std::string("@\xf8\n@\x01x\n", 7), {7, 2}},
      {"a\n\r\n\n\rx\n", {8, 5}},
      {std::string(300, 'a') + "\n@x\n", {301, 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(not_control(Path::bytes, c.text), c.want) << c.text;
    for (Path path : {Path::blocks16, Path::blocks32}) {
      if (!line_pass_paths::available(path)) continue;
      EXPECT_EQ(not_control(path, c.text), c.want) << c.text << " path " << static_cast<int>(path);
    }
  }
}

// The block paths stop where the byte loop stops, with lines beginning with
// "@" and each byte that decides after it at every place of a group.
TEST(LinePass, BlocksStopAtTheControlLinesBytesStopAt) {
  uint32_t seed = 77;
  auto next = [&seed](uint32_t bound) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % bound;
  };
  const std::string after_at("xXyYzZiIaw<\x1a\n\r@", 15);
  const char* ends[] = {"\n", "\r", "\r\n", "\n\r"};
  int compared = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string s;
    size_t size = next(4) == 0 ? next(3000) : next(300);
    uint32_t rare = 2 + next(60);  // how rare a line beginning with "@" is
    while (s.size() < size) {
      if (next(rare) == 0) {
        s += '@';
        if (next(3) != 0) s += after_at[next(static_cast<uint32_t>(after_at.size()))];
      }
      size_t length = next(8) == 0 ? 200 + next(120) : next(40);
      for (size_t i = 0; i < length; ++i)
        s += next(500) == 0 ? '\x1a' : static_cast<char>('a' + next(26));
      s += ends[next(4)];
    }
    s.resize(size);
    for (Path path : {Path::blocks16, Path::blocks32}) {
      if (!line_pass_paths::available(path)) continue;
      ASSERT_EQ(not_control(path, s), not_control(Path::bytes, s)) << round;
      ++compared;
    }
  }
  EXPECT_GT(compared, 0);
}

struct Taken {
  int length;
  size_t used;
  std::string text;
  bool operator==(const Taken&) const = default;
};

Taken take(Path path, const std::string& s) {
  uint8_t out[255 + plain_line_overrun] = {};
  size_t used = 0;
  int length = line_pass_paths::take_plain_line(path, reinterpret_cast<const uint8_t*>(s.data()),
                                                s.size(), out, used);
  if (length < 0) return {-1, 0, ""};
  return {length, used, std::string(reinterpret_cast<const char*>(out), static_cast<size_t>(length))};
}

// A plain line is taken alike on every path: lengths around the blocks and
// the longest line, every line end and every byte that makes a line not
// plain at every place, the end of the bytes just after the line.
TEST(LinePass, BlocksTakeThePlainLinesBytesTake) {
  const std::string odd_bytes = std::string("\t\x01\x1a\x7f\x80\xff", 6);
  int compared = 0;
  for (size_t length : {0, 1, 15, 16, 17, 31, 32, 33, 63, 64, 200, 223, 224, 239, 240, 254, 255,
                        256, 257, 270, 300}) {
    std::string line;
    for (size_t i = 0; i < length; ++i) line += static_cast<char>(' ' + (i * 7) % 95);
    std::vector<std::string> texts;
    for (const char* end : {"\n", "\r", "\r\n", "\n\r", "\x1a"}) {
      texts.push_back(line + end + "next line of some length\n");
      texts.push_back(line + end);  // the buffer ends with the line end
    }
    texts.push_back(line);  // no line end in the buffer
    for (size_t at = 0; at < length; at += 1 + at / 8)
      for (char odd : odd_bytes) {
        std::string t = line + "\nnext\n";
        t[at] = odd;
        texts.push_back(t);
      }
    for (const std::string& t : texts) {
      Taken want = take(Path::bytes, t);
      for (Path path : {Path::blocks16, Path::blocks32}) {
        if (!line_pass_paths::available(path)) continue;
        // The blocks take what the bytes take, or leave to the reader a line
        // whose end they cannot see within whole blocks.
        Taken got = take(path, t);
        size_t width = path == Path::blocks16 ? 16 : 32;
        if (got.length < 0 && want.length >= 0 &&
            t.size() < static_cast<size_t>(want.length) / width * width + width)
          continue;
        ASSERT_EQ(got, want) << "length " << length << " path " << static_cast<int>(path);
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 0);
  // What the bytes take, by the rules.
  EXPECT_EQ(take(Path::bytes, "abc\r\nx"), (Taken{3, 5, "abc"}));
  EXPECT_EQ(take(Path::bytes, "abc\rx"), (Taken{3, 4, "abc"}));
  EXPECT_EQ(take(Path::bytes, "abc\r"), (Taken{-1, 0, ""}));
  EXPECT_EQ(take(Path::bytes, "\n"), (Taken{0, 1, ""}));
  EXPECT_EQ(take(Path::bytes, "a\tb\n"), (Taken{-1, 0, ""}));
  EXPECT_EQ(take(Path::bytes, std::string(255, 'a') + "\n"), (Taken{255, 256, std::string(255, 'a')}));
  EXPECT_EQ(take(Path::bytes, std::string(256, 'a') + "\n"), (Taken{-1, 0, ""}));
}

}  // namespace
}  // namespace lit
