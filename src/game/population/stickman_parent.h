#pragma once
// The container every agent hangs under. It has no behaviour; for the report it counts its
// agents by state.
#include "platform/scene/component.h"

namespace pitfolk {

class StickmanParent : public Component {
 public:
  void Describe(Report& report) const override;
};

}  // namespace pitfolk
