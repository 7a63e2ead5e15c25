// The screens of a play scene on a 1080 x 1920 canvas: the HUD, the shop, the tutorial, the
// recap, the objective and fever screens, the moving-hole pop-ups, the reward wheel, the
// no-internet pop-up and the final summary. Objects carry the names the game code uses.
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "game_flow/progress_bar_ui.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "scenes/play_scene_builder.h"
#include "scenes/ui_factory.h"

namespace pitfolk {

namespace {
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kBottom{0.5f, 0.0f};
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kLeft{0.0f, 0.5f};
constexpr glm::vec2 kRight{1.0f, 0.5f};
constexpr glm::vec2 kTopRight{1.0f, 1.0f};
constexpr glm::vec2 kDialog{900.0f, 1100.0f};
constexpr glm::vec2 kWideButton{420.0f, 140.0f};
constexpr glm::vec2 kRoundButton{170.0f, 170.0f};
constexpr glm::vec2 kSmallButton{120.0f, 120.0f};
constexpr float kTitleFont = 64.0f;
constexpr float kTextFont = 46.0f;
constexpr glm::vec4 kClear{0.0f, 0.0f, 0.0f, 0.55f};
constexpr glm::vec4 kWhite{1.0f};
}  // namespace

void PlaySceneBuilder::BuildScreens() {
  UiFactory ui(scene_);
  GameObject& canvas = ui.Canvas("Canvas");
  BuildHud(canvas);
  BuildShop(canvas);
  BuildPopUps(canvas);
  BuildRewardWheel(canvas);
}

void PlaySceneBuilder::BuildHud(GameObject& canvas) {
  UiFactory ui(scene_);
  const auto& u = data_.ui;
  GameObject& game = ui.Group(canvas, "GameUI", kCentre, {0.0f, 0.0f}, {1080.0f, 1920.0f});
  game.SetActive(false);

  // First child: the part the development key "h" hides.
  GameObject& top = ui.Panel(game, "HUDTop", kTop, {0.0f, -150.0f}, {1080.0f, 300.0f},
                             glm::vec4(u.panelColor.r, u.panelColor.g, u.panelColor.b, 0.45f));
  ui.Label(top, "stickmanKilledText", kTop, {0.0f, -60.0f}, {1000.0f, 90.0f}, "1/7 Billion",
           72.0f, u.hudTextColor);
  ui.Picture(top, "DNAIcon", kTop, {-170.0f, -150.0f}, {64.0f, 64.0f}, "dna", u.accentColor);
  ui.Label(top, "currencyText", kTop, {40.0f, -150.0f}, {360.0f, 70.0f}, "0", 56.0f,
           u.accentColor);
  ui.Label(top, "numStickmanInstantiatedPerSecText", kTop, {-60.0f, -230.0f}, {300.0f, 56.0f}, "0",
           42.0f, u.hudTextColor);
  ui.Label(top, "PerSecondCaption", kTop, {150.0f, -230.0f}, {200.0f, 56.0f}, "/ sec", 42.0f,
           u.hudTextColor);
  ui.Label(game, "objectiveText", kTop, {0.0f, -340.0f}, {900.0f, 60.0f}, "", 44.0f,
           u.hudTextColor);
  GameObject& marks = ui.Group(game, "ObjectiveMarks", kTop, {0.0f, -410.0f}, {960.0f, 60.0f});
  const float step = 70.0f;
  const float first = -0.5f * step * static_cast<float>(data_.listObjectives.size() - 1);
  for (std::size_t i = 0; i < data_.listObjectives.size(); ++i) {
    Image& mark = ui.Picture(marks, "ObjectiveMark" + std::to_string(i), kCentre,
                             {first + step * static_cast<float>(i), 0.0f}, {56.0f, 56.0f}, "star",
                             u.accentColor);
    mark.gameObject().SetActive(false);
  }

  Button& shopButton = ui.MakeButton(game, "shopButton", kBottom, {0.0f, 150.0f}, {320.0f, 160.0f},
                                     u.shopTitle, u.buttonColor, u.textColor);
  // Beside the button, pointing at it; shown when buying is all that is left to do.
  Image& shopHint = ui.Picture(shopButton.gameObject(), "shopHintHand", kRight, {110.0f, 0.0f},
                               {150.0f, 150.0f}, "hand", kWhite);
  shopHint.gameObject().transform().SetLocalRotation(
      glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
  shopHint.gameObject().SetActive(false);

  Button& fever = ui.MakeButton(game, "feverButton", kRight, {-120.0f, -350.0f}, kRoundButton,
                                "FEVER", data_.controller.feverColor, u.textColor);
  fever.gameObject().GetComponent<Image>()->fillDirection = FillDirection::Radial;
  fever.gameObject().SetActive(false);

  Button& size = ui.MakeButton(game, "sizeBoostButton", kLeft, {120.0f, 0.0f}, kRoundButton, "",
                               data_.controller.originalColorSizeBoosteButton, u.textColor);
  ui.Picture(size.gameObject(), "sizeBoostLogo", kCentre, {0.0f, 10.0f}, {110.0f, 110.0f}, "x2",
             kWhite);
  ui.Picture(size.gameObject(), "sizeBoostRVIcon", kTopRight, {-20.0f, -20.0f}, {56.0f, 56.0f},
             "video", kWhite)
      .gameObject()
      .SetActive(false);
  ui.Label(size.gameObject(), "sizeBoostTimer", kBottom, {0.0f, -30.0f}, {200.0f, 50.0f}, "", 38.0f,
           u.hudTextColor);
  ui.Label(size.gameObject(), "sizeBoostTimer4mins", kBottom, {0.0f, -30.0f}, {200.0f, 50.0f}, "",
           38.0f, u.accentColor);
  ui.Picture(game, "fingerTutoSizeBoost", kLeft, {260.0f, -60.0f}, {120.0f, 120.0f}, "hand", kWhite)
      .gameObject()
      .SetActive(false);
  ui.Label(game, "textTutoSizeBoost", kLeft, {420.0f, 90.0f}, {520.0f, 100.0f},
           "Tap to double every human!", 40.0f, u.hudTextColor)
      .gameObject()
      .SetActive(false);

  Button& move = ui.MakeButton(game, "moveHoleButton", kLeft, {120.0f, -240.0f}, kRoundButton, "",
                               data_.controller.originalColorMoveHoleButton, u.textColor);
  ui.Picture(move.gameObject(), "moveHoleLogo", kCentre, {0.0f, 10.0f}, {110.0f, 110.0f}, "hole",
             kWhite);
  ui.Picture(move.gameObject(), "moveHoleRVIcon", kTopRight, {-20.0f, -20.0f}, {56.0f, 56.0f},
             "video", kWhite)
      .gameObject()
      .SetActive(false);
  ui.Label(move.gameObject(), "moveHoleTimer", kBottom, {0.0f, -30.0f}, {200.0f, 50.0f}, "", 38.0f,
           u.hudTextColor);
  ui.Picture(game, "fingerTutoMoveHole", kLeft, {260.0f, -300.0f}, {120.0f, 120.0f}, "hand", kWhite)
      .gameObject()
      .SetActive(false);
  // High above the field, so it never covers the hole it speaks of.
  ui.Label(game, "textTutoMoveHole", kTop, {0.0f, -480.0f}, {760.0f, 100.0f},
           "Touch the hole and drag it over the crowd!", 40.0f, u.hudTextColor)
      .gameObject()
      .SetActive(false);

  ui.MakeButton(game, "settingsButton", kTopRight, {-80.0f, -380.0f}, kSmallButton, "Set",
                u.buttonColor, u.textColor);
  ui.MakeButton(game, "GDPRButton", kTopRight, {-80.0f, -520.0f}, kSmallButton, "Priv",
                u.buttonColor, u.textColor);
  Button& haptics = ui.MakeButton(game, "hapticsButton", kTopRight, {-80.0f, -660.0f},
                                  kSmallButton, "Vib", u.buttonColor, u.textColor);
  // Shown while haptics are off, as they are at every scene start.
  ui.Picture(haptics.gameObject(), "hapticsOffMark", kCentre, {0.0f, 0.0f}, {100.0f, 100.0f},
             "cross", glm::vec4(1.0f, 0.3f, 0.3f, 1.0f));

  GameObject& alert =
      ui.Panel(game, "fleeingAlertUI", kTop, {0.0f, -500.0f}, {700.0f, 110.0f}, u.accentColor);
  ui.Label(alert, "FleeingAlertText", kCentre, {0.0f, 0.0f}, {680.0f, 100.0f},
           "One is running away! Push it back!", 40.0f, glm::vec4(0.1f, 0.1f, 0.1f, 1.0f));
  alert.SetActive(false);

  // Its fingertip on the front rows of the crowd, where a hold starts them walking.
  ui.Picture(canvas, "handUI", {0.5f, 0.44f}, {40.0f, 0.0f}, {180.0f, 180.0f}, "hand", kWhite)
      .gameObject()
      .SetActive(false);
}

void PlaySceneBuilder::BuildShop(GameObject& canvas) {
  UiFactory ui(scene_);
  const auto& u = data_.ui;
  const auto& shopColors = data_.shop;
  GameObject& shop = ui.Screen(canvas, "ShopUI", kClear);
  shop.SetActive(false);
  GameObject& panel = ui.Panel(shop, "ShopPanel", {0.5f, 0.45f}, {0.0f, 0.0f}, {1000.0f, 1300.0f},
                               u.panelColor);
  ui.Label(panel, "ShopTitle", kTop, {0.0f, -70.0f}, {600.0f, 90.0f}, u.shopTitle, kTitleFont,
           u.textColor);
  ui.MakeButton(panel, "ShopCloseButton", kTopRight, {-70.0f, -70.0f}, {100.0f, 100.0f}, "X",
                u.buttonColor, u.textColor);
  const char* tabs[3] = {"buildTab", "speedUpTab", "statsTab"};
  const char* tabCaptions[3] = {"Build", "Speed up", "Stats"};
  for (int i = 0; i < 3; ++i) {
    ui.MakeButton(panel, tabs[i], kTop, {-320.0f + 320.0f * static_cast<float>(i), -190.0f},
                  {300.0f, 100.0f}, tabCaptions[i], shopColors.normalColorTab, u.textColor);
  }

  GameObject& build = ui.Group(panel, "buildContent", kCentre, {0.0f, -100.0f}, {940.0f, 1000.0f});
  GameObject& speed =
      ui.Group(panel, "speedUpContent", kCentre, {0.0f, -100.0f}, {940.0f, 1000.0f});
  GameObject& stats = ui.Group(panel, "statsContent", kCentre, {0.0f, -100.0f}, {940.0f, 1000.0f});
  speed.SetActive(false);
  stats.SetActive(false);

  const char* buy[3] = {"buyCoupleButton", "buyLaboratoryButton", "buyFactoryButton"};
  const char* prices[3] = {"couplePriceText", "laboratoryPriceText", "factoryPriceText"};
  const char* owned[3] = {"infoTextCouplesOwned", "infoTextLaboratoriesOwned",
                          "infoTextFactoriesOwned"};
  const char* upgrades[3] = {"productivityCoupleButton", "productivityLaboratoryButton",
                             "productivityFactoryButton"};
  const char* free[3] = {"FreePurchaseUpgradeCouple", "FreePurchaseUpgradeLaboratory",
                         "FreePurchaseUpgradeFactory"};
  for (int i = 0; i < 3; ++i) {
    const float y = 330.0f - 260.0f * static_cast<float>(i);
    const std::string caption = data_.buildings[static_cast<std::size_t>(i)].caption;
    Button& b = ui.MakeButton(build, buy[i], kCentre, {0.0f, y}, {860.0f, 220.0f}, caption,
                              u.buttonColor, u.textColor);
    ui.Label(b.gameObject(), prices[i], kRight, {-150.0f, -60.0f}, {260.0f, 60.0f}, "",
             kTextFont, shopColors.priceColorActive);
    // Five rows on the speed-up page: the three buildings, auto jump, the finger.
    const float speedY = 400.0f - 200.0f * static_cast<float>(i);
    Button& up = ui.MakeButton(speed, upgrades[i], kCentre, {0.0f, speedY}, {860.0f, 170.0f},
                               caption + " speed up", u.buttonColor, u.textColor);
    ui.Picture(up.gameObject(), free[i], kTopRight, {-30.0f, -30.0f}, {70.0f, 70.0f}, "video",
               kWhite)
        .gameObject()
        .SetActive(false);
    ui.Label(stats, owned[i], kCentre, {0.0f, y}, {860.0f, 80.0f}, "", kTextFont, u.textColor);
  }
  Button& finger = ui.MakeButton(speed, "productivityFingerButton", kCentre, {0.0f, -400.0f},
                                 {860.0f, 170.0f}, "Finger speed up", u.buttonColor, u.textColor);
  ui.Picture(finger.gameObject(), "FreePurchaseUpgradeFinger", kTopRight, {-30.0f, -30.0f},
             {70.0f, 70.0f}, "video", kWhite)
      .gameObject()
      .SetActive(false);
  Button& jump = ui.MakeButton(speed, "AutoJumpButton", kCentre, {0.0f, -200.0f}, {860.0f, 170.0f},
                               "Auto jump", u.buttonColor, u.textColor);
  ui.Label(jump.gameObject(), "autoJumpText", kRight, {-150.0f, -50.0f}, {260.0f, 60.0f}, "",
           kTextFont, shopColors.priceColorActive);
  ui.MakeButton(stats, "statsButton", kCentre, {0.0f, -400.0f}, kWideButton, "Back to play",
                u.buttonColor, u.textColor);
}

void PlaySceneBuilder::BuildPopUps(GameObject& canvas) {
  UiFactory ui(scene_);
  const auto& u = data_.ui;
  auto dialog = [&](const std::string& name, const std::string& title) -> GameObject& {
    GameObject& screen = ui.Screen(canvas, name, kClear);
    screen.SetActive(false);
    GameObject& panel = ui.Panel(screen, name + "Panel", kCentre, {0.0f, 0.0f}, kDialog,
                                 u.panelColor);
    ui.Label(panel, name + "Title", kTop, {0.0f, -110.0f}, {820.0f, 150.0f}, title, kTitleFont,
             u.textColor);
    return panel;
  };

  GameObject& tuto = dialog("TutoUI", "How to play");
  ui.Label(tuto, "TutoText", kCentre, {0.0f, 80.0f}, {800.0f, 500.0f}, u.tutorialText, kTextFont,
           u.textColor);
  ui.MakeButton(tuto, "TutoNextButton", kBottom, {0.0f, 140.0f}, kWideButton, "Next",
                u.buttonColor, u.textColor);

  GameObject& recap = dialog("RecapUI", u.recapTitle);
  ui.Label(recap, "stickmanCreated", kCentre, {0.0f, 250.0f}, {800.0f, 120.0f}, "", 88.0f,
           u.accentColor);
  // Rows of the objectives reached while away.
  for (int row = 1; row <= 2; ++row) {
    const std::string n = row == 1 ? "first" : "second";
    GameObject& r = ui.Group(recap, n + "ObjectiveUI", kCentre,
                             {0.0f, 60.0f - 150.0f * static_cast<float>(row - 1)}, {800.0f, 130.0f});
    ui.Label(r, "humansCreatedRecapUI" + std::to_string(row), kLeft, {200.0f, 0.0f},
             {380.0f, 100.0f}, "", kTextFont, u.accentColor);
    ui.Label(r, n + "ObjectiveUIText", kRight, {-200.0f, 0.0f}, {380.0f, 100.0f}, "", kTextFont,
             u.textColor);
    r.SetActive(false);
  }
  ui.MakeButton(recap, "RecapCloseButton", kBottom, {0.0f, 140.0f}, kWideButton, "Collect",
                u.buttonColor, u.textColor);

  GameObject& objective = dialog("ObjectiveAchievedUI", u.objectiveTitle);
  ui.Label(objective, "humansCreated", kCentre, {0.0f, 150.0f}, {800.0f, 120.0f}, "", 88.0f,
           u.accentColor);
  ui.Label(objective, "objectiveCompletedPlaying", kCentre, {0.0f, 0.0f}, {800.0f, 100.0f}, "",
           kTextFont, u.textColor);
  ui.MakeButton(objective, "ObjectiveAchievedCloseButton", kBottom, {0.0f, 140.0f}, kWideButton,
                "Great!", u.buttonColor, u.textColor);

  GameObject& fever = dialog("FeverPopUp", "Fever!");
  ui.Label(fever, "FeverOfferText", kCentre, {0.0f, 100.0f}, {800.0f, 300.0f}, u.feverOfferText,
           kTextFont, u.textColor);
  ui.MakeButton(fever, "YesButtonDoubleUpFever", kBottom, {0.0f, 320.0f}, kWideButton, "Watch",
                u.buttonColor, u.textColor);
  // Shown late by the fever pop-up, so the offer is seen first.
  ui.MakeButton(fever, "noThanksButton", kBottom, {0.0f, 140.0f}, kWideButton, "No thanks",
                u.panelColor, u.textColor)
      .gameObject()
      .SetActive(false);

  GameObject& internet = dialog("InternetErrorPopUp", "No connection");
  ui.Label(internet, "InternetErrorText", kCentre, {0.0f, 0.0f}, {800.0f, 400.0f},
           u.internetErrorText, kTextFont, u.textColor);

  GameObject& moveResult = dialog("MovingHoleFinalPopUp", "The hole swallowed");
  ui.Label(moveResult, "amountEarnedText", kCentre, {0.0f, 230.0f}, {800.0f, 120.0f}, "", 88.0f,
           u.accentColor);
  ui.Label(moveResult, "humans10xText", kCentre, {0.0f, 60.0f}, {800.0f, 100.0f}, "", kTextFont,
           u.textColor);
  ui.MakeButton(moveResult, "x10MoveHoleButton", kBottom, {0.0f, 320.0f}, kWideButton, "x10 video",
                u.buttonColor, u.textColor);
  ui.MakeButton(moveResult, "noThanksMovingHole", kBottom, {0.0f, 140.0f}, kWideButton,
                "No thanks", u.panelColor, u.textColor);

  GameObject& tenfold = dialog("x10MoveHolePopUp", "Ten times!");
  ui.Label(tenfold, "humans10xConfirmedText", kCentre, {0.0f, 100.0f}, {800.0f, 120.0f}, "", 88.0f,
           u.accentColor);
  ui.MakeButton(tenfold, "x10MoveHoleCloseButton", kBottom, {0.0f, 140.0f}, kWideButton, "Collect",
                u.buttonColor, u.textColor);

  GameObject& success = dialog("SuccesUI", u.successTitle);
  GameObject& bar = ui.Group(success, "ProgressBar", kCentre, {0.0f, 60.0f}, {760.0f, 80.0f});
  ui.Panel(bar, "ProgressBack", kCentre, {0.0f, 0.0f}, {600.0f, 50.0f},
           glm::vec4(0.0f, 0.0f, 0.0f, 0.4f));
  Image& fill = ui.Picture(bar, "uiFillImage", kCentre, {0.0f, 0.0f}, {600.0f, 50.0f}, "",
                           u.accentColor);
  TextLabel& start = ui.Label(bar, "uiStartText", kLeft, {40.0f, 0.0f}, {80.0f, 70.0f}, "", 44.0f,
                              u.textColor);
  TextLabel& end = ui.Label(bar, "uiEndText", kRight, {-40.0f, 0.0f}, {80.0f, 70.0f}, "", 44.0f,
                            u.textColor);
  bar.AddComponent<ProgressBarUI>(&fill, &start, &end);
  ui.MakeButton(success, "SuccesCloseButton", kBottom, {0.0f, 140.0f}, kWideButton, "New game",
                u.buttonColor, u.textColor);
}

void PlaySceneBuilder::BuildRewardWheel(GameObject& canvas) {
  UiFactory ui(scene_);
  const auto& u = data_.ui;
  GameObject& wheel = ui.Screen(canvas, "RewardWheel", kClear);
  wheel.SetActive(false);
  GameObject& parent = ui.Group(wheel, "wheelParent", {0.5f, 0.55f}, {0.0f, 0.0f},
                                {800.0f, 800.0f});
  ui.Picture(parent, "WheelDisc", kCentre, {0.0f, 0.0f}, {800.0f, 800.0f}, "wheel", kWhite);
  const std::size_t n = data_.wheelElementType.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Segments on a circle, the first one under the pointer at the top.
    const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    const glm::vec2 at{280.0f * std::sin(angle), 280.0f * std::cos(angle)};
    GameObject& segment =
        ui.Group(parent, "WheelSegment" + std::to_string(i), kCentre, at, {180.0f, 180.0f});
    const std::string& kind = data_.wheelElementType[i];
    ui.Picture(segment, "WheelIcon" + std::to_string(i), kCentre, {0.0f, 20.0f}, {110.0f, 110.0f},
               kind, kWhite);
    if (kind == "Money") {
      ui.Label(segment, "rewardQuantityText" + std::to_string(i), kCentre, {0.0f, -60.0f},
               {180.0f, 50.0f}, "", 36.0f, u.textColor);
    }
    objects_.wheelElement.push_back(&segment);
  }
  ui.Picture(wheel, "WheelPointer", {0.5f, 0.55f}, {0.0f, 430.0f}, {90.0f, 90.0f}, "pointer",
             u.accentColor);

  GameObject& popup = ui.Panel(wheel, "rewardPopup", {0.5f, 0.3f}, {0.0f, 0.0f}, {900.0f, 620.0f},
                               u.panelColor);
  popup.SetActive(false);
  ui.Label(popup, "rewardDescriptionText", kTop, {0.0f, -60.0f}, {820.0f, 70.0f}, "", kTextFont,
           u.textColor);
  ui.Label(popup, "rewardnameText", kTop, {0.0f, -150.0f}, {820.0f, 90.0f}, "", kTitleFont,
           u.accentColor);
  ui.Picture(popup, "rewardIcon", kCentre, {0.0f, 20.0f}, {140.0f, 140.0f}, "", kWhite);
  ui.MakeButton(popup, "respinButton", kBottom, {-220.0f, 90.0f}, {400.0f, 120.0f}, "Respin",
                u.buttonColor, u.textColor);
  ui.MakeButton(popup, "continueButton", kBottom, {220.0f, 90.0f}, {400.0f, 120.0f}, "Continue",
                u.buttonColor, u.textColor);
  ui.MakeButton(popup, "WheelNoThanksButton", kBottom, {220.0f, 90.0f}, {400.0f, 120.0f},
                "No thanks", u.panelColor, u.textColor)
      .gameObject()
      .SetActive(false);
}

}  // namespace pitfolk
