// Saves under faults: a lost store file, a kill in the middle of a restore, a growing WAL.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/store/key_value_store.h"
#include "platform/store/store_backups.h"
#include "platform/store/store_file.h"
#include "store_folder_fixture.h"
#include "support/small_tmpfs.h"

namespace pitfolk {
namespace fs = std::filesystem;
namespace {

// Searching backwards from position 0 can match nowhere but at the front, so rfind(prefix, 0) == 0
// is a prefix test. Subfolders are not searched, and a missing folder throws.
size_t CountStartingWith(const std::string& dir, const std::string& prefix) {
  size_t n = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().rfind(prefix, 0) == 0) ++n;
  }
  return n;
}

class StoreFaultTest : public StoreFolderFixture {
 protected:
  // A game at level 3 with three backups of it, closed.
  void MakeGame() {
    // No backup at start-up, so this adds exactly three backups, at levels 1, 2 and 3. The store
    // closes when the pointer leaves scope, which leaves the file free to be removed or damaged.
    auto store = Open(false);
    BackUpThreeLevels(*store);
  }
};

TEST_F(StoreFaultTest, MissingOrEmptyStoreIsRestoredFromTheNewestBackup) {
  for (bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "empty" : "missing");
    MakeGame();
    fs::remove(StorePath());
    if (empty) std::ofstream(StorePath(), std::ios::binary);
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("CurrentLevel"), 3);
    EXPECT_TRUE(AnyLineHas(log_, "is missing or empty; restored the backup"));
  }
}

TEST_F(StoreFaultTest, MissingStoreWithOnlyEmptyBackupsStartsFreshAndSaysSo) {
  {
    auto store = Open(false);
    store->SetInt("x", 1);
    ASSERT_TRUE(store->BackupNow());
  }
  StoreBackups backups(StorePath());
  // Make the one backup a valid store without keys.
  {
    Log quiet;
    quiet.SetEchoToStderr(false);
    fs::path other = dir_ / "other";
    auto empty = KeyValueStore::Open(other.string(), quiet, {false});
    ASSERT_TRUE(empty.ok());
    // Closed before the copy, because SQLite folds the WAL into the main file when the last
    // connection closes, and the main file is all that gets copied.
    empty.store.reset();
    fs::copy_file(other / "prefs.sqlite3", backups.NewestFirst().front(),
                  fs::copy_options::overwrite_existing);
  }
  fs::remove(StorePath());
  auto store = Open(false);
  EXPECT_TRUE(store->Entries().empty());
  EXPECT_TRUE(AnyLineHas(log_, "no backup holds a game, so the game starts on a fresh store"));
}

TEST_F(StoreFaultTest, StartsOnAnEmptyStoreNeverPushOutTheBackupsOfAGame) {
  MakeGame();
  Open(false)->DeleteAll();
  // Four starts with a backup at each would be enough to push out all three backups of the game if
  // an emptied store were backed up too.
  for (int start = 0; start < 4; ++start) Open().reset();
  std::vector<std::string> kept = StoreBackups(StorePath()).NewestFirst();
  ASSERT_FALSE(kept.empty());
  size_t keys = 0;
  std::string why;
  ASSERT_TRUE(StoreFile::CheckReadable(kept.front(), why, &keys)) << why;
  EXPECT_GT(keys, 0u);
}

TEST_F(StoreFaultTest, KillDuringARestoreNeverLeavesAFreshGame) {
  MakeGame();
  // Enough pages that a restore takes a while to copy and check.
  {
    auto store = Open(false);
    // The 2001 writes are held until CommitFrame and go to disk together. The backup that follows
    // is the newest and holds level 3, so it is what each restore below has to copy.
    store->SetFrameBatching(true);
    for (int i = 0; i < 2000; ++i) store->SetString("f" + std::to_string(i), std::string(60, 'y'));
    store->SetInt("CurrentLevel", 3);
    ASSERT_TRUE(store->CommitFrame());
    ASSERT_TRUE(store->BackupNow());
  }
  std::mt19937 random(7);
  int killedMidway = 0;
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    {
      // Opening for both reading and writing does not truncate, so just the first 22 bytes change,
      // which covers SQLite's 16-byte header string, and the file keeps its size. The file must
      // exist for this, which the open at the end of the previous round sees to.
      std::fstream damage(StorePath(), std::ios::in | std::ios::out | std::ios::binary);
      damage.write("this is not a database", 22);
    }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Log log;
      log.SetEchoToStderr(false);
      KeyValueStore::OpenResult opened = KeyValueStore::Open(dir_.path(), log, {false});
      _exit(opened.ok() ? 0 : 3);
    }
    // Between 0 and 20 ms, so the kill can land before, during or after the restore. The fixed
    // seed repeats the delays, not the exact point they hit.
    usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(random));
    // A child that has already exited stays a zombie until waitpid, so its pid cannot belong to
    // another process yet. WIFSIGNALED is false for such a child, and the round is not counted as
    // a kill.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) ++killedMidway;
    auto store = Open(false);
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(store->GetInt("CurrentLevel"), 3) << "the game was lost";
  }
  EXPECT_GT(killedMidway, 0);
}

