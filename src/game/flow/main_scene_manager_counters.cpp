// The human count and the currency: crediting, drawing on the HUD, the stored split form and the
// periodic save.
#include "game/flow/main_scene_manager.h"
#include "game/flow/offline_catch_up.h"
#include "game/state/current_scene.h"
#include "game/state/save_keys.h"
#include "game/state/split_count.h"
#include "large_number/count_display.h"
#include "platform/platform.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/text_label.h"

namespace pitfolk {

namespace {
// The goal the success check holds in both scenes (a population above 6,999,999,999).
constexpr const char* kGoalMain = "/7 Billion";
constexpr const char* kGoalOther = kGoalMain;

// Labels are optional in a scene under construction; the number is drawn into this then.
std::string& TextOf(TextLabel* label, std::string& scratch) {
  return label != nullptr ? label->text : scratch;
}
}  // namespace

void MainSceneManager::UpdateUI(uint64_t _numStickmanKilled) {
  // Counts stop at the largest value instead of wrapping around.
  numStickmanKilled = OfflineCatchUp::SaturatingAdd(numStickmanKilled, _numStickmanKilled);
  ConvertToLargeNumberPeople(numStickmanKilled, stickmanKilledText, numStickmanKilledLN);
  currency = OfflineCatchUp::SaturatingAdd(currency, _numStickmanKilled);
  ConvertToLargeNumberCurrency(currency, currencyText, currencyLN);
}

void MainSceneManager::ConvertToLargeNumberPeople(uint64_t number, TextLabel* numberText,
                                                  LargeNumber& numberLN) {
  const KeyValueStore& s = store();
  const bool mainScene = StoredSceneIsMain(platform());
  if (number > kPeoplePlainMax && ReadKey(s, save_keys::kAlreadyDone) != 0) {
    // The game is won: the number follows the count, the label keeps its last text.
    numberLN.AssignCount(number);
    return;
  }
  std::string scratch;
  CountDisplay::Show(number, TextOf(numberText, scratch), numberLN, kPeoplePlainMax, 2, {},
                     mainScene ? kGoalMain : kGoalOther);
}

void MainSceneManager::DrawHumanCount() {
  const bool mainScene = ReadKey(store(), save_keys::kSceneName) == "Main";
  std::string scratch;
  CountDisplay::Show(numStickmanKilled, TextOf(stickmanKilledText, scratch), numStickmanKilledLN,
                     kPeoplePlainMax, 2, {}, mainScene ? kGoalMain : kGoalOther);
}

void MainSceneManager::ConvertToLargeNumberCurrency(uint64_t number, TextLabel* numberText,
                                                    LargeNumber& numberLN) {
  std::string scratch;
  CountDisplay::Show(number, TextOf(numberText, scratch), numberLN, kCurrencyPlainMax, 2);
}

void MainSceneManager::ConvertToLargeNumberPeopleRecap(uint64_t number, TextLabel* numberText,
                                                       LargeNumber& numberLN) {
  std::string scratch;
  CountDisplay::Show(number, TextOf(numberText, scratch), numberLN, kPeoplePlainMax, 1);
}

void MainSceneManager::StoreStickmanCount() {
  SplitCount::Save(store(), save_keys::kHumanCount, numStickmanKilled);
}

void MainSceneManager::StoreCurrencyCount() {
  SplitCount::Save(store(), save_keys::kCurrency, currency);
}

void MainSceneManager::SpendCurrency(uint64_t amount) {
  currency -= amount;
  StoreCurrencyCount();
  ConvertToLargeNumberCurrency(currency, currencyText, currencyLN);
}

uint64_t MainSceneManager::GetTotalAmountStickmanKilled() const {
  return SplitCount::Load(store(), save_keys::kHumanCount, &platform().log);
}

uint64_t MainSceneManager::GetTotalAmountCurrency() const {
  return SplitCount::Load(store(), save_keys::kCurrency, &platform().log);
}

Routine MainSceneManager::SaveDataUpdateUI() {
  while (true) {
    co_await Wait(kSaveIntervalSeconds);
    if (!storeWiped_) SaveCountersAndTime();
  }
}

}  // namespace pitfolk
