#pragma once
// The level progress bar: the level number at each end and a fill.
#include <functional>

#include "platform/scene/component.h"

namespace pitfolk {

class Image;
class TextLabel;

class ProgressBarUI : public Component {
 public:
  ProgressBarUI(Image* fillImage, TextLabel* startText, TextLabel* endText)
      : uiFillImage(fillImage), uiStartText(startText), uiEndText(endText) {}

  // The level the game is at (the game manager's); connected by scenes/, 0 while empty.
  std::function<int()> currentLevel;

  void OnFirstFrame() override;
  void Describe(Report& report) const override;

  void SetLevelTexts(int level);
  // value from 0 to 1.
  void UpdateProgressFill(float value);

 private:
  Image* uiFillImage;
  TextLabel* uiStartText;
  TextLabel* uiEndText;
};

}  // namespace pitfolk
