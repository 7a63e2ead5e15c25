/*
 * Walks the table of save keys against an empty in-memory store, where each key's kind selects the
 * getter and the default it must return, then pins the table's size and a few defaults.
 */
#include "game_flow/save_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace pitfolk {
namespace {

TEST(SaveKeys, EveryKeyIsListedOnceAndReadsAsItsDefaultWhenAbsent) {
  Log log;
  log.SetEchoToStderr(false);
  auto store = KeyValueStore::OpenInMemory(log);
  std::set<std::string> names;
  for (const SaveKey& key : save_keys::kAll) {
    // second is false when the name was already in the set, which catches two keys sharing a name.
    EXPECT_TRUE(names.insert(key.name).second) << key.name;
    switch (key.kind) {
      case StoreKind::kInt:
        EXPECT_EQ(store->GetInt(key.name, key.intDefault), key.intDefault);
        if (key.flag) {
          // A flag that was never saved must read as off.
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
  // Adding or removing a key means changing this count as well.
  EXPECT_EQ(names.size(), 47u);
  EXPECT_EQ(ReadKey(*store, save_keys::kSceneName), "Main");
  EXPECT_EQ(ReadKey(*store, save_keys::kAutoJumpPrice), 30000);
  EXPECT_EQ(ReadKey(*store, save_keys::kModuloStickmanKilled), 1);
  EXPECT_EQ(ReadKey(*store, save_keys::kFactoryProductivity), 100.0f);
}

}  // namespace
}  // namespace pitfolk
