#pragma once
// Rotation a rigid body may not take: the agents stand frozen upright and
// tumble freely once they fall.
namespace pitfolk {

enum class RigidbodyConstraints { None, FreezeRotation };

}  // namespace pitfolk
