/*
 * Builds the economy of a play scene and gives it a script interface. Build first puts price
 * labels on the upgrade buttons, then creates the cohort source, the ad manager and the two shops,
 * fills their fields from objects found by name and from the scene file's shop values, and last
 * binds the buttons to shop operations. The shops share the scene's events, and the upgrade shop
 * also points at the building shop. The named objects and the events must exist before Build runs.
 * AddCalls is independent of that and needs no scene.
 */
#include "scenes/economy_section.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "game/ads/ad_manager.h"
#include "game/cohorts/ab_test_manager.h"
#include "game/economy/shop_manager.h"
#include "game/economy/upgrades_manager.h"
#include "game/hud/hud_feedback.h"
#include "game/population/stickman.h"
#include "large_number/count_display.h"
#include "large_number/large_number.h"
#include "platform/platform.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "scenes/play_scene_data.h"
#include "scenes/play_scene_objects.h"
#include "scenes/scene_calls.h"
#include "scenes/ui_factory.h"

namespace pitfolk {

namespace {

// Price labels of the four upgrades, on their buttons as the building prices are on theirs.
void AddUpgradePriceLabels(Scene& scene, const PlaySceneData& data, PlaySceneObjects& objects) {
  // Pairs a button with the label to create on it. The label names are the ones Build looks up for
  // the upgrade shop's price texts, so a rename here has to be made there too.
  static constexpr std::array<std::pair<const char*, const char*>, 4> kLabels{{
      {"productivityCoupleButton", "productivityCouplePriceText"},
      {"productivityLaboratoryButton", "productivityLaboratoryPriceText"},
      {"productivityFactoryButton", "productivityFactoryPriceText"},
      {"productivityFingerButton", "productivityFingerPriceText"},
  }};
  constexpr glm::vec2 kRight{1.0f, 0.5f};
  constexpr float kTextFont = 40.0f;
  UiFactory ui(scene);
  for (const auto& [button, label] : kLabels) {
    GameObject* parent = objects.Named(button);
    // A button the scene lacks gets no label, and a label the scene already has is kept instead of
    // getting a twin under the same name.
    if (parent == nullptr || objects.Has(label)) continue;
    TextLabel& text = ui.Label(*parent, label, kRight, {-160.0f, 0.0f}, {280.0f, 64.0f}, "",
                               kTextFont, data.shop.priceColorActive);
    text.alignment = TextAlignment::Right;
    // The builder collected names before this ran, so a new label has to be entered by hand;
    // otherwise the price-text lookups in Build would not find it.
    objects.named.emplace(label, &text.gameObject());
  }
}

// Names a script may call on the building shop, turned into calls by AddCalls. The size must equal
// the number of names: an extra slot would hold a null pointer, which AddCalls would then append
// to a string.
constexpr std::array<const char*, 14> kShopOperations{
    "BuyCoupleButton",     "BuyLaboratoryButton",     "BuyFactoryButton",
    "AddCouple",           "AddLaboratory",           "AddFactory",
    "GetTotalPriceCouple", "GetTotalPriceLaboratory", "GetTotalPriceFactory",
    "OnBuildTabClicked",   "OnUpgradesTabClicked",    "OnStatsTabClicked",
    "UpdateStats",         "UpdateStickmanPerSec",
};

// The upgrade shop's names, under the same size rule: three groups of four upgrades plus the
// auto-jump purchase make 13.
constexpr std::array<const char*, 13> kUpgradeOperations{
    "BuyUpgradeCouple",
    "BuyUpgradeLaboratory",
    "BuyUpgradeFactory",
    "BuyUpgradeFinger",
    "AddUpgradeCouple",
    "AddUpgradeLaboratory",
    "AddUpgradeFactory",
    "AddUpgradeFinger",
    "GetTotalPriceUpgradeCouple",
    "GetTotalPriceUpgradeLaboratory",
    "GetTotalPriceUpgradeFactory",
    "GetTotalPriceUpgradeFinger",
    "BuyAutoJumpButton",
};

}  // namespace

// A lookup that finds nothing leaves its field null rather than stopping the build, so code that
// uses these fields has to allow for that.
void EconomySection::Build(Scene& scene, const PlaySceneData& data, PlaySceneObjects& objects) {
  // Comes first because the price-text lookups for the upgrade shop further down depend on the
  // labels it adds.
  AddUpgradePriceLabels(scene, data, objects);
  // A read-only view of the same object, not a copy, so it also sees the labels just added.
  const PlaySceneObjects& o = objects;

  // The shops live outside the shop screen: hiding the screen for a second after a first
  // building must not stop the routine that shows it again.
  auto& cohorts = scene.CreateObject("ABTestManager").AddComponent<ABTestManager>();
  auto& ads = objects.CreateNamed(scene, "AdManager").AddComponent<AdManager>();
  ads.events = objects.events;
  // Asked on the ads' creation step, before any first frame: connected as the two are made.
  ABTestManager* source = &cohorts;
  // The capture copies the component's pointer, so the question can still be asked after Build
  // returns, for as long as the scene keeps the cohort component.
  ads.asks.playerCohort = [source] { return source->GetPlayerCohort(); };
  auto& shop = objects.CreateNamed(scene, "ShopManager").AddComponent<ShopManager>();
  auto& upgrades = objects.CreateNamed(scene, "UpgradesManager").AddComponent<UpgradesManager>();

  shop.events = objects.events;
  shop.shopButton = o.Named("shopButton");
  shop.ShopUI = o.Named("ShopUI");
  shop.priceAugmentation = data.shop.priceAugmentation;
  shop.buyCoupleButton = o.ComponentOn<Button>("buyCoupleButton");
  shop.buyLaboratoryButton = o.ComponentOn<Button>("buyLaboratoryButton");
  shop.buyFactoryButton = o.ComponentOn<Button>("buyFactoryButton");
  shop.buildTab = o.Named("buildTab");
  shop.speedUpTab = o.Named("speedUpTab");
  shop.statsTab = o.Named("statsTab");
  shop.buildContent = o.Named("buildContent");
  shop.speedUpContent = o.Named("speedUpContent");
  shop.statsContent = o.Named("statsContent");
  shop.couplePriceText = o.ComponentOn<TextLabel>("couplePriceText");
  shop.laboratoryPriceText = o.ComponentOn<TextLabel>("laboratoryPriceText");
  shop.factoryPriceText = o.ComponentOn<TextLabel>("factoryPriceText");
  shop.infoTextCouplesOwned = o.ComponentOn<TextLabel>("infoTextCouplesOwned");
  shop.infoTextLaboratoriesOwned = o.ComponentOn<TextLabel>("infoTextLaboratoriesOwned");
  shop.infoTextFactoriesOwned = o.ComponentOn<TextLabel>("infoTextFactoriesOwned");
  shop.priceColorActive = data.shop.priceColorActive;
  shop.priceColorInactive = data.shop.priceColorInactive;
  shop.normalColorTab = data.shop.normalColorTab;
  shop.shopHint = o.Named("shopHintHand");
  // Slots 0, 1 and 2 stand for couple, laboratory and factory here, in readyMark and in the bulk
  // buttons below. The same number is passed to Quote, BuyUnits and NameOf, so the order has to
  // agree in these places.
  shop.rowInfo[0] = o.ComponentOn<TextLabel>("coupleRowInfo");
  shop.rowInfo[1] = o.ComponentOn<TextLabel>("laboratoryRowInfo");
  shop.rowInfo[2] = o.ComponentOn<TextLabel>("factoryRowInfo");
  shop.readyMark[0] = o.Named("coupleReadyMark");
  shop.readyMark[1] = o.Named("laboratoryReadyMark");
  shop.readyMark[2] = o.Named("factoryReadyMark");

  upgrades._ShopManager = &shop;
  upgrades.events = objects.events;
  upgrades.fingerProductivity = &Stickman::fingerProductivity;
  upgrades.productivityCoupleButton = o.ComponentOn<Button>("productivityCoupleButton");
  upgrades.productivityLaboratoryButton = o.ComponentOn<Button>("productivityLaboratoryButton");
  upgrades.productivityFactoryButton = o.ComponentOn<Button>("productivityFactoryButton");
  upgrades.productivityFingerButton = o.ComponentOn<Button>("productivityFingerButton");
  upgrades.FreePurchaseUpgradeCouple = o.Named("FreePurchaseUpgradeCouple");
  upgrades.FreePurchaseUpgradeLaboratory = o.Named("FreePurchaseUpgradeLaboratory");
  upgrades.FreePurchaseUpgradeFactory = o.Named("FreePurchaseUpgradeFactory");
  upgrades.FreePurchaseUpgradeFinger = o.Named("FreePurchaseUpgradeFinger");
  // These four texts are either the scene's own or the ones AddUpgradePriceLabels has just made;
  // the lookup does not tell them apart.
  upgrades.productivityCouplePriceText = o.ComponentOn<TextLabel>("productivityCouplePriceText");
  upgrades.productivityLaboratoryPriceText =
      o.ComponentOn<TextLabel>("productivityLaboratoryPriceText");
  upgrades.productivityFactoryPriceText = o.ComponentOn<TextLabel>("productivityFactoryPriceText");
  upgrades.productivityFingerPriceText = o.ComponentOn<TextLabel>("productivityFingerPriceText");
  upgrades.AutoJumpButton = o.ComponentOn<Button>("AutoJumpButton");
  upgrades.autoJumpText = o.ComponentOn<TextLabel>("autoJumpText");
  upgrades.priceColorActive = data.shop.priceColorActive;
  upgrades.priceColorInactive = data.shop.priceColorInactive;

  // The click handlers run after Build has returned, so they copy these pointers instead of
  // referring to its locals.
  ShopManager* s = &shop;
  UpgradesManager* u = &upgrades;
  o.Bind(shop.buyCoupleButton, [s] { s->BuyCoupleButton(); });
  o.Bind(shop.buyLaboratoryButton, [s] { s->BuyLaboratoryButton(); });
  o.Bind(shop.buyFactoryButton, [s] { s->BuyFactoryButton(); });
  // A row is a building, in the slot order above; column 0 is the ten-unit button and column 1 the
  // max button.
  const char* bulk[3][2] = {{"buyCoupleX10Button", "buyCoupleMaxButton"},
                            {"buyLaboratoryX10Button", "buyLaboratoryMaxButton"},
                            {"buyFactoryX10Button", "buyFactoryMaxButton"}};
  // Null when the scene has no feedback object; bulk buying still works then, just without a
  // message.
  auto* feedback = o.ComponentOn<HudFeedback>("HudFeedback");
  for (int i = 0; i < 3; ++i) {
    shop.bulkTenButton[i] = o.ComponentOn<Button>(bulk[i][0]);
    shop.bulkMaxButton[i] = o.ComponentOn<Button>(bulk[i][1]);
    for (int k = 0; k < 2; ++k) {
      GameObject* b = o.Named(bulk[i][k]);
      // Searched under the button itself, because the six bulk buttons use the same child names
      // and a scene-wide lookup could not tell them apart. A missing button, child or label ends
      // as a null cost label.
      GameObject* cost = b != nullptr ? b->FindChild("Cost") : nullptr;
      GameObject* caption = b != nullptr ? b->FindChild("Text") : nullptr;
      TextLabel* costLabel = cost != nullptr ? cost->GetComponent<TextLabel>() : nullptr;
      (k == 0 ? shop.bulkTenCost[i] : shop.bulkMaxCost[i]) = costLabel;
      // The shop is given the caption of the max button alone; the ten-unit button's caption is
      // not handed over.
      if (k == 1 && caption != nullptr) shop.bulkMaxCaption[i] = caption->GetComponent<TextLabel>();
    }
    // A bulk buy says what it bought: "Bought 10 couples for 1.9K DNA".
    for (const int most : {ShopManager::kBulkTen, ShopManager::kBulkMax}) {
      // Maps the amount back to its column: for i = 1 and kBulkMax the name is bulk[1][1],
      // "buyLaboratoryMaxButton". The captures are copies, since i and most end with the loops.
      o.OnClick(bulk[i][most == ShopManager::kBulkTen ? 0 : 1], [s, i, most, feedback] {
        // Taken before the purchase, because the message needs the cost of the units about to be
        // bought; asked afterwards, the shop would quote the next batch.
        const ShopManager::BulkQuote quote = s->Quote(i, most);
        const int bought = s->BuyUnits(i, most);
        // The purchase has already been tried at this point, so a missing feedback object costs
        // only the message. When no unit was bought, nothing is said.
        if (bought == 0 || feedback == nullptr) return;
        std::string cost;
        LargeNumber ln;
        CountDisplay::Show(quote.cost, cost, ln, ShopManager::kPricePlainMax,
                           ShopManager::kPriceDecimals);
        // NameOf gets the number bought as well as the slot, so the noun can agree with it, as in
        // "10 couples".
        feedback->ShopMessage("Bought " + std::to_string(bought) + " " + s->NameOf(i, bought) +
                              " for " + cost + " DNA");
      });
    }
  }
  // The shop holds its tabs as objects, not as buttons, so they are bound by name; the buy buttons
  // use the pointers already found.
  o.OnClick("buildTab", [s] { s->OnBuildTabClicked(); });
  o.OnClick("speedUpTab", [s] { s->OnUpgradesTabClicked(); });
  o.OnClick("statsTab", [s] { s->OnStatsTabClicked(); });
  o.Bind(upgrades.productivityCoupleButton, [u] { u->BuyUpgradeCouple(); });
  o.Bind(upgrades.productivityLaboratoryButton, [u] { u->BuyUpgradeLaboratory(); });
  o.Bind(upgrades.productivityFactoryButton, [u] { u->BuyUpgradeFactory(); });
  o.Bind(upgrades.productivityFingerButton, [u] { u->BuyUpgradeFinger(); });
  o.Bind(upgrades.AutoJumpButton, [u] { u->BuyAutoJumpButton(); });
}

// Runs at start-up, before a play scene is built, so a call carries the names of the object and
// the operation instead of a pointer. The object names have to match the ones Build gives its
// objects.
void EconomySection::AddCalls(SceneCalls& calls) {
  for (const char* op : kShopOperations) {
    // For the entry "AddCouple" a script writes "ShopManager.AddCouple".
    calls.Add(std::string("ShopManager.") + op, SceneCalls::ByName<ShopManager>("ShopManager", op));
  }
  calls.Add("ShopManager.CloseAndOpenShop",
            SceneCalls::ByName<ShopManager>("ShopManager", "CloseAndOpenShop"));
  for (const char* op : kUpgradeOperations) {
    calls.Add(std::string("UpgradesManager.") + op,
              SceneCalls::ByName<UpgradesManager>("UpgradesManager", op));
  }
}

}  // namespace pitfolk
