#pragma once
// What to upload: the keys of the full user data whose values differ from the last known cloud
// state. Maps and lists compare by their JSON texts, other values by their texts. Keys that only
// the cloud state holds are not reported, so a list that became empty (and is left out) stays in
// the cloud as it was.
#include "accounts/profile/UserData.h"

namespace quorrel {

UserData ChangedKeys(const UserData& current, const UserData& synced);

}  // namespace quorrel
