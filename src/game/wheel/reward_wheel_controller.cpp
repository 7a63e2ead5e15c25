/*
 * Runs the reward wheel as a chain of tweens, each step started by the completion of the one
 * before. StartWheel opens the screen, a weighted draw picks the reward, the wheel speeds up, a
 * segment of that kind is swapped into the selected place, the wheel slows down, and ShowResult
 * opens the pop-up and gives the reward. The outcome is thus settled before the wheel turns. The
 * spinning_ flag covers the chain from opening to result, and catches made meanwhile are counted
 * and spun one per CloseWheel.
 */
#include "game/wheel/reward_wheel_controller.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "game/events/game_events.h"
#include "game/state/game_state.h"
#include "platform/platform.h"
#include "platform/report.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_rect.h"

namespace pitfolk {

namespace {

constexpr glm::vec3 kWheelAxis{0.0f, 0.0f, 1.0f};

// Both overloads accept null, so a scene may lack any of these objects without a check at each
// call.
void SetActive(GameObject* o, bool active) {
  if (o != nullptr) o->SetActive(active);
}
void SetActive(Button* b, bool active) {
  if (b != nullptr) b->gameObject().SetActive(active);
}

// The wheel's turn about its own z axis, 0 to 360 degrees.
float AngleAboutZ(const GameObject& wheel) {
  // For a turn about z alone, z and w are the sine and cosine of half the angle, hence the
  // doubling: a quarter turn has both near 0.707, atan2 gives 45 degrees and the result is 90. A
  // negative angle is moved up by one turn, -90 becoming 270.
  const glm::quat q = wheel.transform().localRotation();
  float degrees = glm::degrees(2.0f * std::atan2(q.z, q.w));
  degrees = std::fmod(degrees, 360.0f);
  return degrees < 0.0f ? degrees + 360.0f : degrees;
}

}  // namespace

void RewardWheelController::OnFirstFrame() {
  _gameState = State();
  Init();
}

GameState* RewardWheelController::State() {
  // Looks again on each call while nothing has been found, then keeps the pointer.
  if (_gameState == nullptr) _gameState = GameState::Locate(gameObject().scene());
  return _gameState;
}

void RewardWheelController::Init() {
  // Called from OnFirstFrame and from StartWheel, so a spin works whichever comes first, and the
  // tables are built once.
  if (initDone) return;
  // The weights add up to 100, so each one reads as a percentage.
  rewardWeight = {{kMoney, 75}, {kBuild, 12}, {kFever, 10}, {kUpgrade, 3}};
  // Segments and kinds are paired by index; entries beyond the shorter list are ignored.
  for (std::size_t i = 0; i < wheelElement.size() && i < elementType.size(); ++i) {
    wheelElementType[wheelElement[i]] = elementType[i];
  }
  initDone = true;
}

void RewardWheelController::StartWheel(bool respin) {
  // A second turn on the same segments would pay twice over one wheel: the turn under way keeps
  // the wheel. A second catch is not lost: it spins once this result is closed. A second respin
  // video is the same respin answered twice.
  if (spinning_) {
    if (respin) {
      ++waitingCatches_;
      platform().log.Line("Reward wheel already turning; the catch spins when this result closes");
    } else {
      platform().log.Line("Reward wheel already turning; the new spin is dropped");
    }
    return;
  }
  Init();
  respinAvailable = respin;
  SetActive(rewardPopup, false);

  const uint64_t amount = MoneyAmount();
  for (TextLabel* label : rewardQuantityText) {
    GameState::ConvertToLargeNumberCurrency(amount, label, rewardQuantityLN);
  }

  GameObject* wheel = wheelScreen != nullptr ? wheelScreen : &gameObject();
  wheel->SetActive(true);
  // Set before the opening tween, so that a call during the opening is already turned away;
  // ShowResult clears it.
  spinning_ = true;
  platform()
      .tweens.ScaleFrom(*wheel, glm::vec3(0.0f), glm::vec3(1.0f), kOpenSeconds)
      .OnComplete([this] { TurnWheelToElement(GetRandomReward()); });
}

std::string RewardWheelController::GetRandomReward() {
  int total = 0;
  for (const auto& [kind, weight] : rewardWeight) total += weight;
  Platform& p = platform();
  p.log.Line("totalRange : " + std::to_string(total));
  const int r = p.random.Range(0, total);
  int c = 0;
  for (const auto& [kind, weight] : rewardWeight) {
    // Each kind owns a band as wide as its weight. With the bands in the order 75, 12, 10, 3, a
    // draw of 80 fails 80 < 75, then passes 80 < 87 and gives the second kind.
    if (r < c + weight) {
      p.log.Line("Reward : " + kind + " " + std::to_string(r));
      return kind;
    }
    c += weight;
  }
  // Reached only when no band holds the draw, as with an empty table.
  return kMoney;
}

void RewardWheelController::TurnWheelToElement(const std::string& kind) {
  if (wheelParent == nullptr) {
    ShowResult(kind);
    return;
  }
  // The long way round: the whole difference, never reduced to one turn.
  const float degrees = kSpinToDegrees - AngleAboutZ(*wheelParent);
  // This leg ends at kSpinToDegrees whatever angle the last spin left, and the second leg adds a
  // fixed turn, so the wheel stops at the same angle each time. The callback copies kind because
  // the caller's string is a temporary, gone before the tween ends.
  platform()
      .tweens.RotateAround(*wheelParent, kWheelAxis, degrees, kSpinSeconds)
      .SetEase(Ease::InCirc)
      .OnComplete([this, kind] { SwapUnderPointer(kind); });
}

void RewardWheelController::SwapUnderPointer(const std::string& kind) {
  std::vector<GameObject*> candidates;
  for (GameObject* segment : wheelElement) {
    auto it = wheelElementType.find(segment);
    if (it != wheelElementType.end() && it->second == kind) candidates.push_back(segment);
  }
  Platform& p = platform();
  // With no segment of this kind, or no selected one, nothing is swapped; the reward still follows
  // kind.
  if (!candidates.empty() && selectedObject != nullptr) {
    GameObject* picked = candidates[static_cast<std::size_t>(
        p.random.Range(0, static_cast<int>(candidates.size())))];
    if (picked != selectedObject) {
      Transform& a = picked->transform();
      Transform& b = selectedObject->transform();
      // Saved first, because the next two calls overwrite the picked segment's placement.
      const glm::vec3 position = a.position();
      const glm::quat rotation = a.rotation();
      a.SetPosition(b.position());
      a.SetRotation(b.rotation());
      b.SetPosition(position);
      b.SetRotation(rotation);
      // On the canvas a segment is drawn where its rectangle is placed.
      auto* ra = picked->GetComponent<UIRect>();
      auto* rb = selectedObject->GetComponent<UIRect>();
      if (ra != nullptr && rb != nullptr) std::swap(ra->anchoredPosition, rb->anchoredPosition);
    }
    // Keeps selectedObject naming the segment in the selected place, which the next spin swaps
    // against.
    selectedObject = picked;
  }
  GameObject* wheel = wheelScreen != nullptr ? wheelScreen : &gameObject();
  Tweens& tweens = p.tweens;
  // wheelParent is not null here: TurnWheelToElement returns early without one. Easing out after
  // easing in puts the swap where the wheel is fastest.
  tweens.RotateAround(*wheelParent, kWheelAxis, kSpinToDegrees, kSpinSeconds)
      .SetEase(Ease::OutCirc)
      .OnComplete([this, kind, wheel, &tweens] {
        // Already at full size: a pause before the result.
        tweens.Scale(*wheel, glm::vec3(1.0f), kPauseSeconds).OnComplete([this, kind] {
          ShowResult(kind);
        });
      });
}

void RewardWheelController::ShowResult(const std::string& kind) {
  // Cleared before the event is raised, so listeners already find the wheel free.
  spinning_ = false;
  if (State() != nullptr && events != nullptr) events->wheelResultShown.Raise({respinAvailable});

  SetActive(rewardPopup, true);
  SetActive(noThanksButton, false);
  Tweens& tweens = platform().tweens;
  if (respinAvailable) {
    SetActive(respinButton, true);
    SetActive(continueButton, false);
    if (noThanksButton != nullptr) {
      // Offered late, so the respin is seen first.
      Button* noThanks = noThanksButton;
      tweens.Scale(noThanks->gameObject(), glm::vec3(1.0f), kNoThanksDelaySeconds)
          .OnComplete([noThanks] { noThanks->gameObject().SetActive(true); });
    }
  } else {
    SetActive(respinButton, false);
    SetActive(continueButton, true);
  }
  if (rewardPopup != nullptr) {
    tweens.ScaleFrom(*rewardPopup, glm::vec3(0.0f), glm::vec3(1.0f), kOpenSeconds);
  }

  if (rewardIcon != nullptr) {
    // A null icon leaves the previous sprite and colour in place.
    if (const Image* icon = GetElementIcon(kind)) {
      rewardIcon->sprite = icon->sprite;
      rewardIcon->color = icon->color;
    }
  }
  GiveReward(kind);
}

Image* RewardWheelController::GetElementIcon(std::string_view kind) const {
  for (std::size_t i = 0; i < elementType.size() && i < elementIcons.size(); ++i) {
    if (elementType[i] == kind) return elementIcons[i];
  }
  // An unknown kind falls back to the first icon.
  return elementIcons.empty() ? nullptr : elementIcons.front();
}

void RewardWheelController::RespinWheel() {
  // Only asks; the new spin starts when something calls StartWheel.
  if (State() != nullptr && events != nullptr) events->wheelRespinAsked.Raise();
}

void RewardWheelController::SpinForAWaitingCatch() {
  if (waitingCatches_ <= 0) return;
  // One catch is taken per close: with two waiting, this close spins one and the next close spins
  // the other.
  --waitingCatches_;
  // Passes true because StartWheel counts only calls made with respin set.
  StartWheel(true);
}

void RewardWheelController::CloseWheel() {
  if (rewardPopup == nullptr) {
    SetActive(wheelScreen, false);
    SpinForAWaitingCatch();
    return;
  }
  GameObject* popup = rewardPopup;
  GameObject* wheel = wheelScreen;
  // The waiting spin must come after the hiding: StartWheel shows the same wheel screen, and
  // hiding it later would cover the new spin.
  platform().tweens.Scale(*popup, glm::vec3(0.0f), kCloseSeconds).OnComplete([this, popup, wheel] {
    SetActive(wheel, false);
    popup->SetActive(false);
    SpinForAWaitingCatch();
  });
}

// Maps operation names to methods and returns false for a name it does not know. A spin started
// this way counts as a catch, so it waits if the wheel is turning.
bool RewardWheelController::RunOperation(std::string_view operation) {
  if (operation == "StartWheel") {
    StartWheel(true);
  } else if (operation == "RespinWheel") {
    RespinWheel();
  } else if (operation == "CloseWheel") {
    CloseWheel();
  } else {
    return false;
  }
  return true;
}

void RewardWheelController::Describe(Report& report) const {
  for (const auto& [kind, weight] : rewardWeight) report.Field("rewardWeight." + kind, weight);
  report.Field("initDone", initDone);
  report.Field("respinAvailable", respinAvailable);
  report.Field("wheelSpinning", spinning_);
  report.Field("wheelWaitingCatches", waitingCatches_);
  report.Field("selectedObject", selectedObject != nullptr ? selectedObject->name : std::string());
  // Uses find because operator[] could add an entry and cannot be called in a const method;
  // without a match the type is reported as empty text.
  const auto selected = wheelElementType.find(selectedObject);
  report.Field("selectedObjectType",
               selected != wheelElementType.end() ? selected->second : std::string());
  report.Label("rewardnameText", rewardnameText);
  report.Label("rewardDescriptionText", rewardDescriptionText);
  for (std::size_t i = 0; i < rewardQuantityText.size(); ++i) {
    report.Label("rewardQuantityText[" + std::to_string(i) + "]", rewardQuantityText[i]);
  }
  report.Active("wheelScreen", wheelScreen);
  report.Active("rewardPopup", rewardPopup);
  report.Active("respinButton", ObjectOf(respinButton));
  report.Active("continueButton", ObjectOf(continueButton));
  // The fever pop-up has a noThanksButton of its own.
  report.Active("RewardWheelController.noThanksButton", ObjectOf(noThanksButton));
}

}  // namespace pitfolk
