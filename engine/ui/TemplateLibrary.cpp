/*
 * Builds objects from JSON templates and places copies of them in the device's world. The first
 * request for a path reads and parses its text, and TemplateReader builds the element tree under
 * an inactive holder in the library's own world. The finished tree is cached by path as a
 * prototype, and each Instantiate clones it. Errors travel back as values, prefixed with the
 * template's path and the element's path within it.
 */
#include "engine/ui/TemplateLibrary.h"

#include <nlohmann/json.hpp>

#include "engine/core/Device.h"
#include "engine/ui/TemplateComponents.h"
#include "engine/ui/TemplateFields.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

struct LibrarySlot {
  TemplateLibrary library;
};

// Builds one element and its subtree under parent; on failure returns the message for the
// element at elementPath.
class TemplateReader {
 public:
  TemplateReader(World& world, std::string rootName) : world_(world), rootName_(std::move(rootName)) {}

  // Calls itself for each child. An empty elementPath marks the root, whose name is left out of
  // the paths below it: an error two levels down in "List" shows "Viewport/Content", while one in
  // the root shows "List". On failure, the elements built so far stay under parent.
  Result<GameObject*> Read(const Json& element, GameObject& parent, const std::string& elementPath) {
    const std::string shownPath = elementPath.empty() ? rootName_ : elementPath;
    if (!element.is_object()) return Fail(shownPath, "an element must be an object");
    for (const auto& [key, value] : element.items()) {
      if (key != "name" && key != "active" && key != "rect" && key != "components" && key != "children") {
        return Fail(shownPath, "unknown key \"" + key + "\"");
      }
    }
    // The root may omit its name and takes the template's; any other element starts empty and so
    // fails the check below without one.
    std::string name = elementPath.empty() ? rootName_ : std::string();
    bool active = true;
    TemplateFields own("element", element);
    own.Read("name", name).Read("active", active);
    if (!own.ok()) return Fail(shownPath, own.error());
    // A slash separates names in object paths, so a name holding one could not be found by path.
    if (name.empty() || name.find('/') != std::string::npos) {
      return Fail(shownPath, "element.name must be a non-empty text without \"/\"");
    }
    const std::string path = elementPath.empty() ? name : elementPath;

    GameObject& object = world_.Create(name, &parent);
    object.SetActive(active);
    if (auto rect = element.find("rect"); rect != element.end()) {
      if (auto status = ReadRect(*rect, object.Rect()); !status) return Fail(path, status.error().message);
    }
    if (auto components = element.find("components"); components != element.end()) {
      if (!components->is_object()) return Fail(path, "components must be an object of type names");
      // ordered_json keeps the order of the text, so components are added as the template lists
      // them.
      for (const auto& [type, fields] : components->items()) {
        if (auto status = AddComponent(object, type, fields); !status) return Fail(path, status.error().message);
      }
    }
    if (auto children = element.find("children"); children != element.end()) {
      if (!children->is_array()) return Fail(path, "children must be a list of elements");
      for (std::size_t i = 0; i < children->size(); ++i) {
        const Json& child = (*children)[i];
        // A child without a usable name is shown by its index, the third one as "#2".
        std::string childName = "#" + std::to_string(i);
        if (child.is_object() && child.contains("name") && child["name"].is_string()) {
          childName = child["name"].get<std::string>();
        }
        auto built = Read(child, object, elementPath.empty() ? childName : elementPath + "/" + childName);
        if (!built) return built.error();
      }
    }
    return &object;
  }

 private:
  Error Fail(const std::string& elementPath, const std::string& problem) const {
    return Error{elementPath + ": " + problem};
  }

  // May leave rect partly changed on failure; the caller then gives up on the whole template.
  static Status ReadRect(const Json& json, RectTransform& rect) {
    if (!json.is_object()) return Error{"rect must be an object"};
    TemplateFields fields("rect", json);
    bool stretch = false;
    fields.Read("stretch", stretch);
    // Applied before the other fields, so anchors or sizes given beside "stretch" override it.
    if (stretch) rect.Stretch();
    // Starts from the current scale, so an absent field changes neither x nor y.
    Vec2 scale{rect.localScale.x, rect.localScale.y};
    fields.Read("anchorMin", rect.anchorMin)
        .Read("anchorMax", rect.anchorMax)
        .Read("pivot", rect.pivot)
        .Read("anchoredPosition", rect.anchoredPosition)
        .Read("sizeDelta", rect.sizeDelta)
        .Read("rotation", rect.localRotation)
        .Read("scale", scale);
    rect.localScale = {scale.x, scale.y, 1};
    if (!fields.ok()) return Error{fields.error()};
    if (const auto unread = fields.UnreadKeys(); !unread.empty()) return Error{"rect has no field \"" + unread[0] + "\""};
    return {};
  }

