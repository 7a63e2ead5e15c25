#pragma once
// Resumes started routines at the moments of the frame they wait for.
#include <cstdint>
#include <vector>

#include "platform/routine/routine.h"

namespace pitfolk {

class Component;

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine up to its first wait; a routine that ends there is not kept.
  RoutineHandle Start(Component* owner, Routine routine, double now, std::uint64_t frame);
  void Stop(RoutineHandle handle);
  void StopAll(const Component* owner);

  // Step 4 of the frame: second waits that are over and next-frame waits.
  void ResumeTimed(double now, std::uint64_t frame);
  // Step 5: end-of-frame waits.
  void ResumeEndOfFrame(double now, std::uint64_t frame);

  [[nodiscard]] std::size_t count() const;
  [[nodiscard]] std::size_t countOwnedBy(const Component* owner) const;

 private:
  struct Entry {
    std::uint64_t id;
    Component* owner;
    Routine::Handle root;
    double wakeAt;
    std::uint64_t readyFrame;  // first frame it may resume in
    bool stopped;
    // What its innermost routine waits for, as of the last time it suspended: passes over the
    // routines need not reach into every coroutine frame.
    WaitKind kind = WaitKind::NextFrame;
  };

  static Routine::Handle Leaf(Routine::Handle root);
  void Arm(Entry& e, double now, std::uint64_t frame);
  void RunOnce(std::size_t index, double now, std::uint64_t frame);
  void Resume(bool endOfFrame, double now, std::uint64_t frame);
  void Compact();
  [[nodiscard]] bool IsRunning(std::uint64_t id) const;

  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
  // Routines on the call stack right now (one may start another).
  std::vector<std::uint64_t> running_;
  int depth_ = 0;
};

}  // namespace pitfolk
