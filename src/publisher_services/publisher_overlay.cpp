/*
 * Builds the on-screen side of the local publisher services and keeps it matched to their state.
 * Build creates the objects once, on two canvases, and keeps pointers to those that change later.
 * After that OnUpdate moves the card clock on and Sync copies the services' state into visibility,
 * captions and the progress bar. Data flows one way: a button's listener calls the services and
 * leaves the UI alone, and the result appears at the next Sync. The services are held weakly
 * throughout, so once they are released the overlay hides its parts and its buttons do nothing.
 */
#include "publisher_services/publisher_overlay.h"

#include <cmath>
#include <string>

#include "platform/platform.h"
#include "platform/report.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_theme.h"
#include "publisher_services/local_publisher_services.h"

namespace pitfolk {

namespace {

namespace theme = ui_theme;

// Anchors are fractions of the parent with y pointing up, so an element hung from kTop needs a
// negative y to lie inside its parent, and one on kBottom a positive y.
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kBottom{0.5f, 0.0f};
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kTopRight{1.0f, 1.0f};
constexpr glm::vec2 kLeft{0.0f, 0.5f};

// The cards are plainly not the game: a near-black page and a white banner, as test ads look.
constexpr glm::vec4 kCardPage{0.04f, 0.05f, 0.08f, 1.0f};
constexpr glm::vec4 kBannerStrip{0.95f, 0.95f, 0.96f, 1.0f};
constexpr glm::vec4 kProgressBack{1.0f, 1.0f, 1.0f, 0.15f};

// Builds UI elements on the overlay's canvas.
class Maker {
 public:
  // Keeps a reference, so a Maker must not outlive its scene; Build uses one as a local.
  explicit Maker(Scene& scene) : scene_(scene) {}

  // `pos` runs from the anchor point to the element's pivot, which is the centre by default. A
  // 280x140 button on kTopRight at {-170, -110} therefore ends 170 - 140 = 30 units from the right
  // edge and 110 - 70 = 40 below the top.
  GameObject& Element(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                      glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f}) {
    GameObject& o = scene_.CreateObject(name, &parent);
    auto& rect = o.AddComponent<UIRect>();
    rect.anchor = anchor;
    rect.pivot = pivot;
    rect.anchoredPosition = pos;
    rect.size = size;
    return o;
  }
  // A full-screen page that takes every finger.
  GameObject& Page(GameObject& parent, const std::string& name, glm::vec4 color) {
    GameObject& o = scene_.CreateObject(name, &parent);
    // A stretched rect follows its parent, so a page needs no anchor, position or size.
    o.AddComponent<UIRect>().stretch = true;
    auto& image = o.AddComponent<Image>();
    image.color = color;
    image.blocksFingers = true;
    return o;
  }
  // Adds the image to an object that already exists and returns it, so that a caller can go on to
  // set its fill, as the rewarded progress bar does.
  Image& Box(GameObject& o, glm::vec4 color, const char* sprite = "rounded") {
    auto& image = o.AddComponent<Image>();
    image.sprite = sprite;
    image.color = color;
    image.blocksFingers = true;
    return image;
  }
  TextLabel& Label(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                   glm::vec2 size, const std::string& text, float fontSize, glm::vec4 color,
                   bool bold = true) {
    // The text gets a child object of its own, which leaves the parent's own image untouched.
    GameObject& o = Element(parent, name, anchor, pos, size);
    auto& label = o.AddComponent<TextLabel>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.bold = bold;
    return label;
  }
  // A button with its caption in a child label named "Text".
  Button& MakeButton(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                     glm::vec2 size, const std::string& caption, glm::vec4 color) {
    GameObject& o = Element(parent, name, anchor, pos, size);
    Box(o, color);
    auto& button = o.AddComponent<Button>();
    // The colour sits in the box's image, so the button's own states start from plain white and a
    // darker or lighter page needs no change here.
    button.colors.normal = glm::vec4(1.0f);
    button.colors.pressed = theme::Pressed(glm::vec4(1.0f));
    // CaptionOf looks this child up by the name "Text"; rename both together, or the captions that
    // Sync rewrites stop changing.
    Label(o, "Text", kCentre, {0.0f, 0.0f}, size, caption, theme::kFontButton,
          theme::TextOn(color));
    return button;
  }

