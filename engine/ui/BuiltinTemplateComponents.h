#pragma once
// The engine's own element types and the template fields each reads.
#include <functional>
#include <string>

#include "engine/ui/TemplateComponents.h"

namespace engine {

void RegisterBuiltinTemplateComponents(const std::function<void(std::string, TemplateComponents::Factory)>& add);

}  // namespace engine
