/*
 * Renders a cue to a float buffer by driving a private mixer block by block, and stores such a
 * buffer as 16-bit mono PCM. The two functions share no state. The vector from RenderCue can go
 * straight to WriteWav, and both must be given the same sample rate or the file plays at the wrong
 * pitch.
 */
#include "platform/audio/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "platform/audio/sound_mixer.h"

namespace pitfolk {

namespace {
constexpr int kBlock = 256;

// Shifts put the low byte first, as RIFF needs, whatever the host's byte order: 0x11223344 goes
// out as 44 33 22 11.
void PutU32(std::ofstream& out, std::uint32_t v) {
  const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                     static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
  out.write(b, 4);
}
void PutU16(std::ofstream& out, std::uint16_t v) {
  const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
  out.write(b, 2);
}
}  // namespace

std::vector<float> RenderCue(SoundCue cue, int sampleRate) {
  SoundMixer mixer(sampleRate);
  const bool loop = cue == SoundCue::FeverLoop;
  mixer.Submit({loop ? SoundCommand::Kind::LoopOn : SoundCommand::Kind::Play, cue, 1.0f});
  std::vector<float> out;
  float block[kBlock];
  const std::size_t loopLength = mixer.bank().Samples(cue).size();
  // A one-shot ends by itself; the cap only guards against a cue that never does.
  const std::size_t cap = static_cast<std::size_t>(sampleRate) * 10;
  while (out.size() < cap) {
    mixer.Mix(block, kBlock, 1);
    out.insert(out.end(), block, block + kBlock);
    if (loop ? out.size() >= loopLength : mixer.idle()) break;
  }
  // Whole blocks overshoot the turn: a loop of 1000 samples is rendered as four blocks, 1024
  // samples, and cut back to 1000 so that it repeats without a gap.
  if (loop) out.resize(loopLength);
  return out;
}

bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate,
              std::string& error) {
  std::ofstream out(path, std::ios::binary);
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
  // the data header make 36.
  PutU32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, 1);  // mono
  PutU32(out, static_cast<std::uint32_t>(sampleRate));
  PutU32(out, static_cast<std::uint32_t>(sampleRate) * 2);
  PutU16(out, 2);
  PutU16(out, 16);
  out.write("data", 4);
  PutU32(out, dataBytes);
  for (float s : samples) {
    // The clamp comes before scaling, since 1.2 would give 39320 and not fit in 16 bits.
    const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    PutU16(out, static_cast<std::uint16_t>(v));
  }
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace pitfolk