 private:
  Scene& scene_;
};

TextLabel* CaptionOf(Button& b) {
  GameObject* text = b.gameObject().FindChild("Text");
  // Gives null for a button without such a child, which SetText accepts.
  return text != nullptr ? text->GetComponent<TextLabel>() : nullptr;
}

const char* CardName(LocalPublisherServices::Card card) {
  switch (card) {
    case LocalPublisherServices::Card::Interstitial:
      return "Interstitial";
    case LocalPublisherServices::Card::RewardedVideo:
      return "RewardedVideo";
    case LocalPublisherServices::Card::None:
      // None leaves the switch and shares the final return, which also answers for a value outside
      // the enum.
      break;
  }
  return "None";
}

void Show(GameObject* o, bool shown) {
  // Sync runs every frame, so SetActive is called just when the state really changes. A null
  // object is skipped.
  if (o != nullptr && o->activeSelf() != shown) o->SetActive(shown);
}

void SetText(TextLabel* label, const std::string& text) {
  // Assigns on a difference only, since Sync offers the same text on most frames.
  if (label != nullptr && label->text != text) label->text = text;
}

}  // namespace

PublisherOverlay& PublisherOverlay::Build(Scene& scene,
                                          std::shared_ptr<LocalPublisherServices> services) {
  Maker ui(scene);
  GameObject& root = scene.CreateObject("PublisherOverlay");
  root.AddComponent<Canvas>().sortOrder = kSortOrder;
  root.AddComponent<UIRect>().stretch = true;
  // The component is added before the children exist, because the steps below store their pointers
  // in it as they go.
  auto& overlay = root.AddComponent<PublisherOverlay>();
  overlay.services_ = services;
  // Listeners capture this weak pointer. A shared one would let the buttons keep the services
  // alive after their owner had released them.
  std::weak_ptr<LocalPublisherServices> weak = services;

  // The banner along the bottom edge; the game keeps its buttons above it.
  GameObject& banner =
      ui.Element(root, "AdBanner", kBottom, {0.0f, 0.0f}, {1080.0f, kBannerHeight}, kBottom);
  ui.Box(banner, kBannerStrip, "");
  // On the 1080-wide strip the tag covers x = 60 - 36 = 24 to 96. The text below is centred at 540
  // + 40 = 580 and 860 wide, so it starts at 150, clear of the tag.
  GameObject& tag = ui.Element(banner, "AdBannerTag", kLeft, {60.0f, 0.0f}, {72.0f, 52.0f});
  ui.Box(tag, theme::kAccent);
  ui.Label(tag, "AdBannerTagText", kCentre, {0.0f, 0.0f}, {72.0f, 52.0f}, "Ad", theme::kFontMin,
           theme::kTextDark);
  ui.Label(banner, "AdBannerText", kCentre, {40.0f, 0.0f}, {860.0f, 70.0f},
           "Test banner: an ad network's banner goes here", theme::kFontCaption, theme::kTextDark,
           false);
  overlay.banner_ = &banner;

  // The cross-promotion badge, under the column of four icon buttons, clear of the HUD and the
  // boosts. Its own canvas draws under the game's, so the game's pop-ups cover it instead of it
  // covering them (it sat over the shop's prices).
  GameObject& badgeLayer = scene.CreateObject("PublisherBadges");
  // This layer is a second root object, not a child of the overlay's, so hiding the overlay's root
  // would leave the badge visible; Sync switches the badge through its own pointer.
  badgeLayer.AddComponent<Canvas>().sortOrder = kBadgeSortOrder;
  badgeLayer.AddComponent<UIRect>().stretch = true;
  GameObject& badge =
      ui.Element(badgeLayer, "CrossPromoBadge", kTopRight, {-85.0f, -1010.0f}, {140.0f, 140.0f});
  ui.Box(badge, theme::kPanelRaised);
  ui.Label(badge, "CrossPromoBadgeTag", kTop, {0.0f, -30.0f}, {130.0f, 40.0f}, "Ad",
           theme::kFontMin, theme::kAccent);
  ui.Label(badge, "CrossPromoBadgeText", kCentre, {0.0f, -15.0f}, {140.0f, 80.0f}, "More games",
           theme::kFontMin, theme::kText);
  // The badge already has a box and two labels, so it gets the Button directly; MakeButton would
  // add a child with a box and caption of its own.
  Button& badgeButton = badge.AddComponent<Button>();
  badgeButton.colors.pressed = theme::Pressed(glm::vec4(1.0f));
  badgeButton.AddListener([weak] {
    if (auto s = weak.lock()) s->OpenCrossPromo();
  });
  overlay.crossPromo_ = &badge;

  // The badge's card: the services' cross-promotion shows other games here.
  GameObject& promo = ui.Page(root, "CrossPromoCard", theme::kScrim);
  GameObject& promoBox =
      ui.Element(promo, "CrossPromoBox", kCentre, {0.0f, 0.0f}, {900.0f, 900.0f});
  ui.Box(promoBox, theme::kPanel);
  ui.Label(promoBox, "CrossPromoTitle", kTop, {0.0f, -100.0f}, {800.0f, 110.0f}, "More games",
           theme::kFontTitle, theme::kText);
  ui.Label(promoBox, "CrossPromoBody", kCentre, {0.0f, 60.0f}, {800.0f, 260.0f},
           "The publisher's other games are shown here, each with a link to its store page.",
           theme::kFontBody, theme::kTextMuted, false);
  Button& promoClose = ui.MakeButton(promoBox, "CrossPromoCloseButton", kBottom, {0.0f, 120.0f},
                                     {420.0f, 140.0f}, "Close", theme::kPrimary);
  promoClose.AddListener([weak] {
    if (auto s = weak.lock()) s->CloseCrossPromo();
  });
  overlay.crossPromoCard_ = &promo;

  // Interstitial: "Advertisement", a countdown, then a close button.
  GameObject& inter = ui.Page(root, "InterstitialCard", kCardPage);
  ui.Label(inter, "InterstitialTitle", kCentre, {0.0f, 220.0f}, {900.0f, 110.0f}, "Advertisement",
           theme::kFontTitle * 1.3f, theme::kText);
  ui.Label(inter, "InterstitialBody", kCentre, {0.0f, 40.0f}, {860.0f, 200.0f},
           "A full-screen ad from the ad network plays here.", theme::kFontBody, theme::kTextMuted,
           false);
  // The countdown and the close button share one spot, {-170, -110} from the top right corner.
  // Sync shows one or the other, so moving one means moving both.
  overlay.interstitialCountdown_ =
      &ui.Label(inter, "InterstitialCountdownText", kTopRight, {-170.0f, -110.0f}, {300.0f, 80.0f},
                "", theme::kFontBody, theme::kTextMuted);
  Button& interClose =
      ui.MakeButton(inter, "InterstitialCloseButton", kTopRight, {-170.0f, -110.0f},
                    {280.0f, 140.0f}, "Close X", theme::kSecondary);
  interClose.AddListener([weak] {
    if (auto s = weak.lock()) s->CloseCard();
  });
  overlay.interstitialClose_ = &interClose.gameObject();
  overlay.interstitial_ = &inter;

  // Rewarded video: what it is for, a progress bar, a close button from the start.
  GameObject& rv = ui.Page(root, "RewardedCard", kCardPage);
  ui.Label(rv, "RewardedTitle", kCentre, {0.0f, 330.0f}, {900.0f, 110.0f}, "Rewarded video",
           theme::kFontTitle * 1.2f, theme::kText);
  overlay.rewardedReward_ = &ui.Label(rv, "RewardedRewardText", kCentre, {0.0f, 180.0f},
                                      {900.0f, 90.0f}, "", theme::kFontHeading, theme::kAccent);
  overlay.rewardedPlacement_ =
      &ui.Label(rv, "RewardedPlacementText", kCentre, {0.0f, 90.0f}, {900.0f, 60.0f}, "",
                theme::kFontCaption, theme::kTextMuted, false);
  GameObject& back =
      ui.Element(rv, "RewardedProgressBack", kCentre, {0.0f, -60.0f}, {800.0f, 44.0f});
  ui.Box(back, kProgressBack);
  // Anchor and pivot are both on the left and the size equals the background's, so a full bar
  // covers it exactly. Sync changes fillAmount, never the width.
  GameObject& bar =
      ui.Element(back, "RewardedProgressBar", kLeft, {0.0f, 0.0f}, {800.0f, 44.0f}, kLeft);
  overlay.rewardedProgress_ = &ui.Box(bar, theme::kPositive, "");
  overlay.rewardedProgress_->fillDirection = FillDirection::Horizontal;
  overlay.rewardedTime_ = &ui.Label(rv, "RewardedTimeText", kCentre, {0.0f, -150.0f},
                                    {900.0f, 70.0f}, "", theme::kFontBody, theme::kText);
  Button& rvClose = ui.MakeButton(rv, "RewardedCloseButton", kTopRight, {-170.0f, -110.0f},
                                  {280.0f, 140.0f}, "Close X", theme::kSecondary);
  rvClose.AddListener([weak] {
    if (auto s = weak.lock()) s->CloseCard();
  });
  // Kept because the same button reads "Close X" while the video runs and "Collect" once it has
  // finished.
  overlay.rewardedCloseCaption_ = CaptionOf(rvClose);
  overlay.rewarded_ = &rv;

  // The privacy-consent panel: the services' two choices and a close button.
  GameObject& consent = ui.Page(root, "ConsentPanel", theme::kScrim);
  GameObject& panel = ui.Element(consent, "ConsentBox", kCentre, {0.0f, 0.0f}, {900.0f, 900.0f});
  ui.Box(panel, theme::kPanel);
  ui.Label(panel, "ConsentTitle", kTop, {0.0f, -90.0f}, {800.0f, 100.0f}, "Privacy",
           theme::kFontTitle, theme::kText);
  ui.Label(panel, "ConsentText", kTop, {0.0f, -230.0f}, {800.0f, 140.0f},
           "Choose what the ad and analytics services may do with data about your play.",
           theme::kFontBody, theme::kTextMuted, false);
  // Both choice buttons start without a caption; Sync writes it together with the current On or
  // Off.
  Button& ads = ui.MakeButton(panel, "ConsentAdsButton", kCentre, {0.0f, 20.0f}, {760.0f, 120.0f},
                              "", theme::kPanelRaised);
  ads.AddListener([weak] {
    // The value is read at the tap, not when the panel is built, so each tap flips whatever the
    // services hold at that moment.
    if (auto s = weak.lock()) s->SetPersonalisedAds(!s->personalisedAds());
  });
  overlay.consentAdsCaption_ = CaptionOf(ads);
  Button& analytics = ui.MakeButton(panel, "ConsentAnalyticsButton", kCentre, {0.0f, -130.0f},
                                    {760.0f, 120.0f}, "", theme::kPanelRaised);
  analytics.AddListener([weak] {
    if (auto s = weak.lock()) s->SetAnalytics(!s->analytics());
  });
  overlay.consentAnalyticsCaption_ = CaptionOf(analytics);
  Button& close = ui.MakeButton(panel, "ConsentCloseButton", kBottom, {0.0f, 120.0f},
                                {420.0f, 130.0f}, "Done", theme::kPrimary);
  close.AddListener([weak] {
    if (auto s = weak.lock()) s->CloseConsentScreen();
  });
  overlay.consent_ = &consent;

  // Sets visibility and captions at once; otherwise all the cards would stay as created until the
  // first update.
  overlay.Sync();
  return overlay;
}

