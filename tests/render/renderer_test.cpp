// What the renderer draws from the scene: colours where objects project, text,
// button states, fills, walking legs, shadows, particles, and the text cache.
#include <gtest/gtest.h>
#include <algorithm>

#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/mesh_renderer.h"
#include "platform/particle_effect.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "render_fixture.h"

namespace pitfolk::test {
namespace {

constexpr glm::vec4 kRed{0.9f, 0.1f, 0.1f, 1.0f};
constexpr glm::vec4 kBlue{0.2f, 0.35f, 1.0f, 1.0f};
constexpr glm::vec4 kGreen{0.1f, 0.8f, 0.2f, 1.0f};
constexpr glm::vec4 kYellow{1.0f, 1.0f, 0.0f, 1.0f};

// Borrowed pointers to things the scene holds, filled in while it is built. They are null until
// Build has run.
struct Refs {
  Camera* camera = nullptr;
  GameObject* box = nullptr;
  GameObject* agent = nullptr;
  GameObject* button = nullptr;
  TextLabel* label = nullptr;
  Image* image = nullptr;
};

GameObject& AddCanvas(Scene& scene) {
  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  canvas.AddComponent<UIRect>().stretch = true;
  return canvas;
}

// A camera looking at a red box and a blue figure, a green button and a yellow label.
void BuildBasic(Scene& scene, Refs& refs) {
  // The camera stands at negative z and looks toward positive z. The box and the figure sit 1.2 to
  // either side of the middle, so that neither covers the other.
  GameObject& cam = scene.CreateObject("Main Camera");
  refs.camera = &cam.AddComponent<Camera>();
  cam.transform().SetPosition({0.0f, 2.0f, -6.0f});
  cam.transform().LookAt({0.0f, 0.5f, 0.0f});

  refs.box = &scene.CreateObject("Box");
  refs.box->transform().SetPosition({1.2f, 0.5f, 0.0f});
  refs.box->AddComponent<MeshRenderer>().material.color = kRed;

  refs.agent = &scene.CreateObject("Agent");
  refs.agent->transform().SetPosition({-1.2f, 0.6f, 0.0f});
  auto& figure = refs.agent->AddComponent<MeshRenderer>();
  figure.mesh = "agent";
  // The mesh stays within half a unit of its centre, so at size 1.2 and height 0.6 the figure
  // spans at most 0 to 1.2 and stands on y = 0.
  figure.size = {1.2f, 1.2f, 1.2f};
  figure.material.color = kBlue;
  refs.agent->AddComponent<Animator>();

  GameObject& canvas = AddCanvas(scene);
  refs.button = &scene.CreateObject("Button", &canvas);
  auto& rect = refs.button->AddComponent<UIRect>();
  rect.anchor = {0.5f, 0.1f};
  rect.size = {600.0f, 160.0f};
  refs.image = &refs.button->AddComponent<Image>();
  refs.image->color = kGreen;
  refs.button->AddComponent<Button>();

  GameObject& text = scene.CreateObject("Label", &canvas);
  auto& textRect = text.AddComponent<UIRect>();
  textRect.anchor = {0.5f, 0.9f};
  textRect.size = {900.0f, 140.0f};
  refs.label = &text.AddComponent<TextLabel>();
  refs.label->text = "Hello 123";
  refs.label->fontSize = 80.0f;
  refs.label->color = kYellow;
}

class RendererTest : public RenderFixture {
 protected:
  // The upper bounds are left out, so a rect from 0 to the screen width visits the columns 0 to
  // width - 1 and does not read past the row.
  int CountIn(const ScreenRect& r, const std::function<bool(glm::ivec4)>& match) const {
    int n = 0;
    for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y) {
      for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x) {
        if (match(Screenshot::PixelAt(pixels, platform.screen.width, x, y))) ++n;
      }
    }
    return n;
  }
  // Counts pixels, not bytes: i moves four bytes at a time and alpha is skipped. A change of 10 in
  // each channel sums to 30 and is ignored; 11 in each sums to 33 and counts.
  int Differences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) const {
    int n = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); i += 4) {
      if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) >
          30)
        ++n;
    }
    return n;
  }
  Refs refs;
};

