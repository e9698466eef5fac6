#pragma once
// The component types a template may name, process-wide. The engine's own elements are known from
// the start; game code registers its components (screens such as "PopupUI") once at start-up:
//
//   TemplateComponents::Register<PopupUI>("PopupUI", [](PopupUI& popup, TemplateFields& fields) {
//     fields.Read("shouldDestroyOnAnyButton", popup.shouldDestroyOnAnyButton);
//   });
//
// A factory adds its component to an object that is not yet live, so no lifecycle call runs while
// the template is read.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/ui/TemplateFields.h"

namespace engine {

class TemplateComponents {
 public:
  using Factory = std::function<void(GameObject& object, TemplateFields& fields)>;

  // Registering a name again replaces its factory.
  static void RegisterFactory(std::string typeName, Factory factory);

  template <class T>
  static void Register(std::string typeName, std::function<void(T&, TemplateFields&)> readFields = {}) {
    RegisterFactory(std::move(typeName), FactoryOf<T>(std::move(readFields)));
  }

  // Adds a T and lets readFields fill it.
  template <class T>
  static Factory FactoryOf(std::function<void(T&, TemplateFields&)> readFields) {
    return [readFields = std::move(readFields)](GameObject& object, TemplateFields& fields) {
      T& component = object.AddComponent<T>();
      if (readFields) readFields(component, fields);
    };
  }

  static std::optional<Factory> Find(std::string_view typeName);
};

}  // namespace engine
