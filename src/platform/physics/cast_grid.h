#pragma once
// Which bodies lie where, seen from above: a grid over x and z whose cells list the bodies whose
// bounds meet them, kept by the bounds the change map marks. The casts and overlaps walk it in
// place of Bullet's broadphase tree: a walking crowd rarely leaves its cells, so keeping it costs
// little, and a short cast looks at one or two cells instead of a tree's path (private to
// platform/physics).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/vec3.hpp>

namespace pitfolk {

class CastGrid {
 public:
  static constexpr float kCell = 0.5f;
  static constexpr int kSide = 192;  // the grid spans [-48, 48) on x and z; beyond, the edge cells
  static constexpr float kOrigin = -0.5f * kCell * static_cast<float>(kSide);
  // A body over more cells than this (a floor, a plane) is kept in one list looked at always.
  static constexpr int kMaxCellsPerBody = 64;
  // A query over more cells than this looks at every body instead.
  static constexpr int kMaxCellsPerQuery = 256;

  // The body is in the world with these bounds (x and z are what count).
  void Place(std::uint32_t body, const btVector3& lo, const btVector3& hi) {
    if (body >= entries_.size()) {
      entries_.resize(body + 1);
      bounds_.resize(body + 1);
    }
    bounds_[body] = {lo, hi};
    Entry& e = entries_[body];
    Range r;
    const bool wide = !RangeOf(lo.x(), hi.x(), lo.z(), hi.z(), r) ||
                      (r.x1 - r.x0 + 1) * (r.z1 - r.z0 + 1) > kMaxCellsPerBody;
    if (e.placed && e.wide == wide && (wide || e.range == r)) return;
    Remove(body);
    e.placed = true;
    e.wide = wide;
    if (wide) {
      wide_.push_back(body);
    } else {
      e.range = r;
      for (int z = r.z0; z <= r.z1; ++z) {
        for (int x = r.x0; x <= r.x1; ++x) Push(Cell(x, z), body);
      }
    }
    ++placedCount_;
  }

  void Remove(std::uint32_t body) {
    if (body >= entries_.size() || !entries_[body].placed) return;
    Entry& e = entries_[body];
    if (e.wide) {
      EraseFrom(wide_, body);
    } else {
      for (int z = e.range.z0; z <= e.range.z1; ++z) {
        for (int x = e.range.x0; x <= e.range.x1; ++x) Erase(Cell(x, z), body);
      }
    }
    e.placed = false;
    --placedCount_;
  }

  // Hands each body whose cells meet [lo, hi] on x and z to visit, once each, and every wide
  // body; a region too large to walk cell by cell hands every body.
  template <class Visit>
  void ForEachNear(const glm::vec3& lo, const glm::vec3& hi, Visit&& visit) const {
    for (std::uint32_t body : wide_) visit(body);
    Range r;
    if (!RangeOf(lo.x, hi.x, lo.z, hi.z, r)) return;
    if ((r.x1 - r.x0 + 1) * (r.z1 - r.z0 + 1) > kMaxCellsPerQuery) {
      for (std::uint32_t body = 0; body < entries_.size(); ++body) {
        if (entries_[body].placed && !entries_[body].wide) visit(body);
      }
      return;
    }
    if (r.x0 == r.x1 && r.z0 == r.z1) {
      Each(Cell(r.x0, r.z0), visit);
      return;
    }
    // A body over several of the cells is handed over once.
    if (seen_.size() < entries_.size()) seen_.resize(entries_.size(), 0);
    if (++visit_ == 0) {
      std::fill(seen_.begin(), seen_.end(), 0);
      visit_ = 1;
    }
    for (int z = r.z0; z <= r.z1; ++z) {
      for (int x = r.x0; x <= r.x1; ++x) {
        Each(Cell(x, z), [&](std::uint32_t body) {
          if (seen_[body] == visit_) return;
          seen_[body] = visit_;
          visit(body);
        });
      }
    }
  }

  // Hands every wide body and each body of the one cell over the point (x, z): all the bodies
  // whose bounds can hold that point on x and z.
  template <class Visit>
  void ForEachAt(float x, float z, Visit&& visit) const {
    for (std::uint32_t body : wide_) visit(body);
    Each(Cell(Index(x), Index(z)), visit);
  }

