#include "platform/render/ui_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/platform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_rect.h"

namespace pitfolk {

namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 a_corner;
uniform vec4 u_rect;
uniform vec2 u_screen;
out vec2 v_pixel;
void main() {
  vec2 p = u_rect.xy + a_corner * u_rect.zw;
  v_pixel = p;
  gl_Position = vec4(p / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shapes as signed distances in pixels (negative inside), after the well-known
// 2D distance functions; fills cut the shape before it is drawn.
const char* kFragment = R"(#version 300 es
precision highp float;
in vec2 v_pixel;
// The element: its centre and half size in pixels, and its turn (cosine, sine); the quad
// drawn (u_rect in the vertex stage) covers it however it is turned.
uniform vec4 u_box;
uniform vec2 u_turn;
uniform vec4 u_color;
uniform int u_shape;
uniform float u_fill;
uniform int u_fillDir;
uniform int u_useTex;
uniform sampler2D u_tex;
out vec4 o_color;

float sdBox(vec2 p, vec2 b) {
  vec2 d = abs(p) - b;
  return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}
float sdRoundBox(vec2 p, vec2 b, float r) { return sdBox(p, b - vec2(r)) - r; }
float sdTriangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
  vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
  vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
  vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
  vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
  vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
  float s = sign(e0.x * e2.y - e0.y * e2.x);
  vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                   vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
               vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
  return -sqrt(d.x) * sign(d.y);
}
float sdStar5(vec2 p, float r, float rf) {
  const vec2 k1 = vec2(0.809016994375, -0.587785252292);
  const vec2 k2 = vec2(-k1.x, k1.y);
  p.x = abs(p.x);
  p -= 2.0 * max(dot(k1, p), 0.0) * k1;
  p -= 2.0 * max(dot(k2, p), 0.0) * k2;
  p.x = abs(p.x);
  p.y -= r;
  vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
  return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float dot2(vec2 v) { return dot(v, v); }
float sdHeart(vec2 p) {
  p.x = abs(p.x);
  if (p.y + p.x > 1.0) return sqrt(dot2(p - vec2(0.25, 0.75))) - sqrt(2.0) / 4.0;
  return sqrt(min(dot2(p - vec2(0.0, 1.0)), dot2(p - 0.5 * max(p.x + p.y, 0.0)))) * sign(p.x - p.y);
}

float sdCircle(vec2 p, vec2 c, float r) { return length(p - c) - r; }
float sdEllipse(vec2 p, vec2 r) { return (length(p / r) - 1.0) * min(r.x, r.y); }
// One strand of a helix: a sine wave along y, its distance measured across the slope.
float sdStrand(vec2 p, float a, float k, float phase) {
  float s = a * sin(p.y * k + phase);
  float slope = a * k * cos(p.y * k + phase);
  return abs(p.x - s) / sqrt(1.0 + slope * slope);
}

float Shape(vec2 p, vec2 h) {
  float m = min(h.x, h.y);
  if (u_shape == 1) return sdRoundBox(p, h, m * 0.35);
  if (u_shape == 2) return (length(p / h) - 1.0) * m;
  if (u_shape == 3) return abs(length(p / h) - 0.82) * m - 0.18 * m;
  if (u_shape == 4) return sdTriangle(p, vec2(-0.7, -0.85) * m, vec2(0.9, 0.0) * m, vec2(-0.7, 0.85) * m);
  if (u_shape == 5) return (abs(p.x) / h.x + abs(p.y) / h.y - 1.0) * m * 0.7;
  if (u_shape == 6) return sdStar5(p, m * 0.95, 0.45);
  if (u_shape == 7) {
    float palm = sdRoundBox(p - vec2(0.08, -0.38) * m, vec2(0.44, 0.42) * m, 0.18 * m);
    float finger = sdRoundBox(p - vec2(-0.14, 0.32) * m, vec2(0.14, 0.5) * m, 0.13 * m);
    float thumb = sdRoundBox(p - vec2(-0.5, -0.3) * m, vec2(0.12, 0.24) * m, 0.1 * m);
    return min(min(palm, finger), thumb);
  }
  if (u_shape == 8) {
    vec2 q = mat2(0.70710678, -0.70710678, 0.70710678, 0.70710678) * p;
    return min(sdBox(q, vec2(0.95, 0.17) * m), sdBox(q, vec2(0.17, 0.95) * m));
  }
  if (u_shape == 9) return sdHeart((p + vec2(0.0, 0.85 * m)) / (1.6 * m)) * 1.6 * m;
  if (u_shape == 10) {
    float a = sdTriangle(p, vec2(0.3, 0.95) * m, vec2(-0.55, -0.12) * m, vec2(0.12, -0.12) * m);
    float b = sdTriangle(p, vec2(-0.3, -0.95) * m, vec2(0.55, 0.12) * m, vec2(-0.12, 0.12) * m);
    return min(a, b);
  }
  if (u_shape == 11) {
    // Two strands twisting about each other, with rungs between them.
    float k = 5.0 / m;
    float strands = min(sdStrand(p, 0.42 * m, k, 0.0), sdStrand(p, 0.42 * m, k, 3.14159265)) - 0.08 * m;
    float step = 0.21 * m;
    float y = p.y - step * (floor(p.y / step) + 0.5);
    float width = abs(0.42 * m * sin((p.y - y) * k));
    float rungs = sdBox(vec2(p.x, y), vec2(width, 0.045 * m));
    return max(min(strands, rungs), abs(p.y) - 0.92 * m);
  }
  if (u_shape == 12) {
    // A hole seen from above at a slant: a rim and its dark opening.
    float rim = abs(sdEllipse(p, vec2(0.86, 0.56) * m)) - 0.07 * m;
    return min(rim, sdEllipse(p - vec2(0.0, -0.04 * m), vec2(0.62, 0.34) * m));
  }
  if (u_shape == 13) {
    float body = sdRoundBox(p - vec2(-0.2, 0.0) * m, vec2(0.58, 0.46) * m, 0.14 * m);
    float lens = sdTriangle(p, vec2(0.3, 0.0) * m, vec2(0.95, 0.42) * m, vec2(0.95, -0.42) * m);
    return min(body, lens);
  }
  if (u_shape == 14) return sdTriangle(p, vec2(-0.8, 0.75) * m, vec2(0.8, 0.75) * m, vec2(0.0, -0.9) * m);
  if (u_shape == 15) {
    // A disc cut into eight segments, a segment centred at the top, around a hub.
    float r = length(p);
    float seg = 0.78539816;
    float a = atan(p.x, p.y) + seg * 0.5;
    float local = a - seg * floor(a / seg);
    local = min(local, seg - local);
    float spokes = max(r * sin(local) - 0.03 * m, 0.2 * m - r);
    float hubGap = abs(r - 0.2 * m) - 0.03 * m;
    return max(max(r - 0.98 * m, -spokes), -hubGap);
  }
  if (u_shape == 16) return min(abs(length(p) - 0.78 * m) - 0.12 * m, length(p) - 0.42 * m);
  if (u_shape == 17) {
    float walls = sdBox(p - vec2(0.0, -0.42) * m, vec2(0.6, 0.5) * m);
    float roof = sdTriangle(p, vec2(-0.9, 0.05) * m, vec2(0.9, 0.05) * m, vec2(0.0, 0.9) * m);
    return min(walls, roof);
  }
  if (u_shape == 18) {
    float base = sdCircle(p, vec2(0.0, -0.38) * m, 0.55 * m);
    float tip = sdTriangle(p, vec2(-0.52, -0.3) * m, vec2(0.52, -0.3) * m, vec2(0.1, 0.95) * m);
    return min(base, tip);
  }
  if (u_shape == 19) {
    float head = sdTriangle(p, vec2(-0.85, 0.05) * m, vec2(0.85, 0.05) * m, vec2(0.0, 0.95) * m);
    return min(head, sdBox(p - vec2(0.0, -0.42) * m, vec2(0.3, 0.5) * m));
  }
  return -1e4;
}

void main() {
  vec2 q = v_pixel - u_box.xy;
  vec2 h = u_box.zw;
  vec2 p = vec2(u_turn.x * q.x + u_turn.y * q.y, -u_turn.y * q.x + u_turn.x * q.y);
  vec2 v_uv = p / (2.0 * h) + 0.5;
  if (v_uv.x < 0.0 || v_uv.x > 1.0 || v_uv.y < 0.0 || v_uv.y > 1.0) discard;
  if (u_fill < 1.0) {
    if (u_fill <= 0.0) discard;
    if (u_fillDir == 0 && v_uv.x > u_fill) discard;
    if (u_fillDir == 1 && v_uv.y > u_fill) discard;
    if (u_fillDir == 2) {
      // Clockwise from the top, as a cooldown sweeps.
      vec2 c = v_uv - 0.5;
      float a = atan(c.x, c.y);
      if (a < 0.0) a += 6.28318530718;
      if (a > u_fill * 6.28318530718) discard;
    }
  }
  float coverage = u_shape == 0 ? 1.0 : clamp(0.5 - Shape(p, h), 0.0, 1.0);
  vec4 c = u_color;
  if (u_useTex == 1) c.a *= texture(u_tex, vec2(v_uv.x, 1.0 - v_uv.y)).a;
  c.a *= coverage;
  if (c.a <= 0.0) discard;
  o_color = c;
}
)";

glm::vec4 ButtonTint(const Button& b) {
  if (!b.interactable) return b.colors.disabled;
  if (b.pressed) return b.colors.pressed;
  return b.colors.normal;
}

const Canvas* CanvasAbove(const GameObject* o) {
  for (; o != nullptr; o = o->parent()) {
    if (const auto* c = o->GetComponent<Canvas>()) return c;
  }
  return nullptr;
}

// Product of the scales of the object and its UI parents (a pop-up's tween).
float UiScale(const GameObject& object) {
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
    q = o->transform().localRotation() * q;
  }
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
  if (!program_.Build(kVertex, kFragment, error)) return false;
  if (!text_.Init(fontDir, error)) return false;
  uRect_ = program_.Uniform("u_rect");
  uBox_ = program_.Uniform("u_box");
  uTurn_ = program_.Uniform("u_turn");
  uScreen_ = program_.Uniform("u_screen");
  uColor_ = program_.Uniform("u_color");
  uShape_ = program_.Uniform("u_shape");
  uFill_ = program_.Uniform("u_fill");
  uFillDir_ = program_.Uniform("u_fillDir");
  uUseTex_ = program_.Uniform("u_useTex");
  uTex_ = program_.Uniform("u_tex");
  const float corners[12] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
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
  program_.Use();
  glBindVertexArray(vao_);
  glUniform2f(uScreen_, static_cast<float>(width), static_cast<float>(height));
  glUniform1i(uTex_, 0);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void UiRenderer::DrawRect(const ScreenRect& rect, glm::vec4 color, SpriteShape shape, float fill,
                          FillDirection direction, unsigned texture, float turn) {
  const glm::vec2 size = rect.max - rect.min;
  if (size.x <= 0.0f || size.y <= 0.0f || color.a <= 0.0f) return;
  const glm::vec2 centre = rect.center();
  const glm::vec2 half = size * 0.5f;
  const float c = std::cos(turn);
  const float s = std::sin(turn);
  // The quad around the turned element.
  const glm::vec2 reach(std::abs(c) * half.x + std::abs(s) * half.y,
                        std::abs(s) * half.x + std::abs(c) * half.y);
  glUniform4f(uRect_, centre.x - reach.x, centre.y - reach.y, reach.x * 2.0f, reach.y * 2.0f);
  glUniform4f(uBox_, centre.x, centre.y, half.x, half.y);
  glUniform2f(uTurn_, c, s);
  glUniform4f(uColor_, color.r, color.g, color.b, color.a);
  glUniform1i(uShape_, static_cast<int>(shape));
  glUniform1f(uFill_, std::clamp(fill, 0.0f, 1.0f));
  glUniform1i(uFillDir_, static_cast<int>(direction));
  glUniform1i(uUseTex_, texture != 0 ? 1 : 0);
  if (texture != 0) glBindTexture(GL_TEXTURE_2D, texture);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  ++elements_;
}

void UiRenderer::DrawText(const void* owner, const std::string& text, const ScreenRect& rect,
                          int pixelSize, bool bold, glm::vec4 color, TextAlignment alignment,
                          float scale, bool wrap) {
  if (scale <= 0.0f) return;
  const glm::vec2 box = rect.max - rect.min;
  // Lines are broken in unscaled pixels, so a pop-up's scale tween does not re-break them.
  int wrapWidth = 0;
  if (wrap && box.y / scale >= kWrapLines * static_cast<float>(pixelSize)) {
    wrapWidth = static_cast<int>(std::lround(box.x / scale));
  }
  const TextTexture* t = text_.Get(owner, text, pixelSize, bold, wrapWidth, alignment);
  if (t == nullptr) return;
  // Too long for its box: shrink to fit rather than spill over the neighbours.
  float k = scale;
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
  at.min = {std::round(x), std::round(y)};
  at.max = at.min + glm::vec2(w, h);
  DrawRect(at, color, SpriteShape::Rect, 1.0f, FillDirection::Horizontal, t->texture);
}

void UiRenderer::DrawObject(Platform& platform, GameObject& object) {
  if (!object.activeInHierarchy() || object.isDestroyed()) return;
  if (object.GetComponent<UIRect>() != nullptr) {
    const Screen& screen = platform.screen;
    const ScreenRect rect = UILayout::RectOf(object, screen);
    const auto* button = object.GetComponent<Button>();
    const bool tinted = button != nullptr && button->enabled();
    const glm::vec4 tint = tinted ? ButtonTint(*button) : glm::vec4(1.0f);
    const auto* field = object.GetComponent<InputField>();
    if (const auto* image = object.GetComponent<Image>(); image != nullptr && image->enabled()) {
      const SpriteShape shape = SpriteShapeFromName(image->sprite);
      if (shape == SpriteShape::Multiplier) {
        // "x2", "x10": the multiplier written out, as big as its box allows.
        const float scale = UiScale(object);
        if (scale > 0.0f) {
          const std::string text = "\xC3\x97" + image->sprite.substr(1);
          const int px = static_cast<int>(std::lround((rect.max.y - rect.min.y) * 0.8f / scale));
          DrawText(image, text, rect, px, true, image->color * tint, TextAlignment::Center, scale);
        }
      } else {
        DrawRect(rect, image->color * tint, shape, image->fillAmount, image->fillDirection, 0,
                 UiTurn(object));
      }
    } else if (field != nullptr && field->enabled()) {
      DrawRect(rect, kFieldBox * tint, SpriteShape::Rounded);
    } else if (tinted) {
      DrawRect(rect, tint, SpriteShape::Rounded);
    }
    if (field != nullptr && field->enabled()) {
      const float height = rect.max.y - rect.min.y;
      const float pad = height * 0.2f;
      ScreenRect inner = rect;
      inner.min.x += pad;
      inner.max.x -= pad;
      const int px = static_cast<int>(std::lround(height * 0.45f));
      const bool empty = field->text.empty();
      const std::string& shown = empty && !field->isFocused ? field->placeholder : field->text;
      DrawText(field, shown, inner, px, false, empty ? kFieldPlaceholder : kFieldText,
               TextAlignment::Left);
      if (field->isFocused && std::fmod(time_, 1.0) < 0.5) {
        float caretX = inner.min.x;
        if (const TextTexture* t = empty ? nullptr : text_.Get(field, shown, px, false)) {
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
  for (std::size_t i = 0; i < children.size(); ++i) DrawObject(platform, *children[i]);
}

void UiRenderer::Draw(Platform& platform, int width, int height) {
  elements_ = 0;
  time_ = platform.time.time;
  canvases_.clear();
  platform.scenes.ForEachScene([&](Scene& scene) {
    std::vector<Canvas*> found;
    scene.FindComponents(found);
    for (Canvas* c : found) {
      // Nested canvases draw in their parent's pass.
      if (c->enabled() && CanvasAbove(c->gameObject().parent()) == nullptr) canvases_.push_back(c);
    }
  });
  std::stable_sort(canvases_.begin(), canvases_.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  Begin(width, height);
  for (Canvas* c : canvases_) DrawObject(platform, c->gameObject());
}

}  // namespace pitfolk
