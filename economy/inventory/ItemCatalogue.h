#pragma once
// The authored item catalogue: "Data/ItemCatalogue.json", a list of item records. It is checked
// when it is read: ids unique, prices not below 0 and in a real currency, and the rename card,
// room card and the three scratch cards present.
#include <string_view>
#include <vector>

#include "economy/inventory/ItemInfo.h"
#include "engine/core/Result.h"

namespace quorrel {

inline constexpr std::string_view kItemCataloguePath = "Data/ItemCatalogue";

engine::Result<std::vector<ItemInfo>> ParseItemCatalogue(std::string_view json, std::string_view path);
// This device's catalogue, read once.
const engine::Result<std::vector<ItemInfo>>& DeviceItemCatalogue();

}  // namespace quorrel
