// What opening the store must never take for damage: a folder reached through links or by a
// long path, files it cannot open, another program's database; and what it must: a core
// counter the game cannot play from.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/key_value_store.h"
#include "platform/store/store_backups.h"
#include "store_folder_fixture.h"

namespace pitfolk {
namespace fs = std::filesystem;
namespace {

size_t CountAside(const std::string& dir) {
  size_t n = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().rfind("prefs.sqlite3.corrupt-", 0) == 0) ++n;
  }
  return n;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Opens the file with SQLite directly, past the store's own checks, and creates it when it is
// missing, as some intruders below need. ASSERT_EQ returns from this helper alone, so the calling
// test goes on after a failure.
void Sql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK)
      << (error != nullptr ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// Lowest and highest usable value for each counter. The second limit is one lower because a
// remainder has to stay below the divisor 2147483647.
std::vector<KeyValueStore::CoreInt> Core() {
  return {{"nbOfIntStickmanKilled", 0, 2147483647}, {"moduloStickmanKilled", 0, 2147483646}};
}

class StoreOpenTest : public StoreFolderFixture {
 protected:
  // Unlike Open of the fixture, this passes the core counters, leaves backupAtOpen at its default
  // and hands back the whole result without a check, so a test can expect a refusal and read its
  // error.
  KeyValueStore::OpenResult OpenIn(const std::string& dir) {
    KeyValueStore::OpenOptions options;
    options.coreInts = Core();
    return KeyValueStore::Open(dir, log_, options);
  }
  // A game at level 3 (backups at 1, 2 and 3), closed.
  void MakeGame() {
    auto store = Open(false);
    BackUpThreeLevels(*store);
  }
};

TEST_F(StoreOpenTest, FolderBehindLinksOrALongPathKeepsItsSave) {
  fs::create_directory(dir_ / "real");
  fs::create_directory_symlink(dir_ / "real", dir_ / "home");
  // Grown in separate components, because common file systems limit one name to 255 bytes.
  std::string deep = dir_ / "real";
  while (deep.size() < 900) deep += "/a-folder-name-of-forty-letters-or-so-0123";
  fs::create_directories(deep);
  // The part of deep after the real folder, put behind the link instead: real/x becomes home/x,
  // the same place by another road. That is why the third case uses pitfolk2, as pitfolk there
  // would be the folder of the second case.
  const std::string deepViaLink = dir_ / ("home" + deep.substr((dir_ / "real").size()));
  struct Case {
    const char* name;
    std::string folder;
  };
  for (const Case& c :
       {Case{"a link above the folder", dir_ / "home/pitfolk"},
        Case{"a path of 900 bytes", deep + "/pitfolk"}, Case{"both", deepViaLink + "/pitfolk2"}}) {
    SCOPED_TRACE(c.name);
    // Start 1 finds no value and reads 0, start 5 reads the 4 saved by start 4. A start that took
    // the store for damaged would show up as an older value or as a file set aside.
    for (int start = 1; start <= 5; ++start) {
      KeyValueStore::OpenResult opened = OpenIn(c.folder);
      ASSERT_TRUE(opened.ok()) << opened.error;
      EXPECT_EQ(opened.store->GetInt("CurrentLevel"), start - 1) << "the save of the last start";
      opened.store->SetInt("CurrentLevel", start);
      EXPECT_TRUE(opened.store->BackupNow()) << opened.store->lastError();
    }
    EXPECT_EQ(CountAside(c.folder), 0u);
    EXPECT_EQ(StoreBackups(c.folder + "/prefs.sqlite3").NewestFirst().size(), 3u);
  }
}

// Something in the way of the store's own files, each with how to take it away again.
struct Intruder {
  const char* name;
  std::function<void(const std::string& dir)> plant;
  std::function<void(const std::string& dir)> remove;
  const char* says;
};

// The store must be closed. Its file keeps its bytes under another name, and the backups stay
// where they are, so a start that wrongly takes the intruder for damage has something to restore.
void MoveStoreAway(const std::string& dir) {
  fs::rename(dir + "/prefs.sqlite3", dir + "/kept");
}
void PutStoreBack(const std::string& dir) {
  // remove_all, since a folder may stand here; a link is removed itself, not what it points to.
  // The name must be free first, because a file cannot be renamed over a folder.
  fs::remove_all(dir + "/prefs.sqlite3");
  fs::rename(dir + "/kept", dir + "/prefs.sqlite3");
}

const Intruder kIntruders[] = {
    {"LinkAsStore",
     [](const std::string& d) {
       MoveStoreAway(d);
       std::ofstream(d + "/victim") << "untouched";
       fs::create_symlink(d + "/victim", d + "/prefs.sqlite3");
     },
     PutStoreBack, "prefs.sqlite3 is a link"},
    {"FolderAsStore",
     [](const std::string& d) {
       MoveStoreAway(d);
       fs::create_directory(d + "/prefs.sqlite3");
     },
     PutStoreBack, "prefs.sqlite3 is a folder"},
    {"FifoAsStore",
     [](const std::string& d) {
       MoveStoreAway(d);
       // Opening a FIFO for reading normally blocks until a writer comes, so the kind of the file
       // has to be known before an ordinary open. ASSERT_EQ works in this lambda because it
       // returns nothing.
       ASSERT_EQ(::mkfifo((d + "/prefs.sqlite3").c_str(), 0600), 0);
     },
     PutStoreBack, "prefs.sqlite3 is a FIFO"},
    {"FolderAsWal", [](const std::string& d) { fs::create_directory(d + "/prefs.sqlite3-wal"); },
     [](const std::string& d) { fs::remove(d + "/prefs.sqlite3-wal"); },
     "prefs.sqlite3-wal is a folder"},
    {"LinkAsWal",
     [](const std::string& d) {
       std::ofstream(d + "/victim") << "untouched";
       fs::create_symlink(d + "/victim", d + "/prefs.sqlite3-wal");
     },
     [](const std::string& d) { fs::remove(d + "/prefs.sqlite3-wal"); },
     "prefs.sqlite3-wal is a link"},
    {"OtherProgramsDatabase",
     [](const std::string& d) {
       MoveStoreAway(d);
       Sql(d + "/prefs.sqlite3", "CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('mine')");
     },
     PutStoreBack, "is not this game's: it is another program's SQLite database (it holds notes)"},
    {"OtherProgramsKvTable",
     [](const std::string& d) {
       MoveStoreAway(d);
       Sql(d + "/prefs.sqlite3", "CREATE TABLE kv(name TEXT, data BLOB)");
     },
     PutStoreBack, "is not this game's: its kv table is not laid out as this game's"},
    {"OtherProgramsId",
     [](const std::string& d) {
       MoveStoreAway(d);
       // The table has the columns key, kind and value like the game's, so the application id is
       // what has to give the file away.
       Sql(d + "/prefs.sqlite3",
           "PRAGMA application_id=42; CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind "
           "INTEGER NOT NULL, value) WITHOUT ROWID");
     },
     PutStoreBack, "application id 42"},
};

class StoreIntruderTest : public StoreOpenTest, public ::testing::WithParamInterface<Intruder> {};

TEST_P(StoreIntruderTest, IsRefusedLoudlyAndEveryFileStaysAsItWas) {
  MakeGame();
  const Intruder& intruder = GetParam();
  intruder.plant(dir_.path());
  // symlink_status looks at the link itself, so a link counts as no file, and a FIFO is not read,
  // which would block. With an intruder in the WAL's place these are the bytes of the game's
  // store.
  const std::string storeBytes = fs::is_regular_file(fs::symlink_status(StorePath()))
                                     ? ReadAll(StorePath())
                                     : std::string("not a file");
  for (int start = 0; start < 4; ++start) {
    KeyValueStore::OpenResult opened = OpenIn(dir_.path());
    ASSERT_FALSE(opened.ok());
    EXPECT_NE(opened.error.find(StorePath()), std::string::npos) << opened.error;
    EXPECT_NE(opened.error.find(intruder.says), std::string::npos) << opened.error;
    EXPECT_NE(opened.error.find("left as it is"), std::string::npos) << opened.error;
  }
  EXPECT_EQ(CountAside(dir_.path()), 0u);
  EXPECT_EQ(StoreBackups(StorePath()).NewestFirst().size(), 3u);
  if (fs::exists(dir_ / "victim")) {
    EXPECT_EQ(ReadAll(dir_ / "victim"), "untouched");
  }
  if (storeBytes != "not a file") {
    EXPECT_EQ(ReadAll(StorePath()), storeBytes);
  }

  intruder.remove(dir_.path());
  KeyValueStore::OpenResult opened = OpenIn(dir_.path());
  ASSERT_TRUE(opened.ok()) << opened.error;
  EXPECT_EQ(opened.store->GetInt("CurrentLevel"), 3) << "the game itself, not a backup";
}

INSTANTIATE_TEST_SUITE_P(Intruders, StoreIntruderTest, ::testing::ValuesIn(kIntruders),
                         [](const ::testing::TestParamInfo<Intruder>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(StoreOpenTest, RunningOutOfFileDescriptorsIsNeverDamage) {
  MakeGame();
  {
    // Something in the WAL, so opening it matters.
    auto store = Open(false);
    // Level 7 is in no backup, and the newest holds 3, so a start that restored one would be
    // caught by its value.
    store->SetInt("CurrentLevel", 7);
  }
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit low = saved;
  // A cap of 512 keeps the filling loop short. Just the soft limit is lowered, so the saved one
  // can be set again without privileges.
  low.rlim_cur = std::min<rlim_t>(saved.rlim_cur, 512);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<int> held;
  for (int fd; (fd = ::dup(0)) >= 0;) held.push_back(fd);
  // Every count of free descriptors from none up to plenty: each start either works or says
  // why, and never sets the game aside.
  int failures = 0;
  // One descriptor is given back at the end of each round, so round n opens the store with n free,
  // from 0 to 12.
  for (int free = 0; free <= 12 && !held.empty(); ++free) {
    KeyValueStore::OpenResult opened = OpenIn(dir_.path());
    if (opened.ok()) {
      EXPECT_EQ(opened.store->GetInt("CurrentLevel"), 7) << free << " free";
    } else {
      ++failures;
      EXPECT_FALSE(opened.error.empty());
    }
    opened.store.reset();
    ::close(held.back());
    held.pop_back();
  }
  // Released before the last checks, since listing the folder and opening the store need
  // descriptors as well.
  for (int fd : held) ::close(fd);
  setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_GT(failures, 0) << "the limit was never reached";
  EXPECT_EQ(CountAside(dir_.path()), 0u);
  KeyValueStore::OpenResult opened = OpenIn(dir_.path());
  ASSERT_TRUE(opened.ok()) << opened.error;
  EXPECT_EQ(opened.store->GetInt("CurrentLevel"), 7);
}

// A value in place of the human count's remainder that the game cannot play from.
struct BadCore {
  const char* name;
  // The SQL for the kind and value columns. The row "1, -5" turns into
  // VALUES('moduloStickmanKilled', 1, -5).
  const char* row;
};

class StoreBadCoreTest : public StoreOpenTest, public ::testing::WithParamInterface<BadCore> {};

TEST_P(StoreBadCoreTest, IsMendedFromTheNewestBackupThatHoldsAUsableValue) {
  {
    auto store = Open(false);
    store->SetInt("moduloStickmanKilled", 1000);
    ASSERT_TRUE(store->BackupNow());
    store->SetInt("moduloStickmanKilled", 2000);
    ASSERT_TRUE(store->BackupNow());
    store->SetInt("moduloStickmanKilled", 2500);
  }
  const std::vector<std::string> backups = StoreBackups(StorePath()).NewestFirst();
  ASSERT_EQ(backups.size(), 2u);
  const std::string update =
      std::string("INSERT OR REPLACE INTO kv VALUES('moduloStickmanKilled', ") + GetParam().row +
      ")";
  Sql(StorePath(), update.c_str());
  // The newest backup is as bad, so the older one is the newest usable.
  Sql(backups.front(), update.c_str());

  KeyValueStore::OpenResult opened = OpenIn(dir_.path());
  ASSERT_TRUE(opened.ok()) << opened.error;
  // A missing key would read as the default 1. Reading 1000 shows that the older backup was used;
  // the newest held 2000 before it was spoiled.
  EXPECT_EQ(opened.store->GetInt("moduloStickmanKilled", 1), 1000);
  EXPECT_TRUE(AnyLineHas(log_, "holds an unusable value (\"moduloStickmanKilled\""));
  EXPECT_TRUE(AnyLineHas(log_, "restored the backup " + fs::path(backups[1]).filename().string()));
  EXPECT_EQ(CountAside(dir_.path()), 1u) << "the store as it was is kept for a look";
}

// Kind 1 is an integer, 2 a float and 3 a text. 5000000000 does not fit in 32 bits, -5 is below
// the lowest value 0, and 2147483647 is one above the highest value 2147483646 given by Core.
INSTANTIATE_TEST_SUITE_P(BadCores, StoreBadCoreTest,
                         ::testing::Values(BadCore{"Text", "3, 'many'"}, BadCore{"Float", "2, 1.5"},
                                           BadCore{"Past32Bits", "1, 5000000000"},
                                           BadCore{"Negative", "1, -5"},
                                           BadCore{"NotBelowTheDivisor", "1, 2147483647"}),
                         [](const ::testing::TestParamInfo<BadCore>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(StoreOpenTest, BadCoreWithoutAUsableBackupStaysAndReadsAsItsDefault) {
  {
    // Opened without a backup and closed again, so there is nothing to mend the counter from.
    auto store = Open(false);
    store->SetInt("CurrentLevel", 4);
  }
  Sql(StorePath(), "INSERT OR REPLACE INTO kv VALUES('moduloStickmanKilled', 1, -5)");
  KeyValueStore::OpenResult opened = OpenIn(dir_.path());
  ASSERT_TRUE(opened.ok()) << opened.error;
  EXPECT_EQ(opened.store->GetInt("CurrentLevel"), 4) << "the rest of the game stays";
  EXPECT_TRUE(AnyLineHas(log_, "no backup holds a usable one"));
  EXPECT_EQ(CountAside(dir_.path()), 0u);
}

}  // namespace
}  // namespace pitfolk
