#pragma once
// A screen over the whole display (a pop-up, the shop, the wheel). One is shown at a time: a
// screen opened while another is shown waits, in the order screens were opened, neither drawn
// nor touched, until the ones before it close. Its game state is not held back, only its look.
#include <cstdint>
#include <vector>

#include "platform/scene/component.h"

namespace pitfolk {

class DialogQueue;

class Dialog final : public Component {
 public:
  // Editor-set: the queue of the scene's screens.
  DialogQueue* queue = nullptr;

  void OnEnable() override;
  void OnDisable() override;
  // Open, but behind a screen opened before it.
  [[nodiscard]] bool waiting() const;
  [[nodiscard]] std::uint64_t openedAt() const { return openedAt_; }

 private:
  friend class DialogQueue;
  std::uint64_t openedAt_ = 0;
  // It waited since it opened: it opens with its pop-in when its turn comes.
  bool waited_ = false;
};

class DialogQueue final : public Component {
 public:
  void Add(Dialog& dialog);
  // The screen shown: the open one opened first; none when no screen is open.
  [[nodiscard]] Dialog* Front() const;
  // The open screens in the order they are shown, the front one first.
  [[nodiscard]] std::vector<Dialog*> Open() const;
  [[nodiscard]] std::uint64_t NextTicket() { return ++tickets_; }

  // A screen whose turn came after a wait pops in as if it had just opened.
  void OnUpdate() override;

  static constexpr float kPopInSeconds = 0.2f;

 private:
  std::vector<Dialog*> dialogs_;
  std::uint64_t tickets_ = 0;
};

}  // namespace pitfolk
