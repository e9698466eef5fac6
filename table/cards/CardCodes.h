#pragma once
// Card codes in match-state messages: a hand, the discard pile and the draw pile travel as plain
// lists of codes, bottom first.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Result.h"

namespace quorrel {

// The text form of every element of a received list, in order (a text as itself, anything else as
// its JSON text). A missing list (null) is an empty list; anything else that is not a list is an
// error.
engine::Result<std::vector<std::string>> CardCodesFromJson(const nlohmann::json& list);

}  // namespace quorrel
