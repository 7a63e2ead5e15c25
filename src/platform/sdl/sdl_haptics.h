#pragma once
// The platform's haptic presets on SDL's rumble, where a device offers one.
// Without a device the platform's haptics stay a counter only.
namespace pitfolk {

class Haptics;

class SdlHaptics {
 public:
  SdlHaptics() = default;
  ~SdlHaptics();
  SdlHaptics(const SdlHaptics&) = delete;
  SdlHaptics& operator=(const SdlHaptics&) = delete;

  // True when a rumble device was found and the presets now play on it.
  bool Attach(Haptics& haptics);
  void Detach();

 private:
  Haptics* haptics_ = nullptr;
  void* device_ = nullptr;
  bool started_ = false;
};

}  // namespace pitfolk
