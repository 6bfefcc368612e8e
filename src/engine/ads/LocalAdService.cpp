#include "engine/ads/LocalAdService.h"

#include "engine/ads/AdEventPoint.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/core/Color.h"
#include "engine/core/Screen.h"
#include "engine/assets/StringTable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyNavigation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

namespace engine {
namespace {

// Shown when the game hands in no cards of its own; the engine knows nothing of the game to say.
const HouseAdCard kPlainCard{"Advert", "Thanks for playing!"};

// The scene's text under key when its text table has one, else english. The service's own words
// and the cards' texts (which may be keys of the table) go through here, so the cards speak the
// player's language when the program gives its scene a table, and plain English without one.
std::string Word(const Scene* scene, std::string_view key, std::string_view english) {
    return StringTable::TextOr(scene != nullptr ? scene->Service<StringTable>() : nullptr, key,
                               english);
}

// Card layout in reference pixels of the 1080 × 1920 canvas, from its centre: a title band high
// on the card, the text under it, and a foot band with the countdown and the button.
constexpr Vec2 kScreenSize{Canvas::kReferenceWidth, Canvas::kReferenceHeight};
constexpr Vec2 kBandSize{900.0f, 200.0f};
constexpr float kTitleY = 220.0f;
constexpr float kBodyY = -10.0f;
constexpr float kFootY = -785.0f;
constexpr Vec2 kButtonSize{384.0f, 144.0f};
constexpr float kBannerReferenceHeight = Canvas::kReferenceHeight * LocalAdService::kBannerShare;

constexpr std::uint32_t kBackdropHex = 0x0d141c;
constexpr std::uint32_t kCardRimHex = 0xf4e9c8;
constexpr std::uint32_t kCardHex = 0x2f7d4a;
constexpr std::uint32_t kInkHex = 0x1d2733;
constexpr std::uint32_t kButtonHex = 0xf2b233;
constexpr std::uint32_t kStripHex = 0xf4e9c8;

// What the cards and the banner say comes from the game (and may be translated): every text
// shrinks to fit its box, to two thirds of its size at most, and the one-line ones never wrap.
constexpr float kSmallestShare = 2.0f / 3.0f;

Text& AddText(GameObject& object, const std::string& value, float size, std::uint32_t colour,
              bool bold, bool wrap = false) {
    Text& text = object.AddComponent<Text>(value, size);
    text.bold = bold;
    text.color = Color::Hex(colour);
    text.wrap = wrap;
    text.minFontSize = std::round(size * kSmallestShare);
    return text;
}

Image& AddPlate(Scene& scene, const std::string& name, GameObject* parent, Vec2 position, Vec2 size,
                std::uint32_t colour, Vec2 anchor = {0.5f, 0.5f}) {
    RectTransform& rect = RectTransform::Create(scene, name, parent, position, size, anchor);
    Image& image = rect.Object().AddComponent<Image>();
    image.color = Color::Hex(colour);
    image.raycastTarget = false;
    return image;
}

void Outline(Text& text) {
    text.effect = TextEffect::Outline;
    text.effectColor = Color::Hex(kInkHex);
    text.effectSize = text.fontSize >= 60.0f ? 6.0f : 4.0f;
}

std::string WholeSeconds(double seconds) {
    return std::to_string(static_cast<int>(std::ceil(std::max(seconds, 0.0))));
}

}  // namespace

// --- Advert objects ------------------------------------------------------------------------------

class LocalAdService::Banner final : public BannerView {
public:
    Banner(LocalAdService& service, std::string adUnitId)
        : service_(service), owner_(service.NewOwner()), adUnitId_(std::move(adUnitId)) {}
    ~Banner() override {
        service_.Drop(owner_);
        service_.RemoveObject(strip_);
    }

