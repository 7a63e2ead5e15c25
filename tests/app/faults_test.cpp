// The game under faults: a full disk, a second game on the same folder, a signal to close.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/game_session.h"
#include "platform/log.h"
#include "platform/store/key_value_store.h"
#include "support/small_tmpfs.h"
#include "support/test_folders.h"

namespace pitfolk {
namespace {

namespace fs = std::filesystem;

// The clock is fixed at 2026-12-22T10:00:00Z, so a run does not depend on the day it is tested,
// and naming the scene keeps the start the same for each caller.
AppOptions HeadlessOptions(const fs::path& data, double seconds) {
  AppOptions o;
  o.headless = true;
  o.seconds = seconds;
  o.dataDir = data.string();
  o.nowUnixSeconds = 1797933600.0;
  o.scene = "Main";
  return o;
}

TEST(GameFaults, HeadlessRunWhoseLastSaveFailedExitsNonZeroWithTheWarning) {
  const fs::path dir = test::FreshTestDir("app-faults");
  // The disk is declared before the session, so on leaving the test the session is destroyed first
  // and has let go of its files when the disk object goes.
  test::SmallTmpfs disk(dir / "disk", 1024 * 1024);
  // Where the small disk cannot be mounted the test is skipped, not failed.
  if (!disk.mounted()) GTEST_SKIP() << disk.skipReason();
  const AppOptions options = HeadlessOptions(disk.path() / "data", 12.0);
  GameSession session;
  std::string error;
  ASSERT_TRUE(session.Open(options, error)) << error;
  // Filled only after Open has succeeded, so the failure falls on the saving during and after
  // play, not on the start.
  disk.Fill();
  std::ostringstream out, err;
  const int code = PlayHeadless(session, options, {}, out, err);
  EXPECT_EQ(code, 1);
  EXPECT_NE(err.str().find("Progress cannot be saved: the disk is full"), std::string::npos)
      << err.str();
  disk.Free();
}

TEST(GameFaults, SecondGameOnOneDataFolderIsRefusedAtStart) {
  const fs::path data = test::FreshTestDir("app-faults") / "data";
  GameSession first;
  std::string error;
  // The first game must stay open through the second start. Both live in one process, so the
  // refusal has to work there too, which POSIX fcntl record locks would not give.
  ASSERT_TRUE(first.Open(HeadlessOptions(data, 1.0), error)) << error;
  std::ostringstream out, err;
  EXPECT_EQ(RunHeadless(HeadlessOptions(data, 1.0), out, err), 1);
  EXPECT_NE(err.str().find("another game is running on the data folder " + data.string() +
                           "; close it first"),
            std::string::npos)
      << err.str();
}

TEST(GameFaults, TheFolderIsFreeAgainOnceTheGameHasClosed) {
  const fs::path data = test::FreshTestDir("app-faults") / "data";
  {
    // Nothing closes the game explicitly: the end of this block destroys the session, and that
    // alone must release the folder for the run below.
    GameSession first;
    std::string error;
    ASSERT_TRUE(first.Open(HeadlessOptions(data, 1.0), error)) << error;
  }
  std::ostringstream out, err;
  EXPECT_EQ(RunHeadless(HeadlessOptions(data, 1.0), out, err), 0) << err.str();
}

// Plays in a child process until the signal; the child exits as the game would on a quit.
TEST(GameFaults, TermIntAndHupAreAQuitThatStoresTheStateAndExitsZero) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(std::string("signal ") + strsignal(signal));
    // Each signal gets a folder of its own, data-15 for SIGTERM on Linux, so the log and save
    // found later cannot be those of the previous round.
    const fs::path data = test::FreshTestDir("app-faults") / ("data-" + std::to_string(signal));
    fs::create_directories(data);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so it never returns into the loop or runs the test
    // framework's own ending a second time.
    if (child == 0) {
      std::ostringstream out, err;
      // Far more game time than the test waits: only the signal ends it.
      _exit(RunHeadless(HeadlessOptions(data, 1e6), out, err));
    }
    // The log appears once the game has started.
    for (int i = 0; i < 500 && !fs::exists(data / "pitfolk.log"); ++i) {
      // At most 500 waits of 10 ms, so a child that never starts delays the test by about 5
      // seconds and does not hang it here.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The log file alone does not prove that play has begun. A signal that arrives before the game
    // handles it would end the child by default, and the WIFEXITED check would fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(child, signal);
    int status = 0;
    // Once this returns the child is gone, so the store opened below is no longer in use by it.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    Log log;
    log.SetEchoToStderr(false);
    auto opened = KeyValueStore::Open(data.string(), log, {false});
    ASSERT_TRUE(opened.ok()) << opened.error;
    EXPECT_FALSE(opened.store->GetString("lastSavedTimeAndDate").empty())
        << "the focus loss of the quit was stored";
  }
}

TEST(GameFaults, TextThatIsNotUtf8KeepsTheReportValidJson) {
  const fs::path data = test::FreshTestDir("app-faults") / "data";
  AppOptions options = HeadlessOptions(data, 1.0);
  options.cohort = std::string("AB\xff\xfe cohort");
  options.reportPath = "-";
  {
    // The byte c3 opens a two-byte UTF-8 sequence whose second byte is absent here; ff and fe in
    // the cohort can occur nowhere in UTF-8. The store closes with this block, before the game
    // opens the same folder.
    Log log;
    log.SetEchoToStderr(false);
    auto opened = KeyValueStore::Open(data.string(), log, {false});
    ASSERT_TRUE(opened.ok()) << opened.error;
    opened.store->SetString("note", "caf\xc3");
  }
  std::ostringstream out, err;
  EXPECT_EQ(RunHeadless(options, out, err), 0) << err.str();
  // With exceptions off, bad input gives a discarded value. The parser also rejects invalid UTF-8,
  // so a good parse shows that both texts were repaired.
  const nlohmann::json report = nlohmann::json::parse(out.str(), nullptr, false);
  ASSERT_FALSE(report.is_discarded()) << out.str().substr(0, 200);
  // The lone c3 comes back as ef bf bd, the UTF-8 form of the replacement character U+FFFD.
  EXPECT_EQ(report["store"]["note"], "caf\xef\xbf\xbd");
}

TEST(GameFaults, TheDataFolderAndItsFilesAreTheUsersAlone) {
  const fs::path data = test::FreshTestDir("app-faults") / "new" / "data";
  // Under 022 a plain creation would give folders 755 and files 644, so the modes below hold only
  // if the game asks for tighter ones. The mask belongs to the whole process and is put back
  // before an assertion can leave the test.
  const mode_t before = umask(022);
  std::ostringstream out, err;
  const int code = RunHeadless(HeadlessOptions(data, 1.0), out, err);
  umask(before);
  ASSERT_EQ(code, 0) << err.str();
  const auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
  EXPECT_EQ(mode(data), fs::perms::owner_all);
  EXPECT_EQ(mode(data.parent_path()), fs::perms::owner_all);
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(data)) {
    ++files;
    EXPECT_EQ(mode(entry.path()), fs::perms::owner_read | fs::perms::owner_write)
        << entry.path().filename();
  }
  // Without a count the loop would also pass on an empty folder.
  EXPECT_GE(files, 4u) << "store, backup, log, lock and events";
}

