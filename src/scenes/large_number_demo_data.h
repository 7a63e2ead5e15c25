#pragma once
// The large-number demo screen's editor values, read from its scene file
// (assets/scenes/LargeNumberDemo.toml).
#include <string>
#include <string_view>

#include "large_number/demo/large_number_demo_values.h"

namespace pitfolk {

class LargeNumberDemoData {
 public:
  // False with "FILE: key 'KEY': expected ..., found ..." when the file is missing, is not
  // TOML, lacks a key or holds a value of the wrong kind; `values` is left as it was then.
  static bool Load(const std::string& path, LargeNumberDemoValues& values, std::string& error);
  // The same from text, `fileName` standing for the file in messages.
  static bool LoadText(std::string_view text, const std::string& fileName,
                       LargeNumberDemoValues& values, std::string& error);
};

}  // namespace pitfolk