  // The same bodies as runs of indices side by side in memory (the wide bodies, the cell's own
  // few, its overflow), for a caller that tests them in a loop of its own.
  struct Runs {
    const std::uint32_t* first[3];
    const std::uint32_t* last[3];
  };
  [[nodiscard]] Runs RunsAt(float x, float z) const {
    const CellList& c = Cell(Index(x), Index(z));
    const std::uint32_t local = std::min(c.count, CellList::kLocal);
    Runs r{{wide_.data(), c.local, nullptr},
           {wide_.data() + wide_.size(), c.local + local, nullptr}};
    if (c.count > CellList::kLocal) {
      const std::vector<std::uint32_t>& more = overflow_[c.more - 1];
      r.first[2] = more.data();
      r.last[2] = more.data() + more.size();
    }
    return r;
  }

  [[nodiscard]] std::size_t placedCount() const { return placedCount_; }
  // The bounds a placed body was placed with, kept side by side so that testing the bodies of a
  // cell against a path reads little memory.
  [[nodiscard]] const btVector3* bounds(std::uint32_t body) const { return bounds_[body].box; }

 private:
  struct Range {
    int x0 = 0, x1 = -1, z0 = 0, z1 = -1;
    bool operator==(const Range&) const = default;
  };
  struct Entry {
    Range range;
    bool placed = false;
    bool wide = false;
  };

  // The cells covering the region, clamped to the grid (what lies beyond sits in the edge
  // cells, and so does every query that reaches there); false when the bounds are not numbers.
  static bool RangeOf(float xlo, float xhi, float zlo, float zhi, Range& r) {
    if (!(xlo <= xhi) || !(zlo <= zhi)) return false;
    r.x0 = Index(xlo);
    r.x1 = Index(xhi);
    r.z0 = Index(zlo);
    r.z1 = Index(zhi);
    return true;
  }
  static int Index(float v) {
    const float i = (v - kOrigin) / kCell;
    const float last = static_cast<float>(kSide - 1);
    // Clamped (a number below 0, -inf and NaN give 0), so truncating is flooring, without a
    // call.
    const float clamped = i > 0.0f ? i : 0.0f;
    return static_cast<int>(clamped < last ? clamped : last);
  }
  // A cell's bodies: the first few in the cell itself, so that looking at a cell reads one
  // place; the rest, in a crowded cell, in a list of their own. One sequence either way.
  struct CellList {
    static constexpr std::uint32_t kLocal = 6;
    std::uint32_t count = 0;
    std::uint32_t more = 0;  // 1 + the index of the cell's overflow list; 0: none yet
    std::uint32_t local[kLocal] = {};
  };
  CellList& Cell(int x, int z) {
    return cells_[static_cast<std::size_t>(z) * kSide + static_cast<std::size_t>(x)];
  }
  [[nodiscard]] const CellList& Cell(int x, int z) const {
    return cells_[static_cast<std::size_t>(z) * kSide + static_cast<std::size_t>(x)];
  }
  std::uint32_t& At(CellList& c, std::uint32_t i) {
    return i < CellList::kLocal ? c.local[i] : overflow_[c.more - 1][i - CellList::kLocal];
  }
  void Push(CellList& c, std::uint32_t body) {
    if (c.count < CellList::kLocal) {
      c.local[c.count] = body;
    } else {
      if (c.more == 0) {
        overflow_.emplace_back();
        c.more = static_cast<std::uint32_t>(overflow_.size());
      }
      overflow_[c.more - 1].push_back(body);
    }
    ++c.count;
  }
  static void EraseFrom(std::vector<std::uint32_t>& list, std::uint32_t body) {
    const auto it = std::find(list.begin(), list.end(), body);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
  }
  // The last body takes the place of the one that goes.
  void Erase(CellList& c, std::uint32_t body) {
    for (std::uint32_t i = 0; i < c.count; ++i) {
      if (At(c, i) != body) continue;
      At(c, i) = At(c, c.count - 1);
      --c.count;
      if (c.count >= CellList::kLocal) overflow_[c.more - 1].pop_back();
      return;
    }
  }
  template <class Visit>
  void Each(const CellList& c, Visit&& visit) const {
    const std::uint32_t local = std::min(c.count, CellList::kLocal);
    for (std::uint32_t i = 0; i < local; ++i) visit(c.local[i]);
    if (c.count > CellList::kLocal) {
      for (std::uint32_t body : overflow_[c.more - 1]) visit(body);
    }
  }

  struct Bounds {
    btVector3 box[2];
  };

  std::vector<Entry> entries_;
  std::vector<Bounds> bounds_;
  std::vector<CellList> cells_ = std::vector<CellList>(static_cast<std::size_t>(kSide) * kSide);
  std::vector<std::vector<std::uint32_t>> overflow_;
  std::vector<std::uint32_t> wide_;
  std::size_t placedCount_ = 0;
  mutable std::vector<std::uint32_t> seen_;
  mutable std::uint32_t visit_ = 0;
};

}  // namespace pitfolk
