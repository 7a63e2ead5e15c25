#pragma once
// Where bodies changed, seen from above: a grid over x and z holding, per cell, the stamp of the
// last change of a body whose bounds met it. A cast's answer still holds while every cell its
// path crosses is older than the answer (private to platform/physics).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/vec3.hpp>

namespace pitfolk {

class ChangeMap {
 public:
  static constexpr float kCell = 0.5f;
  static constexpr int kSide = 128;  // the grid spans [-32, 32) on x and z
  static constexpr float kOrigin = -0.5f * kCell * static_cast<float>(kSide);
  // Casts whose path crosses more cells than this are not worth keeping.
  static constexpr int kMaxCellsAcross = 12;

  // The cells some bounds cover; empty when none of the grid's do.
  struct Range {
    int x0 = 0, x1 = -1, z0 = 0, z1 = -1;
    [[nodiscard]] bool empty() const { return x1 < x0; }
    bool operator==(const Range&) const = default;
  };

  [[nodiscard]] std::uint64_t stamp() const { return counter_; }

  [[nodiscard]] static Range RangeOf(const btVector3& lo, const btVector3& hi) {
    Range r;
    if (!Cells(lo.x(), hi.x(), r.x0, r.x1) || !Cells(lo.z(), hi.z(), r.z0, r.z1)) return Range{};
    return r;
  }

  // A body's bounds changed here; what lies outside the grid cannot meet a kept cast.
  void Mark(const btVector3& lo, const btVector3& hi) { Mark(RangeOf(lo, hi)); }
  void Mark(const Range& r) {
    if (r.empty()) return;
    ++counter_;
    for (int z = r.z0; z <= r.z1; ++z) {
      std::uint64_t* row = &cells_[static_cast<std::size_t>(z) * kSide];
      for (int x = r.x0; x <= r.x1; ++x) row[x] = counter_;
    }
  }
  // A body's bounds went from one range to another: cells of both are marked, each once. Nothing
  // looks at the map between the two marks, so one stamp for both tells every kept cast the same.
  void Move(const Range& from, const Range& to) {
    if (from == to) {
      Mark(to);
      return;
    }
    Mark(from);
    Mark(to);
  }

  // True when nothing met the region after `since`; false also when the region is not
  // wholly inside the grid or too large to check.
  [[nodiscard]] bool CleanSince(glm::vec3 lo, glm::vec3 hi, std::uint64_t since) const {
    const float inside = 0.5f * kCell * static_cast<float>(kSide) - 0.01f;
    if (!(lo.x > -inside && lo.z > -inside && hi.x < inside && hi.z < inside)) return false;
    int x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    if (!Cells(lo.x, hi.x, x0, x1) || !Cells(lo.z, hi.z, z0, z1)) return false;
    if (x1 - x0 >= kMaxCellsAcross || z1 - z0 >= kMaxCellsAcross) return false;
    for (int z = z0; z <= z1; ++z) {
      const std::uint64_t* row = &cells_[static_cast<std::size_t>(z) * kSide];
      for (int x = x0; x <= x1; ++x) {
        if (row[x] > since) return false;
      }
    }
    return true;
  }

 private:
  // The cells covering [lo, hi], clipped to the grid; false when none do.
  static bool Cells(float lo, float hi, int& first, int& last) {
    if (!(lo <= hi)) return false;
    const float a = (lo - kOrigin) / kCell;
    const float b = (hi - kOrigin) / kCell;
    if (b < 0.0f || a >= static_cast<float>(kSide)) return false;
    // Clamped to be not negative first, so truncating is flooring, without a call or a branch.
    first = static_cast<int>(a > 0.0f ? a : 0.0f);
    last = static_cast<int>(b < static_cast<float>(kSide - 1) ? b : static_cast<float>(kSide - 1));
    return true;
  }

  std::vector<std::uint64_t> cells_ =
      std::vector<std::uint64_t>(static_cast<std::size_t>(kSide) * kSide, 0);
  std::uint64_t counter_ = 1;
};

}  // namespace pitfolk
