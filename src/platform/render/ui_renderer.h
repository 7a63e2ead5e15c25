#pragma once
// Draws the UI trees over the scene: every Canvas (by sort order) and its active
// objects depth first, children over their parent. Images are tinted sprites with
// their fill amount; a Button tints the Image on its object by its state; labels and
// input fields draw cached text.
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/sprite_shape.h"
#include "platform/render/text_cache.h"
#include "platform/render/ui_shader_set.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_layout.h"

namespace pitfolk {

class Canvas;
class GameObject;
class Log;
class Platform;

class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool Init(const std::string& fontDir, std::string& error);
  // Leaves blending on and the depth test off.
  void Draw(Platform& platform, int width, int height);

  // One text in a rect; `owner` keys its cached texture. With `wrap`, a text too wide for
  // the rect breaks into lines when the rect is tall enough for them; a text that still does
  // not fit shrinks.
  void DrawText(const void* owner, const std::string& text, const ScreenRect& rect, int pixelSize,
                bool bold, glm::vec4 color, TextAlignment alignment, float scale = 1.0f,
                bool wrap = false);
  // A line of text on a band of BACKGROUND across RECT: notices the player must not miss.
  void DrawNotice(const void* owner, const std::string& text, const ScreenRect& rect, int pixelSize,
                  glm::vec4 color, glm::vec4 background);
  void Begin(int width, int height);
  void EndFrame() { text_.EndFrame(); }

  [[nodiscard]] const TextCache& text() const { return text_; }
  [[nodiscard]] int elementsLastFrame() const { return elements_; }

 private:
  void DrawObject(Platform& platform, GameObject& object);
  // `turn`: radians counter-clockwise about the rect's centre.
  void DrawRect(const ScreenRect& rect, glm::vec4 color, SpriteShape shape, float fill = 1.0f,
                FillDirection direction = FillDirection::Horizontal, unsigned texture = 0,
                float turn = 0.0f, glm::vec2 edge = glm::vec2(0.0f));
  // The cache's texture; forgets which texture is bound when the text had to be rasterised.
  const TextTexture* Text(const void* owner, const std::string& text, int pixelSize, bool bold,
                          int wrapWidth = 0, TextAlignment alignment = TextAlignment::Center);
  void ReportShaderError(const UiShaderKey& key, const std::string& error);

  UiShaderSet shaders_;
  TextCache text_;
  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  // GL state as this pass left it; reset by Begin, as other passes change it in between.
  const UiShader* current_ = nullptr;
  unsigned boundTexture_ = 0;
  glm::vec2 screen_{0.0f};
  Log* log_ = nullptr;
  std::vector<Canvas*> canvases_;
  int elements_ = 0;
  double time_ = 0.0;
};

}  // namespace pitfolk
