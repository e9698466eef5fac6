/*
 * Holds one link per device and puts the offline default in place of a null one, so Current() has
 * a link to return.
 */
#include "table/match/MatchSync.h"

namespace quorrel {

namespace {
struct LinkSlot {
  std::unique_ptr<MatchSync> link = std::make_unique<MatchSync>();
};
}  // namespace

MatchSync& MatchSync::Current() { return *engine::Device::Current().Static<LinkSlot>().link; }

void MatchSync::Install(std::unique_ptr<MatchSync> link) {
  engine::Device::Current().Static<LinkSlot>().link = link ? std::move(link) : std::make_unique<MatchSync>();
}

std::unique_ptr<MatchSync> MatchSync::Exchange(std::unique_ptr<MatchSync> link) {
  auto& slot = engine::Device::Current().Static<LinkSlot>().link;
  // Moved out first, so refilling the slot does not destroy the old link.
  std::unique_ptr<MatchSync> old = std::move(slot);
  slot = link ? std::move(link) : std::make_unique<MatchSync>();
  return old;
}

}  // namespace quorrel
