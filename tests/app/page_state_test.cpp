// The browser page's state hook: the headless report plus where each button is on the page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_session.h"
#include "app/page_state.h"
#include "support/test_folders.h"

namespace pitfolk {
namespace {

TEST(PageState, ReportsTheSceneHudAndButtonsCountedFromTheTopOfThePage) {
  AppOptions o;
  o.headless = true;
  o.dataDir = (test::FreshTestDir("app-page-state") / "data").string();
  o.nowUnixSeconds = 1797933600.0;
  o.scene = "Main";
  o.screenWidth = 390;
  o.screenHeight = 844;
  GameSession session;
  std::string error;
  ASSERT_TRUE(session.Open(o, error)) << error;
  for (int i = 0; i < 30; ++i) session.loop().RunFrame(1.0f / 30.0f);

  const auto state = nlohmann::json::parse(PageState::Describe(session));
  EXPECT_EQ(state["scene"], "Main");
  EXPECT_TRUE(state["fields"].contains("numStickmanKilled"));
  EXPECT_TRUE(state["labels"].contains("stickmanKilledText"));
  EXPECT_EQ(state["screen"]["width"], 390);
  EXPECT_EQ(state["screen"]["height"], 844);
  // The shop button sits low on the screen: near the bottom of the page, inside it.
  ASSERT_TRUE(state["buttons"].contains("shopButton")) << state["buttons"].dump();
  const auto& shop = state["buttons"]["shopButton"];
  const double y = shop["y"], height = shop["height"], x = shop["x"], width = shop["width"];
  EXPECT_GT(y, 844.0 / 2.0);
  EXPECT_LE(y + height, 844.0 + 0.5);
  EXPECT_GT(width, 0.0);
  EXPECT_GT(height, 0.0);
  EXPECT_GE(x, 0.0);
  EXPECT_LE(x + width, 390.0 + 0.5);
  EXPECT_TRUE(shop["interactable"].get<bool>());
}

}  // namespace
}  // namespace pitfolk
