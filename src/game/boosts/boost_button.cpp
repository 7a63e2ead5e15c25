#include "game/boosts/boost_button.h"

#include <algorithm>

#include <cmath>
#include <cstdio>

#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

namespace pitfolk {

namespace {
constexpr glm::vec4 kWhite{1.0f};
// A stored cooldown is a float the store hands back as it was written; a damaged one must not
// overflow the minutes.
constexpr double kLongestCountdown = 99999.0 * 60.0;

void SetShown(const Image* image, bool shown) {
  if (image != nullptr) image->gameObject().SetActive(shown);
}
}  // namespace

void BoostButton::Show(bool running, float remainingCooldown, int32_t watchedAd) const {
  const bool cooldown = !running && remainingCooldown > 0.0f;
  const bool mustWait = cooldown && watchedAd == 1;
  if (button != nullptr) {
    button->interactable = !running && !mustWait;
    Image* tint = button->gameObject().GetComponent<Image>();
    if (tint != nullptr && !running) tint->color = mustWait ? kWhite : originalColor;
  }
  SetShown(rvIcon, cooldown && !mustWait);
  SetShown(logo, !mustWait);
  // Every cooldown says how long until the boost is free, also while a video can skip it.
  if (timer != nullptr) {
    timer->gameObject().SetActive(cooldown);
    if (cooldown) timer->text = CountdownText(remainingCooldown);
  }
}

void BoostButton::Activate() const {
  if (button != nullptr) button->gameObject().SetActive(true);
}

void BoostButton::Deactivate() const {
  if (button != nullptr) button->gameObject().SetActive(false);
}

std::string BoostButton::CountdownText(float seconds) {
  double t = std::isfinite(seconds) && seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
  if (t > kLongestCountdown) t = kLongestCountdown;
  const double minutes = std::floor(t / 60.0);
  const double rest = std::floor(t - 60.0 * minutes);
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(minutes),
                static_cast<long long>(rest));
  return text;
}

float FillLeft(float left, float whole) {
  return whole > 0.0f ? std::clamp(left / whole, 0.0f, 1.0f) : 0.0f;
}

float CooldownAfter(float stored, float absence) {
  return stored < absence ? 0.0f : stored - absence;
}

}  // namespace pitfolk
