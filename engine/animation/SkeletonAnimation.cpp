/*
 * Loads animation data into a per-device cache and moves child pictures by it. Play clears the
 * previous parts, fetches the data, creates an object with an Image for each part and poses them
 * at once; Update then adds real time and poses them again. The component keeps plain pointers
 * into the cached data, so a cache entry must stay unchanged while it is shown.
 */
#include "engine/animation/SkeletonAnimation.h"

#include <map>
#include <optional>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace engine {

// Failures are cached as well, so a bad file is not read again on the same device. Map entries
// keep their address when others are added, which keeps the returned reference valid.
const Result<SkeletalAnimation>& DeviceAnimation(std::string_view path) {
  struct Cache {
    std::map<std::string, Result<SkeletalAnimation>, std::less<>> files;
  };
  Device& device = Device::Current();
  auto& files = device.Static<Cache>().files;
  if (const auto found = files.find(path); found != files.end()) return found->second;
  auto text = device.GetResources().ReadText(path, ".json");
  auto parsed = text ? ParseSkeletalAnimation(text.value(), path) : Result<SkeletalAnimation>(text.error());
  return files.emplace(std::string(path), std::move(parsed)).first->second;
}

bool SkeletonAnimation::Play(std::string_view animationPath) {
  Stop();
  const auto& loaded = DeviceAnimation(animationPath);
  if (!loaded) {
    DeviceLog().Error("Animation: " + loaded.error().message);
    return false;
  }
  path_ = std::string(animationPath);
  animation_ = &loaded.value();
  World& world = gameObject().GetWorld();
  std::map<std::string, GameObject*, std::less<>> byName;
  for (const AnimationPart& part : animation_->parts) {
    // The lookup relies on parents coming before their children in the list; at() would throw for
    // a child listed first.
    GameObject* parent = part.parent.empty() ? &gameObject() : byName.at(part.parent);
    GameObject& object = world.Create(part.name, parent);
    object.Rect().sizeDelta = part.size;
    Image& image = object.AddComponent<Image>();
    image.sprite = part.sprite;
    image.raycastTarget = false;
    byName[part.name] = &object;
    parts_.push_back({&part, &object, &image});
  }
  Pose();
  return true;
}

void SkeletonAnimation::Stop() {
  for (ShownPart& shown : parts_) {
    // Children go with their parents; a root part is destroyed by itself.
    if (GameObject* object = shown.object.get(); object && shown.part->parent.empty()) object->GetWorld().Destroy(object);
  }
  parts_.clear();
  animation_ = nullptr;
  path_.clear();
  elapsed_ = 0;
}

GameObject* SkeletonAnimation::Part(std::string_view name) const {
  for (const ShownPart& shown : parts_) {
    if (shown.part->name == name) return shown.object.get();
  }
  return nullptr;
}

void SkeletonAnimation::Update() {
  if (!animation_) return;
  elapsed_ += CurrentDevice().GetClock().RealDelta();
  Pose();
}

void SkeletonAnimation::Pose() {
  // elapsed_ keeps growing and is folded only here: 3.5 s of a 2 s cycle samples at 1.5 s.
  const float time = LoopTime(elapsed_, animation_->duration);
  for (ShownPart& shown : parts_) {
    GameObject* object = shown.object.get();
    // Checked before the image is touched, since that is a plain pointer.
    if (!object) continue;
    const PartPose pose = SamplePart(*shown.part, time);
    RectTransform& rect = object->Rect();
    rect.anchoredPosition = pose.position;
    rect.localRotation = pose.rotation;
    rect.localScale = {pose.scale.x, pose.scale.y, 1};
    shown.image->color.a = pose.alpha;
  }
}

}  // namespace engine
