#pragma once
// A resizable desktop window that the world is drawn into, with SDL's renderer for it (hardware
// when available, software otherwise). Output pixels may differ from window units on high-density
// screens; the world's screen should match the drawable size.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlLibraries.h"

namespace engine {

class WindowTarget {
 public:
  struct Options {
    std::string title = "Quorrel";
    int width = 1280;
    int height = 720;
  };
  // Fails when no video driver or window can be had (no display).
  static Result<std::unique_ptr<WindowTarget>> Open(const Options& options, const Resources& resources, Log& log);
  WindowTarget(const WindowTarget&) = delete;
  WindowTarget& operator=(const WindowTarget&) = delete;
  ~WindowTarget();

  // The size of the output in pixels.
  Vec2 DrawableSize() const;
  // Output pixels per window unit, for turning mouse positions into output pixels.
  Vec2 PixelsPerWindowUnit() const;
  // Seconds between two refreshes of the window's display.
  double RefreshPeriod() const;
  bool Minimised() const;

  void Draw(const World& world);
  // Saves the frame drawn last; call before Present, which leaves the back buffer undefined.
  Status SavePng(const std::filesystem::path& file) const;
  void Present();

 private:
  WindowTarget() = default;

  std::shared_ptr<SdlLibraries> libraries_;
  bool videoStarted_ = false;
  WindowHandle window_;
  RendererHandle output_;
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace engine
