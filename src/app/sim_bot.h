#pragma once
// A simulated player of one whole game, headless. It acts only as a player can: finger events
// on the crowd, presses of the buttons on screen, rewarded videos watched or skipped, and the
// phone closing and reopening the game later (focus lost, the clock moved on, focus regained),
// so time away goes through the game's own catch-up. It looks at what a player sees (the
// counters, which buttons show and can be pressed, the prices written on them) to choose.
//
//   idle    opens the game 3 times a day for a minute and collects what the recap offers;
//   finger  opens it 4 times a day for 3 minutes and holds the finger on the crowd;
//   greedy  as finger, and buys the cheapest affordable building or upgrade, and starts the
//           fever and the size boost whenever they are ready;
//   ads     as greedy, and watches every rewarded video offered;
//   checkin opens it 3 times a day for a minute like idle, and buys and starts boosts like
//           greedy, but never holds the crowd.
//
// A game ends at the goal, when the hours run out, or as soon as nothing can change any more
// for this player (no production, nothing it would buy affordable, nothing on the field it
// would send in, nothing pending it would take): playing on would give the same answer.
#include <cstdint>
#include <string>
#include <vector>

#include "app/sim_options.h"
#include "game/state/cohort_name.h"

namespace pitfolk {

struct SimSample {
  double gameSeconds = 0.0;  // since the first start, time away included
  double playSeconds = 0.0;  // with the game open
  std::uint64_t population = 0;
  std::uint64_t currency = 0;
  std::int32_t rate = 0;  // humans per second of the buildings
  int purchases = 0;
};

// Something the player did that a designer counts: a purchase (what = the button's kind) or a
// rewarded video watched to the end (what = its placement).
struct SimEvent {
  enum class Kind { Purchase, Video };
  Kind kind = Kind::Purchase;
  double gameSeconds = 0.0;
  double playSeconds = 0.0;
  std::string what;
};

// Why a game ended.
enum class SimStop { Goal, Hours, Stalled, Error };

struct SimMilestone {
  std::uint64_t population = 0;
  // One of the scene's objectives (or the goal asked for), not only a round number.
  bool objective = true;
  bool reached = false;
  double gameSeconds = 0.0;
  double playSeconds = 0.0;
};

struct SimResult {
  SimStrategy strategy = SimStrategy::Idle;
  CohortName cohort = CohortName::Control;
  std::uint64_t seed = 1;
  // The scene values set for this game ("main_scene_manager.feverTimeLeft=4;..."), empty for
  // the shipped ones.
  std::string variant;
  std::vector<SimSample> samples;
  std::vector<SimEvent> events;
  // The scene's objectives, a thousand, a million and a billion, and the goal if it is none of
  // them, in increasing order.
  std::vector<SimMilestone> milestones;
  bool goalReached = false;
  SimStop stop = SimStop::Hours;
  double wallSeconds = 0.0;  // shown on progress lines, never written to a report file
  std::string error;         // set when the game could not be played at all
};

// Plays one strategy from a fresh save in its own data folder (removed afterwards), in the
// cohort and with the seed given.
[[nodiscard]] SimResult RunSimulatedPlayer(SimStrategy strategy, const SimOptions& options);
[[nodiscard]] SimResult RunSimulatedPlayer(SimStrategy strategy, CohortName cohort,
                                           std::uint64_t seed, const SimOptions& options);

// "goal", "hours", "stalled", "error": the stopReason of the CSV.
[[nodiscard]] const char* SimStopName(SimStop stop);
[[nodiscard]] bool SimStopFromName(const std::string& name, SimStop& stop);

// The amount a price label shows ("950", "12,345", "1.50K", "2.3 Quadrillion"); false for a
// text that is no amount.
[[nodiscard]] bool ParseShownAmount(const std::string& text, double& amount);

}  // namespace pitfolk
