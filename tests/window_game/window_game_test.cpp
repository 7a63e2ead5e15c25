// The game in a window, as a player sees it: the first play scene with its HUD and crowd,
// a finger on the crowd, and the shop opened by tapping its button.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "window_game_fixture.h"

namespace pitfolk::test {
namespace {

int Difference(glm::ivec4 a, glm::ivec4 b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

ScreenRect Around(glm::vec2 p, float half) {
  return {p - glm::vec2(half), p + glm::vec2(half)};
}

class WindowGameStart : public WindowGameTest {
 protected:
  template <class T>
  T* On(const std::string& objectName) {
    GameObject* o = platform().scenes.Find(objectName, true);
    return o != nullptr ? o->GetComponent<T>() : nullptr;
  }
  // The figures on the field, where the camera shows them.
  std::vector<glm::vec2> AgentsOnScreen(const std::string& mesh) {
    std::vector<glm::vec2> out;
    const Camera* camera = Renderer::MainCamera(platform());
    if (camera == nullptr) return out;
    std::vector<MeshRenderer*> meshes;
    platform().scenes.activeScene().FindComponents(meshes);
    for (const MeshRenderer* m : meshes) {
      if (m->mesh != mesh) continue;
      const glm::vec3 s = camera->WorldToScreenPoint(m->gameObject().transform().position());
      if (s.z > 0.0f) out.emplace_back(s.x, s.y);
    }
    return out;
  }
  glm::vec2 OnScreen(glm::vec3 world) {
    const glm::vec3 s = Renderer::MainCamera(platform())->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
};

struct StartCase {
  const char* storedScene;  // "" for an empty store
  const char* scene;
  const char* agentMesh;
  bool tutorial;  // the first game of "Main" opens with it
};
void PrintTo(const StartCase& c, std::ostream* os) {
  *os << c.scene;
}

class FirstScene : public WindowGameStart, public ::testing::WithParamInterface<StartCase> {};

TEST_P(FirstScene, ShowsItsHudTextAndTheCrowdAfterTheTutorial) {
  const StartCase c = GetParam();
  if (*c.storedScene != '\0') {
    Log log;
    log.SetEchoToStderr(false);
    auto opened = KeyValueStore::Open(options.dataDir, log);
    ASSERT_TRUE(opened.ok()) << opened.error;
    opened.store->SetString("sceneName", c.storedScene);
    ASSERT_TRUE(opened.store->CommitFrame());
  }
  Open();
  double reachedAt = -1.0;
  if (c.tutorial) script->Tap(1.0, "TutoNextButton");
  Play(2.0, [&](double now) {
    if (reachedAt < 0.0 && platform().scenes.activeSceneName() == c.scene) reachedAt = now;
  });

  EXPECT_EQ(platform().scenes.activeSceneName(), c.scene);
  EXPECT_GE(reachedAt, 0.0);
  EXPECT_LT(reachedAt, 1.0) << "the preload scene hands over on its first frames";
  EXPECT_FALSE(platform().scenes.Find("TutoUI", true)->activeSelf())
      << (c.tutorial ? "the tap on Next did not reach it" : "a later game opens without it");

  // Text pixels: some of the label's rectangle in its colour, most not.
  for (const char* name : {"stickmanKilledText", "currencyText"}) {
    const TextLabel* label = On<TextLabel>(name);
    ASSERT_NE(label, nullptr) << name;
    const double ink =
        frame.Share(RectOf(name), [&](glm::ivec4 p) { return NearColor(p, label->color, 40); });
    EXPECT_GT(ink, 0.03) << name << " shows no text";
    EXPECT_LT(ink, 0.6) << name << " is a block of colour, not text";
  }

  // Icons are drawn as their shapes, not as blocks of colour.
  for (const char* name : {"DNAIcon", "sizeBoostLogo", "moveHoleLogo"}) {
    const Image* icon = On<Image>(name);
    ASSERT_NE(icon, nullptr) << name;
    // The boosts' buttons come with the game's progress.
    if (!icon->gameObject().activeInHierarchy()) continue;
    const double ink =
        frame.Share(RectOf(name), [&](glm::ivec4 p) { return NearColor(p, icon->color, 40); });
    EXPECT_GT(ink, 0.1) << name << " is not drawn";
    EXPECT_LT(ink, 0.7) << name << " is drawn as a block";
  }

  const Camera* camera = Renderer::MainCamera(platform());
  ASSERT_NE(camera, nullptr);
  // Sky beside the field, under the HUD.
  const glm::vec2 sky(frame.width() * 0.04f, frame.height() * 0.75f);
  EXPECT_GT(frame.Share(Around(sky, 4),
                        [&](glm::ivec4 p) { return NearColor(p, camera->backgroundColor, 3); }),
            0.95);

  // Bare walkway left of the pit, then the figures: each shows something that is neither
  // the walkway nor a shadow on it.
  const glm::ivec4 ground = frame.At(OnScreen({-4.0f, 0.8f, -1.2f}));
  EXPECT_GT(Difference(ground, glm::ivec4(camera->backgroundColor * 255.0f)), 60)
      << "the walkway is drawn";
  const glm::ivec4 shadow(glm::vec3(ground) * 0.7f, 255);
  const std::vector<glm::vec2> agents = AgentsOnScreen(c.agentMesh);
  ASSERT_GE(agents.size(), 100u) << "a fresh game fills the field";
  std::size_t seen = 0;
  for (const glm::vec2 a : agents) {
    const glm::ivec4 p = frame.At(a + glm::vec2(0.0f, 2.0f));
    if (Difference(p, ground) > 60 && Difference(p, shadow) > 60) ++seen;
  }
  EXPECT_GT(seen, agents.size() * 3 / 4) << seen << " of " << agents.size() << " figures drawn";
}

INSTANTIATE_TEST_SUITE_P(Scenes, FirstScene,
                         ::testing::Values(StartCase{"", "Main", "agent", true},
                                           StartCase{"Main_Cats", "Main_Cats", "agent_cat", false}),
                         [](const auto& param) { return std::string(param.param.scene); });

// A long label breaks into lines inside its box rather than shrinking to one tiny line.
TEST_F(WindowGameStart, TutorialTextWrapsInsideItsBox) {
  Open();
  Play(0.8);
  const TextLabel* text = On<TextLabel>("TutoText");
  ASSERT_NE(text, nullptr);
  ASSERT_TRUE(text->gameObject().activeInHierarchy()) << "a fresh game opens with the tutorial";
  const ScreenRect r = RectOf("TutoText");
  const auto ink = [&](glm::ivec4 p) { return NearColor(p, text->color, 60); };
  int top = -1, bottom = -1;
  for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y) {
    if (frame.Share({{r.min.x, static_cast<float>(y)}, {r.max.x, static_cast<float>(y + 1)}}, ink) >
        0.0) {
      if (bottom < 0) bottom = y;
      top = y;
    }
  }
  const float fontPixels =
      text->fontSize * UILayout::ScaleFactor(text->gameObject(), platform().screen);
  EXPECT_GT(static_cast<float>(top - bottom), 2.0f * fontPixels)
      << "the text stands on several lines";
  EXPECT_GT(frame.Share(r, ink), 0.04) << "at its own size";
}

TEST_F(WindowGameStart, FingerHeldOnTheCrowdSendsItIntoThePit) {
  Open();
  script->Tap(0.5, "TutoNextButton");
  glm::vec2 crowd{0.0f};
  script->At(0.9, [&] {
    // The middle of the crowd's front rows, nearest the pit.
    const std::vector<glm::vec2> agents = AgentsOnScreen("agent");
    if (agents.empty()) return;
    float front = agents[0].y;
    for (const glm::vec2 a : agents) front = std::min(front, a.y);
    crowd = {static_cast<float>(platform().screen.width) * 0.5f, front + 10.0f};
    platform().input.TouchDown(FingerScript::kFinger, crowd);
  });
  std::size_t mostWalking = 0;
  Play(3.0, [&](double) {
    // The figures near the finger walk: their animators swing the legs.
    std::vector<Animator*> animators;
    platform().scenes.activeScene().FindComponents(animators);
    const auto walking = static_cast<std::size_t>(
        std::count_if(animators.begin(), animators.end(),
                      [](const Animator* a) { return a->GetBool("isWalking"); }));
    mostWalking = std::max(mostWalking, walking);
  });
  ASSERT_GT(crowd.y, 0.0f);
  EXPECT_GE(mostWalking, 3u);
  const TextLabel* humans = On<TextLabel>("stickmanKilledText");
  ASSERT_NE(humans, nullptr);
  EXPECT_NE(humans->text, "1/7 Billion") << "no human went down the pit";
  const TextLabel* currency = On<TextLabel>("currencyText");
  EXPECT_NE(currency->text, "0");
}

TEST_F(WindowGameStart, TappingTheShopButtonOpensTheShop) {
  Open();
  script->Tap(0.8, "TutoNextButton");
  script->Tap(1.2, "shopButton");
  Play(2.2);

  GameObject* shop = platform().scenes.Find("ShopUI", true);
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(shop->activeInHierarchy());
  const Image* panel = On<Image>("ShopPanel");
  ASSERT_NE(panel, nullptr);
  const ScreenRect r = RectOf("ShopPanel");
  EXPECT_GT(r.max.x - r.min.x, frame.width() * 0.8f) << "the pop-up has opened to its full size";
  // In the panel's margin, clear of its buttons: the panel over the dimmed field.
  const glm::ivec4 p = frame.At(glm::vec2(r.min.x + 6.0f, r.min.y + (r.max.y - r.min.y) * 0.1f));
  const float a = panel->color.a;
  for (int i = 0; i < 3; ++i) {
    const float low = panel->color[i] * a * 255.0f;
    const float high = low + (1.0f - a) * 0.45f * 255.0f;
    EXPECT_GE(p[i], low - 4.0f) << "channel " << i;
    EXPECT_LE(p[i], high + 4.0f) << "channel " << i;
  }
  // Beside the panel, the field is dimmed behind the shop.
  const Camera* camera = Renderer::MainCamera(platform());
  const glm::vec4 dimmed(glm::vec3(camera->backgroundColor) * 0.45f, 1.0f);
  EXPECT_TRUE(
      NearColor(frame.At(glm::vec2(frame.width() * 0.02f, frame.height() * 0.75f)), dimmed, 4));
}

}  // namespace
}  // namespace pitfolk::test
