/*
 * Writes the level numbers and fill amount into the bar's widgets, skipping those that are null.
 */
#include "game/hud/progress_bar_ui.h"

#include <string>

#include "platform/report.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

namespace pitfolk {

void ProgressBarUI::OnFirstFrame() {
  UpdateProgressFill(0.0f);
  SetLevelTexts(currentLevel ? currentLevel() : 0);
}

void ProgressBarUI::SetLevelTexts(int level) {
  if (uiStartText != nullptr) uiStartText->text = std::to_string(level);
  // Widened to 64 bits so that adding one to the largest int cannot overflow.
  if (uiEndText != nullptr) uiEndText->text = std::to_string(int64_t{level} + 1);
}

// The value is passed on unclamped, so callers must keep it in range.
void ProgressBarUI::UpdateProgressFill(float value) {
  if (uiFillImage != nullptr) uiFillImage->fillAmount = value;
}

void ProgressBarUI::Describe(Report& report) const {
  report.Label("uiStartText", uiStartText);
  report.Label("uiEndText", uiEndText);
  // The fill image is reported by its fill amount.
  report.Field("uiFillImage", uiFillImage != nullptr ? uiFillImage->fillAmount : 0.0f);
}

}  // namespace pitfolk
