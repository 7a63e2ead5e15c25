/*
 * Holds the report, its list of members and docs/report.md to one another. The first test
 * generates the markdown and compares it byte for byte with the file in the source tree, which it
 * can also rewrite. The second plays one second of Main headless and compares the report's
 * top-level keys with JsonReport::Members().
 */
#include "app/report_doc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/json_report.h"
#include "support/headless_run.h"
#include "support/test_folders.h"

namespace pitfolk {
namespace {

namespace fs = std::filesystem;

// docs/report.md is what the code writes; PITFOLK_WRITE_DOCS=1 (make docs) writes it anew.
TEST(ReportDoc, DocsSayWhatTheCodeWrites) {
  const fs::path dir = test::FreshTestDir("report_doc");
  std::string markdown;
  std::string error;
  ASSERT_TRUE(ReportDoc::Generate(dir.string(), markdown, error)) << error;
  const fs::path doc = fs::path(PITFOLK_SOURCE_DIR) / "docs" / "report.md";
  const char* write = std::getenv("PITFOLK_WRITE_DOCS");
  if (write != nullptr && std::string(write) == "1") {
    std::ofstream(doc, std::ios::binary) << markdown;
  }
  // The temporary ofstream above closes at the end of its statement, so a rewriting run reads back
  // the new text. With no file to open, text stays empty and the comparison shows it.
  std::ifstream in(doc, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), markdown)
      << "docs/report.md differs from what the report's code writes (a field was added, renamed "
         "or removed): run `make docs` (or, in the build folder, `PITFOLK_WRITE_DOCS=1 ctest -R "
         "ReportDoc`) and commit docs/report.md";
  // A few fields every reader relies on are there, with their writer.
  for (const char* row : {"| `version` | text |", "| `schemaVersion` | integer |",
                          "MainSceneManager", "ShopManager", "| `log` |"}) {
    EXPECT_NE(markdown.find(row), std::string::npos) << row;
  }
}

TEST(ReportDoc, TheReportHoldsExactlyTheListedMembers) {
  const fs::path dir = test::FreshTestDir("report_doc");
  test::HeadlessRun run;
  run.seconds = 1.0;
  run.workDir = run.dataDir = dir;
  run.scene = "Main";
  const nlohmann::json report = test::PlayHeadless(run);
  std::vector<std::string> listed;
  for (const JsonReport::Member& m : JsonReport::Members()) listed.emplace_back(m.name);
  std::vector<std::string> written;
  for (const auto& item : report.items()) written.push_back(item.key());
  // Every member written is documented, and every documented one written.
  std::sort(listed.begin(), listed.end());
  // Only the set of names counts, not the order; after sorting, a name listed twice still fails,
  // since report keys are unique.
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, listed);
  EXPECT_EQ(report["version"], PITFOLK_VERSION);
  EXPECT_EQ(report["schemaVersion"], JsonReport::kSchemaVersion);
}

}  // namespace
}  // namespace pitfolk
