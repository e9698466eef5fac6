/*
 * Puts a link that plays the record in the device's match link slot, and restores link, settings
 * and mute state when destroyed.
 */
#include "table/replay/ReplaySession.h"

#include "table/match/MatchObserver.h"

namespace quorrel {

ReplaySession::ReplaySession(ReplayRecord record)
    : record_(std::move(record)), previousSettings_(MatchSettings::Current()), wasMuted_(MatchObservers::Muted()) {
  MatchObservers::SetMuted(true);
  auto link = std::make_unique<ReplayMatchSync>(record_);
  link_ = link.get();
  previousLink_ = MatchSync::Exchange(std::move(link));
}

ReplaySession::~ReplaySession() {
  (void)MatchSync::Exchange(std::move(previousLink_));
  MatchSettings::Current() = previousSettings_;
  MatchObservers::SetMuted(wasMuted_);
}

void ReplaySession::Restart() {
  auto link = std::make_unique<ReplayMatchSync>(record_);
  // The replay link replaced here is destroyed, so references taken earlier from Link() dangle.
  // previousLink_ still holds the device's own link.
  link_ = link.get();
  (void)MatchSync::Exchange(std::move(link));
}

}  // namespace quorrel
