// Damaged files, backups, and folders the store cannot use.
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/key_value_store.h"
#include "platform/store/store_backups.h"
#include "store_folder_fixture.h"

namespace pitfolk {
namespace fs = std::filesystem;
namespace {

// Sorted, because a directory is listed in no fixed order. Backup names carry a time and a number,
// so for them the order is oldest first, the reverse of NewestFirst, which returns full paths.
std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string AllLines(const Log& log) {
  std::string all;
  for (const std::string& line : log.lines()) all += line + "\n";
  return all;
}

class StoreRecoveryTest : public StoreFolderFixture {
 protected:
  // Three backups holding level 1, 2 and 3, the store itself at level 4, then closed.
  void MakeHistory() {
    auto store = Open(false);
    BackUpThreeLevels(*store);
    // Set after the last backup, so the level tells where a value came from: 4 is the store
    // itself, 3 the newest backup, 2 and 1 the older ones.
    store->SetInt("CurrentLevel", 4);
  }

  std::vector<std::string> Backups() {
    return FilesStartingWith(dir_.path(), "prefs.sqlite3.backup-");
  }
};

TEST_F(StoreRecoveryTest, BackupsKeepTheNewestThreeWithDistinctOrderedNames) {
  auto store = Open();  // one at start-up
  // Four backups against a limit of three: the one with n at 1 has to go, leaving 4, 3 and 2 from
  // newest to oldest.
  for (int i = 1; i <= 4; ++i) {
    store->SetInt("n", i);
    ASSERT_TRUE(store->BackupNow());
  }
  std::vector<std::string> names = Backups();
  ASSERT_EQ(names.size(), 3u);
  // Several in the same second still get their own names, in creation order.
  StoreBackups::Name parsed;
  for (const std::string& name : names) {
    ASSERT_TRUE(StoreBackups::ParseName(name, "prefs.sqlite3", parsed)) << name;
  }
  std::vector<std::string> newestFirst = StoreBackups(StorePath()).NewestFirst();
  ASSERT_EQ(newestFirst.size(), 3u);
  std::vector<int> held;
  for (const std::string& path : newestFirst) {
    sqlite3* db = nullptr;
    // Read with SQLite itself and read-only, as opening a backup through KeyValueStore could add
    // files or repairs of its own.
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'n'", -1, &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    held.push_back(sqlite3_column_int(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
  }
  EXPECT_EQ(held, (std::vector<int>{4, 3, 2}));
  // Nothing else is left beside the store: no WAL of a backup, no temporary file.
  store.reset();
  // The store and its three backups. The prefix would match a WAL as well, so the store is closed
  // first to let SQLite remove its own.
  EXPECT_EQ(FilesStartingWith(dir_.path(), "prefs.sqlite3").size(), 4u);
}

TEST_F(StoreRecoveryTest, BackupNamesStayOrderedWhenTheClockStepsBack) {
  // A backup dated far ahead has the same effect as a clock that was set back. A name from the
  // present time would sort before it, so the next backup has to keep the later time and raise the
  // number from 007 to 008.
  fs::path future = fs::path(dir_.path()) / "prefs.sqlite3.backup-29991231T235959Z-007";
  auto store = Open(false);
  store->SetInt("n", 1);  // an empty store is not backed up
  ASSERT_TRUE(store->BackupNow());
  fs::copy_file(StoreBackups(StorePath()).NewestFirst().front(), future);
  ASSERT_TRUE(store->BackupNow());
  std::vector<std::string> newestFirst = StoreBackups(StorePath()).NewestFirst();
  ASSERT_FALSE(newestFirst.empty());
  EXPECT_EQ(fs::path(newestFirst.front()).filename(), "prefs.sqlite3.backup-29991231T235959Z-008");
}

TEST_F(StoreRecoveryTest, TickBackupsMakesOneEveryFiveMinutesOfPlay) {
  auto store = Open(false);
  store->SetInt("n", 1);  // an empty store is not backed up
  // 30 * 299 = 8970 ticks of 1/30 s make 299 s, one second short of five minutes. The 31 ticks
  // after them bring the total to 9001, about 300.03 s, which leaves one tick of room for rounding
  // in the float sum.
  for (int frame = 0; frame < 30 * 299; ++frame) store->TickBackups(1.0f / 30.0f);
  EXPECT_TRUE(Backups().empty());
  for (int frame = 0; frame < 31; ++frame) store->TickBackups(1.0f / 30.0f);
  EXPECT_EQ(Backups().size(), 1u);
}

struct Damage {
  const char* name;
  void (*apply)(const std::string& path);
};

void OverwriteHeader(const std::string& path) {
  WriteAll(path, "this is not a database, just some bytes");
}
// With SQLite's default page size of 4096 bytes this is page two. The header on page one stays, so
// the file still looks like a database and the damage shows once page two is read. Byte 4096
// becomes 3: 4096 * 7 + 3 = 28675, which is 3 modulo 256.
void ScrambleSecondPage(const std::string& path) {
  std::string bytes = ReadAll(path);
  ASSERT_GT(bytes.size(), 8192u);
  for (size_t i = 4096; i < 8192; ++i) bytes[i] = static_cast<char>(i * 7 + 3);
  WriteAll(path, bytes);
}
// SQLite alone takes a file of one byte for an empty database.
void OneByte(const std::string& path) {
  // A WAL left beside the file could bring pages back into it. Removing one that does not exist is
  // no error.
  fs::remove(path + "-wal");
  fs::resize_file(path, 1);
}

class StoreDamageTest : public StoreRecoveryTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(StoreDamageTest, DamagedStoreIsMovedAsideAndTheNewestGoodBackupRestored) {
  MakeHistory();
  // Enough keys for several pages, so damage inside the file is seen too.
  {
    auto store = Open(false);
    // The values alone take 16,000 bytes, which puts the store well past the 8192 bytes that
    // ScrambleSecondPage needs.
    for (int i = 0; i < 400; ++i)
      store->SetString("filler" + std::to_string(i), std::string(40, 'x'));
  }
  // These hold levels 3, 2 and 1 in this order. The list is taken before the open below, whose own
  // start-up backup could shift it, so newestFirst[1] still names the backup to restore.
  std::vector<std::string> newestFirst = StoreBackups(StorePath()).NewestFirst();
  ASSERT_EQ(newestFirst.size(), 3u);
  // The newest backup is damaged as well, so the one before it must be chosen.
  OverwriteHeader(newestFirst.front());
  GetParam().apply(StorePath());
  std::string damagedBytes = fs::is_regular_file(StorePath()) ? ReadAll(StorePath()) : "";

