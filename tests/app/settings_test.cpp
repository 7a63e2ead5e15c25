// The settings behind the gear: each switch does what it says and is kept for the next start;
// the save goes out to a dated file and comes back after a confirmation, with the import's
// checks; a tap on what the DNA does not cover answers.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/folder_save_transfer.h"
#include "game/economy/price_formula.h"
#include "game/economy/shop_manager.h"
#include "game/flow/main_scene_manager.h"
#include "game/settings/settings_panel.h"
#include "game/state/game_state.h"
#include "game/state/save_keys.h"
#include "game/state/split_count.h"
#include "large_number/count_display.h"
#include "large_number/large_number.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "support/play_scene_test.h"

namespace pitfolk::test {
namespace {

class Settings : public PlaySceneTest {
 protected:
  Settings() {
    exports = dataDir + "/exports";
    std::filesystem::create_directories(exports);
    transfer = std::make_unique<FolderSaveTransfer>(exports);
    platform->saveTransfer = transfer.get();
  }
  void Start(uint64_t humans = 20) {
    WriteKey(*store, save_keys::kAtLeastOneKilled, 1);
    SplitCount::Save(*store, save_keys::kHumanCount, humans);
    Register();
    ASSERT_TRUE(platform->scenes.LoadSceneNow("Main"));
    Seconds(0.5);
  }
  // The scene opened again, as the next start of the game.
  void Restart() {
    ASSERT_TRUE(platform->scenes.LoadSceneNow("Main"));
    Seconds(0.5);
  }
  SettingsPanel& settings() { return *platform->scenes.FindFirstComponent<SettingsPanel>(); }
  std::string Caption(const std::string& button) {
    GameObject* text = Named(button).FindChild("Text");
    return text != nullptr ? text->GetComponent<TextLabel>()->text : std::string();
  }
  std::string Status() { return Named("SettingsStatusText").GetComponent<TextLabel>()->text; }
  // A finger's tap at the centre of a button.
  void TapOn(const std::string& button) {
    platform->input.TouchDown(0, UILayout::RectOf(Named(button), platform->screen).center());
    Frames(1);
    platform->input.TouchUp(0);
    Frames(1);
  }

