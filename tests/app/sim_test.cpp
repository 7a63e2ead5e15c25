// The simulated player: what it reads off the screen, its command line, a short game of each
// kind, and the table, CSV and plot it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim_bot.h"
#include "app/sim_options.h"
#include "app/sim_report.h"
#include "support/test_folders.h"

namespace pitfolk {
namespace {

// Each row pairs a label with whether it parses and its value. Commas group digits, a suffix may
// be a letter or a spelled-out word after a space, and outer spaces are ignored. "Free", an empty
// label, an unknown suffix such as X and a suffix with no digits must be refused rather than read
// as zero.
TEST(SimTest, ReadsPricesAsTheLabelsShowThem) {
  struct Case {
    const char* text;
    bool ok;
    double amount;
  };
  const Case cases[] = {
      {"950", true, 950.0},
      {"12,345", true, 12345.0},
      {"1.50K", true, 1500.0},
      {"30.00K", true, 30000.0},
      {"2.25M", true, 2.25e6},
      {"7.00B", true, 7e9},
      {"2.3 Quadrillion", true, 2.3e15},
      {" 15 ", true, 15.0},
      {"Free", false, 0.0},
      {"", false, 0.0},
      {"1.5X", false, 0.0},
      {"K", false, 0.0},
  };
  for (const Case& c : cases) {
    // Starts at -1 so that a parse which returns true without writing the amount fails the value
    // check below; none of the expected amounts is negative.
    double amount = -1.0;
    EXPECT_EQ(ParseShownAmount(c.text, amount), c.ok) << c.text;
    if (c.ok) {
      // The tolerance scales with the amount because a scaled decimal may round: 15 may be off by
      // 1.5e-8, 2.3e15 by 2.3 million.
      EXPECT_NEAR(amount, c.amount, c.amount * 1e-9) << c.text;
    }
  }
}

// Drops the help flag, which the calls through this wrapper don't look at. On refusal the reason
// is left in `message`.
bool Parse(const std::vector<std::string>& args, SimOptions& options, std::string& message) {
  bool help = false;
  return SimCommandLine::Parse(args, options, help, message);
}

TEST(SimTest, CommandLineTakesStrategiesLimitsAndFiles) {
  SimOptions o;
  std::string message;
  ASSERT_TRUE(Parse(
      {"--strategy", "greedy,finger", "--until", "1500", "--seed", "7", "--csv", "a.csv", "--plot"},
      o, message))
      << message;
  // Asserted rather than expected, since the next two lines index the vector.
  ASSERT_EQ(o.strategies.size(), 2u);
  EXPECT_EQ(o.strategies[0], SimStrategy::Greedy);
  EXPECT_EQ(o.strategies[1], SimStrategy::Finger);
  EXPECT_EQ(o.until, 1500u);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.csvPath, "a.csv");
  // --plot came last with no value after it, so it takes the default file name.
  EXPECT_EQ(o.plotPath, "pitfolk-sim.svg");

  SimOptions matrix;
  ASSERT_TRUE(Parse({"--strategy", "checkin,ads", "--cohort", "all", "--seeds", "3", "--jobs", "4",
                     "--set", "main_scene_manager.feverTimeLeft=4", "--set",
                     "shop.priceAugmentation=1.2", "--report", "out"},
                    matrix, message))
      << message;
  EXPECT_EQ(matrix.strategies[0], SimStrategy::Checkin);
  // "all" expands to eight cohorts, whose order counts too: index 6 is checked next.
  EXPECT_EQ(matrix.cohorts.size(), 8u);
  EXPECT_EQ(matrix.cohorts[6], CohortName::AB14AllADFrequencyABNew);
  // One game is played per combination: 2 strategies, 8 cohorts and 3 seeds make 48.
  EXPECT_EQ(matrix.GameCount(), 2u * 8u * 3u);
  EXPECT_EQ(matrix.jobs, 4);
  // Repeated --set options add up instead of replacing one another, and are joined with a
  // semicolon in the order given.
  EXPECT_EQ(matrix.Variant(), "main_scene_manager.feverTimeLeft=4;shop.priceAugmentation=1.2");
  EXPECT_EQ(matrix.reportDir, "out");
  SimOptions named;
  // The list splits at commas alone, so a service text with spaces in it stays one entry. The
  // first entry is an enum name, the second a service text, and both end up as enum values.
  ASSERT_TRUE(Parse({"--strategy", "idle", "--cohort", "AB11FeverX2,AB13 Moving Hole - iOS"}, named,
                    message))
      << message;
  EXPECT_EQ(named.cohorts,
            (std::vector<CohortName>{CohortName::AB11FeverX2, CohortName::AB13MovingHole}))
      << "the names, or the services' texts";
  EXPECT_EQ(SimCohortText(CohortName::Control), std::nullopt) << "Control has no text";
  EXPECT_EQ(SimCohortText(CohortName::AB9FasterLevel), "AB9 Faster Level - Android");

