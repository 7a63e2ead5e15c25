#pragma once
// What the browser page's state hook answers: the headless report, plus the screen and every
// active button's rectangle, so a test can touch the game where a player would.
#include <string>

namespace pitfolk {

class GameSession;

class PageState {
 public:
  // JSON text: the report's scene, gameSeconds, fields, labels, active, store and log, then
  // "screen" {width, height} and "buttons" {name: {x, y, width, height, interactable}} in
  // screen pixels with the origin at the top-left, as the page's touches count them.
  [[nodiscard]] static std::string Describe(GameSession& session);
};

}  // namespace pitfolk
