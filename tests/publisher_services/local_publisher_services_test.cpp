#include "publisher_services/local_publisher_services.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/game_loop.h"
#include "platform/platform.h"
#include "publisher_services/tarvik_plexa.h"

namespace pitfolk {
namespace {

class Services : public ::testing::Test {
 protected:
  // mkdtemp replaces the X's in the buffer it is given, so the pattern must be writable and
  // afterwards holds the real path. The clock is fixed at 1800000000 seconds, which is the
  // 2027-01-15T08:00:00Z expected in the events test.
  Services() {
    log.SetEchoToStderr(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "pitfolk-ps-XXXXXX").string();
    dir = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    platform.clock.UseGameTime(1800000000.0);
  }
  // The installed calls outlive a fixture, so they are removed before the platform they use is
  // destroyed. The error_code form of remove_all reports a failure without throwing a filesystem
  // error out of a destructor.
  ~Services() override {
    TarvikPlexa::Uninstall();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // No cohort leaves the choice to the settings file, while an empty string is a choice in itself.
  // Each call installs its new implementation in place of the one before.
  std::shared_ptr<LocalPublisherServices> Start(std::optional<std::string> cohort = std::nullopt) {
    auto s = LocalPublisherServices::Create(platform, {dir, std::move(cohort)});
    TarvikPlexa::Install(LocalPublisherServices::CallsFor(s));
    return s;
  }
  void Frame() { loop.RunFrame(1.0f / 30.0f); }
  // Reads the file from the start on each call. A line that is not JSON makes parse throw, so this
  // checks the format too; a missing file gives an empty list.
  std::vector<nlohmann::json> Events() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir + "/" + LocalPublisherServices::kEventsFileName);
    std::string line;
    while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
    return out;
  }

