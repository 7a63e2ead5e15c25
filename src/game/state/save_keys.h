/*
 * Gives each save key a typed constant, so that overload resolution in ReadKey and WriteKey picks
 * the matching store call and the default travels with the name. The same constants fill kAll, the
 * table that Find searches, and are paired into split counters, which IsSplitCountKey and CoreInts
 * walk. A new key needs its constant and a row in kAll; a new split counter must also join the
 * lists in those two functions.
 */
#pragma once
// Every key of the save store: its name, kind and the value it reads as when absent. The store's
// keys are the game's only save format, so game code reads and writes them only through here.
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/scene_names.h"
#include "platform/store/key_value_store.h"
#include "platform/store/store_value.h"

namespace pitfolk {

// The struct type stands for the kind of the key: handing an IntKey to ReadKey or WriteKey selects
// GetInt or SetInt, so a caller never names the kind or repeats the default.
struct IntKey {
  const char* name;
  int32_t def;
};
struct FloatKey {
  const char* name;
  float def;
};
// Plain character pointers keep the constants constexpr; they point at string literals, which live
// as long as the program.
struct TextKey {
  const char* name;
  const char* def;
};
// A counter kept as a quotient key and a remainder key by 2147483647 (see SplitCount).
struct SplitCountKeys {
  // The count is quotient * 2147483647 + remainder: 3,000,000,000 is kept as quotient 1 and
  // remainder 852,516,353. Neither half means anything alone, so both are read and written
  // together through SplitCount.
  IntKey quotient;
  IntKey remainder;
};

// One row of the whole list, for reports and tools.
struct SaveKey {
  // Flattens the three key types into one shape, so that keys of different kinds fit in a single
  // array.
  const char* name;
  StoreKind kind;
  // A 0/1 int that means no/yes.
  bool flag;
  // Of the three defaults only the one matching kind counts; the rows fill the other two with 0,
  // 0.0f or "".
  int32_t intDefault;
  float floatDefault;
  const char* textDefault;
};

namespace save_keys {

// The default makes a store without this key count as the "Main" scene in StoredSceneIsMain.
inline constexpr TextKey kSceneName{"sceneName", scene_names::kMain};
// The quoted text, capitals included, is what a save is looked up by. Changing it makes existing
// saves read as the default; renaming only the constant has no such effect.
inline constexpr IntKey kCurrentLevel{"CurrentLevel", 0};
inline constexpr IntKey kLevelToPlay{"LevelToPlay", 0};
// Half of kHumanCount: writing it without its remainder changes the joined count by multiples of
// 2147483647.
inline constexpr IntKey kNbOfIntStickmanKilled{"nbOfIntStickmanKilled", 0};
inline constexpr IntKey kModuloStickmanKilled{"moduloStickmanKilled", 1};
inline constexpr IntKey kNbOfIntCurrency{"nbOfIntCurrency", 0};
inline constexpr IntKey kModuloCurrency{"moduloCurrency", 0};
inline constexpr IntKey kNumStickmanInstantiatedPerSec{"numStickmanInstantiatedPerSec", 0};
inline constexpr IntKey kAtLeastOneKilled{"atLeastOneKilled", 0};
inline constexpr IntKey kNumStickmanOnScreen{"numStickmanOnScreen", 0};
inline constexpr TextKey kLastSavedTimeAndDate{"lastSavedTimeAndDate", ""};
// Once this is nonzero, GameState::ConvertToLargeNumberPeople leaves the label alone for counts
// above 99,999.
inline constexpr IntKey kAlreadyDone{"alreadyDone", 0};
inline constexpr FloatKey kSizeBoostCooldown{"SizeBoostCooldown", 0.0f};
inline constexpr FloatKey kMoveHoleCooldown{"MoveHoleCooldown", 0.0f};
inline constexpr IntKey kWatchedAdSizeBoost{"watchedAdSizeBoost", 0};
inline constexpr IntKey kWatchedAdMoveHole{"watchedAdMoveHole", 0};
inline constexpr IntKey kFirstTimeButtonSizeBoost{"firstTimeButtonSizeBoost", 0};
inline constexpr IntKey kFirstTimeButtonMoveHole{"firstTimeButtonMoveHole", 0};
// The moving hole's earnings on its result, kept until claimed (0: none).
inline constexpr IntKey kUnclaimedMoveHoleEarnings{"unclaimedMoveHoleEarnings", 0};
inline constexpr IntKey kFeverAvailable{"FeverAvailable", 0};
inline constexpr IntKey kNbOfIntObjective{"nbOfIntObjective", 0};
inline constexpr IntKey kModuloObjective{"moduloObjective", 1500};
inline constexpr IntKey kNumObjectivesCompleted{"numObjectivesCompleted", 0};
inline constexpr IntKey kFirstFleeingStickmanSpawned{"FirstFleeingStickmanSpawned", 0};
inline constexpr IntKey kCouplesOwned{"couplesOwned", 0};
inline constexpr IntKey kLaboratoriesOwned{"laboratoriesOwned", 0};
inline constexpr IntKey kFactoriesOwned{"factoriesOwned", 0};
inline constexpr IntKey kCoupleBought{"coupleBought", 0};
inline constexpr IntKey kLaboratoryBought{"laboratoryBought", 0};
inline constexpr IntKey kFactoryBought{"factoryBought", 0};
inline constexpr IntKey kAlreadyBoughtItem{"alreadyBoughtItem", 0};
inline constexpr IntKey kJustBoughtCouple{"justBoughtCouple", 0};
inline constexpr IntKey kJustBoughtLabo{"justBoughtLabo", 0};
inline constexpr IntKey kJustBoughtFactory{"justBoughtFactory", 0};
// These four rates do not start at zero: a save without them reads 1, 20, 100 and 1.
inline constexpr FloatKey kCoupleProductivity{"coupleProductivity", 1.0f};
inline constexpr FloatKey kLaboratoryProductivity{"laboratoryProductivity", 20.0f};
inline constexpr FloatKey kFactoryProductivity{"factoryProductivity", 100.0f};
inline constexpr FloatKey kFingerProductivity{"fingerProductivity", 1.0f};
inline constexpr IntKey kCouplesUpgradesOwned{"couplesUpgradesOwned", 0};
inline constexpr IntKey kLaboratoriesUpgradesOwned{"laboratoriesUpgradesOwned", 0};
inline constexpr IntKey kFactoriesUpgradesOwned{"factoriesUpgradesOwned", 0};
inline constexpr IntKey kFingerUpgradesOwned{"fingerUpgradesOwned", 0};
inline constexpr IntKey kAutoJumpBought{"autoJumpBought", 0};
// A price, so its default is the starting amount; a 0 here would make a new save read it as free.
inline constexpr IntKey kAutoJumpPrice{"autoJumpPrice", 30000};
inline constexpr IntKey kJustBoughtCoupleSpeedUp{"justBoughtCoupleSpeedUp", 0};
inline constexpr IntKey kJustBoughtLaboSpeedUp{"justBoughtLaboSpeedUp", 0};
inline constexpr IntKey kJustBoughtFactorySpeedUp{"justBoughtFactorySpeedUp", 0};
inline constexpr IntKey kJustBoughtFingerSpeedUp{"justBoughtFingerSpeedUp", 0};
// The player's sound setting: 1 on (also when absent), 0 off.
inline constexpr IntKey kSoundOn{"soundOn", 1};
// The player's vibration setting: 1 on, 0 off (also when absent, as a new game starts).
inline constexpr IntKey kHapticsOn{"hapticsOn", 0};
// The "More games" badge: 1 shown (also when absent), 0 hidden from the settings.
inline constexpr IntKey kMoreGamesBadge{"moreGamesBadge", 1};

// The human count starts at 1: its remainder reads as 1 when absent.
inline constexpr SplitCountKeys kHumanCount{kNbOfIntStickmanKilled, kModuloStickmanKilled};
// Both halves default to 0, so a new save joins to 0, while the human count joins 0 * 2147483647 +
// 1 = 1.
inline constexpr SplitCountKeys kCurrency{kNbOfIntCurrency, kModuloCurrency};
// The first population objective, 1500, comes from the remainder's default.
inline constexpr SplitCountKeys kObjective{kNbOfIntObjective, kModuloObjective};

// A half of a split count: never negative in a save the game wrote.
[[nodiscard]] constexpr bool IsSplitCountKey(std::string_view key) {
  // The pairs are listed by hand here and again in CoreInts; a counter added to one list only
  // would be recognised by one function and not the other.
  for (const SplitCountKeys& k : {kHumanCount, kCurrency, kObjective}) {
    // The string_view on the left makes this compare characters, not pointers, so a key read from
    // elsewhere matches too.
    if (key == k.quotient.name || key == k.remainder.name) return true;
  }
  return false;
}

// The size must equal the number of rows. One row too many does not compile, but a size too large
// does, and leaves rows with a null name that Find would then compare against.
inline constexpr std::array<SaveKey, 51> kAll{{
    SaveKey{kSceneName.name, StoreKind::kText, false, 0, 0.0f, kSceneName.def},
    SaveKey{kCurrentLevel.name, StoreKind::kInt, false, kCurrentLevel.def, 0.0f, ""},
    SaveKey{kLevelToPlay.name, StoreKind::kInt, false, kLevelToPlay.def, 0.0f, ""},
    SaveKey{kNbOfIntStickmanKilled.name, StoreKind::kInt, false, kNbOfIntStickmanKilled.def, 0.0f,
            ""},
    SaveKey{kModuloStickmanKilled.name, StoreKind::kInt, false, kModuloStickmanKilled.def, 0.0f,
            ""},
    SaveKey{kNbOfIntCurrency.name, StoreKind::kInt, false, kNbOfIntCurrency.def, 0.0f, ""},
    SaveKey{kModuloCurrency.name, StoreKind::kInt, false, kModuloCurrency.def, 0.0f, ""},
    SaveKey{kNumStickmanInstantiatedPerSec.name, StoreKind::kInt, false,
            kNumStickmanInstantiatedPerSec.def, 0.0f, ""},
    SaveKey{kAtLeastOneKilled.name, StoreKind::kInt, true, kAtLeastOneKilled.def, 0.0f, ""},
    SaveKey{kNumStickmanOnScreen.name, StoreKind::kInt, false, kNumStickmanOnScreen.def, 0.0f, ""},
    SaveKey{kLastSavedTimeAndDate.name, StoreKind::kText, false, 0, 0.0f,
            kLastSavedTimeAndDate.def},
    SaveKey{kAlreadyDone.name, StoreKind::kInt, true, kAlreadyDone.def, 0.0f, ""},
    SaveKey{kSizeBoostCooldown.name, StoreKind::kFloat, false, 0, kSizeBoostCooldown.def, ""},
    SaveKey{kMoveHoleCooldown.name, StoreKind::kFloat, false, 0, kMoveHoleCooldown.def, ""},
    SaveKey{kWatchedAdSizeBoost.name, StoreKind::kInt, true, kWatchedAdSizeBoost.def, 0.0f, ""},
    SaveKey{kWatchedAdMoveHole.name, StoreKind::kInt, true, kWatchedAdMoveHole.def, 0.0f, ""},
    SaveKey{kFirstTimeButtonSizeBoost.name, StoreKind::kInt, true, kFirstTimeButtonSizeBoost.def,
            0.0f, ""},
    SaveKey{kFirstTimeButtonMoveHole.name, StoreKind::kInt, true, kFirstTimeButtonMoveHole.def,
            0.0f, ""},
    SaveKey{kUnclaimedMoveHoleEarnings.name, StoreKind::kInt, false, kUnclaimedMoveHoleEarnings.def,
            0.0f, ""},
    SaveKey{kFeverAvailable.name, StoreKind::kInt, true, kFeverAvailable.def, 0.0f, ""},
    SaveKey{kNbOfIntObjective.name, StoreKind::kInt, false, kNbOfIntObjective.def, 0.0f, ""},
    SaveKey{kModuloObjective.name, StoreKind::kInt, false, kModuloObjective.def, 0.0f, ""},
    SaveKey{kNumObjectivesCompleted.name, StoreKind::kInt, false, kNumObjectivesCompleted.def, 0.0f,
            ""},
    SaveKey{kFirstFleeingStickmanSpawned.name, StoreKind::kInt, true,
            kFirstFleeingStickmanSpawned.def, 0.0f, ""},
    SaveKey{kCouplesOwned.name, StoreKind::kInt, false, kCouplesOwned.def, 0.0f, ""},
    SaveKey{kLaboratoriesOwned.name, StoreKind::kInt, false, kLaboratoriesOwned.def, 0.0f, ""},
    SaveKey{kFactoriesOwned.name, StoreKind::kInt, false, kFactoriesOwned.def, 0.0f, ""},
    SaveKey{kCoupleBought.name, StoreKind::kInt, true, kCoupleBought.def, 0.0f, ""},
    SaveKey{kLaboratoryBought.name, StoreKind::kInt, true, kLaboratoryBought.def, 0.0f, ""},
    SaveKey{kFactoryBought.name, StoreKind::kInt, true, kFactoryBought.def, 0.0f, ""},
    SaveKey{kAlreadyBoughtItem.name, StoreKind::kInt, true, kAlreadyBoughtItem.def, 0.0f, ""},
    SaveKey{kJustBoughtCouple.name, StoreKind::kInt, true, kJustBoughtCouple.def, 0.0f, ""},
    SaveKey{kJustBoughtLabo.name, StoreKind::kInt, true, kJustBoughtLabo.def, 0.0f, ""},
    SaveKey{kJustBoughtFactory.name, StoreKind::kInt, true, kJustBoughtFactory.def, 0.0f, ""},
    SaveKey{kCoupleProductivity.name, StoreKind::kFloat, false, 0, kCoupleProductivity.def, ""},
    SaveKey{kLaboratoryProductivity.name, StoreKind::kFloat, false, 0, kLaboratoryProductivity.def,
            ""},
    SaveKey{kFactoryProductivity.name, StoreKind::kFloat, false, 0, kFactoryProductivity.def, ""},
    SaveKey{kFingerProductivity.name, StoreKind::kFloat, false, 0, kFingerProductivity.def, ""},
    SaveKey{kCouplesUpgradesOwned.name, StoreKind::kInt, false, kCouplesUpgradesOwned.def, 0.0f,
            ""},
    SaveKey{kLaboratoriesUpgradesOwned.name, StoreKind::kInt, false, kLaboratoriesUpgradesOwned.def,
            0.0f, ""},
    SaveKey{kFactoriesUpgradesOwned.name, StoreKind::kInt, false, kFactoriesUpgradesOwned.def, 0.0f,
            ""},
    SaveKey{kFingerUpgradesOwned.name, StoreKind::kInt, false, kFingerUpgradesOwned.def, 0.0f, ""},
    SaveKey{kAutoJumpBought.name, StoreKind::kInt, true, kAutoJumpBought.def, 0.0f, ""},
    SaveKey{kAutoJumpPrice.name, StoreKind::kInt, false, kAutoJumpPrice.def, 0.0f, ""},
    SaveKey{kJustBoughtCoupleSpeedUp.name, StoreKind::kInt, true, kJustBoughtCoupleSpeedUp.def,
            0.0f, ""},
    SaveKey{kJustBoughtLaboSpeedUp.name, StoreKind::kInt, true, kJustBoughtLaboSpeedUp.def, 0.0f,
            ""},
    SaveKey{kJustBoughtFactorySpeedUp.name, StoreKind::kInt, true, kJustBoughtFactorySpeedUp.def,
            0.0f, ""},
    SaveKey{kJustBoughtFingerSpeedUp.name, StoreKind::kInt, true, kJustBoughtFingerSpeedUp.def,
            0.0f, ""},
    SaveKey{kSoundOn.name, StoreKind::kInt, false, kSoundOn.def, 0.0f, ""},
    SaveKey{kHapticsOn.name, StoreKind::kInt, true, kHapticsOn.def, 0.0f, ""},
    SaveKey{kMoreGamesBadge.name, StoreKind::kInt, false, kMoreGamesBadge.def, 0.0f, ""},
}};

// The row of a key of the game, or null for a key the game does not know.
[[nodiscard]] inline const SaveKey* Find(std::string_view name) {
  // A linear search over a small table. The pointer returned refers to the static array, so it
  // stays valid and must not be freed.
  for (const SaveKey& key : kAll) {
    if (name == key.name) return &key;
  }
  return nullptr;
}

// The counters a save cannot be played without: both halves of every split count, never
// negative, a remainder below the divisor. The store mends an unusable one from a backup.
[[nodiscard]] inline std::vector<KeyValueStore::CoreInt> CoreInts() {
  // The bounds follow from SplitCount: its largest storable count splits into quotient 2147483647
  // and remainder 2147483646, so every pair that Save can write lies inside them.
  constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();
  std::vector<KeyValueStore::CoreInt> core;
  // The loop copies the pairs, but their names still point at string literals, so the entries
  // built from them do not depend on the loop's temporaries.
  for (const SplitCountKeys& k : {kHumanCount, kCurrency, kObjective}) {
    core.push_back({k.quotient.name, 0, kLargest});
    // A remainder by 2147483647 is at most 2147483646; the divisor itself would belong in the
    // quotient as one more.
    core.push_back({k.remainder.name, 0, kLargest - 1});
  }
  return core;
}

}  // namespace save_keys

// The key's own default goes along with each read, so an absent key gives the same value wherever
// it is read.
[[nodiscard]] inline int32_t ReadKey(const KeyValueStore& store, const IntKey& key) {
  return store.GetInt(key.name, key.def);
}
[[nodiscard]] inline float ReadKey(const KeyValueStore& store, const FloatKey& key) {
  return store.GetFloat(key.name, key.def);
}
// Returns a std::string, so comparing the result with a scene name by == compares the text and not
// two pointers.
[[nodiscard]] inline std::string ReadKey(const KeyValueStore& store, const TextKey& key) {
  return store.GetString(key.name, key.def);
}
// The key picks the overload, not the value: 1.9 passed with an IntKey is converted to int32_t and
// stored as 1. The range is not checked here either; SplitCount::Save limits its halves before
// calling.
inline void WriteKey(KeyValueStore& store, const IntKey& key, int32_t value) {
  store.SetInt(key.name, value);
}
inline void WriteKey(KeyValueStore& store, const FloatKey& key, float value) {
  store.SetFloat(key.name, value);
}
// A value equal to the default is still handed to the store; nothing here skips it.
inline void WriteKey(KeyValueStore& store, const TextKey& key, std::string_view value) {
  store.SetString(key.name, value);
}

}  // namespace pitfolk
