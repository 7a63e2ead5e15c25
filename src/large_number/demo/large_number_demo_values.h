#pragma once
// The editor-set values of the large-number demo screen: the counter's numbers as
// decimal text (empty: missing, created as 0 when first needed) and its switches.
#include <string>

namespace pitfolk {

struct LargeNumberDemoValues {
  std::string largeNumber = "1000000";
  bool add = true;
  std::string clickAmount = "250000";
  bool autoClick = true;
  float autoClickRate = 0.5f;
  std::string autoClickAmount = "1";
  bool displayFullText = true;
};

}  // namespace pitfolk