    void Load(const AdRequest&) override {
        if (loading_) {
            return;
        }
        loading_ = true;
        auto [error, delay] = service_.DecideLoad(AdKind::Banner, adUnitId_);
        service_.Post(owner_, delay, [this, error = std::move(error)] {
            loading_ = false;
            if (error) {
                loaded_ = false;
                Refresh();
                if (auto handler = onFailedToLoad) {
                    handler(*error);
                }
                return;
            }
            loaded_ = true;
            Refresh();
            if (auto handler = onLoaded) {
                handler();
            }
        });
    }
    void Show() override {
        wanted_ = true;
        Refresh();
    }
    void Hide() override {
        wanted_ = false;
        Refresh();
    }
    bool Showing() const override {
        const GameObject* strip = service_.scene_ ? service_.scene_->LiveObject(strip_) : nullptr;
        return strip != nullptr && strip->ActiveSelf();
    }
    float Height() const override {
        if (service_.settings_.fill == AdFill::Off || service_.settings_.fill == AdFill::NoFill) {
            return 0.0f;
        }
        const Scene* scene = service_.scene_;
        const Screen* screen = scene != nullptr ? scene->Service<Screen>() : nullptr;
        const float width = static_cast<float>(screen ? screen->width : Screen::kDefaultWidth);
        const float height = static_cast<float>(screen ? screen->height : Screen::kDefaultHeight);
        const float scale =
            std::min(width / Canvas::kReferenceWidth, height / Canvas::kReferenceHeight);
        return kBannerReferenceHeight * scale;
    }

private:
    // Drawn while loaded and wanted; a strip is made for the first advert and kept.
    void Refresh() {
        if (service_.scene_ == nullptr) {
            return;
        }
        GameObject* strip = service_.scene_->LiveObject(strip_);
        const bool drawn = loaded_ && wanted_;
        if (strip == nullptr && drawn) {
            strip = service_.BuildStrip(service_.NextCard());
            strip_ = strip->Id();
        }
        if (strip != nullptr) {
            strip->SetActive(drawn);
        }
    }

    LocalAdService& service_;
    std::uint64_t owner_;
    std::string adUnitId_;
    ObjectId strip_;
    bool loading_ = false;
    bool loaded_ = false;
    bool wanted_ = false;
};

// What an interstitial and a rewarded video share; the service drives the show.
class LocalAdService::FullScreen {
public:
    FullScreen(LocalAdService& owningService, FullScreenAd& advert, RewardedAd* video,
               AdKind advertKind, std::string unitId)
        : service(owningService),
          ad(advert),
          rewarded(video),
          kind(advertKind),
          owner(owningService.NewOwner()),
          adUnitId(std::move(unitId)) {}
    ~FullScreen() { service.Forget(*this); }
    FullScreen(const FullScreen&) = delete;
    FullScreen& operator=(const FullScreen&) = delete;

    void Load() {
        if (loading || loaded) {
            return;
        }
        loading = true;
        auto [error, delay] = service.DecideLoad(kind, adUnitId);
        service.Post(owner, delay, [this, error = std::move(error)] {
            loading = false;
            if (error) {
                if (auto handler = ad.onFailedToLoad) {
                    handler(*error);
                }
                return;
            }
            loaded = true;
            if (auto handler = ad.onLoaded) {
                handler();
            }
        });
    }
    void Show() { service.RequestShow(*this); }
    void FailToShow(AdErrorCode code, std::string message) {
        service.Post(owner, 0.0, [this, error = AdError{code, std::move(message)}] {
            if (auto handler = ad.onFailedToShow) {
                handler(error);
            }
        });
    }

    LocalAdService& service;
    FullScreenAd& ad;
    RewardedAd* rewarded;
    AdKind kind;
    std::uint64_t owner;
    std::string adUnitId;
    bool loading = false;
    bool loaded = false;
};

namespace {

template <class Base>
class LocalFullScreenAd final : public Base {
public:
    LocalFullScreenAd(LocalAdService& service, AdKind kind, std::string adUnitId)
        : state_(service, *this, Rewarded(), kind, std::move(adUnitId)) {}