  static Status AddComponent(GameObject& object, const std::string& type, const Json& json) {
    const auto factory = TemplateComponents::Find(type);
    if (!factory) return Error{"unknown component type \"" + type + "\""};
    if (!json.is_object()) return Error{type + " must be an object of fields"};
    TemplateFields fields(type, json);
    (*factory)(object, fields);
    // Both checks must follow the factory, whose reads record the errors and the known keys. A
    // misspelt field thus fails the load instead of being ignored.
    if (!fields.ok()) return Error{fields.error()};
    if (const auto unread = fields.UnreadKeys(); !unread.empty()) {
      return Error{type + " has no field \"" + unread[0] + "\""};
    }
    return {};
  }

  World& world_;
  std::string rootName_;
};

// "screens/Shop" gives "Shop"; a path without a slash is returned whole.
std::string LastPart(std::string_view path) {
  const auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

TemplateLibrary::TemplateLibrary() {
  holder_ = &world_.Create("Templates");
  // Everything built below an inactive holder stays inactive, even elements whose own flag is
  // true, so prototypes never wake.
  holder_->SetActive(false);
}

TemplateLibrary::~TemplateLibrary() = default;

TemplateLibrary& TemplateLibrary::Of(Device& device) {
  TemplateLibrary& library = device.Static<LibrarySlot>().library;
  // The constructor knows no device, and Prototype and Instantiate dereference this pointer, so it
  // is set before the library is handed out.
  library.device_ = &device;
  return library;
}

// The returned object belongs to the library's world and is shared by later calls. Only successes
// are cached, so a failed path is read again on the next request.
Result<const GameObject*> TemplateLibrary::Prototype(std::string_view path) {
  if (auto cached = prototypes_.find(path); cached != prototypes_.end()) return cached->second;
  const std::string name(path);
  auto text = device_->GetResources().ReadText(path, ".json");
  if (!text) return Error{name + ": " + text.error().message};
  Json json;
  // The parser reports bad text by throwing; it is turned into an Error here like the other
  // failures.
  try {
    json = Json::parse(text.value());
  } catch (const Json::exception& error) {
    return Error{name + ": not valid JSON: " + error.what()};
  }
  TemplateReader reader(world_, LastPart(path));
  auto built = reader.Read(json, *holder_, "");
  if (!built) {
    // Drop whatever was built before the fault; nothing of it ever woke.
    if (holder_->ChildCount() > 0) world_.DestroyImmediate(holder_->Child(holder_->ChildCount() - 1));
    return Error{name + ": " + built.error().message};
  }
  // Runs once per prototype, before any copy is made, so the copies start from the finished state.
  if (finisher_) finisher_(*built.value());
  prototypes_.emplace(name, built.value());
  return built.value();
}

// Fills the cache ahead of time, so that a later Instantiate neither reads nor parses, and reports
// a faulty template early.
Status TemplateLibrary::Load(std::string_view path) {
  auto prototype = Prototype(path);
  if (!prototype) return prototype.error();
  return {};
}

Result<GameObject*> TemplateLibrary::Instantiate(std::string_view path, GameObject* parent) {
  auto prototype = Prototype(path);
  if (!prototype) return prototype.error();
  // The prototype lives in the library's world, the copy in the device's.
  return &device_->GetWorld().Instantiate(*prototype.value(), parent);
}

Result<GameObject*> TemplateLibrary::InstantiateUnder(std::string_view path, std::string_view parentPath) {
  GameObject* parent = nullptr;
  // An empty parentPath passes a null parent on to Instantiate. A named parent is looked up before
  // the template, so a missing one fails without loading anything.
  if (!parentPath.empty()) {
    World& world = device_->GetWorld();
    parent = world.Find(parentPath);
    if (!parent) parent = world.FindDeep(parentPath);
    if (!parent) return Error{std::string(path) + ": no object \"" + std::string(parentPath) + "\" to place it under"};
  }
  return Instantiate(path, parent);
}

}  // namespace engine
