#pragma once
// The player's own services for the whole run, on one object kept across scene loads: the wallet,
// the inventory, the statistics with their match observer, the collections, the daily tasks and
// the event challenges, and the profile handler, which loads the local profile and every block on
// its first frame, and the run's cloud connection with its server clock, the social pictures and
// push messages.
namespace quorrel {

// With the device current. Does nothing when the services exist already.
void CreatePlayerServices();
// Writes the profile, every block and the wallet to the preferences file; false (logged) when
// there is no profile handler, it has not loaded the local profile yet, or the file could not be
// written.
bool SavePlayerProgress();

}  // namespace quorrel
