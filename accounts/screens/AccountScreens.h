#pragma once
// The account screens as a whole: their components made known to templates.
namespace quorrel {

// Registers ProfileUI, ProfileDisplayUI, StatsUI, LoginUI, RegistrationUI and EditNameUI; each
// screen's ShowUI calls it, so any of them may be opened first.
void RegisterAccountComponents();

}  // namespace quorrel
