#pragma once
// One save of the whole preferences file with every block, wallet and key in it. A payout and the
// state that marks it paid are changed in memory and then saved together by this one call: the
// file is replaced whole, so a kill leaves either both or neither.
namespace quorrel {

// False when the file could not be written (the previous file then stays).
bool SavePlayerState();

}  // namespace quorrel