    void Load(const AdRequest&) override { state_.Load(); }
    bool IsLoaded() const override { return state_.loaded; }
    void Show() override { state_.Show(); }

private:
    RewardedAd* Rewarded() {
        if constexpr (std::is_same_v<Base, RewardedAd>) {
            return this;
        } else {
            return nullptr;
        }
    }
    LocalAdService::FullScreen state_;
};

}  // namespace

// --- The service ---------------------------------------------------------------------------------

LocalAdService::LocalAdService(LocalAdSettings settings) : settings_(std::move(settings)) {}

// The scene is gone by now (the service outlives it), so nothing of it is touched.
LocalAdService::~LocalAdService() = default;

void LocalAdService::Attach(Scene& scene) {
    scene_ = &scene;
    scene.SetService<AdService>(this);
    scene.System<AdEventPoint>().deliver = [this] { DeliverEvents(); };
}

void LocalAdService::Initialize(std::function<void()> onComplete) {
    // The house adverts need no start-up; the call still completes asynchronously. The callback
    // has no owner to be dropped with, so it is one of the service's own.
    if (onComplete) {
        Post(0, 0.0, std::move(onComplete));
    }
}

std::unique_ptr<BannerView> LocalAdService::CreateBanner(const std::string& adUnitId, BannerSize,
                                                         BannerPosition) {
    // Only the full-width bottom strip is drawn; the house banner has one size and place.
    return std::make_unique<Banner>(*this, adUnitId);
}

std::unique_ptr<InterstitialAd> LocalAdService::CreateInterstitial(const std::string& adUnitId) {
    return std::make_unique<LocalFullScreenAd<InterstitialAd>>(*this, AdKind::Interstitial,
                                                               adUnitId);
}

std::unique_ptr<RewardedAd> LocalAdService::CreateRewardedAd(const std::string& adUnitId) {
    return std::make_unique<LocalFullScreenAd<RewardedAd>>(*this, AdKind::Rewarded, adUnitId);
}

bool LocalAdService::FullScreenShowing() const {
    return showing_.has_value();
}

void LocalAdService::QueueLoad(AdKind kind, LoadOutcome outcome, double delaySeconds) {
    scriptedLoads_[kind].emplace_back(outcome, std::max(delaySeconds, 0.0));
}

void LocalAdService::QueueShow(AdKind kind, ShowOutcome outcome) {
    scriptedShows_[kind].push_back(outcome);
}

void LocalAdService::Post(std::uint64_t owner, double delaySeconds, std::function<void()> fire) {
    events_.push_back({owner, nextSequence_++, clock_ + delaySeconds, std::move(fire)});
}

void LocalAdService::Drop(std::uint64_t owner) {
    std::erase_if(events_, [owner](const Event& event) { return event.owner == owner; });
}

std::pair<std::optional<AdError>, double> LocalAdService::DecideLoad(AdKind kind,
                                                                     const std::string& adUnitId) {
    if (adUnitId.empty()) {
        return {AdError{AdErrorCode::InvalidRequest, "the ad-unit identifier is empty"}, 0.0};
    }
    auto& scripted = scriptedLoads_[kind];
    if (!scripted.empty()) {
        const auto [outcome, delay] = scripted.front();
        scripted.pop_front();
        switch (outcome) {
            case LoadOutcome::Loaded:
                return {std::nullopt, delay};
            case LoadOutcome::NoFill:
                return {AdError{AdErrorCode::NoFill, "no advert to show"}, delay};
            case LoadOutcome::NetworkError:
                return {AdError{AdErrorCode::Network, "the request did not get through"}, delay};
        }
    }
    if (settings_.fill == AdFill::NoFill || settings_.fill == AdFill::Off) {
        return {AdError{AdErrorCode::NoFill, "no advert to show"}, settings_.latencySeconds};
    }
    return {std::nullopt, settings_.latencySeconds};
}

const HouseAdCard& LocalAdService::NextCard() {
    if (settings_.cards.empty()) {
        return kPlainCard;
    }
    const HouseAdCard& card = settings_.cards[nextCard_ % settings_.cards.size()];
    ++nextCard_;
    return card;
}

void LocalAdService::DeliverEvents() {
    if (scene_ == nullptr) {
        return;
    }
    clock_ += scene_->Clock().UnscaledDeltaTime();
    ++eventPoints_;
    ReleaseInputWhenLifted();
    Tick();
    // Only what was queued before this point goes out now: events a handler causes wait for the
    // next frame, so a handler never runs inside another and the loop always ends.
    const std::uint64_t last = nextSequence_;
    for (;;) {
        auto due = std::find_if(events_.begin(), events_.end(), [&](const Event& event) {
            return event.sequence < last && event.dueAt <= clock_ + 1e-9;
        });
        if (due == events_.end()) {
            break;
        }
        // Taken out first: the handler may destroy advert objects, and so drop events.
        std::function<void()> fire = std::move(due->fire);
        events_.erase(due);
        fire();
    }
}

// --- Full-screen adverts -------------------------------------------------------------------------

void LocalAdService::RequestShow(FullScreen& ad) {
    if (!ad.loaded) {
        ad.FailToShow(AdErrorCode::NotReady, "no advert has loaded");
        return;
    }
    if (showing_) {
        ad.FailToShow(AdErrorCode::AlreadyShowing, "another advert is up");
        return;
    }
    ad.loaded = false;
    Showing show;
    show.ad = &ad;
    auto& scripted = scriptedShows_[ad.kind];
    if (!scripted.empty()) {
        show.outcome = scripted.front();
        scripted.pop_front();
    } else if (settings_.fill == AdFill::FailShow) {
        show.outcome = ShowOutcome::FailToShow;
    }
    showing_ = show;
    Post(ad.owner, 0.0, [this] { Open(); });
}

void LocalAdService::Open() {
    FullScreen& ad = *showing_->ad;
    if (showing_->outcome == ShowOutcome::FailToShow) {
        showing_.reset();
        if (auto handler = ad.ad.onFailedToShow) {
            handler(AdError{AdErrorCode::ShowFailed, "the advert could not be put on the screen"});
        }
        return;
    }
    showing_->opened = true;
    showing_->openedAt = clock_;
    showing_->openedAtPoint = eventPoints_;
    ++opened_;
    // The ring leaves whatever lies under the backdrop; the card's button takes it once shown if
    // the player came here by keys.
    KeyNavigation& keys = scene_->System<KeyNavigation>();
    showing_->keysLast = keys.KeysUsedLast();
    keys.SetFocus(nullptr);
    Hold(true);
    BuildCard(NextCard(), ad.rewarded != nullptr);
    Tick();
    // A scripted ending comes at the next event point, as a player's tap would.
    showing_->scriptedDue = showing_->outcome.has_value();
    if (auto handler = ad.ad.onOpening) {
        handler();
    }
}

void LocalAdService::Tick() {
    if (!showing_ || !showing_->opened || showing_->closing) {
        return;
    }
    Showing& show = *showing_;
    if (show.scriptedDue) {
        Finish(*show.outcome == ShowOutcome::Completed);
        return;
    }
    const double elapsed = clock_ - show.openedAt;
    const bool rewarded = show.ad->rewarded != nullptr;
    if (rewarded && !show.rewardGiven && elapsed + 1e-9 >= kRewardAfterSeconds) {
        show.rewardGiven = true;
        RewardedAd* video = show.ad->rewarded;
        Post(show.ad->owner, 0.0, [video] {
            if (auto handler = video->onEarnedReward) {
                handler(AdReward{"revive", 1.0});
            }
        });
    }
    const bool canClose = rewarded || elapsed + 1e-9 >= kCloseAfterSeconds;
    if (show.countdown != nullptr) {
        if (rewarded) {
            show.countdown->text =
                show.rewardGiven
                    ? Word(scene_, "ads.rewardEarned", "Reward earned!")
                    : StringTable::Format(Word(scene_, "ads.rewardIn", "Reward in {0} s"),
                                          WholeSeconds(kRewardAfterSeconds - elapsed));
        } else {
            show.countdown->text =
                canClose ? ""
                         : StringTable::Format(Word(scene_, "ads.closeIn", "Close in {0} s"),
                                               WholeSeconds(kCloseAfterSeconds - elapsed));
        }
    }
    if (show.buttonLabel != nullptr) {
        show.buttonLabel->text = show.rewardGiven ? Word(scene_, "ads.collect", "Collect")
                                                  : Word(scene_, "ads.close", "Close");
    }
    if (show.button != nullptr) {
        show.button->SetActive(canClose);
    }
    if (show.outcome || TakeKeys(canClose) || !canClose) {
        return;
    }
    const Input* input = scene_->Service<Input>();
    const std::optional<Rect> button = CloseButtonRect();
    if (input == nullptr || !button) {
        return;
    }
    for (const Touch& touch : input->AllTouches()) {
        if (touch.phase == TouchPhase::Began && button->Contains(touch.position)) {
            Finish(show.rewardGiven);
            return;
        }
    }
}

bool LocalAdService::TakeKeys(bool canClose) {
    Showing& show = *showing_;
    const Input* input = scene_->Service<Input>();
    if (input == nullptr) {
        return false;
    }
    for (const Touch& touch : input->AllTouches()) {
        if (touch.phase == TouchPhase::Began) {
            show.keysLast = false;
        }
    }
    // The key that pressed the button which showed the card went down in this same frame.
    const bool afterOpening = eventPoints_ != show.openedAtPoint;
    auto down = [&](Key key) { return afterOpening && input->KeyDownWhileWithheld(key); };
    const bool press = down(Key::Return) || down(Key::KeypadEnter) || down(Key::Space);
    const bool back = down(Key::Escape) || down(Key::Back);
    const bool move =
        down(Key::Tab) || down(Key::Left) || down(Key::Right) || down(Key::Up) || down(Key::Down);
    if (press || back || move) {
        show.keysLast = true;
    }

    KeyNavigation& keys = scene_->System<KeyNavigation>();
    Button* button =
        canClose && show.button != nullptr ? show.button->GetComponent<Button>() : nullptr;
    if (button != nullptr && show.keysLast) {
        if (keys.Focused() != button || !keys.RingShown()) {
            keys.SetFocus(button);
        }
    } else if (keys.Focused() != nullptr) {
        keys.SetFocus(nullptr);  // a finger took over, or nothing on the card can be pressed yet
    }

    // Back out of a rewarded video only once that keeps its reward.
    const bool rewarded = show.ad->rewarded != nullptr;
    const bool backCloses = !rewarded || show.rewardGiven;
    if (!canClose || !(press || (back && backCloses))) {
        return false;
    }
    closedByKey_ = true;
    Finish(show.rewardGiven);
    return true;
}

void LocalAdService::Finish(bool completed) {
    if (!showing_ || !showing_->opened || showing_->closing) {
        return;
    }
    Showing& show = *showing_;
    show.closing = true;
    FullScreen& ad = *show.ad;
    if (completed && ad.rewarded != nullptr && !show.rewardGiven) {
        show.rewardGiven = true;
        RewardedAd* video = ad.rewarded;
        Post(ad.owner, 0.0, [video] {
            if (auto handler = video->onEarnedReward) {
                handler(AdReward{"revive", 1.0});
            }
        });
    }
    // The game gets its time, sound and input back before it hears of the close.
    RemoveObject(show.overlay);
    Hold(false);
    Post(ad.owner, 0.0, [this, &ad] {
        showing_.reset();
        if (auto handler = ad.ad.onClosed) {
            handler();
        }
    });
}

void LocalAdService::Forget(FullScreen& ad) {
    Drop(ad.owner);
    if (showing_ && showing_->ad == &ad) {
        if (showing_->opened && !showing_->closing) {
            RemoveObject(showing_->overlay);
            Hold(false);
        }
        showing_.reset();
    }
}

void LocalAdService::Hold(bool held) {
    if (scene_ == nullptr) {
        return;
    }
    scene_->Clock().SetHeld(held);
    if (auto* audio = scene_->Service<AudioBackend>()) {
        audio->SetPaused(PauseReason::kAdvert, held);
    }
    if (auto* input = scene_->Service<Input>()) {
        // The finger that closed the card is still down: the game gets input back once it has
        // lifted, so the tap does not land on whatever lies under the button.
        inputReleasePending_ = !held;
        if (held) {
            input->SetWithheld(true);
        } else {
            ReleaseInputWhenLifted();
        }
    }
}

void LocalAdService::ReleaseInputWhenLifted() {
    Input* input = scene_ != nullptr ? scene_->Service<Input>() : nullptr;
    if (!inputReleasePending_ || input == nullptr || !input->AllTouches().empty()) {
        return;
    }
    if (closedByKey_) {
        closedByKey_ = false;  // the game gets its keys at the next frame's event point
        return;
    }
    inputReleasePending_ = false;
    input->SetWithheld(false);
}

std::optional<Rect> LocalAdService::CloseButtonRect() const {
    if (!showing_ || !showing_->opened || showing_->closing || showing_->button == nullptr ||
        scene_ == nullptr || scene_->LiveObject(showing_->overlay) == nullptr ||
        !showing_->button->ActiveInHierarchy()) {
        return std::nullopt;
    }
    return showing_->button->GetComponent<RectTransform>()->ScreenRect();
}

std::string LocalAdService::CountdownText() const {
    return showing_ && showing_->countdown != nullptr ? showing_->countdown->text : std::string();
}

std::string LocalAdService::ButtonText() const {
    return showing_ && showing_->buttonLabel != nullptr ? showing_->buttonLabel->text
                                                        : std::string();
}

void LocalAdService::RemoveObject(ObjectId id) {
    if (scene_ == nullptr) {
        return;
    }
    if (GameObject* object = scene_->LiveObject(id)) {
        scene_->Destroy(*object);
    }
}

void LocalAdService::BuildCard(const HouseAdCard& card, bool rewarded) {
    Scene& scene = *scene_;
    Canvas& canvas = Canvas::Create(scene, "HouseAdvert");
    canvas.sortingOrder = kCardCanvasOrder;
    GameObject& root = canvas.Object();
    showing_->overlay = root.Id();

    // The backdrop covers the whole screen, letterbox included, and takes every touch meant for
    // what lies under it.
    Image& backdrop =
        AddPlate(scene, "Backdrop", &root, {0.0f, 0.0f},
                 {Canvas::kReferenceWidth * 4.0f, Canvas::kReferenceHeight * 4.0f}, kBackdropHex);
    backdrop.color.a = 0.94f;
    backdrop.raycastTarget = true;

    // The card fills the reference screen: its picture, or plain bands without one.
    GameObject* face = nullptr;
    if (!settings_.cardSprite.empty()) {
        face = &RectTransform::Create(scene, "Card", &root, {0.0f, 0.0f}, kScreenSize).Object();
        face->AddComponent<Image>(settings_.cardSprite).raycastTarget = false;
    } else {
        GameObject& rim = AddPlate(scene, "Card", &root, {0.0f, 0.0f},
                                   kScreenSize - Vec2{40.0f, 40.0f}, kCardRimHex)
                              .Object();
        face =
            &AddPlate(scene, "Face", &rim, {0.0f, 0.0f}, kScreenSize - Vec2{64.0f, 64.0f}, kCardHex)
                 .Object();
        AddPlate(scene, "TitleBand", face, {0.0f, kTitleY}, kBandSize, kInkHex);
        AddPlate(scene, "FootBand", face, {0.0f, kFootY}, kBandSize - Vec2{0.0f, 30.0f}, kInkHex);
    }

    if (rewarded) {
        GameObject& tag =
            RectTransform::Create(scene, "Tag", &root, {-40.0f, 810.0f}, {400.0f, 80.0f}).Object();
        Text& tagText =
            AddText(tag, Word(&scene, "ads.rewardVideo", "Reward video"), 48.0f, 0xffffff, true);
        tagText.horizontalAlign = HorizontalAlign::Left;
        Outline(tagText);
    }

    GameObject& title = RectTransform::Create(scene, "Title", &root, {0.0f, kTitleY},
                                              kBandSize - Vec2{60.0f, 20.0f})
                            .Object();
    Text& titleText = AddText(title, Word(&scene, card.title, card.title), 84.0f, 0xffffff, true);
    Outline(titleText);

    GameObject& body =
        RectTransform::Create(scene, "Text", &root, {0.0f, kBodyY}, {860.0f, 240.0f}).Object();
    Outline(AddText(body, Word(&scene, card.text, card.text), 58.0f, 0xffffff, true, true));

    GameObject& countdown =
        RectTransform::Create(scene, "Countdown", &root, {-200.0f, kFootY}, {460.0f, 120.0f})
            .Object();
    showing_->countdown = &AddText(countdown, "", 52.0f, 0xffffff, true);
    Outline(*showing_->countdown);

    GameObject& button =
        RectTransform::Create(scene, "CloseButton", &root, {230.0f, kFootY}, kButtonSize).Object();
    if (!settings_.buttonSprite.empty()) {
        Image& picture = button.AddComponent<Image>(settings_.buttonSprite);
        picture.raycastTarget = false;
    } else {
        Image& plate = button.AddComponent<Image>();
        plate.color = Color::Hex(kButtonHex);
        plate.raycastTarget = false;
    }
    showing_->button = &button;
    // A widget for the focus ring to go around; the card itself reads the taps and keys.
    button.AddComponent<Button>().onClick = [this] {
        if (showing_) {
            Finish(showing_->rewardGiven);
        }
    };
    GameObject& label =
        RectTransform::Create(scene, "Label", &button, {0.0f, 6.0f}, kButtonSize).Object();
    showing_->buttonLabel =
        &AddText(label, Word(&scene, "ads.close", "Close"), 60.0f, 0xffffff, true);
    Outline(*showing_->buttonLabel);
    button.SetActive(false);
}

GameObject* LocalAdService::BuildStrip(const HouseAdCard& card) {
    Scene& scene = *scene_;
    Canvas& canvas = Canvas::Create(scene, "HouseBanner");
    canvas.sortingOrder = kBannerCanvasOrder;
    GameObject& root = canvas.Object();
    // As wide as the screen: the canvas is centred, so the strip reaches past its sides.
    const float middle = kBannerReferenceHeight * 0.5f;
    GameObject& strip =
        AddPlate(scene, "Strip", &root, {0.0f, middle},
                 {Canvas::kReferenceWidth * 4.0f, kBannerReferenceHeight}, kStripHex, {0.5f, 0.0f})
            .Object();
    // The banner takes its own touches: nothing under it is pressed through it.
    strip.GetComponent<Image>()->raycastTarget = true;
    AddPlate(scene, "Edge", &strip, {0.0f, -2.0f}, {Canvas::kReferenceWidth * 4.0f, 4.0f}, kInkHex,
             {0.5f, 1.0f});
    GameObject& badge = AddPlate(scene, "Badge", &root, {70.0f, middle},
                                 {84.0f, kBannerReferenceHeight - 30.0f}, kButtonHex, {0.0f, 0.0f})
                            .Object();
    GameObject& badgeLabel =
        RectTransform::Create(scene, "Label", &badge, {0.0f, 0.0f}, {84.0f, 60.0f}).Object();
    AddText(badgeLabel, Word(&scene, "ads.badge", "Ad"), 34.0f, kInkHex, true);
    GameObject& line = RectTransform::Create(scene, "Line", &root, {60.0f, middle},
                                             {880.0f, kBannerReferenceHeight}, {0.5f, 0.0f})
                           .Object();
    AddText(line,
            Word(&scene, card.title, card.title) + " \u2013 " + Word(&scene, card.text, card.text),
            36.0f, kInkHex, true, true);
    return &root;
}

}  // namespace engine
