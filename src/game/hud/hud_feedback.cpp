/*
 * Turns credits, taps, flicks and purchases into short HUD effects. The event methods set up an
 * effect and zero its age, then OnUpdate adds the frame time and ends it; for the streak, shake,
 * message and flash an age of -1 means idle. OnFirstFrame has to run before the first credit,
 * since it sizes state_ to match the label pool, and floats must not grow afterwards.
 * RecapCounters runs beside this at the end of frames and sets holding_, which keeps OnUpdate from
 * pulsing the counters.
 */
#include "game/hud/hud_feedback.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "game/state/game_state.h"
#include "platform/camera.h"
#include "platform/input/finger.h"
#include "platform/main_camera.h"
#include "platform/platform.h"
#include "platform/scene/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"

namespace pitfolk {

// The subscribed callback captures this, so it must not outlive the component.
HudFeedback::~HudFeedback() {
  if (upSubscription_ != 0) platform().input.Unsubscribe(upSubscription_);
}

void HudFeedback::OnFirstFrame() {
  _gameState = GameState::Locate(gameObject().scene());
  state_.assign(floats.size(), Float{});
  for (TextLabel* f : floats) {
    if (f != nullptr) f->gameObject().SetActive(false);
  }
  if (flickTrail != nullptr) flickTrail->gameObject().SetActive(false);
  // Starting from the current totals keeps an already loaded count from looking like a rise and
  // pulsing on the first update.
  if (_gameState != nullptr) {
    lastPopulation_ = _gameState->numStickmanKilled;
    lastCurrency_ = _gameState->currency;
  }
  StartRoutine(RecapCounters());
  if (upSubscription_ == 0) {
    upSubscription_ =
        platform().input.Subscribe(FingerEvent::Up, [this](const Finger& f) { OnFingerUp(f); });
  }
}

// Zeroing the id marks the subscription as gone, so the destructor does not unsubscribe a second
// time.
void HudFeedback::OnDisable() {
  if (upSubscription_ != 0) platform().input.Unsubscribe(upSubscription_);
  upSubscription_ = 0;
}

// Gives the screen pixels per canvas unit, by which callers divide: at a scale of 2, pixel 300 is
// canvas unit 150. The fallback of 1 keeps that division away from zero.
float HudFeedback::CanvasUnits() const {
  if (floats.empty() || floats[0] == nullptr) return 1.0f;
  const float s = UILayout::ScaleFactor(floats[0]->gameObject(), platform().screen);
  return s > 0.0f ? s : 1.0f;
}

void HudFeedback::HumanFell(uint64_t amount, glm::vec3 where) {
  if (amount == 0) return;
  // newest_ starts at the largest size_t, so this bounds test fails until a first label has
  // spawned. Merging leaves the age alone: 54 arriving 0.3 s into a "+216" makes it "+270", which
  // still disappears 0.9 s after it first showed.
  if (newest_ < floats.size() && floats[newest_] != nullptr &&
      floats[newest_]->gameObject().activeSelf() && state_[newest_].age < kFloatMergeSeconds) {
    Float& f = state_[newest_];
    f.amount += amount;
    floats[newest_]->text = "+" + std::to_string(f.amount);
    return;
  }
  // Credits that could not be placed yet add up here, and the label will rise from where the
  // latest one fell.
  pending_ += amount;
  pendingAt_ = where;
  Spawn();
}

// Every early return leaves pending_ untouched, so the amount is not lost and OnUpdate tries
// again. It is cleared once a label shows it.
void HudFeedback::Spawn() {
  if (floats.empty() || pending_ == 0) return;
  const Camera* camera = FindMainCamera(platform());
  if (camera == nullptr) return;
  const glm::vec3 at = camera->WorldToScreenPoint(pendingAt_);
  // A depth of zero or less is not in front of the camera, and its screen position would be
  // meaningless.
  if (at.z <= 0.0f) return;
  const std::size_t i = next_;
  // The ring moves on before the null check, so an empty slot is passed over by the next attempt
  // instead of blocking it. With every label in use, the oldest one is taken over.
  next_ = (next_ + 1) % floats.size();
  TextLabel* label = floats[i];
  if (label == nullptr) return;
  label->text = "+" + std::to_string(pending_);
  state_[i].amount = pending_;
  newest_ = i;
  state_[i].age = 0.0f;
  state_[i].from = glm::vec2(at.x, at.y) / CanvasUnits();
  label->gameObject().SetActive(true);
  pending_ = 0;
}

int HudFeedback::floatsShown() const {
  int shown = 0;
  for (const TextLabel* f : floats) shown += f != nullptr && f->gameObject().activeSelf() ? 1 : 0;
  return shown;
}

void HudFeedback::Pulse(TextLabel* counter) {
  if (counter == nullptr) return;
  GameObject& o = counter->gameObject();
  // One pulse at a time: a rise every frame must not stack them.
  if (platform().tweens.countOn(o) != 0) return;
  o.transform().SetLocalScale(glm::vec3(1.0f));
  platform().tweens.Scale(o, glm::vec3(kPulseScale), kPulseSeconds).SetLoops(1);
}

void HudFeedback::Bought(GameObject* row, GameObject* building) {
  if (row != nullptr) {
    if (auto* image = row->GetComponent<Image>()) {
      // One row flashes at a time, so a row still flashing gets its own colour back before another
      // takes over.
      if (flashing_ != nullptr && flashing_ != image) flashing_->color = flashFrom_;
      // Buying from the same row mid-flash must not save the flash colour as the one to restore.
      if (flashing_ != image) flashFrom_ = image->color;
      flashing_ = image;
      image->color = flashColor;
      flashAge_ = 0.0f;
    }
  }
  // The size is read from the object itself, so a pop already running has to finish first. Read
  // halfway at 1.1 times, that size would become the building's final one.
  if (building != nullptr && building->activeInHierarchy() &&
      platform().tweens.countOn(*building) == 0) {
    const glm::vec3 size = building->transform().localScale();
    platform().tweens.ScaleFrom(*building, size * kBuildingPop, size, kBuildingPopSeconds);
  }
}

void HudFeedback::NotEnoughDna(GameObject& button) {
  auto* rect = button.GetComponent<UIRect>();
  if (rect != nullptr) {
    // A shake already running settles first, so the button never drifts.
    if (shaking_ != nullptr && shaking_ != &button) {
      if (auto* old = shaking_->GetComponent<UIRect>()) old->anchoredPosition = shakeFrom_;
    }
    // The rest position is saved only when a shake starts on a new button; on a repeated tap the
    // button is already displaced.
    if (shaking_ != &button) shakeFrom_ = rect->anchoredPosition;
    shaking_ = &button;
    shakeAge_ = 0.0f;
  }
  Platform& p = platform();
  p.audio.Play(SoundCue::Refused);
  if (_gameState != nullptr && _gameState->hapticsActivated) {
    p.haptics.Play(HapticPreset::SoftImpact);
  }
  ShopMessage("Not enough DNA");
}

void HudFeedback::ShopMessage(const std::string& text) {
  if (shopMessage == nullptr) return;
  shopMessage->text = text;
  shopMessage->gameObject().SetActive(true);
  messageAge_ = 0.0f;
}

void HudFeedback::OnFingerUp(const Finger& finger) {
  if (flickTrail == nullptr || !isFlick || !isFlick(finger)) return;
  if (gameHasStarted == nullptr || !*gameHasStarted) return;
  const float units = CanvasUnits();
  const glm::vec2 a = finger.startScreenPosition / units;
  const glm::vec2 b = finger.screenPosition / units;
  const glm::vec2 d = b - a;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  // Written as a negated comparison so that a NaN length is rejected too, along with taps that
  // barely moved.
  if (!(length > 1.0f)) return;
  GameObject& o = flickTrail->gameObject();
  // The streak is a thin bar at the midpoint, as long as the flick and turned to its angle. From
  // (100, 100) to (400, 500) it is 500 long, placed at (250, 300) and turned about 53 degrees.
  if (auto* rect = o.GetComponent<UIRect>()) {
    rect->anchoredPosition = (a + b) * 0.5f;
    rect->size = {length, kFlickThickness};
  }
  o.transform().SetLocalRotation(glm::angleAxis(std::atan2(d.y, d.x), glm::vec3(0.0f, 0.0f, 1.0f)));
  o.SetActive(true);
  flickAge_ = 0.0f;
}

// Needs a game state; RecapCounters returns before calling this when there is none.
void HudFeedback::ShowCounters(uint64_t population, uint64_t currency) {
  _gameState->ConvertToLargeNumberPeople(population, _gameState->stickmanKilledText,
                                         shownPopulation_);
  GameState::ConvertToLargeNumberCurrency(currency, _gameState->currencyText, shownCurrency_);
}

Routine HudFeedback::RecapCounters() {
  for (;;) {
    // Waiting for the end of the frame lets these texts replace what the frame's updates wrote to
    // the counters.
    co_await EndOfFrame();
    if (_gameState == nullptr) co_return;
    if (_gameState->recapCredit == 0) continue;
    const bool shown = RecapUI != nullptr && RecapUI->activeInHierarchy();
    const uint64_t credit = _gameState->recapCredit;
    // Stops at zero, since an unsigned subtraction below it would wrap to a huge count.
    auto less = [credit](uint64_t v) { return v > credit ? v - credit : 0; };
    if (shown) {
      holding_ = true;
      ShowCounters(less(_gameState->numStickmanKilled), less(_gameState->currency));
      continue;
    }
    // Collected: count up from where the HUD stood to the live counts.
    for (float t = 0.0f; t < kCountUpSeconds; t += platform().time.deltaTime) {
      const float k = t / kCountUpSeconds;
      const auto part = static_cast<uint64_t>(static_cast<double>(credit) * (1.0 - k));
      ShowCounters(_gameState->numStickmanKilled - std::min(part, _gameState->numStickmanKilled),
                   _gameState->currency - std::min(part, _gameState->currency));
      co_await EndOfFrame();
    }
    ShowCounters(_gameState->numStickmanKilled, _gameState->currency);
    // Clearing the credit is what ends the recap; left set, the count up would start over on the
    // next pass.
    _gameState->recapCredit = 0;
    holding_ = false;
  }
}

void HudFeedback::OnUpdate() {
  const float dt = platform().time.deltaTime;
  if (tutorialHand != nullptr && tutorialHand->activeInHierarchy()) {
    if (const Camera* camera = FindMainCamera(platform())) {
      glm::vec3 aim = tutorialPoint;
      if (const std::optional<glm::vec3> feet =
              humanNearestPit ? humanNearestPit() : std::nullopt) {
        aim = *feet + glm::vec3(0.0f, kBodyHeight, 0.0f);
      }
      const glm::vec3 at = camera->WorldToScreenPoint(aim);
      auto* rect = tutorialHand->GetComponent<UIRect>();
      if (rect != nullptr && at.z > 0.0f) {
        rect->anchoredPosition = glm::vec2(at.x, at.y) / CanvasUnits();
      }
    }
  }
  // A credit the camera could not place waits for the next frame.
  if (pending_ > 0) Spawn();
  for (std::size_t i = 0; i < floats.size(); ++i) {
    TextLabel* label = floats[i];
    if (label == nullptr || !label->gameObject().activeSelf()) continue;
    Float& f = state_[i];
    f.age += dt;
    if (f.age >= kFloatSeconds) {
      label->gameObject().SetActive(false);
      continue;
    }
    const float t = f.age / kFloatSeconds;
    if (auto* rect = label->gameObject().GetComponent<UIRect>()) {
      rect->anchoredPosition = f.from + glm::vec2(0.0f, kFloatRise * t);
    }
    // Opaque for the first 60% of its life, then fading evenly: at t = 0.8 the alpha is 0.5.
    label->color.a = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;
  }
  if (flickAge_ >= 0.0f && flickTrail != nullptr) {
    flickAge_ += dt;
    if (flickAge_ >= kFlickSeconds) {
      flickTrail->gameObject().SetActive(false);
      flickAge_ = -1.0f;
    } else {
      flickTrail->color.a = 0.6f * (1.0f - flickAge_ / kFlickSeconds);
    }
  }
  if (shakeAge_ >= 0.0f && shaking_ != nullptr) {
    shakeAge_ += dt;
    auto* rect = shaking_->GetComponent<UIRect>();
    // The button goes back to its exact rest position at the end, and the shake is dropped if the
    // button has lost its rectangle.
    if (shakeAge_ >= kShakeSeconds || rect == nullptr) {
      if (rect != nullptr) rect->anchoredPosition = shakeFrom_;
      shaking_ = nullptr;
      shakeAge_ = -1.0f;
    } else {
      // Three swings, dying away.
      const float t = shakeAge_ / kShakeSeconds;
      const float swing = std::sin(t * 6.0f * 3.14159265f) * kShakeDistance * (1.0f - t);
      rect->anchoredPosition = shakeFrom_ + glm::vec2(swing, 0.0f);
    }
  }
  if (messageAge_ >= 0.0f && shopMessage != nullptr) {
    messageAge_ += dt;
    if (messageAge_ >= kShopMessageSeconds) {
      shopMessage->gameObject().SetActive(false);
      messageAge_ = -1.0f;
    }
  }
  if (flashAge_ >= 0.0f && flashing_ != nullptr) {
    flashAge_ += dt;
    if (flashAge_ >= kFlashSeconds) {
      flashing_->color = flashFrom_;
      flashing_ = nullptr;
      flashAge_ = -1.0f;
    }
  }
  // The last values stand still during a hold, so a rise in that time gives one pulse afterwards.
  // A fall, such as spending, only lowers the baseline.
  if (_gameState != nullptr && !holding_) {
    if (_gameState->numStickmanKilled > lastPopulation_) Pulse(_gameState->stickmanKilledText);
    if (_gameState->currency > lastCurrency_) Pulse(_gameState->currencyText);
    lastPopulation_ = _gameState->numStickmanKilled;
    lastCurrency_ = _gameState->currency;
  }
}

}  // namespace pitfolk
