#pragma once
// A counter that changes by a fixed amount when tapped and, optionally, on a timer.
#include <optional>

#include "large_number/large_number.h"
#include "platform/scene/component.h"

namespace pitfolk {

class TextLabel;

class LargeNumberClickableObject : public Component {
 public:
  // Editor-set; a missing number is created as 0 when first needed.
  std::optional<LargeNumber> largeNumber;
  bool add = true;
  std::optional<LargeNumber> clickAmount;
  bool autoClick = false;
  float autoClickRate = 0.5f;
  std::optional<LargeNumber> autoClickAmount;
  float timer = 1.0f;
  bool displayFullText = false;
  TextLabel* numberText = nullptr;

  void OnFirstFrame() override { UpdateText(); }
  void OnUpdate() override;
  // A pointer click on the object (the scene binds its button to this).
  void OnTapped();
  // After its settings are edited: keep every number inside the type's groups.
  void OnValidate();
  void UpdateText();

  void Describe(Report& report) const override;

 private:
  void Apply(const LargeNumber& amount);
};

}  // namespace pitfolk
