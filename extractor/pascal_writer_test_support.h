#pragma once
// Test fixture: a Pascal writer over a token memory filled by TextBuilder,
// writing into an in-memory Pascal file, with diagnostics in the output
// form.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "extractor/pascal_writer.h"
#include "extractor/phase_two_texts.h"

namespace lit::extractor {

using testing_texts::code;
using testing_texts::OutputLocation;
using testing_texts::TextBuilder;

inline const std::string assign = code(x_assign);

class PascalWriterTest : public ::testing::Test {
 protected:
  PascalWriterTest() : location(line_number, writer_ptr) {
    reporter.set_location(&location);
    pas_file = std::make_unique<WriteBuffer>(files.create("t.PAS"), 8192);
    writer.set_pascal_file(pas_file.get());
  }

  // Writes the program and returns the Pascal file.
  std::string write(const std::string& program) {
    texts.program(program);
    expander.start_program();
    writer.write_program();
    writer.finish();
    return file();
  }

  // Writes a program given in TextBuilder's notation, except that "#"
  // stands for itself (there is no parameter in a program text).
  std::string write_with_hashes(const std::string& program) {
    for (size_t i = 0; i < program.size(); ++i) {
      if (program[i] == '`') {
        size_t end = program.find('`', i + 1);
        NameRef p = texts.name(program.substr(i + 1, end - i - 1));
        tokens.store_name(p);
        i = end;
      } else {
        tokens.store_token_byte(static_cast<uint8_t>(program[i]));
      }
    }
    tokens.close_text();
    tokens.link_section_text(0, static_cast<uint32_t>(tokens.last_text));
    expander.start_program();
    writer.write_program();
    writer.finish();
    return file();
  }

  std::string file() {
    pas_file->commit();
    return files.files["t.PAS"];
  }

  static std::string lines(const std::vector<std::string>& ls) {
    std::string s;
    for (const std::string& l : ls) s += l + "\r\n";
    return s;
  }

  CapturedConsole console;
  Reporter reporter{console};
  int32_t line_number = 1;
  const PascalWriter* writer_ptr = &writer;
  OutputLocation<PascalWriter> location;
  MemoryFileSystem files;
  std::unique_ptr<WriteBuffer> pas_file;
  ExtractorNames names{reporter, extractor_bank_capacity};
  TokenMemory tokens{reporter, names, tok_bank_default_capacity};
  Expander expander{reporter, names, tokens};
  TextBuilder texts{names, tokens};
  StringPool pool{reporter};
  assembler::InlineAssembler assembler{console};
  OutputOptions options;
  PascalWriter writer{reporter, names, expander, pool, assembler, options, line_number};
};

}  // namespace lit::extractor
