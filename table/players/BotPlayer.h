#pragma once
// The computer player: one choice for one phase of a seat's turn, taken from the hand and the top
// discard alone. Its only random choice uses the shared generator, so that every device of a
// match reaches the same discard.
#include "engine/core/Routine.h"

namespace quorrel {

class Player;

// Thinking time: 0.5 s offline; online 1 to 2 s from the ordinary random source.
double GetAIThinkingTime();

// Runs on the table's controller with the other turn steps, so a time-out or a replayed move
// cancels it together with them.
engine::Routine AIDiscard(Player& player, double delay);

}  // namespace quorrel
