#pragma once
// Short vibrations. Where the device has none this only counts them.
#include <functional>

namespace pitfolk {

enum class HapticPreset { Success, SoftImpact };

class Haptics {
 public:
  void Play(HapticPreset preset) {
    preset == HapticPreset::Success ? ++successCount : ++softImpactCount;
    if (backend) backend(preset);
  }
  int successCount = 0;
  int softImpactCount = 0;
  std::function<void(HapticPreset)> backend;
};

}  // namespace pitfolk
