#pragma once
// The running fever: counted down on every physics step, shown as the fever button's fill, and
// ended on the first step that finds it over; after every other fever a pop-up offers to double
// it with a video. The fever is started by the objectives' fever button.
#include "platform/routine/routine.h"

namespace pitfolk {

class MainSceneManager;

class FeverTimer {
 public:
  // Every fever after the scene's first lasts this long; the fill shows the share of it left.
  static constexpr float kFeverSeconds = 10.0f;
  static constexpr float kMultiplier = 10.0f;
  static constexpr float kPopUpDelaySeconds = 1.0f;
  static constexpr float kPopUpOpenSeconds = 0.2f;
  static constexpr float kDeclineDelaySeconds = 2.0f;

  explicit FeverTimer(MainSceneManager& main) : m_(main) {}

  // One physics step of `dt` seconds while a fever runs; nothing otherwise.
  void Tick(float dt);
  // The double-up pop-up, a second after a fever ends; its decline button comes 2 s later.
  static Routine ShowFeverPopUp(MainSceneManager& main);

 private:
  void EndFever();

  MainSceneManager& m_;
};

}  // namespace pitfolk
