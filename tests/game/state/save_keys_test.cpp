/*
 * Holds the game's table of saved keys against a second, written-out copy of the save format. The
 * first test goes through the table itself, for unique names and for defaults read from an empty
 * store. The second compares both lists by name in both directions, so a key that is added,
 * dropped, renamed or given another default on one side only makes it fail. A new key therefore
 * needs a row in both lists and a new total in the first test.
 */
#include "game/state/save_keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace pitfolk {
namespace {

TEST(SaveKeys, EveryKeyIsListedOnceAndReadsAsItsDefaultWhenAbsent) {
  Log log;
  log.SetEchoToStderr(false);
  // The store starts empty, so each read below has to fall back on the default passed with it.
  auto store = KeyValueStore::OpenInMemory(log);
  std::set<std::string> names;
  for (const SaveKey& key : save_keys::kAll) {
    // Inserting a name that is already in the set returns false, which is how a key listed twice
    // is found.
    EXPECT_TRUE(names.insert(key.name).second) << key.name;
    switch (key.kind) {
      case StoreKind::kInt:
        EXPECT_EQ(store->GetInt(key.name, key.intDefault), key.intDefault);
        // A flag that is absent must read as off. A setting that starts at 1, such as soundOn, is
        // therefore not marked as a flag.
        if (key.flag) {
          EXPECT_EQ(key.intDefault, 0) << key.name;
        }
        break;
      case StoreKind::kFloat:
        EXPECT_EQ(store->GetFloat(key.name, key.floatDefault), key.floatDefault);
        break;
      case StoreKind::kText:
        EXPECT_EQ(store->GetString(key.name, key.textDefault), key.textDefault);
        break;
    }
  }
  // The rows of the design's table of keys, kSaveFormat below.
  EXPECT_EQ(names.size(), 51u);
  // These reads go through ReadKey and the typed constants, one text key, two int keys and one
  // float key, so they also show that each constant carries its own default without the caller
  // naming it.
  EXPECT_EQ(ReadKey(*store, save_keys::kSceneName), "Main");
  EXPECT_EQ(ReadKey(*store, save_keys::kAutoJumpPrice), 30000);
  // The default of 1 makes a new game start with one human, as the quotient key beside it defaults
  // to 0.
  EXPECT_EQ(ReadKey(*store, save_keys::kModuloStickmanKilled), 1);
  EXPECT_EQ(ReadKey(*store, save_keys::kFactoryProductivity), 100.0f);
}

// The save format as the game's design lists it: every key with its kind, whether it is a 0/1
// flag, and the value it reads as when absent.
constexpr SaveKey kSaveFormat[] = {
    {"sceneName", StoreKind::kText, false, 0, 0.0f, "Main"},
    {"CurrentLevel", StoreKind::kInt, false, 0, 0.0f, ""},
    {"LevelToPlay", StoreKind::kInt, false, 0, 0.0f, ""},
    {"nbOfIntStickmanKilled", StoreKind::kInt, false, 0, 0.0f, ""},
    {"moduloStickmanKilled", StoreKind::kInt, false, 1, 0.0f, ""},
    {"nbOfIntCurrency", StoreKind::kInt, false, 0, 0.0f, ""},
    {"moduloCurrency", StoreKind::kInt, false, 0, 0.0f, ""},
    {"numStickmanInstantiatedPerSec", StoreKind::kInt, false, 0, 0.0f, ""},
    {"atLeastOneKilled", StoreKind::kInt, true, 0, 0.0f, ""},
    {"numStickmanOnScreen", StoreKind::kInt, false, 0, 0.0f, ""},
    {"lastSavedTimeAndDate", StoreKind::kText, false, 0, 0.0f, ""},
    {"alreadyDone", StoreKind::kInt, true, 0, 0.0f, ""},
    {"SizeBoostCooldown", StoreKind::kFloat, false, 0, 0.0f, ""},
    {"MoveHoleCooldown", StoreKind::kFloat, false, 0, 0.0f, ""},
    {"watchedAdSizeBoost", StoreKind::kInt, true, 0, 0.0f, ""},
    {"watchedAdMoveHole", StoreKind::kInt, true, 0, 0.0f, ""},
    {"firstTimeButtonSizeBoost", StoreKind::kInt, true, 0, 0.0f, ""},
    {"firstTimeButtonMoveHole", StoreKind::kInt, true, 0, 0.0f, ""},
    // The moving hole's earnings shown and not yet claimed, kept as the pending fever is.
    {"unclaimedMoveHoleEarnings", StoreKind::kInt, false, 0, 0.0f, ""},
    {"FeverAvailable", StoreKind::kInt, true, 0, 0.0f, ""},
    {"nbOfIntObjective", StoreKind::kInt, false, 0, 0.0f, ""},
    {"moduloObjective", StoreKind::kInt, false, 1500, 0.0f, ""},
    {"numObjectivesCompleted", StoreKind::kInt, false, 0, 0.0f, ""},
    {"FirstFleeingStickmanSpawned", StoreKind::kInt, true, 0, 0.0f, ""},
    {"couplesOwned", StoreKind::kInt, false, 0, 0.0f, ""},
    {"laboratoriesOwned", StoreKind::kInt, false, 0, 0.0f, ""},
    {"factoriesOwned", StoreKind::kInt, false, 0, 0.0f, ""},
    {"coupleBought", StoreKind::kInt, true, 0, 0.0f, ""},
    {"laboratoryBought", StoreKind::kInt, true, 0, 0.0f, ""},
    {"factoryBought", StoreKind::kInt, true, 0, 0.0f, ""},
    {"alreadyBoughtItem", StoreKind::kInt, true, 0, 0.0f, ""},
    {"justBoughtCouple", StoreKind::kInt, true, 0, 0.0f, ""},
    {"justBoughtLabo", StoreKind::kInt, true, 0, 0.0f, ""},
    {"justBoughtFactory", StoreKind::kInt, true, 0, 0.0f, ""},
    {"coupleProductivity", StoreKind::kFloat, false, 0, 1.0f, ""},
    {"laboratoryProductivity", StoreKind::kFloat, false, 0, 20.0f, ""},
    {"factoryProductivity", StoreKind::kFloat, false, 0, 100.0f, ""},
    {"fingerProductivity", StoreKind::kFloat, false, 0, 1.0f, ""},
    {"couplesUpgradesOwned", StoreKind::kInt, false, 0, 0.0f, ""},
    {"laboratoriesUpgradesOwned", StoreKind::kInt, false, 0, 0.0f, ""},
    {"factoriesUpgradesOwned", StoreKind::kInt, false, 0, 0.0f, ""},
    {"fingerUpgradesOwned", StoreKind::kInt, false, 0, 0.0f, ""},
    {"autoJumpBought", StoreKind::kInt, true, 0, 0.0f, ""},
    {"autoJumpPrice", StoreKind::kInt, false, 30000, 0.0f, ""},
    {"justBoughtCoupleSpeedUp", StoreKind::kInt, true, 0, 0.0f, ""},
    {"justBoughtLaboSpeedUp", StoreKind::kInt, true, 0, 0.0f, ""},
    {"justBoughtFactorySpeedUp", StoreKind::kInt, true, 0, 0.0f, ""},
    {"justBoughtFingerSpeedUp", StoreKind::kInt, true, 0, 0.0f, ""},
    // The player's sound setting, beside the game's own keys: on unless turned off.
    {"soundOn", StoreKind::kInt, false, 1, 0.0f, ""},
    {"hapticsOn", StoreKind::kInt, true, 0, 0.0f, ""},
    {"moreGamesBadge", StoreKind::kInt, false, 1, 0.0f, ""},
};

// Renaming a key or changing its default alters what existing saves read as, so both have to be
// changed in the two lists on purpose.
TEST(SaveKeys, TheKeysAreTheSaveFormatsKindsAndDefaults) {
  for (const SaveKey& want : kSaveFormat) {
    const SaveKey* found = nullptr;
    // Names are compared by their characters, since the two tables hold separate pointers even
    // where the text is the same.
    for (const SaveKey& key : save_keys::kAll) {
      if (std::strcmp(key.name, want.name) == 0) found = &key;
    }
    // Has to stop the test here, because the lines below read through the pointer.
    ASSERT_NE(found, nullptr) << want.name << " is not a key of the game";
    EXPECT_EQ(found->kind, want.kind) << want.name;
    EXPECT_EQ(found->flag, want.flag) << want.name;
    EXPECT_EQ(found->intDefault, want.intDefault) << want.name;
    EXPECT_EQ(found->floatDefault, want.floatDefault) << want.name;
    EXPECT_STREQ(found->textDefault, want.textDefault) << want.name;
  }
  // The other direction: the loop above cannot notice a key that the game has and the save format
  // lacks.
  for (const SaveKey& key : save_keys::kAll) {
    bool listed = false;
    for (const SaveKey& want : kSaveFormat)
      listed = listed || std::strcmp(key.name, want.name) == 0;
    EXPECT_TRUE(listed) << key.name << " is a key the save format does not list";
  }
}

}  // namespace
}  // namespace pitfolk
