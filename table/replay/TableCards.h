#pragma once
// Where every card of the table is, as one line of text ("0:2H AS ...|1:...|pile:...|deck:..."; each
// hand sorted, the piles bottom first),
// so that a replayed match can be compared with the match it was recorded from.
#include <string>

namespace quorrel {

std::string DescribeTableCards();

}  // namespace quorrel