void PublisherOverlay::OnUpdate() {
  // The clock moves before Sync, so the countdown drawn this frame already includes this frame's
  // time.
  if (auto s = services_.lock()) s->AdvanceCard(platform().time.deltaTime);
  Sync();
}

void PublisherOverlay::Sync() {
  auto s = services_.lock();
  using Card = LocalPublisherServices::Card;
  // Under the Watch and Skip policies an ad can be in flight with no card waiting, and then
  // neither card page may appear.
  const bool open = s && s->cardOnScreen();
  const Card card = open ? s->card() : Card::None;
  // These six calls come before the early return on purpose: with the services gone each condition
  // is false and everything is hidden.
  Show(banner_, s && s->bannerShown());
  Show(crossPromo_, s && s->crossPromoShown());
  Show(consent_, s && s->consentScreenShown());
  Show(crossPromoCard_, s && s->crossPromoOpen());
  Show(interstitial_, card == Card::Interstitial);
  Show(rewarded_, card == Card::RewardedVideo);
  if (!s) return;
  // At 1.2 s of the 5 s card, 3.8 s are left and the text says 4; at 5.3 s the remainder of -0.3
  // is clamped and gives 0.
  const float left = LocalPublisherServices::kCardSeconds - s->cardSeconds();
  // Whole seconds left, counted up to the next one as a countdown shows them.
  const std::string seconds = std::to_string(static_cast<int>(std::ceil(std::max(left, 0.0f))));
  if (card == Card::Interstitial) {
    // The swap happens at exactly 5 s, since cardFinished tests with >=.
    Show(interstitialClose_, s->cardFinished());
    Show(interstitialCountdown_ != nullptr ? &interstitialCountdown_->gameObject() : nullptr,
         !s->cardFinished());
    SetText(interstitialCountdown_, "Close in " + seconds);
  }
  if (card == Card::RewardedVideo) {
    SetText(rewardedPlacement_, "Placement: " + s->cardPlacement());
    SetText(rewardedReward_, "Reward: " + LocalPublisherServices::RewardText(s->cardPlacement()));
    if (rewardedProgress_ != nullptr) {
      // 2 s of 5 gives 0.4. The clock can step past the end, so the ratio is capped at 1.
      rewardedProgress_->fillAmount =
          std::min(s->cardSeconds() / LocalPublisherServices::kCardSeconds, 1.0f);
    }
    SetText(rewardedTime_, s->cardFinished()
                               ? "Watched to the end: the reward is yours"
                               : "Watch to the end for the reward: " + seconds + " s left");
    SetText(rewardedCloseCaption_, s->cardFinished() ? "Collect" : "Close X");
  }
  // Refreshed even while the panel is hidden, so it opens with the right captions.
  SetText(consentAdsCaption_,
          std::string("Personalised ads: ") + (s->personalisedAds() ? "On" : "Off"));
  SetText(consentAnalyticsCaption_,
          std::string("Share analytics: ") + (s->analytics() ? "On" : "Off"));
}

