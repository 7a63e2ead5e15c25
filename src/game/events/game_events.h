#pragma once
// The play scene's events: what one feature tells the others without knowing them. A feature
// raises an event on the scene's GameEvents; src/scenes/ connects every event to its handlers
// when it builds the scene (scenes/play_scene_events.cpp), so a newcomer reads who hears what in
// one place. A handler runs at once, inside Raise, in the order the handlers were connected.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/component.h"

namespace pitfolk {

class GameObject;

// One event type's handlers. Raising an event nobody hears does nothing.
template <class Event>
class Signal {
 public:
  using Handler = std::function<void(const Event&)>;

  void Connect(Handler handler) { handlers_.push_back(std::move(handler)); }
  void Raise(const Event& event = Event{}) const {
    // By index: a handler may connect another while the event is raised.
    for (std::size_t i = 0; i < handlers_.size(); ++i) handlers_[i](event);
  }
  [[nodiscard]] std::size_t size() const { return handlers_.size(); }

 private:
  std::vector<Handler> handlers_;
};

// The fever: asked for (its button, a prize), started, ended.
struct FeverAsked {};
struct FeverStarted {};
struct FeverEnded {};
// The fever's double-up offer: the pop-up's yes, and the video watched to the end.
struct FeverDoubleUpAsked {};
struct FeverDoubleUpWatched {};

// The size boost and the moving hole.
struct SizeBoostStarted {};
struct SizeBoostEnded {};
// The player touched the crowd during a size boost: its hint has done its work.
struct SizeBoostHintDone {};
struct MovingHoleOut {};
// The player first dragged the hole out: its time runs from now.
struct MovingHoleTouched {};
struct MovingHoleBack {};
// An agent fell into the moving hole.
struct AgentSwallowed {};

// The crowd: the player touched an agent; the fleeing agent was caught; the population is past
// the game's end (raised on every frame it stays so).
struct CrowdTouched {};
struct FleeingAgentCaught {};
struct PopulationWon {};
// The player tapped a bought building: the shop opens, as its button opens it.
struct BuildingTapped {};
// The game is won (the population passed its end, or the development key): the final summary.
struct GameWon {};
// A finger left the screen, over a screen too: the network is checked.
struct FingerReleased {};
// An agent went down the pit and was credited `amount` humans (already counted), at `where` on
// its rim (world).
struct AgentCredited {
  uint64_t amount = 0;
  glm::vec3 where{0.0f};
};

// An objective reached while playing; the reward wheel showing its result (a respin offered or
// not), asking for its respin video and hearing it watched.
struct ObjectiveReached {};
// The wheel paid a fever: it waits on the fever button (one waiting already starts now).
struct FeverPrizeWon {};
struct WheelResultShown {
  bool respinOffered = false;
};
struct WheelRespinAsked {};
struct WheelRespinWatched {};

// The shop. A purchase: a building bought with its row's button (a granted one is no purchase).
// A first building of its kind, bought or won, to be shown on the field. The wheel's building
// and upgrade prizes, granted by the shops. The upgrade shop's free offer asking for its video.
enum class BuildingKind : std::uint8_t { Couple, Laboratory, Factory };
enum class UpgradeKind : std::uint8_t { Couple, Laboratory, Factory, Finger };
struct BuildingBought {
  BuildingKind building;
  // The shop row whose button bought it.
  GameObject* row = nullptr;
};
struct FirstBuildingAcquired {
  BuildingKind building;
};
struct BuildingPrizeWon {
  BuildingKind building;
};
struct UpgradePrizeWon {
  UpgradeKind upgrade;
};
struct FreeUpgradeAsked {
  // "CoupleSpeedUp", "LaboSpeedUp", "FactorySpeedUp", "FingerSpeedUp".
  const char* category = "";
};

// A screen of the play scene opened or closed.
enum class GameScreen : std::uint8_t { Shop };
struct ScreenOpened {
  GameScreen screen;
};
struct ScreenClosed {
  GameScreen screen;
};

// Rewarded videos a boost asks for, and their watched answers.
enum class BoostVideo : std::uint8_t { SizeBoostSkip, MoveHoleSkip, MoveHoleTenfold };
struct BoostVideoAsked {
  BoostVideo video;
};
struct BoostVideoWatched {
  BoostVideo video;
};

// A free boost puts the next interstitial off by this much.
struct InterstitialPutOff {
  float seconds = 0.0f;
};

// The game flow: the store was read back (start-up, focus back); the absence, when there is one
// to credit, shortens what cools down. Saving: focus lost or quitting.
struct GameRestored {
  bool cooldownsDue = false;
  float absenceSeconds = 0.0f;
};
struct GameSaving {};

class GameEvents : public Component {
 public:
  Signal<FeverAsked> feverAsked;
  Signal<FeverStarted> feverStarted;
  Signal<FeverEnded> feverEnded;
  Signal<FeverDoubleUpAsked> feverDoubleUpAsked;
  Signal<FeverDoubleUpWatched> feverDoubleUpWatched;
  Signal<SizeBoostStarted> sizeBoostStarted;
  Signal<SizeBoostEnded> sizeBoostEnded;
  Signal<SizeBoostHintDone> sizeBoostHintDone;
  Signal<MovingHoleOut> movingHoleOut;
  Signal<MovingHoleTouched> movingHoleTouched;
  Signal<MovingHoleBack> movingHoleBack;
  Signal<AgentSwallowed> agentSwallowed;
  Signal<CrowdTouched> crowdTouched;
  Signal<FleeingAgentCaught> fleeingAgentCaught;
  Signal<PopulationWon> populationWon;
  Signal<AgentCredited> agentCredited;
  Signal<BuildingTapped> buildingTapped;
  Signal<GameWon> gameWon;
  Signal<FingerReleased> fingerReleased;
  Signal<ObjectiveReached> objectiveReached;
  Signal<FeverPrizeWon> feverPrizeWon;
  Signal<WheelResultShown> wheelResultShown;
  Signal<WheelRespinAsked> wheelRespinAsked;
  Signal<WheelRespinWatched> wheelRespinWatched;
  Signal<BuildingBought> buildingBought;
  Signal<FirstBuildingAcquired> firstBuildingAcquired;
  Signal<BuildingPrizeWon> buildingPrizeWon;
  Signal<UpgradePrizeWon> upgradePrizeWon;
  Signal<FreeUpgradeAsked> freeUpgradeAsked;
  Signal<ScreenOpened> screenOpened;
  Signal<ScreenClosed> screenClosed;
  Signal<BoostVideoAsked> boostVideoAsked;
  Signal<BoostVideoWatched> boostVideoWatched;
  Signal<InterstitialPutOff> interstitialPutOff;
  Signal<GameRestored> gameRestored;
  Signal<GameSaving> gameSaving;
};

}  // namespace pitfolk
