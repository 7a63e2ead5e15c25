/*
 * Filters sound requests by the mute setting and, for one-shots, a gap per cue, then passes them
 * to the sink as commands. Counters advance even with no sink, since only Send checks for one.
 * Wanted-loop flags outlive muting and sink changes, so SetEnabled and SetSink can replay them.
 */
#include "platform/audio/audio.h"

namespace pitfolk {

namespace {
// Pops cycle through small pitch steps, so a stream of them does not sound like one machine.
constexpr std::array<float, 5> kPopPitches{1.0f, 1.07f, 0.94f, 1.13f, 0.9f};
}  // namespace

double Audio::MinGapSeconds(SoundCue cue) {
  switch (cue) {
    case SoundCue::Pop:
      return 0.07;
    case SoundCue::Purchase:
      return 0.1;
    case SoundCue::WheelTick:
      return 0.03;
    case SoundCue::Reward:
      return 0.5;
    case SoundCue::Click:
      return 0.05;
    // Taps in a row on what cannot be had buzz once, not as a drone.
    case SoundCue::Refused:
      return 0.25;
    case SoundCue::FeverLoop:
      break;
  }
  return 0.0;
}

void Audio::Play(SoundCue cue) {
  const std::size_t i = IndexOf(cue);
  // Counted before the checks below, so dropped requests show here but not in played_.
  ++requested_[i];
  if (!enabled_ || cue == SoundCue::FeverLoop) return;
  const double now = time_.time;
  // The gap runs from the last play let through: pops at 0, 0.05 and 0.08 s sound at 0 and 0.08.
  // Without everPlayed_, the zeroed lastPlayed_ would block a first cue near time 0.
  if (everPlayed_[i] && now - lastPlayed_[i] < MinGapSeconds(cue)) return;
  everPlayed_[i] = true;
  lastPlayed_[i] = now;
  ++played_[i];
  SoundCommand c;
  c.kind = SoundCommand::Kind::Play;
  c.cue = cue;
  if (cue == SoundCue::Pop) c.pitch = kPopPitches[popVariation_++ % kPopPitches.size()];
  Send(c);
}

void Audio::SetLoop(SoundCue cue, bool on) {
  const std::size_t i = IndexOf(cue);
  if (loopWanted_[i] == on) return;
  loopWanted_[i] = on;
  if (on) {
    ++requested_[i];
    // A loop first wanted while muted never counts as played, even when SetEnabled starts it
    // later.
    if (enabled_) ++played_[i];
  }
  if (enabled_) {
    Send({on ? SoundCommand::Kind::LoopOn : SoundCommand::Kind::LoopOff, cue, 1.0f});
  }
}

void Audio::StopLoops() {
  for (SoundCue cue : kAllSoundCues) SetLoop(cue, false);
}

void Audio::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!on) {
    Send({SoundCommand::Kind::Silence, SoundCue::Click, 1.0f});
    return;
  }
  for (SoundCue cue : kAllSoundCues) {
    if (loopWanted(cue)) Send({SoundCommand::Kind::LoopOn, cue, 1.0f});
  }
}

void Audio::SetSink(SoundSink* sink) {
  sink_ = sink;
  if (!enabled_) return;
  for (SoundCue cue : kAllSoundCues) {
    if (loopWanted(cue)) Send({SoundCommand::Kind::LoopOn, cue, 1.0f});
  }
}

void Audio::Send(const SoundCommand& command) {
  if (sink_ != nullptr) sink_->Submit(command);
}

}  // namespace pitfolk
