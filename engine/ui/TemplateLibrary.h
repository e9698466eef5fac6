#pragma once
// Screen and element templates: JSON files under the asset directory, addressed by resource path
// ("Prefabs/UI/PopupUI" is assets/Prefabs/UI/PopupUI.json). Each template is read and checked once
// per device, kept as an inactive prototype outside the scene, and copied on every Instantiate.
// A missing or malformed template instantiates nothing and says which file and which element
// ("Prefabs/UI/PopupUI: Panel/Title: Text.fontSize must be a number"). The format is described in
// engine/ui/TEMPLATES.md.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"
#include "engine/core/Result.h"
#include "engine/core/Scheduler.h"
#include "engine/core/World.h"

namespace engine {

class Device;

class TemplateLibrary {
 public:
  static TemplateLibrary& Of(Device& device);

  // Reads and checks a template without placing it.
  Status Load(std::string_view path);
  // A copy of the template under parent (none = the scene root); its components wake as with
  // World::Instantiate, once the whole copy exists.
  Result<GameObject*> Instantiate(std::string_view path, GameObject* parent);
  // Under the object at parentPath (a root name or a path from a root, e.g. "CanvasUIRoot"), or
  // else the first object of that name; an empty parentPath means the scene root.
  Result<GameObject*> InstantiateUnder(std::string_view path, std::string_view parentPath);

  // Runs on every template once it is read, before its first copy: the game adds the components
  // that every copy of every template carries (the labels' localization). Templates read before
  // it is set keep what they had.
  using PrototypeFinisher = std::function<void(GameObject& prototype)>;
  void SetPrototypeFinisher(PrototypeFinisher finisher) { finisher_ = std::move(finisher); }

  TemplateLibrary();
  TemplateLibrary(const TemplateLibrary&) = delete;
  TemplateLibrary& operator=(const TemplateLibrary&) = delete;
  ~TemplateLibrary();

 private:
  Result<const GameObject*> Prototype(std::string_view path);

  Device* device_ = nullptr;
  // Prototypes live in a world of their own under an inactive holder, so they never wake and the
  // scene's searches and pointer input never meet them.
  Clock clock_;
  Scheduler scheduler_{clock_};
  World world_{scheduler_};
  GameObject* holder_ = nullptr;
  std::map<std::string, const GameObject*, std::less<>> prototypes_;
  PrototypeFinisher finisher_;
};

}  // namespace engine
