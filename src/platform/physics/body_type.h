#pragma once
// How a body moves: never, only when placed, or under forces and gravity.
namespace pitfolk {

enum class BodyType { Static, Kinematic, Dynamic };

}  // namespace pitfolk
