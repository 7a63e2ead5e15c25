/*
 * Models each named mesh from a few primitives, setting colours and limb weights on a MeshBuilder
 * as it goes. Tint, limb and transform are sticky: they apply to the points added after them, so a
 * shape that changes one must set it again before a part that needs another value. Build makes a
 * new builder per call, so nothing carries over between meshes. MeshLibrary walks Names and calls
 * Build for each entry, so a new mesh needs both an entry there and a branch in Build.
 */
#include "platform/render/mesh_shapes.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/mesh_builder.h"

namespace pitfolk {

namespace {

constexpr int kRound = 12;

// Trousers darker than the shirt, both from the material colour.
constexpr glm::vec3 kLegShade{0.5f, 0.5f, 0.55f};
constexpr glm::vec3 kSkin{0.96f, 0.80f, 0.64f};
constexpr glm::vec3 kEyes{0.08f, 0.07f, 0.07f};
constexpr glm::vec3 kHoleDark{0.03f, 0.03f, 0.04f};
constexpr glm::vec3 kHoleWall{0.12f, 0.10f, 0.10f};
constexpr glm::vec3 kKerb{0.62f, 0.58f, 0.53f};
constexpr glm::vec3 kRoof{0.62f, 0.22f, 0.18f};
constexpr glm::vec3 kDoor{0.35f, 0.22f, 0.12f};
constexpr glm::vec3 kWindow{0.70f, 0.85f, 0.95f};
constexpr glm::vec3 kConcrete{0.90f, 0.92f, 0.95f};
constexpr glm::vec3 kSteel{0.50f, 0.52f, 0.56f};
constexpr glm::vec3 kBrick{0.55f, 0.42f, 0.38f};

// Hip and shoulder heights the limbs swing about.
constexpr float kHip = -0.12f;
constexpr float kShoulder = 0.19f;

void Figure(MeshBuilder& b, bool cat) {
  // Legs swing opposite to each other, arms opposite to their leg.
  b.SetTint(kLegShade);
  b.SetLimb(1.0f, kHip);
  // The legs reach up to y = -0.10 while the torso starts at -0.14; the 0.04 overlap keeps the hip
  // closed as the leg swings.
  b.Box({0.025f, -0.5f, -0.06f}, {0.125f, kHip + 0.02f, 0.06f});
  b.SetLimb(-1.0f, kHip);
  b.Box({-0.125f, -0.5f, -0.06f}, {-0.025f, kHip + 0.02f, 0.06f});

  b.SetTint({1.0f, 1.0f, 1.0f});
  b.ClearLimb();
  b.Box({-0.14f, -0.14f, -0.09f}, {0.14f, 0.21f, 0.09f});
  b.SetTint({0.88f, 0.88f, 0.88f});
  // This arm is on the +x side, above the leg weighted +1, so it takes -1.
  b.SetLimb(-1.0f, kShoulder);
  b.Box({0.14f, -0.08f, -0.05f}, {0.21f, kShoulder + 0.01f, 0.05f});
  b.SetLimb(1.0f, kShoulder);
  b.Box({-0.21f, -0.08f, -0.05f}, {-0.14f, kShoulder + 0.01f, 0.05f});
  b.ClearLimb();

  // The head has to end inside the unit box: 0.345 + 0.15 = 0.495 for the plain figure. The cat's
  // 0.33 + 0.135 = 0.465 leaves room for ears that end at 0.5.
  const glm::vec3 head(0.0f, cat ? 0.33f : 0.345f, 0.0f);
  const float r = cat ? 0.135f : 0.15f;
  if (cat) {
    b.SetTint({1.0f, 1.0f, 1.0f});
  } else {
    b.SetTint(kSkin, false);
  }
  // A head is a few pixels across: six sides look the same as eight, and the crowd's cost
  // on a software rasterizer is its triangle count.
  b.Sphere(head, r, 6, 3);
  if (cat) {
    for (float side : {-1.0f, 1.0f}) {
      const glm::vec3 base0(side * 0.03f, head.y + r * 0.7f, -0.03f);
      const glm::vec3 base1(side * 0.12f, head.y + r * 0.55f, -0.03f);
      const glm::vec3 base2(side * 0.075f, head.y + r * 0.65f, 0.04f);
      const glm::vec3 tip(side * 0.09f, 0.5f, 0.0f);
      // The mean of the four corners lies inside the ear, so Face can orient each side from it.
      // With side = -1 the corners are mirrored, which would reverse a winding fixed by hand.
      const glm::vec3 inside = (base0 + base1 + base2 + tip) * 0.25f;
      b.Face(base0, base1, tip, inside);
      b.Face(base1, base2, tip, inside);
      b.Face(base2, base0, tip, inside);
      b.Face(base0, base1, base2, inside);
    }
    // The tail rises from the back (-z).
    b.SetTransform(glm::rotate(glm::translate(glm::mat4(1.0f), {0.0f, -0.1f, -0.1f}), -0.7f,
                               {1.0f, 0.0f, 0.0f}));
    // Modelled upright with its base at the origin; the transform first tilts it 0.7 radians
    // toward -z, then moves the base to (0, -0.1, -0.1).
    b.Box({-0.025f, 0.0f, -0.025f}, {0.025f, 0.3f, 0.025f});
    // Without this the eyes would be tilted and moved along with the tail.
    b.SetTransform(glm::mat4(1.0f));
  }
  // Eyes on the front (+z) show which way it faces.
  b.SetTint(kEyes, false);
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * 0.055f;
    // The eyes are flat, and at 0.99 r they stay just in front of the head, whose surface has
    // already curved back at x = 0.055.
    const float z = r * 0.99f;
    const float y = head.y + 0.02f;
    b.QuadDir({x - 0.02f, y - 0.025f, z}, {x + 0.02f, y - 0.025f, z}, {x + 0.02f, y + 0.025f, z},
              {x - 0.02f, y + 0.025f, z}, {0.0f, 0.0f, 1.0f});
  }
}

// A square well that fills the walkway's square gap, so what falls in drops where it is
// seen to: a stone kerb flush with the walkway, walls in the material colour, a dark floor.
// The walls stand just inside the gap, in front of the walkway slabs' own sides.
void Pit(MeshBuilder& b) {
  constexpr float kOuter = 0.5f;
  constexpr float kWall = 0.47f;
  constexpr float kTop = 0.5f;
  constexpr float kBottom = -0.5f;
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  b.SetTint(kKerb, false);
  // The two strips along x span the full width and the two along z only fill the space between
  // them, so no corner is covered twice.
  b.QuadDir({-kOuter, kTop, -kOuter}, {kOuter, kTop, -kOuter}, {kOuter, kTop, -kWall},
            {-kOuter, kTop, -kWall}, up);
  b.QuadDir({-kOuter, kTop, kWall}, {kOuter, kTop, kWall}, {kOuter, kTop, kOuter},
            {-kOuter, kTop, kOuter}, up);
  b.QuadDir({-kOuter, kTop, -kWall}, {-kWall, kTop, -kWall}, {-kWall, kTop, kWall},
            {-kOuter, kTop, kWall}, up);
  b.QuadDir({kWall, kTop, -kWall}, {kOuter, kTop, -kWall}, {kOuter, kTop, kWall},
            {kWall, kTop, kWall}, up);
  b.SetTint({1.0f, 1.0f, 1.0f});
  for (float side : {-1.0f, 1.0f}) {
    const float w = side * kWall;
    // The walls face the middle of the well: the one at z = 0.47 points to -z. With back-face
    // culling they show from above or within, not from outside.
    b.QuadDir({-kWall, kTop, w}, {kWall, kTop, w}, {kWall, kBottom, w}, {-kWall, kBottom, w},
              {0.0f, 0.0f, -side});
    b.QuadDir({w, kTop, -kWall}, {w, kTop, kWall}, {w, kBottom, kWall}, {w, kBottom, -kWall},
              {-side, 0.0f, 0.0f});
  }
  b.SetTint(kHoleDark, false);
  b.QuadDir({-kWall, kBottom, -kWall}, {kWall, kBottom, -kWall}, {kWall, kBottom, kWall},
            {-kWall, kBottom, kWall}, up);
}

void Hole(MeshBuilder& b) {
  constexpr int kSides = 20;
  b.SetTint(kHoleDark, false);
  // The disc and both rings lie in one plane, so they meet at shared radii (0.32 and 0.42) rather
  // than overlap, and use one side count so their edges match.
  b.Disc(0.32f, 0.0f, kSides);
  b.SetTint(kHoleWall * 0.6f, false);
  b.Ring(0.32f, 0.42f, 0.0f, kSides);
  b.SetTint({1.0f, 1.0f, 1.0f});
  b.Ring(0.42f, 0.5f, 0.0f, kSides);
}

void Lot(MeshBuilder& b) {
  b.SetTint({0.7f, 0.7f, 0.7f});
  b.Box({-0.5f, -0.04f, -0.5f}, {0.5f, 0.0f, 0.5f});
  b.SetTint({1.0f, 1.0f, 1.0f});
  // Raised 0.002 above the slab's top at y = 0 so the two do not fight for the same depth. The
  // slab stays visible around it as a border 0.1 wide.
  b.QuadDir({-0.4f, 0.002f, -0.4f}, {0.4f, 0.002f, -0.4f}, {0.4f, 0.002f, 0.4f},
            {-0.4f, 0.002f, 0.4f}, {0.0f, 1.0f, 0.0f});
}

void House(MeshBuilder& b) {
  b.SetTint({1.0f, 1.0f, 1.0f});
  b.Box({-0.4f, -0.5f, -0.4f}, {0.4f, 0.1f, 0.4f});
  b.SetTint(kRoof, false);
  b.Prism({-0.48f, 0.1f, -0.48f}, {0.48f, 0.5f, 0.48f});
  b.SetTint(kDoor, false);
  // The door and windows sit 0.002 in front of the wall at z = 0.4, so the depth test picks them
  // over it.
  b.QuadDir({-0.09f, -0.5f, 0.402f}, {0.09f, -0.5f, 0.402f}, {0.09f, -0.2f, 0.402f},
            {-0.09f, -0.2f, 0.402f}, {0.0f, 0.0f, 1.0f});
  b.SetTint(kWindow, false);
  for (float x : {-0.27f, 0.27f}) {
    b.QuadDir({x - 0.07f, -0.15f, 0.402f}, {x + 0.07f, -0.15f, 0.402f}, {x + 0.07f, -0.02f, 0.402f},
              {x - 0.07f, -0.02f, 0.402f}, {0.0f, 0.0f, 1.0f});
  }
}

void Lab(MeshBuilder& b) {
  b.SetTint(kConcrete, false);
  b.Box({-0.45f, -0.5f, -0.42f}, {0.45f, 0.02f, 0.42f});
  b.SetTint(kWindow, false);
  b.QuadDir({-0.38f, -0.25f, 0.422f}, {0.38f, -0.25f, 0.422f}, {0.38f, -0.1f, 0.422f},
            {-0.38f, -0.1f, 0.422f}, {0.0f, 0.0f, 1.0f});
  b.SetTint({1.0f, 1.0f, 1.0f});
  b.Hemisphere({0.0f, 0.02f, 0.0f}, 0.34f, kRound, 3);
  b.SetTint(kSteel, false);
  // The mast starts at y = 0.3, inside the dome that reaches 0.02 + 0.34 = 0.36, so no gap shows
  // at its foot.
  b.Cylinder(0.02f, 0.3f, 0.5f, 6);
}

void Factory(MeshBuilder& b) {
  b.SetTint({1.0f, 1.0f, 1.0f});
  b.Box({-0.5f, -0.5f, -0.4f}, {0.5f, -0.05f, 0.4f});
  b.SetTint(kSteel, false);
  // Saw-tooth roof: three ridges across the hall.
  for (int i = 0; i < 3; ++i) {
    const float z0 = -0.4f + 0.8f * static_cast<float>(i) / 3.0f;
    const float z1 = z0 + 0.8f / 3.0f;
    // This must lie within the wedge or faces would turn the wrong way. For i = 0 the wedge runs
    // from z = -0.4 to about -0.133 and the point is at z = -0.317, y = 0, where the slope is
    // still at about 0.067.
    const glm::vec3 inside(0.0f, 0.0f, (z0 + z1) * 0.5f - 0.05f);
    const glm::vec3 a{-0.5f, -0.05f, z0}, c{0.5f, -0.05f, z0}, d{-0.5f, -0.05f, z1},
        f{0.5f, -0.05f, z1}, top0{-0.5f, 0.12f, z0}, top1{0.5f, 0.12f, z0};
    // The upright side at z0 comes first, then the slope down to z1, then the two ends. There is
    // no underside, as the wedge rests on the hall's top at y = -0.05.
    b.Face(a, c, top1, inside);
    b.Face(a, top1, top0, inside);
    b.Face(d, f, top1, inside);
    b.Face(d, top1, top0, inside);
    b.Face(a, d, top0, inside);
    b.Face(c, f, top1, inside);
  }
  b.SetTint(kBrick, false);
  b.SetTransform(glm::translate(glm::mat4(1.0f), {0.3f, 0.0f, -0.2f}));
  b.Cylinder(0.07f, -0.05f, 0.5f, 8);
  b.SetTransform(glm::translate(glm::mat4(1.0f), {0.1f, 0.0f, -0.25f}));
  b.Cylinder(0.05f, -0.05f, 0.32f, 8);
  b.SetTransform(glm::mat4(1.0f));
  b.SetTint(kWindow, false);
  for (float x : {-0.35f, -0.12f, 0.11f, 0.34f}) {
    b.QuadDir({x - 0.07f, -0.3f, 0.402f}, {x + 0.07f, -0.3f, 0.402f}, {x + 0.07f, -0.15f, 0.402f},
              {x - 0.07f, -0.15f, 0.402f}, {0.0f, 0.0f, 1.0f});
  }
}

void Alert(MeshBuilder& b) {
  b.SetTint({1.0f, 1.0f, 1.0f});
  b.Box({-0.09f, -0.12f, -0.09f}, {0.09f, 0.5f, 0.09f});
  b.Box({-0.09f, -0.5f, -0.09f}, {0.09f, -0.3f, 0.09f});
}

}  // namespace

