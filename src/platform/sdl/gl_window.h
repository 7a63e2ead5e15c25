#pragma once
// The SDL window with its OpenGL ES 3.0 context (the API of phones and WebGL2).
// Starts and stops SDL's video itself, so several can be opened one after another.
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace pitfolk {

class GlWindow {
 public:
  GlWindow() = default;
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  // False with a message saying what is missing (a display, a GLES 3.0 driver). With
  // `fitDesktop` the window keeps the shape of width x height but shrinks to fit the desktop's
  // usable area (panels left out, its title bar on screen), centred in it.
  bool Open(const std::string& title, int width, int height, std::string& error,
            bool fitDesktop = false);
  void Close();

  // The window's icon from a PNG; false with a message when it cannot be read.
  bool SetIcon(const std::string& pngPath, std::string& error);
  void SetVsync(bool on);
  void Swap();
  // Drawable size in pixels (larger than the window on high-density screens).
  [[nodiscard]] glm::ivec2 drawableSize() const;
  [[nodiscard]] glm::ivec2 windowSize() const;
  [[nodiscard]] SDL_Window* handle() const { return window_; }
  [[nodiscard]] const std::string& glVersion() const { return version_; }
  [[nodiscard]] const std::string& glRenderer() const { return renderer_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool videoStarted_ = false;
  std::string version_;
  std::string renderer_;
};

}  // namespace pitfolk
