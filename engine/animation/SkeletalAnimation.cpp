/*
 * Turns a JSON description of a jointed figure into parts with keyframe tracks, and samples a
 * part's pose at a given time. All checking happens while parsing: the first fault ends it with an
 * error naming the path and, inside a part, its index. Sampling has no error path and relies on
 * what parsing ensured, above all that key times strictly increase. A caller would usually pass
 * elapsed time through LoopTime first and give the result to SamplePart.
 */
#include "engine/animation/SkeletalAnimation.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using Json = nlohmann::json;

bool ReadNumber(const Json& value, float& out) {
  if (!value.is_number()) return false;
  out = value.get<float>();
  // A number too large for a float becomes infinite and is refused here, so it cannot spread into
  // poses.
  return std::isfinite(out);
}

bool ReadVec2(const Json& value, Vec2& out) {
  return value.is_array() && value.size() == 2 && ReadNumber(value[0], out.x) && ReadNumber(value[1], out.y);
}

// This pair of overloads lets the one ReadTrack template read both number tracks and [x, y]
// tracks.
bool ReadValue(const Json& value, float& out) { return ReadNumber(value, out); }
bool ReadValue(const Json& value, Vec2& out) { return ReadVec2(value, out); }

template <class T>
Status ReadTrack(const Json& keys, const char* name, float duration, std::vector<Keyframe<T>>& track) {
  // An absent track is no fault: it stays empty, and Sample then uses the part's rest value. A
  // track that is present must have at least one key.
  if (!keys.contains(name)) return {};
  const Json& list = keys[name];
  if (!list.is_array() || list.empty()) return Error{std::string("\"") + name + "\" must be a list of keys"};
  // Below any permitted time, so that a first key at 0 passes the "must increase" test.
  float previous = -1;
  for (const Json& key : list) {
    Keyframe<T> frame;
    if (!key.is_array() || key.size() != 2 || !ReadNumber(key[0], frame.time) || !ReadValue(key[1], frame.value)) {
      return Error{std::string("a \"") + name + "\" key must be [time, value]"};
    }
    // Equal times are refused as well, because Sample divides by the gap between two neighbouring
    // keys.
    if (frame.time < 0 || frame.time > duration || frame.time <= previous) {
      return Error{std::string("\"") + name + "\" key times must increase within the duration"};
    }
    previous = frame.time;
    track.push_back(frame);
  }
  return {};
}

// earlier holds the names of the parts already read. Requiring the parent to be among them rules
// out cycles and self-parenting, and means a parent always precedes its children in the list.
Result<AnimationPart> ReadPart(const Json& entry, float duration, const std::set<std::string>& earlier) {
  if (!entry.is_object()) return Error{"must be an object"};
  AnimationPart part;
  if (!entry.contains("name") || !entry["name"].is_string() || entry["name"].get<std::string>().empty()) {
    return Error{"needs a \"name\""};
  }
  part.name = entry["name"].get<std::string>();
  if (earlier.count(part.name)) return Error{"the name \"" + part.name + "\" is used twice"};
  if (entry.contains("parent")) {
    if (!entry["parent"].is_string() || !earlier.count(entry["parent"].get<std::string>())) {
      return Error{"\"parent\" must name a part listed before it"};
    }
    part.parent = entry["parent"].get<std::string>();
  }
  if (!entry.contains("sprite") || !entry["sprite"].is_string()) return Error{"needs a \"sprite\""};
  part.sprite = entry["sprite"].get<std::string>();
  if (!entry.contains("size") || !ReadVec2(entry["size"], part.size) || part.size.x <= 0 || part.size.y <= 0) {
    return Error{"needs a \"size\" [w, h] above 0"};
  }
  if (entry.contains("at") && !ReadVec2(entry["at"], part.rest.position)) return Error{"\"at\" must be [x, y]"};
  if (entry.contains("rotation") && !ReadNumber(entry["rotation"], part.rest.rotation)) return Error{"\"rotation\" must be a number"};
  if (entry.contains("scale") && !ReadVec2(entry["scale"], part.rest.scale)) return Error{"\"scale\" must be [x, y]"};
  if (entry.contains("alpha") && !ReadNumber(entry["alpha"], part.rest.alpha)) return Error{"\"alpha\" must be a number"};
  if (entry.contains("keys")) {
    const Json& keys = entry["keys"];
    if (!keys.is_object()) return Error{"\"keys\" must be an object of tracks"};
    // Unknown names are refused so that a misspelt track is reported instead of silently leaving
    // the part at rest.
    for (const auto& [track, value] : keys.items()) {
      if (track != "position" && track != "rotation" && track != "scale" && track != "alpha") {
        return Error{"unknown track \"" + track + "\""};
      }
    }
    if (auto s = ReadTrack(keys, "position", duration, part.position); !s) return s.error();
    if (auto s = ReadTrack(keys, "rotation", duration, part.rotation); !s) return s.error();
    if (auto s = ReadTrack(keys, "scale", duration, part.scale); !s) return s.error();
    if (auto s = ReadTrack(keys, "alpha", duration, part.alpha); !s) return s.error();
  }
  return part;
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)}; }

