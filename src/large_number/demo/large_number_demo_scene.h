#pragma once
// The large-number demo screen: DemoScript with its five buttons, three text fields
// and two labels, and a LargeNumberClickableObject counter to tap.
#include "large_number/demo/large_number_demo_values.h"

namespace pitfolk {

class Scene;

void BuildLargeNumberDemoScene(Scene& scene);
// A value that is not a whole number leaves that number missing (created as 0 when
// first needed) and says so in the log.
void BuildLargeNumberDemoScene(Scene& scene, const LargeNumberDemoValues& values);

}  // namespace pitfolk
