#pragma once
// Turns finger events on the field into game actions: holding agents sends them and their
// neighbours walking into the hole, a flick keeps them walking a little after the release,
// a tap on a bought building opens the shop, and while a moving hole is out the finger steers
// it. Also the success check once the population passes 6,999,999,999.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/state/game_state.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"

namespace pitfolk {

class Camera;
class Collider;
class GameObject;
class ParticleEffect;
class Pool;
class Stickman;
class TargetManager;
struct CrowdMode;
struct Finger;

class GameController : public Component {
 public:
  static constexpr uint64_t kSuccessPopulation = GameState::kSuccessPopulation;
  static constexpr int kAgentLayer = 6;
  static constexpr int kWalkwayLayer = 7;
  static constexpr int kBuildingLayer = 9;
  static constexpr int kMovingHoleLayer = 10;
  static constexpr float kTouchRadius = 0.2f;
  static constexpr float kFeverTouchRadius = 0.4f;
  static constexpr float kSteeringRayLength = 1000.0f;
  static constexpr float kSteeringHeight = 0.8f;
  static constexpr float kSteeredHoleScale = 1.25f;
  // Room around the moving hole's visible disc that still grabs it: a fingertip's width, in
  // pixels of a screen 540 wide (wider screens get as much more).
  static constexpr float kHoleFingerMargin = 40.0f;
  static constexpr float kMarginScreenWidth = 540.0f;
  // A release is a flick when the last frame moved more than this on an axis, early enough.
  static constexpr float kFlickPixels = 4.0f;
  static constexpr float kFlickMaxAge = 0.3f;
  // The delayed stop lasts the swipe's length over this speed, at most the cap.
  static constexpr float kDelayedStopPixelsPerSecond = 600.0f;
  static constexpr float kDelayedStopLongSwipe = 200.0f;
  static constexpr float kDelayedStopLongSeconds = 0.6f;

  GameState* _gameState = nullptr;
  // Editor-set: the crowd (the agents on the field, the pit, the boosts' mode, whether the game
  // has started, the finger's flag, the scene's events it raises).
  Pool* crowd = nullptr;
  // Editor-set: the effects a touch plays, and the screens while which a building tap does nothing
  // (the shop, the offline recap) and a hold does nothing (the recap).
  ParticleEffect* ADNParticles = nullptr;
  ParticleEffect* FeverParticles = nullptr;
  ParticleEffect* x2Particles = nullptr;
  GameObject* ShopUI = nullptr;
  GameObject* RecapUI = nullptr;
  glm::vec2 initialPosFinger{0.0f};
  int32_t alreadyDone = 0;
  // Editor-set reference to the objectives.
  TargetManager* _targetManager = nullptr;
  // Editor-set: the fever button (a factory tap opens the shop only while it is hidden), and
  // the moving hole the finger steers at holeSpeed once it is grabbed.
  GameObject* feverButton = nullptr;
  GameObject* movingHole = nullptr;
  float holeSpeed = 0.0f;

  ~GameController() override;

  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Describe(Report& report) const override;

  void OnFingerDown(const Finger& finger);
  void OnFingerHold(const Finger& finger);
  void OnFingerUp(const Finger& finger);
  // The delayed stop of a flick: the agents it was given, wherever they are in the list then.
  Routine WaitIsNotWalking(std::vector<Stickman*> walking, float distance);

  // How long a flick keeps the agents walking, for a swipe of `distance` pixels.
  [[nodiscard]] static float DelayedStopSeconds(float distance);
  [[nodiscard]] static bool IsFlick(const Finger& finger);

  // The script's "hold-agent SECONDS": the finger held on the agent nearest the hole.
  bool HoldAgent(float seconds, std::string& error);
  // The agent on the field nearest the hole, or null.
  [[nodiscard]] Stickman* AgentNearestHole() const;

 private:
  void SuccessCheck();
  void SteerMovingHole(const Finger& finger);
  // Whether the finger lies on the moving hole's disc as drawn, or within a finger's margin of
  // it, whatever stands in front of it.
  [[nodiscard]] bool FingerOnMovingHole(const Finger& finger) const;
  void RemoveFingerHandlers();
  Routine ReleaseAfter(float seconds);
  [[nodiscard]] Camera* MainCamera() const;
  // The crowd's boost mode (the pool's); all false without a pool.
  [[nodiscard]] const CrowdMode& Mode() const;
  [[nodiscard]] bool ScreenShown(const GameObject* screen) const;

  std::uint64_t downSubscription_ = 0;
  std::uint64_t holdSubscription_ = 0;
  std::uint64_t upSubscription_ = 0;
  std::uint64_t releaseSubscription_ = 0;
  RoutineHandle scriptHold_;
  std::vector<Collider*> touched_;
};

}  // namespace pitfolk
