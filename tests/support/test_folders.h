#pragma once
// Folders of the tests' own under the build folder, so two builds testing at once never share one.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace pitfolk::test {

// test-data/<group>, created if missing and left as it is.
inline std::filesystem::path TestDataDir(const std::string& group) {
  const std::filesystem::path d = std::filesystem::path(PITFOLK_BINARY_DIR) / "test-data" / group;
  std::filesystem::create_directories(d);
  return d;
}

// test-data/<group>/<the running test's name>, emptied: every test starts from nothing.
inline std::filesystem::path FreshTestDir(const std::string& group) {
  const std::filesystem::path d =
      TestDataDir(group) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::filesystem::remove_all(d);
  std::filesystem::create_directories(d);
  return d;
}

}  // namespace pitfolk::test