  // The order matters: members are built from top to bottom, platform takes log, and loop takes
  // platform.
  Log log;
  Platform platform{log};
  GameLoop loop{platform};
  std::string dir;
};

// One subscriber comes before initialisation and one after it. Both must be called exactly once,
// and the extra frame would expose a second call.
TEST_F(Services, InitialisationFinishesOnTheFirstFrameForEverySubscriber) {
  auto s = Start();
  int early = 0;
  int late = 0;
  TarvikPlexa::SubscribeOnInitFinishedEvent([&] { ++early; });
  EXPECT_EQ(early, 0);
  Frame();
  EXPECT_EQ(early, 1);
  EXPECT_TRUE(s->initFinished());
  TarvikPlexa::SubscribeOnInitFinishedEvent([&] { ++late; });
  Frame();
  Frame();
  EXPECT_EQ(early, 1);
  EXPECT_EQ(late, 1);
}

TEST_F(Services, CohortComesFromTheCommandLineThenTheSettingsFile) {
  EXPECT_EQ(Start()->GetPlayerCohort(), "");
  std::ofstream(dir + "/" + LocalPublisherServices::kSettingsFileName)
      << R"({"cohort": "AB12SpecialGuy"})";
  EXPECT_EQ(Start()->GetPlayerCohort(), "AB12SpecialGuy");
  // The pointer returned by Start is already gone here, so this passes only if the installed calls
  // can still reach the implementation by themselves.
  EXPECT_EQ(TarvikPlexa::GetPlayerCohort(), "AB12SpecialGuy");
  EXPECT_EQ(Start(std::string("AB4NoBoosts"))->GetPlayerCohort(), "AB4NoBoosts");
  // An empty cohort from the command line still overrides the one in the file.
  EXPECT_EQ(Start(std::string(""))->GetPlayerCohort(), "");
}

TEST_F(Services, ADamagedSettingsFileMeansNoCohortAndSaysWhy) {
  // Broken syntax, a cohort of the wrong type, and a document that is not an object. Each start
  // must add exactly one log line.
  for (const char* text : {"{not json", R"({"cohort": 12})", R"(["AB12SpecialGuy"])"}) {
    std::ofstream(dir + "/" + LocalPublisherServices::kSettingsFileName) << text;
    const std::size_t before = log.lines().size();
    EXPECT_EQ(Start()->GetPlayerCohort(), "") << text;
    ASSERT_EQ(log.lines().size(), before + 1) << text;
    EXPECT_NE(log.lines().back().find(LocalPublisherServices::kSettingsFileName),
              std::string::npos);
  }
}

// Both ads are requested before any frame, and a single frame answers both. The card reported
// meanwhile is that of the later request.
TEST_F(Services, AdsAnswerOnTheNextFrameAndRewardedFollowsTheScript) {
  auto s = Start();
  int interstitials = 0;
  std::vector<bool> answers;
  TarvikPlexa::ShowInterstitial([&] { ++interstitials; }, true, "Interstitial_Ad");
  TarvikPlexa::ShowRewardedVideo([&](bool w) { answers.push_back(w); }, "FreeUpgradeRV");
  EXPECT_EQ(s->card(), LocalPublisherServices::Card::RewardedVideo);
  EXPECT_EQ(interstitials, 0);
  EXPECT_TRUE(answers.empty());
  Frame();
  EXPECT_EQ(interstitials, 1);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FALSE(answers[0]);  // skipped unless a script says watch
  EXPECT_EQ(s->card(), LocalPublisherServices::Card::None);
  s->SetRewardedPolicy(LocalPublisherServices::RewardedPolicy::Watch);
  TarvikPlexa::ShowRewardedVideo([&](bool w) { answers.push_back(w); }, "RespinWheelRV");
  Frame();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_TRUE(answers[1]);
}

// The inner scope and Uninstall together drop what the test holds of the implementation, while the
// game loop lives on. The flag is declared outside the scope so that a late callback would still
// have something valid to write to.
TEST_F(Services, PendingAnswersOfAReleasedImplementationAreDropped) {
  bool called = false;
  {
    auto s = Start();
    TarvikPlexa::ShowInterstitial([&] { called = true; }, true, "Interstitial_Ad");
    TarvikPlexa::Uninstall();
  }
  Frame();
  EXPECT_FALSE(called);
}

TEST_F(Services, WithoutServicesARewardedVideoStillAnswersNotWatched) {
  TarvikPlexa::Uninstall();
  int answers = 0;
  // Starts as true so that the false checked below must have come from the callback. The answer
  // arrives without a frame, since nothing is installed to delay it.
  bool watched = true;
  TarvikPlexa::ShowRewardedVideo([&](bool w) { ++answers, watched = w; }, "BoostCooldownSkip");
  EXPECT_EQ(answers, 1);
  EXPECT_FALSE(watched);
  EXPECT_EQ(TarvikPlexa::GetPlayerCohort(), "");
}

TEST_F(Services, EventsAreJsonLinesInTheDataFolder) {
  auto s = Start();
  Frame();
  TarvikPlexa::OnGameStarted();
  TarvikPlexa::OnGameFinished(true, 1.0, nullptr, nullptr);
  TarvikPlexa::ShowBanner(nullptr);
  TarvikPlexa::ShowInterstitial(nullptr, true, "Interstitial_Ad");
  TarvikPlexa::ShowRewardedVideo(nullptr, "MoveHoleCooldownSkip");
  Frame();
  TarvikPlexa::HideCrossPromo();
  TarvikPlexa::ShowGDPRSettings(nullptr);
  const auto events = Events();
  std::vector<std::string> names;
  for (const auto& e : events) {
    EXPECT_TRUE(e.contains("time"));
    names.push_back(e.at("event").get<std::string>());
  }
  // Requests are written when they are made and the ads' results on the next frame, so both
  // requests come before either result. The null callbacks show that an event does not depend on
  // anyone waiting for the answer.
  const std::vector<std::string> expected = {
      "init_finished",          "game_started",         "game_finished",      "banner_requested",
      "interstitial_requested", "rewarded_requested",   "interstitial_shown", "rewarded_finished",
      "cross_promo_hidden",     "consent_screen_opened"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(events[0].at("time"), "2027-01-15T08:00:00Z");
  EXPECT_EQ(events[2].at("levelComplete"), true);
  EXPECT_EQ(events[5].at("placement"), "MoveHoleCooldownSkip");
  EXPECT_EQ(events[7].at("watched"), false);
  EXPECT_TRUE(s->bannerShown());
  EXPECT_FALSE(s->crossPromoShown());
  EXPECT_TRUE(s->consentScreenShown());
}

TEST_F(Services, TheEventsFileRotatesAsTheLogDoes) {
  const std::string path = dir + "/" + LocalPublisherServices::kEventsFileName;
  // Ten bytes short of the limit, so the next event, which is longer than that, has to start a new
  // file. The filler is not JSON, and Events would throw if it were still in the current file.
  const std::string full(static_cast<std::size_t>(Log::kRotateBytes) - 10, 'x');
  std::ofstream(path) << full;
  auto s = Start();
  Frame();
  TarvikPlexa::OnGameStarted();
  EXPECT_EQ(std::filesystem::file_size(path + ".1"), full.size()) << "one old file is kept";
  const auto events = Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].at("event"), "game_started");
  // Again: the old file is replaced, never a second one kept.
  std::ofstream(path, std::ios::app) << full;
  TarvikPlexa::OnGameStarted();
  EXPECT_FALSE(std::filesystem::exists(path + ".2"));
  EXPECT_LT(std::filesystem::file_size(path), 1000u);
}

TEST_F(Services, AnUnwritableEventsFileIsSaidOnceAndTheGameGoesOn) {
  // A folder in the file's place cannot be opened for writing even by root, which a permission bit
  // would not guarantee.
  std::filesystem::create_directory(dir + "/" + LocalPublisherServices::kEventsFileName);
  auto s = Start();
  const std::size_t before = log.lines().size();
  TarvikPlexa::OnGameStarted();
  TarvikPlexa::OnGameStarted();
  EXPECT_EQ(log.lines().size(), before + 1);
}

