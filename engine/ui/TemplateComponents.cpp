/*
 * Maps type names to factories in one process-wide table, filled with the engine's own types on
 * first use and locked for each registration and lookup.
 */
#include "engine/ui/TemplateComponents.h"

#include <map>
#include <mutex>

#include "engine/ui/BuiltinTemplateComponents.h"

namespace engine {

namespace {
// Devices may run on several threads; the engine's own types are there before first use.
struct Registry {
  Registry() {
    // Writes to the map directly: RegisterFactory would re-enter TheRegistry while its static is
    // still being constructed.
    RegisterBuiltinTemplateComponents([this](std::string name, TemplateComponents::Factory factory) {
      factories[std::move(name)] = std::move(factory);
    });
  }
  std::mutex mutex;
  std::map<std::string, TemplateComponents::Factory, std::less<>> factories;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}
}  // namespace

void TemplateComponents::RegisterFactory(std::string typeName, Factory factory) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  registry.factories[std::move(typeName)] = std::move(factory);
}

std::optional<TemplateComponents::Factory> TemplateComponents::Find(std::string_view typeName) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  const auto it = registry.factories.find(typeName);
  if (it == registry.factories.end()) return std::nullopt;
  // Returns a copy, so the caller runs the factory outside the lock and a later replacement cannot
  // destroy it meanwhile.
  return it->second;
}

}  // namespace engine
