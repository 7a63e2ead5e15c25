// The balancing lab: the early stop, the game files, the statistics over seeds, the plots,
// the matrix in child processes, the jobs file played through GNU parallel and merged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim_bot.h"
#include "app/sim_command.h"
#include "app/sim_game_file.h"
#include "app/sim_matrix.h"
#include "app/sim_options.h"
#include "app/sim_plot.h"
#include "app/sim_report.h"
#include "app/sim_summary.h"
#include "support/test_folders.h"

namespace pitfolk {
namespace {

namespace fs = std::filesystem;
// Stands for a mark that was not reached, both in the times given to Game and in the summary's
// medians. Being greater than any finite time, it sorts after the seeds that got there.
constexpr double kNever = std::numeric_limits<double>::infinity();

// Reads the whole file as bytes, so comparisons see line ends too. A file that cannot be opened
// gives an empty string, not an error.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Sets only the data folder; the length, goal and seed stay at the defaults of SimOptions, and a
// test that needs others changes the copy it gets.
SimOptions Year(const std::string& dataRoot) {
  SimOptions o;
  o.dataRoot = dataRoot;
  return o;
}

// Players with nothing left to do stop at once, where a year of play would have left them.
TEST(SimLab, PlayersWithNothingLeftToDoStopAtOnce) {
  struct Case {
    SimStrategy strategy;
    std::uint64_t population;
    double seconds;  // the end of the first opening
  };
  // idle and checkin never touch the crowd and a fresh game has no DNA: nothing ever happens.
  // finger sends the 150 on the field in, and with no building nobody comes back.
  const Case cases[] = {
      {SimStrategy::Idle, 1, 60.0},
      {SimStrategy::Checkin, 1, 60.0},
      {SimStrategy::Finger, 151, 180.0},
  };
  const SimOptions o = Year(test::FreshTestDir("sim-lab").string());
  for (const Case& c : cases) {
    const SimResult r = RunSimulatedPlayer(c.strategy, o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    // The stop reason tells an early end from a full run: a player who used up the time would
    // report Hours, as the greedy one below does.
    EXPECT_EQ(r.stop, SimStop::Stalled) << SimStrategyName(c.strategy);
    // Finger's 151 is the 1 a fresh game starts with, as the idle row shows, plus the 150 on the
    // field.
    EXPECT_EQ(r.samples.back().population, c.population) << SimStrategyName(c.strategy);
    EXPECT_NEAR(r.samples.back().gameSeconds, c.seconds, 1.0) << SimStrategyName(c.strategy);
    EXPECT_TRUE(r.events.empty());
  }
}

// A greedy player still has things to do: it plays until the hours run out, and each purchase
// is an event with what was bought.
TEST(SimLab, GreedyPlaysOnAndItsPurchasesAreEvents) {
  SimOptions o = Year(test::FreshTestDir("sim-lab").string());
  // 150 seconds given in hours, the unit of this option; the events below are checked against the
  // same 150.
  o.hours = 150.0 / 3600.0;
  // The highest possible goal, so that reaching a population cannot end the game before its hours
  // do.
  o.until = UINT64_MAX;
  const SimResult r = RunSimulatedPlayer(SimStrategy::Greedy, o);
  ASSERT_TRUE(r.error.empty()) << r.error;
  EXPECT_EQ(r.stop, SimStop::Hours);
  ASSERT_GE(r.events.size(), 1u);
  // Holds only while each event is a purchase the last sample has counted; an event of another
  // kind would make the list longer.
  EXPECT_EQ(static_cast<int>(r.events.size()), r.samples.back().purchases);
  EXPECT_EQ(r.events.front().kind, SimEvent::Kind::Purchase);
  EXPECT_EQ(r.events.front().what, "couple") << "the cheapest offer of a fresh game";
  for (const SimEvent& e : r.events) {
    EXPECT_GT(e.gameSeconds, 0.0);
    EXPECT_LE(e.gameSeconds, 150.0 + 0.1);
  }
}

// Builds a result by hand, without playing, so that the tests below know each figure in advance.
// times[i] is when marks[i] was reached, or kNever; there must be one to three times, because
// back() is read and marks has three entries. Play time is a tenth of game time: a mark at 200 s
// has 20 s of play.
SimResult Game(CohortName cohort, SimStrategy strategy, std::uint64_t seed,
               std::vector<double> times, const std::string& variant = "") {
  SimResult r;
  r.cohort = cohort;
  r.strategy = strategy;
  r.seed = seed;
  r.variant = variant;
  // The last time alone decides: {50, 100, 1000} ends with Goal, while {60, 200, never} ends with
  // Hours.
  r.stop = std::isfinite(times.back()) ? SimStop::Goal : SimStop::Hours;
  const std::uint64_t marks[] = {1000, 1500, 7000000000ULL};
  double last = 0.0;
  for (std::size_t i = 0; i < times.size(); ++i) {
    SimMilestone m;
    m.population = marks[i];
    m.objective = i != 0;
    m.reached = std::isfinite(times[i]);
    // A missed mark holds 0 here, not infinity, so `reached` has to be read before the times mean
    // anything.
    m.gameSeconds = m.reached ? times[i] : 0.0;
    m.playSeconds = m.reached ? times[i] / 10.0 : 0.0;
    // Keeps the latest time reached, where the closing sample is placed: {10, 20.5, never} puts it
    // at 20.5 s with a population of 2000.
    if (m.reached) last = times[i];
    r.milestones.push_back(m);
  }
  r.samples = {
      SimSample{0.0, 0.0, 1, 0, 0, 0},
      SimSample{last, last / 10.0, r.stop == SimStop::Goal ? 7000000000ULL : 2000, 123, 7, 2}};
  r.events = {SimEvent{SimEvent::Kind::Purchase, 12.5, 12.5, "couple"},
              SimEvent{SimEvent::Kind::Video, 40.25, 30.0, "FreeUpgradeRV"}};
  return r;
}

// Writes a game, reads it back and writes it again, then feeds the reader files that are wrong in
// one way each. The variant has a comma and quotes in it because those are what CSV has to escape.
TEST(SimLab, GameFileKeepsEverythingTheReportNeeds) {
  const SimResult g = Game(CohortName::AB11FeverX2, SimStrategy::Ads, 3, {10.0, 20.5, kNever},
                           "ui.shop_title=\"Big, bold\";shop.priceAugmentation=1.2");
  std::ostringstream file;
  SimGameFile::WriteHeader(file);
  SimGameFile::WriteRows(g, file);
  EXPECT_EQ(SimGameFile::FileName(g), "AB11FeverX2-ads-3.csv");
  EXPECT_NE(file.str().find(",hours,"), std::string::npos) << "the stopReason on every row";
  EXPECT_NE(file.str().find(",purchase,12.500,12.500,,,,,couple\n"), std::string::npos)
      << file.str();
  EXPECT_NE(file.str().find(",video,40.250,30.000,,,,,FreeUpgradeRV\n"), std::string::npos);
  std::istringstream in(file.str());
  SimResult back;
  std::string error;
  ASSERT_TRUE(SimGameFile::Read(in, "g.csv", back, error)) << error;
  EXPECT_EQ(back.cohort, g.cohort);
  EXPECT_EQ(back.strategy, g.strategy);
  EXPECT_EQ(back.seed, 3u);
  EXPECT_EQ(back.variant, g.variant) << "commas and quotes survive";
  EXPECT_EQ(back.stop, SimStop::Hours);
  ASSERT_EQ(back.samples.size(), 2u);
  EXPECT_EQ(back.samples[1].currency, 123u);
  ASSERT_EQ(back.milestones.size(), 3u);
  EXPECT_TRUE(back.milestones[1].reached);
  EXPECT_DOUBLE_EQ(back.milestones[1].gameSeconds, 20.5);
  EXPECT_FALSE(back.milestones[2].reached);
  EXPECT_FALSE(back.milestones[0].objective);
  ASSERT_EQ(back.events.size(), 2u);
  EXPECT_EQ(back.events[1].kind, SimEvent::Kind::Video);
  // Written again, the same bytes: a merged report equals the one played here.
  std::ostringstream again;
  SimGameFile::WriteHeader(again);
  SimGameFile::WriteRows(back, again);
  EXPECT_EQ(again.str(), file.str());

  // The header is cut from the writer's own output, newline included, so the bad rows below are
  // refused for their own fault and not for a header that no longer matches.
  const std::string header = file.str().substr(0, file.str().find('\n') + 1);
  // The first five of a row's 13 fields, with an empty variant. `sample,1,1,1,0,0,0,` adds eight
  // and makes a full row; `sample,1.0,1.0,5` adds four, which leaves it at nine.
  const std::string row = "Control,idle,1,,stalled,";
  struct Bad {
    std::string text;
    const char* says;
  };
  const std::vector<Bad> bad = {
      {"time,population\n1,2\n", "g.csv:1: not a game file"},
      {header, "no rows"},
      {header + row + "sample,1.0,1.0,5\n", "g.csv:2: expected 13 fields"},
      {header + "Nobody,idle,1,,stalled,sample,1,1,1,0,0,0,\n", "unknown cohort 'Nobody'"},
      {header + row + "sample,1.0,1.0,x,0,0,0,\n", "a sample needs"},
      {header + row + "sample,1,1,1,0,0,0,\nControl,idle,2,,stalled,sample,1,1,1,0,0,0,\n",
       "g.csv:3: a row of another game"},
      {header + row + "jump,1,1,,,,,\n", "unknown row 'jump'"},
  };
  for (const Bad& b : bad) {
    std::istringstream bin(b.text);
    SimResult x;
    EXPECT_FALSE(SimGameFile::Read(bin, "g.csv", x, error)) << b.says;
    // `error` is shared by all the cases, so each refusal must set its own text; one left from the
    // case before would not hold the words looked for.
    EXPECT_NE(error.find(b.says), std::string::npos) << error;
  }
}

TEST(SimLab, SummaryTakesMedianAndRangeOverSeedsAndComparesWithControl) {
  const std::vector<SimResult> games = {
      Game(CohortName::Control, SimStrategy::Greedy, 1, {50.0, 100.0, 1000.0}),
      Game(CohortName::Control, SimStrategy::Greedy, 2, {60.0, 200.0, kNever}),
      Game(CohortName::Control, SimStrategy::Greedy, 3, {70.0, kNever, kNever}),
      Game(CohortName::AB9FasterLevel, SimStrategy::Greedy, 1, {10.0, 50.0, 400.0}),
      Game(CohortName::AB9FasterLevel, SimStrategy::Greedy, 2, {20.0, 150.0, 500.0}),
  };
  const SimSummary summary(games);
  // The summary is given nothing but the games, so the goal comes from them: it is the last and
  // highest of their marks.
  EXPECT_EQ(summary.goal(), 7000000000ULL);
  ASSERT_EQ(summary.groups().size(), 2u);
  const SimGroup* control = summary.Find("", CohortName::Control, SimStrategy::Greedy);
  const SimGroup* faster = summary.Find("", CohortName::AB9FasterLevel, SimStrategy::Greedy);
  ASSERT_NE(control, nullptr);
  ASSERT_NE(faster, nullptr);
  ASSERT_EQ(control->milestones.size(), 3u);
  // 1500: 100, 200 and never: the median is the middle seed, the highest is never.
  const SimGroupMilestone& c1500 = control->milestones[1];
  EXPECT_EQ(c1500.game.reached, 2);
  EXPECT_DOUBLE_EQ(c1500.game.median, 200.0);
  EXPECT_DOUBLE_EQ(c1500.game.lowest, 100.0);
  EXPECT_EQ(c1500.game.highest, kNever);
  // A tenth of the game median of 200 s, by the way Game fills in play time.
  EXPECT_DOUBLE_EQ(c1500.play.median, 20.0);
  // The goal: one seed of three; the median is never, so no ratio against it.
  EXPECT_EQ(control->milestones[2].game.median, kNever);
  // Zero stands for no ratio. This group's own median is finite, (400 + 500) / 2 = 450 s, but
  // there is no finite Control median to divide it by.
  EXPECT_EQ(faster->milestones[2].vsControl, 0.0);
  // Two seeds: the mean of both; against Control's 200 s.
  EXPECT_DOUBLE_EQ(faster->milestones[1].game.median, 100.0);
  // 100 s against 200 s: a ratio below 1 means the cohort gets there sooner than Control. The next
  // one is the mean of 10 and 20 over Control's middle seed, 60.
  EXPECT_DOUBLE_EQ(faster->milestones[1].vsControl, 0.5);
  EXPECT_DOUBLE_EQ(faster->milestones[0].vsControl, 15.0 / 60.0);
  EXPECT_EQ(control->milestones[0].vsControl, 1.0);
  EXPECT_EQ(control->stops, "1 goal, 2 hours");
  // Matches the one purchase and one video among the events of each game, not the 7 and 2 in its
  // closing sample.
  EXPECT_DOUBLE_EQ(control->purchases.median, 1.0);
  EXPECT_DOUBLE_EQ(control->videos.median, 1.0);

  std::ostringstream csv;
  summary.WriteCsv(csv);
  // After the mark and its `yes` come the seeds that reached it, then median, lowest and highest
  // in game time (100, 50, 150), the same three in play time, the ratio to Control, and the
  // purchases and videos.
  EXPECT_NE(csv.str().find("\n,AB9FasterLevel,greedy,2,2 goal,1500,yes,2,100.0,50.0,150.0,10.0,"
                           "5.0,15.0,0.500,1,1\n"),
            std::string::npos)
      << csv.str();
  // Only one of three seeds got to the goal, so the lowest is 1000.0 while median and highest are
  // left empty instead of printing infinity. The stops are quoted because they contain a comma.
  EXPECT_NE(csv.str().find("\n,Control,greedy,3,\"1 goal, 2 hours\",7000000000,yes,1,,1000.0,,"),
            std::string::npos)
      << csv.str();
  std::ostringstream table;
  summary.PrintTable(table);
  EXPECT_NE(table.str().find("1m 40s (0m 50s - 2m 30s)"), std::string::npos) << table.str();
}

TEST(SimLab, PlotLabelsNeverOverlapAndTheLegendStaysOutsideTheCurves) {
  const std::vector<double> spread =
      SimPlot::Spread({10.0, 12.0, 13.0, 50.0, 95.0}, 12.0, 0.0, 100.0);
  // With a gap of 12, the label at 12 moves to 22 and the one at 13 to 34; 50 and 95 already have
  // room and stay.
  EXPECT_EQ(spread, (std::vector<double>{10.0, 22.0, 34.0, 50.0, 95.0}));
  // Moving down alone would give 90, 102 and 114, past the limit of 100. Working back from the
  // limit gives 100, 88 and 76.
  const std::vector<double> crowded = SimPlot::Spread({90.0, 95.0, 99.0}, 12.0, 0.0, 100.0);
  EXPECT_EQ(crowded, (std::vector<double>{76.0, 88.0, 100.0})) << "pushed up from the bottom";

  // Two seeds of greedy and one of ads, so one series has a range to shade and the other has none.
  // The longest game takes 22 days, a little over three weeks, which the axis rounds out to 4 wk.
  const std::vector<SimResult> games = {
      Game(CohortName::Control, SimStrategy::Greedy, 1, {3600.0, 7200.0, 20 * 86400.0}),
      Game(CohortName::Control, SimStrategy::Greedy, 2, {4000.0, 8000.0, 22 * 86400.0}),
      Game(CohortName::Control, SimStrategy::Ads, 1, {3000.0, 6000.0, 18 * 86400.0})};
  const SimSummary summary(games);
  std::vector<SimPlotSeries> series;
  for (const SimGroup& g : summary.groups()) {
    // Each series keeps the address of its group, so g has to be a reference into the summary, and
    // the summary has to outlive the drawing.
    series.push_back(SimPlotSeries{SimStrategyName(g.strategy), "#123456", &g});
  }
  std::ostringstream svg;
  SimPlot::Write(svg, "t", SimQuantity::Population, series, summary.goal(),
                 {1500, 5000, 20000, 7000000000ULL});
  const std::string s = svg.str();
  EXPECT_NE(s.find(">4 wk<"), std::string::npos) << "a log axis in weeks past 22 days";
  EXPECT_NE(s.find(">1 h<"), std::string::npos);
  EXPECT_EQ(s.find(">8 wk<"), std::string::npos) << "and no further than the games went";
  EXPECT_NE(s.find(">7B goal<"), std::string::npos);
  std::size_t bands = 0;
  for (std::size_t at = s.find("<polygon"); at != std::string::npos;
       at = s.find("<polygon", at + 1)) {
    ++bands;
  }
  EXPECT_EQ(bands, 1u) << "a shaded range where there are several seeds";
  // Every legend entry right of the plot's frame.
  const std::size_t frame = s.find("<rect x=\"70\"");
  ASSERT_NE(frame, std::string::npos);
  for (const char* name : {"\">greedy</text>", "\">ads</text>"}) {
    const std::size_t at = s.find(name);
    ASSERT_NE(at, std::string::npos) << name;
    // Searches back from the name to the nearest x attribute before it; skipping the three
    // characters of `x="` leaves the number, and stod stops at the closing quote.
    const std::size_t x = s.rfind("x=\"", at);
    EXPECT_GT(std::stod(s.substr(x + 3)), 720.0) << name;
  }
}

// Calls the sim command in this process, with the arguments a command line would give, and reads
// the report folders back to compare them.
class SimMatrixTest : public ::testing::Test {
 protected:
  // Four short games of two cohorts and two strategies, two seeds each: eight in all.
  static std::vector<std::string> Line() {
    // 0.04 hours is 144 seconds of game time, enough for games that still end with Hours.
    return {"--strategy", "greedy,finger", "--cohort", "Control,AB9FasterLevel", "--seeds",
            "2",          "--hours",       "0.04"};
  }
  // Returns the exit status and replaces `printed` with standard output followed by errors, so a
  // check need not know which stream a message went to.
  int Sim(std::vector<std::string> args, std::string& printed) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunSimCommand(args, out, err);
    printed = out.str() + err.str();
    return code;
  }
  static std::vector<std::string> Plus(std::vector<std::string> a,
                                       const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
  // Every file of a report folder, by its path inside it.
  static std::map<std::string, std::string> Files(const fs::path& dir) {
    // Paths are taken relative to the folder so that two reports can be matched name by name, and
    // the map gives them an order that directory iteration does not promise.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
      if (e.is_regular_file()) files[fs::relative(e.path(), dir).string()] = Slurp(e.path());
    }
    return files;
  }
};

TEST_F(SimMatrixTest, SameReportWhateverTheNumberOfJobs) {
  const fs::path root = test::FreshTestDir("sim-lab");
  std::string one;
  std::string three;
  ASSERT_EQ(Sim(Plus(Line(), {"--jobs", "1", "--report", (root / "one").string()}), one), 0) << one;
  ASSERT_EQ(Sim(Plus(Line(), {"--jobs", "3", "--report", (root / "three").string()}), three), 0)
      << three;
  // One progress line per game, counted.
  EXPECT_NE(three.find("[1/8] "), std::string::npos) << three;
  EXPECT_NE(three.find("[8/8] "), std::string::npos) << three;
  EXPECT_NE(three.find("AB9FasterLevel finger seed 2: hours"), std::string::npos) << three;
  EXPECT_NE(three.find("s wall, "), std::string::npos);
  EXPECT_NE(three.find("8 games, 3 at a time"), std::string::npos);
  const auto a = Files(root / "one");
  const auto b = Files(root / "three");
  EXPECT_EQ(a.size(), 8u + 3u) << "eight games, summary.csv, table.txt, report.html";
  for (const auto& [name, text] : a) {
    ASSERT_EQ(b.count(name), 1u) << name;
    // Compares with EXPECT_TRUE, as EXPECT_EQ would print both files in full when they differ.
    EXPECT_TRUE(text == b.at(name)) << name << " differs between --jobs 1 and --jobs 3";
  }
  const std::string page = a.at("report.html");
  EXPECT_NE(page.find("<svg"), std::string::npos);
  EXPECT_NE(page.find("every cohort, greedy"), std::string::npos);
  // Wall times belong in the printed progress only: they change from run to run and would break
  // the byte comparison above.
  EXPECT_EQ(page.find(" s wall"), std::string::npos) << "no wall times in the report";
}

// The jobs file played by GNU parallel (here on this machine), then merged: the same report.
TEST_F(SimMatrixTest, JobsFileThroughParallelMergesToTheSameReport) {
  ASSERT_EQ(std::system("command -v parallel > /dev/null"), 0)
      << "GNU parallel is missing: scripts/install-deps installs it";
  const fs::path root = test::FreshTestDir("sim-lab");
  std::string printed;
  ASSERT_EQ(Sim(Plus(Line(), {"--report", (root / "here").string()}), printed), 0) << printed;
  // Stands in for another machine's working folder. `--games runs` is a relative path, so the
  // lines played from here write into host/runs, which the merge then reads.
  const fs::path host = root / "host";
  fs::create_directories(host);
  ASSERT_EQ(
      Sim(Plus(Line(), {"--jobs-file", (root / "jobs.txt").string(), "--games", "runs"}), printed),
      0)
      << printed;
  const std::string jobs = Slurp(root / "jobs.txt");
  // One line for each game: the `--seeds 2` of the matrix is split up, so that each line names a
  // single strategy, cohort and seed.
  EXPECT_EQ(std::count(jobs.begin(), jobs.end(), '\n'), 8);
  EXPECT_NE(jobs.find("pitfolk sim --strategy finger --cohort AB9FasterLevel --seed 2 --hours "
                      "0.04 --games runs\n"),
            std::string::npos)
      << jobs;
  // The games run where parallel puts them, each writing under the folder its line names.
  const std::string command = "cd '" + host.string() + "' && PATH='" +
                              std::string(PITFOLK_BINARY_DIR) +
                              "/src/app':\"$PATH\" parallel --will-cite -j 4 < ../jobs.txt "
                              "> parallel.log 2>&1";
  // The folder of the built program comes first in PATH, so the bare `pitfolk` in each line finds
  // this build. GNU parallel returns nonzero when a job fails, and its output is then shown from
  // the log.
  ASSERT_EQ(std::system(command.c_str()), 0) << Slurp(host / "parallel.log");
  ASSERT_EQ(
      Sim({"merge", (host / "runs").string(), "--report", (root / "merged").string()}, printed), 0)
      << printed;
  EXPECT_NE(printed.find("merged 8 games"), std::string::npos) << printed;
  const auto here = Files(root / "here");
  const auto merged = Files(root / "merged");
  // The sizes are compared first because the loop walks only `here`; an extra file in the merged
  // report would otherwise go unseen.
  ASSERT_EQ(here.size(), merged.size());
  for (const auto& [name, text] : here) {
    ASSERT_EQ(merged.count(name), 1u) << name;
    EXPECT_TRUE(text == merged.at(name)) << name << " differs after the merge";
  }
  // The same game twice (two hosts given one line) is refused, naming both files.
  EXPECT_EQ(Sim({"merge", (host / "runs").string(), (root / "here").string(), "--report",
                 (root / "twice").string()},
                printed),
            1);
  EXPECT_NE(printed.find("the same game as"), std::string::npos) << printed;
}

// Tries a key that does not exist, then a real key with a word where a number belongs, and last a
// good value. The first two return 2, unlike the 1 of a refused merge.
TEST_F(SimMatrixTest, SetValuesAreCheckedFirstAndNamedInEveryGame) {
  const fs::path root = test::FreshTestDir("sim-lab");
  std::string printed;
  EXPECT_EQ(
      Sim({"--strategy", "greedy", "--hours", "0.01", "--set", "main_scene_manager.feverTimeLen=4"},
          printed),
      2);
  EXPECT_NE(printed.find("main_scene_manager.feverTimeLen=4: no such key"), std::string::npos)
      << printed;
  EXPECT_EQ(Sim({"--strategy", "greedy", "--hours", "0.01", "--set",
                 "main_scene_manager.feverTimeLeft=soon"},
                printed),
            2);
  EXPECT_NE(printed.find("expected a number"), std::string::npos) << printed;

  ASSERT_EQ(Sim({"--strategy", "greedy", "--hours", "0.01", "--set",
                 "main_scene_manager.feverTimeLeft=4", "--games", (root / "g").string()},
                printed),
            0)
      << printed;
  // Neither cohort nor seed was given, so the name shows the defaults: Control and seed 1.
  const std::string game = Slurp(root / "g" / "Control-greedy-1.csv");
  // The setting fills the variant field of the row, which keeps this game apart from one played
  // with the same cohort, strategy and seed but other values.
  EXPECT_NE(game.find("\nControl,greedy,1,main_scene_manager.feverTimeLeft=4,hours,sample,"),
            std::string::npos)
      << game.substr(0, 400);
}

}  // namespace
}  // namespace pitfolk
