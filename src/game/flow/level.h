#pragma once
// Marks the root of a level template.
#include "platform/scene/component.h"

namespace pitfolk {

class Level : public Component {};

}  // namespace pitfolk
