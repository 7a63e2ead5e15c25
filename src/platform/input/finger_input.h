#pragma once
// Turns raw touches (from SDL or a script) into finger events. Subscriptions are
// process-wide: they outlive the subscriber's deactivation until removed.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/input/finger.h"
#include "platform/input/key.h"

namespace pitfolk {

// Down, Update and Up reach the field only. Release comes for every finger that lifts,
// also one a UI control or a screen took, after the UI has had its click.
enum class FingerEvent { Down, Update, Up, Release };

class FingerInput {
 public:
  using Handler = std::function<void(const Finger&)>;
  // Says whether a touch starting at a point belongs to the UI (and takes the press).
  using UiPress = std::function<bool(glm::vec2 screenPosition)>;
  using UiRelease = std::function<void(glm::vec2 screenPosition)>;

  std::uint64_t Subscribe(FingerEvent event, Handler handler);
  void Unsubscribe(std::uint64_t id);
  [[nodiscard]] std::size_t subscriberCount() const;

  // Raw touches, queued until the next Dispatch. `id` names the touch (mouse is -1).
  void TouchDown(int id, glm::vec2 screenPosition);
  void TouchMove(int id, glm::vec2 screenPosition);
  void TouchUp(int id);
  [[nodiscard]] bool IsTouching(int id) const;

  void KeyDown(Key key) { keysDown_[static_cast<int>(key)] = true; }
  // True during the frame in which the key went down.
  [[nodiscard]] bool GetKeyDown(Key key) const { return keysThisFrame_[static_cast<int>(key)]; }

  [[nodiscard]] glm::vec2 pointerPosition() const { return pointer_; }
  [[nodiscard]] bool pointerWentDown() const { return pointerWentDownThisFrame_; }
  [[nodiscard]] bool pointerHeld() const { return pointerHeld_; }

  void SetUiHandlers(UiPress press, UiRelease release) {
    uiPress_ = std::move(press);
    uiRelease_ = std::move(release);
  }
  // Whether a screen covers the field now: a finger held on the field since before it opened
  // gets no update events while it is shown (its up still comes).
  void SetFieldCovered(std::function<bool()> covered) { fieldCovered_ = std::move(covered); }

  // Step 1 of the frame: delivers down, update (every held finger) and up events.
  void Dispatch(float dt);
  [[nodiscard]] const std::vector<Finger>& fingers() const { return fingers_; }

 private:
  struct Raw {
    int id;
    glm::vec2 position;
    bool down;   // touched down since the last dispatch
    bool up;     // lifted since the last dispatch
    bool live;   // a finger record exists
    bool fresh;  // touched down in this dispatch
    bool ui;     // belongs to the UI
    int index;
  };
  struct Subscriber {
    std::uint64_t id;
    FingerEvent event;
    Handler handler;
  };
  Raw* FindRaw(int id);
  void Fire(FingerEvent event, const Finger& finger);

  std::vector<Raw> raw_;
  std::vector<Finger> fingers_;
  std::vector<Subscriber> subscribers_;
  std::uint64_t nextId_ = 1;
  int nextIndex_ = 0;
  UiPress uiPress_;
  UiRelease uiRelease_;
  std::function<bool()> fieldCovered_;
  bool keysDown_[static_cast<int>(Key::Count)] = {};
  bool keysThisFrame_[static_cast<int>(Key::Count)] = {};
  glm::vec2 pointer_{0.0f};
  bool pointerHeld_ = false;
  bool pointerWentDown_ = false;
  bool pointerWentDownThisFrame_ = false;
};

}  // namespace pitfolk