TEST_F(RendererTest, FrameShowsClearColourMeshesButtonAndText) {
  Build([this](Scene& s) { BuildBasic(s, refs); });
  Frame();
  const int h = platform.screen.height;
  // Three pixels in from the left edge at half height, clear of both objects and of the UI.
  EXPECT_TRUE(Near(Pixel(3.0f, static_cast<float>(h) * 0.5f), Bytes(refs.camera->backgroundColor)));

  const glm::vec3 box = refs.camera->WorldToScreenPoint(refs.box->transform().position());
  // Lighting changes the shade, so the test asks for a lead of red over the other channels instead
  // of an exact colour.
  const glm::ivec4 boxPixel = Pixel(box.x, box.y);
  EXPECT_GT(boxPixel.r, boxPixel.g + 60)
      << "box pixel " << boxPixel.r << "," << boxPixel.g << "," << boxPixel.b;
  EXPECT_GT(boxPixel.r, boxPixel.b + 60);

  // The torso sits just above the figure's centre.
  const glm::vec3 torso =
      refs.camera->WorldToScreenPoint(refs.agent->transform().position() + glm::vec3(0, 0.05f, 0));
  const glm::ivec4 torsoPixel = Pixel(torso.x, torso.y);
  EXPECT_GT(torsoPixel.b, torsoPixel.r + 60)
      << "torso " << torsoPixel.r << "," << torsoPixel.g << "," << torsoPixel.b;

  const ScreenRect button = UILayout::RectOf(*refs.button, platform.screen);
  // UI is drawn unlit, so here the exact colour can be expected, within the tolerance of Near.
  EXPECT_TRUE(Near(Pixel(button.center().x, button.center().y), Bytes(kGreen)));

  const ScreenRect label = UILayout::RectOf(refs.label->gameObject(), platform.screen);
  // The limits are loose enough for full yellow and reject the glyph edges that blend too far into
  // the background.
  const int yellow =
      CountIn(label, [](glm::ivec4 p) { return p.r > 200 && p.g > 200 && p.b < 120; });
  EXPECT_GT(yellow, 300) << "text pixels in the label's rect";
  // The text is centred: the rect's left edge stays background.
  EXPECT_TRUE(
      Near(Pixel(label.min.x + 2.0f, label.center().y), Bytes(refs.camera->backgroundColor)));
}

TEST_F(RendererTest, ButtonTintFollowsItsState) {
  Build([this](Scene& s) { BuildBasic(s, refs); });
  auto* button = refs.button->GetComponent<Button>();
  const glm::vec4 sky = refs.camera->backgroundColor;
  struct Case {
    const char* name;
    bool interactable;
    bool pressed;
    glm::vec4 expected;
  };
  // The product covers alpha too. The image's own alpha is 1, so disabled.a is the alpha of the
  // tint, and the expected pixel is that much of the tinted green over the sky behind the button.
  const glm::vec4 disabled = kGreen * button->colors.disabled;
  const Case cases[] = {
      {"normal", true, false, kGreen * button->colors.normal},
      {"pressed", true, true, kGreen * button->colors.pressed},
      {"disabled", false, false, glm::mix(sky, disabled, disabled.a)},
  };
  for (const Case& c : cases) {
    button->interactable = c.interactable;
    button->pressed = c.pressed;
    // Draws without running the loop, so the flags set above reach the renderer as they stand.
    DrawOnly();
    const glm::vec2 at = UILayout::RectOf(*refs.button, platform.screen).center();
    EXPECT_TRUE(Near(Pixel(at.x, at.y), Bytes(c.expected), 4)) << c.name;
  }
}

