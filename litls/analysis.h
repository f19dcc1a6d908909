#pragma once
// Everything the server knows of one master source at one moment: the
// diagnostics of both programs placed in the real files, the merged
// source with its sections and names, PRINTOR's index and EMITTOR's
// numeric macros. Built afresh from the editor's texts after each change.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "litls/console_messages.h"
#include "litls/merged_source.h"
#include "litls/overlay_files.h"
#include "litls/qel_index.h"
#include "litls/source_scan.h"

namespace lit::litls {

struct Settings {
  std::string change_file;  // empty: the one both programs take by default
  bool eight_bit = false;
};

// A place in a real file: its line (from 0) and byte columns.
struct FilePlace {
  std::string path;
  int line = 0;
  int begin = 0;
  int end = 0;
};

struct FileDiagnostic {
  FilePlace place;
  std::string message;
  bool warning = false;
  std::string source;  // "emittor", "printor" or "emittor, printor"
};

class Analysis {
 public:
  // master: the host path of the master file.
  Analysis(const DocumentTexts& documents, FileSystem& disk, const std::string& master,
           const Settings& settings);

  const std::string& master() const { return master_; }
  // Every file the runs read, the master first.
  const std::vector<std::string>& files() const { return source_.files; }
  bool reads(const std::string& path) const;
  const std::vector<FileDiagnostic>& diagnostics() const { return diagnostics_; }

  const MergedSource& source() const { return source_; }
  const SourceScan& scan() const { return scan_; }
  const std::multimap<std::string, IndexEntry>& index() const { return index_; }
  const std::map<std::string, int32_t>& numeric_values() const { return numeric_; }

  // The lines of a file as the runs read it (empty when it is not read).
  const std::vector<std::string>& file_lines(const std::string& path) const;
  FilePlace place(const Span& span) const;
  // The merged lines that show line l of a file.
  std::vector<int> merged_lines(const std::string& path, int l) const;
  // The full names a written name stands for (cached).
  const std::vector<std::string>& names_for(const std::string& written) const;
  // The directory against which the programs' names are taken.
  const std::string& base_dir() const { return base_dir_; }

 private:
  void add_messages(const std::vector<ConsoleMessage>& messages, const char* program,
                    bool drop_missing_change);
  void add_failure(int exit_code, const char* program);
  FilePlace place_of(const ConsoleMessage& m) const;
  FilePlace place_of_name(const std::string& name, bool definition) const;
  FilePlace place_of_include(const std::string& name) const;
  FilePlace start_of(int file) const;
  void read_file_lines(OverlayFiles& files);
  void keep_bytes_as_written();

  std::string master_;
  std::string base_dir_;
  MergedSource source_;
  SourceScan scan_;
  std::multimap<std::string, IndexEntry> index_;
  std::map<std::string, int32_t> numeric_;
  std::vector<FileDiagnostic> diagnostics_;
  std::map<std::string, std::vector<std::string>> lines_;
  std::map<std::pair<int, int>, std::vector<int>> merged_at_;
  // The answers of the section-name tree, then of a plain search for a
  // name no use was looked up under.
  std::map<std::string, std::vector<std::string>> resolved_;
  mutable std::map<std::string, std::vector<std::string>> names_cache_;
};

// The arguments the server gives both programs for a master.
std::vector<std::string> program_arguments(const std::string& master, const Settings& settings,
                                           bool& default_change_missing, FileSystem& files);

}  // namespace lit::litls
