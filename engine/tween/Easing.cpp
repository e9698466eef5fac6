/*
 * Computes the easing curves from closed formulas and translates between curve types and their
 * names. Ease clamps the fraction and then picks a formula; the in-out curves join two half-size
 * curves at the midpoint. Both name lookups scan kNames, so a new curve needs a table row as well
 * as its case in Ease.
 */
#include "engine/tween/Easing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

constexpr std::array<std::pair<EaseType, std::string_view>, 13> kNames{{
    {EaseType::Linear, "linear"},
    {EaseType::EaseInSine, "easeInSine"},
    {EaseType::EaseOutSine, "easeOutSine"},
    {EaseType::EaseInOutSine, "easeInOutSine"},
    {EaseType::EaseInQuad, "easeInQuad"},
    {EaseType::EaseOutQuad, "easeOutQuad"},
    {EaseType::EaseInOutQuad, "easeInOutQuad"},
    {EaseType::EaseInCubic, "easeInCubic"},
    {EaseType::EaseOutCubic, "easeOutCubic"},
    {EaseType::EaseInOutCubic, "easeInOutCubic"},
    {EaseType::EaseInExpo, "easeInExpo"},
    {EaseType::EaseOutExpo, "easeOutExpo"},
    {EaseType::EaseInOutExpo, "easeInOutExpo"},
}};

// The exponential curves reach exactly 0 and 1 at the ends instead of 2^-10 short of them.
float InExpo(float t) { return t <= 0 ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f)); }
// At 0 the formula is already exact, 1 - 2^0 = 0; only the end needs the special case.
float OutExpo(float t) { return t >= 1 ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t); }

}  // namespace

float Ease(EaseType type, float t) {
  // A tween's last frame may overshoot its duration, so a fraction such as 1.2 counts as 1.
  t = std::clamp(t, 0.0f, 1.0f);
  switch (type) {
    case EaseType::Linear: return t;
    case EaseType::EaseInSine: return 1.0f - std::cos(t * kPi / 2);
    case EaseType::EaseOutSine: return std::sin(t * kPi / 2);
    case EaseType::EaseInOutSine: return (1.0f - std::cos(t * kPi)) / 2;
    case EaseType::EaseInQuad: return t * t;
    case EaseType::EaseOutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    // Both halves meet at 0.5; at t = 0.75 the second gives 1 - 2 * 0.0625 = 0.875.
    case EaseType::EaseInOutQuad: return t < 0.5f ? 2 * t * t : 1.0f - 2 * (1.0f - t) * (1.0f - t);
    case EaseType::EaseInCubic: return t * t * t;
    case EaseType::EaseOutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
    case EaseType::EaseInOutCubic: return t < 0.5f ? 4 * t * t * t : 1.0f - 4 * std::pow(1.0f - t, 3.0f);
    case EaseType::EaseInExpo: return InExpo(t);
    case EaseType::EaseOutExpo: return OutExpo(t);
    // Each half runs a full curve at double speed and half height: t = 0.25 gives 2^-5 / 2 = 1/64.
    case EaseType::EaseInOutExpo: return t < 0.5f ? InExpo(2 * t) / 2 : 0.5f + OutExpo(2 * t - 1) / 2;
  }
  // Reached only by a value that is none of the enumerators, which then moves linearly.
  return t;
}

// The match is exact, including case; an unknown name gives nullopt, leaving the fallback to the
// caller.
std::optional<EaseType> EaseTypeFromName(std::string_view name) {
  for (const auto& [type, text] : kNames) {
    if (text == name) return type;
  }
  return std::nullopt;
}

std::string_view EaseTypeName(EaseType type) {
  for (const auto& [candidate, text] : kNames) {
    if (candidate == type) return text;
  }
  return "linear";
}

}  // namespace engine
