#pragma once
// The look of a boost's HUD button (size boost, moving hole) from the boost's state: while it
// runs, during a cooldown that a video may skip, during a cooldown that must be waited out (with
// its countdown), and when the boost is ready.
#include <cstdint>
#include <string>

#include <glm/vec4.hpp>

namespace pitfolk {

class Button;
class Image;
class TextLabel;

struct BoostButton {
  Button* button = nullptr;
  // The boost's icon, and the video badge shown while a video may skip the cooldown.
  Image* logo = nullptr;
  Image* rvIcon = nullptr;
  // The cooldown countdown, in the icon's place while the cooldown must be waited out.
  TextLabel* timer = nullptr;
  glm::vec4 originalColor{1.0f};

  // watchedAd is 1 when the boost or cooldown under way followed a video skip.
  void Show(bool running, float remainingCooldown, int32_t watchedAd) const;
  // Shows the button's object (the boost is offered).
  void Activate() const;
  void Deactivate() const;

  // Minutes and seconds of a time, "{0:00}:{1:00}": 75 s reads "01:15", 239.98 s "03:59".
  [[nodiscard]] static std::string CountdownText(float seconds);
};

// A boost icon's fill: the share of `whole` seconds still `left`, from 0 to 1; 0 for a length
// of 0 (a scene that never sets it).
[[nodiscard]] float FillLeft(float left, float whole);

// What is left of a stored cooldown after `absence` seconds away: never below 0.
[[nodiscard]] float CooldownAfter(float stored, float absence);

}  // namespace pitfolk
