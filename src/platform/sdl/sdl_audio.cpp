#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/audio/audio.h"
#include "platform/audio/sound_mixer.h"

namespace pitfolk {

namespace {
constexpr int kWantedRate = 48000;
// About 21 ms a block at 48 kHz: short enough for a tap to feel instant.
constexpr Uint16 kBlockFrames = 1024;
}  // namespace

SdlAudio::SdlAudio() = default;
SdlAudio::~SdlAudio() {
  Detach();
}

int SdlAudio::sampleRate() const {
  return mixer_ ? mixer_->sampleRate() : 0;
}

bool SdlAudio::Attach(Audio& audio, std::string& why) {
  Detach();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return false;
  }
  started_ = true;
  SDL_AudioSpec want{};
  want.freq = kWantedRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kBlockFrames;
  want.callback = &SdlAudio::Fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  // Rate and channel count as the device likes them (browsers pick their own rate); the
  // samples stay floats, which SDL converts if it must.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
      nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device == 0) {
    why = SDL_GetError();
    Detach();
    return false;
  }
  device_ = device;
  channels_ = have.channels;
  // The callback reads mixer_; it exists before the device starts pulling.
  SDL_LockAudioDevice(device);
  mixer_ = std::make_unique<SoundMixer>(have.freq);
  SDL_UnlockAudioDevice(device);
  audio_ = &audio;
  audio.SetSink(mixer_.get());
  SDL_PauseAudioDevice(device, 0);
#ifdef __EMSCRIPTEN__
  // A page's audio starts suspended until the player touches it; SDL's web backend does not
  // resume it by itself.
  emscripten_run_script(
      "(function(){var r=function(){if(typeof SDL2!=='undefined'&&SDL2.audioContext&&"
      "SDL2.audioContext.state==='suspended'){SDL2.audioContext.resume();}};"
      "['pointerdown','touchend','keydown'].forEach(function(e){"
      "document.addEventListener(e,r,true);});})();");
#endif
  return true;
}

void SdlAudio::Detach() {
  // The game's requests stop first, then the device and its thread, then the mixer.
  if (audio_ != nullptr) audio_->SetSink(nullptr);
  audio_ = nullptr;
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  mixer_.reset();
  channels_ = 0;
  if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  started_ = false;
}

void SdlAudio::Pause(bool paused) {
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudio::Fill(void* self, unsigned char* stream, int bytes) {
  auto* me = static_cast<SdlAudio*>(self);
  auto* out = reinterpret_cast<float*>(stream);
  const int channels = me->channels_ > 0 ? me->channels_ : 1;
  const int frames = bytes / static_cast<int>(sizeof(float)) / channels;
  if (me->mixer_ == nullptr) {
    SDL_memset(stream, 0, static_cast<size_t>(bytes));
    return;
  }
  me->mixer_->Mix(out, frames, channels);
}

}  // namespace pitfolk
