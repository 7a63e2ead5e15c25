#pragma once
// The play scene's counts that every feature reads: the humans, the currency (DNA), the
// production multiplier and the agents made a second, with their HUD labels and save keys; the
// crowd's tint, which the boosts change while they run; and the agents on the field. It lives on
// the play scene's controller object; a feature finds it with Locate and never needs the controller
// for it.
#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

#include "large_number/large_number.h"
#include "platform/scene/component.h"

namespace pitfolk {

class KeyValueStore;
class Scene;
class Stickman;
class TextLabel;

class GameState : public Component {
 public:
  // Counts up to these are drawn in plain digits.
  static constexpr uint64_t kPeoplePlainMax = 99999;
  static constexpr uint64_t kCurrencyPlainMax = 9999;
  // The game is won by a human count above this.
  static constexpr uint64_t kSuccessPopulation = 6999999999ull;

  uint64_t numStickmanKilled = 0;
  LargeNumber numStickmanKilledLN;
  TextLabel* stickmanKilledText = nullptr;

  uint64_t currency = 0;
  LargeNumber currencyLN;
  TextLabel* currencyText = nullptr;

  float productionBonusMultiplier = 1.0f;
  int32_t numStickmanInstantiatedPerSec = 0;
  TextLabel* numStickmanInstantiatedPerSecText = nullptr;

  // The agents' tint, idle and held; the boosts change it while they run.
  glm::vec4 selectedColor{1.0f};
  glm::vec4 idleColor{1.0f};
  glm::vec4 clickedColor{1.0f};

  // The player's vibration choice, read back from the store at start-up.
  bool hapticsActivated = true;

  // The agents on the field (every agent is in it or idle in the pool).
  std::vector<Stickman*> listStickmanInGame;
  // 1 once the first human has gone down the pit (the first 500 are the first-agents phase).
  int32_t atLeastOneKilled = 0;
  // A finger holds an agent: those going down meanwhile earn the finger's bonus.
  bool fingerTouching = false;
  // What the offline recap credited, until its Collect: the HUD shows the counts without it
  // until then, and counts up to them after.
  uint64_t recapCredit = 0;

  // The state of the play scene `scene` belongs to; null in a scene without one.
  [[nodiscard]] static GameState* Locate(const Scene& scene);

  // Credits `_numStickmanKilled` humans and as much currency (both stop at the largest value
  // instead of wrapping around) and draws both.
  void UpdateUI(uint64_t _numStickmanKilled);
  // Takes `amount` (at most the currency) from the currency, saves it and shows it.
  void SpendCurrency(uint64_t amount);
  void StoreStickmanCount();
  void StoreCurrencyCount();
  [[nodiscard]] uint64_t GetTotalAmountStickmanKilled() const;
  [[nodiscard]] uint64_t GetTotalAmountCurrency() const;

  // A human count on `numberText`, with the goal after it below a million; after a win the
  // label keeps its last text and only the number follows.
  void ConvertToLargeNumberPeople(uint64_t number, TextLabel* numberText,
                                  LargeNumber& numberLN) const;
  // The human count on its label whatever "alreadyDone" holds.
  void DrawHumanCount();
  static void ConvertToLargeNumberCurrency(uint64_t number, TextLabel* numberText,
                                           LargeNumber& numberLN);
  static void ConvertToLargeNumberPeopleRecap(uint64_t number, TextLabel* numberText,
                                              LargeNumber& numberLN);

  // a + b, or the largest count when that would wrap around.
  [[nodiscard]] static uint64_t SaturatingAdd(uint64_t a, uint64_t b);

 private:
  [[nodiscard]] KeyValueStore& store() const;
};

}  // namespace pitfolk
