/*
 * Prefers the path found on the disk and falls back to host_path without one.
 */
#include "litmap/disk_names.h"

#include "platform/files.h"

namespace lit::litmap {

std::string name_on_disk(const std::string& name) {
  std::string found = found_host_path(name);
  return found.empty() ? host_path(name) : found;
}

}  // namespace lit::litmap