TEST_F(StoreFaultTest, TheWalStaysSmallAndIsCutAtStartAndAfterEachBackup) {
  const std::string wal = StorePath() + "-wal";
  auto store = Open(false);
  store->SetFrameBatching(true);
  for (int frame = 0; frame < 3000; ++frame) {
    store->SetInt("frame", frame);
    // Fifty keys are rewritten in turn, about 10,000 bytes of text in all, so a large WAL would
    // come from the 3000 commits and not from the amount of data.
    store->SetString("text" + std::to_string(frame % 50), std::string(200, 'z'));
    ASSERT_TRUE(store->CommitFrame());
  }
  EXPECT_LE(fs::file_size(wal), 512u * 1024u);
  ASSERT_TRUE(store->BackupNow());
  EXPECT_EQ(fs::file_size(wal), 0u);

  store->SetInt("frame", 1);
  ASSERT_TRUE(store->CommitFrame());
  EXPECT_GT(fs::file_size(wal), 0u);
  // A WAL left behind by a killed run is cut when the next one starts.
  std::error_code ec;
  // Copied while the store is open, since SQLite removes the WAL when the last connection closes.
  // Putting the copy back after the close leaves the folder as a killed run would.
  fs::copy_file(wal, dir_ / "kept-wal");
  store.reset();
  fs::copy_file(dir_ / "kept-wal", wal, fs::copy_options::overwrite_existing, ec);
  store = Open(false);
  EXPECT_EQ(store->GetInt("frame"), 1);
  EXPECT_EQ(fs::file_size(wal), 0u);
}

TEST_F(StoreFaultTest, OnlyTheNewestThreeDamagedStoresAreKept) {
  for (int i = 0; i < 5; ++i) {
    std::ofstream(StorePath(), std::ios::binary | std::ios::trunc) << "damaged " << i;
    ASSERT_NE(Open(false), nullptr);
  }
  EXPECT_EQ(CountStartingWith(dir_.path(), "prefs.sqlite3.corrupt-"), 3u);
  // The oldest go, whether they share a second or not.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir_.path())) {
    std::string name = e.path().filename().string();
    if (name.rfind("prefs.sqlite3.corrupt-", 0) == 0) names.push_back(name);
  }
  std::string contents;
  for (const std::string& name : names) {
    std::ifstream in(dir_ / name);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    contents += name + "=" + text + ";";
  }
  EXPECT_NE(contents.find("damaged 4"), std::string::npos) << contents;
  EXPECT_EQ(contents.find("damaged 0"), std::string::npos) << contents;
}

