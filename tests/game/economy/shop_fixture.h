#pragma once
// A play scene reduced to what the shops touch: the game manager, the controller, the screens
// manager with its shop screen, the shop button, a spawner with three hidden buildings, and the
// shop screen's named labels, buttons, tabs and markers; the economy section of the play scene
// builder adds the cohort source, the ad manager and both shops and wires them, as in the
// shipped scenes. The store is in memory; the publisher services are a fake the test answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/ads/ad_manager.h"
#include "game/cohorts/ab_test_manager.h"
#include "game/economy/price_formula.h"
#include "game/economy/shop_manager.h"
#include "game/economy/upgrades_manager.h"
#include "game/events/game_events.h"
#include "game/flow/game_manager.h"
#include "game/flow/main_scene_manager.h"
#include "game/flow/ui_manager.h"
#include "game/population/fleeing_schedule.h"
#include "game/population/spawn_stickman.h"
#include "game/population/stickman.h"
#include "game/state/game_state.h"
#include "game/state/save_keys.h"
#include "platform/game_loop.h"
#include "platform/platform.h"
#include "platform/scene/scene.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "scenes/economy_section.h"
#include "scenes/play_scene_data.h"
#include "scenes/play_scene_events.h"
#include "scenes/play_scene_objects.h"
#include "support/fake_publisher_services.h"

namespace pitfolk::testing {

class ShopFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 30.0f;

  ShopFixture() : platform(log), loop(platform) {
    log.SetEchoToStderr(false);
    store = KeyValueStore::OpenInMemory(log);
    platform.SetStore(store.get());
    platform.scenes.Register("Main", [this](Scene& s) { Build(s); });
    platform.scenes.Register("Empty", [](Scene&) {});
    Stickman::fingerProductivity = 1.0f;
  }
  ~ShopFixture() override {
    platform.scenes.Shutdown();
    Stickman::fingerProductivity = 1.0f;
  }

  // Loads the scene and runs its first frame (every restore step).
  void Start() {
    platform.scenes.LoadSceneNow("Main");
    Frames(1);
  }
  // Quits as the app would, then opens the scene again on the same store.
  void Restart() {
    loop.Quit();
    platform.scenes.LoadSceneNow("Empty");
    Start();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) loop.RunFrame(kFrame);
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
  // The shop screen open, as the player has it when pressing its buttons.
  void OpenShop() { shopUI->SetActive(true); }
  // A player's tap on the button of that object; false when the button ignores it.
  bool Press(const std::string& name) {
    GameObject* o = platform.scenes.Find(name);
    Button* b = o != nullptr ? o->GetComponent<Button>() : nullptr;
    return b != nullptr && b->Click();
  }
  [[nodiscard]] const std::string& Text(const std::string& name) const {
    static const std::string kNone = "<no label>";
    GameObject* o = platform.scenes.Find(name, true);
    TextLabel* t = o != nullptr ? o->GetComponent<TextLabel>() : nullptr;
    return t != nullptr ? t->text : kNone;
  }
  [[nodiscard]] bool Interactable(Button* b) const { return b != nullptr && b->interactable; }
  [[nodiscard]] int StoredInt(const IntKey& key) const { return ReadKey(*store, key); }
  [[nodiscard]] float StoredFloat(const FloatKey& key) const { return ReadKey(*store, key); }

  Log log;
  FakePublisherServices services;
  std::unique_ptr<KeyValueStore> store;
  Platform platform;
  GameLoop loop;

  MainSceneManager* main = nullptr;
  ShopManager* shop = nullptr;
  UpgradesManager* upgrades = nullptr;
  AdManager* ads = nullptr;
  FleeingSchedule* fleeing = nullptr;
  SpawnStickman* spawner = nullptr;
  GameObject* shopUI = nullptr;
  GameObject* shopButton = nullptr;
  GameObject* shopHint = nullptr;

 private:
  // Every object is named, as the play scene builder names them, for the economy section.
  GameObject& Make(Scene& s, const std::string& name, GameObject* parent = nullptr) {
    GameObject& o = s.CreateObject(name, parent);
    objects_.named.emplace(name, &o);
    return o;
  }
  Button& MakeButton(Scene& s, const std::string& name, GameObject* parent) {
    return Make(s, name, parent).AddComponent<Button>();
  }
  TextLabel& MakeLabel(Scene& s, const std::string& name, GameObject* parent) {
    return Make(s, name, parent).AddComponent<TextLabel>();
  }