// With cards, an ad waits for the player: an interstitial closes only after its countdown, a
// rewarded video closed early is not watched, and one ad is open at a time.
TEST_F(Services, CardsWaitForThePlayer) {
  auto s = Start();
  using Card = LocalPublisherServices::Card;
  s->SetRewardedPolicy(LocalPublisherServices::RewardedPolicy::Card);
  int interstitials = 0;
  TarvikPlexa::ShowInterstitial([&] { ++interstitials; }, true, "Interstitial_Ad");
  TarvikPlexa::ShowInterstitial([&] { interstitials += 100; }, true, "Interstitial_Ad");
  std::vector<bool> answers;
  TarvikPlexa::ShowRewardedVideo([&](bool w) { answers.push_back(w); }, "RespinWheelRV");
  EXPECT_TRUE(s->cardOnScreen());
  EXPECT_EQ(s->card(), Card::Interstitial);
  Frame();
  ASSERT_EQ(answers, std::vector<bool>{false}) << "no second ad while one is open";
  // The countdown is five seconds: 4.9 is too early, and the further 0.1 completes it.
  s->AdvanceCard(4.9f);
  EXPECT_FALSE(s->CloseCard()) << "the countdown is not over";
  s->AdvanceCard(0.1f);
  EXPECT_TRUE(s->CloseCard());
  // The dropped callback would add 100, so a wrong call would show as 101 and not pass for a
  // double call of the first.
  EXPECT_EQ(interstitials, 1) << "the second request was dropped";
  EXPECT_FALSE(s->cardOnScreen());

  // Unlike the interstitial, a rewarded video can be closed at any time. Closed after 2 seconds it
  // counts as not watched, after 5 as watched, and the answer comes from CloseCard itself without
  // another frame.
  for (const float watchedFor : {2.0f, 5.0f}) {
    SCOPED_TRACE(watchedFor);
    answers.clear();
    TarvikPlexa::ShowRewardedVideo([&](bool w) { answers.push_back(w); }, "FreeUpgradeRV");
    EXPECT_EQ(s->card(), Card::RewardedVideo);
    s->AdvanceCard(watchedFor);
    Frame();
    EXPECT_TRUE(answers.empty()) << "nothing until the player closes it";
    EXPECT_TRUE(s->CloseCard());
    EXPECT_EQ(answers, std::vector<bool>{watchedFor >= 5.0f});
  }
  EXPECT_FALSE(s->CloseCard()) << "nothing is open";

  std::vector<std::string> closing;
  for (const auto& e : Events()) {
    const std::string name = e.at("event").get<std::string>();
    if (name == "interstitial_shown" || name == "rewarded_finished") closing.push_back(e.dump());
  }
  // The refused video, the interstitial, and the two videos of the loop. The dropped interstitial
  // has no closing event of its own; it appears as the count in the one that was open.
  ASSERT_EQ(closing.size(), 4u);
  EXPECT_NE(closing[0].find("\"watched\":false"), std::string::npos) << "the refused video";
  EXPECT_NE(closing[1].find("\"refusedWhileOpen\":1"), std::string::npos);
  EXPECT_NE(closing[2].find("\"watched\":false"), std::string::npos);
  EXPECT_NE(closing[3].find("\"watched\":true"), std::string::npos);
}

TEST_F(Services, ASettingsFileThatIsAFolderOrAFifoIsSkippedWithALogLine) {
  const std::string settings = dir + "/" + LocalPublisherServices::kSettingsFileName;
  for (bool fifo : {false, true}) {
    SCOPED_TRACE(fifo ? "fifo" : "folder");
    // Clears the folder left by the first pass; a path that does not exist is no error.
    std::filesystem::remove_all(settings);
    if (fifo) {
      ASSERT_EQ(mkfifo(settings.c_str(), 0600), 0);
    } else {
      std::filesystem::create_directory(settings);
    }
    const size_t before = log.lines().size();
    auto s = Start();  // neither throws nor waits for a writer
    EXPECT_EQ(s->GetPlayerCohort(), "");
    ASSERT_GT(log.lines().size(), before);
    EXPECT_NE(log.lines().back().find(settings + " cannot be read"), std::string::npos)
        << log.lines().back();
    TarvikPlexa::Uninstall();
  }
}

// A link at the events path must be neither followed nor replaced: the target keeps its text and
// the log says why nothing was written.
TEST_F(Services, EventsAreNeverWrittenThroughALinkAndTheFileIsPrivate) {
  const std::string events = dir + "/" + LocalPublisherServices::kEventsFileName;
  const std::string target = dir + "/elsewhere";
  std::ofstream(target) << "kept\n";
  std::filesystem::create_symlink(target, events);
  auto s = Start();
  Frame();
  std::ifstream in(target);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(all, "kept\n");
  bool logged = false;
  for (const std::string& line : log.lines()) {
    logged = logged || line.find("cannot write events to " + events) != std::string::npos;
  }
  EXPECT_TRUE(logged);

  std::filesystem::remove(events);
  // The same instance writes again once the link is gone, so one failed write does not turn events
  // off. The file it creates is readable and writable by its owner only.
  s->OnGameStarted();
  EXPECT_EQ(std::filesystem::status(events).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace
}  // namespace pitfolk
