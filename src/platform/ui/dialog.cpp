/*
 * Picks the one screen shown among those open. Enabling a dialog draws a rising ticket from its
 * queue, and the active dialog with the lowest ticket is the front one, searched for afresh on
 * each call rather than stored. OnUpdate marks the others as having waited, which is how the next
 * front one is known to need its pop-in.
 */
#include "platform/ui/dialog.h"

#include <algorithm>

#include <glm/vec3.hpp>

#include "platform/platform.h"
#include "platform/scene/game_object.h"

namespace pitfolk {

void Dialog::OnEnable() {
  // Reopening takes a higher ticket, so the dialog goes behind those already open. The queue must
  // be set by now, as Add draws no ticket.
  if (queue != nullptr) openedAt_ = queue->NextTicket();
  waited_ = false;
}

void Dialog::OnDisable() {
  waited_ = false;
}

bool Dialog::waiting() const {
  if (queue == nullptr) return false;
  const Dialog* front = queue->Front();
  return front != nullptr && front != this;
}

void DialogQueue::Add(Dialog& dialog) {
  dialog.queue = this;
  if (std::find(dialogs_.begin(), dialogs_.end(), &dialog) == dialogs_.end()) {
    dialogs_.push_back(&dialog);
  }
}

Dialog* DialogQueue::Front() const {
  Dialog* front = nullptr;
  for (Dialog* d : dialogs_) {
    if (!d->gameObject().activeInHierarchy()) continue;
    if (front == nullptr || d->openedAt_ < front->openedAt_) front = d;
  }
  return front;
}

std::vector<Dialog*> DialogQueue::Open() const {
  std::vector<Dialog*> open;
  for (Dialog* d : dialogs_) {
    if (d->gameObject().activeInHierarchy()) open.push_back(d);
  }
  std::sort(open.begin(), open.end(),
            [](const Dialog* a, const Dialog* b) { return a->openedAt_ < b->openedAt_; });
  return open;
}

void DialogQueue::OnUpdate() {
  const Dialog* front = Front();
  for (Dialog* d : dialogs_) {
    if (!d->gameObject().activeInHierarchy()) continue;
    if (d != front) {
      d->waited_ = true;
      continue;
    }
    if (!d->waited_) continue;
    // Cleared so the pop-in starts once per wait and not on every frame.
    d->waited_ = false;
    GameObject& o = d->gameObject();
    o.transform().SetLocalScale(glm::vec3(0.0f));
    platform().tweens.Scale(o, glm::vec3(1.0f), kPopInSeconds);
  }
}

}  // namespace pitfolk
