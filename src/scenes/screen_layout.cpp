/*
 * Reads the placement and wording of the screens' elements from TOML into a lookup by object name.
 * The table kElements drives it: each row names a file table, an element and the fields that
 * element must supply. Load and LoadText differ only in where the text comes from, and both hand
 * their reader to Read, which replaces the caller's layout only if the whole file was good.
 * Builders then fetch elements with operator[]. A new element therefore needs a row in kElements
 * as well as its values in the file.
 */
#include "scenes/screen_layout.h"

#include <utility>

#include "scenes/toml_reader.h"

namespace pitfolk {

namespace {
// kTextOnly: placed by a shared template, only the text is its own.
enum Needs : unsigned { kPlace = 0, kFont = 1, kText = 2, kRadius = 4, kTextOnly = 8, kStep = 16 };

// One row of the table. needs is a set of Needs bits joined with |. kPlace is 0 and so can't be
// tested as a bit: an element has a place unless kTextOnly is set. For example, kFont | kText is 3
// and asks for anchor, pos, size, font and text, while kTextOnly | kText is 10 and asks for the
// text alone.
struct Wanted {
  const char* table;
  const char* name;
  unsigned needs;
};

// The elements the builder places from data, by screen table and object name.
constexpr Wanted kElements[] = {
    {"reward_wheel", "wheelParent", kPlace},
    {"reward_wheel", "WheelDisc", kPlace},
    {"reward_wheel", "WheelSegment", kRadius},
    {"reward_wheel", "WheelIcon", kPlace},
    {"reward_wheel", "rewardQuantityText", kFont},
    {"reward_wheel", "WheelPointer", kPlace},
    {"reward_wheel", "rewardPopup", kPlace},
    {"reward_wheel", "rewardDescriptionText", kFont},
    {"reward_wheel", "rewardnameText", kFont},
    {"reward_wheel", "rewardIcon", kPlace},
    {"reward_wheel", "respinButton", kText},
    {"reward_wheel", "continueButton", kText},
    {"reward_wheel", "WheelNoThanksButton", kText},
    {"pop_ups", "dialogPanel", kPlace},
    {"pop_ups", "dialogTitle", kFont},
    {"pop_ups", "TutoUITitle", kTextOnly | kText},
    {"pop_ups", "TutoText", kFont},
    {"pop_ups", "TutoNextButton", kText},
    {"pop_ups", "recapAwayText", kFont},
    {"pop_ups", "stickmanCreated", kFont},
    {"pop_ups", "recapAmountCaption", kFont | kText},
    {"pop_ups", "firstObjectiveUI", kPlace},
    {"pop_ups", "secondObjectiveUI", kPlace},
    {"pop_ups", "humansCreatedRecapUI", kFont},
    {"pop_ups", "ObjectiveUIText", kFont},
    {"pop_ups", "RecapCloseButton", kText},
    {"pop_ups", "humansCreated", kFont},
    {"pop_ups", "objectiveCompletedPlaying", kFont},
    {"pop_ups", "ObjectiveAchievedCloseButton", kText},
    {"pop_ups", "FeverPopUpTitle", kTextOnly | kText},
    {"pop_ups", "FeverOfferText", kFont},
    {"pop_ups", "YesButtonDoubleUpFever", kText},
    {"pop_ups", "noThanksButton", kText},
    {"pop_ups", "InternetErrorPopUpTitle", kTextOnly | kText},
    {"pop_ups", "InternetErrorText", kFont},
    {"pop_ups", "MovingHoleFinalPopUpTitle", kTextOnly | kText},
    {"pop_ups", "amountEarnedText", kFont},
    {"pop_ups", "holeAmountCaption", kFont | kText},
    {"pop_ups", "holeTenfoldCaption", kFont | kText},
    {"pop_ups", "humans10xText", kFont},
    {"pop_ups", "x10MoveHoleButton", kText},
    {"pop_ups", "noThanksMovingHole", kText},
    {"pop_ups", "x10MoveHolePopUpTitle", kTextOnly | kText},
    {"pop_ups", "humans10xConfirmedText", kFont},
    {"pop_ups", "tenfoldAmountCaption", kFont | kText},
    {"pop_ups", "x10MoveHoleCloseButton", kText},
    {"pop_ups", "ProgressBar", kPlace},
    {"pop_ups", "ProgressBack", kPlace},
    {"pop_ups", "uiFillImage", kPlace},
    {"pop_ups", "uiStartText", kFont},
    {"pop_ups", "uiEndText", kFont},
    {"pop_ups", "SuccesText", kFont | kText},
    {"pop_ups", "SuccesCloseButton", kText},
    {"shop", "ShopPanel", kPlace},
    {"shop", "ShopTitle", kFont},
    {"shop", "ShopCloseButton", kPlace},
    {"shop", "ShopCloseIcon", kPlace},
    {"shop", "buildTab", kText},
    {"shop", "speedUpTab", kText},
    {"shop", "statsTab", kText},
    {"shop", "buildContent", kPlace},
    {"shop", "speedUpContent", kPlace},
    {"shop", "statsContent", kPlace},
    {"shop", "buyCoupleButton", kPlace},
    {"shop", "buyLaboratoryButton", kPlace},
    {"shop", "buyFactoryButton", kPlace},
    {"shop", "buildRowReadyMark", kPlace},
    {"shop", "buildRowText", kFont},
    {"shop", "buildRowInfo", kFont},
    {"shop", "buildRowPrice", kFont},
    {"shop", "buildRowX10Button", kText},
    {"shop", "buildRowMaxButton", kText},
    {"shop", "productivityCoupleButton", kPlace},
    {"shop", "productivityLaboratoryButton", kPlace},
    {"shop", "productivityFactoryButton", kPlace},
    {"shop", "AutoJumpButton", kPlace},
    {"shop", "productivityFingerButton", kPlace},
    {"shop", "speedRowText", kFont},
    {"shop", "speedRowInfo", kFont},
    {"shop", "speedRowFreeMark", kPlace},
    {"shop", "speedRowTitleSuffix", kTextOnly | kText},
    {"shop", "fingerSpeedUpTitle", kTextOnly | kText},
    {"shop", "autoJumpTitle", kTextOnly | kText},
    {"shop", "autoJumpInfo", kTextOnly | kText},
    {"shop", "autoJumpText", kFont},
    {"shop", "infoTextCouplesOwned", kFont},
    {"shop", "infoTextLaboratoriesOwned", kFont},
    {"shop", "infoTextFactoriesOwned", kFont},
    {"shop", "statsButton", kText},
    {"shop", "ShopMessageText", kFont},
    {"shop", "bulkBuyCaption", kFont},
    {"shop", "bulkBuyCost", kFont},
    {"settings", "SettingsUITitle", kTextOnly | kText},
    {"settings", "SettingsSoundButton", kText},
    {"settings", "SettingsHapticsButton", kText},
    {"settings", "SettingsBadgeButton", kText},
    {"settings", "SettingsExportButton", kText},
    {"settings", "SettingsImportButton", kText},
    {"settings", "SettingsStatusText", kFont},
    {"settings", "SettingsCloseButton", kText},
    {"settings", "ImportConfirmUITitle", kTextOnly | kText},
    {"settings", "ImportConfirmText", kFont},
    {"settings", "ImportConfirmButton", kText},
    {"settings", "ImportCancelButton", kText},
    {"hud", "GameUI", kPlace},
    {"hud", "HUDTop", kPlace},
    {"hud", "stickmanKilledText", kFont | kText},
    {"hud", "DNAIcon", kPlace},
    {"hud", "currencyText", kFont | kText},
    {"hud", "numStickmanInstantiatedPerSecText", kFont | kText},
    {"hud", "PerSecondCaption", kFont | kText},
    {"hud", "objectiveText", kFont},
    {"hud", "ObjectiveMarks", kPlace},
    {"hud", "ObjectiveMark", kStep},
    {"hud", "shopButton", kFont},
    {"hud", "shopHintHand", kPlace},
    {"hud", "feverButton", kFont | kText},
    {"hud", "sizeBoostButton", kPlace},
    {"hud", "sizeBoostLogo", kPlace},
    {"hud", "sizeBoostRVIcon", kPlace},
    {"hud", "sizeBoostTimer", kFont},
    {"hud", "sizeBoostTimer4mins", kFont},
    {"hud", "fingerTutoSizeBoost", kPlace},
    {"hud", "textTutoSizeBoost", kFont | kText},
    {"hud", "moveHoleButton", kPlace},
    {"hud", "moveHoleLogo", kPlace},
    {"hud", "moveHoleRVIcon", kPlace},
    {"hud", "moveHoleTimer", kFont},
    {"hud", "fingerTutoMoveHole", kPlace},
    {"hud", "textTutoMoveHole", kFont | kText},
    {"hud", "settingsButton", kPlace},
    {"hud", "GDPRButton", kPlace},
    {"hud", "hapticsButton", kPlace},
    {"hud", "soundButton", kPlace},
    {"hud", "iconButtonIcon", kPlace},
    {"hud", "iconButtonOffMark", kPlace},
    {"hud", "fleeingAlertUI", kPlace},
    {"hud", "FleeingAlertText", kFont | kText},
    {"hud", "handUI", kPlace},
    {"feedback", "fallFloat", kFont},
    {"feedback", "flickTrail", kPlace},
};
}  // namespace

// Goes through all the rows without stopping at a problem and asks the reader once at the end
// whether anything failed. Fields that a row doesn't ask for keep ScreenElement's defaults, even
// if the file gives them a value.
bool ScreenLayout::Read(TomlReader& r, ScreenLayout& out, std::string& error) {
  ScreenLayout layout;
  for (const Wanted& w : kElements) {
    // The prefix of the element's dotted path, ending in a dot so that field names can be
    // appended: the row for ObjectiveMark in hud leads to "hud.ObjectiveMark.anchor", then pos,
    // size and step.
    const std::string key = std::string(w.table) + "." + w.name + ".";
    // A fresh element for each row, so no value carries over from the row before.
    ScreenElement e;
    // Elements placed by a shared template have no place of their own in the file, so asking for
    // one would be asking for keys that needn't exist.
    if ((w.needs & kTextOnly) == 0) {
      e.anchor = r.Vec2(key + "anchor");
      e.pos = r.Vec2(key + "pos");
      e.size = r.Vec2(key + "size");
    }
    if ((w.needs & kFont) != 0) e.font = r.Float(key + "font");
    if ((w.needs & kText) != 0) e.text = r.Text(key + "text");
    if ((w.needs & kRadius) != 0) e.radius = r.Float(key + "radius");
    if ((w.needs & kStep) != 0) e.step = r.Float(key + "step");
    // Stored under the name alone, without its table. Names must therefore be unique across all
    // the screens: if two rows shared one, the later row would replace the earlier.
    layout.elements_[w.name] = std::move(e);
  }
  // Must come before the move below: after a failed read the local layout may hold incomplete
  // elements, and this return discards it.
  if (!r.ok()) {
    error = r.error();
    return false;
  }
  // The only write to out, so a caller that reloads a broken file still has its previous layout
  // whole.
  out = std::move(layout);
  return true;
}

// A file that can't be opened or parsed returns here with out unchanged, before any element is
// read.
bool ScreenLayout::Load(const std::string& path, ScreenLayout& out, std::string& error) {
  TomlReader r;
  if (!r.Open(path, error)) return false;
  return Read(r, out, error);
}

// For text already in memory; the elements go through the same checks as those of a file on disk.
bool ScreenLayout::LoadText(const std::string& text, const std::string& fileName, ScreenLayout& out,
                            std::string& error) {
  TomlReader r;
  if (!r.Parse(text, fileName, error)) return false;
  return Read(r, out, error);
}

// A name that isn't in the layout yields a default element rather than an error, so a misspelt
// name shows up only as default values. The lookup never inserts, which keeps it usable on a const
// layout. Don't hold a returned reference across a new Read into the same layout, as that replaces
// the elements.
const ScreenElement& ScreenLayout::operator[](const std::string& name) const {
  // Static, so the reference returned for an unknown name stays valid after the call; all such
  // lookups share this one object.
  static const ScreenElement kNone;
  const auto it = elements_.find(name);
  return it != elements_.end() ? it->second : kNone;
}

}  // namespace pitfolk
