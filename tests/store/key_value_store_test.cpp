/*
 * Exercises the key value store through its typed getters and setters, checking both what memory
 * answers and what has reached the file. The fixture opens a store in a temporary folder; Reopen
 * closes and reloads it, while OpenSecond looks at the file through another connection as the
 * first stays open. With frame batching on, writes wait in memory until CommitFrame or until
 * batching is turned off; without it, each write is saved at once. Problems such as reading a key
 * as the wrong kind go to the shared log, which tests search by text.
 */
#include "platform/store/key_value_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace pitfolk {
namespace {

// Counts lines that contain part, not its occurrences: a line that has it twice counts once.
size_t CountLines(const Log& log, const std::string& part) {
  const auto& lines = log.lines();
  return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.find(part) != std::string::npos;
  }));
}

class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log_.SetEchoToStderr(false);
    Reopen();
  }

  // Closes the store (saving what is pending) and opens the file again.
  void Reopen() {
    // The old store must be gone before Open runs. Leaving it to the move assignment below would
    // open the file before the pending writes had landed.
    store_.reset();
    KeyValueStore::OpenResult opened = KeyValueStore::Open(dir_.path(), log_);
    ASSERT_TRUE(opened.ok()) << opened.error;
    store_ = std::move(opened.store);
  }

  // A second connection sees only what has reached the file.
  std::unique_ptr<KeyValueStore> OpenSecond() {
    KeyValueStore::OpenOptions options;
    // A look at the file in mid-test should not make a backup as a side effect.
    options.backupAtOpen = false;
    return KeyValueStore::Open(dir_.path(), log_, options).store;
  }

  // store_ comes last so that it is destroyed first: closing it saves pending writes, which needs
  // the folder, and it was opened with log_.
  TempDir dir_;
  Log log_;
  std::unique_ptr<KeyValueStore> store_;
};

TEST_F(KeyValueStoreTest, MissingKeysReadAsTheirDefaults) {
  EXPECT_EQ(store_->GetInt("a", 7), 7);
  EXPECT_EQ(store_->GetInt("a"), 0);
  EXPECT_EQ(store_->GetFloat("a", 2.5f), 2.5f);
  EXPECT_EQ(store_->GetString("a", "Main"), "Main");
  EXPECT_EQ(store_->GetString("a"), "");
  EXPECT_TRUE(store_->Entries().empty());
}

TEST_F(KeyValueStoreTest, EveryKindRoundTripsThroughTheFile) {
  const float inf = std::numeric_limits<float>::infinity();
  // The length is given because a plain C string would end at the zero byte and leave just "a".
  const std::string withZero("a\0b", 3);
  store_->SetInt("intMin", std::numeric_limits<int32_t>::min());
  store_->SetInt("intMax", std::numeric_limits<int32_t>::max());
  store_->SetInt("zero", 0);
  store_->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
  store_->SetFloat("big", -std::numeric_limits<float>::max());
  store_->SetFloat("third", 1.0f / 3.0f);
  store_->SetFloat("inf", inf);
  store_->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  store_->SetString("date", "12/22/2026 19:30:05");
  store_->SetString("empty", "");
  store_->SetString("zeroByte", withZero);
  store_->SetString("utf8", "Gr\xc3\xbc\xc3\x9f");
  // Pass 0 reads the values just set and pass 1 reads them after Reopen. The defaults passed below
  // differ from the stored values, so a lost key can't pass as a match.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "in memory" : "after reopening");
    EXPECT_EQ(store_->GetInt("intMin", 1), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store_->GetInt("intMax", 1), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store_->GetInt("zero", 1), 0);
    EXPECT_EQ(store_->GetFloat("tiny", 1), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store_->GetFloat("big", 1), -std::numeric_limits<float>::max());
    EXPECT_EQ(store_->GetFloat("third", 1), 1.0f / 3.0f);
    EXPECT_EQ(store_->GetFloat("inf", 1), inf);
    // NaN is unequal to itself, so an equality check would fail even on a correct round trip.
    EXPECT_TRUE(std::isnan(store_->GetFloat("nan", 1)));
    EXPECT_EQ(store_->GetString("date", "x"), "12/22/2026 19:30:05");
    EXPECT_EQ(store_->GetString("empty", "x"), "");
    EXPECT_EQ(store_->GetString("zeroByte", "x"), withZero);
    EXPECT_EQ(store_->GetString("utf8", "x"), "Gr\xc3\xbc\xc3\x9f");
    EXPECT_EQ(store_->Entries().size(), 12u);
    Reopen();
  }
  // The message is evaluated only on failure, when at least one line exists, so front() is never
  // called on an empty log.
  EXPECT_EQ(CountLines(log_, "Store:"), 0u) << log_.lines().front();
}

