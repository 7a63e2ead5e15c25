// The mixer's block runs on the audio thread: it must never allocate. Every operator new of this
// test program is counted while a block is mixed on the counting thread.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "platform/audio/sound_mixer.h"

namespace {
thread_local bool counting = false;
thread_local int allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// The counting new takes its memory from malloc, so free is its matching release (GCC sees
// only the inlined pair and warns).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
// Every other plain form too, so no allocation of the program pairs our free with another
// library's new (the sanitizers report such a pair).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (counting) ++allocations;
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace pitfolk {
namespace {

TEST(SoundMixerBlock, MixesEveryCueAndTheLoopWithoutAllocating) {
  SoundMixer mixer(48000);
  std::vector<float> block(2 * 1024);
  counting = true;
  for (int round = 0; round < 20; ++round) {
    for (SoundCue cue : kAllSoundCues) mixer.Submit({SoundCommand::Kind::Play, cue, 1.1f});
    mixer.Submit({SoundCommand::Kind::LoopOn, SoundCue::FeverLoop, 1.0f});
    mixer.Mix(block.data(), 1024, 2);
    if (round == 10) mixer.Submit({SoundCommand::Kind::Silence, SoundCue::Click, 1.0f});
  }
  counting = false;
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace pitfolk
