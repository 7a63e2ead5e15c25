/*
 * Puts a UI program together from one shared vertex and one shared fragment source and feeds it
 * its uniforms. Build turns the key into preprocessor lines placed before both sources, so the two
 * stages agree on which varyings exist, then looks up the locations that the setters write to.
 * Each setter compares its value with the one remembered for this program and returns early when
 * they match. That works because GL stores uniform values per program, so they survive a switch to
 * another program and back.
 */
#include "platform/render/ui_shader.h"

#include "platform/render/gl.h"

namespace pitfolk {

namespace {

// The element is drawn as its own (turned) quad, so no pixel outside it is shaded; a straight
// fill shortens the quad. Positions and offsets are linear over the quad, so they are worked
// out per vertex.
const char* kVertex = R"(
layout(location = 0) in vec2 a_corner;
uniform vec2 u_screen;
// Centre and half size in pixels.
uniform vec4 u_box;
uniform vec2 u_turn;
uniform vec2 u_span;
#if SHAPE != 0
out vec2 v_p;
#endif
#if FILL_RADIAL
out vec2 v_c;
#endif
#if TEXTURED
out vec2 v_tex;
#endif
void main() {
  vec2 uv = a_corner * u_span;
  vec2 p = (uv * 2.0 - 1.0) * u_box.zw;
#if SHAPE != 0
  v_p = p;
#endif
#if FILL_RADIAL
  v_c = uv - 0.5;
#endif
#if TEXTURED
  v_tex = vec2(uv.x, 1.0 - uv.y);
#endif
  vec2 q = vec2(u_turn.x * p.x - u_turn.y * p.y, u_turn.y * p.x + u_turn.x * p.y);
  gl_Position = vec4((u_box.xy + q) / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shapes as signed distances in pixels (negative inside), after the well-known 2D distance
// functions. Helpers a variant does not call are dropped by the compiler.
const char* kFragment = R"(
precision highp float;
uniform vec4 u_color;
#if SHAPE != 0
uniform vec4 u_box;
// Corner radius in pixels (0: the shape's own), soft edge width in pixels (shadows blur).
uniform vec2 u_edge;
in vec2 v_p;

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
#if SHAPE == 1
  return sdRoundBox(p, h, u_edge.x > 0.0 ? min(u_edge.x, m) : m * 0.35);
#elif SHAPE == 2
  return (length(p / h) - 1.0) * m;
#elif SHAPE == 3
  return abs(length(p / h) - 0.82) * m - 0.18 * m;
#elif SHAPE == 4
  return sdTriangle(p, vec2(-0.7, -0.85) * m, vec2(0.9, 0.0) * m, vec2(-0.7, 0.85) * m);
#elif SHAPE == 5
  return (abs(p.x) / h.x + abs(p.y) / h.y - 1.0) * m * 0.7;
#elif SHAPE == 6
  return sdStar5(p, m * 0.95, 0.45);
#elif SHAPE == 7
  float palm = sdRoundBox(p - vec2(0.08, -0.38) * m, vec2(0.44, 0.42) * m, 0.18 * m);
  float finger = sdRoundBox(p - vec2(-0.14, 0.32) * m, vec2(0.14, 0.5) * m, 0.13 * m);
  float thumb = sdRoundBox(p - vec2(-0.5, -0.3) * m, vec2(0.12, 0.24) * m, 0.1 * m);
  return min(min(palm, finger), thumb);
#elif SHAPE == 8
  vec2 q = mat2(0.70710678, -0.70710678, 0.70710678, 0.70710678) * p;
  return min(sdBox(q, vec2(0.95, 0.17) * m), sdBox(q, vec2(0.17, 0.95) * m));
#elif SHAPE == 9
  return sdHeart((p + vec2(0.0, 0.85 * m)) / (1.6 * m)) * 1.6 * m;
#elif SHAPE == 10
  float a = sdTriangle(p, vec2(0.3, 0.95) * m, vec2(-0.55, -0.12) * m, vec2(0.12, -0.12) * m);
  float b = sdTriangle(p, vec2(-0.3, -0.95) * m, vec2(0.55, 0.12) * m, vec2(-0.12, 0.12) * m);
  return min(a, b);
#elif SHAPE == 11
  // Two strands twisting about each other, with rungs between them.
  float k = 5.0 / m;
  float strands = min(sdStrand(p, 0.42 * m, k, 0.0), sdStrand(p, 0.42 * m, k, 3.14159265)) - 0.08 * m;
  float step = 0.21 * m;
  float y = p.y - step * (floor(p.y / step) + 0.5);
  float width = abs(0.42 * m * sin((p.y - y) * k));
  float rungs = sdBox(vec2(p.x, y), vec2(width, 0.045 * m));
  return max(min(strands, rungs), abs(p.y) - 0.92 * m);
#elif SHAPE == 12
  // A hole seen from above at a slant: a rim and its dark opening.
  float rim = abs(sdEllipse(p, vec2(0.86, 0.56) * m)) - 0.07 * m;
  return min(rim, sdEllipse(p - vec2(0.0, -0.04 * m), vec2(0.62, 0.34) * m));
#elif SHAPE == 13
  float body = sdRoundBox(p - vec2(-0.2, 0.0) * m, vec2(0.58, 0.46) * m, 0.14 * m);
  float lens = sdTriangle(p, vec2(0.3, 0.0) * m, vec2(0.95, 0.42) * m, vec2(0.95, -0.42) * m);
  return min(body, lens);
#elif SHAPE == 14
  return sdTriangle(p, vec2(-0.8, 0.75) * m, vec2(0.8, 0.75) * m, vec2(0.0, -0.9) * m);
#elif SHAPE == 15
  // A disc cut into eight segments, a segment centred at the top, around a hub.
  float r = length(p);
  float seg = 0.78539816;
  float a = atan(p.x, p.y) + seg * 0.5;
  float local = a - seg * floor(a / seg);
  local = min(local, seg - local);
  float spokes = max(r * sin(local) - 0.03 * m, 0.2 * m - r);
  float hubGap = abs(r - 0.2 * m) - 0.03 * m;
  return max(max(r - 0.98 * m, -spokes), -hubGap);
#elif SHAPE == 16
  return min(abs(length(p) - 0.78 * m) - 0.12 * m, length(p) - 0.42 * m);
#elif SHAPE == 17
  float walls = sdBox(p - vec2(0.0, -0.42) * m, vec2(0.6, 0.5) * m);
  float roof = sdTriangle(p, vec2(-0.9, 0.05) * m, vec2(0.9, 0.05) * m, vec2(0.0, 0.9) * m);
  return min(walls, roof);
#elif SHAPE == 18
  float base = sdCircle(p, vec2(0.0, -0.38) * m, 0.55 * m);
  float tip = sdTriangle(p, vec2(-0.52, -0.3) * m, vec2(0.52, -0.3) * m, vec2(0.1, 0.95) * m);
  return min(base, tip);
#elif SHAPE == 19
  float head = sdTriangle(p, vec2(-0.85, 0.05) * m, vec2(0.85, 0.05) * m, vec2(0.0, 0.95) * m);
  return min(head, sdBox(p - vec2(0.0, -0.42) * m, vec2(0.3, 0.5) * m));
#elif SHAPE == 20
  // Eight teeth around a ring with a hole.
  float r = length(p);
  float seg = 0.78539816;
  float a = atan(p.y, p.x) + seg * 0.5;
  float local = a - seg * floor(a / seg) - seg * 0.5;
  vec2 q = vec2(r * cos(local), r * sin(local));
  float teeth = sdBox(q - vec2(0.72 * m, 0.0), vec2(0.2 * m, 0.14 * m));
  float body = r - 0.66 * m;
  return max(min(body, teeth), 0.26 * m - r);
#elif SHAPE == 21
  // A shield: a rounded top and a point at the bottom, with a tick cut out of it.
  float top = sdRoundBox(p - vec2(0.0, 0.3) * m, vec2(0.72, 0.55) * m, 0.16 * m);
  float tip = sdTriangle(p, vec2(-0.72, 0.1) * m, vec2(0.72, 0.1) * m, vec2(0.0, -0.95) * m);
  float shield = min(max(top, -p.y - 0.1 * m), tip);
  vec2 t = p - vec2(-0.08, -0.02) * m;
  float stroke1 = sdBox(mat2(0.7071, 0.7071, -0.7071, 0.7071) * (t - vec2(-0.14, 0.08) * m),
                        vec2(0.2, 0.065) * m);
  float stroke2 = sdBox(mat2(0.7071, -0.7071, 0.7071, 0.7071) * (t - vec2(0.2, 0.2) * m),
                        vec2(0.36, 0.065) * m);
  return max(shield, -min(stroke1, stroke2));
#elif SHAPE == 22
  // A phone with two short waves on each side.
  float body = abs(sdRoundBox(p, vec2(0.3, 0.56) * m, 0.1 * m)) - 0.07 * m;
  float screen = sdBox(p - vec2(0.0, -0.44) * m, vec2(0.06, 0.03) * m);
  vec2 s = vec2(abs(p.x), p.y);
  float w1 = abs(length(s - vec2(0.18, 0.0) * m) - 0.36 * m) - 0.05 * m;
  float w2 = abs(length(s - vec2(0.18, 0.0) * m) - 0.56 * m) - 0.05 * m;
  float waves = max(min(w1, w2), max(abs(p.y) - 0.24 * m, 0.42 * m - s.x));
  return min(min(body, screen), waves);
#elif SHAPE == 23
  // A loudspeaker: its magnet, the cone opening to the right, two waves in front of it.
  float magnet = sdBox(p - vec2(-0.52, 0.0) * m, vec2(0.16, 0.22) * m);
  float cone = sdTriangle(p, vec2(-0.5, 0.0) * m, vec2(0.02, 0.62) * m, vec2(0.02, -0.62) * m);
  float w1 = abs(length(p - vec2(0.0, 0.0) * m) - 0.4 * m) - 0.07 * m;
  float w2 = abs(length(p - vec2(0.0, 0.0) * m) - 0.7 * m) - 0.07 * m;
  float waves = max(min(w1, w2), max(0.16 * m - p.x, abs(p.y) - 0.8 * p.x));
  return min(min(magnet, cone), waves);
#else
  return -1e4;
#endif
}
#endif
#if FILL_RADIAL
// Sine and cosine of the swept angle, and 1 past half a turn.
uniform vec3 u_sweep;
in vec2 v_c;
#endif
#if TEXTURED
uniform sampler2D u_tex;
in vec2 v_tex;
#endif
out vec4 o_color;

void main() {
#if FILL_RADIAL
  // Clockwise from the top, as a cooldown sweeps: the pixel is kept when it lies at most the
  // swept angle past the top, told by half-planes rather than by its angle.
  bool right = v_c.x >= 0.0;
  bool before = u_sweep.x * v_c.y - u_sweep.y * v_c.x >= 0.0;
  if (u_sweep.z > 0.5 ? !(right || before) : !(right && before)) discard;
#endif
  float a = u_color.a;
#if SHAPE != 0
  float d = Shape(v_p, u_box.zw);
  // A soft edge fades inward from the shape's outline (a shadow drawn a little larger).
  a *= u_edge.y > 1.0 ? clamp(-d / u_edge.y, 0.0, 1.0) : clamp(0.5 - d, 0.0, 1.0);
#endif
#if TEXTURED
  a *= texture(u_tex, v_tex).a;
#endif
  o_color = vec4(u_color.rgb, a);
}
)";

// The shape's enum value is pasted in as a number and picks the #if branch of Shape(), so the
// enum's order and the branch numbers must change together. Shape 2 with a radial fill and no
// texture gives SHAPE 2, FILL_RADIAL 1, TEXTURED 0. With SHAPE 0 the distance code drops out and
// the whole quad is filled; a number without a branch returns -1e4, deep inside, and fills the
// quad too.
std::string Defines(const UiShaderKey& key) {
  // The flags are written as 1 or 0 because the sources test them with #if, not #ifdef. The
  // version directive has to come before everything else in the shader, so nothing may be put
  // ahead of this text.
  return "#version 300 es\n#define SHAPE " + std::to_string(static_cast<int>(key.shape)) +
         "\n#define FILL_RADIAL " + (key.radialFill ? "1" : "0") + "\n#define TEXTURED " +
         (key.textured ? "1" : "0") + "\n";
}

}  // namespace

// Call it once per object: the remembered uniform values are not cleared here, while a freshly
// linked program starts with its uniforms at zero, so a setter could skip a value the new program
// never received.
bool UiShader::Build(const UiShaderKey& key, std::string& error) {
  const std::string defines = Defines(key);
  const std::string vertex = defines + kVertex;
  const std::string fragment = defines + kFragment;
  // On failure the locations stay at -1 and no value has been remembered.
  if (!program_.Build(vertex.c_str(), fragment.c_str(), error)) return false;
  // A variant may lack some of these uniforms: u_sweep exists just with a radial fill, u_edge just
  // with a shape other than 0. GL reports -1 for a missing uniform and ignores writes to that
  // location.
  uScreen_ = program_.Uniform("u_screen");
  // With a shape other than 0 both stages declare u_box. It is one uniform with one location, so
  // its type and precision must match in both sources or the program does not link.
  uBox_ = program_.Uniform("u_box");
  uTurn_ = program_.Uniform("u_turn");
  uSpan_ = program_.Uniform("u_span");
  uColor_ = program_.Uniform("u_color");
  uSweep_ = program_.Uniform("u_sweep");
  uEdge_ = program_.Uniform("u_edge");
  if (key.textured) {
    // glUniform1i writes to the program in use, so it must be made current first. It stays current
    // afterwards, which matters to a caller that tracks the bound program.
    program_.Use();
    // The sampler reads texture unit 0, so the text's texture has to be bound there when drawing.
    // The unit never changes, so it is set once here.
    glUniform1i(program_.Uniform("u_tex"), 0);
  }
  return true;
}

// The shader divides pixel positions by this size, so neither part may be zero. On a screen 540
// wide, x = 270 becomes 270 / 540 * 2 - 1 = 0, the middle; y grows upwards.
void UiShader::SetScreen(glm::vec2 size) {
  // An empty optional equals no value, so the first call gets past this test whatever the size,
  // even zero.
  if (screen_ == size) return;
  // The value is noted as sent before GL gets it. With another program in use it would land there,
  // and later calls with the same value would be skipped here.
  screen_ = size;
  glUniform2f(uScreen_, size.x, size.y);
}

// A box of (100, 50, 40, 20) with a full span and no turn covers x 60 to 140 and y 30 to 70.
// Several shapes divide by the half size, so it must be above zero.
void UiShader::SetBox(glm::vec4 box) {
  if (box_ == box) return;
  box_ = box;
  glUniform4f(uBox_, box.x, box.y, box.z, box.w);
}

// Cosine comes first, so (1, 0) means no turn; (0, 1) carries the offset (40, 0) to (0, 40). The
// pair must have length 1 or the element is scaled as well. The turn is applied in pixels, before
// the division by the screen size, so a screen that is not square does not skew it.
void UiShader::SetTurn(glm::vec2 turn) {
  if (turn_ == turn) return;
  turn_ = turn;
  glUniform2f(uTurn_, turn.x, turn.y);
}

// Texture and shape coordinates come from the same shortened corner, so a fill cuts the element
// off instead of squeezing it. With corners from 0 to 1, a span of 0.25 and a half width of 40, x
// runs from -40 to (0.25 * 2 - 1) * 40 = -20: 20 of 80 pixels.
void UiShader::SetSpan(glm::vec2 span) {
  if (span_ == span) return;
  span_ = span;
  glUniform2f(uSpan_, span.x, span.y);
}

// Edge coverage and text scale the alpha alone; the colour goes out unmultiplied, so blending has
// to weight it by source alpha. On a sharp outline the distance is 0 and coverage 0.5, so alpha
// 0.8 leaves as 0.4.
void UiShader::SetColor(glm::vec4 color) {
  if (color_ == color) return;
  color_ = color;
  glUniform4f(uColor_, color.r, color.g, color.b, color.a);
}

// Sine comes first here, unlike in SetTurn. A quarter turn is (1, 0, 0) and keeps the top right
// quarter. Three quarters is (-1, 0, 1): past half a turn the shader joins the two half-planes
// instead of intersecting them, which leaves out just the top left.
void UiShader::SetSweep(glm::vec3 sweep) {
  if (sweep_ == sweep) return;
  sweep_ = sweep;
  glUniform3f(uSweep_, sweep.x, sweep.y, sweep.z);
}

// A radius above the smaller half size is cut down to it; radius 0 gives 0.35 of that half size,
// so 7 pixels for 20. Softness up to 1 keeps the sharp one-pixel edge. Softness 8 gives half
// coverage 4 pixels inside the outline.
void UiShader::SetEdge(glm::vec2 edge) {
  // Variants without a shape have no u_edge, so the call ends here without remembering anything.
  if (edge_ == edge || uEdge_ < 0) return;
  edge_ = edge;
  glUniform2f(uEdge_, edge.x, edge.y);
}

}  // namespace pitfolk