  void Build(Scene& s) {
    objects_ = PlaySceneObjects();
    if (GameManager::Instance() == nullptr) Make(s, "GameManager").AddComponent<GameManager>();
    shopUI = &Make(s, "ShopUI");
    shopUI->SetActive(false);
    shopButton = &Make(s, "shopButton");
    MakeButton(s, "shopButtonButton", shopButton);

    auto& ui = Make(s, "UIManager").AddComponent<UIManager>();
    ui.ShopUI = shopUI;
    GameObject& controller = Make(s, "MainSceneManager");
    auto& events = controller.AddComponent<GameEvents>();
    auto& state = controller.AddComponent<GameState>();
    fleeing = &controller.AddComponent<FleeingSchedule>();
    objects_.fleeing = fleeing;
    main = &controller.AddComponent<MainSceneManager>();
    main->state = &state;
    main->uiManager = &ui;
    main->events = &events;
    ui.events = &events;
    objects_.events = &events;
    main->shopButton = shopButton;
    main->state->currencyText = &MakeLabel(s, "currencyText", nullptr);
    main->state->numStickmanInstantiatedPerSecText =
        &MakeLabel(s, "numStickmanInstantiatedPerSecText", nullptr);
    objects_.mainSceneManager = main;
    objects_.uiManager = &ui;

    spawner = &Make(s, "SpawnStickman").AddComponent<SpawnStickman>();
    spawner->numStickmenVisibleInGame = &main->numStickmenVisibleInGame;
    for (const char* b : {"coupleBuilding", "laboratoryBuilding", "factoryBuilding"}) {
      GameObject& o = Make(s, b);
      o.SetActive(false);
      spawner->buildings.push_back(&o);
    }

    // The shop screen's objects under the names the section wires the shops to.
    GameObject& panel = Make(s, "ShopPanel", shopUI);
    shopHint = &Make(s, "shopHintHand", shopButton);
    shopHint->SetActive(false);
    for (const char* tab : {"buildTab", "speedUpTab", "statsTab"}) MakeButton(s, tab, &panel);
    GameObject& build = Make(s, "buildContent", &panel);
    GameObject& speedUp = Make(s, "speedUpContent", &panel);
    GameObject& stats = Make(s, "statsContent", &panel);
    for (const char* k : {"couple", "laboratory", "factory"}) {
      std::string kind = k;
      kind[0] = static_cast<char>(kind[0] - 'a' + 'A');
      Button& buy = MakeButton(s, "buy" + kind + "Button", &build);
      MakeLabel(s, k + std::string("PriceText"), &buy.gameObject());
    }
    for (const char* line :
         {"infoTextCouplesOwned", "infoTextLaboratoriesOwned", "infoTextFactoriesOwned"}) {
      MakeLabel(s, line, &stats);
    }
    for (const char* k : {"Couple", "Laboratory", "Factory", "Finger"}) {
      const std::string kind = k;
      Button& b = MakeButton(s, "productivity" + kind + "Button", &speedUp);
      Make(s, "FreePurchaseUpgrade" + kind, &b.gameObject()).SetActive(false);
      MakeLabel(s, "productivity" + kind + "PriceText", &b.gameObject());
    }
    Button& autoJump = MakeButton(s, "AutoJumpButton", &speedUp);
    MakeLabel(s, "autoJumpText", &autoJump.gameObject());

    PlaySceneData data;
    data.shop.priceAugmentation = 1.15f;
    data.shop.priceColorActive = {0.0f, 1.0f, 0.0f, 1.0f};
    data.shop.priceColorInactive = {1.0f, 0.0f, 0.0f, 1.0f};
    data.shop.normalColorTab = {0.5f, 0.5f, 0.5f, 1.0f};
    EconomySection::Build(s, data, objects_);
    // The controller's asks and the shop's screen events, as a built scene connects them.
    ConnectPlaySceneEvents(objects_);
    shop = s.FindFirstComponent<ShopManager>();
    upgrades = s.FindFirstComponent<UpgradesManager>();
    ads = s.FindFirstComponent<AdManager>();
  }

  PlaySceneObjects objects_;
};

}  // namespace pitfolk::testing
