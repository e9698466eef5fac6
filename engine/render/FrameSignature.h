#pragma once
// A fingerprint of everything the renderer would draw for a world: the screen size and, for every
// drawn object, its place on screen, its pictures, colours, fills, labels and fades. Two frames
// with the same fingerprint look the same, so a window need not draw and present the second.
#include <cstdint>

namespace engine {

class World;

std::uint64_t FrameSignature(const World& world);

}  // namespace engine