TEST_F(KeyValueStoreTest, OverwritingMayChangeTheKind) {
  store_->SetInt("k", 5);
  store_->SetString("k", "five");
  Reopen();
  EXPECT_EQ(store_->GetString("k"), "five");
  // One entry means the text replaced the number and did not join it under the same name.
  ASSERT_EQ(store_->Entries().size(), 1u);
}

TEST_F(KeyValueStoreTest, DeleteAllRemovesEveryKeyAndLaterWritesStay) {
  store_->SetInt("a", 1);
  store_->SetFloat("b", 2);
  store_->SetString("c", "3");
  store_->DeleteAll();
  store_->SetInt("after", 4);
  Reopen();
  ASSERT_EQ(store_->Entries().size(), 1u);
  // The default -1 tells a deleted key from the 1 stored earlier.
  EXPECT_EQ(store_->GetInt("a", -1), -1);
  EXPECT_EQ(store_->GetInt("after"), 4);
}

TEST_F(KeyValueStoreTest, WrongKindReadsTheDefaultAndIsLoggedOncePerKey) {
  store_->SetFloat("cooldown", 1.5f);
  store_->SetInt("count", 3);
  // "cooldown" is misread six times, as int and as text in each of three rounds, yet one line is
  // expected. The first misread is the int one with default 9, which fixes the wording checked
  // below.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(store_->GetInt("cooldown", 9), 9);
    EXPECT_EQ(store_->GetString("cooldown", "d"), "d");
    EXPECT_EQ(store_->GetFloat("count", 0.5f), 0.5f);
  }
  EXPECT_EQ(CountLines(log_, "\"cooldown\""), 1u);
  EXPECT_EQ(CountLines(log_, "\"count\""), 1u);
  EXPECT_EQ(CountLines(log_, "\"cooldown\" holds float, read as int; using the default 9"), 1u);
  // The value itself is untouched.
  EXPECT_EQ(store_->GetFloat("cooldown", 0), 1.5f);
}

TEST_F(KeyValueStoreTest, FrameWritesReachTheFileOnlyTogetherAtCommit) {
  store_->SetFrameBatching(true);
  store_->SetInt("currency", 10);
  store_->SetInt("couplesOwned", 1);
  store_->SetInt("numStickmanInstantiatedPerSec", 2);
  EXPECT_EQ(store_->GetInt("currency"), 10) << "reads see the frame's own writes";
  EXPECT_TRUE(store_->hasPendingWrites());
  // The second connection reads the file, where nothing of this frame has arrived yet.
  EXPECT_TRUE(OpenSecond()->Entries().empty());

  ASSERT_TRUE(store_->CommitFrame());
  EXPECT_FALSE(store_->hasPendingWrites());
  auto second = OpenSecond();
  EXPECT_EQ(second->GetInt("currency"), 10);
  EXPECT_EQ(second->GetInt("couplesOwned"), 1);
  EXPECT_EQ(second->GetInt("numStickmanInstantiatedPerSec"), 2);
  second.reset();

  // A wipe and the writes after it in the same frame land as one.
  store_->DeleteAll();
  store_->SetString("sceneName", "Main_Cats");
  // The wipe is still pending, so the file keeps the three keys of the previous commit.
  EXPECT_EQ(OpenSecond()->Entries().size(), 3u);
  ASSERT_TRUE(store_->CommitFrame());
  second = OpenSecond();
  ASSERT_EQ(second->Entries().size(), 1u);
  EXPECT_EQ(second->GetString("sceneName"), "Main_Cats");
}

