/*
 * Turns finger input into crowd movement. A hold casts a ray from the main camera and sets the
 * agents around the one it hits walking; the release stops them, at once or, after a flick, a
 * little later. While the moving hole is out, the hold steers that hole instead. Touches on the
 * crowd and taps on buildings go out as events through the crowd's GameEvents, and each frame
 * compares the killed count with the success population. The handlers live from the first frame
 * until the component is disabled or destroyed. A script command drives the same handlers through
 * a simulated finger.
 */
#include "game/population/game_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "game/events/game_events.h"
#include "game/population/pool.h"
#include "game/population/stickman.h"
#include "game/state/game_state.h"
#include "game/state/save_keys.h"
#include "platform/camera.h"
#include "platform/input/finger.h"
#include "platform/main_camera.h"
#include "platform/particle_effect.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/platform.h"
#include "platform/report.h"
#include "platform/scene/game_object.h"
#include "platform/store/key_value_store.h"

namespace pitfolk {

namespace {

// The script's finger, the same one its down, move and up lines use.
constexpr int kScriptFinger = 0;

// A running effect keeps running: the hold asks for it every frame.
void Play(ParticleEffect* effect) {
  if (effect != nullptr && !effect->isPlaying) effect->Play();
}
void Stop(ParticleEffect* effect) {
  if (effect != nullptr) effect->Stop();
}

}  // namespace

GameController::~GameController() {
  RemoveFingerHandlers();
}

void GameController::OnFirstFrame() {
  Platform& p = platform();
  _gameState = GameState::Locate(gameObject().scene());
  alreadyDone = p.hasStore() ? ReadKey(p.store(), save_keys::kAlreadyDone) : 0;
  // Subscriptions still held go first: once their ids are overwritten below, the old handlers
  // could no longer be removed.
  RemoveFingerHandlers();
  downSubscription_ =
      p.input.Subscribe(FingerEvent::Down, [this](const Finger& f) { OnFingerDown(f); });
  holdSubscription_ =
      p.input.Subscribe(FingerEvent::Update, [this](const Finger& f) { OnFingerHold(f); });
  upSubscription_ = p.input.Subscribe(FingerEvent::Up, [this](const Finger& f) { OnFingerUp(f); });
  // Every release checks the network, also one over a screen: a pop-up must not lock the game.
  releaseSubscription_ = p.input.Subscribe(FingerEvent::Release, [this](const Finger&) {
    if (crowd != nullptr && crowd->events != nullptr) crowd->events->fingerReleased.Raise();
  });
  p.scriptCommands.Register(
      "hold-agent", [this](const std::vector<std::string>& args, std::string& error) {
        const float seconds = args.empty() ? -1.0f : std::strtof(args[0].c_str(), nullptr);
        // The negated comparison also refuses NaN, since comparing NaN with anything is false.
        // Infinity passes it and needs the second test. A missing argument arrives as -1 and fails
        // here too.
        if (!(seconds >= 0.0f) || !std::isfinite(seconds)) {
          error = "hold-agent wants a number of seconds, 0 or more";
          return false;
        }
        return HoldAgent(seconds, error);
      });
}

void GameController::OnDisable() {
  RemoveFingerHandlers();
}

void GameController::OnDestroy() {
  RemoveFingerHandlers();
  // The action must not reach a controller that is gone.
  platform().scriptCommands.Register("hold-agent",
                                     [](const std::vector<std::string>&, std::string& error) {
                                       error = "no agents in this scene";
                                       return false;
                                     });
}

void GameController::RemoveFingerHandlers() {
  // Zero marks an id as not subscribed. With all four at zero the platform is not touched, so the
  // destructor does nothing when OnDisable or OnDestroy has already cleaned up.
  if (downSubscription_ == 0 && holdSubscription_ == 0 && upSubscription_ == 0 &&
      releaseSubscription_ == 0) {
    return;
  }
  FingerInput& input = platform().input;
  input.Unsubscribe(downSubscription_);
  input.Unsubscribe(holdSubscription_);
  input.Unsubscribe(upSubscription_);
  input.Unsubscribe(releaseSubscription_);
  downSubscription_ = holdSubscription_ = upSubscription_ = releaseSubscription_ = 0;
}

const CrowdMode& GameController::Mode() const {
  // Static because a reference is returned: without a crowd the callers read this default mode,
  // which must outlive the call.
  static const CrowdMode kNone;
  return crowd != nullptr ? crowd->mode : kNone;
}

Camera* GameController::MainCamera() const {
  return FindMainCamera(platform());
}

bool GameController::ScreenShown(const GameObject* screen) const {
  // A screen that is active itself but sits under a hidden parent does not count as shown.
  return screen != nullptr && screen->activeInHierarchy();
}

void GameController::OnFingerDown(const Finger& finger) {
  Platform& p = platform();
  if (crowd == nullptr || !crowd->GameHasStarted() || !p.hasPhysics()) return;
  GameEvents* events = crowd->events;
  const Camera* camera = MainCamera();
  if (camera == nullptr) return;
  // The hole wins over an agent standing in front of it: a small target under a crowd would
  // otherwise be nearly impossible to grab.
  if (Mode().movingHoleOut) {
    if (FingerOnMovingHole(finger) && events != nullptr) events->movingHoleTouched.Raise();
    // Returns whether or not the hole was hit, so while it is out a touch reaches neither agents
    // nor buildings.
    return;
  }
  const Ray ray = camera->ScreenPointToRay(finger.screenPosition);
  const auto hit = p.physics().Raycast(ray.origin, ray.direction);
  if (!hit) return;

  if (hit->layer == kAgentLayer) {
    if (events != nullptr) events->crowdTouched.Raise();
    // A fever outranks the size boost when both run, here and in OnFingerHold.
    if (Mode().feverRunning) {
      Play(FeverParticles);
    } else if (Mode().sizeBoostRunning) {
      Play(x2Particles);
      if (events != nullptr) events->sizeBoostHintDone.Raise();
    } else {
      // Effects left over from a boost that has ended are stopped before the ordinary one plays.
      Stop(x2Particles);
      Stop(FeverParticles);
      Play(ADNParticles);
    }
  }
  if (hit->layer == kBuildingLayer) {
    const bool screenOpen = ScreenShown(ShopUI) || ScreenShown(RecapUI);
    // The factory opens the shop only while no fever is on offer.
    const bool opens = (hit->CompareTag("Factory") && !ScreenShown(feverButton)) ||
                       hit->CompareTag("Hospital") || hit->CompareTag("Laboratory");
    if (!screenOpen && opens && events != nullptr) events->buildingTapped.Raise();
  }
}

void GameController::OnFingerHold(const Finger& finger) {
  Platform& p = platform();
  if (crowd == nullptr || !crowd->GameHasStarted() || !p.hasPhysics()) return;
  if (ScreenShown(RecapUI)) return;
  if (Mode().movingHoleOut) {
    if (Mode().movingHoleTouched) SteerMovingHole(finger);
    return;
  }
  const Camera* camera = MainCamera();
  if (camera == nullptr) return;
  const Ray ray = camera->ScreenPointToRay(finger.screenPosition);
  const auto hit = p.physics().Raycast(ray.origin, ray.direction);
  if (!hit || hit->layer != kAgentLayer || hit->gameObject == nullptr) return;

  if (_gameState != nullptr) _gameState->fingerTouching = true;
  // Kept for OnFingerUp, which measures the swipe's length from here to choose how long flicked
  // agents walk on.
  initialPosFinger = finger.startScreenPosition;
  if (Stickman* touched = hit->gameObject->GetComponent<Stickman>()) touched->isWalking = true;
  if (_gameState->hapticsActivated) p.haptics.Play(HapticPreset::SoftImpact);

  const glm::vec3 center = hit->gameObject->transform().position();
  float radius = kTouchRadius;
  if (Mode().feverRunning) {
    radius = kFeverTouchRadius;
    Play(FeverParticles);
  } else {
    if (Mode().sizeBoostRunning) {
      Play(x2Particles);
      Stop(ADNParticles);
    } else {
      Play(ADNParticles);
    }
    Stop(FeverParticles);
  }
  // The sphere is centred on the agent that was hit, not on the point where the ray met it, so the
  // group does not depend on which part of the body the finger covers.
  p.physics().OverlapSphere(center, radius, touched_);
  for (Collider* c : touched_) {
    GameObject& o = c->gameObject();
    // The sphere gathers colliders of other layers as well; those are passed over.
    if (o.layer != kAgentLayer) continue;
    if (Stickman* agent = o.GetComponent<Stickman>()) {
      agent->selected = true;
      agent->isWalking = true;
    }
  }
}

void GameController::SteerMovingHole(const Finger& finger) {
  Platform& p = platform();
  GameObject* hole = movingHole;
  if (hole == nullptr) return;
  hole->transform().SetLocalScale(glm::vec3(kSteeredHoleScale));
  const Camera* camera = MainCamera();
  if (camera == nullptr) return;
  const Ray ray = camera->ScreenPointToRay(finger.screenPosition);
  // The mask holds the walkway layer's bit alone, so agents and buildings between the camera and
  // the walkway cannot catch the ray. With the finger off the walkway the hole stays where it is.
  const auto hit =
      p.physics().Raycast(ray.origin, ray.direction, kSteeringRayLength, 1u << kWalkwayLayer);
  if (!hit) return;
  if (_gameState->hapticsActivated) p.haptics.Play(HapticPreset::SoftImpact);
  // A tween still running on the hole would go on animating it against the finger.
  p.tweens.Kill(*hole);
  const glm::vec3 from = hole->transform().position();
  const glm::vec3 to(hit->point.x, kSteeringHeight, hit->point.z);
  const float distance = glm::distance(from, to);
  // Already there: it stays.
  if (!(distance > 0.0f)) return;
  // The fraction of the way covered this frame. With a speed of 5, a distance of 2 and a frame of
  // 0.02 seconds it is 0.05, a move of 0.1. The clamp at 1 keeps a long frame from overshooting
  // the finger.
  const float t = std::clamp(holeSpeed / distance * p.time.deltaTime, 0.0f, 1.0f);
  hole->transform().SetPosition(from + (to - from) * t);
}

// Tests the finger against the hole's outline on screen, not with a ray, so that a margin in
// pixels can be added around it. A hidden hole is not hit.
bool GameController::FingerOnMovingHole(const Finger& finger) const {
  const GameObject* hole = movingHole;
  const Camera* camera = MainCamera();
  if (hole == nullptr || camera == nullptr || !hole->activeInHierarchy()) return false;
  float radius = 0.0f;
  if (const Collider* c = hole->GetComponent<Collider>()) radius = c->shape().radius;
  // The collider's radius is in the hole's own units, and the larger ground scale turns it into
  // world units. Without a collider the radius stays zero and the margin alone makes the target.
  const glm::vec3 scale = hole->transform().lossyScale();
  radius *= std::max(scale.x, scale.z);
  const glm::vec3 centre = hole->transform().position();
  const glm::vec3 at = camera->WorldToScreenPoint(centre);
  // A centre at or behind the camera plane has no usable place on the screen.
  if (at.z <= 0.0f) return false;
  // Seen at a slant the disc is an ellipse: its half-widths across and up the screen.
  const glm::vec3 side = camera->WorldToScreenPoint(centre + glm::vec3(radius, 0.0f, 0.0f));
  const glm::vec3 near = camera->WorldToScreenPoint(centre - glm::vec3(0.0f, 0.0f, radius));
  const glm::vec3 far = camera->WorldToScreenPoint(centre + glm::vec3(0.0f, 0.0f, radius));
  // Scaled by the screen's width, so the margin takes the same share of a narrow screen as of a
  // wide one.
  const float margin =
      kHoleFingerMargin * static_cast<float>(platform().screen.width) / kMarginScreenWidth;
  const float rx = std::fabs(side.x - at.x) + margin;
  const float ry = std::fabs(far.y - near.y) * 0.5f + margin;
  // Perspective makes the near half of the disc look taller than the far half, so the ellipse is
  // centred midway between the two edges and not on the projected centre.
  const glm::vec2 d = finger.screenPosition - glm::vec2(at.x, (near.y + far.y) * 0.5f);
  // With half-widths of 100 and 50, an offset of (60, 30) gives 0.36 + 0.36 = 0.72 and is on the
  // hole; (80, 40) gives 0.64 + 0.64 = 1.28 and misses.
  return (d.x * d.x) / (rx * rx) + (d.y * d.y) / (ry * ry) <= 1.0f;
}

// Movement past the limit on either axis is enough, but the touch must also be young: a long drag
// that ends fast is no flick.
bool GameController::IsFlick(const Finger& finger) {
  const bool moved = std::fabs(finger.screenDelta.x) > kFlickPixels ||
                     std::fabs(finger.screenDelta.y) > kFlickPixels;
  return moved && finger.age < kFlickMaxAge;
}

// Up to the long-swipe limit the time grows in proportion to the distance in pixels; beyond it the
// time is fixed, however long the swipe.
float GameController::DelayedStopSeconds(float distance) {
  return distance > kDelayedStopLongSwipe ? kDelayedStopLongSeconds
                                          : distance / kDelayedStopPixelsPerSecond;
}

void GameController::OnFingerUp(const Finger& finger) {
  if (crowd == nullptr) return;
  if (_gameState != nullptr) _gameState->fingerTouching = false;
  const float d = glm::distance(initialPosFinger, finger.lastScreenPosition);
  const bool flick = IsFlick(finger);
  std::vector<Stickman*> walking;
  static const std::vector<Stickman*> kNoAgents;
  const std::vector<Stickman*>& field =
      _gameState != nullptr ? _gameState->listStickmanInGame : kNoAgents;
  for (Stickman* agent : field) {
    if (!agent->isWalking) continue;
    if (flick) {
      // Flicked agents keep walking for now; WaitIsNotWalking clears their flag after the delay.
      walking.push_back(agent);
    } else {
      agent->isWalking = false;
    }
  }
  if (!walking.empty()) StartRoutine(WaitIsNotWalking(std::move(walking), d));
  Stop(ADNParticles);
  Stop(FeverParticles);
  Stop(x2Particles);
}

// The list is taken by value because the routine outlives the call that started it: a reference
// would point at a vector already gone when the wait ends.
Routine GameController::WaitIsNotWalking(std::vector<Stickman*> walking, float distance) {
  co_await Wait(DelayedStopSeconds(distance));
  // Pooled agents live as long as the scene; one that fell in meanwhile is reset already.
  for (Stickman* agent : walking) agent->isWalking = false;
}

void GameController::OnUpdate() {
  SuccessCheck();
}

void GameController::SuccessCheck() {
  if (_gameState == nullptr) return;
  Platform& p = platform();
  GameEvents* events = crowd != nullptr ? crowd->events : nullptr;
  const bool won = _gameState->numStickmanKilled > kSuccessPopulation && alreadyDone == 0;
  // The W key takes the winning path whatever the count and even after an earlier win.
  if (won || p.input.GetKeyDown(Key::W)) {
    // Set before the event is raised, so the count wins once; the stored copy keeps it so on later
    // starts.
    alreadyDone = 1;
    if (p.hasStore()) WriteKey(p.store(), save_keys::kAlreadyDone, 1);
    if (events != nullptr) events->gameWon.Raise();
    return;
  }
  // Once the game has been won, this is raised again on each frame the count stays above the
  // threshold. The frame of the win itself has already returned.
  if (_gameState->numStickmanKilled > kSuccessPopulation && events != nullptr) {
    events->populationWon.Raise();
  }
}

// Distance is measured on the ground, without height. Fleeing agents and those at or below the
// field height are left out, a tie goes to the earlier one in the list, and null means nobody
// qualifies.
Stickman* GameController::AgentNearestHole() const {
  if (crowd == nullptr || crowd->hole == nullptr || _gameState == nullptr) {
    return nullptr;
  }
  const glm::vec3 hole = crowd->hole->transform().position();
  Stickman* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (Stickman* agent : _gameState->listStickmanInGame) {
    const glm::vec3 at = agent->transform().position();
    if (agent->isFleeing || at.y <= Stickman::kOnFieldHeight) continue;
    const float d = glm::distance(glm::vec2(at.x, at.z), glm::vec2(hole.x, hole.z));
    if (d < bestDistance) {
      bestDistance = d;
      best = agent;
    }
  }
  return best;
}

// A true result means the finger is down, not that the hold is over: the release follows from a
// routine. On failure no touch is made and the error says why.
bool GameController::HoldAgent(float seconds, std::string& error) {
  Stickman* agent = AgentNearestHole();
  if (agent == nullptr) {
    error = "no agent on the field to hold";
    return false;
  }
  const Camera* camera = MainCamera();
  if (camera == nullptr) {
    error = "no main camera in this scene";
    return false;
  }
  // Aim at the middle of the body, not at the feet.
  glm::vec3 aim = agent->transform().position();
  if (agent->_capsuleCollider != nullptr) {
    // The collider's centre is in the agent's own space and has to be brought into the world
    // before it is projected.
    aim = agent->transform().TransformPoint(agent->_capsuleCollider->shape().center);
  } else if (const Collider* c = agent->gameObject().GetComponent<Collider>()) {
    aim = agent->transform().TransformPoint(c->shape().center);
  }
  const glm::vec3 screen = camera->WorldToScreenPoint(aim);
  if (screen.z <= 0.0f) {
    error = "the agent nearest the hole is behind the camera";
    return false;
  }
  Platform& p = platform();
  p.input.TouchDown(kScriptFinger, {screen.x, screen.y});
  // The release of an earlier hold must not end this one. If a five-second hold is followed three
  // seconds later by one of four seconds, the old release would lift the finger after two.
  StopRoutine(scriptHold_);
  scriptHold_ = StartRoutine(ReleaseAfter(seconds));
  return true;
}

Routine GameController::ReleaseAfter(float seconds) {
  co_await Wait(seconds);
  platform().input.TouchUp(kScriptFinger);
}

void GameController::Describe(Report& report) const {
  // The controller reports a flag of the same name: this one is the won-game mirror.
  report.Field("GameController.alreadyDone", alreadyDone);
  report.Field("initialPosFinger.x", initialPosFinger.x);
  report.Field("initialPosFinger.y", initialPosFinger.y);
  report.Field("holeSpeed", holeSpeed);
}

}  // namespace pitfolk
