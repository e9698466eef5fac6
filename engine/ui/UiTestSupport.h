#pragma once
// For the canvas tests: a temporary asset directory to write templates into, and component
// look-ups that fail the test (by throwing) instead of dereferencing a missing element.
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TemplateLibrary.h"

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

// A headless device with a 1280x720 canvas "CanvasUIRoot" (one canvas unit = one pixel, origin of
// its children at the screen's centre) and templates written by the test.
class CanvasTest : public ::testing::Test {
 protected:
  // Writes the template (a new one each time: templates are cached) and places a copy under the
  // canvas, laid out.
  GameObject& Show(const std::string& json) {
    const std::string path = "Prefabs/Test/Screen" + std::to_string(shown_++);
    assets.WriteTemplate(path, json);
    auto shown = TemplateLibrary::Of(harness.device()).InstantiateUnder(path, "CanvasUIRoot");
    if (!shown) throw std::runtime_error(shown.error().message);
    harness.Step();
    return *shown.value();
  }
  // The screen point at an offset from the screen's centre.
  static Vec2 At(float x, float y) { return {640 + x, 360 + y}; }

  TempAssetDir assets{"canvas"};
  Harness harness{{.name = "canvas", .assetDir = assets.Path()}};
  DeviceScope scope{harness.device()};
  World& world = harness.device().GetWorld();
  GameObject& canvas = harness.CreateCanvas();

 private:
  int shown_ = 0;
};

}  // namespace engine::uitest
