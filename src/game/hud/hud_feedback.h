#pragma once
// What a player sees answer every action: a "+N" floats up from where a human falls in (a few
// pooled labels; credits close together add up), the counters pulse when they rise, a flick
// leaves a short streak, and a purchase flashes its shop row and pops its building.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "large_number/large_number.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"

namespace pitfolk {

class GameObject;
class Image;
class GameState;
class TextLabel;
struct Finger;

class HudFeedback : public Component {
 public:
  static constexpr float kFloatSeconds = 0.9f;
  // Canvas units a "+N" rises over its life.
  static constexpr float kFloatRise = 140.0f;
  // A "+N" younger than this takes what falls in meanwhile (its number grows): the next one
  // starts below it, clear of it, so each reads alone ("+216" over "+270", never "+216+270").
  static constexpr float kFloatMergeSeconds = 0.5f;
  static constexpr float kPulseScale = 1.12f;
  static constexpr float kPulseSeconds = 0.08f;
  static constexpr float kFlickSeconds = 0.3f;
  static constexpr float kFlickThickness = 18.0f;
  static constexpr float kFlashSeconds = 0.3f;
  static constexpr float kBuildingPop = 1.25f;
  static constexpr float kBuildingPopSeconds = 0.3f;
  // The HUD counts up to the recap's amount over this long once Collect is pressed.
  static constexpr float kCountUpSeconds = 1.0f;

  // Editor-set: the pooled "+N" labels (children of a full-screen layer, anchored bottom-left),
  // the flick streak, the colour a bought row flashes.
  std::vector<TextLabel*> floats;
  Image* flickTrail = nullptr;
  // The first tutorial hand, kept with its fingertip on the body of the human nearest the pit
  // (where a hold walks them in; deeper in the crowd the rows in front block it), whatever the
  // phone's shape; on this world point while no one stands there. Placed from the screen's
  // lower-left.
  GameObject* tutorialHand = nullptr;
  glm::vec3 tutorialPoint{0.0f};
  static constexpr float kBodyHeight = 0.45f;
  glm::vec4 flashColor{1.0f};

  // What the HUD asks of the crowd, connected by scenes/: whether a finger's release was a flick,
  // and where the human nearest the pit stands (none while no one stands on the field). Empty:
  // no streak, and the hand stays on tutorialPoint.
  std::function<bool(const Finger&)> isFlick;
  std::function<std::optional<glm::vec3>()> humanNearestPit;
  // Editor-set, the controller's: whether the game has started (no streak before); and the
  // recap's screen, while which the HUD holds the counters below the game state's recapCredit
  // (cleared once it has counted up to it).
  const bool* gameHasStarted = nullptr;
  GameObject* RecapUI = nullptr;

  ~HudFeedback() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnDisable() override;

  // A human credited `amount`, falling in at `where` (world).
  void HumanFell(uint64_t amount, glm::vec3 where);
  // A building bought with the shop row `row`; `building` is its object on the field.
  void Bought(GameObject* row, GameObject* building);
  // A tap on a shop button that the DNA does not cover: the button shakes, a low buzz sounds
  // (and a short vibration, where it is on) and the shop says so for a moment.
  void NotEnoughDna(GameObject& button);
  // A line the shop shows for a moment ("Bought 10 couples for 1.2K DNA").
  void ShopMessage(const std::string& text);

  static constexpr float kShakeSeconds = 0.3f;
  // Canvas units the button swings each way.
  static constexpr float kShakeDistance = 14.0f;
  static constexpr float kShopMessageSeconds = 1.6f;
  // Editor-set: the shop's message line; vibration follows the player's choice in the GameState.
  TextLabel* shopMessage = nullptr;

  [[nodiscard]] int floatsShown() const;

 private:
  struct Float {
    float age = 0.0f;
    glm::vec2 from{0.0f};
    uint64_t amount = 0;
  };
  void Spawn();
  void Pulse(TextLabel* counter);
  void OnFingerUp(const Finger& finger);
  [[nodiscard]] float CanvasUnits() const;
  // At the end of every frame: holds the counters below the offline credit while the recap is
  // shown, then counts them up.
  Routine RecapCounters();
  void ShowCounters(uint64_t population, uint64_t currency);
  LargeNumber shownPopulation_;
  LargeNumber shownCurrency_;
  bool holding_ = false;

  GameState* _gameState = nullptr;
  std::vector<Float> state_;
  std::size_t next_ = 0;
  // The newest "+N", which takes the credits close after it; none before the first.
  std::size_t newest_ = static_cast<std::size_t>(-1);
  uint64_t pending_ = 0;
  glm::vec3 pendingAt_{0.0f};
  uint64_t lastPopulation_ = 0;
  uint64_t lastCurrency_ = 0;
  float flickAge_ = -1.0f;
  Image* flashing_ = nullptr;
  glm::vec4 flashFrom_{1.0f};
  float flashAge_ = -1.0f;
  std::uint64_t upSubscription_ = 0;
  GameObject* shaking_ = nullptr;
  glm::vec2 shakeFrom_{0.0f};
  float shakeAge_ = -1.0f;
  float messageAge_ = -1.0f;
};

}  // namespace pitfolk