  SimMergeOptions merge;
  bool help = false;
  // For a merge, bare arguments are the folders to read, kept in order, and --report names where
  // the result goes. Leaving --report out is refused with a message that names it.
  ASSERT_TRUE(SimCommandLine::ParseMerge({"a", "b", "--report", "out"}, merge, help, message));
  EXPECT_EQ(merge.dirs, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(merge.reportDir, "out");
  SimMergeOptions noReport;
  EXPECT_FALSE(SimCommandLine::ParseMerge({"a"}, noReport, help, message));
  EXPECT_NE(message.find("--report"), std::string::npos) << message;

  SimOptions hours;
  ASSERT_TRUE(Parse({"--hours", "2.5", "--strategy", "idle"}, hours, message)) << message;
  EXPECT_DOUBLE_EQ(hours.hours, 2.5);
  EXPECT_EQ(hours.until, UINT64_MAX) << "only hours: the whole time is played";

  // `says` is a fragment the refusal must contain, so the player learns which option or value was
  // wrong.
  struct Bad {
    std::vector<std::string> args;
    const char* says;
  };
  // These cover missing values, unknown names, trailing commas and numbers out of range. "nan"
  // needs its own row because comparisons with NaN are false, so a plain test for zero or less
  // would let it through. "control" shows that cohort names are case-sensitive.
  const std::vector<Bad> bad = {
      {{}, "--strategy is required"},
      {{"--strategy", "lazy"}, "'lazy'"},
      {{"--strategy", "idle,"}, "--strategy"},
      {{"--strategy", "idle", "--until", "-5"}, "--until"},
      {{"--strategy", "idle", "--until", "0"}, "--until"},
      {{"--strategy", "idle", "--hours", "0"}, "--hours"},
      {{"--strategy", "idle", "--hours", "nan"}, "--hours"},
      {{"--strategy", "idle", "--seed", "x"}, "--seed"},
      {{"--strategy", "idle", "--cohort"}, "--cohort"},
      {{"--strategy", "idle", "--fast"}, "--fast"},
      {{"--strategy", "idle", "--cohort", "AB99"}, "'AB99'"},
      {{"--strategy", "idle", "--cohort", "Control,"}, "--cohort"},
      {{"--strategy", "idle", "--cohort", "control"}, "'control'"},
      {{"--strategy", "idle", "--seeds", "0"}, "--seeds"},
      {{"--strategy", "idle", "--jobs", "many"}, "--jobs"},
      {{"--strategy", "idle", "--set", "feverTimeLeft=4"}, "TABLE.KEY=VALUE"},
      {{"--strategy", "idle", "--set", "main_scene_manager.feverTimeLeft"}, "TABLE.KEY=VALUE"},
  };
  for (const Bad& b : bad) {
    // Fresh options for each row, so values left by one refused command line can't affect the
    // next.
    SimOptions x;
    std::string why;
    EXPECT_FALSE(Parse(b.args, x, why)) << b.says;
    EXPECT_NE(why.find(b.says), std::string::npos) << why;
  }
}

class SimGame : public ::testing::Test {
 protected:
  // Fills the options directly instead of parsing them, so hoursGiven has to be set together with
  // hours. The population limit is at its maximum, as --hours alone leaves it, which makes time
  // the limit unless a test lowers `until`.
  SimOptions Options(double hours) {
    SimOptions o;
    o.hours = hours;
    o.hoursGiven = true;
    o.until = UINT64_MAX;
    o.dataRoot = test::FreshTestDir("sim").string();
    return o;
  }
};

// A greedy player buys a couple within its first minute and a half and gets production going;
// a finger-only player buys nothing.
TEST_F(SimGame, GreedyBuysAndFingerOnlyHolds) {
  // 90 seconds written in hours, 0.025; the last sample is expected at 90 game seconds.
  const SimOptions o = Options(90.0 / 3600.0);
  const SimResult greedy = RunSimulatedPlayer(SimStrategy::Greedy, o);
  ASSERT_TRUE(greedy.error.empty()) << greedy.error;
  // back() on an empty vector is undefined, so the test has to stop here if nothing was sampled.
  ASSERT_FALSE(greedy.samples.empty());
  const SimSample& end = greedy.samples.back();
  EXPECT_GE(end.purchases, 1);
  EXPECT_GT(end.rate, 0);
  EXPECT_GT(end.population, 1u);
  EXPECT_NEAR(end.gameSeconds, 90.0, 0.1);
  // Neighbouring samples are compared: neither time nor population may fall, though both may stay
  // level.
  for (std::size_t i = 1; i < greedy.samples.size(); ++i) {
    EXPECT_GE(greedy.samples[i].gameSeconds, greedy.samples[i - 1].gameSeconds);
    EXPECT_GE(greedy.samples[i].population, greedy.samples[i - 1].population);
  }
  const SimResult finger = RunSimulatedPlayer(SimStrategy::Finger, o);
  ASSERT_TRUE(finger.error.empty()) << finger.error;
  EXPECT_EQ(finger.samples.back().purchases, 0);
  EXPECT_GT(finger.samples.back().population, 1u) << "the held finger sends agents in";
}

// An idle player never touches the crowd and never buys: after its first minute nothing can
// change, so the game stops there with the population a whole year would give.
TEST_F(SimGame, IdlePlayerStopsWhenNothingCanChange) {
  // 8,760 hours, far beyond the minute the game is expected to last, so reaching the time limit
  // can't be mistaken for stalling.
  SimOptions o = Options(24.0 * 365.0);
  o.until = 7000000000ULL;
  const SimResult idle = RunSimulatedPlayer(SimStrategy::Idle, o);
  ASSERT_TRUE(idle.error.empty()) << idle.error;
  const SimSample& end = idle.samples.back();
  // Neither the year nor the goal of seven billion ended the game. The run has to notice by itself
  // that nothing more can happen.
  EXPECT_EQ(idle.stop, SimStop::Stalled);
  EXPECT_EQ(end.population, 1u);
  EXPECT_NEAR(end.gameSeconds, 60.0, 1.0) << "one opening of a minute";
  EXPECT_NEAR(end.playSeconds, 60.0, 1.0);
  EXPECT_EQ(end.purchases, 0);
  // The round marks among the scene's objectives, in order, up to the goal.
  ASSERT_GE(idle.milestones.size(), 3u);
  EXPECT_EQ(idle.milestones[0].population, 1000u);
  EXPECT_FALSE(idle.milestones[0].objective);
  EXPECT_EQ(idle.milestones[1].population, 1500u) << "the scene's first objective";
  EXPECT_TRUE(idle.milestones[1].objective);
  // Strictly rising, so a round mark that falls on an objective may not be listed twice. The list
  // holds targets still ahead as well: this player ends at 1 and reached none of them.
  for (std::size_t i = 1; i < idle.milestones.size(); ++i) {
    EXPECT_LT(idle.milestones[i - 1].population, idle.milestones[i].population);
  }
  EXPECT_EQ(idle.milestones.back().population, 7000000000ULL);
  EXPECT_TRUE(std::any_of(idle.milestones.begin(), idle.milestones.end(),
                          [](const SimMilestone& m) { return m.population == 1000000u; }));
}

// Builds a result without playing a game, so the report tests know each number. Eleven samples lie
// an hour of game time and a minute of play apart, with population 10^i times `scale`; the last
// one is at ten hours with 10^10 * scale.
SimResult Synthetic(SimStrategy s, std::uint64_t scale) {
  SimResult r;
  r.strategy = s;
  for (int i = 0; i <= 10; ++i) {
    r.samples.push_back(SimSample{3600.0 * i, 60.0 * i,
                                  static_cast<std::uint64_t>(std::pow(10.0, i)) * scale, 5, i, i});
  }
  // One milestone of each kind the report treats differently: a reached round mark, a reached
  // objective and an unreached objective, whose zero times must not be printed as times.
  r.milestones = {{1000, false, true, 3.0 * 3600.0, 180.0},
                  {1500, true, true, 3.5 * 3600.0, 210.0},
                  {7000000000ULL, true, false, 0.0, 0.0}};
  return r;
}

TEST(SimReportTest, TableCsvAndPlot) {
  // Minutes come with seconds, but from an hour up the seconds are left out. Units after the first
  // are padded to two digits: 10,920 seconds give "3h 02m".
  EXPECT_EQ(SimReport::Duration(75.0), "1m 15s");
  EXPECT_EQ(SimReport::Duration(3 * 3600.0 + 120.0), "3h 02m");
  EXPECT_EQ(SimReport::Duration(2 * 86400.0 + 3600.0 + 60.0), "2d 01h 01m");

  const std::vector<SimResult> results = {Synthetic(SimStrategy::Greedy, 1),
                                          Synthetic(SimStrategy::Finger, 2)};
  std::ostringstream table;
  SimReport::PrintTable(results[0], table);
  // 3.5 hours of game time and 210 seconds of play. The run of spaces is part of the match, so
  // changing a column width breaks it.
  EXPECT_NE(table.str().find("1,500            3h 30m         3m 30s"), std::string::npos)
      << table.str();
  EXPECT_NE(table.str().find("7,000,000,000    not reached"), std::string::npos) << table.str();

  std::ostringstream csv;
  SimReport::WriteCsv(results, csv);
  const std::string c = csv.str();
  // rfind from position 0 can match nowhere but at the start, so this tests that the header comes
  // first.
  EXPECT_EQ(c.rfind("strategy,game_seconds,play_seconds,population,currency,rate,purchases\n", 0),
            0u);
  // The last finger row: 10 * 3600 game seconds, 10 * 60 play seconds and 10^10 * 2 people. Times
  // carry one decimal, the counts none.
  EXPECT_NE(c.find("finger,36000.0,600.0,20000000000,5,10,10\n"), std::string::npos) << c;
  // One header and eleven rows for each of the two results: 1 + 2 * 11 = 23 line ends.
  EXPECT_EQ(std::count(c.begin(), c.end(), '\n'), 23);

  std::ostringstream svg;
  SimReport::WriteSvg(results, svg);
  const std::string s = svg.str();
  EXPECT_EQ(s.rfind("<svg", 0), 0u);
  auto count = [&](const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("<polyline"), 2u) << "one line per strategy";
  EXPECT_EQ(count("<circle"), 2u) << "the reached objective of each, not the round mark";
  EXPECT_NE(s.find(">Control greedy<"), std::string::npos);
  EXPECT_NE(s.find(">Control finger<"), std::string::npos);
  // The largest count is 2 * 10^10, so 10B is the highest whole decade inside the plot.
  EXPECT_NE(s.find(">10B<"), std::string::npos) << "decades up to the largest count";
}

// A return after hours away credits the catch-up at once: the line rises straight up there
// instead of sloping from the last point before the return.
TEST(SimReportTest, PlotKeepsTheJumpOfAReturn) {
  SimResult r;
  r.strategy = SimStrategy::Greedy;
  // The middle samples are 0.1 seconds apart on an axis of 72,000, so they share practically one
  // x. A plot that thinned points by x and lost the one at 100 would draw a slope from the first
  // sample.
  r.samples = {SimSample{0.0, 0.0, 1, 0, 0, 0}, SimSample{36000.0, 60.0, 100, 0, 0, 0},
               SimSample{36000.1, 60.1, 1000000, 0, 0, 0},
               SimSample{72000.0, 120.0, 1000000, 0, 0, 0}};
  std::ostringstream svg;
  SimReport::WriteSvg({r}, svg);
  const std::string s = svg.str();
  const std::size_t at = s.find("<polyline");
  ASSERT_NE(at, std::string::npos);
  // The 8 skips past `points="` itself, leaving the text up to the closing quote.
  const std::size_t from = s.find("points=\"", at) + 8;
  std::istringstream points(s.substr(from, s.find('"', from) - from));
  std::vector<std::pair<double, double>> xy;
  std::string point;
  while (points >> point) {
    xy.emplace_back(std::stod(point.substr(0, point.find(','))),
                    std::stod(point.substr(point.find(',') + 1)));
  }
  // Four decades of population at one x: from 100 to a million.
  double tallest = 0.0;
  for (std::size_t i = 1; i < xy.size(); ++i) {
    if (std::fabs(xy[i].first - xy[i - 1].first) < 0.01) {
      // SVG's y grows downwards, so a rise is the earlier y minus the later one.
      tallest = std::max(tallest, xy[i - 1].second - xy[i].second);
    }
  }
  EXPECT_GT(tallest, 100.0) << s.substr(from, 400);
}

}  // namespace
}  // namespace pitfolk
