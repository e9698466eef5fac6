#pragma once
// The base of every screen class T: T::Instance() is the open screen of that class on this device,
// set when the screen is created from its template and cleared when it is destroyed.
//
//   class ShopUI : public engine::Cloneable<ShopUI, BaseUI<ShopUI>> { ... };
//   ShopUI* shop = ShopUI::CreateScreen("Prefabs/UI/ShopUI");
#include <string>
#include <string_view>

#include "engine/core/Device.h"
#include "engine/core/Singleton.h"
#include "engine/ui/TemplateLibrary.h"
#include "shell/screens/ScreenBase.h"

namespace quorrel {

template <class T>
class BaseUI : public ScreenBase, public engine::DeviceSingleton<T> {
 public:
  // Creates the screen from the template at a resource path under the object named canvasObject
  // (empty = the scene root) and makes it Instance. None when the template cannot be placed or
  // carries no T (logged).
  static T* CreateScreen(std::string_view templatePath, std::string_view canvasObject = "CanvasUIRoot") {
    engine::Device& device = engine::Device::Current();
    auto placed = engine::TemplateLibrary::Of(device).InstantiateUnder(templatePath, canvasObject);
    if (!placed) {
      device.GetLog().Error(placed.error().message);
      return nullptr;
    }
    T* screen = placed.value()->template GetComponentInChildren<T>();
    if (!screen) {
      device.GetLog().Error(std::string(templatePath) + ": the template has no screen component");
      device.GetWorld().Destroy(placed.value());
      return nullptr;
    }
    screen->RegisterInstance(screen);
    return screen;
  }

 protected:
  BaseUI() = default;
  BaseUI(const BaseUI& other) : ScreenBase(other) {}
  void OnDestroy() override {
    ScreenBase::OnDestroy();
    this->ClearInstance(static_cast<T*>(this));  // only while it still points to this screen
  }
};

}  // namespace quorrel
