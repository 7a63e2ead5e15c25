// The screens of a play scene on a 1080 x 1920 canvas: the HUD, the shop, the tutorial, the
// recap, the objective and fever screens, the moving-hole pop-ups, the reward wheel, the
// no-internet pop-up and the final summary. Objects carry the names the game code uses.
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "game/economy/upgrades_manager.h"
#include "game/flow/game_manager.h"
#include "game/hud/hud_feedback.h"
#include "game/hud/progress_bar_ui.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_theme.h"
#include "scenes/play_scene_builder.h"
#include "scenes/ui_factory.h"

namespace pitfolk {

namespace {
// Builds the play scene's screens as one tree of widgets under a single canvas, taking places from
// the layout tables, and colours and many texts from the scene data, the theme and those tables.
// BuildScreens runs the section builders in a fixed order, then walks the canvas's direct children
// and queues the full-screen ones as dialogs, so a screen has to exist before that walk.
// BuildFeedback also needs BuildHud to have run, since it looks up the tutorial hand by name.
// Names are the main link between the sections and other code, while the wheel segments and the
// feedback widgets are also handed on as pointers.
constexpr glm::vec4 kClear = ui_theme::kScrim;
constexpr glm::vec4 kWhite{1.0f};

// "Next level ×2" for a speed-up multiplying by `factor`.
std::string NextLevelText(float factor, const char* what) {
  // Works in whole tenths, so the text has at most one decimal, and none when it would be zero:
  // 2.0 gives 20 and "2", 1.5 gives 15 and "1.5", 1.25 gives 12.5, rounded to 13 and "1.3".
  // Rounding rather than cutting off keeps a product that lands just under a whole number from
  // showing a tenth too little.
  const int tenths = static_cast<int>(std::lround(factor * 10.0f));
  std::string n = std::to_string(tenths / 10);
  if (tenths % 10 != 0) n += "." + std::to_string(tenths % 10);
  // The two escaped bytes are the UTF-8 form of the multiplication sign, so the text doesn't
  // depend on the encoding of the source file. The literal has to end right after them: a hex
  // escape takes in any hex digits that follow, so a digit typed there would become part of it.
  return std::string("Next level \xC3\x97") + n + " " + what;
}

// A label over the field on a dark rounded backing of its own box.
TextLabel& Backed(TextLabel& label) {
  // The backing sits on the label's own object, so it shares the label's box, and switching that
  // object off hides text and backing together. The label is returned so that callers can go on to
  // .gameObject().SetActive(false) in the same expression.
  auto& back = label.gameObject().AddComponent<Image>();
  back.sprite = "rounded";
  back.color = glm::vec4(0.05f, 0.07f, 0.12f, 0.72f);
  back.cornerRadius = 24.0f;
  return label;
}

// A label drawn from its left or right edge rather than centred.
TextLabel& Aligned(TextLabel& label, TextAlignment alignment) {
  label.alignment = alignment;
  return label;
}
}  // namespace

// The order of the calls is also the order in which the canvas gets its children: the HUD and its
// hint layer, the feedback layer, then the shop, the pop-ups and the wheel. The two layers are
// meant to lie under the pop-ups, so keep them ahead of the calls that make those.
void PlaySceneBuilder::BuildScreens() {
  UiFactory ui(scene_);
  GameObject& canvas = ui.Canvas("Canvas");
  BuildHud(canvas);
  BuildFeedback(canvas);
  BuildShop(canvas);
  BuildPopUps(canvas);
  BuildRewardWheel(canvas);
  // Every screen over the whole display takes its turn: one is shown at a time.
  auto& queue = canvas.AddComponent<DialogQueue>();
  // Only direct children of the canvas are looked at, so panels inside a screen, such as the
  // wheel's reward pop-up, get no turn of their own. A child counts as a screen when it has an
  // Image that blocks fingers and a stretched UIRect. GameUI is stretched as well, so giving it a
  // finger-blocking Image would put the whole HUD in the queue.
  for (GameObject* child : canvas.children()) {
    const auto* backdrop = child->GetComponent<Image>();
    const auto* rect = child->GetComponent<UIRect>();
    if (backdrop == nullptr || !backdrop->blocksFingers || rect == nullptr || !rect->stretch) {
      continue;
    }
    // The Dialog is added here and not by the section builders, so a new full-screen pop-up joins
    // the queue without further code, as long as it is made on the canvas before this loop.
    queue.Add(child->AddComponent<Dialog>());
  }
}

void PlaySceneBuilder::BuildHud(GameObject& canvas) {
  UiFactory ui(scene_);
  const auto& u = data_.ui;
  const ScreenLayout& l = layout_;
  // Elements placed by the table named `layoutName`.
  auto label = [&](GameObject& parent, const std::string& name, const std::string& layoutName,
                   const std::string& text, const glm::vec4& color) -> TextLabel& {
    const ScreenElement& e = l[layoutName];
    return ui.Label(parent, name, e.anchor, e.pos, e.size, text, e.font, color);
  };
  auto picture = [&](GameObject& parent, const std::string& name, const std::string& layoutName,
                     const std::string& sprite, const glm::vec4& color) -> Image& {
    const ScreenElement& e = l[layoutName];
    return ui.Picture(parent, name, e.anchor, e.pos, e.size, sprite, color);
  };
  auto button = [&](GameObject& parent, const std::string& name, const std::string& text,
                    const glm::vec4& color) -> Button& {
    // The name doubles as the key of the layout table, so renaming a button here means renaming
    // its table too. Unlike the button helpers of the shop and the pop-ups, this one takes its
    // caption from the caller and ignores the table's text and font.
    const ScreenElement& e = l[name];
    return ui.MakeButton(parent, name, e.anchor, e.pos, e.size, text, color, u.textColor);
  };
  const ScreenElement& gameAt = l["GameUI"];
  GameObject& game = ui.Group(canvas, "GameUI", gameAt.anchor, gameAt.pos, gameAt.size);
  // The whole screen on any phone: the strip at its top edge, the shop button at its bottom.
  game.GetComponent<UIRect>()->stretch = true;
  game.SetActive(false);

  // First child: the part the development key "h" hides.
  const ScreenElement& topAt = l["HUDTop"];
  GameObject& top =
      ui.Panel(game, "HUDTop", topAt.anchor, topAt.pos, topAt.size, ui_theme::kHudStrip);
  // A strip across the top edge: square, no shadow over the field.
  top.GetComponent<Image>()->sprite = "rect";
  top.GetComponent<Image>()->shadow = false;
  label(top, "stickmanKilledText", "stickmanKilledText", l["stickmanKilledText"].text,
        u.hudTextColor);
  picture(top, "DNAIcon", "DNAIcon", "dna", u.accentColor);
  Aligned(label(top, "currencyText", "currencyText", l["currencyText"].text, u.accentColor),
          TextAlignment::Left);
  Aligned(label(top, "numStickmanInstantiatedPerSecText", "numStickmanInstantiatedPerSecText",
                l["numStickmanInstantiatedPerSecText"].text, u.hudTextColor),
          TextAlignment::Right);
  Aligned(label(top, "PerSecondCaption", "PerSecondCaption", l["PerSecondCaption"].text,
                u.hudTextColor),
          TextAlignment::Left);
  // The objective text and the marks hang on GameUI and not on HUDTop, so they stay in view when
  // the strip alone is hidden.
  label(game, "objectiveText", "objectiveText", "", u.hudTextColor);
  const ScreenElement& marksAt = l["ObjectiveMarks"];
  GameObject& marks = ui.Group(game, "ObjectiveMarks", marksAt.anchor, marksAt.pos, marksAt.size);
  const ScreenElement& markAt = l["ObjectiveMark"];
  const float step = markAt.step;
  // Centres the row of marks on the table's position. With three objectives and a step of 60 the
  // first offset is -60 and the marks stand at -60, 0 and 60; a single mark stands at 0. With no
  // objectives the unsigned size minus one wraps round, but the loop then never runs and the value
  // goes unused.
  const float first = -0.5f * step * static_cast<float>(data_.listObjectives.size() - 1);
  for (std::size_t i = 0; i < data_.listObjectives.size(); ++i) {
    // The marks share one layout table and differ only in their offset. The number in the name is
    // the objective's index in listObjectives, so ObjectiveMark0 belongs to the first one.
    Image& mark = ui.Picture(marks, "ObjectiveMark" + std::to_string(i), markAt.anchor,
                             markAt.pos + glm::vec2(first + step * static_cast<float>(i), 0.0f),
                             markAt.size, "star", u.accentColor);
    mark.gameObject().SetActive(false);
  }

  Button& shopButton = button(game, "shopButton", u.shopTitle, u.buttonColor);
  // The button helper passes no font size on, so the table's font has to be set on the caption
  // afterwards. The check lets a button without a caption through.
  if (auto* caption = shopButton.gameObject().GetComponentInChildren<TextLabel>(true))
    caption->fontSize = l["shopButton"].font;
  // Beside the button, pointing at it; shown when buying is all that is left to do.
  Image& shopHint =
      picture(shopButton.gameObject(), "shopHintHand", "shopHintHand", "hand", kWhite);
  // A quarter turn about the axis that points out of the screen. The hand is a child of the shop
  // button, so it moves and hides with it and needs only its own switch for the hint.
  shopHint.gameObject().transform().SetLocalRotation(
      glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
  shopHint.gameObject().SetActive(false);

  Button& fever = button(game, "feverButton", l["feverButton"].text, data_.controller.feverColor);
  fever.gameObject().GetComponent<Image>()->sprite = "circle";
  if (auto* caption = fever.gameObject().GetComponentInChildren<TextLabel>(true)) {
    caption->fontSize = l["feverButton"].font;
  }
  // The button was just given a round sprite, so a fill that sweeps round the centre suits it
  // better than one along a straight edge. How much is filled is not set here.
  fever.gameObject().GetComponent<Image>()->fillDirection = FillDirection::Radial;
  fever.gameObject().SetActive(false);

  // The caption is empty because pictures and timers on the button carry its content. Unlike the
  // fever button, this one and the move-hole button are left active, and of their children only
  // the video icons start hidden.
  Button& size =
      button(game, "sizeBoostButton", "", data_.controller.originalColorSizeBoosteButton);
  picture(size.gameObject(), "sizeBoostLogo", "sizeBoostLogo", "x2", kWhite);
  picture(size.gameObject(), "sizeBoostRVIcon", "sizeBoostRVIcon", "video", kWhite)
      .gameObject()
      .SetActive(false);
  Backed(label(size.gameObject(), "sizeBoostTimer", "sizeBoostTimer", "", u.hudTextColor));
  Backed(label(size.gameObject(), "sizeBoostTimer4mins", "sizeBoostTimer4mins", "", u.accentColor));
  // The pointing finger and its text are children of GameUI, not of the button they explain. They
  // can be shown and hidden apart from it, and their table positions are relative to the whole
  // HUD.
  picture(game, "fingerTutoSizeBoost", "fingerTutoSizeBoost", "hand", kWhite)
      .gameObject()
      .SetActive(false);
  Backed(label(game, "textTutoSizeBoost", "textTutoSizeBoost", l["textTutoSizeBoost"].text,
               u.hudTextColor))
      .gameObject()
      .SetActive(false);

  Button& move = button(game, "moveHoleButton", "", data_.controller.originalColorMoveHoleButton);
  picture(move.gameObject(), "moveHoleLogo", "moveHoleLogo", "hole", kWhite);
  picture(move.gameObject(), "moveHoleRVIcon", "moveHoleRVIcon", "video", kWhite)
      .gameObject()
      .SetActive(false);
  Backed(label(move.gameObject(), "moveHoleTimer", "moveHoleTimer", "", u.hudTextColor));
  picture(game, "fingerTutoMoveHole", "fingerTutoMoveHole", "hand", kWhite)
      .gameObject()
      .SetActive(false);
  // High above the field, so it never covers the hole it speaks of.
  Backed(label(game, "textTutoMoveHole", "textTutoMoveHole", l["textTutoMoveHole"].text,
               u.hudTextColor))
      .gameObject()
      .SetActive(false);

  // Settings, privacy, vibration and sound: round icon buttons in a column under the HUD strip,
  // above the field's back row so no building stands behind them.
  const char* icons[4][3] = {{"settingsButton", "settingsIcon", "gear"},
                             {"GDPRButton", "GDPRIcon", "shield"},
                             {"hapticsButton", "hapticsIcon", "vibrate"},
                             {"soundButton", "soundIcon", "speaker"}};
  // Filled in the order of the icons table and read by index just below: 2 has to stay the haptics
  // button and 3 the sound button, or the "off" marks land on the wrong icons. Pointers are kept
  // because the marks are added only after the loop.
  Button* iconButtons[4] = {};
  for (int i = 0; i < 4; ++i) {
    Button& b = button(game, icons[i][0], "", ui_theme::kIconButton);
    b.gameObject().GetComponent<Image>()->sprite = "circle";
    // The four icons share one layout table, as do the two "off" marks, because each is placed
    // relative to its own button. Only the buttons need tables of their own.
    picture(b.gameObject(), icons[i][1], "iconButtonIcon", icons[i][2], kWhite);
    iconButtons[i] = &b;
  }
  // Shown while haptics are off, as they are at every scene start: a slash over the phone.
  picture(iconButtons[2]->gameObject(), "hapticsOffMark", "iconButtonOffMark", "cross",
          ui_theme::kNegative);
  // Shown while sound is off; the setting is read on the first frame.
  picture(iconButtons[3]->gameObject(), "soundOffMark", "iconButtonOffMark", "cross",
          ui_theme::kNegative)
      .gameObject()
      .SetActive(false);

  const ScreenElement& alertAt = l["fleeingAlertUI"];
  GameObject& alert =
      ui.Panel(game, "fleeingAlertUI", alertAt.anchor, alertAt.pos, alertAt.size, u.accentColor);
  label(alert, "FleeingAlertText", "FleeingAlertText", l["FleeingAlertText"].text,
        glm::vec4(0.1f, 0.1f, 0.1f, 1.0f));
  alert.SetActive(false);

  // Field hints draw in their own layer under every pop-up.
  GameObject& hints = ui.Layer(canvas, "FieldHints");
  // Its fingertip (the pivot) on the front rows of the crowd, where a hold starts them walking;
  // the feedback places it there on every phone shape.
  Image& hand = picture(hints, "handUI", "handUI", "hand", kWhite);
  // With the pivot on the fingertip, a position given to this rect says where the tip goes, not
  // the middle of the picture. On a hand 200 wide and 200 high that point lies 86 along the width
  // and 184 along the height. New hand art with the tip elsewhere needs new numbers here.
  hand.gameObject().GetComponent<UIRect>()->pivot = {0.43f, 0.92f};
  hand.gameObject().SetActive(false);
}

// Makes the widgets for short-lived feedback up front, hidden, and gives HudFeedback plain
// pointers to them, so they have to stay in the scene as long as it uses them. The tutorial point
// is a place in the world, not on the canvas: a hole at the origin with radius 2 gives (0.3, 1.0,
// 2.65).
void PlaySceneBuilder::BuildFeedback(GameObject& canvas) {
  UiFactory ui(scene_);
  const auto& u = data_.ui;
  // Over the HUD, under every pop-up; its elements are placed from the screen's lower-left.
  GameObject& layer = ui.Layer(canvas, "FeedbackLayer");
  auto& feedback = Make("HudFeedback").AddComponent<HudFeedback>();
  constexpr int kFloats = 6;
  const ScreenElement& floatAt = layout_["fallFloat"];
  // A fixed set of labels, all starting at the same place from one table. They are stored in the
  // order of their numbers, so floats[0] is fallFloat0. Raising kFloats is enough to have more of
  // them at once.
  for (int i = 0; i < kFloats; ++i) {
    TextLabel& f = ui.Label(layer, "fallFloat" + std::to_string(i), floatAt.anchor, floatAt.pos,
                            floatAt.size, "", floatAt.font, u.accentColor);
    f.gameObject().SetActive(false);
    feedback.floats.push_back(&f);
  }
  const ScreenElement& trailAt = layout_["flickTrail"];
  Image& trail = ui.Picture(layer, "flickTrail", trailAt.anchor, trailAt.pos, trailAt.size,
                            "rounded", glm::vec4(1.0f, 1.0f, 1.0f, 0.6f));
  trail.cornerRadius = 9.0f;
  trail.gameObject().SetActive(false);
  feedback.flickTrail = &trail;
  feedback.flashColor = ui_theme::kPanelReady;
  // Found by name, so BuildHud must have made the hand already, and a rename there has to be
  // repeated here. The hand is inactive at this point.
  feedback.tutorialHand = scene_.Find("handUI", true);
  // Chest high on the front rows at the pit's far rim: deeper in, the rows in front block a hold.
  feedback.tutorialPoint = data_.hole.position + glm::vec3(0.3f, 1.0f, data_.hole.radius + 0.65f);
}

// One panel holds the title, the three tabs and three content groups. The rows of the three
// buildings come from a single loop over parallel arrays, and the finger and auto-jump rows follow
// on their own, as they belong to no building.
void PlaySceneBuilder::BuildShop(GameObject& canvas) {
  UiFactory ui(scene_);
  const auto& u = data_.ui;
  const auto& shopColors = data_.shop;
  const ScreenLayout& l = layout_;
  // A label placed by the table named `layoutName`.
  auto label = [&](GameObject& parent, const std::string& name, const std::string& layoutName,
                   const std::string& text, const glm::vec4& color) -> TextLabel& {
    const ScreenElement& e = l[layoutName];
    return ui.Label(parent, name, e.anchor, e.pos, e.size, text, e.font, color);
  };
  auto button = [&](GameObject& parent, const std::string& name, const std::string& layoutName,
                    const glm::vec4& color, const glm::vec4& textColor) -> Button& {
    // Here the caption comes from the layout table, and the table's name is separate from the
    // object's, so buttons that repeat in each row can share one table.
    const ScreenElement& e = l[layoutName];
    return ui.MakeButton(parent, name, e.anchor, e.pos, e.size, e.text, color, textColor);
  };
  auto picture = [&](GameObject& parent, const std::string& name, const std::string& layoutName,
                     const std::string& sprite, const glm::vec4& color) -> Image& {
    const ScreenElement& e = l[layoutName];
    return ui.Picture(parent, name, e.anchor, e.pos, e.size, sprite, color);
  };
  auto group = [&](GameObject& parent, const std::string& name) -> GameObject& {
    const ScreenElement& e = l[name];
    return ui.Group(parent, name, e.anchor, e.pos, e.size);
  };

  GameObject& shop = ui.Screen(canvas, "ShopUI", kClear);
  shop.SetActive(false);
  const ScreenElement& panelAt = l["ShopPanel"];
  GameObject& panel =
      ui.Panel(shop, "ShopPanel", panelAt.anchor, panelAt.pos, panelAt.size, ui_theme::kPanel);
  label(panel, "ShopTitle", "ShopTitle", u.shopTitle, u.textColor);
  Button& close =
      button(panel, "ShopCloseButton", "ShopCloseButton", ui_theme::kSecondary, u.textColor);
  close.gameObject().GetComponent<Image>()->sprite = "circle";
  picture(close.gameObject(), "ShopCloseIcon", "ShopCloseIcon", "cross", kWhite);
  for (const char* tab : {"buildTab", "speedUpTab", "statsTab"}) {
    button(panel, tab, tab, shopColors.normalColorTab, ui_theme::kTextDark);
  }

  GameObject& build = group(panel, "buildContent");
  GameObject& speed = group(panel, "speedUpContent");
  GameObject& stats = group(panel, "statsContent");
  // The three groups belong to the same panel and only one is meant to show, so the shop first
  // opens on the build rows. The tabs all start in the normal colour; none is marked as chosen
  // here.
  speed.SetActive(false);
  stats.SetActive(false);

  // The arrays from here to upFactors are read with the same index, in the order couple,
  // laboratory, factory. data_.buildings has to follow that order and hold at least three entries,
  // because the loop below takes a caption from each of the three.
  const char* buy[3] = {"buyCoupleButton", "buyLaboratoryButton", "buyFactoryButton"};
  const char* prices[3] = {"couplePriceText", "laboratoryPriceText", "factoryPriceText"};
  const char* owned[3] = {"infoTextCouplesOwned", "infoTextLaboratoriesOwned",
                          "infoTextFactoriesOwned"};
  const char* upgrades[3] = {"productivityCoupleButton", "productivityLaboratoryButton",
                             "productivityFactoryButton"};
  const char* free[3] = {"FreePurchaseUpgradeCouple", "FreePurchaseUpgradeLaboratory",
                         "FreePurchaseUpgradeFactory"};
  const char* infos[3] = {"coupleRowInfo", "laboratoryRowInfo", "factoryRowInfo"};
  const char* tens[3] = {"buyCoupleX10Button", "buyLaboratoryX10Button", "buyFactoryX10Button"};
  const char* maxes[3] = {"buyCoupleMaxButton", "buyLaboratoryMaxButton", "buyFactoryMaxButton"};
  const char* upInfos[3] = {"coupleSpeedUpInfo", "laboratorySpeedUpInfo", "factorySpeedUpInfo"};
  // Read from UpgradesManager rather than written into the text, so the "Next level" lines follow
  // when those constants change.
  const float upFactors[3] = {UpgradesManager::kCoupleFactor, UpgradesManager::kLaboratoryFactor,
                              UpgradesManager::kFactoryFactor};
  // A speed-up row: its title and what the next level gives.
  auto speedRow = [&](const std::string& name, const std::string& title, const std::string& info,
                      const std::string& infoText) -> Button& {
    // The row's own table places it in the speed-up group, while its title and info line use
    // tables common to all such rows. The row is returned so that the caller can add what differs,
    // such as the free mark or the auto-jump text.
    Button& row = button(speed, name, name, ui_theme::kPanelRaised, u.textColor);
    row.gameObject().GetComponent<Image>()->cornerRadius = ui_theme::kRowRadius;
    Aligned(label(row.gameObject(), "Text", "speedRowText", title, u.textColor),
            TextAlignment::Left);
    Aligned(label(row.gameObject(), info, "speedRowInfo", infoText, ui_theme::kTextMuted),
            TextAlignment::Left);
    return row;
  };
  for (int i = 0; i < 3; ++i) {
    const std::string caption = data_.buildings[static_cast<std::size_t>(i)].caption;
    // A row: the name and what it gives on the left, the price and the bulk buys on the right.
    Button& b = button(build, buy[i], buy[i], ui_theme::kPanelRaised, u.textColor);
    b.gameObject().GetComponent<Image>()->cornerRadius = ui_theme::kRowRadius;
    const char* marks[3] = {"coupleReadyMark", "laboratoryReadyMark", "factoryReadyMark"};
    Image& ready =
        picture(b.gameObject(), marks[i], "buildRowReadyMark", "rounded", ui_theme::kPositive);
    ready.cornerRadius = 8.0f;
    ready.gameObject().SetActive(false);
    // "Text", like "Cost" further down, is used under many parents, so such a label can only be
    // told apart by searching from its own row or button.
    Aligned(label(b.gameObject(), "Text", "buildRowText", caption, u.textColor),
            TextAlignment::Left);
    Aligned(label(b.gameObject(), infos[i], "buildRowInfo", "", ui_theme::kTextMuted),
            TextAlignment::Left);
    Aligned(label(b.gameObject(), prices[i], "buildRowPrice", "", shopColors.priceColorActive),
            TextAlignment::Right);
    // The bulk buys: what they buy over what it costs.
    for (const auto& [bulk, layoutName] :
         {std::pair{tens[i], "buildRowX10Button"}, std::pair{maxes[i], "buildRowMaxButton"}}) {
      // The bulk buttons sit inside the row, which is a button itself. For the couple the loop
      // makes buyCoupleX10Button and then buyCoupleMaxButton; the object names differ by building,
      // but the two layout tables serve all three rows.
      Button& bb = button(b.gameObject(), bulk, layoutName, u.buttonColor, u.textColor);
      // The caption is moved and resized to leave room for the cost label added below it. Its
      // place is known only to the button factory, so it is found by the child name "Text" and
      // skipped if there is none.
      if (GameObject* what = bb.gameObject().FindChild("Text")) {
        auto* rect = what->GetComponent<UIRect>();
        rect->anchoredPosition = l["bulkBuyCaption"].pos;
        rect->size = l["bulkBuyCaption"].size;
        what->GetComponent<TextLabel>()->fontSize = l["bulkBuyCaption"].font;
      }
      label(bb.gameObject(), "Cost", "bulkBuyCost", "", u.textColor);
    }
    Button& up = speedRow(upgrades[i], caption + l["speedRowTitleSuffix"].text, upInfos[i],
                          NextLevelText(upFactors[i], "output"));
    picture(up.gameObject(), free[i], "speedRowFreeMark", "video", kWhite)
        .gameObject()
        .SetActive(false);
    label(stats, owned[i], owned[i], "", u.textColor);
  }
  // Built by the same helper as the building rows, but its gain is counted "per touch" instead of
  // as output, and its title comes straight from the layout.
  Button& finger =
      speedRow("productivityFingerButton", l["fingerSpeedUpTitle"].text, "fingerSpeedUpInfo",
               NextLevelText(UpgradesManager::kFingerFactor, "per touch"));
  picture(finger.gameObject(), "FreePurchaseUpgradeFinger", "speedRowFreeMark", "video", kWhite)
      .gameObject()
      .SetActive(false);
  // This row shows no factor and has no free mark: its info line is fixed text from the layout,
  // and a right-aligned label in the price colour takes the remaining place.
  Button& jump =
      speedRow("AutoJumpButton", l["autoJumpTitle"].text, "autoJumpInfo", l["autoJumpInfo"].text);
  Aligned(label(jump.gameObject(), "autoJumpText", "autoJumpText", "", shopColors.priceColorActive),
          TextAlignment::Right);
  button(stats, "statsButton", "statsButton", u.buttonColor, u.textColor);
  // Hangs on the panel and not on a content group, so a message can be seen whichever tab is open.
  label(panel, "ShopMessageText", "ShopMessageText", "", u.accentColor)
      .gameObject()
      .SetActive(false);
}

void PlaySceneBuilder::BuildPopUps(GameObject& canvas) {
  UiFactory ui(scene_);
  const auto& u = data_.ui;
  const ScreenLayout& l = layout_;
  const ScreenElement& panelAt = l["dialogPanel"];
  const ScreenElement& titleAt = l["dialogTitle"];
  // Returns the inner panel, not the screen, so what callers add lands on the panel. What has to
  // be switched on to show the pop-up is the screen, which carries the plain name: "RecapUI" holds
  // "RecapUIPanel", and that holds "RecapUITitle". Panel and title use the same two tables for all
  // dialogs, so a table such as TutoUITitle gives only its text.
  auto dialog = [&](const std::string& name, const std::string& title) -> GameObject& {
    GameObject& screen = ui.Screen(canvas, name, kClear);
    screen.SetActive(false);
    GameObject& panel = ui.Panel(screen, name + "Panel", panelAt.anchor, panelAt.pos, panelAt.size,
                                 ui_theme::kPanel);
    ui.Label(panel, name + "Title", titleAt.anchor, titleAt.pos, titleAt.size, title, titleAt.font,
             u.textColor);
    return panel;
  };
  // A label or button placed by the table named `layoutName`.
  auto label = [&](GameObject& parent, const std::string& name, const std::string& layoutName,
                   const std::string& text, const glm::vec4& color) -> TextLabel& {
    const ScreenElement& e = l[layoutName];
    return ui.Label(parent, name, e.anchor, e.pos, e.size, text, e.font, color);
  };
  auto button = [&](GameObject& parent, const std::string& name,
                    const glm::vec4& color) -> Button& {
    const ScreenElement& e = l[name];
    return ui.MakeButton(parent, name, e.anchor, e.pos, e.size, e.text, color, u.textColor);
  };

  GameObject& tuto = dialog("TutoUI", l["TutoUITitle"].text);
  label(tuto, "TutoText", "TutoText", u.tutorialText, u.textColor);
  button(tuto, "TutoNextButton", u.buttonColor);

  GameObject& recap = dialog("RecapUI", u.recapTitle);
  label(recap, "recapAwayText", "recapAwayText", "", ui_theme::kTextMuted);
  label(recap, "stickmanCreated", "stickmanCreated", "", u.accentColor);
  label(recap, "recapAmountCaption", "recapAmountCaption", l["recapAmountCaption"].text,
        u.textColor);
  // Rows of the objectives reached while away.
  for (int row = 1; row <= 2; ++row) {
    // The names mix words and digits: row 1 makes firstObjectiveUI, firstObjectiveUIText and
    // humansCreatedRecapUI1, row 2 the same with "second" and 2. Each row has a table of its own,
    // while the labels inside share theirs.
    const std::string n = row == 1 ? "first" : "second";
    const ScreenElement& rowAt = l[n + "ObjectiveUI"];
    GameObject& r = ui.Group(recap, n + "ObjectiveUI", rowAt.anchor, rowAt.pos, rowAt.size);
    label(r, "humansCreatedRecapUI" + std::to_string(row), "humansCreatedRecapUI", "",
          u.accentColor);
    label(r, n + "ObjectiveUIText", "ObjectiveUIText", "", u.textColor);
    r.SetActive(false);
  }
  button(recap, "RecapCloseButton", u.buttonColor);

  GameObject& objective = dialog("ObjectiveAchievedUI", u.objectiveTitle);
  label(objective, "humansCreated", "humansCreated", "", u.accentColor);
  label(objective, "objectiveCompletedPlaying", "objectiveCompletedPlaying", "", u.textColor);
  button(objective, "ObjectiveAchievedCloseButton", u.buttonColor);

  GameObject& fever = dialog("FeverPopUp", l["FeverPopUpTitle"].text);
  label(fever, "FeverOfferText", "FeverOfferText", u.feverOfferText, u.textColor);
  button(fever, "YesButtonDoubleUpFever", u.buttonColor);
  // Shown late by the fever pop-up, so the offer is seen first.
  button(fever, "noThanksButton", ui_theme::kSecondary).gameObject().SetActive(false);

  // The one dialog here without a button, so the player gets nothing on it to close it with.
  GameObject& internet = dialog("InternetErrorPopUp", l["InternetErrorPopUpTitle"].text);
  label(internet, "InternetErrorText", "InternetErrorText", u.internetErrorText, u.textColor);

  GameObject& moveResult = dialog("MovingHoleFinalPopUp", l["MovingHoleFinalPopUpTitle"].text);
  label(moveResult, "amountEarnedText", "amountEarnedText", "", u.accentColor);
  label(moveResult, "holeAmountCaption", "holeAmountCaption", l["holeAmountCaption"].text,
        u.textColor);
  label(moveResult, "holeTenfoldCaption", "holeTenfoldCaption", l["holeTenfoldCaption"].text,
        ui_theme::kTextMuted);
  label(moveResult, "humans10xText", "humans10xText", "", u.accentColor);
  button(moveResult, "x10MoveHoleButton", u.buttonColor);
  button(moveResult, "noThanksMovingHole", ui_theme::kSecondary);

  GameObject& tenfold = dialog("x10MoveHolePopUp", l["x10MoveHolePopUpTitle"].text);
  label(tenfold, "humans10xConfirmedText", "humans10xConfirmedText", "", u.accentColor);
  label(tenfold, "tenfoldAmountCaption", "tenfoldAmountCaption", l["tenfoldAmountCaption"].text,
        u.textColor);
  button(tenfold, "x10MoveHoleCloseButton", u.buttonColor);

  GameObject& success = dialog("SuccesUI", u.successTitle);
  const ScreenElement& barAt = l["ProgressBar"];
  GameObject& bar = ui.Group(success, "ProgressBar", barAt.anchor, barAt.pos, barAt.size);
  const ScreenElement& back = l["ProgressBack"];
  ui.Panel(bar, "ProgressBack", back.anchor, back.pos, back.size,
           glm::vec4(0.0f, 0.0f, 0.0f, 0.4f));
  const ScreenElement& fillAt = l["uiFillImage"];
  Image& fill =
      ui.Picture(bar, "uiFillImage", fillAt.anchor, fillAt.pos, fillAt.size, "", u.accentColor);
  TextLabel& start = label(bar, "uiStartText", "uiStartText", "", u.textColor);
  TextLabel& end = label(bar, "uiEndText", "uiEndText", "", u.textColor);
  // The level is read through a function that asks for the GameManager each time, so the bar keeps
  // no pointer to it and reads 0 while there is none.
  bar.AddComponent<ProgressBarUI>(&fill, &start, &end).currentLevel = [] {
    const GameManager* gm = GameManager::Instance();
    return gm != nullptr ? gm->_currentLevel : 0;
  };
  // The game has no levels for it to count: it read "0 - 1" over an empty bar.
  bar.SetActive(false);
  label(success, "SuccesText", "SuccesText", l["SuccesText"].text, u.textColor);
  button(success, "SuccesCloseButton", u.buttonColor);

  // The settings behind the gear, and the import's confirmation.
  GameObject& settings = dialog("SettingsUI", l["SettingsUITitle"].text);
  for (const char* row : {"SettingsSoundButton", "SettingsHapticsButton", "SettingsBadgeButton"}) {
    button(settings, row, ui_theme::kPanelRaised);
  }
  button(settings, "SettingsExportButton", u.buttonColor);
  button(settings, "SettingsImportButton", u.buttonColor);
  label(settings, "SettingsStatusText", "SettingsStatusText", "", ui_theme::kTextMuted);
  button(settings, "SettingsCloseButton", ui_theme::kSecondary);
  // A screen of its own on the canvas, not a child of the settings, so it gets its own Dialog and
  // takes its turn in the queue like any other.
  GameObject& confirm = dialog("ImportConfirmUI", l["ImportConfirmUITitle"].text);
  label(confirm, "ImportConfirmText", "ImportConfirmText", "", u.textColor);
  button(confirm, "ImportConfirmButton", u.buttonColor);
  button(confirm, "ImportCancelButton", ui_theme::kSecondary);
}

void PlaySceneBuilder::BuildRewardWheel(GameObject& canvas) {
  UiFactory ui(scene_);
  const auto& u = data_.ui;
  const ScreenLayout& l = layout_;
  GameObject& wheel = ui.Screen(canvas, "RewardWheel", kClear);
  wheel.SetActive(false);
  const ScreenElement& p = l["wheelParent"];
  // The disc and the segments are children of this group, while the pointer is attached to the
  // screen. Turning the group therefore carries the rewards round under a pointer that stays
  // still.
  GameObject& parent = ui.Group(wheel, "wheelParent", p.anchor, p.pos, p.size);
  const ScreenElement& disc = l["WheelDisc"];
  // Under the art, whose dividers are gaps: the field must not show through them.
  ui.Picture(parent, "WheelBacking", disc.anchor, disc.pos, disc.size * 0.98f, "circle",
             ui_theme::kPanel);
  ui.Picture(parent, "WheelDisc", disc.anchor, disc.pos, disc.size, "wheel", kWhite);
  const ScreenElement& seg = l["WheelSegment"];
  const ScreenElement& icon = l["WheelIcon"];
  const ScreenElement& qty = l["rewardQuantityText"];
  const std::size_t n = data_.wheelElementType.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The first segment under the pointer at the top.
    const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    // Sine for x and cosine for y start the circle at the top and go clockwise. With 8 segments,
    // number 0 is at (0, radius) and number 2, a quarter turn on, at (radius, 0). An empty list
    // never gets here, so the division by n is not reached with zero.
    const glm::vec2 at{seg.radius * std::sin(angle), seg.radius * std::cos(angle)};
    // The computed point takes the place of the table's position; only anchor, size and radius
    // come from there. The group is moved but not turned, so its contents start upright all round
    // the wheel.
    GameObject& segment =
        ui.Group(parent, "WheelSegment" + std::to_string(i), seg.anchor, at, seg.size);
    const std::string& kind = data_.wheelElementType[i];
    ui.Picture(segment, "WheelIcon" + std::to_string(i), icon.anchor, icon.pos, icon.size, kind,
               kWhite);
    // The element type is used directly as the icon's sprite name, and only "Money" gets a
    // quantity label. The label's number is the segment's index, so there can be gaps: with money
    // at 0 and 3, only rewardQuantityText0 and rewardQuantityText3 exist.
    if (kind == "Money") {
      // Dark on the white disc: white text there could not be read.
      ui.Label(segment, "rewardQuantityText" + std::to_string(i), qty.anchor, qty.pos, qty.size, "",
               qty.font, ui_theme::kTextDark);
    }
    // Added once for each segment, whatever its kind, so an index into wheelElement is also one
    // into wheelElementType.
    objects_.wheelElement.push_back(&segment);
  }
  const ScreenElement& pointer = l["WheelPointer"];
  ui.Picture(wheel, "WheelPointer", pointer.anchor, pointer.pos, pointer.size, "pointer",
             u.accentColor);

  const ScreenElement& pop = l["rewardPopup"];
  GameObject& popup =
      ui.Panel(wheel, "rewardPopup", pop.anchor, pop.pos, pop.size, ui_theme::kPanel);
  popup.SetActive(false);
  const ScreenElement& desc = l["rewardDescriptionText"];
  ui.Label(popup, "rewardDescriptionText", desc.anchor, desc.pos, desc.size, "", desc.font,
           u.textColor);
  const ScreenElement& name = l["rewardnameText"];
  ui.Label(popup, "rewardnameText", name.anchor, name.pos, name.size, "", name.font, u.accentColor);
  const ScreenElement& reward = l["rewardIcon"];
  ui.Picture(popup, "rewardIcon", reward.anchor, reward.pos, reward.size, "", kWhite);
  const ScreenElement& respin = l["respinButton"];
  ui.MakeButton(popup, "respinButton", respin.anchor, respin.pos, respin.size, respin.text,
                u.buttonColor, u.textColor);
  const ScreenElement& go = l["continueButton"];
  ui.MakeButton(popup, "continueButton", go.anchor, go.pos, go.size, go.text, u.buttonColor,
                u.textColor);
  const ScreenElement& no = l["WheelNoThanksButton"];
  // Hidden on its own inside a pop-up that is hidden too, so showing the pop-up doesn't bring this
  // button up with it.
  ui.MakeButton(popup, "WheelNoThanksButton", no.anchor, no.pos, no.size, no.text,
                ui_theme::kSecondary, u.textColor)
      .gameObject()
      .SetActive(false);
}

}  // namespace pitfolk
