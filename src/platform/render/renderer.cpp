/*
 * Picks the folder the label fonts load from and composes each frame out of the scene, particle
 * and UI renderers. Init has to succeed before Draw, since it sets up all three. Draw paints back
 * to front: the clears, the camera's world if there is one, the UI with its particles, then the
 * save warning and the overlay text. The parts share one GL context, so the viewport and scissor
 * set at the start of a frame hold for everything drawn after them.
 */
#include "platform/render/renderer.h"

#include "platform/render/gl.h"

#include <cstdlib>
#include <vector>

#include "platform/camera.h"
#include "platform/platform.h"
#include "platform/store/key_value_store.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif
#include <sys/stat.h>

#ifndef PITFOLK_FONT_DIR
#define PITFOLK_FONT_DIR ""
#endif

namespace pitfolk {

namespace {
// Seen when no camera is live (a scene of menus only).
constexpr float kNoCameraClear[4] = {0.1f, 0.1f, 0.12f, 1.0f};
// Beside the game's column: the page's own colour (the browser page's background).
constexpr float kSideFill[4] = {0x1b / 255.0f, 0x2a / 255.0f, 0x3a / 255.0f, 1.0f};
}  // namespace

namespace {

// Both weights must be there, so a folder with only the regular face is passed over. An empty name
// is refused first, or the test would look in the file system's root.
bool HoldsFaces(const std::string& dir) {
  struct stat regular {};
  struct stat bold {};
  return !dir.empty() && stat((dir + "/DejaVuSans.ttf").c_str(), &regular) == 0 &&
         stat((dir + "/DejaVuSans-Bold.ttf").c_str(), &bold) == 0;
}

// The folder fontconfig finds DejaVu Sans in, wherever the system keeps its fonts.
std::string FontconfigDir() {
#ifdef __EMSCRIPTEN__
  return {};
#else
  // This configuration, the pattern and the match are owned here and destroyed below. The file
  // name points into the match, which is why it is copied to a string before the match goes.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return {};
  std::string dir;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:style=Book"));
  if (pattern != nullptr) {
    // Both substitutions have to run before the match, which expects a completed pattern.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcChar8* file = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      const std::string path = reinterpret_cast<const char*>(file);
      // A look-alike that fontconfig offers in its place would lay the labels out otherwise.
      const std::size_t slash = path.rfind('/');
      if (slash != std::string::npos && path.substr(slash + 1) == "DejaVuSans.ttf") {
        dir = path.substr(0, slash);
      }
    }
    if (match != nullptr) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  return dir;
#endif
}

}  // namespace

std::string Renderer::DefaultFontDir(const std::string& bundled) {
  const char* env = std::getenv("PITFOLK_FONT_DIR");
  // A folder named in the environment is taken as given, without the check for both faces that the
  // next two candidates go through.
  if (env != nullptr && *env != '\0') return env;
  const std::string system = FontconfigDir();
  if (HoldsFaces(system)) return system;
  if (HoldsFaces(bundled)) return bundled;
  return PITFOLK_FONT_DIR;
}

bool Renderer::Init(const std::string& fontDir, std::string& error) {
  // Stops at the first part that fails, leaving the later ones uninitialised.
  return scene_.Init(error) && particles_.Init(error) && ui_.Init(fontDir, error);
}

Camera* Renderer::MainCamera(Platform& platform) {
  Camera* found = nullptr;
  platform.scenes.ForEachScene([&found](Scene& scene) {
    // Returning from the callback does not end the walk over the scenes, so later scenes are
    // skipped here and the first match stands.
    if (found != nullptr) return;
    std::vector<Camera*> cameras;
    scene.FindComponents(cameras);
    for (Camera* c : cameras) {
      if (c->enabled()) {
        found = c;
        return;
      }
    }
  });
  return found;
}

void Renderer::Draw(Platform& platform, glm::ivec2 drawable, const ViewArea& area,
                    const std::string& overlay) {
  const int width = area.width;
  const int height = area.height;
  // glClear leaves depth alone while depth writes are masked, so the mask must be open before the
  // clear below.
  glDepthMask(GL_TRUE);
  // True unless the area covers the whole drawable: 608x1080 at x = 656 in 1920x1080 leaves sides
  // to fill.
  const bool column = area.x != 0 || area.y != 0 || width != drawable.x || height != drawable.y;
  if (column) {
    // Clears obey the scissor but not the viewport, so one left on would keep the fill from the
    // edges.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawable.x, drawable.y);
    glClearColor(kSideFill[0], kSideFill[1], kSideFill[2], kSideFill[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    // Everything after stays inside the column, the clears included.
    glEnable(GL_SCISSOR_TEST);
    glScissor(area.x, area.y, width, height);
  }
  glViewport(area.x, area.y, width, height);
  Camera* camera = MainCamera(platform);
  if (camera != nullptr) {
    const glm::vec4 c = camera->backgroundColor;
    // The background's own alpha is ignored; the frame is cleared opaque.
    glClearColor(c.r, c.g, c.b, 1.0f);
  } else {
    glClearColor(kNoCameraClear[0], kNoCameraClear[1], kNoCameraClear[2], kNoCameraClear[3]);
  }
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  particles_.BeginFrame();
  // An area without height would divide by zero in the aspect. The UI below is still drawn without
  // a camera.
  if (camera != nullptr && width > 0 && height > 0) {
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const glm::mat4 view = camera->viewMatrix();
    const glm::mat4 projection = camera->projectionMatrix(aspect);
    scene_.Draw(platform, view, projection);
    particles_.DrawWorld(platform, view, projection);
  }
  ui_.Draw(platform, width, height);
  particles_.DrawUi(platform, width, height);
  // While saving fails the player must know that play is not being kept: a band just under
  // the top of the screen, over the field.
  const std::string warning = platform.hasStore() ? platform.store().saveWarning() : std::string();
  if (!warning.empty()) {
    ui_.Begin(width, height);
    const float h = static_cast<float>(height);
    // Text scales with the height but not below 12 pixels: 1000 gives 21, while 480 would give 10
    // and gets 12.
    const int px = height / 46 > 12 ? height / 46 : 12;
    ScreenRect band;
    // UI y runs upward from the bottom, so at height 1000 the band spans 795 to 842.
    band.min = {0.0f, h * 0.795f};
    band.max = {static_cast<float>(width), h * 0.842f};
    ui_.DrawNotice(this, warning, band, px, {1.0f, 0.92f, 0.9f, 1.0f}, {0.62f, 0.1f, 0.1f, 0.92f});
  }
  if (!overlay.empty()) {
    ui_.Begin(width, height);
    const int px = height / 40 > 12 ? height / 40 : 12;
    ScreenRect corner;
    // At height 1000 the text is 25 pixels and its box runs from 960 to 996, against the top edge.
    corner.min = {8.0f, static_cast<float>(height) - static_cast<float>(px) * 1.6f};
    corner.max = {static_cast<float>(width) * 0.5f, static_cast<float>(height) - 4.0f};
    ui_.DrawText(this, overlay, corner, px, true, {1.0f, 1.0f, 0.3f, 1.0f}, TextAlignment::Left);
  }
  ui_.EndFrame();
  // A later frame that fills the drawable never touches the scissor, so one left on would crop it
  // to this column.
  if (column) glDisable(GL_SCISSOR_TEST);
}

}  // namespace pitfolk
