// A process killed at any moment keeps every frame it committed and leaves a store that opens.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "platform/store/key_value_store.h"
#include "temp_dir.h"

namespace pitfolk {
namespace {

constexpr int kSlots = 16;
constexpr int kWipeEvery = 50;

std::string SlotKey(int slot) {
  return "slot" + std::to_string(slot);
}

// One frame of the child's loop: a wipe now and then, then keys of every kind.
void WriteFrame(KeyValueStore& store, int32_t frame) {
  if (frame % kWipeEvery == 0) store.DeleteAll();
  store.SetInt("frame", frame);
  store.SetFloat("half", static_cast<float>(frame) / 2.0f);
  store.SetString("text", "frame " + std::to_string(frame));
  store.SetInt(SlotKey(frame % kSlots), frame);
}

// What the store holds after frames 1..FRAME, checked key by key.
void ExpectStateOfFrame(const KeyValueStore& store, int32_t frame) {
  EXPECT_EQ(store.GetFloat("half", -1), static_cast<float>(frame) / 2.0f);
  EXPECT_EQ(store.GetString("text"), "frame " + std::to_string(frame));
  int32_t lastWipe = frame - frame % kWipeEvery;
  for (int slot = 0; slot < kSlots; ++slot) {
    int32_t expected = -1;
    for (int32_t n = frame; n >= 1 && n >= lastWipe; --n) {
      if (n % kSlots == slot) {
        expected = n;
        break;
      }
    }
    EXPECT_EQ(store.GetInt(SlotKey(slot), -1), expected) << "slot " << slot << " frame " << frame;
  }
}

[[noreturn]] void RunChild(const std::string& dir, int reportFd) {
  Log log;
  log.SetEchoToStderr(false);
  log.SetKeepLines(false);
  KeyValueStore::OpenResult opened = KeyValueStore::Open(dir, log);
  if (!opened.ok()) _exit(3);
  KeyValueStore& store = *opened.store;
  store.SetFrameBatching(true);
  for (int32_t frame = store.GetInt("frame") + 1;; ++frame) {
    WriteFrame(store, frame);
    if (!store.CommitFrame()) _exit(4);
    if (write(reportFd, &frame, sizeof frame) != static_cast<ssize_t>(sizeof frame)) _exit(5);
  }
}

TEST(StoreCrash, KillDuringFrameLoopKeepsEveryCommittedFrame) {
  TempDir dir;
  std::mt19937 random(20261222);
  int32_t committed = 0;
  int killedInLoop = 0;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      RunChild(dir.path(), fds[1]);
    }
    close(fds[1]);
    int32_t reported = 0;
    // Most rounds die in the middle of the write loop; some during start-up.
    bool waitForLoop = round % 4 != 3;
    if (waitForLoop) {
      ASSERT_EQ(read(fds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
      committed = reported;
    }
    usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, 4000)(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited early with " << WEXITSTATUS(status);
    while (read(fds[0], &reported, sizeof reported) == static_cast<ssize_t>(sizeof reported)) {
      committed = reported;
    }
    close(fds[0]);
    if (waitForLoop) ++killedInLoop;

    Log log;
    log.SetEchoToStderr(false);
    KeyValueStore::OpenOptions options;
    options.backupAtOpen = false;
    KeyValueStore::OpenResult opened = KeyValueStore::Open(dir.path(), log, options);
    ASSERT_TRUE(opened.ok()) << opened.error;
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    int32_t frame = opened.store->GetInt("frame");
    // The frame after the last report may have committed before the kill landed.
    ASSERT_TRUE(frame == committed || frame == committed + 1)
        << "stored frame " << frame << ", last reported " << committed;
    if (frame > 0) ExpectStateOfFrame(*opened.store, frame);
    committed = frame;
  }
  EXPECT_GT(committed, kWipeEvery) << "the loop should pass a wipe";
  EXPECT_GE(killedInLoop, 30);
}

}  // namespace
}  // namespace pitfolk
