// The 3D scene as drawn in batches: faces lit by their own direction, mirrored objects
// still closed, each figure swinging its own legs, turned objects turned the right way,
// and see-through objects blended far to near.
#include <gtest/gtest.h>
#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/mesh_renderer.h"
#include "render_fixture.h"

namespace pitfolk::test {
namespace {

constexpr glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1.0f};
constexpr glm::vec4 kGreen{0.1f, 0.8f, 0.2f, 1.0f};

class SceneRendererTest : public RenderFixture {
 protected:
  // A camera above and in front (-z) of the origin, looking at it.
  Camera& AddCamera(Scene& s, glm::vec3 at = {0.0f, 2.0f, -6.0f},
                    glm::vec3 target = {0.0f, 0.5f, 0.0f}) {
    GameObject& o = s.CreateObject("Camera");
    Camera& camera = o.AddComponent<Camera>();
    o.transform().SetPosition(at);
    o.transform().LookAt(target);
    return camera;
  }
  MeshRenderer& AddMesh(Scene& s, const char* mesh, glm::vec3 at, glm::vec4 color,
                        glm::vec3 scale = glm::vec3(1.0f)) {
    GameObject& o = s.CreateObject(mesh);
    o.transform().SetPosition(at);
    // The scale goes on the transform and not on the renderer's size. The mirrored boxes rely on
    // this, as they pass negative factors.
    o.transform().SetLocalScale(scale);
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.material.color = color;
    return r;
  }
  // Needs camera_, which is null until a test's builder has set it. A test that loads its scene
  // again must set it again.
  glm::ivec4 PixelOf(glm::vec3 world) const {
    const glm::vec3 p = camera_->WorldToScreenPoint(world);
    return Pixel(p.x, p.y);
  }
  static int Changed(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                     int width, int x0, int x1) {
    int n = 0;
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
      // The buffer runs row by row with four bytes to a pixel, so the remainder is the column: at
      // width 540, byte 2200 is pixel 550, column 10. Columns from x0 up to but not including x1
      // are counted.
      const int x = static_cast<int>(i / 4) % width;
      if (x < x0 || x >= x1) continue;
      if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) >
          30)
        ++n;
    }
    return n;
  }
  Camera* camera_ = nullptr;
};

// sky + 0.48 * max(n . light, 0) with the light toward (0.35, 1, -0.55).
float Lit(glm::vec3 normal) {
  const glm::vec3 light = glm::normalize(glm::vec3(0.35f, 1.0f, -0.55f));
  // An upward normal takes the full 0.68 and a light share of 0.84, which adds 0.40: 1.08 in all,
  // so grey 0.5 becomes byte 138. The face toward -z takes 0.59 + 0.22 = 0.81 and becomes 103.
  // Normals turned away from the light are held at zero and keep the sky part.
  return glm::mix(0.50f, 0.68f, normal.y * 0.5f + 0.5f) +
         0.48f * std::max(glm::dot(normal, light), 0.0f);
}

// A mirror in one axis reverses the winding of each face, so culling would remove the near faces
// unless the renderer allows for it. The signs multiply: (-1, 1, 1) gives -1 and is reversed, (-1,
// -1, 1) gives 1 and is not.
TEST_F(SceneRendererTest, FacesAreLitByTheirOwnDirectionMirroredOrNot) {
  // Side by side in one draw: a plain box, one mirrored in x, one in x and y (turned, not
  // mirrored), each with a green ball inside that only shows if the box lost its near faces;
  // seen in perspective and in parallel.
  const glm::vec3 scales[] = {{1.0f, 1.0f, 1.0f}, {-1.0f, 1.0f, 1.0f}, {-1.0f, -1.0f, 1.0f}};
  const float xs[] = {1.6f, 0.0f, -1.6f};
  const glm::ivec4 top = Bytes(glm::vec4(glm::vec3(0.5f * Lit({0.0f, 1.0f, 0.0f})), 1.0f));
  const glm::ivec4 front = Bytes(glm::vec4(glm::vec3(0.5f * Lit({0.0f, 0.0f, -1.0f})), 1.0f));
  for (bool parallel : {false, true}) {
    Build([&](Scene& s) {
      camera_ = &AddCamera(s);
      camera_->orthographic = parallel;
      for (int i = 0; i < 3; ++i) {
        AddMesh(s, "box", {xs[i], 0.5f, 0.0f}, kGrey, scales[i]);
        // At scale 0.6 the ball reaches 0.3 from the shared centre, well inside the box's 0.5, so
        // it stays hidden while the box is closed.
        AddMesh(s, "sphere", {xs[i], 0.5f, 0.0f}, kGreen, glm::vec3(0.6f));
      }
    });
    Frame();
    for (int i = 0; i < 3; ++i) {
      // The centres of the top and near faces: half a unit above the box's centre, and half a unit
      // in front of it.
      const glm::ivec4 t = PixelOf({xs[i], 1.0f, 0.0f});
      const glm::ivec4 f = PixelOf({xs[i], 0.5f, -0.5f});
      EXPECT_TRUE(Near(t, top, 4)) << "parallel " << parallel << " box " << i << " top " << t.r
                                   << "," << t.g << "," << t.b << " want " << top.r;
      EXPECT_TRUE(Near(f, front, 4)) << "parallel " << parallel << " box " << i << " front " << f.r
                                     << "," << f.g << "," << f.b << " want " << front.r;
    }
  }
}

