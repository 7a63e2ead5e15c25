/*
 * Builds a small "Main" scene in code, wires both shop managers to the objects they use, and lets
 * a test drive them by taps and frames and then read labels and stored values. Constructing the
 * fixture registers the scenes without loading one, so the manager pointers stay null until Start
 * loads "Main" and Build fills them. From there a Press runs through the button's listener into
 * ShopManager or UpgradesManager, while Frames moves the loop on. The store belongs to the fixture
 * and outlives the scenes, which is what lets Restart reopen a saved game.
 */
#pragma once
// A play scene reduced to what the shops touch: the game manager, the controller, the screens
// manager with its shop screen, the shop button, the cohort source and the ad manager, a
// spawner with three hidden buildings, and both shops with every label, button, tab and marker
// wired. The store is in memory; the publisher services are a fake whose answers the test sets.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../boosts/fake_publisher_services.h"
#include "boosts/ab_test_manager.h"
#include "boosts/ad_manager.h"
#include "economy/price_formula.h"
#include "economy/shop_manager.h"
#include "economy/upgrades_manager.h"
#include "game_flow/game_manager.h"
#include "game_flow/main_scene_manager.h"
#include "game_flow/save_keys.h"
#include "game_flow/ui_manager.h"
#include "platform/game_loop.h"
#include "platform/platform.h"
#include "platform/scene/scene.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "population/spawn_stickman.h"
#include "population/stickman.h"

namespace pitfolk::testing {

class ShopFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 30.0f;

  // Members are built in declaration order, so the log exists before the platform that takes it
  // and the platform before the loop. The store is opened in the body and must be handed over
  // before a scene loads.
  ShopFixture() : platform(log), loop(platform) {
    log.SetEchoToStderr(false);
    store = KeyValueStore::OpenInMemory(log);
    platform.SetStore(store.get());
    platform.scenes.Register("Main", [this](Scene& s) { Build(s); });
    // An empty scene gives Restart somewhere to go, so the old "Main" is left before a new one is
    // built.
    platform.scenes.Register("Empty", [](Scene&) {});
    // This value is static and shared by the whole process, so it is set here and again in the
    // destructor; otherwise an upgrade bought in one test would carry into the next.
    Stickman::fingerProductivity = 1.0f;
  }
  ~ShopFixture() override {
    // Done in the destructor's body, while the store, the services and the log are still alive for
    // the scene's teardown.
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
    // The order matters: the quit reaches the scene while it is still loaded, and Start comes last
    // to build and restore a new one. Pointers a test copied before this call belong to the old
    // scene; the fixture's own are refilled by Build.
    loop.Quit();
    platform.scenes.LoadSceneNow("Empty");
    Start();
  }
  void Frames(int n) {
    // A count of zero or less runs nothing.
    for (int i = 0; i < n; ++i) loop.RunFrame(kFrame);
  }
  // Adding 0.5 before the cast rounds to the nearest frame: 0.1 s gives about 3.0, then 3.5, then
  // 3 frames. Without it a quotient just under 3 would be cut to 2.
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
  // The shop screen open, as the player has it when pressing its buttons.
  void OpenShop() { shopUI->SetActive(true); }
  // A player's tap on the button of that object; false when the button ignores it.
  bool Press(const std::string& name) {
    // A missing object, an object without a Button and a refused click all return false, so a
    // mistyped name looks like an ignored tap.
    GameObject* o = platform.scenes.Find(name);
    Button* b = o != nullptr ? o->GetComponent<Button>() : nullptr;
    return b != nullptr && b->Click();
  }
  [[nodiscard]] const std::string& Text(const std::string& name) const {
    // Static because the method returns a reference, which must stay valid after the call. When
    // the label exists, the reference is to its live text: copy it to compare before and after.
    static const std::string kNone = "<no label>";
    GameObject* o = platform.scenes.Find(name, true);
    TextLabel* t = o != nullptr ? o->GetComponent<TextLabel>() : nullptr;
    return t != nullptr ? t->text : kNone;
  }
  [[nodiscard]] bool Interactable(Button* b) const { return b != nullptr && b->interactable; }
  // Reads the store and not the managers' fields, so it shows what has been written so far.
  [[nodiscard]] int StoredInt(const IntKey& key) const { return ReadKey(*store, key); }
  [[nodiscard]] float StoredFloat(const FloatKey& key) const { return ReadKey(*store, key); }

