#pragma once
// A resizable desktop window that the world is drawn into, with SDL's renderer for it (hardware
// when available, software otherwise). Output pixels may differ from window units on high-density
// screens; the world's screen should match the drawable size.
#include <filesystem>
#include <memory>
#include <optional>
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
    std::optional<int> x, y;  // none: centred on the first display
    bool fullscreen = false;
    std::string iconPath;  // a picture resource ("UI/AppIcon"); none: the system's default icon
  };
  // Where the window is and how large, in window units; for a fullscreen window, the place it
  // returns to.
  struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
    bool fullscreen = false;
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
  bool HasInputFocus() const;

  // Fullscreen on the window's display at the desktop's resolution, or back to the window.
  void SetFullscreen(bool fullscreen);
  bool Fullscreen() const;
  Placement CurrentPlacement() const;

  void Draw(const World& world);
  // Saves the frame drawn last; call before Present, which leaves the back buffer undefined.
  Status SavePng(const std::filesystem::path& file) const;
  void Present();

 private:
  WindowTarget() = default;
  void SetIcon(const std::string& path, const Resources& resources, Log& log);

  std::shared_ptr<SdlLibraries> libraries_;
  bool videoStarted_ = false;
  WindowHandle window_;
  RendererHandle output_;
  std::unique_ptr<Renderer> renderer_;
  Placement windowed_;  // kept while fullscreen
};

}  // namespace engine