TEST_F(KeyValueStoreTest, WritingTheSameValueAgainIsNothingToSave) {
  store_->SetFrameBatching(true);
  store_->SetInt("currency", 10);
  store_->SetFloat("cooldown", 1.5f);
  store_->SetString("sceneName", "Main");
  ASSERT_TRUE(store_->CommitFrame());
  store_->SetInt("currency", 10);
  store_->SetFloat("cooldown", 1.5f);
  store_->SetString("sceneName", "Main");
  EXPECT_FALSE(store_->hasPendingWrites());
  // A value of another kind, or another value, is a change.
  store_->SetFloat("currency", 10.0f);
  EXPECT_TRUE(store_->hasPendingWrites());
  ASSERT_TRUE(store_->CommitFrame());
  store_->SetString("sceneName", "Main_Cats");
  EXPECT_TRUE(store_->hasPendingWrites());
  // Set back within the frame: still written, so the file ends as the memory does.
  store_->SetString("sceneName", "Main");
  ASSERT_TRUE(store_->CommitFrame());
  EXPECT_EQ(OpenSecond()->GetString("sceneName"), "Main");
  EXPECT_EQ(OpenSecond()->Find("currency"), std::optional<StoreValue>(10.0f));
}

TEST_F(KeyValueStoreTest, WithoutBatchingEachWriteIsSavedAtOnce) {
  store_->SetInt("a", 1);
  EXPECT_FALSE(store_->hasPendingWrites());
  EXPECT_EQ(OpenSecond()->GetInt("a"), 1);
  store_->DeleteAll();
  EXPECT_TRUE(OpenSecond()->Entries().empty());
}

TEST_F(KeyValueStoreTest, TurningBatchingOffSavesThePendingFrame) {
  store_->SetFrameBatching(true);
  store_->SetInt("a", 1);
  // No CommitFrame follows: the switch itself has to save the write.
  store_->SetFrameBatching(false);
  EXPECT_EQ(OpenSecond()->GetInt("a"), 1);
}

TEST_F(KeyValueStoreTest, ReplaceAllLeavesExactlyTheNewEntries) {
  store_->SetInt("old", 1);
  std::vector<KeyValueStore::Entry> entries{
      {"a", int32_t{1}}, {"b", 2.5f}, {"c", std::string("x")}};
  ASSERT_TRUE(store_->ReplaceAll(entries));
  // Vector equality depends on order, so Entries must return a, b, c in this order, both now and
  // after reopening.
  EXPECT_EQ(store_->Entries(), entries);
  Reopen();
  EXPECT_EQ(store_->Entries(), entries);
}

TEST_F(KeyValueStoreTest, RevisionMovesWithEveryChangeAndDiffersBetweenStores) {
  std::vector<std::uint64_t> seen{store_->revision()};
  // The second change writes the same value again and still has to move the revision, unlike
  // hasPendingWrites, which ignores such a write.
  const std::vector<std::function<void()>> changes = {
      [&] { store_->SetInt("a", 1); },
      [&] { store_->SetInt("a", 1); },
      [&] { store_->SetFloat("b", 2.0f); },
      [&] { store_->SetString("c", "x"); },
      [&] { store_->DeleteAll(); },
      [&] { ASSERT_TRUE(store_->ReplaceAll({{"d", int32_t{4}}})); },
  };
  for (const auto& change : changes) {
    change();
    seen.push_back(store_->revision());
  }
  (void)store_->GetInt("d");
  EXPECT_EQ(store_->revision(), seen.back()) << "reading is no change";
  auto other = KeyValueStore::OpenInMemory(log_);
  seen.push_back(other->revision());
  // Sorting puts equal revisions side by side for adjacent_find. All eight must differ: the
  // starting one, six after changes and one from the other store. Nothing here requires them to
  // grow.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}

TEST(KeyValueStoreInMemory, BehavesLikeTheFileStore) {
  Log log;
  log.SetEchoToStderr(false);
  auto store = KeyValueStore::OpenInMemory(log);
  ASSERT_NE(store, nullptr);
  store->SetInt("a", 1);
  store->SetFloat("b", 2);
  EXPECT_EQ(store->GetInt("a"), 1);
  // The key holds a float, so reading it as text gives the default, just as with a file.
  EXPECT_EQ(store->GetString("b", "x"), "x");
  store->DeleteAll();
  EXPECT_TRUE(store->Entries().empty());
  EXPECT_TRUE(store->path().empty());
  // With no file behind it, this store has an empty path and a backup reports false.
  EXPECT_FALSE(store->BackupNow());
}

}  // namespace
}  // namespace pitfolk
