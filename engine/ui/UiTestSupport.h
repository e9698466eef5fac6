#pragma once
// For the canvas tests: a temporary asset directory to write templates into, and component
// look-ups that fail the test (by throwing) instead of dereferencing a missing element.
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/core/GameObject.h"

namespace engine::uitest {

class TempAssetDir {
 public:
  explicit TempAssetDir(const std::string& name) {
    static int counter = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("quorrel-assets-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  TempAssetDir(const TempAssetDir&) = delete;
  TempAssetDir& operator=(const TempAssetDir&) = delete;
  ~TempAssetDir() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  const std::filesystem::path& Path() const { return dir_; }
  // Writes the template of a resource path ("Prefabs/UI/PopupUI").
  void WriteTemplate(const std::string& resourcePath, const std::string& json) const {
    const auto file = dir_ / (resourcePath + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << json;
  }
  void Remove(const std::string& resourcePath) const { std::filesystem::remove(dir_ / (resourcePath + ".json")); }

 private:
  std::filesystem::path dir_;
};

inline GameObject& ObjectAt(const GameObject& root, std::string_view path) {
  GameObject* object = path.empty() ? const_cast<GameObject*>(&root) : root.Find(path);
  if (!object) throw std::runtime_error("no object " + std::string(path) + " under " + root.Name());
  return *object;
}

template <class T>
T& ComponentAt(const GameObject& root, std::string_view path = {}) {
  T* component = ObjectAt(root, path).GetComponent<T>();
  if (!component) throw std::runtime_error("no such component at " + root.Name() + "/" + std::string(path));
  return *component;
}

}  // namespace engine::uitest
