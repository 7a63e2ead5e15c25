// The one place that connects a play scene's events to their handlers. A feature raises its
// events without knowing who hears them; a handler missing from the scene is not connected.
#include "scenes/play_scene_events.h"

#include <optional>

#include <glm/vec3.hpp>

#include "game/ads/ad_manager.h"
#include "game/boosts/boost_tick.h"
#include "game/boosts/fever_timer.h"
#include "game/boosts/moving_hole.h"
#include "game/boosts/size_boost.h"
#include "game/economy/shop_manager.h"
#include "game/economy/upgrades_manager.h"
#include "game/events/game_events.h"
#include "game/flow/check_internet.h"
#include "game/flow/main_scene_manager.h"
#include "game/flow/ui_manager.h"
#include "game/hud/hud_feedback.h"
#include "game/objectives/target_manager.h"
#include "game/population/fleeing_schedule.h"
#include "game/population/fleeing_stickman_controller.h"
#include "game/population/game_controller.h"
#include "game/population/pool.h"
#include "game/population/spawn_stickman.h"
#include "game/population/stickman.h"
#include "game/wheel/reward_wheel_controller.h"
#include "scenes/play_scene_objects.h"

namespace pitfolk {

namespace {

struct Hearers {
  MainSceneManager* controller = nullptr;
  AdManager* ads = nullptr;
  ShopManager* shop = nullptr;
  UpgradesManager* upgrades = nullptr;
  SpawnStickman* spawner = nullptr;
  FleeingSchedule* fleeing = nullptr;
  TargetManager* objectives = nullptr;
  Pool* crowd = nullptr;
  UIManager* screens = nullptr;
  FeverTimer* fever = nullptr;
  SizeBoost* sizeBoost = nullptr;
  MovingHole* movingHole = nullptr;
  GameController* finger = nullptr;
  HudFeedback* hud = nullptr;
  CheckInternet* network = nullptr;
  FleeingStickmanController* fleeingTutorial = nullptr;
  RewardWheelController* wheel = nullptr;
  BoostTick* boostTick = nullptr;
};

// The fever: asked for by the objectives (its button, a prize); while it runs the ads' countdowns
// stand still, a completed objective wins no second fever and the crowd walks faster.
void ConnectFever(GameEvents& e, const Hearers& h) {
  if (FeverTimer* fever = h.fever)
    e.feverAsked.Connect([fever](const FeverAsked&) { fever->StartFever(); });
  e.feverStarted.Connect([h](const FeverStarted&) {
    if (h.ads != nullptr) h.ads->timerPaused = true;
    if (h.objectives != nullptr) h.objectives->feverRunning = true;
    if (h.crowd != nullptr) h.crowd->mode.feverRunning = true;
  });
  e.feverEnded.Connect([h](const FeverEnded&) {
    if (h.ads != nullptr) h.ads->timerPaused = false;
    if (h.objectives != nullptr) h.objectives->feverRunning = false;
    if (h.crowd != nullptr) h.crowd->mode.feverRunning = false;
  });
  if (AdManager* ads = h.ads)
    e.feverDoubleUpAsked.Connect(
        [ads](const FeverDoubleUpAsked&) { ads->OnDoubleUpFeverButtonClicked(); });
  e.feverDoubleUpWatched.Connect([h](const FeverDoubleUpWatched&) {
    if (h.fever != nullptr) h.fever->OnDoubleUpWatched();
    // Pending until pressed, and saved on the way out like every other won fever.
    TargetManager::OnFeverDoubleUpWon();
    if (h.screens != nullptr) h.screens->HideFeverPopUp();
  });
}

// The size boost and the moving hole change what the crowd does; the crowd tells the moving
// hole when it is first dragged and when an agent falls in. The boosts' clock offers each boost
// by the cohort the ads hold.
void ConnectBoosts(GameEvents& e, const Hearers& h) {
  if (h.boostTick != nullptr && h.ads != nullptr) {
    AdManager* ads = h.ads;
    h.boostTick->asks.playerCohort = [ads] { return ads->PlayerCohort(); };
  }
  if (Pool* crowd = h.crowd) {
    e.sizeBoostStarted.Connect(
        [crowd](const SizeBoostStarted&) { crowd->mode.sizeBoostRunning = true; });
    e.sizeBoostEnded.Connect(
        [crowd](const SizeBoostEnded&) { crowd->mode.sizeBoostRunning = false; });
    e.movingHoleOut.Connect([crowd](const MovingHoleOut&) { crowd->mode.movingHoleOut = true; });
    e.movingHoleBack.Connect([crowd](const MovingHoleBack&) {
      crowd->mode.movingHoleOut = false;
      crowd->mode.movingHoleTouched = false;
    });
  }
  e.movingHoleTouched.Connect([h](const MovingHoleTouched&) {
    if (h.movingHole != nullptr) h.movingHole->OnTouched();
    if (h.crowd != nullptr) h.crowd->mode.movingHoleTouched = true;
  });
  if (MovingHole* hole = h.movingHole) {
    e.agentSwallowed.Connect([hole](const AgentSwallowed&) { hole->OnAgentSwallowed(); });
  }
  if (SizeBoost* boost = h.sizeBoost) {
    e.sizeBoostHintDone.Connect([boost](const SizeBoostHintDone&) { boost->OnHintDone(); });
  }
}

// The boosts' rewarded videos go through the ad pacing; a watched one comes back to its boost.
void ConnectVideos(GameEvents& e, const Hearers& h) {
  if (AdManager* ads = h.ads) {
    e.boostVideoAsked.Connect([ads](const BoostVideoAsked& a) { ads->OnBoostVideoAsked(a.video); });
    e.interstitialPutOff.Connect(
        [ads](const InterstitialPutOff& p) { ads->PutOffInterstitial(p.seconds); });
  }
  e.boostVideoWatched.Connect([h](const BoostVideoWatched& w) {
    switch (w.video) {
      case BoostVideo::SizeBoostSkip:
        if (h.sizeBoost != nullptr) h.sizeBoost->OnSkipVideoWatched();
        return;
      case BoostVideo::MoveHoleSkip:
        if (h.movingHole != nullptr) h.movingHole->OnVideoWatched(false);
        return;
      case BoostVideo::MoveHoleTenfold:
        if (h.movingHole != nullptr) h.movingHole->OnVideoWatched(true);
        return;
    }
  });
}

// The controller's restore and save: the boosts read back and keep their own cooldowns; the
// moving hole's result comes back with earnings the app closed on.
void ConnectStore(GameEvents& e, const Hearers& h) {
  e.gameRestored.Connect([h](const GameRestored& r) {
    if (h.movingHole != nullptr) {
      h.movingHole->RestoreWatchedAd();
      h.movingHole->RestoreUnclaimedEarnings();
    }
    if (h.sizeBoost != nullptr) h.sizeBoost->RestoreWatchedAd();
    if (!r.cooldownsDue) return;
    if (h.sizeBoost != nullptr) h.sizeBoost->RestoreCooldown(r.absenceSeconds);
    if (h.movingHole != nullptr) h.movingHole->RestoreCooldown(r.absenceSeconds);
  });
  e.gameSaving.Connect([h](const GameSaving&) {
    if (h.sizeBoost != nullptr) h.sizeBoost->StoreCooldown();
    if (h.movingHole != nullptr) h.movingHole->StoreCooldown();
  });
}

// What the controller asks of the pool, the cohort source and the shop; the shop's screen.
void ConnectController(GameEvents& e, const Hearers& h) {
  if (MainSceneManager* m = h.controller) {
    if (Pool* pool = h.crowd) {
      m->asks.buildPool = [pool] { pool->FirstBatch(); };
      m->asks.poolHasAgents = [pool] { return !pool->list.empty(); };
      m->asks.placeAgentFromPool = [pool] { return pool->PlaceAgentOnField(); };
    }
  }
  // The fleeing event's switch: the cohort from the ads, the first laboratory from the shop.
  if (FleeingSchedule* fleeing = h.fleeing) {
    if (AdManager* ads = h.ads) fleeing->asks.playerCohort = [ads] { return ads->PlayerCohort(); };
    if (ShopManager* shop = h.shop) {
      fleeing->asks.onFirstLaboratoryBought = [shop](std::function<void()> handler) {
        shop->firstFactoryBoughtEvent.push_back(std::move(handler));
      };
    }
  }
  e.screenOpened.Connect([h](const ScreenOpened& s) {
    if (s.screen == GameScreen::Shop && h.shop != nullptr) h.shop->OnBuildTabClicked();
  });
  e.screenClosed.Connect([h](const ScreenClosed& s) {
    if (s.screen == GameScreen::Shop && h.ads != nullptr) h.ads->ShowEarlyInterstitial();
  });
}

// The objectives and the wheel: a reached objective or a wheel result offering a respin shows an
// early interstitial; the wheel's respin video goes through the ads and spins it once more.
void ConnectRewards(GameEvents& e, const Hearers& h) {
  if (AdManager* ads = h.ads) {
    e.objectiveReached.Connect([ads](const ObjectiveReached&) { ads->ShowEarlyInterstitial(); });
    e.wheelResultShown.Connect([ads](const WheelResultShown& r) {
      if (r.respinOffered) ads->ShowEarlyInterstitial();
    });
    e.wheelRespinAsked.Connect([ads](const WheelRespinAsked&) { ads->OnRespinWheelClicked(); });
  }
  TargetManager* objectives = h.objectives;
  e.feverPrizeWon.Connect(
      [objectives](const FeverPrizeWon&) { TargetManager::OnFeverPrizeWon(objectives); });
  if (RewardWheelController* wheel = h.wheel) {
    wheel->events = &e;
    e.wheelRespinWatched.Connect([wheel](const WheelRespinWatched&) { wheel->StartWheel(false); });
  }
}

// The shops: a purchase flashes its row and pops its building on the HUD, and a first building
// of a kind shows on the field; the wheel's prizes are the shops' grants; the free upgrade's
// video goes through the ads and its answer back to the upgrade shop; both shops price by the
// cohort the ads keep.
void ConnectShop(GameEvents& e, const Hearers& h) {
  if (HudFeedback* hud = h.hud) {
    SpawnStickman* spawner = h.spawner;
    e.buildingBought.Connect([hud, spawner](const BuildingBought& b) {
      const auto index = static_cast<std::size_t>(b.building);
      GameObject* building = spawner != nullptr && index < spawner->buildings.size()
                                 ? spawner->buildings[index]
                                 : nullptr;
      hud->Bought(b.row, building);
    });
  }
  if (SpawnStickman* spawner = h.spawner) {
    e.firstBuildingAcquired.Connect(
        [spawner](const FirstBuildingAcquired&) { spawner->CheckNewBuildingAvailable(); });
  }
  if (ShopManager* shop = h.shop) {
    e.buildingPrizeWon.Connect(
        [shop](const BuildingPrizeWon& w) { (shop->*ShopManager::Row(w.building).grant)(); });
  }
  if (UpgradesManager* upgrades = h.upgrades) {
    e.upgradePrizeWon.Connect([upgrades](const UpgradePrizeWon& w) {
      (upgrades->*UpgradesManager::Row(w.upgrade).grant)();
    });
  }
  AdManager* ads = h.ads;
  if (ads == nullptr) return;
  if (UpgradesManager* upgrades = h.upgrades) {
    e.freeUpgradeAsked.Connect([ads, upgrades](const FreeUpgradeAsked& a) {
      ads->freeUpgradeReward = upgrades->FreeUpgradeReward();
      ads->freeUpgradeAnswered = upgrades->FreeUpgradeAnswered();
      ads->categoryFreeUpgrade = a.category;
      ads->OnFreeUpgradeClicked();
    });
    upgrades->asks.playerCohort = [ads] { return ads->PlayerCohort(); };
  }
  if (h.shop != nullptr) h.shop->asks.playerCohort = [ads] { return ads->PlayerCohort(); };
}

// The crowd: a touch starts the objectives' celebrations, a caught fleeing agent opens the
// reward wheel, a tapped building opens the shop, a won game shows the final summary, a lifted
// finger checks the network, and the spawner asks the upgrade shop whether auto-jump is owned.
void ConnectCrowd(GameEvents& e, const Hearers& h) {
  e.crowdTouched.Connect([](const CrowdTouched&) { TargetManager::MarkPlaying(); });
  if (TargetManager* objectives = h.objectives) {
    e.populationWon.Connect(
        [objectives](const PopulationWon&) { objectives->HideObjectiveLabel(); });
  }
  if (MainSceneManager* m = h.controller) {
    e.buildingTapped.Connect([m](const BuildingTapped&) { m->OnShopButtonClicked(); });
    e.gameWon.Connect([m](const GameWon&) { m->OnSuccess(); });
    FleeingStickmanController* tutorial = h.fleeingTutorial;
    RewardWheelController* wheel = h.wheel;
    e.fleeingAgentCaught.Connect([wheel, tutorial](const FleeingAgentCaught&) {
      if (wheel != nullptr) wheel->StartWheel(true);
      if (tutorial != nullptr) tutorial->StopFleeingRoutine();
    });
  }
  if (CheckInternet* network = h.network) {
    e.fingerReleased.Connect(
        [network](const FingerReleased&) { network->CheckInternetConnection(); });
  }
  if (h.fleeing != nullptr) h.fleeing->crowd = h.crowd;
  if (h.spawner != nullptr && h.upgrades != nullptr) {
    UpgradesManager* upgrades = h.upgrades;
    h.spawner->autoJumpBought = [upgrades] { return upgrades->AutoJumpOwned(); };
  }
}

// The HUD: a credited agent floats its "+N" up from the pit's rim; the crowd tells it what a
// flick is (for the streak) and where the human nearest the pit stands (for the tutorial hand).
void ConnectHud(GameEvents& e, const Hearers& h) {
  HudFeedback* hud = h.hud;
  if (hud == nullptr) return;
  e.agentCredited.Connect([hud](const AgentCredited& c) { hud->HumanFell(c.amount, c.where); });
  hud->isFlick = &GameController::IsFlick;
  if (GameController* finger = h.finger) {
    hud->humanNearestPit = [finger]() -> std::optional<glm::vec3> {
      const Stickman* agent = finger->AgentNearestHole();
      if (agent == nullptr) return std::nullopt;
      return agent->transform().position();
    };
  }
}

}  // namespace

void ConnectPlaySceneEvents(const PlaySceneObjects& o) {
  if (o.events == nullptr) return;
  Hearers h;
  h.controller = o.mainSceneManager;
  h.ads = o.ComponentOn<AdManager>("AdManager");
  h.shop = o.ComponentOn<ShopManager>("ShopManager");
  h.upgrades = o.ComponentOn<UpgradesManager>("UpgradesManager");
  h.spawner = o.ComponentOn<SpawnStickman>("SpawnStickman");
  h.objectives = o.ComponentOn<TargetManager>("TargetManager");
  h.crowd = o.ComponentOn<Pool>("Pool");
  h.screens = o.uiManager;
  h.fever = o.fever;
  h.sizeBoost = o.sizeBoost;
  h.movingHole = o.movingHole;
  h.boostTick = o.boostTick;
  h.fleeing = o.fleeing;
  h.finger = o.ComponentOn<GameController>("GameController");
  h.hud = o.ComponentOn<HudFeedback>("HudFeedback");
  h.network = o.checkInternet;
  h.fleeingTutorial = o.ComponentOn<FleeingStickmanController>("FleeingStickmanController");
  h.wheel = o.ComponentOn<RewardWheelController>("RewardWheelController");
  ConnectFever(*o.events, h);
  ConnectBoosts(*o.events, h);
  ConnectVideos(*o.events, h);
  ConnectStore(*o.events, h);
  ConnectController(*o.events, h);
  ConnectCrowd(*o.events, h);
  ConnectShop(*o.events, h);
  ConnectRewards(*o.events, h);
  ConnectHud(*o.events, h);
}

}  // namespace pitfolk
