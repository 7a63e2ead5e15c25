#pragma once
// The game's sounds on an SDL audio device. Without a device (none, or it will not open) the
// platform's audio stays a counter only and the game plays on silently.
#include <memory>
#include <string>

namespace pitfolk {

class Audio;
class SoundMixer;

class SdlAudio {
 public:
  SdlAudio();
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // True when a device opened and the requests now play on it; else false with the reason.
  bool Attach(Audio& audio, std::string& why);
  // Closes the device (its thread ends first) and leaves the audio a counter again.
  void Detach();
  // The app in the background: the device stops pulling samples until it is back.
  void Pause(bool paused);

  [[nodiscard]] const SoundMixer* mixer() const { return mixer_.get(); }
  [[nodiscard]] int sampleRate() const;
  [[nodiscard]] int channels() const { return channels_; }

 private:
  static void Fill(void* self, unsigned char* stream, int bytes);

  Audio* audio_ = nullptr;
  std::unique_ptr<SoundMixer> mixer_;
  unsigned device_ = 0;
  int channels_ = 0;
  bool started_ = false;
};

}  // namespace pitfolk
