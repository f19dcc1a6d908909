#pragma once
// The source as both programs read it: the master with its include files,
// the change file's replacements merged in, each line with the file and
// line it came from.
#include <string>
#include <vector>

#include "platform/arguments.h"

namespace lit::litls {

class OverlayFiles;

struct MergedLine {
  int file = -1;  // index into MergedSource::files, -1 when unknown
  int line = 0;   // counted from 0 in that file
  std::string text;
};

struct MergedSource {
  std::vector<std::string> files;  // real paths, the master first
  std::vector<MergedLine> lines;
  // The place of line count n (from 1) of stream s (0 the master, k change
  // file k), as the programs' location displays count them.
  struct Place {
    int file = -1;
    int line = 0;
  };
  std::vector<std::vector<Place>> streams;
  Place place(int stream, int count) const;
};

// Reads what a run with args reads; what cannot be read ends the reading
// where the programs would stop.
MergedSource read_merged(OverlayFiles& files, const Arguments& args);

}  // namespace lit::litls
