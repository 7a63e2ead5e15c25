/*
 * Builds the page's answer by collecting a JsonReport from the session's platform, copying its
 * JSON, and adding the screen size and a button map made by walking each scene. Nothing is kept
 * between calls, so each answer is gathered afresh.
 */
#include "app/page_state.h"

#include <vector>

#include "app/game_session.h"
#include "app/json_report.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_layout.h"

namespace pitfolk {

std::string PageState::Describe(GameSession& session) {
  Platform& p = session.platform();
  JsonReport report;
  report.Collect(p.scenes, p.time.time, session.store(), session.log());
  nlohmann::ordered_json root = report.json();
  root["screen"] = {{"width", p.screen.width}, {"height", p.screen.height}};
  nlohmann::ordered_json buttons = nlohmann::ordered_json::object();
  p.scenes.ForEachScene([&](Scene& scene) {
    std::vector<Button*> found;
    scene.FindComponents(found);
    for (const Button* b : found) {
      if (!b->isActiveAndEnabled()) continue;
      // On a screen 600 high, a button with min.y 60 and max.y 100 gets y 500 and height 40: its
      // upper edge becomes the origin.
      const ScreenRect r = UILayout::RectOf(b->gameObject(), p.screen);
      // Rows are counted from the bottom on the platform and from the top on the page.
      buttons[b->gameObject().name] = {{"x", r.min.x},
                                       {"y", static_cast<float>(p.screen.height) - r.max.y},
                                       {"width", r.max.x - r.min.x},
                                       {"height", r.max.y - r.min.y},
                                       {"interactable", b->interactable}};
    }
  });
  root["buttons"] = std::move(buttons);
  return root.dump() + "\n";
}

}  // namespace pitfolk
