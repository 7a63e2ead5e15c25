/*
 * Drives the arithmetic test screen. Ending an edit parses a field's text into one of three stored
 * operands, and the buttons later apply those operands to one shared result and redraw it. An edit
 * alone therefore never changes the result.
 */
#include "large_number/demo/demo_script.h"

#include <stdexcept>
#include <string>

#include "platform/platform.h"
#include "platform/report.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text_label.h"

namespace pitfolk {

void DemoScript::ButtonAddOne() {
  result.AddOne();
  UpdateText();
}

void DemoScript::ButtonSubOne() {
  result.SubOne();
  UpdateText();
}

void DemoScript::ButtonAddLargeNumber() {
  result.AddLargeNumber(addAmount);
  UpdateText();
}

void DemoScript::ButtonSubLargeNumber() {
  result.SubLargeNumber(subAmount);
  UpdateText();
}

void DemoScript::ButtonAssignLargeNumber() {
  result.Assign(setAmount);
  UpdateText();
}

bool DemoScript::Parse(const InputField* field, LargeNumber& operand) {
  if (field == nullptr) return false;
  // Parsed into a local first, so text that throws leaves the operand at its last good value and
  // the buttons go on using that.
  LargeNumber parsed;
  try {
    parsed = LargeNumber::StringToLargeNumber(field->text);
  } catch (const std::invalid_argument&) {
    platform().log.Line("Not a whole number: \"" + field->text + "\"");
    return false;
  }
  // Longer than the type holds: the largest value, as a sum that far would give.
  if (parsed.number.size() > static_cast<std::size_t>(LargeNumber::MAX_SEGMENTS)) {
    // Three digits fill one group, so 42 groups take 126 nines, each group 999.
    parsed = LargeNumber::StringToLargeNumber(
        std::string(3 * static_cast<std::size_t>(LargeNumber::MAX_SEGMENTS), '9'));
  }
  operand.Assign(parsed);
  return true;
}

void DemoScript::UpdateLargeNumberToAdd() {
  Parse(largeNumberToAdd, addAmount);
}

void DemoScript::UpdateLargeNumberToSub() {
  Parse(largeNumberToSub, subAmount);
}

void DemoScript::UpdateLargeNumberToSet() {
  Parse(largeNumberToSet, setAmount);
}

void DemoScript::UpdateText() {
  // Either label may be unbound. A zero result shows "0" in the short label but leaves the full
  // one empty.
  if (resultStringShort != nullptr) resultStringShort->text = result.LargeNumberToShortString();
  if (resultString != nullptr) resultString->text = result.LargeNumberToString();
}

void DemoScript::Describe(Report& report) const {
  report.Field("result", result.LargeNumberToString());
  report.Field("addAmount", addAmount.LargeNumberToString());
  report.Field("subAmount", subAmount.LargeNumberToString());
  report.Field("setAmount", setAmount.LargeNumberToString());
  report.Label("resultStringShort", resultStringShort);
  report.Label("resultString", resultString);
}

}  // namespace pitfolk
