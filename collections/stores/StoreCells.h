#pragma once
// Shows one entry in a store cell or the unlock dialog: its picture, its looping animation or its
// text, whichever the kind has. The cell's children are found by name: "Picture", "Holder",
// "Label" (with its "Text" when it is a bubble).
#include "collections/stores/StoreEntries.h"

namespace engine {
class GameObject;
}

namespace quorrel {

void ShowEntryLook(engine::GameObject& cell, const StoreEntry& entry);

}  // namespace quorrel