TEST_F(RendererTest, ImageFillCutsTheSpriteInItsDirection) {
  GameObject* square = nullptr;
  Build([&square](Scene& s) {
    GameObject& canvas = AddCanvas(s);
    square = &s.CreateObject("Fill", &canvas);
    square->AddComponent<UIRect>().size = {800.0f, 800.0f};
    square->AddComponent<Image>().color = {1.0f, 0.0f, 1.0f, 1.0f};
  });
  auto* image = square->GetComponent<Image>();
  struct Case {
    FillDirection direction;
    float fill;
    glm::vec2 inside;   // fractions of the rect that must be drawn
    glm::vec2 outside;  // and must not
  };
  // A horizontal fill of 0.5 draws the point at x 0.25 and leaves out the one at 0.75. A radial
  // fill of 0.25 covers the quarter around (0.75, 0.75); its two cases probe the two quarters with
  // lower x. An empty fill has no drawn point, so its inside is set to 2.0, beyond the rect, which
  // skips that check.
  const Case cases[] = {
      {FillDirection::Horizontal, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
      {FillDirection::Vertical, 0.5f, {0.5f, 0.25f}, {0.5f, 0.75f}},
      {FillDirection::Radial, 0.25f, {0.75f, 0.75f}, {0.25f, 0.75f}},
      {FillDirection::Radial, 0.25f, {0.75f, 0.75f}, {0.25f, 0.25f}},
      {FillDirection::Horizontal, 0.0f, {2.0f, 2.0f}, {0.1f, 0.5f}},
  };
  for (const Case& c : cases) {
    image->fillDirection = c.direction;
    image->fillAmount = c.fill;
    DrawOnly();
    const ScreenRect r = UILayout::RectOf(*square, platform.screen);
    // Turns fractions into pixels: 0.25 lands a quarter of the way from min to max on that axis.
    const auto at = [&r](glm::vec2 f) { return r.min + f * (r.max - r.min); };
    const glm::ivec4 magenta{255, 0, 255, 255};
    if (c.inside.x <= 1.0f) {
      EXPECT_TRUE(Near(Pixel(at(c.inside).x, at(c.inside).y), magenta)) << "fill " << c.fill;
    }
    // The wide tolerance makes this check stricter, not looser: even a pixel within 40 of magenta
    // counts as drawn and fails.
    EXPECT_FALSE(Near(Pixel(at(c.outside).x, at(c.outside).y), magenta, 40)) << "fill " << c.fill;
  }
}

TEST_F(RendererTest, TextIsRasterisedOnlyWhenItChanges) {
  Build([this](Scene& s) { BuildBasic(s, refs); });
  Frame();
  // The count runs on over the renderer's life, so later steps are measured from here. The first
  // frame must have rasterised the label, or the unchanged counts below would prove nothing.
  const std::uint64_t first = renderer.textRenderCount();
  ASSERT_GE(first, 1u);
  Frame();
  EXPECT_EQ(renderer.textRenderCount(), first) << "same text, same size";
  refs.label->color = kRed;
  Frame();
  EXPECT_EQ(renderer.textRenderCount(), first) << "colour is applied when drawing";
  refs.label->gameObject().SetActive(false);
  // A frame has to be drawn while the label is hidden, since that is when a cache could drop a
  // texture not in use.
  Frame();
  refs.label->gameObject().SetActive(true);
  Frame();
  EXPECT_EQ(renderer.textRenderCount(), first) << "a screen shown again keeps its texture";
  refs.label->text = "Hello 124";
  Frame();
  // Exactly one more: a single label changed, and it is rasterised once for its new text. The new
  // font size below adds one in the same way.
  EXPECT_EQ(renderer.textRenderCount(), first + 1);
  refs.label->fontSize = 60.0f;
  Frame();
  EXPECT_EQ(renderer.textRenderCount(), first + 2);
  refs.label->text.clear();
  Frame();
  EXPECT_EQ(renderer.textRenderCount(), first + 2) << "nothing to draw for an empty text";
}

TEST_F(RendererTest, FigureMovesItsLegsOnlyWhileWalking) {
  Build([this](Scene& s) {
    BuildBasic(s, refs);
    // Close up, so the legs cover many pixels.
    refs.camera->transform().SetPosition({-1.2f, 0.6f, -2.2f});
    refs.camera->transform().LookAt({-1.2f, 0.4f, 0.0f});
  });
  auto* animator = refs.agent->GetComponent<Animator>();
  // The most pixels changed between one frame and any of the next few. A single pair of
  // frames can catch the swing on either side of its peak, where both poses are alike; the
  // figure's phase depends on where it was allocated.
  const auto changedOver = [this](float seconds) {
    Frame();
    // A copy, because each Frame overwrites pixels. The later frames are all compared with this
    // one, at 0.13, 0.26, 0.39 and 0.52 seconds after it, and the largest difference is kept.
    const std::vector<std::uint8_t> before = pixels;
    int most = 0;
    for (int i = 0; i < 4; ++i) {
      Frame(seconds);
      most = std::max(most, Differences(before, pixels));
    }
    return most;
  };
  animator->SetBool("isWalking", false);
  // Zero can be demanded because nothing else in this scene moves, so any counted pixel would come
  // from the figure.
  EXPECT_EQ(changedOver(0.13f), 0) << "a standing figure does not move";
  animator->SetBool("isWalking", true);
  EXPECT_GT(changedOver(0.13f), 200) << "walking swings the legs and arms";
}

TEST_F(RendererTest, ShadowBlobDarkensTheGroundUnderAFigure) {
  Build([this](Scene& s) {
    BuildBasic(s, refs);
    GameObject& ground = s.CreateObject("Ground");
    // The slab is 0.1 thick, so with its centre at -0.05 its top lies at y = 0, where the shadow
    // is looked for.
    ground.transform().SetPosition({0.0f, -0.05f, 0.0f});
    auto& mesh = ground.AddComponent<MeshRenderer>();
    mesh.size = {20.0f, 0.1f, 20.0f};
    mesh.material.color = glm::vec4(0.9f, 0.9f, 0.9f, 1.0f);
    // BuildBasic made the figure 1.2 tall. At size 1 its centre has to come down to 0.5 to keep it
    // standing on the ground.
    refs.agent->transform().SetPosition({-1.2f, 0.5f, 0.0f});
    refs.agent->GetComponent<MeshRenderer>()->size = glm::vec3(1.0f);
    refs.agent->GetComponent<MeshRenderer>()->castsShadow = true;
  });
  Frame();
  // Both points lie on the top of the ground. The first is half a unit in front of the figure's
  // centre, toward the camera; the second is well off to the side and nearer the camera, out of
  // the shadow's reach.
  const glm::vec3 beside = refs.camera->WorldToScreenPoint({-1.2f, 0.0f, -0.5f});
  const glm::vec3 away = refs.camera->WorldToScreenPoint({0.0f, 0.0f, -2.0f});
  const glm::ivec4 shaded = Pixel(beside.x, beside.y);
  const glm::ivec4 lit = Pixel(away.x, away.y);
  // The shaded pixel must be more than 20 levels darker, so small differences in lighting cannot
  // pass for a shadow.
  EXPECT_LT(shaded.r + 20, lit.r) << "shadow " << shaded.r << " ground " << lit.r;
}

TEST_F(RendererTest, PlayingParticleEffectDrawsUntilItEnds) {
  ParticleEffect* effect = nullptr;
  Build([&](Scene& s) {
    BuildBasic(s, refs);
    // The red box would count as reddish itself, so it is hidden and the figure switched off. The
    // green button and the yellow label stay, but both have too much green to match.
    refs.box->GetComponent<MeshRenderer>()->visible = false;
    refs.agent->SetActive(false);
    GameObject& o = s.CreateObject("Burst");
    o.transform().SetPosition({0.0f, 0.5f, 0.0f});
    effect = &o.AddComponent<ParticleEffect>();
    effect->kind = "burst";
    effect->color = {1.0f, 0.0f, 0.0f, 1.0f};
    effect->duration = 1.0f;
  });
  const ScreenRect all{
      {0.0f, 0.0f},
      {static_cast<float>(platform.screen.width), static_cast<float>(platform.screen.height)}};
  const auto reddish = [](glm::ivec4 p) { return p.r > 150 && p.g < 120 && p.b < 150; };
  Frame();
  // An effect that has not been played draws nothing. This also shows that the rest of the scene
  // holds no reddish pixel, so those counted later come from particles.
  EXPECT_EQ(CountIn(all, reddish), 0);
  effect->Play();
  Frame(0.1f);
  EXPECT_GT(CountIn(all, reddish), 50);
  EXPECT_GT(renderer.particlesLastFrame(), 0);
  // With the 0.1 seconds already run, this step takes the effect past its duration of 1.0. One
  // more frame follows before its state and the pixels are checked.
  Frame(1.0f);
  Frame();
  EXPECT_FALSE(effect->isPlaying);
  EXPECT_EQ(CountIn(all, reddish), 0);
}

TEST_F(RendererTest, UnknownMeshDrawsAsABoxAndSaysSoOnce) {
  Build([this](Scene& s) {
    BuildBasic(s, refs);
    // The mesh library has no shape of this name, so the renderer must fall back to another one.
    refs.box->GetComponent<MeshRenderer>()->mesh = "teapot";
  });
  Frame();
  // The second frame meets the same unknown name again; a warning given on each draw would leave
  // two lines in the log.
  Frame();
  int lines = 0;
  for (const std::string& line : log.lines())
    lines += line.find("no mesh named 'teapot'") != std::string::npos ? 1 : 0;
  EXPECT_EQ(lines, 1);
  const glm::vec3 box = refs.camera->WorldToScreenPoint(refs.box->transform().position());
  // The middle of the object still shows its own red, so the fallback keeps its place and
  // material.
  EXPECT_GT(Pixel(box.x, box.y).r, Pixel(box.x, box.y).g + 60);
}

}  // namespace
}  // namespace pitfolk::test