TEST_F(SceneRendererTest, EachFigureSwingsItsOwnLegs) {
  GameObject* left = nullptr;
  GameObject* right = nullptr;
  Build([&](Scene& s) {
    camera_ = &AddCamera(s, {0.0f, 0.6f, -3.0f}, {0.0f, 0.4f, 0.0f});
    for (GameObject** o : {&left, &right}) {
      const float x = o == &left ? 0.7f : -0.7f;
      MeshRenderer& r =
          AddMesh(s, "agent", {x, 0.6f, 0.0f}, {0.2f, 0.35f, 1.0f, 1.0f}, glm::vec3(1.2f));
      *o = &r.gameObject();
      (*o)->AddComponent<Animator>();
    }
  });
  left->GetComponent<Animator>()->SetBool("isWalking", true);
  right->GetComponent<Animator>()->SetBool("isWalking", false);
  Frame();
  const std::vector<std::uint8_t> before = pixels;
  // Each figure's step has its own phase, so over one span a walker's legs can end where they
  // began; over two spans of different length they cannot both.
  Frame(0.13f);
  const std::vector<std::uint8_t> after = pixels;
  Frame(0.13f);
  const int w = platform.screen.width;
  // +x shows on the right of a camera looking along +z from -z in this left-handed world.
  const int leftX = static_cast<int>(camera_->WorldToScreenPoint(left->transform().position()).x);
  const int rightX = static_cast<int>(camera_->WorldToScreenPoint(right->transform().position()).x);
  const int middle = (leftX + rightX) / 2;
  const auto walking = [&](const std::vector<std::uint8_t>& later) {
    return leftX > middle ? Changed(before, later, w, middle, w)
                          : Changed(before, later, w, 0, middle);
  };
  const auto standing = [&](const std::vector<std::uint8_t>& later) {
    return leftX > middle ? Changed(before, later, w, 0, middle)
                          : Changed(before, later, w, middle, w);
  };
  EXPECT_GT(std::max(walking(after), walking(pixels)), 200);
  EXPECT_EQ(standing(after), 0);
  EXPECT_EQ(standing(pixels), 0);
}

TEST_F(SceneRendererTest, TurnedObjectsTurnTheirOwnWay) {
  GameObject* bar = nullptr;
  const glm::quat turn = glm::angleAxis(glm::radians(40.0f), glm::vec3(0.0f, 0.0f, 1.0f));
  Build([&](Scene& s) {
    camera_ = &AddCamera(s, {0.0f, 0.5f, -6.0f}, {0.0f, 0.5f, 0.0f});
    bar = &AddMesh(s, "box", {0.0f, 0.5f, 0.0f}, kGrey, {3.0f, 0.2f, 0.2f}).gameObject();
    bar->transform().SetRotation(turn);
  });
  Frame();
  const glm::vec3 centre = bar->transform().position();
  // Turned by 40 degrees, the point 1.2 along the bar lies at (0.92, 0.77) from its centre, inside
  // its half length of 1.5. Turned the other way it is (0.92, -0.77), about 1.18 from the bar's
  // axis and so in the sky. A renderer that applied the inverse rotation would swap the two
  // results.
  const glm::vec3 along = turn * glm::vec3(1.2f, 0.0f, 0.0f);
  const glm::vec3 across = glm::inverse(turn) * glm::vec3(1.2f, 0.0f, 0.0f);
  const glm::ivec4 sky = Bytes(camera_->backgroundColor);
  EXPECT_FALSE(Near(PixelOf(centre + along), sky, 10));
  EXPECT_FALSE(Near(PixelOf(centre - along), sky, 10));
  EXPECT_TRUE(Near(PixelOf(centre + across), sky, 3));
}

TEST_F(SceneRendererTest, SeeThroughObjectsBlendFarToNear) {
  struct Case {
    glm::vec4 nearColor;
    glm::vec4 farColor;
  };
  // With red at 0.6 drawn last over blue, red keeps 0.6 and blue 0.6 * 0.4 = 0.24, before lighting
  // and sky. The wrong order would make blue the stronger. Swapping the colours shows that depth
  // decides, not the colour.
  const Case cases[] = {
      {{1.0f, 0.0f, 0.0f, 0.6f}, {0.0f, 0.0f, 1.0f, 0.6f}},
      {{0.0f, 0.0f, 1.0f, 0.6f}, {1.0f, 0.0f, 0.0f, 0.6f}},
  };
  for (const Case& c : cases) {
    Build([&](Scene& s) {
      camera_ = &AddCamera(s, {0.0f, 0.5f, -6.0f}, {0.0f, 0.5f, 0.0f});
      // The far panel is twice as wide and high and centred on the same line of sight, so it lies
      // behind the near panel at the pixel read below.
      AddMesh(s, "box", {0.0f, 0.5f, 1.0f}, c.farColor, {2.0f, 2.0f, 0.1f});
      AddMesh(s, "box", {0.0f, 0.5f, -1.0f}, c.nearColor, {1.0f, 1.0f, 0.1f});
    });
    Frame();
    const glm::ivec4 p = PixelOf({0.0f, 0.5f, -1.0f});
    const bool nearIsRed = c.nearColor.r > 0.5f;
    EXPECT_EQ(p.r > p.b, nearIsRed) << "pixel " << p.r << "," << p.g << "," << p.b;
  }
}

}  // namespace
}  // namespace pitfolk::test
