#include "platform/routine/routine_scheduler.h"

#include <algorithm>
#include <cstddef>

namespace pitfolk {

namespace {
// Frame times are sums of 1/30: a wait of 1.5 s must end on frame 45, not 46.
constexpr double kWaitSlack = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
  for (Entry& e : entries_) {
    if (e.root) e.root.destroy();
  }
}

Routine::Handle RoutineScheduler::Leaf(Routine::Handle root) {
  Routine::Handle h = root;
  while (h.promise().waitKind == WaitKind::Child && h.promise().child) h = h.promise().child;
  return h;
}

void RoutineScheduler::Arm(Entry& e, double now, std::uint64_t frame) {
  const auto& p = Leaf(e.root).promise();
  e.kind = p.waitKind;
  e.readyFrame = frame + 1;
  e.wakeAt = p.waitKind == WaitKind::Seconds ? now + p.waitSeconds : now;
  if (p.waitKind == WaitKind::EndOfFrame) e.readyFrame = frame;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine, double now,
                                      std::uint64_t frame) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  const std::uint64_t id = nextId_++;
  entries_.push_back(Entry{id, owner, h, now, frame + 1, false});
  RunOnce(entries_.size() - 1, now, frame);
  return RoutineHandle{id};
}

void RoutineScheduler::RunOnce(std::size_t index, double now, std::uint64_t frame) {
  Routine::Handle leaf = Leaf(entries_[index].root);
  const std::uint64_t id = entries_[index].id;
  running_.push_back(id);
  ++depth_;
  leaf.resume();
  --depth_;
  running_.pop_back();
  // The vector may have grown while the routine ran: look the entry up again. Nothing is
  // removed while a routine runs, so it is still at its place unless it was never there.
  auto it = index < entries_.size() && entries_[index].id == id
                ? entries_.begin() + static_cast<std::ptrdiff_t>(index)
                : std::find_if(entries_.begin(), entries_.end(),
                               [id](const Entry& e) { return e.id == id; });
  if (it == entries_.end()) return;
  if (it->root.done()) it->stopped = true;
  if (it->stopped) {
    it->root.destroy();
    it->root = {};
  } else {
    Arm(*it, now, frame);
  }
  if (depth_ == 0) Compact();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (Entry& e : entries_) {
    if (e.id != handle.id || e.stopped) continue;
    e.stopped = true;
    // A routine that stops itself is destroyed once it suspends.
    if (!IsRunning(e.id) && e.root) {
      e.root.destroy();
      e.root = {};
    }
  }
  if (depth_ == 0) Compact();
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (Entry& e : entries_) {
    if (e.owner != owner || e.stopped) continue;
    e.stopped = true;
    if (!IsRunning(e.id) && e.root) {
      e.root.destroy();
      e.root = {};
    }
  }
  if (depth_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(std::uint64_t id) const {
  return std::find(running_.begin(), running_.end(), id) != running_.end();
}

void RoutineScheduler::Resume(bool endOfFrame, double now, std::uint64_t frame) {
  ++depth_;
  // Routines started during this pass wait for a later frame, so a snapshot suffices.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n && i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.stopped || !e.root || frame < e.readyFrame) continue;
    const WaitKind kind = e.kind;
    if ((kind == WaitKind::EndOfFrame) != endOfFrame) continue;
    if (kind == WaitKind::Seconds && now + kWaitSlack < e.wakeAt) continue;
    RunOnce(i, now, frame);
  }
  --depth_;
  Compact();
}

void RoutineScheduler::ResumeTimed(double now, std::uint64_t frame) {
  Resume(false, now, frame);
}

void RoutineScheduler::ResumeEndOfFrame(double now, std::uint64_t frame) {
  Resume(true, now, frame);
}

void RoutineScheduler::Compact() {
  if (depth_ != 0) return;
  std::erase_if(entries_, [](const Entry& e) {
    // A copy: the browser build's coroutine handle has no const destroy().
    if (Routine::Handle root = e.root; e.stopped && root) root.destroy();
    return e.stopped;
  });
}

std::size_t RoutineScheduler::count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

std::size_t RoutineScheduler::countOwnedBy(const Component* owner) const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(),
                    [owner](const Entry& e) { return !e.stopped && e.owner == owner; }));
}

}  // namespace pitfolk