void PublisherOverlay::Describe(Report& report) const {
  auto s = services_.lock();
  const bool open = s && s->cardOnScreen();
  // An ad in flight without a waiting card is reported as "None", with an empty placement and 0
  // seconds, the same as when the services are gone.
  report.Field("adCard", CardName(open ? s->card() : LocalPublisherServices::Card::None));
  report.Field("adCardPlacement", open ? s->cardPlacement() : std::string());
  report.Field("adCardSeconds", open ? s->cardSeconds() : 0.0f);
  report.Field("adsPersonalised", s && s->personalisedAds());
  report.Field("analyticsShared", s && s->analytics());
  // From here on the report reads the UI objects, not the services, so it shows what the last Sync
  // left. Card labels keep their last text after a card closes, because Sync rewrites them only
  // while that card is open.
  report.Active("AdBanner", banner_);
  report.Active("CrossPromoBadge", crossPromo_);
  report.Active("InterstitialCard", interstitial_);
  report.Active("InterstitialCloseButton", interstitialClose_);
  report.Active("RewardedCard", rewarded_);
  report.Active("CrossPromoCard", crossPromoCard_);
  report.Active("ConsentPanel", consent_);
  report.Label("InterstitialCountdownText", interstitialCountdown_);
  report.Label("RewardedRewardText", rewardedReward_);
  report.Label("RewardedTimeText", rewardedTime_);
}

}  // namespace pitfolk
