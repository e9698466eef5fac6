#pragma once
// A looped animation of a picture made of parts: each part is a picture with a rest pose
// (position, rotation, scale, alpha) and keyframed tracks that move it over one cycle. A part may
// hang from another part and then moves with it. Read from a JSON data file:
//
//   {"duration": 1.2,
//    "parts": [
//      {"name": "Face", "sprite": "Emoticons/Parts/Face", "size": [96, 96],
//       "keys": {"scale": [[0, [1, 1]], [0.6, [1.1, 0.9]], [1.2, [1, 1]]]}},
//      {"name": "EyeLeft", "parent": "Face", "sprite": "Emoticons/Parts/Eye", "size": [16, 16],
//       "at": [-18, 12], "keys": {"alpha": [[0, 1], [0.5, 0], [0.6, 1]]}}]}
//
// Rest pose members: "at" [x, y] (from the parent's centre, y up), "rotation" degrees
// counter-clockwise, "scale" [x, y], "alpha" 0..1. Track keys are [time, value] in seconds from
// the cycle's start, in increasing time order, within the duration; between two keys a value
// changes linearly, before the first and after the last it holds.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace engine {

template <class T>
struct Keyframe {
  float time = 0;
  T value{};
};

struct PartPose {
  Vec2 position{};
  float rotation = 0;
  Vec2 scale{1, 1};
  float alpha = 1;
};

struct AnimationPart {
  std::string name;
  std::string parent;  // empty: the animation's root
  std::string sprite;
  Vec2 size{};
  PartPose rest;
  std::vector<Keyframe<Vec2>> position;
  std::vector<Keyframe<float>> rotation;
  std::vector<Keyframe<Vec2>> scale;
  std::vector<Keyframe<float>> alpha;
};

struct SkeletalAnimation {
  float duration = 1;
  std::vector<AnimationPart> parts;  // a parent comes before its children
};

Result<SkeletalAnimation> ParseSkeletalAnimation(std::string_view json, std::string_view path);

// The pose of a part at a time within the cycle.
PartPose SamplePart(const AnimationPart& part, float time);
// Elapsed seconds folded into one cycle of the duration.
float LoopTime(double elapsed, float duration);

}  // namespace engine