// The report holds the whole save; whatever the umask, only the player reads it.
TEST(GameFaults, TheReportFileIsPrivateWhateverTheUmask) {
  const fs::path dir = test::FreshTestDir("app-faults");
  AppOptions options = HeadlessOptions(dir / "data", 1.0);
  options.reportPath = (dir / "report.json").string();
  // The report path starts as an existing file open to everybody, so the run must tighten its mode
  // as well as replace its content; a mode given only at creation would not change it.
  std::ofstream(options.reportPath) << "old";
  fs::permissions(options.reportPath, fs::perms::all);
  const mode_t before = umask(0);
  std::ostringstream out, err;
  const int code = RunHeadless(options, out, err);
  umask(before);
  ASSERT_EQ(code, 0) << err.str();
  EXPECT_EQ(fs::status(options.reportPath).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  std::ifstream in(options.reportPath);
  EXPECT_TRUE(nlohmann::json::accept(in)) << "the whole report, not the old file";
}

TEST(GameFaults, APlantedLinkInPlaceOfTheLogIsNotFollowed) {
  const fs::path dir = test::FreshTestDir("app-faults");
  const fs::path data = dir / "data";
  fs::create_directories(data);
  std::ofstream(dir / "victim") << "untouched\n";
  fs::create_symlink(dir / "victim", data / "pitfolk.log");
  std::ostringstream out, err;
  EXPECT_EQ(RunHeadless(HeadlessOptions(data, 1.0), out, err), 1);
  EXPECT_NE(err.str().find("cannot write the log " + (data / "pitfolk.log").string() +
                           ": a link is in its place"),
            std::string::npos)
      << err.str();
  std::ifstream in(dir / "victim");
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(all, "untouched\n");
}

}  // namespace
}  // namespace pitfolk
