// The UI's per-shape programs: every sprite shape draws where its shape is, turned images and
// fills cut in the image's own axes, and the UI's remembered GL state survives the passes
// drawn between its own.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/camera.h"
#include "platform/particle_effect.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "render_fixture.h"

namespace pitfolk::test {
namespace {

// Draws small UI scenes and reads pixels back to tell whether shapes, turns, fills and overlay
// text land where they should. BuildImage makes a scene with one magenta image on black, a test
// sets the sprite or fill on it, DrawOnly renders, and At samples a point of the image's rect.
// Magenta there means covered, and black means empty. The last test runs whole frames instead and
// counts pixels of the overlay's colour.
constexpr glm::vec4 kBackground{0.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::ivec4 kMagenta{255, 0, 255, 255};

class UiShapeTest : public RenderFixture {
 protected:
  // A 200 x 200 pixel image in the middle of the screen, on a holder turned by `degrees`.
  void BuildImage(float degrees) {
    Build([this, degrees](Scene& s) {
      s.CreateObject("Main Camera").AddComponent<Camera>().backgroundColor = kBackground;
      GameObject& canvas = s.CreateObject("Canvas");
      canvas.AddComponent<Canvas>();
      canvas.AddComponent<UIRect>().stretch = true;
      GameObject& holder = s.CreateObject("Holder", &canvas);
      holder.AddComponent<UIRect>().size = {400.0f, 400.0f};
      // The turn is on the holder, so the image gets it through its parent.
      holder.transform().SetLocalRotation(
          glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
      object = &s.CreateObject("Image", &holder);
      object->AddComponent<UIRect>().size = {400.0f, 400.0f};
      image = &object->AddComponent<Image>();
      image->color = {1.0f, 0.0f, 1.0f, 1.0f};
    });
  }
  // A point given in fractions of the image's screen rect.
  [[nodiscard]] glm::ivec4 At(glm::vec2 f) const {
    const ScreenRect r = UILayout::RectOf(*object, platform.screen);
    // f runs from {0, 0} at the lower left to {1, 1} at the upper right. In a rect 200 pixels
    // wide, 0.97 lies 194 pixels in, 6 from the edge.
    const glm::vec2 p = r.min + f * (r.max - r.min);
    return Pixel(p.x, p.y);
  }

  // Both point into the scene built last, so BuildImage has to run before they are used, and each
  // new call replaces them.
  GameObject* object = nullptr;
  Image* image = nullptr;
};

TEST_F(UiShapeTest, EveryShapeCoversAPointOfItsOwnAndLeavesTheCornerEmpty) {
  BuildImage(0.0f);
  struct Case {
    const char* sprite;
    // Not the centre for each shape: the ring, for one, is sampled out at 0.91.
    glm::vec2 inside;  // well within the shape, in fractions of the rect
  };
  const Case cases[] = {
      {"rect", {0.5f, 0.5f}},           {"rounded", {0.5f, 0.5f}},  {"circle", {0.5f, 0.5f}},
      {"ring", {0.91f, 0.5f}},          {"triangle", {0.5f, 0.5f}}, {"diamond", {0.5f, 0.5f}},
      {"star", {0.5f, 0.5f}},           {"hand", {0.54f, 0.31f}},   {"cross", {0.5f, 0.5f}},
      {"heart", {0.5f, 0.5f}},          {"bolt", {0.5f, 0.5f}},     {"dna", {0.5f, 0.5f}},
      {"hole", {0.5f, 0.5f}},           {"video", {0.4f, 0.5f}},    {"pointer", {0.5f, 0.5f}},
      {"wheel", {0.5f, 0.5f}},          {"Money", {0.5f, 0.5f}},    {"Build", {0.5f, 0.3f}},
      {"Fever", {0.5f, 0.31f}},         {"Upgrade", {0.5f, 0.3f}},  {"speaker", {0.25f, 0.5f}},
      {"no such sprite", {0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    image->sprite = c.sprite;
    DrawOnly();
    EXPECT_TRUE(Near(At(c.inside), kMagenta)) << c.sprite;
    // Just "rect" fills its corner. The unknown name must still draw something that covers the
    // centre, but not the corner.
    const bool square = image->sprite == "rect";
    EXPECT_EQ(Near(At({0.97f, 0.97f}), kMagenta), square) << c.sprite << " at its corner";
  }
  int lines = 0;
  // The comparison adds 1 for each log line that mentions UiRenderer, so a single such line fails
  // the test.
  for (const std::string& line : log.lines()) lines += line.find("UiRenderer") != std::string::npos;
  EXPECT_EQ(lines, 0) << "every program builds";
}

TEST_F(UiShapeTest, TurnAndFillsCutInTheImagesOwnAxes) {
  // The sample points are fractions of the screen rect and do not turn with the image. For "half
  // across" the left half is kept, and a quarter turn counter-clockwise brings it to the bottom:
  // {0.5, 0.25} is covered and {0.5, 0.75} is empty.
  struct Case {
    const char* name;
    const char* sprite;
    float degrees;
    FillDirection direction;
    float fill;
    glm::vec2 inside;
    glm::vec2 outside;
  };
  constexpr FillDirection kAcross = FillDirection::Horizontal;
  constexpr FillDirection kUp = FillDirection::Vertical;
  // The sweep runs clockwise from the image's top. A fill of 0.6 spans 216 degrees, so {0.75,
  // 0.25} at 135 is in and {0.25, 0.25} at 225 is out. A fill of 0.4 spans 144 degrees, which
  // still takes in {0.75, 0.3} at about 129.
  constexpr FillDirection kSweep = FillDirection::Radial;
  // A quarter turn counter-clockwise takes the image's right to the screen's top.
  const Case cases[] = {
      {"triangle points up", "triangle", 90.0f, kAcross, 1.0f, {0.5f, 0.8f}, {0.8f, 0.5f}},
      {"half across keeps the bottom", "rect", 90.0f, kAcross, 0.5f, {0.5f, 0.25f}, {0.5f, 0.75f}},
      {"half up keeps the right", "rect", 90.0f, kUp, 0.5f, {0.75f, 0.5f}, {0.25f, 0.5f}},
      {"quarter sweep: top left", "rect", 90.0f, kSweep, 0.25f, {0.25f, 0.75f}, {0.75f, 0.75f}},
      {"quarter sweep of a circle", "circle", 90.0f, kSweep, 0.25f, {0.3f, 0.7f}, {0.3f, 0.3f}},
      {"three quarters: no top left", "rect", 0.0f, kSweep, 0.75f, {0.25f, 0.25f}, {0.25f, 0.75f}},
      {"past half a turn", "rect", 0.0f, kSweep, 0.6f, {0.75f, 0.25f}, {0.25f, 0.25f}},
      {"below half a turn", "rect", 0.0f, kSweep, 0.4f, {0.75f, 0.3f}, {0.25f, 0.25f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildImage(c.degrees);
    image->sprite = c.sprite;
    image->fillDirection = c.direction;
    image->fillAmount = c.fill;
    DrawOnly();
    EXPECT_TRUE(Near(At(c.inside), kMagenta));
    EXPECT_TRUE(Near(At(c.outside), Bytes(kBackground)));
  }
}

TEST_F(UiShapeTest, OverlayTextDrawsAfterUiParticlesChangedThePrograms) {
  Build([](Scene& s) {
    s.CreateObject("Main Camera").AddComponent<Camera>().backgroundColor = kBackground;
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<UIRect>().stretch = true;
    GameObject& label = s.CreateObject("Label", &canvas);
    label.AddComponent<UIRect>().size = {600.0f, 120.0f};
    label.AddComponent<TextLabel>().text = "Label";
    GameObject& burst = s.CreateObject("Burst", &canvas);
    burst.AddComponent<UIRect>().size = {300.0f, 300.0f};
    auto& effect = burst.AddComponent<ParticleEffect>();
    effect.kind = "burst";
    effect.color = {0.0f, 0.0f, 1.0f, 1.0f};
    // Looping keeps particles coming, as both frames below need some.
    effect.loop = true;
    effect.Play();
  });
  const int w = platform.screen.width;
  const int h = platform.screen.height;
  // The overlay sits in the top-left corner, yellow.
  const auto yellow = [&] {
    int n = 0;
    // Rows count up from the bottom, so the top twentieth starts at h - h / 20; for a height of
    // 960 that is 912 to 959.
    for (int y = h - h / 20; y < h; ++y) {
      for (int x = 0; x < w / 2; ++x) {
        const glm::ivec4 p = Pixel(static_cast<float>(x), static_cast<float>(y));
        // Loose limits, so that glyph edges blended with the background can still count.
        if (p.r > 200 && p.g > 200 && p.b < 120) ++n;
      }
    }
    return n;
  };
  // The second frame starts with the GL state the first one left behind, which a single frame
  // would not test.
  for (int frame = 0; frame < 2; ++frame) {
    loop.RunFrame(1.0f / 30.0f);
    renderer.Draw(platform, w, h, "60 fps");
    Screenshot::Capture(w, h, pixels);
    // Without particles no other program would run between the UI's draws, and the check below
    // would prove nothing.
    EXPECT_GT(renderer.particlesLastFrame(), 0);
    EXPECT_GT(yellow(), 30) << "frame " << frame;
  }
}

}  // namespace
}  // namespace pitfolk::test
