/*
 * Checks how the folder for saves and logs is picked from a flag, an XDG value and a home
 * directory, which are passed in as arguments, so the process environment plays no part in the
 * calls. The resolving tests compare path strings, while the Prepare test works on disk inside a
 * temporary folder. Each call answers with a Result that carries either a path or an error text.
 */
#include "platform/store/data_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "temp_dir.h"

namespace pitfolk {
namespace {

TEST(DataFolder, SaveAndLogResolveFlagThenXdgThenHome) {
  struct Case {
    bool log;  // the log's folder (XDG_STATE_HOME) rather than the save's (XDG_DATA_HOME)
    const char* flag;
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // The flag wins and is used as it stands, even when relative. An XDG value gains "/pitfolk", so
  // "/xdg" gives "/xdg/pitfolk", and home is the last resort.
  const Case cases[] = {
      {false, "/games/save", "/xdg", "/home/p", "/games/save"},
      {false, "relative/dir", "/xdg", "/home/p", "relative/dir"},
      {false, "", "/xdg", "/home/p", "/xdg/pitfolk"},
      {false, "", nullptr, "/home/p", "/home/p/.local/share/pitfolk"},
      {false, "", "", "/home/p", "/home/p/.local/share/pitfolk"},
      // A relative XDG_DATA_HOME is not valid and is passed over.
      {false, "", "xdg", "/home/p", "/home/p/.local/share/pitfolk"},
      // A scratch game keeps its log with its save.
      {true, "/games/save", "/state", "/home/p", "/games/save"},
      {true, "", "/state", "/home/p", "/state/pitfolk"},
      {true, "", nullptr, "/home/p", "/home/p/.local/state/pitfolk"},
      {true, "", "state", "/home/p", "/home/p/.local/state/pitfolk"},
  };
  for (const Case& c : cases) {
    const DataFolder::Result result = c.log ? DataFolder::ResolveLog(c.flag, c.xdg, c.home)
                                            : DataFolder::Resolve(c.flag, c.xdg, c.home);
    EXPECT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.path, c.expected) << (c.log ? "log" : "save") << ", flag '" << c.flag << "'";
  }
}

TEST(DataFolder, NoFlagNoXdgNoHomeIsAClearError) {
  DataFolder::Result result = DataFolder::Resolve("", nullptr, nullptr);
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error.find("--data-dir"), std::string::npos);
  DataFolder::Result log = DataFolder::ResolveLog("", nullptr, nullptr);
  EXPECT_FALSE(log.ok());
  // The log's message has to name its own variable.
  EXPECT_NE(log.error.find("XDG_STATE_HOME"), std::string::npos) << log.error;
}

TEST(DataFolder, PrepareCreatesMissingParentsOrSaysWhyNot) {
  TempDir dir;
  DataFolder::Result made = DataFolder::Prepare(dir / "a/b/pitfolk");
  ASSERT_TRUE(made.ok()) << made.error;
  EXPECT_TRUE(std::filesystem::is_directory(made.path));

  // The stream is a temporary, so the file is closed before Prepare meets it. A regular file with
  // that name keeps a directory from being created there.
  std::ofstream(dir / "plain") << "x";
  DataFolder::Result blocked = DataFolder::Prepare(dir / "plain");
  EXPECT_FALSE(blocked.ok());
  EXPECT_NE(blocked.error.find(dir / "plain"), std::string::npos) << blocked.error;
}

}  // namespace
}  // namespace pitfolk
