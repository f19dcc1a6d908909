#pragma once
// The location display of the input side: a diagnostic shows where the
// change merger stands, in the master or in a change file. Both mergers
// show themselves; this hands either of them to the reporter.
#include "common/reporting.h"

namespace lit {

template <class Merger>
class MergerLocation final : public LocationDisplay {
 public:
  MergerLocation() = default;
  explicit MergerLocation(const Merger& merger) : merger_(&merger) {}
  void set_merger(const Merger* merger) { merger_ = merger; }
  void show(Console& console) override {
    if (merger_) merger_->show_location(console);
  }

 private:
  const Merger* merger_ = nullptr;
};

}  // namespace lit
