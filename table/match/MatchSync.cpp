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

}  // namespace quorrel
