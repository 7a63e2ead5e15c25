/*
 * Keeps a number that taps and an optional timer raise or lower by set amounts, redrawing its
 * label after each change. Numbers left unset are created as 0 on first use.
 */
#include "large_number/demo/large_number_clickable_object.h"

#include "platform/platform.h"
#include "platform/report.h"
#include "platform/ui/text_label.h"

namespace pitfolk {

namespace {
LargeNumber& Ensure(std::optional<LargeNumber>& n) {
  if (!n) n.emplace();
  return *n;
}
}  // namespace

void LargeNumberClickableObject::Apply(const LargeNumber& amount) {
  LargeNumber& value = Ensure(largeNumber);
  if (add) {
    value.AddLargeNumber(amount);
  } else {
    value.SubLargeNumber(amount);
  }
}

void LargeNumberClickableObject::OnTapped() {
  Ensure(largeNumber);
  Apply(Ensure(clickAmount));
  UpdateText();
}

void LargeNumberClickableObject::OnUpdate() {
  const LargeNumber& amount = Ensure(autoClickAmount);
  if (!autoClick) return;
  // The timer restarts at 1 and fires once it drops below autoClickRate, so it has to fall by just
  // over 1 - autoClickRate: 0.5 for a rate of 0.5, but 0.2 for 0.8.
  timer -= platform().time.deltaTime;
  if (timer >= autoClickRate) return;
  timer = 1.0f;
  Apply(amount);
  UpdateText();
}

void LargeNumberClickableObject::OnValidate() {
  for (std::optional<LargeNumber>* n : {&largeNumber, &clickAmount, &autoClickAmount}) {
    // Too many groups loses the top ones here, unlike a sum, which stops at the largest value.
    if (*n) (*n)->ClampList();
  }
  UpdateText();
}

void LargeNumberClickableObject::UpdateText() {
  const LargeNumber& value = Ensure(largeNumber);
  Ensure(clickAmount);
  if (numberText == nullptr) return;
  numberText->text =
      displayFullText ? value.LargeNumberToString() : value.LargeNumberToShortString();
}

void LargeNumberClickableObject::Describe(Report& report) const {
  report.Field("largeNumber", largeNumber ? largeNumber->LargeNumberToString() : std::string());
  report.Field("timer", timer);
  report.Label("numberText", numberText);
}

}  // namespace pitfolk