const std::vector<std::string>& MeshShapes::Names() {
  static const std::vector<std::string> names = {
      "box",  "sphere",   "cylinder", "capsule",   "cone",    "plane",
      "disc", "ring",     "agent",    "agent_cat", "pit",     "hole",
      "lot",  "building", "house",    "lab",       "factory", "alert"};
  return names;
}

bool MeshShapes::IsFigure(std::string_view name) {
  // Has to name the same meshes that Build makes with Figure, the one shape here that sets limb
  // weights.
  return name == "agent" || name == "agent_cat";
}

bool MeshShapes::Build(std::string_view name, MeshData& out) {
  out.vertices.clear();
  MeshBuilder b(out);
  if (name == "box") {
    b.Box(glm::vec3(-0.5f), glm::vec3(0.5f));
  } else if (name == "sphere") {
    b.Sphere(glm::vec3(0.0f), 0.5f, kRound, 6);
  } else if (name == "cylinder") {
    b.Cylinder(0.5f, -0.5f, 0.5f, kRound);
  } else if (name == "capsule") {
    // The height includes the hemispheres, so a radius of 0.5 in a height of 1 leaves no straight
    // part: both halves meet at y = 0. Object scale is what stretches it.
    b.Capsule(0.5f, -0.5f, 0.5f, 10, 2);
  } else if (name == "cone") {
    b.Cone(0.5f, -0.5f, 0.5f, kRound);
  } else if (name == "plane") {
    b.QuadDir({-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}, {-0.5f, 0.0f, 0.5f},
              {0.0f, 1.0f, 0.0f});
  } else if (name == "disc") {
    b.Disc(0.5f, 0.0f, 16);
  } else if (name == "ring") {
    b.Ring(0.4f, 0.5f, 0.0f, 20);
  } else if (name == "agent") {
    Figure(b, false);
  } else if (name == "agent_cat") {
    Figure(b, true);
  } else if (name == "pit") {
    Pit(b);
  } else if (name == "hole") {
    Hole(b);
  } else if (name == "lot") {
    Lot(b);
  } else if (name == "building" || name == "house") {
    House(b);
  } else if (name == "lab") {
    Lab(b);
  } else if (name == "factory") {
    Factory(b);
  } else if (name == "alert") {
    Alert(b);
  } else {
    return false;
  }
  return true;
}

}  // namespace pitfolk
