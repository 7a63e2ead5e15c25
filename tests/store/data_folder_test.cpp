#include "platform/store/data_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "temp_dir.h"

namespace pitfolk {
namespace {

TEST(DataFolder, ResolvesFlagThenXdgThenHome) {
  struct Case {
    const char* flag;
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/games/save", "/xdg", "/home/p", "/games/save"},
      {"relative/dir", "/xdg", "/home/p", "relative/dir"},
      {"", "/xdg", "/home/p", "/xdg/pitfolk"},
      {"", nullptr, "/home/p", "/home/p/.local/share/pitfolk"},
      {"", "", "/home/p", "/home/p/.local/share/pitfolk"},
      // A relative XDG_DATA_HOME is not valid and is passed over.
      {"", "xdg", "/home/p", "/home/p/.local/share/pitfolk"},
  };
  for (const Case& c : cases) {
    DataFolder::Result result = DataFolder::Resolve(c.flag, c.xdg, c.home);
    EXPECT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.path, c.expected) << "flag '" << c.flag << "'";
  }
}

TEST(DataFolder, LogGoesToTheFlagThenXdgStateThenHome) {
  struct Case {
    const char* flag;
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      // A scratch game keeps its log with its save.
      {"/games/save", "/state", "/home/p", "/games/save"},
      {"", "/state", "/home/p", "/state/pitfolk"},
      {"", nullptr, "/home/p", "/home/p/.local/state/pitfolk"},
      {"", "state", "/home/p", "/home/p/.local/state/pitfolk"},
  };
  for (const Case& c : cases) {
    DataFolder::Result result = DataFolder::ResolveLog(c.flag, c.xdg, c.home);
    EXPECT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.path, c.expected) << "flag '" << c.flag << "'";
  }
  DataFolder::Result none = DataFolder::ResolveLog("", nullptr, nullptr);
  EXPECT_FALSE(none.ok());
  EXPECT_NE(none.error.find("XDG_STATE_HOME"), std::string::npos) << none.error;
}

TEST(DataFolder, NoFlagNoXdgNoHomeIsAClearError) {
  DataFolder::Result result = DataFolder::Resolve("", nullptr, nullptr);
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error.find("--data-dir"), std::string::npos);
}

TEST(DataFolder, PrepareCreatesMissingParentsOrSaysWhyNot) {
  TempDir dir;
  DataFolder::Result made = DataFolder::Prepare(dir / "a/b/pitfolk");
  ASSERT_TRUE(made.ok()) << made.error;
  EXPECT_TRUE(std::filesystem::is_directory(made.path));

  std::ofstream(dir / "plain") << "x";
  DataFolder::Result blocked = DataFolder::Prepare(dir / "plain");
  EXPECT_FALSE(blocked.ok());
  EXPECT_NE(blocked.error.find(dir / "plain"), std::string::npos) << blocked.error;
}

}  // namespace
}  // namespace pitfolk
