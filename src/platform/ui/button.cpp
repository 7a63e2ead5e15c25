#include "platform/ui/button.h"

#include "platform/platform.h"
#include "platform/scene/game_object.h"

namespace pitfolk {

bool Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  ++clickCount_;
  if (clickSound) platform().audio.Play(SoundCue::Click);
  // A handler may replace the listeners (or destroy the screen): run a copy.
  const auto handlers = onClick_;
  for (const auto& h : handlers) h();
  return true;
}

bool Button::Refuse() {
  if (interactable || !isActiveAndEnabled() || onRefused_.empty()) return false;
  const auto handlers = onRefused_;
  for (const auto& h : handlers) h();
  return true;
}

}  // namespace pitfolk
