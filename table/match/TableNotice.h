#pragma once
// The table's short title-only notices ("PLAY!", "TIME OUT!", "YOU WIN!"): shown, closed by
// themselves after a while or by a tap, and awaited by the turn steps.
#include <string>

#include "engine/core/Routine.h"

namespace quorrel {

// Ends once the notice is gone (at once when it cannot be shown).
engine::Routine ShowTableNotice(std::string title, std::string text, double seconds);

}  // namespace quorrel
