#pragma once
// Tasks and challenges are kept the moment they change (a reward collected, a result recorded),
// so a restart neither pays twice nor forgets a result.
namespace quorrel {

// Saves the profile and every block; false (logged) before the local profile is loaded.
bool SaveProgress();

}  // namespace quorrel