  Log log;
  FakePublisherServices services;
  std::unique_ptr<KeyValueStore> store;
  Platform platform;
  GameLoop loop;

  // Filled by Build on every load of "Main"; they point at objects the scene owns and must not be
  // deleted here.
  MainSceneManager* main = nullptr;
  ShopManager* shop = nullptr;
  UpgradesManager* upgrades = nullptr;
  AdManager* ads = nullptr;
  SpawnStickman* spawner = nullptr;
  GameObject* shopUI = nullptr;
  GameObject* shopButton = nullptr;
  GameObject* shopHint = nullptr;

 private:
  GameObject& Make(Scene& s, const std::string& name, GameObject* parent = nullptr) {
    return s.CreateObject(name, parent);
  }
  Button& MakeButton(Scene& s, const std::string& name, GameObject* parent) {
    return Make(s, name, parent).AddComponent<Button>();
  }
  TextLabel& MakeLabel(Scene& s, const std::string& name, GameObject* parent) {
    return Make(s, name, parent).AddComponent<TextLabel>();
  }

  void Build(Scene& s) {
    // Build runs again on Restart, so a manager that is still alive is kept and a second one is
    // not created.
    if (GameManager::Instance() == nullptr) Make(s, "GameManager").AddComponent<GameManager>();
    shopUI = &Make(s, "ShopUI");
    shopUI->SetActive(false);
    shopButton = &Make(s, "shopButton");
    // The Button sits on a child of shopButton, so a tap needs the name "shopButtonButton";
    // Press("shopButton") finds no Button and returns false.
    MakeButton(s, "shopButtonButton", shopButton);

    auto& ui = Make(s, "UIManager").AddComponent<UIManager>();
    ui.ShopUI = shopUI;
    main = &Make(s, "MainSceneManager").AddComponent<MainSceneManager>();
    main->uiManager = &ui;
    main->shopButton = shopButton;
    main->currencyText = &MakeLabel(s, "currencyText", nullptr);
    main->numStickmanInstantiatedPerSecText =
        &MakeLabel(s, "numStickmanInstantiatedPerSecText", nullptr);

    Make(s, "ABTestManager").AddComponent<ABTestManager>();
    ads = &Make(s, "AdManager").AddComponent<AdManager>();

    spawner = &Make(s, "SpawnStickman").AddComponent<SpawnStickman>();
    // The push order fixes the indices: 0 is the couple building, 1 the laboratory and 2 the
    // factory.
    for (const char* b : {"coupleBuilding", "laboratoryBuilding", "factoryBuilding"}) {
      GameObject& o = Make(s, b);
      o.SetActive(false);
      spawner->buildings.push_back(&o);
    }

    GameObject& panel = Make(s, "ShopPanel", shopUI);
    shop = &Make(s, "ShopManager").AddComponent<ShopManager>();
    ShopManager& m = *shop;
    m._SpawnStickman = spawner;
    m.priceAugmentation = 1.15f;
    shopHint = &Make(s, "shopHintHand", shopButton);
    shopHint->SetActive(false);
    m.shopHint = shopHint;
    // The tab fields hold game objects, so the new button is traded for the object that carries
    // it.
    m.buildTab = &MakeButton(s, "buildTab", &panel).gameObject();
    m.speedUpTab = &MakeButton(s, "speedUpTab", &panel).gameObject();
    m.statsTab = &MakeButton(s, "statsTab", &panel).gameObject();
    m.buildContent = &Make(s, "buildContent", &panel);
    m.speedUpContent = &Make(s, "speedUpContent", &panel);
    m.statsContent = &Make(s, "statsContent", &panel);
    m.buyCoupleButton = &MakeButton(s, "buyCoupleButton", m.buildContent);
    m.buyLaboratoryButton = &MakeButton(s, "buyLaboratoryButton", m.buildContent);
    m.buyFactoryButton = &MakeButton(s, "buyFactoryButton", m.buildContent);
    m.couplePriceText = &MakeLabel(s, "couplePriceText", &m.buyCoupleButton->gameObject());
    m.laboratoryPriceText =
        &MakeLabel(s, "laboratoryPriceText", &m.buyLaboratoryButton->gameObject());
    m.factoryPriceText = &MakeLabel(s, "factoryPriceText", &m.buyFactoryButton->gameObject());
    m.infoTextCouplesOwned = &MakeLabel(s, "infoTextCouplesOwned", m.statsContent);
    m.infoTextLaboratoriesOwned = &MakeLabel(s, "infoTextLaboratoriesOwned", m.statsContent);
    m.infoTextFactoriesOwned = &MakeLabel(s, "infoTextFactoriesOwned", m.statsContent);
    // The two price colours differ, so a test can tell from a label which one was applied.
    m.priceColorActive = {0.0f, 1.0f, 0.0f, 1.0f};
    m.priceColorInactive = {1.0f, 0.0f, 0.0f, 1.0f};
    m.normalColorTab = {0.5f, 0.5f, 0.5f, 1.0f};
    // The listeners capture this local pointer by value. Capturing the fixture instead would make
    // an old button follow the member to whichever shop was built last.
    ShopManager* sp = shop;
    m.buyCoupleButton->AddListener([sp] { sp->BuyCoupleButton(); });
    m.buyLaboratoryButton->AddListener([sp] { sp->BuyLaboratoryButton(); });
    m.buyFactoryButton->AddListener([sp] { sp->BuyFactoryButton(); });

    upgrades = &Make(s, "UpgradesManager").AddComponent<UpgradesManager>();
    UpgradesManager& u = *upgrades;
    u._ShopManager = shop;
    // Four parallel arrays share one index, and the last three hold the addresses of the manager's
    // fields so the loop can assign them. With i = 1 it creates "productivityLaboratoryButton",
    // "FreePurchaseUpgradeLaboratory" and "productivityLaboratoryPriceText". Reordering one array
    // alone would wire a kind to another kind's field.
    const char* kinds[4] = {"Couple", "Laboratory", "Factory", "Finger"};
    Button** buttons[4] = {&u.productivityCoupleButton, &u.productivityLaboratoryButton,
                           &u.productivityFactoryButton, &u.productivityFingerButton};
    GameObject** markers[4] = {&u.FreePurchaseUpgradeCouple, &u.FreePurchaseUpgradeLaboratory,
                               &u.FreePurchaseUpgradeFactory, &u.FreePurchaseUpgradeFinger};
    TextLabel** labels[4] = {&u.productivityCouplePriceText, &u.productivityLaboratoryPriceText,
                             &u.productivityFactoryPriceText, &u.productivityFingerPriceText};
    for (int i = 0; i < 4; ++i) {
      const std::string k = kinds[i];
      *buttons[i] = &MakeButton(s, "productivity" + k + "Button", m.speedUpContent);
      GameObject& b = (*buttons[i])->gameObject();
      *markers[i] = &Make(s, "FreePurchaseUpgrade" + k, &b);
      (*markers[i])->SetActive(false);
      *labels[i] = &MakeLabel(s, "productivity" + k + "PriceText", &b);
    }
    // Kept out of the loop because this button has no free-purchase marker and its names follow
    // another pattern.
    u.AutoJumpButton = &MakeButton(s, "AutoJumpButton", m.speedUpContent);
    u.autoJumpText = &MakeLabel(s, "autoJumpText", &u.AutoJumpButton->gameObject());
    u.priceColorActive = m.priceColorActive;
    u.priceColorInactive = m.priceColorInactive;
    UpgradesManager* up = upgrades;
    u.productivityCoupleButton->AddListener([up] { up->BuyUpgradeCouple(); });
    u.productivityLaboratoryButton->AddListener([up] { up->BuyUpgradeLaboratory(); });
    u.productivityFactoryButton->AddListener([up] { up->BuyUpgradeFactory(); });
    u.productivityFingerButton->AddListener([up] { up->BuyUpgradeFinger(); });
    u.AutoJumpButton->AddListener([up] { up->BuyAutoJumpButton(); });

    // The controller was created before these managers, so its links to them are filled last,
    // still ahead of the first frame that Start runs.
    main->_shopManager = shop;
    main->_upgradesManager = upgrades;
    main->_adManager = ads;
  }
};

}  // namespace pitfolk::testing
