#pragma once
// A store in a fresh folder, opened as the game opens it, with a quiet log the test can read.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/log.h"
#include "platform/store/key_value_store.h"
#include "temp_dir.h"

namespace pitfolk {

inline bool AnyLineHas(const Log& log, const std::string& part) {
  return std::any_of(log.lines().begin(), log.lines().end(),
                     [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

class StoreFolderFixture : public ::testing::Test {
 protected:
  void SetUp() override { log_.SetEchoToStderr(false); }

  std::unique_ptr<KeyValueStore> Open(bool backupAtOpen = true) {
    KeyValueStore::OpenOptions options;
    options.backupAtOpen = backupAtOpen;
    KeyValueStore::OpenResult opened = KeyValueStore::Open(dir_.path(), log_, options);
    EXPECT_TRUE(opened.ok()) << opened.error;
    return std::move(opened.store);
  }

  // Three backups, holding level 1, 2 and 3 in turn.
  static void BackUpThreeLevels(KeyValueStore& store) {
    for (int level = 1; level <= 3; ++level) {
      store.SetInt("CurrentLevel", level);
      ASSERT_TRUE(store.BackupNow()) << store.lastError();
    }
  }

  std::string StorePath() { return dir_ / "prefs.sqlite3"; }

  TempDir dir_;
  Log log_;
};

}  // namespace pitfolk