  auto store = Open();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("CurrentLevel"), 2);
  std::vector<std::string> aside = FilesStartingWith(dir_.path(), "prefs.sqlite3.corrupt-");
  ASSERT_EQ(aside.size(), 1u);
  if (!damagedBytes.empty()) {
    EXPECT_TRUE(ReadAll(dir_ / aside.front()) == damagedBytes)
        << "the damaged file is kept as it was";
  }
  EXPECT_TRUE(AnyLineHas(log_, "moved it aside as " + aside.front() + " and restored the backup " +
                                   fs::path(newestFirst[1]).filename().string()))
      << AllLines(log_);
  EXPECT_TRUE(AnyLineHas(
      log_, "backup " + fs::path(newestFirst[0]).filename().string() + " is damaged too"));

  // The restored store is a normal one from now on.
  store->SetInt("CurrentLevel", 5);
  store.reset();
  EXPECT_EQ(Open(false)->GetInt("CurrentLevel"), 5);
}

INSTANTIATE_TEST_SUITE_P(Damages, StoreDamageTest,
                         ::testing::Values(Damage{"Header", OverwriteHeader},
                                           Damage{"InnerPage", ScrambleSecondPage},
                                           Damage{"OneByte", OneByte}),
                         [](const ::testing::TestParamInfo<Damage>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(StoreRecoveryTest, DamagedStoreWithoutGoodBackupStartsFresh) {
  MakeHistory();
  for (const std::string& backup : StoreBackups(StorePath()).NewestFirst()) OverwriteHeader(backup);
  OverwriteHeader(StorePath());
  auto store = Open();
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->Entries().empty());
  EXPECT_TRUE(AnyLineHas(log_,
                         "no backup passed the integrity check, so the game starts on a "
                         "fresh store"));
  EXPECT_EQ(FilesStartingWith(dir_.path(), "prefs.sqlite3.corrupt-").size(), 1u);
}

TEST_F(StoreRecoveryTest, TwoDamagedStoresInOneSecondAreBothKept) {
  // No store exists yet, so this creates the damaged file. The second call below overwrites the
  // fresh store that the first open made, and the two files set aside need different names though
  // they may share a second.
  OverwriteHeader(StorePath());
  ASSERT_NE(Open(false), nullptr);
  OverwriteHeader(StorePath());
  ASSERT_NE(Open(false), nullptr);
  EXPECT_EQ(FilesStartingWith(dir_.path(), "prefs.sqlite3.corrupt-").size(), 2u);
}

TEST_F(StoreRecoveryTest, RowOfAnUnknownKindReadsAsDefaultAndIsKept) {
  // Opened and closed once so that the file and its kv table exist for the INSERT.
  Open(false).reset();
  sqlite3* db = nullptr;
  sqlite3_open(StorePath().c_str(), &db);
  sqlite3_exec(db, "INSERT INTO kv VALUES('odd', 9, 1), ('CurrentLevel', 1, 3)", nullptr, nullptr,
               nullptr);
  sqlite3_close(db);
  auto store = Open(false);
  // The stored value is 1, so 5 shows that the row was passed over and the default used. The row
  // beside it still reads 3, and one odd row is no reason to set the store aside.
  EXPECT_EQ(store->GetInt("odd", 5), 5);
  EXPECT_EQ(store->GetInt("CurrentLevel"), 3);
  EXPECT_TRUE(AnyLineHas(log_, "key \"odd\" holds kind 9"));
  EXPECT_TRUE(FilesStartingWith(dir_.path(), "prefs.sqlite3.corrupt-").empty());
}

TEST(StoreFolder, FolderThatCannotBeCreatedIsAClearError) {
  TempDir dir;
  // A plain file where the path needs a folder makes creation fail for root too, so this test
  // needs no skip.
  WriteAll(dir / "file", "x");
  Log log;
  log.SetEchoToStderr(false);
  KeyValueStore::OpenResult opened = KeyValueStore::Open(dir / "file/pitfolk", log);
  EXPECT_FALSE(opened.ok());
  EXPECT_NE(opened.error.find("cannot create the data folder " + (dir / "file/pitfolk")),
            std::string::npos)
      << opened.error;
}

TEST(StoreFolder, FolderThatCannotBeWrittenIsAClearError) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes in any folder";
  TempDir dir;
  fs::create_directory(dir / "locked");
  // The folder can be listed and entered but not written to. The mode is put back before the
  // checks, so the folder can be cleaned up whatever they find.
  fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  Log log;
  log.SetEchoToStderr(false);
  KeyValueStore::OpenResult opened = KeyValueStore::Open(dir / "locked", log);
  fs::permissions(dir / "locked", fs::perms::owner_all);
  EXPECT_FALSE(opened.ok());
  EXPECT_NE(opened.error.find("cannot write in the data folder"), std::string::npos)
      << opened.error;
}

// The player's own mode is left alone, also for root, who could write the file anyway.
TEST(StoreFolder, ReadOnlyStoreIsAnErrorAndKeepsItsMode) {
  TempDir dir;
  Log log;
  log.SetEchoToStderr(false);
  ASSERT_TRUE(KeyValueStore::Open(dir.path(), log).ok());
  fs::permissions(dir / "prefs.sqlite3", fs::perms::owner_read);
  KeyValueStore::OpenResult opened = KeyValueStore::Open(dir.path(), log);
  // Read before the write bit is put back below, since the question is whether the open changed
  // the mode itself.
  EXPECT_EQ(fs::status(dir / "prefs.sqlite3").permissions() & fs::perms::all,
            fs::perms::owner_read);
  fs::permissions(dir / "prefs.sqlite3", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(opened.ok());
  EXPECT_NE(opened.error.find(dir / "prefs.sqlite3"), std::string::npos) << opened.error;
  EXPECT_NE(opened.error.find("is read-only (mode 0400)"), std::string::npos) << opened.error;
  EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.sqlite3.corrupt-").empty());
}

}  // namespace
}  // namespace pitfolk
