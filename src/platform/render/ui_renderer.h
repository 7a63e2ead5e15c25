#pragma once
// Draws the UI trees over the scene: every Canvas (by sort order) and its active
// objects depth first, children over their parent. Images are tinted sprites with
// their fill amount; a Button tints the Image on its object by its state; labels and
// input fields draw cached text.
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/render/shader_program.h"
#include "platform/render/sprite_shape.h"
#include "platform/render/text_cache.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_layout.h"

namespace pitfolk {

class Canvas;
class GameObject;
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
  void Begin(int width, int height);
  void EndFrame() { text_.EndFrame(); }

  [[nodiscard]] const TextCache& text() const { return text_; }
  [[nodiscard]] int elementsLastFrame() const { return elements_; }

 private:
  void DrawObject(Platform& platform, GameObject& object);
  // `turn`: radians counter-clockwise about the rect's centre.
  void DrawRect(const ScreenRect& rect, glm::vec4 color, SpriteShape shape, float fill = 1.0f,
                FillDirection direction = FillDirection::Horizontal, unsigned texture = 0,
                float turn = 0.0f);

  ShaderProgram program_;
  TextCache text_;
  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  int uRect_ = -1, uBox_ = -1, uTurn_ = -1, uScreen_ = -1, uColor_ = -1, uShape_ = -1, uFill_ = -1,
      uFillDir_ = -1, uUseTex_ = -1, uTex_ = -1;
  std::vector<Canvas*> canvases_;
  int elements_ = 0;
  double time_ = 0.0;
};

}  // namespace pitfolk
