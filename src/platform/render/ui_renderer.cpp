/*
 * Draws the UI of the loaded scenes as a series of quads, each one a shape computed by a shader or
 * a text texture. Draw collects the outermost enabled canvases, sorts them, sets the GL state in
 * Begin and walks each tree with DrawObject, which paints an object before its children so that
 * children lie on top. Everything ends in DrawRect; text first passes through DrawText, which fits
 * it to its box. The shader in use and the bound texture are remembered between quads to skip
 * repeated binds, so code that changes either one during the pass must reset that memory.
 */
#include "platform/render/ui_renderer.h"

#include "platform/render/gl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/gtc/quaternion.hpp>

#include "platform/log.h"
#include "platform/platform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dialog.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_theme.h"

namespace pitfolk {

namespace {

// Disabled wins over pressed, so a button switched off while held shows as disabled.
glm::vec4 ButtonTint(const Button& b) {
  if (!b.interactable) return b.colors.disabled;
  if (b.pressed) return b.colors.pressed;
  return b.colors.normal;
}

// The search starts at the object itself, so Draw passes a canvas's parent; otherwise each canvas
// would find itself and count as nested.
const Canvas* CanvasAbove(const GameObject* o) {
  for (; o != nullptr; o = o->parent()) {
    if (const auto* c = o->GetComponent<Canvas>()) return c;
  }
  return nullptr;
}

// Product of the scales of the object and its UI parents (a pop-up's tween).
float UiScale(const GameObject& object) {
  // The walk ends at the first ancestor without a UIRect. Only the y scale is read, so a uniform
  // scale is assumed: 0.8 inside a parent of 0.5 gives 0.4.
  float s = 1.0f;
  for (const GameObject* o = &object; o != nullptr && o->GetComponent<UIRect>() != nullptr;
       o = o->parent()) {
    s *= o->transform().localScale().y;
  }
  return s;
}

// Turn in the screen's plane (radians, counter-clockwise) of the object and its UI parents: a
// wheel turning about z turns the images on it. Text stays upright.
float UiTurn(const GameObject& object) {
  glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
  for (const GameObject* o = &object; o != nullptr && o->GetComponent<UIRect>() != nullptr;
       o = o->parent()) {
    // Going upwards, each parent's rotation is applied on the left, so it acts after the child's
    // own.
    q = o->transform().localRotation() * q;
  }
  // The angle is read from where the x axis ends up: a quarter turn about z moves it to (0, 1),
  // and atan2 gives about 1.57.
  const glm::vec3 x = q * glm::vec3(1.0f, 0.0f, 0.0f);
  return std::atan2(x.y, x.x);
}

// A label wraps when its box is this many font sizes tall (two lines with their spacing).
constexpr float kWrapLines = 2.3f;

// Dark text on the light field box; the caret blinks twice a second.
constexpr glm::vec4 kFieldText{0.12f, 0.12f, 0.14f, 1.0f};
constexpr glm::vec4 kFieldPlaceholder{0.45f, 0.45f, 0.5f, 1.0f};
constexpr glm::vec4 kFieldBox{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

UiRenderer::~UiRenderer() {
  if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

bool UiRenderer::Init(const std::string& fontDir, std::string& error) {
  // Panels and labels are on every screen: their programs are built now, so a broken shader
  // shows at start-up; the others wait for their first element.
  for (const bool textured : {false, true}) {
    UiShaderKey key;
    key.textured = textured;
    if (shaders_.Get(key, error) == nullptr) return false;
  }
  if (!text_.Init(fontDir, error)) return false;
  // A unit square in triangle strip order, shared by all elements; the box uniform gives each its
  // place and size.
  const float corners[8] = {0, 0, 1, 0, 0, 1, 1, 1};
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindVertexArray(0);
  return true;
}

void UiRenderer::Begin(int width, int height) {
  glBindVertexArray(vao_);
  screen_ = {static_cast<float>(width), static_cast<float>(height)};
  // Forget the shader and texture of the last frame: other drawing may have changed both since,
  // and a stale match would skip a bind that is needed.
  current_ = nullptr;
  boundTexture_ = 0;
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque. Alpha 0.5 over 1 gives 0.5 +
  // 1 * 0.5 = 1; with the colour factors it would be 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void UiRenderer::ReportShaderError(const UiShaderKey& key, const std::string& error) {
  const std::string line =
      "UiRenderer: the program for sprite shape " + std::to_string(static_cast<int>(key.shape)) +
      (key.radialFill ? " with a radial fill" : "") + (key.textured ? " with text" : "") +
      " does not build, its elements are not drawn: " + error;
  // The log is only known once Draw has run; until then the message goes to stderr.
  if (log_ != nullptr) {
    log_->Line(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

void UiRenderer::DrawRect(const ScreenRect& rect, glm::vec4 color, SpriteShape shape, float fill,
                          FillDirection direction, unsigned texture, float turn, glm::vec2 edge) {
  const glm::vec2 size = rect.max - rect.min;
  if (size.x <= 0.0f || size.y <= 0.0f || color.a <= 0.0f) return;
  fill = std::clamp(fill, 0.0f, 1.0f);
  // An empty fill draws nothing.
  if (fill <= 0.0f) return;
  // A full radial fill needs no cutting, so it uses the plain program of its shape.
  const bool cut = fill < 1.0f;
  UiShaderKey key;
  key.shape = shape;
  key.radialFill = cut && direction == FillDirection::Radial;
  key.textured = texture != 0;
  std::string error;
  UiShader* shader = shaders_.Get(key, error);
  if (shader == nullptr) {
    if (!error.empty()) ReportShaderError(key, error);
    return;
  }
  if (shader != current_) {
    shader->Use();
    current_ = shader;
  }
  const glm::vec2 centre = rect.center();
  const glm::vec2 half = size * 0.5f;
  shader->SetScreen(screen_);
  shader->SetBox({centre.x, centre.y, half.x, half.y});
  shader->SetTurn({std::cos(turn), std::sin(turn)});
  // A straight fill shortens the quad; a radial one is cut per pixel.
  glm::vec2 span(1.0f);
  // A horizontal fill of 0.25 gives a span of (0.25, 1).
  if (cut && direction == FillDirection::Horizontal) span.x = fill;
  if (cut && direction == FillDirection::Vertical) span.y = fill;
  shader->SetSpan(span);
  if (key.radialFill) {
    constexpr float kTurn = 6.28318530718f;
    const float swept = fill * kTurn;
    // Sine and cosine alone do not tell the shader whether the sweep passes half a turn, hence the
    // third value. A fill of 0.25 gives about (1, 0, 0) and one of 0.75 about (-1, 0, 1).
    shader->SetSweep({std::sin(swept), std::cos(swept), swept > kTurn * 0.5f ? 1.0f : 0.0f});
  }
  shader->SetColor(color);
  shader->SetEdge(edge);
  if (texture != 0 && texture != boundTexture_) {
    glBindTexture(GL_TEXTURE_2D, texture);
    boundTexture_ = texture;
  }
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  ++elements_;
}

// Text textures are fetched through here rather than from the cache directly: rendering binds the
// new texture, which would leave boundTexture_ naming one that is no longer bound. When the render
// count has moved, the memory is cleared and the next textured quad binds again.
const TextTexture* UiRenderer::Text(const void* owner, const std::string& text, int pixelSize,
                                    bool bold, int wrapWidth, TextAlignment alignment) {
  const std::uint64_t renders = text_.renderCount();
  const TextTexture* t = text_.Get(owner, text, pixelSize, bold, wrapWidth, alignment);
  if (text_.renderCount() != renders) boundTexture_ = 0;
  return t;
}

// The background goes first because nothing but draw order decides what lies on top; depth testing
// is off. It relies on the state set by Begin.
void UiRenderer::DrawNotice(const void* owner, const std::string& text, const ScreenRect& rect,
                            int pixelSize, glm::vec4 color, glm::vec4 background) {
  DrawRect(rect, background, SpriteShape::Rect);
  DrawText(owner, text, rect, pixelSize, true, color, TextAlignment::Center);
}

void UiRenderer::DrawText(const void* owner, const std::string& text, const ScreenRect& rect,
                          int pixelSize, bool bold, glm::vec4 color, TextAlignment alignment,
                          float scale, bool wrap) {
  if (scale <= 0.0f) return;
  const glm::vec2 box = rect.max - rect.min;
  // Lines are broken in unscaled pixels, so a pop-up's scale tween does not re-break them.
  int wrapWidth = 0;
  // At font size 20 a box has to be 46 pixels tall to wrap. A box of 200 x 60 at scale 0.5 counts
  // as 400 x 120, so it wraps at 400.
  if (wrap && box.y / scale >= kWrapLines * static_cast<float>(pixelSize)) {
    wrapWidth = static_cast<int>(std::lround(box.x / scale));
  }
  const TextTexture* t = Text(owner, text, pixelSize, bold, wrapWidth, alignment);
  if (t == nullptr) return;
  // Too long for its box: shrink to fit rather than spill over the neighbours.
  float k = scale;
  // Width first, then height with the factor already reduced, so the result fits both ways. A 300
  // x 40 texture in a 150 x 30 box gets 0.5 from the width, and its height of 20 then fits.
  if (box.x > 0.0f && static_cast<float>(t->width) * k > box.x)
    k = box.x / static_cast<float>(t->width);
  if (box.y > 0.0f && static_cast<float>(t->height) * k > box.y)
    k = box.y / static_cast<float>(t->height);
  const float w = static_cast<float>(t->width) * k;
  const float h = static_cast<float>(t->height) * k;
  float x = rect.min.x + (box.x - w) * 0.5f;
  if (alignment == TextAlignment::Left) x = rect.min.x;
  if (alignment == TextAlignment::Right) x = rect.max.x - w;
  const float y = rect.min.y + (box.y - h) * 0.5f;
  // Whole pixels keep unscaled glyphs crisp.
  ScreenRect at;
  // Only the corner is rounded. At factor 1 the size is a whole number already, so texels and
  // pixels line up.
  at.min = {std::round(x), std::round(y)};
  at.max = at.min + glm::vec2(w, h);
  DrawRect(at, color, SpriteShape::Rect, 1.0f, FillDirection::Horizontal, t->texture);
}

// Returning early leaves out the whole subtree, as the children are visited at the end. An object
// without a UIRect draws nothing itself, but its children are still visited.
void UiRenderer::DrawObject(Platform& platform, GameObject& object) {
  if (!object.activeInHierarchy() || object.isDestroyed()) return;
  // A screen waiting for the one before it to close is not drawn yet.
  if (const auto* d = object.GetComponent<Dialog>(); d != nullptr && d->waiting()) return;
  if (object.GetComponent<UIRect>() != nullptr) {
    const Screen& screen = platform.screen;
    const ScreenRect rect = UILayout::RectOf(object, screen);
    const auto* button = object.GetComponent<Button>();
    // A button component that is switched off leaves the tint white, so its image keeps its own
    // colour.
    const bool tinted = button != nullptr && button->enabled();
    const glm::vec4 tint = tinted ? ButtonTint(*button) : glm::vec4(1.0f);
    const auto* field = object.GetComponent<InputField>();
    // At most one background is drawn: the image if there is one, else the input field's box, else
    // a plain button shape.
    if (const auto* image = object.GetComponent<Image>(); image != nullptr && image->enabled()) {
      const SpriteShape shape = SpriteShapeFromName(image->sprite);
      if (shape == SpriteShape::Multiplier) {
        // "x2", "x10": the multiplier written out, as big as its box allows.
        const float scale = UiScale(object);
        if (scale > 0.0f) {
          // The bytes are the UTF-8 times sign, which replaces the leading x of the sprite name.
          const std::string text = "\xC3\x97" + image->sprite.substr(1);
          // Divided by the scale because DrawText multiplies by it again: a box 50 tall at scale
          // 0.5 asks for 80 pixel text, drawn 40 tall, which is 0.8 of the box. The check above
          // keeps a zero scale out of the division.
          const int px = static_cast<int>(std::lround((rect.max.y - rect.min.y) * 0.8f / scale));
          DrawText(image, text, rect, px, true, image->color * tint, TextAlignment::Center, scale);
        }
      } else {
        // Pixels per UI unit, the tween's scale included, so corners, blur and shadow offset
        // shrink along with the box.
        const float units = UILayout::ScaleFactor(object, screen) * UiScale(object);
        ScreenRect drawn = rect;
        // A pressed button gives under the finger.
        if (tinted && button->pressed && button->interactable) {
          const glm::vec2 c = rect.center();
          const glm::vec2 half = (rect.max - rect.min) * 0.5f * ui_theme::kPressedScale;
          drawn.min = c - half;
          drawn.max = c + half;
        }
        const glm::vec2 edge(image->cornerRadius * units, 0.0f);
        // Drawn before the image so that it lies underneath.
        if (image->shadow && image->color.a * tint.a > 0.0f) {
          const float blur = ui_theme::kShadowBlur * units;
          ScreenRect shade = drawn;
          // The offset moves both corners, and half the blur is added on each side: a blur of 8
          // pixels widens the box by 4 all round, and the corner radius passed below grows by the
          // same 4.
          shade.min += ui_theme::kShadowOffset * units - glm::vec2(blur * 0.5f);
          shade.max += ui_theme::kShadowOffset * units + glm::vec2(blur * 0.5f);
          glm::vec4 shadow = ui_theme::kShadow;
          // The shadow fades with its image instead of staying behind at full strength.
          shadow.a *= image->color.a * tint.a;
          // The fill is always 1 here: a partly filled image still casts the shadow of its whole
          // shape.
          DrawRect(shade, shadow, shape, 1.0f, FillDirection::Horizontal, 0, UiTurn(object),
                   glm::vec2(edge.x + blur * 0.5f, blur));
        }
        DrawRect(drawn, image->color * tint, shape, image->fillAmount, image->fillDirection, 0,
                 UiTurn(object), edge);
      }
    } else if (field != nullptr && field->enabled()) {
      DrawRect(rect, kFieldBox * tint, SpriteShape::Rounded);
    } else if (tinted) {
      DrawRect(rect, tint, SpriteShape::Rounded);
    }
    if (field != nullptr && field->enabled()) {
      const float height = rect.max.y - rect.min.y;
      // All sizes follow the box height: a field 40 tall gets 8 of padding on each side and 18
      // pixel text.
      const float pad = height * 0.2f;
      ScreenRect inner = rect;
      inner.min.x += pad;
      inner.max.x -= pad;
      const int px = static_cast<int>(std::lround(height * 0.45f));
      const bool empty = field->text.empty();
      // The placeholder gives way as soon as the field has focus, even while it is still empty.
      const std::string& shown = empty && !field->isFocused ? field->placeholder : field->text;
      DrawText(field, shown, inner, px, false, empty ? kFieldPlaceholder : kFieldText,
               TextAlignment::Left);
      // Shown in the first half of each second of game time: at 3.2 it is there, at 3.7 it is not.
      if (field->isFocused && std::fmod(time_, 1.0) < 0.5) {
        float caretX = inner.min.x;
        // The same owner, text, size and weight as the DrawText call above, so this finds the
        // cached texture without a second render. The width is capped because DrawText shrinks a
        // text that is too long to the inner box.
        if (const TextTexture* t = empty ? nullptr : Text(field, shown, px, false)) {
          caretX += std::min(static_cast<float>(t->width), inner.max.x - inner.min.x);
        }
        ScreenRect caret;
        caret.min = {caretX + 1.0f, rect.min.y + height * 0.2f};
        caret.max = {caretX + 3.0f, rect.max.y - height * 0.2f};
        DrawRect(caret, kFieldText, SpriteShape::Rect);
      }
    }
    if (const auto* label = object.GetComponent<TextLabel>();
        label != nullptr && label->enabled()) {
      // Scale tweens shrink the drawn text, not the rasterised one: no re-render per frame.
      const int px =
          static_cast<int>(std::lround(label->fontSize * UILayout::ScaleFactor(object, screen)));
      DrawText(label, label->text, rect, px, label->bold, label->color, label->alignment,
               UiScale(object), true);
    }
  }
  // A handler may change the tree while we draw; children are read by index.
  const auto& children = object.children();
  // The size is read again on each round, so children added or removed during the loop do not lead
  // to an index past the end.
  for (std::size_t i = 0; i < children.size(); ++i) DrawObject(platform, *children[i]);
}

void UiRenderer::Draw(Platform& platform, int width, int height) {
  elements_ = 0;
  // DrawObject and ReportShaderError read the log and the time from these members, so they are set
  // before anything is drawn.
  log_ = &platform.log;
  time_ = platform.time.time;
  canvases_.clear();
  platform.scenes.ForEachScene([this](Scene& scene) { scene.FindComponents(canvases_); });
  // Nested canvases draw in their parent's pass.
  canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                 [](const Canvas* c) {
                                   return !c->enabled() ||
                                          CanvasAbove(c->gameObject().parent()) != nullptr;
                                 }),
                  canvases_.end());
  // Stable, so canvases with equal sort order keep the order in which they were found and do not
  // swap places between frames. Higher orders are drawn later, on top.
  std::stable_sort(canvases_.begin(), canvases_.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  Begin(width, height);
  for (Canvas* c : canvases_) DrawObject(platform, c->gameObject());
}

}  // namespace pitfolk
