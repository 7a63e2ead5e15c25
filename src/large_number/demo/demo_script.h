#pragma once
// A test screen for the arithmetic: one result, buttons for plus one, minus one,
// add, subtract and set, and three text fields for the operands.
#include "large_number/large_number.h"
#include "platform/scene/component.h"

namespace pitfolk {

class Button;
class InputField;
class TextLabel;

class DemoScript : public Component {
 public:
  LargeNumber result;
  LargeNumber addAmount;
  LargeNumber subAmount;
  LargeNumber setAmount;

  // Editor-set; the scene binds them to the operations below.
  Button* addOne = nullptr;
  Button* subOne = nullptr;
  Button* addLargeNumber = nullptr;
  Button* subLargeNumber = nullptr;
  Button* assignLargeNumber = nullptr;
  InputField* largeNumberToAdd = nullptr;
  InputField* largeNumberToSub = nullptr;
  InputField* largeNumberToSet = nullptr;
  TextLabel* resultStringShort = nullptr;
  TextLabel* resultString = nullptr;

  void ButtonAddOne();
  void ButtonSubOne();
  void ButtonAddLargeNumber();
  void ButtonSubLargeNumber();
  void ButtonAssignLargeNumber();
  void UpdateLargeNumberToAdd();
  void UpdateLargeNumberToSub();
  void UpdateLargeNumberToSet();
  void UpdateText();

  void Describe(Report& report) const override;

 private:
  // The field's text as a number; false (operand kept, a log line) when it is not one.
  bool Parse(const InputField* field, LargeNumber& operand);
};

}  // namespace pitfolk
