#pragma once
// The name a file has on the disk. The extractor finds a file whose name
// differs from the one it asks for only in letter case (it asks for
// greet.LIT and opens greet.lit); a place shown to the user names the file
// as it is spelled there, with "/" between directories, so that an editor
// opens it.
#include <string>

namespace lit::litmap {

std::string name_on_disk(const std::string& name);

}  // namespace lit::litmap
