/*
 * Collects raw touches as they arrive and turns them into finger events once a frame. TouchDown,
 * TouchMove and TouchUp only record state; Dispatch then offers each new touch to the UI, fires
 * Down, Update or Up for those the UI leaves, and ends with Release for each lifted touch. Lifted
 * touches and emptied subscriptions stay in their lists until the end of Dispatch, because its
 * earlier steps still use them.
 */
#include "platform/input/finger_input.h"

#include <algorithm>

namespace pitfolk {

std::uint64_t FingerInput::Subscribe(FingerEvent event, Handler handler) {
  const std::uint64_t id = nextId_++;
  subscribers_.push_back(Subscriber{id, event, std::move(handler)});
  return id;
}

void FingerInput::Unsubscribe(std::uint64_t id) {
  // Only the handler is cleared: erasing the entry here would shift the list under Fire when a
  // handler unsubscribes during an event.
  for (Subscriber& s : subscribers_) {
    if (s.id == id) s.handler = nullptr;
  }
}

std::size_t FingerInput::subscriberCount() const {
  return static_cast<std::size_t>(
      std::count_if(subscribers_.begin(), subscribers_.end(),
                    [](const Subscriber& s) { return s.handler != nullptr; }));
}

FingerInput::Raw* FingerInput::FindRaw(int id) {
  for (Raw& r : raw_) {
    // A lifted touch is passed over, so an id that touches again before the next Dispatch gets a
    // second entry and both taps are delivered.
    if (r.id == id && !r.up) return &r;
  }
  return nullptr;
}

bool FingerInput::IsTouching(int id) const {
  return std::any_of(raw_.begin(), raw_.end(), [id](const Raw& r) { return r.id == id && !r.up; });
}

void FingerInput::TouchDown(int id, glm::vec2 screenPosition) {
  // A second down for an id still held only moves it.
  if (Raw* r = FindRaw(id)) {
    r->position = screenPosition;
    return;
  }
  raw_.push_back(Raw{id, screenPosition, true, false, false, false, false, 0});
  pointer_ = screenPosition;
  pointerHeld_ = true;
  pointerWentDown_ = true;
}

void FingerInput::TouchMove(int id, glm::vec2 screenPosition) {
  if (Raw* r = FindRaw(id)) r->position = screenPosition;
  pointer_ = screenPosition;
}

void FingerInput::TouchUp(int id) {
  // The entry stays until Dispatch, so a tap that begins and ends between two frames still fires
  // Down and Up.
  if (Raw* r = FindRaw(id)) r->up = true;
  pointerHeld_ = std::any_of(raw_.begin(), raw_.end(), [](const Raw& x) { return !x.up; });
}

void FingerInput::Fire(FingerEvent event, const Finger& finger) {
  // Handlers may subscribe or unsubscribe: walk by index over the current list.
  const std::size_t n = subscribers_.size();
  // The count is taken beforehand, so a handler subscribed during an event first hears the next
  // one.
  for (std::size_t i = 0; i < n; ++i) {
    if (subscribers_[i].event != event || !subscribers_[i].handler) continue;
    // The copy keeps the running handler alive if it unsubscribes itself or a new subscription
    // moves the list.
    Handler h = subscribers_[i].handler;
    h(finger);
  }
}

void FingerInput::Dispatch(float dt) {
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
    // A key press shows for one Dispatch only, then is cleared.
    keysThisFrame_[k] = keysDown_[k];
    keysDown_[k] = false;
  }
  pointerWentDownThisFrame_ = pointerWentDown_;
  pointerWentDown_ = false;

  for (Raw& r : raw_) {
    if (!r.down) continue;
    r.down = false;
    if (uiPress_ && uiPress_(r.position)) {
      r.ui = true;
      continue;
    }
    r.live = true;
    r.fresh = true;
    r.index = nextIndex_++;
    Finger f;
    f.index = r.index;
    f.screenPosition = f.startScreenPosition = f.lastScreenPosition = r.position;
    f.isMouse = r.id < 0;
    fingers_.push_back(f);
    Fire(FingerEvent::Down, f);
  }

  const bool held = std::any_of(raw_.begin(), raw_.end(), [](const Raw& r) { return r.live; });
  // Asked after the Down handlers, so a dialog they open counts at once. While covered, held
  // fingers get no Update, but their Up still fires.
  const bool covered = held && fieldCovered_ && fieldCovered_();
  for (Raw& r : raw_) {
    if (!r.live) continue;
    auto it = std::find_if(fingers_.begin(), fingers_.end(),
                           [&r](const Finger& f) { return f.index == r.index; });
    if (it == fingers_.end()) continue;
    Finger& f = *it;
    f.lastScreenPosition = f.screenPosition;
    f.screenPosition = r.position;
    f.screenDelta = f.screenPosition - f.lastScreenPosition;
    // Age counts from the frame after touch-down.
    if (!r.fresh) f.age += dt;
    r.fresh = false;
    const Finger copy = f;
    if (r.up) {
      Fire(FingerEvent::Up, copy);
    } else if (!covered) {
      Fire(FingerEvent::Update, copy);
    }
  }

  for (Raw& r : raw_) {
    if (r.up && r.ui && uiRelease_) uiRelease_(r.position);
  }
  for (const Raw& r : raw_) {
    if (!r.up) continue;
    Finger f;
    auto it = std::find_if(fingers_.begin(), fingers_.end(),
                           [&r](const Finger& x) { return x.index == r.index; });
    // A touch the UI took was never given a finger index, so `live` must hold before a match
    // counts. Its Release carries index -1.
    if (r.live && it != fingers_.end()) {
      f = *it;
    } else {
      f.screenPosition = f.startScreenPosition = f.lastScreenPosition = r.position;
      f.isMouse = r.id < 0;
      f.index = -1;
    }
    Fire(FingerEvent::Release, f);
  }
  for (const Raw& r : raw_) {
    if (!r.up || !r.live) continue;
    std::erase_if(fingers_, [&r](const Finger& f) { return f.index == r.index; });
  }
  // UI releases, Release events and finger removal above all look for lifted touches, so these go
  // last.
  std::erase_if(raw_, [](const Raw& r) { return r.up; });
  std::erase_if(subscribers_, [](const Subscriber& s) { return !s.handler; });
}

}  // namespace pitfolk
