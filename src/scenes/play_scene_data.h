#pragma once
// Every editor-set value of a play scene, as read from its scene file.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "scenes/boosts_data.h"
#include "scenes/population_data.h"
#include "scenes/scene_override.h"
#include "scenes/wheel_data.h"

namespace pitfolk {

struct PlaySceneData {
  // The file read, as named in messages ("Main.toml").
  std::string fileName;
  struct Box {
    std::string name;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
  };
  struct Disc {
    glm::vec3 position{0.0f};
    float radius = 1.0f;
    glm::vec4 color{1.0f};
  };
  struct SpawnZone {
    // "Left" or "Right" in the name makes a side zone (agents spread along z).
    std::string name;
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
  };
  struct Building {
    std::string caption;
    std::string tag;
    glm::vec3 position{0.0f};
    glm::vec3 size{1.0f};
    glm::vec4 color{1.0f};
    glm::vec3 lot{0.0f};
  };
  struct Camera {
    glm::vec3 position{0.0f};
    glm::vec3 lookAt{0.0f};
    bool orthographic = false;
    float persHorizontalFoV = 90.0f;
    float orthoSceneWidth = 10.0f;
    glm::vec4 background{1.0f};
  };
  struct Controller {
    int32_t numStickmenVisibleInGame = 0;
    float stickmanKilledAfterReduction = 0.1f;
    float hoursBeforeReduction = 0.05f;
    glm::vec4 selectedColor{1.0f};
    glm::vec4 feverColor{1.0f};
    glm::vec4 sizeBoostColor{1.0f};
    glm::vec4 sizeBoostSelectedColor{1.0f};
    glm::vec4 originalColorSizeBoosteButton{1.0f};
    glm::vec4 originalColorMoveHoleButton{1.0f};
    // The first fever, size boost and moving hole of a scene, and every later one.
    float feverTimeLeft = 0.0f;
    float feverSeconds = 0.0f;
    float sizeBoostTimeLeft = 0.0f;
    float sizeBoostSeconds = 0.0f;
    float sizeBoostCooldown = 0.0f;
    float moveHoleTimeLeft = 0.0f;
    float moveHoleSeconds = 0.0f;
    float moveHoleCooldown = 0.0f;
    float moveHoleRemainingCooldown = 0.0f;
    float holeSpeed = 0.0f;
    float fleeingStickmanCooldown = 0.0f;
  };
  struct Shop {
    float priceAugmentation = 1.0f;
    glm::vec4 priceColorActive{1.0f};
    glm::vec4 priceColorInactive{1.0f};
    glm::vec4 normalColorTab{1.0f};
  };
  struct Ui {
    glm::vec4 panelColor{1.0f};
    glm::vec4 buttonColor{1.0f};
    glm::vec4 accentColor{1.0f};
    glm::vec4 textColor{1.0f};
    glm::vec4 hudTextColor{1.0f};
    std::string tutorialText;
    std::string recapTitle;
    std::string successTitle;
    std::string objectiveTitle;
    std::string internetErrorText;
    std::string feverOfferText;
    std::string shopTitle;
  };

  // The scene's name as loaded ("Main", "Main_Cats").
  std::string sceneName;
  Camera camera;
  glm::vec4 groundColor{1.0f};
  std::vector<Box> ground;
  Disc hole;
  Disc holeCover;
  Disc movingHole;
  // Looks of the agent templates (at least two).
  std::vector<glm::vec4> agentColors;
  float agentRadius = 0.15f;
  float agentHeight = 0.9f;
  // One position per pooled agent; their number is the pool size.
  std::vector<glm::vec3> poolPositions;
  std::vector<SpawnZone> spawnZones;
  // Couple, laboratory, factory, in that order.
  std::vector<Building> buildings;
  glm::vec4 lotColor{1.0f};
  Controller controller;
  std::vector<uint64_t> listObjectives;
  std::vector<std::string> listObjectivesText;
  Shop shop;
  std::vector<std::string> wheelElementType;
  Ui ui;
  PopulationData population;
  WheelData wheel;
  BoostsData boosts;

  // Reads and checks PATH; false with a message naming the file, the key and what was expected.
  // `changes` are applied to the file's values first (--set), each checked against the file.
  static bool Load(const std::string& path, const std::string& sceneName, PlaySceneData& out,
                   std::string& error, const std::vector<SceneOverride>& changes = {});
  // The same from text (tests), with `fileName` in the messages.
  static bool LoadText(const std::string& text, const std::string& fileName,
                       const std::string& sceneName, PlaySceneData& out, std::string& error);
};

}  // namespace pitfolk
