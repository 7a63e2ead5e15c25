#pragma once
// Draws one frame from the loaded scenes: the first active camera's view of the
// meshes and particles, then the UI. Game code never calls it; the window does,
// after each frame of the loop. Needs a current GLES 3.0 context for its whole life.
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "platform/render/particle_renderer.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/ui_renderer.h"
#include "platform/view_area.h"

namespace pitfolk {

class Camera;
class Platform;

class Renderer {
 public:
  // The folder of the DejaVu Sans faces: PITFOLK_FONT_DIR in the environment, else the one
  // fontconfig knows, else `bundled` (the copy installed with the game, when it has one), else
  // the build's default folder (the page's own files); empty when none holds them.
  static std::string DefaultFontDir(const std::string& bundled = {});

  bool Init(std::string& error) { return Init(DefaultFontDir(), error); }
  bool Init(const std::string& fontDir, std::string& error);

  // `overlay` is drawn in the top-left corner (the frame counter).
  void Draw(Platform& platform, int width, int height, const std::string& overlay = {}) {
    Draw(platform, {width, height}, ViewArea{0, 0, width, height}, overlay);
  }
  // The game in AREA of a drawable of DRAWABLE pixels; the rest is filled with the page's
  // colour (the sides beside a portrait column, a notch's strip).
  void Draw(Platform& platform, glm::ivec2 drawable, const ViewArea& area,
            const std::string& overlay = {});

  // The camera the frame is seen through: the first active, enabled one.
  [[nodiscard]] static Camera* MainCamera(Platform& platform);

  [[nodiscard]] std::uint64_t textRenderCount() const { return ui_.text().renderCount(); }
  [[nodiscard]] int meshDrawsLastFrame() const { return scene_.drawCallsLastFrame(); }
  [[nodiscard]] int trianglesLastFrame() const { return scene_.trianglesLastFrame(); }
  [[nodiscard]] int particlesLastFrame() const { return particles_.particlesLastFrame(); }
  [[nodiscard]] int uiElementsLastFrame() const { return ui_.elementsLastFrame(); }

 private:
  SceneRenderer scene_;
  ParticleRenderer particles_;
  UiRenderer ui_;
};

}  // namespace pitfolk