// Holds the first value before the first key and the last value after the last one, and
// interpolates linearly between. With keys [0, 10] and [2, 20], time 0.5 gives t = 0.25 and the
// value 12.5.
template <class T>
T Sample(const std::vector<Keyframe<T>>& track, float time, T rest) {
  if (track.empty()) return rest;
  if (time <= track.front().time) return track.front().value;
  if (time >= track.back().time) return track.back().value;
  // The two returns above leave a time strictly inside the track, so next is never the first key
  // or the end and next - 1 exists.
  const auto next = std::upper_bound(track.begin(), track.end(), time, [](float t, const Keyframe<T>& k) { return t < k.time; });
  const auto& before = *(next - 1);
  const float t = (time - before.time) / (next->time - before.time);
  return Lerp(before.value, next->value, t);
}

}  // namespace

Result<SkeletalAnimation> ParseSkeletalAnimation(std::string_view json, std::string_view path) {
  const auto fault = [&](const std::string& what) { return Error{std::string(path) + ": " + what}; };
  // With exceptions switched off, malformed text yields a discarded value, which is not an object
  // and so fails the next check.
  const Json document = Json::parse(json, nullptr, false);
  if (!document.is_object()) return fault("must be a JSON object");
  SkeletalAnimation animation;
  if (!document.contains("duration") || !ReadNumber(document["duration"], animation.duration) || animation.duration <= 0) {
    return fault("needs a \"duration\" above 0");
  }
  if (!document.contains("parts") || !document["parts"].is_array() || document["parts"].empty()) {
    return fault("needs a list of \"parts\"");
  }
  std::set<std::string> names;
  for (std::size_t i = 0; i < document["parts"].size(); ++i) {
    auto part = ReadPart(document["parts"][i], animation.duration, names);
    if (!part) return fault("part " + std::to_string(i) + ": " + part.error().message);
    // Added only after the part has been read, so a part cannot name itself as parent, and before
    // the move below empties it.
    names.insert(part.value().name);
    animation.parts.push_back(std::move(part).value());
  }
  return animation;
}

// Tracks are sampled independently, so a part may animate one property and keep the others at
// rest. Alpha is clamped because neither its keys nor its rest value are limited to 0 to 1 when
// read.
PartPose SamplePart(const AnimationPart& part, float time) {
  return PartPose{.position = Sample(part.position, time, part.rest.position),
                  .rotation = Sample(part.rotation, time, part.rest.rotation),
                  .scale = Sample(part.scale, time, part.rest.scale),
                  .alpha = std::clamp(Sample(part.alpha, time, part.rest.alpha), 0.0f, 1.0f)};
}

float LoopTime(double elapsed, float duration) {
  // Written as negated comparisons so that NaN also ends up at 0, and fmod is never given a zero
  // duration.
  if (!(duration > 0) || !(elapsed > 0)) return 0;
  // 7.5 s in a 2 s loop gives 1.5, and an exact multiple gives 0, the start of the loop. The
  // remainder is taken in double, so a long running time keeps its precision until it is small
  // enough for a float.
  return static_cast<float>(std::fmod(elapsed, static_cast<double>(duration)));
}

}  // namespace engine
