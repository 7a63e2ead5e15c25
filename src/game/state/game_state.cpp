/*
 * Keeps the running human and currency counts, draws them on their labels and moves them to and
 * from the save store. UpdateUI changes only the live fields and the labels; the Store methods
 * write them out, and SpendCurrency does both for the currency. Drawing goes through CountDisplay,
 * which also receives the LargeNumber that goes with each count.
 */
#include "game/state/game_state.h"

#include <limits>
#include <string>

#include "game/state/current_scene.h"
#include "game/state/save_keys.h"
#include "game/state/split_count.h"
#include "large_number/count_display.h"
#include "platform/platform.h"
#include "platform/scene/scene.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/text_label.h"

namespace pitfolk {

namespace {
// The goal the success check holds in both scenes (a population above 6,999,999,999).
constexpr const char* kGoalMain = "/7 Billion";
// Both scenes share one text, so the scene checks below pick between equal strings until this
// differs.
constexpr const char* kGoalOther = kGoalMain;

// Labels are optional in a scene under construction; the number is drawn into this then.
std::string& TextOf(TextLabel* label, std::string& scratch) {
  return label != nullptr ? label->text : scratch;
}
}  // namespace

GameState* GameState::Locate(const Scene& scene) {
  return scene.FindFirstComponent<GameState>();
}

KeyValueStore& GameState::store() const {
  return platform().store();
}

uint64_t GameState::SaturatingAdd(uint64_t a, uint64_t b) {
  // Unsigned addition wraps, and a wrapped sum is smaller than either operand: the largest value
  // plus 2 gives 1, which is below a, so the largest value is returned.
  const uint64_t sum = a + b;
  return sum < a ? std::numeric_limits<uint64_t>::max() : sum;
}

void GameState::UpdateUI(uint64_t _numStickmanKilled) {
  numStickmanKilled = SaturatingAdd(numStickmanKilled, _numStickmanKilled);
  ConvertToLargeNumberPeople(numStickmanKilled, stickmanKilledText, numStickmanKilledLN);
  currency = SaturatingAdd(currency, _numStickmanKilled);
  ConvertToLargeNumberCurrency(currency, currencyText, currencyLN);
}

void GameState::ConvertToLargeNumberPeople(uint64_t number, TextLabel* numberText,
                                           LargeNumber& numberLN) const {
  const KeyValueStore& s = store();
  const bool mainScene = StoredSceneIsMain(platform());
  // Both conditions matter: a count of 99,999 or less is still drawn after the win.
  if (number > kPeoplePlainMax && ReadKey(s, save_keys::kAlreadyDone) != 0) {
    // The game is won: the number follows the count, the label keeps its last text.
    numberLN.AssignCount(number);
    return;
  }
  std::string scratch;
  CountDisplay::Show(number, TextOf(numberText, scratch), numberLN, kPeoplePlainMax, 2, {},
                     mainScene ? kGoalMain : kGoalOther);
}

// Same drawing as ConvertToLargeNumberPeople, without its early return for a won game.
void GameState::DrawHumanCount() {
  const bool mainScene = ReadKey(store(), save_keys::kSceneName) == "Main";
  std::string scratch;
  CountDisplay::Show(numStickmanKilled, TextOf(stickmanKilledText, scratch), numStickmanKilledLN,
                     kPeoplePlainMax, 2, {}, mainScene ? kGoalMain : kGoalOther);
}

void GameState::ConvertToLargeNumberCurrency(uint64_t number, TextLabel* numberText,
                                             LargeNumber& numberLN) {
  std::string scratch;
  CountDisplay::Show(number, TextOf(numberText, scratch), numberLN, kCurrencyPlainMax, 2);
}

void GameState::ConvertToLargeNumberPeopleRecap(uint64_t number, TextLabel* numberText,
                                                LargeNumber& numberLN) {
  std::string scratch;
  // Passes 1 where the HUD versions pass 2, and no goal text.
  CountDisplay::Show(number, TextOf(numberText, scratch), numberLN, kPeoplePlainMax, 1);
}

void GameState::StoreStickmanCount() {
  SplitCount::Save(store(), save_keys::kHumanCount, numStickmanKilled);
}

void GameState::StoreCurrencyCount() {
  SplitCount::Save(store(), save_keys::kCurrency, currency);
}

void GameState::SpendCurrency(uint64_t amount) {
  // The subtraction is unsigned: an amount above the currency would wrap to a huge balance, so
  // callers must check the price first.
  currency -= amount;
  StoreCurrencyCount();
  ConvertToLargeNumberCurrency(currency, currencyText, currencyLN);
}

uint64_t GameState::GetTotalAmountStickmanKilled() const {
  // Reads the saved count, not the live field, so credits since the last StoreStickmanCount are
  // not in it.
  return SplitCount::Load(store(), save_keys::kHumanCount, &platform().log);
}

uint64_t GameState::GetTotalAmountCurrency() const {
  return SplitCount::Load(store(), save_keys::kCurrency, &platform().log);
}

}  // namespace pitfolk
