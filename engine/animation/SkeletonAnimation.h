#pragma once
// Plays a part animation (SkeletalAnimation.h) in a loop on its object: each part becomes a child
// picture, posed every frame. Runs in real time, so a paused match still animates its emoticons.
//
//   object.AddComponent<SkeletonAnimation>().Play("Emoticons/Laugh");
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/SkeletalAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Image;

class SkeletonAnimation : public Cloneable<SkeletonAnimation> {
 public:
  // Replaces what plays with the animation data file at a resource path (without ".json"), from
  // the start of its cycle. False (logged, nothing shown) when the file cannot be read.
  bool Play(std::string_view animationPath);
  void Stop();
  const std::string& AnimationPath() const { return path_; }
  double Elapsed() const { return elapsed_; }
  // The child that shows a part, or none.
  GameObject* Part(std::string_view name) const;

  SkeletonAnimation() = default;
  // A copy plays nothing until told to: its parts belong to the original.
  SkeletonAnimation(const SkeletonAnimation& other) : Cloneable(other) {}

 protected:
  void Update() override;
  void OnDestroy() override { parts_.clear(); }

 private:
  void Pose();

  struct ShownPart {
    const AnimationPart* part;
    Ref<GameObject> object;
    Image* image;
  };
  std::string path_;
  const SkeletalAnimation* animation_ = nullptr;
  std::vector<ShownPart> parts_;
  double elapsed_ = 0;
};

// The animation at a resource path, read once per device; an error names the file and the fault.
const Result<SkeletalAnimation>& DeviceAnimation(std::string_view path);

}  // namespace engine
