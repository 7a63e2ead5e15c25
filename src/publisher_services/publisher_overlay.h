#pragma once
// What the local publisher services put on screen, over everything the game draws: the banner
// strip, the interstitial and rewarded-video cards, the consent panel and the cross-promotion
// badge. It lives among the objects that survive scene loads, so a card stays open across the
// end-of-game switch, and follows the services' state every frame.
#include <memory>

#include "platform/scene/component.h"

namespace pitfolk {

class Button;
class GameObject;
class Image;
class LocalPublisherServices;
class Scene;
class TextLabel;

class PublisherOverlay : public Component {
 public:
  // Over the game's canvases, whatever their order.
  static constexpr int kSortOrder = 1000;
  // Under the game's canvas (0): the cross-promotion badge.
  static constexpr int kBadgeSortOrder = -1;
  // The banner strip's height on the 1080-wide canvas: 50 px on a phone 540 wide.
  static constexpr float kBannerHeight = 100.0f;

  // Builds the overlay's objects in `scene` (the survivors' scene) for these services.
  static PublisherOverlay& Build(Scene& scene, std::shared_ptr<LocalPublisherServices> services);

  void OnUpdate() override;
  void Describe(Report& report) const override;

 private:
  void Sync();

  std::weak_ptr<LocalPublisherServices> services_;
  GameObject* banner_ = nullptr;
  GameObject* interstitial_ = nullptr;
  TextLabel* interstitialCountdown_ = nullptr;
  GameObject* interstitialClose_ = nullptr;
  GameObject* rewarded_ = nullptr;
  TextLabel* rewardedPlacement_ = nullptr;
  TextLabel* rewardedReward_ = nullptr;
  TextLabel* rewardedTime_ = nullptr;
  Image* rewardedProgress_ = nullptr;
  TextLabel* rewardedCloseCaption_ = nullptr;
  GameObject* consent_ = nullptr;
  TextLabel* consentAdsCaption_ = nullptr;
  TextLabel* consentAnalyticsCaption_ = nullptr;
  GameObject* crossPromo_ = nullptr;
  GameObject* crossPromoCard_ = nullptr;
};

}  // namespace pitfolk
