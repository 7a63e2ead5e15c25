#pragma once
// Easing curves of tweens, t in [0, 1].
#include <cmath>

namespace pitfolk {

enum class Ease { Linear, InCirc, OutCirc };

inline float Evaluate(Ease ease, float t) {
  switch (ease) {
    case Ease::InCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: {
      const float u = t - 1.0f;
      return std::sqrt(1.0f - u * u);
    }
    case Ease::Linear:
      break;
  }
  return t;
}

}  // namespace pitfolk
