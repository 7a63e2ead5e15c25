/*
 * Fills an empty scene with fixed content, so that two runs with the same agent count draw the
 * same field. Small helpers each create one object, attach its component and return a reference,
 * which the builder uses to add further components or to parent children. World objects come
 * first, then a canvas whose HUD children hang from it, so each parent exists before anything
 * placed in it. No random numbers are used: the spread of the crowd comes from arithmetic on the
 * agent's index.
 */
#include "crowd_scene.h"

#include <string>

#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/mesh_renderer.h"
#include "platform/particle_effect.h"
#include "platform/platform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_rect.h"

namespace pitfolk {

namespace {

GameObject& Mesh(Scene& s, const std::string& name, const char* mesh, glm::vec3 at, glm::vec3 size,
                 glm::vec4 color) {
  GameObject& o = s.CreateObject(name);
  o.transform().SetPosition(at);
  auto& m = o.AddComponent<MeshRenderer>();
  m.mesh = mesh;
  m.size = size;
  m.material.color = color;
  return o;
}

// The parent must already exist, as the new object is created under it; the caller adds whatever
// is to be drawn.
GameObject& Ui(Scene& s, const std::string& name, GameObject& parent, glm::vec2 anchor,
               glm::vec2 size) {
  GameObject& o = s.CreateObject(name, &parent);
  auto& r = o.AddComponent<UIRect>();
  r.anchor = anchor;
  r.size = size;
  return o;
}

// Every label object gets the same name, "Text", so a lookup by name can't tell them apart.
void Text(Scene& s, GameObject& parent, const std::string& text, glm::vec2 anchor, glm::vec2 size,
          float fontSize) {
  GameObject& o = Ui(s, "Text", parent, anchor, size);
  auto& label = o.AddComponent<TextLabel>();
  label.text = text;
  label.fontSize = fontSize;
}

GameObject& ButtonWith(Scene& s, const std::string& name, GameObject& parent, glm::vec2 anchor,
                       glm::vec2 size, const char* sprite, glm::vec4 color) {
  GameObject& o = Ui(s, name, parent, anchor, size);
  auto& image = o.AddComponent<Image>();
  image.sprite = sprite;
  image.color = color;
  o.AddComponent<Button>();
  return o;
}

}  // namespace

// The agent count scales only the crowd; zero or less leaves the rest of the scene whole.
void BuildCrowdScene(Scene& s, int agents) {
  GameObject& cam = s.CreateObject("Main Camera");
  cam.AddComponent<Camera>();
  cam.transform().SetPosition({0.0f, 8.0f, -8.5f});
  // The view drops 8 units over 10 of depth, about 39 degrees below the horizon.
  cam.transform().LookAt({0.0f, 0.0f, 1.5f});

  const glm::vec4 grass{0.45f, 0.75f, 0.35f, 1.0f};
  const glm::vec4 path{0.85f, 0.8f, 0.65f, 1.0f};
  // Ground in large slabs around the pit at z = 6 (radius 1.5).
  Mesh(s, "GroundFront", "box", {0.0f, -0.25f, -0.5f}, {9.0f, 0.5f, 10.0f}, grass);
  // The side slabs cover x from 1.5 to 4.5 on either side and z from 4.5 to 7.5, leaving a 3 x 3
  // opening that matches the pit's size. Moving one slab means moving its neighbours too.
  Mesh(s, "GroundLeft", "box", {-3.0f, -0.25f, 6.0f}, {3.0f, 0.5f, 3.0f}, grass);
  Mesh(s, "GroundRight", "box", {3.0f, -0.25f, 6.0f}, {3.0f, 0.5f, 3.0f}, grass);
  Mesh(s, "GroundBack", "box", {0.0f, -0.25f, 9.0f}, {9.0f, 0.5f, 3.0f}, grass);
  // Its top is 0.01 above the grass, which keeps the two surfaces from fighting for the same
  // depth.
  Mesh(s, "Walkway", "box", {0.0f, 0.005f, 3.0f}, {3.0f, 0.01f, 3.5f}, path);
  Mesh(s, "hole", "pit", {0.0f, -0.5f, 6.0f}, {3.0f, 1.0f, 3.0f}, {0.55f, 0.45f, 0.35f, 1.0f});
  Mesh(s, "movingHole", "hole", {2.5f, 0.01f, 1.0f}, {1.4f, 1.0f, 1.4f}, {0.3f, 0.3f, 0.35f, 1.0f});

  // Each string is both the mesh name and the suffix of the object names, so renaming one changes
  // what is drawn.
  const char* kinds[3] = {"house", "lab", "factory"};
  const glm::vec4 colors[3] = {
      {0.95f, 0.85f, 0.7f, 1.0f}, {0.4f, 0.7f, 1.0f, 1.0f}, {0.8f, 0.55f, 0.4f, 1.0f}};
  for (int i = 0; i < 3; ++i) {
    const float x = -3.2f + 3.2f * static_cast<float>(i);
    Mesh(s, std::string("Lot") + kinds[i], "lot", {x, 0.0f, -5.0f}, {2.2f, 1.0f, 2.2f},
         {0.6f, 0.6f, 0.6f, 1.0f});
    // Half the height, 0.8, as y rests the building on the ground at y = 0.
    Mesh(s, std::string("Building") + kinds[i], kinds[i], {x, 0.8f, -5.0f}, {1.8f, 1.6f, 1.8f},
         colors[i]);
  }

  const glm::vec4 looks[2] = {{0.95f, 0.45f, 0.3f, 1.0f}, {0.3f, 0.55f, 0.95f, 1.0f}};
  const int columns = 10;
  for (int i = 0; i < agents; ++i) {
    const int row = i / columns;
    const int column = i % columns;
    // Shifts x by 0 to 0.30 to break up the grid: agent 1 gets 37 % 11 = 4, so 0.12.
    const float jitter = static_cast<float>((i * 37) % 11) * 0.03f;
    // Rows wrap after 16, keeping z between -3.0 and 3.3 for any count. Agent 160 returns to agent
    // 0's cell, but its jitter is 0.06 instead of 0, so the two don't coincide.
    GameObject& a = Mesh(s, "Stickman", "agent",
                         {-2.7f + 0.6f * static_cast<float>(column) + jitter, 0.35f,
                          -3.0f + 0.42f * static_cast<float>(row % 16)},
                         glm::vec3(0.5f, 0.7f, 0.5f), looks[i % 2]);
    a.GetComponent<MeshRenderer>()->castsShadow = true;
    // With an even number of columns, the index's parity is the column's: walkers and standing
    // figures form alternate columns, each in its own colour.
    a.AddComponent<Animator>().SetBool("isWalking", i % 2 == 0);
  }
  Mesh(s, "AlertMarker", "alert", {1.5f, 1.3f, 3.5f}, {0.3f, 0.5f, 0.3f},
       {1.0f, 0.85f, 0.1f, 1.0f});

  GameObject& dna = s.CreateObject("ADNParticles");
  dna.transform().SetPosition({0.0f, 0.5f, 0.0f});
  auto& fx = dna.AddComponent<ParticleEffect>();
  fx.kind = "dna";
  fx.loop = true;
  fx.color = {0.3f, 1.0f, 0.6f, 1.0f};
  fx.Play();

  GameObject& canvas = s.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  canvas.AddComponent<UIRect>().stretch = true;
  GameObject& bar = Ui(s, "TopBar", canvas, {0.5f, 0.95f}, {1040.0f, 170.0f});
  auto& barImage = bar.AddComponent<Image>();
  barImage.sprite = "rounded";
  barImage.color = {0.0f, 0.0f, 0.0f, 0.45f};
  Text(s, bar, "1,234,567 /7 Billion", {0.5f, 0.7f}, {1000.0f, 70.0f}, 56.0f);
  Text(s, bar, "DNA 98.76K", {0.27f, 0.25f}, {480.0f, 60.0f}, 44.0f);
  Text(s, bar, "+1,250/s", {0.75f, 0.25f}, {480.0f, 60.0f}, 44.0f);
  GameObject& shop = ButtonWith(s, "ShopButton", canvas, {0.5f, 0.07f}, {420.0f, 150.0f}, "rounded",
                                {1.0f, 0.75f, 0.2f, 1.0f});
  Text(s, shop, "SHOP", {0.5f, 0.5f}, {400.0f, 120.0f}, 60.0f);
  GameObject& fever = ButtonWith(s, "FeverButton", canvas, {0.14f, 0.18f}, {190.0f, 190.0f},
                                 "circle", {0.95f, 0.35f, 0.3f, 1.0f});
  // ButtonWith has already added the Image, so the lookup finds one.
  fever.GetComponent<Image>()->fillAmount = 0.65f;
  fever.GetComponent<Image>()->fillDirection = FillDirection::Radial;
  GameObject& boost = ButtonWith(s, "SizeBoostButton", canvas, {0.86f, 0.18f}, {190.0f, 190.0f},
                                 "circle", {0.5f, 0.4f, 0.95f, 1.0f});
  GameObject& icon = Ui(s, "Icon", boost, {0.5f, 0.5f}, {110.0f, 110.0f});
  icon.AddComponent<Image>().sprite = "bolt";
  GameObject& hand = Ui(s, "handUI", canvas, {0.58f, 0.45f}, {160.0f, 200.0f});
  hand.AddComponent<Image>().sprite = "hand";
}

}  // namespace pitfolk
