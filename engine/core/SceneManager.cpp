/*
 * Keeps the registered scenes and switches between them in two stages. LoadScene only checks and
 * notes the name, so code running in the current frame keeps its objects; ApplyPendingLoad later
 * clears the world, builds the scene, tells the listeners and completes the waiting handles, in
 * that order.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void SceneManager::Register(std::string name, Builder builder) {
  for (auto& scene : scenes_) {
    if (scene.name == name) {
      // Registering a name again replaces its builder but keeps its index.
      scene.builder = std::move(builder);
      return;
    }
  }
  scenes_.push_back({std::move(name), std::move(builder)});
}

const SceneManager::Scene* SceneManager::FindScene(const std::string& name) const {
  for (const auto& scene : scenes_) {
    if (scene.name == name) return &scene;
  }
  return nullptr;
}

bool SceneManager::Has(const std::string& name) const { return FindScene(name) != nullptr; }

const std::string* SceneManager::NameAt(std::size_t index) const {
  return index < scenes_.size() ? &scenes_[index].name : nullptr;
}

bool SceneManager::LoadScene(const std::string& name) {
  if (!FindScene(name)) {
    log_.Error("No scene named \"" + name + "\"");
    return false;
  }
  // A later request before the switch overwrites this one, so the last one wins.
  pending_ = name;
  return true;
}

bool SceneManager::LoadScene(std::size_t index) {
  const std::string* name = NameAt(index);
  if (!name) {
    log_.Error("No scene at index " + std::to_string(index));
    return false;
  }
  return LoadScene(*name);
}

std::shared_ptr<const SceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
  auto load = std::make_shared<SceneLoad>();
  if (!LoadScene(name)) {
    // A failed request is reported as done at once, so that nobody waits for a load that will not
    // come.
    load->isDone = true;
    return load;
  }
  waiting_.push_back(load);
  return load;
}

void SceneManager::ApplyPendingLoad() {
  if (pending_.empty()) return;
  const std::string name = std::move(pending_);
  // A moved-from string has no guaranteed content. Clearing it before the builder runs also lets
  // the builder request another scene, which then stays pending.
  pending_.clear();
  world_.ClearScene();
  active_ = name;
  if (const Scene* scene = FindScene(name)) scene->builder(world_);
  for (const auto& listener : loadListeners_) listener(name);
  for (auto& load : waiting_) load->isDone = true;
  waiting_.clear();
}

}  // namespace engine