  std::string exports;
  std::unique_ptr<FolderSaveTransfer> transfer;
};

TEST_F(Settings, TheGearOpensThePanelAndEachSwitchSaysAndKeepsItsState) {
  ASSERT_NO_FATAL_FAILURE(Start());
  TapOn("settingsButton");
  ASSERT_TRUE(Named("SettingsUI").activeSelf());
  EXPECT_EQ(Caption("SettingsSoundButton"), "Sound: On");
  EXPECT_EQ(Caption("SettingsHapticsButton"), "Vibration: Off");

  TapOn("SettingsSoundButton");
  EXPECT_FALSE(platform->audio.enabled());
  EXPECT_EQ(Caption("SettingsSoundButton"), "Sound: Off");
  TapOn("SettingsHapticsButton");
  EXPECT_TRUE(msm().state->hapticsActivated);
  EXPECT_EQ(Caption("SettingsHapticsButton"), "Vibration: On");
  EXPECT_FALSE(Named("hapticsOffMark").activeSelf());
  TapOn("SettingsBadgeButton");
  EXPECT_FALSE(Named("CrossPromoBadge").activeInHierarchy());
  TapOn("SettingsCloseButton");
  EXPECT_FALSE(Named("SettingsUI").activeSelf());

  // The next start: all three as the player left them.
  ASSERT_NO_FATAL_FAILURE(Restart());
  EXPECT_FALSE(platform->audio.enabled());
  EXPECT_TRUE(msm().state->hapticsActivated) << "vibration is remembered as sound is";
  EXPECT_FALSE(Named("hapticsOffMark").activeSelf());
  EXPECT_FALSE(Named("CrossPromoBadge").activeInHierarchy());
  TapOn("settingsButton");
  EXPECT_EQ(Caption("SettingsHapticsButton"), "Vibration: On");
  EXPECT_EQ(Caption("SettingsBadgeButton"), "\"More games\" badge: Hidden");
}

TEST_F(Settings, TheHudVibrationButtonIsRememberedAcrossAStart) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_FALSE(msm().state->hapticsActivated);
  TapOn("hapticsButton");
  ASSERT_TRUE(msm().state->hapticsActivated);
  ASSERT_NO_FATAL_FAILURE(Restart());
  EXPECT_TRUE(msm().state->hapticsActivated);
  TapOn("hapticsButton");
  ASSERT_NO_FATAL_FAILURE(Restart());
  EXPECT_FALSE(msm().state->hapticsActivated);
  EXPECT_TRUE(Named("hapticsOffMark").activeSelf());
}

TEST_F(Settings, TheSaveGoesOutToADatedFileAndComesBackAfterAConfirmation) {
  ASSERT_NO_FATAL_FAILURE(Start(1234));
  WriteKey(*store, save_keys::kCouplesOwned, 7);
  TapOn("settingsButton");
  TapOn("SettingsExportButton");
  // The fixture's clock stands at 2027-01-15 08:00 UTC.
  const std::string date = "2027-01-15";
  const std::string file = exports + "/pitfolk-save-" + date + ".json";
  EXPECT_EQ(Status(), "Saved to " + file);
  ASSERT_TRUE(std::filesystem::exists(file));
  // The player's save is theirs alone, as `prefs export` writes it.
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // A second export the same day keeps the first.
  TapOn("SettingsExportButton");
  EXPECT_TRUE(std::filesystem::exists(exports + "/pitfolk-save-" + date + "-2.json"));

  // The game goes on, then the player brings the export back.
  SplitCount::Save(*store, save_keys::kHumanCount, 99999);
  WriteKey(*store, save_keys::kCouplesOwned, 1);
  TapOn("SettingsImportButton");
  ASSERT_TRUE(Named("ImportConfirmUI").activeSelf());
  EXPECT_FALSE(Named("SettingsUI").activeSelf()) << "one screen at a time";
  const std::string asked = Named("ImportConfirmText").GetComponent<TextLabel>()->text;
  EXPECT_NE(asked.find("pitfolk-save-" + date + "-2.json"), std::string::npos) << asked;
  EXPECT_NE(asked.find("Population 1234."), std::string::npos) << asked;
  // Nothing changes before the confirmation.
  EXPECT_EQ(ReadKey(*store, save_keys::kCouplesOwned), 1);
  TapOn("ImportConfirmButton");
  Seconds(0.5);
  EXPECT_EQ(ReadKey(*store, save_keys::kCouplesOwned), 7);
  EXPECT_EQ(SplitCount::Load(*store, save_keys::kHumanCount, &log), 1234u);
  EXPECT_EQ(msm().state->numStickmanKilled, 1234u) << "the imported game is the one played";
  EXPECT_EQ(Logged("Save imported from pitfolk-save-" + date + "-2.json"), 1);
}

TEST_F(Settings, ABadOrMissingSaveIsRefusedWithItsReasonAndChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(Start(500));
  TapOn("settingsButton");
  TapOn("SettingsImportButton");
  EXPECT_EQ(Status().rfind("Not imported: no saved game", 0), 0u) << Status();
  {
    std::ofstream bad(exports + "/pitfolk-save-2030-01-01.json");
    bad << R"({"couplesOwned": {"kind": "int", "value": "three"}})";
  }
  TapOn("SettingsImportButton");
  EXPECT_FALSE(Named("ImportConfirmUI").activeSelf());
  EXPECT_NE(Status().find("pitfolk-save-2030-01-01.json"), std::string::npos) << Status();
  EXPECT_NE(Status().find("couplesOwned"), std::string::npos) << Status();
  EXPECT_EQ(SplitCount::Load(*store, save_keys::kHumanCount, &log), 500u);
  // Cancelled, a good one changes nothing either.
  {
    std::ofstream good(exports + "/pitfolk-save-2030-01-02.json");
    good << R"({"couplesOwned": {"kind": "int", "value": 3}})";
  }
  TapOn("SettingsImportButton");
  ASSERT_TRUE(Named("ImportConfirmUI").activeSelf());
  TapOn("ImportCancelButton");
  EXPECT_TRUE(Named("SettingsUI").activeSelf());
  EXPECT_EQ(ReadKey(*store, save_keys::kCouplesOwned), 0);
}

TEST_F(Settings, ATapOnWhatTheDnaDoesNotCoverShakesBuzzesAndSaysSo) {
  ASSERT_NO_FATAL_FAILURE(Start());
  TapOn("shopButton");
  ASSERT_TRUE(Named("ShopUI").activeSelf());
  const int buzzes = platform->audio.played(SoundCue::Refused);
  TapOn("buyFactoryButton");
  EXPECT_EQ(platform->audio.played(SoundCue::Refused), buzzes + 1);
  ASSERT_TRUE(Named("ShopMessageText").activeSelf());
  EXPECT_EQ(Named("ShopMessageText").GetComponent<TextLabel>()->text, "Not enough DNA");
  EXPECT_EQ(ReadKey(*store, save_keys::kFactoriesOwned), 0);
  // The button swings and comes back to its place.
  Frames(2);
  Seconds(1.0);
  EXPECT_EQ(Named("buyFactoryButton").GetComponent<UIRect>()->anchoredPosition,
            glm::vec2(0.0f, -190.0f));
  Seconds(1.0);
  EXPECT_FALSE(Named("ShopMessageText").activeSelf());
}

// "×10" with DNA for one bought one and said nothing: the bulk buys say how many they buy and
// what that costs, "×10" only buys ten, and a buy says what it bought.
TEST_F(Settings, BulkBuysSayHowManyTheyBuyWhatItCostsAndWhatTheyBought) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ShopManager& shop = *platform->scenes.FindFirstComponent<ShopManager>();
  const float p = shop.priceAugmentation;
  uint64_t three = 0;
  for (int n = 0; n < 3; ++n) three += PriceFormula::Price(80.0f, p, n);
  msm().state->currency = three + PriceFormula::Price(80.0f, p, 3) - 1;
  TapOn("shopButton");
  Frames(1);
  const auto text = [this](const std::string& button, const char* child) {
    return Named(button).FindChild(child)->GetComponent<TextLabel>()->text;
  };
  EXPECT_EQ(text("buyCoupleMaxButton", "Text"),
            "\xC3\x97"
            "3");
  std::string cost;
  LargeNumber ln;
  CountDisplay::Show(three, cost, ln, ShopManager::kPricePlainMax, ShopManager::kPriceDecimals);
  EXPECT_EQ(text("buyCoupleMaxButton", "Cost"), cost);
  EXPECT_FALSE(Named("buyCoupleX10Button").GetComponent<Button>()->interactable)
      << "ten are not covered";
  // A tap on it buys nothing and says why.
  TapOn("buyCoupleX10Button");
  EXPECT_EQ(ReadKey(*store, save_keys::kCouplesOwned), 0);
  EXPECT_EQ(Named("ShopMessageText").GetComponent<TextLabel>()->text, "Not enough DNA");
  TapOn("buyCoupleMaxButton");
  EXPECT_EQ(ReadKey(*store, save_keys::kCouplesOwned), 3);
  EXPECT_EQ(Named("ShopMessageText").GetComponent<TextLabel>()->text,
            "Bought 3 couples for " + cost + " DNA");
  EXPECT_EQ(Named("infoTextCouplesOwned").GetComponent<TextLabel>()->text.rfind("3 couples", 0),
            0u);
}

}  // namespace
}  // namespace pitfolk::test
