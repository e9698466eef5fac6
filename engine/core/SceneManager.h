#pragma once
// Scenes are built by functions registered under a name, in order (the order gives their index).
// Loading a scene takes effect at the end of the current frame: every object not kept across
// scene loads is destroyed, then the scene's builder runs.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;
class Log;

struct SceneLoad {
  bool isDone = false;
};

class SceneManager {
 public:
  using Builder = std::function<void(World&)>;
  using LoadListener = std::function<void(const std::string& name)>;

  SceneManager(World& world, Log& log) : world_(world), log_(log) {}

  void Register(std::string name, Builder builder);
  bool Has(const std::string& name) const;
  const std::string* NameAt(std::size_t index) const;

  // False when no scene of that name or index is registered (logged).
  bool LoadScene(const std::string& name);
  bool LoadScene(std::size_t index);
  std::shared_ptr<const SceneLoad> LoadSceneAsync(const std::string& name);
  void ReloadActiveScene() { LoadScene(active_); }

  // Called after every scene load, once the scene's builder has run.
  void AddLoadListener(LoadListener listener) { loadListeners_.push_back(std::move(listener)); }

  const std::string& ActiveSceneName() const { return active_; }
  bool LoadPending() const { return !pending_.empty(); }

  // Called by the device at the end of a frame.
  void ApplyPendingLoad();

 private:
  struct Scene {
    std::string name;
    Builder builder;
  };
  const Scene* FindScene(const std::string& name) const;

  World& world_;
  Log& log_;
  std::vector<Scene> scenes_;
  std::string active_;
  std::string pending_;
  std::vector<std::shared_ptr<SceneLoad>> waiting_;
  std::vector<LoadListener> loadListeners_;
};

}  // namespace engine