TEST(StoreDiskFull, FailedCommitsKeepTheWritesWarnAndSucceedOnceThereIsRoom) {
  TempDir dir;
  test::SmallTmpfs disk(dir / "disk", 512 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << disk.skipReason();
  Log log;
  log.SetEchoToStderr(false);
  const std::string data = (disk.path() / "data").string();
  auto opened = KeyValueStore::Open(data, log);
  ASSERT_TRUE(opened.ok()) << opened.error;
  KeyValueStore& store = *opened.store;
  store.SetFrameBatching(true);
  store.SetInt("moduloStickmanKilled", 10);
  ASSERT_TRUE(store.CommitFrame());
  EXPECT_EQ(store.saveWarning(), "");

  disk.Fill();
  bool failed = false;
  for (int frame = 0; frame < 200 && !failed; ++frame) {
    // The count differs in each frame, so latest below identifies the frame that failed, and the
    // 900 new bytes per frame keep asking for room.
    store.SetInt("moduloStickmanKilled", 11 + frame);
    store.SetString("pad" + std::to_string(frame), std::string(900, 'p'));
    failed = !store.CommitFrame();
  }
  ASSERT_TRUE(failed) << "the full disk took every write";
  EXPECT_TRUE(store.hasPendingWrites());
  EXPECT_EQ(store.saveWarning(), "Progress cannot be saved: the disk is full");
  const int32_t latest = store.GetInt("moduloStickmanKilled");
  EXPECT_FALSE(store.CommitFrame()) << "still full";

  disk.Free();
  EXPECT_TRUE(store.CommitFrame()) << store.lastError();
  EXPECT_EQ(store.saveWarning(), "");
  EXPECT_FALSE(store.hasPendingWrites());
  // Closing first makes the next open read from disk. The reference store dangles from here on and
  // must not be used.
  opened.store.reset();
  auto again = KeyValueStore::Open(data, log, {false});
  ASSERT_TRUE(again.ok()) << again.error;
  EXPECT_EQ(again.store->GetInt("moduloStickmanKilled"), latest);
}

TEST(LogFile, RotatesAtOneMegabyteKeepingOneOldFile) {
  TempDir dir;
  const std::string path = dir / "pitfolk.log";
  {
    Log log;
    log.SetEchoToStderr(false);
    log.SetKeepLines(false);
    ASSERT_TRUE(log.OpenFile(path));
    const std::string line(1000, 'a');
    // Each line takes 1001 bytes with its newline, 2,502,500 in all. At a limit of one megabyte
    // that is two rotations, so the first old file has to make way for the second and no .2 may
    // appear.
    for (int i = 0; i < 2500; ++i) log.Line(line);
  }
  EXPECT_LE(fs::file_size(path), static_cast<uintmax_t>(Log::kRotateBytes));
  EXPECT_LE(fs::file_size(path + ".1"), static_cast<uintmax_t>(Log::kRotateBytes));
  EXPECT_GT(fs::file_size(path + ".1"), static_cast<uintmax_t>(Log::kRotateBytes) / 2);
  EXPECT_FALSE(fs::exists(path + ".2"));
  // A log that was already full when the game starts is rotated at once.
  std::ofstream(path, std::ios::app) << std::string(Log::kRotateBytes, 'b');
  Log log;
  log.SetEchoToStderr(false);
  ASSERT_TRUE(log.OpenFile(path));
  log.Line("fresh");
  EXPECT_EQ(fs::file_size(path), 6u);
}

TEST(LogFile, MemoryKeepsOnlyTheNewestLinesAndTheFileKeepsThemAll) {
  TempDir dir;
  Log log;
  log.SetEchoToStderr(false);
  ASSERT_TRUE(log.OpenFile(dir / "pitfolk.log"));
  // The extra 7 keeps the total off a multiple of kKeptLines. The oldest line kept has index 2 *
  // kKeptLines + 7, which is also the number of lines dropped before it.
  const std::size_t written = 3 * Log::kKeptLines + 7;
  for (std::size_t i = 0; i < written; ++i) log.Line("line " + std::to_string(i));
  ASSERT_EQ(log.lines().size(), Log::kKeptLines);
  EXPECT_EQ(log.lines().front(), "line " + std::to_string(written - Log::kKeptLines));
  EXPECT_EQ(log.lines().back(), "line " + std::to_string(written - 1));
  EXPECT_EQ(log.droppedLines(), written - Log::kKeptLines);
  std::ifstream in(dir / "pitfolk.log");
  std::size_t inFile = 0;
  for (std::string line; std::getline(in, line);) ++inFile;
  EXPECT_EQ(inFile, written);
}

TEST(LogFile, IsPrivateAndNeverOpenedThroughALink) {
  TempDir dir;
  std::ofstream(dir / "victim") << "untouched\n";
  fs::create_symlink(dir / "victim", dir / "linked.log");
  Log log;
  log.SetEchoToStderr(false);
  EXPECT_FALSE(log.OpenFile(dir / "linked.log"));
  EXPECT_EQ(log.openError(), "a link is in its place");
  std::ifstream in(dir / "victim");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(all, "untouched\n");
  ASSERT_TRUE(log.OpenFile(dir / "own.log"));
  // The mask leaves just the nine read, write and execute bits, which must equal mode 0600
  // exactly.
  EXPECT_EQ(fs::status(dir / "own.log").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace pitfolk
