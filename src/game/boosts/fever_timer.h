#pragma once
// The fever: for its length every agent credits ten times, the crowd walks faster and the fever
// button's fill shows what is left. Started when asked (the objectives' fever button, a prize),
// counted down on every physics step, ended on the first step that finds it over; after every
// other fever a pop-up offers to double it with a video. It raises FeverStarted and FeverEnded;
// scenes/play_scene_events.cpp connects who hears them.
#include <glm/vec4.hpp>

#include "platform/routine/routine.h"
#include "platform/scene/component.h"

namespace pitfolk {

class GameEvents;
class GameObject;
class Image;
class GameState;

class FeverTimer : public Component {
 public:
  static constexpr float kMultiplier = 10.0f;
  static constexpr float kPopUpDelaySeconds = 1.0f;
  static constexpr float kPopUpOpenSeconds = 0.2f;
  static constexpr float kDeclineDelaySeconds = 2.0f;

  // Editor-set.
  GameState* _gameState = nullptr;
  GameEvents* events = nullptr;
  GameObject* feverButton = nullptr;
  Image* feverImageButton = nullptr;
  // The double-up pop-up and its decline button, which comes a moment after it.
  GameObject* FeverPopUp = nullptr;
  GameObject* noThanksButton = nullptr;
  // The boost effects, played while a fever runs.
  GameObject* sizeBoostParticlesParent = nullptr;
  glm::vec4 feverColor{1.0f};

  // The scene's first fever's length; every later fever lasts feverSeconds, and the fill shows
  // the share of feverSeconds left. Both are the scene file's.
  float feverTimeLeft = 0.0f;
  float feverSeconds = 0.0f;
  bool isFeverActivated = false;
  // The double-up was offered after the last fever: not after this one.
  bool alreadyShown = false;

  void Describe(Report& report) const override;

  // Starts a fever (FeverAsked).
  void StartFever();
  // One physics step of `dt` seconds while a fever runs; nothing otherwise.
  void Tick(float dt);
  // The double-up video was watched: the fever button comes back.
  void OnDoubleUpWatched();
  // The double-up pop-up, a second after a fever ends; its decline button comes 2 s later.
  static Routine ShowFeverPopUp(FeverTimer& fever);

 private:
  void EndFever();
};

}  // namespace pitfolk
