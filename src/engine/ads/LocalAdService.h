#pragma once

#include "engine/ads/AdService.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Rect.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Scene;
class Text;

/// Whether the house adverts come, as the command line chooses.
enum class AdFill {
    /// Every load is served (after the latency).
    Fill,
    /// Every load ends in no fill.
    NoFill,
    /// Loads are served, but every Show fails.
    FailShow,
    /// Adverts are off: every load ends in no fill and no banner is ever drawn.
    Off,
};

/// One house advert: what the full-screen card and the banner say.
struct HouseAdCard {
    /// The card's title.
    std::string title;
    /// A line or two under it.
    std::string text;
};

/// How the local service behaves.
struct LocalAdSettings {
    AdFill fill = AdFill::Fill;
    /// Real seconds from a Load to its outcome; 0 delivers it at the next event point.
    double latencySeconds = 0.5;
    /// The cards shown in turn; without any, a plain card with the program's name is shown.
    std::vector<HouseAdCard> cards;
    /// Sprite of the full-screen card, drawn over the reference screen with a title band at
    /// 640..840 and a foot band at 1660..1830 reference pixels from the top; empty: plain bands.
    std::string cardSprite;
    /// Sprite of the card's button; empty: a plain plate.
    std::string buttonSprite;
};

/// Which kind of advert a scripted outcome is meant for.
enum class AdKind { Banner, Interstitial, Rewarded };
/// How a scripted load ends.
enum class LoadOutcome { Loaded, NoFill, NetworkError };
/// How a scripted Show ends: it fails, or the advert opens and at the next event point is closed
/// before its reward, or is watched to the end (a rewarded video earns its reward) and closed.
enum class ShowOutcome { FailToShow, ClosedEarly, Completed };

/// The advertising service of the game itself: no network, no account; house adverts for our
/// own levels and tips, drawn by the game above everything. It keeps every rule of AdService.
///
/// A full-screen advert shows a card, its title and a countdown in real time. An interstitial's
/// close button appears after kCloseAfterSeconds. A rewarded video can be closed at any time; at
/// kRewardAfterSeconds it grants its reward and its button turns into "Collect"; closed earlier,
/// it is closed early (onClosed without onEarnedReward). While it is up the game's time is held,
/// the audio is paused under PauseReason::kAdvert, and the game gets no touches or keys (nothing
/// under the backdrop is pressed, and Escape does not reach the game's dialogs). Time and sound
/// come back before the final event; touches and keys once the finger that closed the card has
/// lifted, or the frame after the key that closed it.
///
/// The card is played by keys (and a gamepad, whose A and B arrive as Enter and Escape) as well:
/// once its button shows it takes the scene's focus ring, unless a finger was used last, and Enter
/// or Space presses it. Escape or Back does what the way back out of a screen should: it closes an
/// interstitial once it may be closed, and collects a rewarded video's reward once earned; before
/// that it does nothing on a rewarded video, since closing it early throws the reward away (the
/// button, pressed on purpose, still does that).
///
/// The banner is a strip along the bottom, as wide as the screen and kBannerShare of its height
/// (capped so the screen's controls can stay clear of it; Height reports it).
///
/// Outcomes can be scripted per advert kind (tests): queued outcomes are taken first, one per
/// Load or Show, before the fill setting decides.
///
/// The host owns the service; it must outlive the scene it is attached to (declare it before
/// the host), since advert objects tell it when they go.
class LocalAdService final : public AdService {
public:
    /// Seconds before an interstitial can be closed.
    static constexpr double kCloseAfterSeconds = 5.0;
    /// Seconds a rewarded video must be watched for its reward.
    static constexpr double kRewardAfterSeconds = 15.0;
    /// The banner's height as a share of the screen's height.
    static constexpr float kBannerShare = 0.05f;
    /// Canvas orders of the banner and the full-screen card, above every canvas of the game.
    static constexpr int kBannerCanvasOrder = 1'000'000;
    static constexpr int kCardCanvasOrder = 1'000'001;

    explicit LocalAdService(LocalAdSettings settings = {});
    ~LocalAdService() override;
    LocalAdService(const LocalAdService&) = delete;
    LocalAdService& operator=(const LocalAdService&) = delete;

    /// Becomes scene's AdService and delivers its events at scene's event point; the scene's
    /// clock, Input, Screen and AudioBackend are the ones it holds while an advert is up.
    void Attach(Scene& scene);

    void Initialize(std::function<void()> onComplete) override;
    std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, BannerSize size,
                                             BannerPosition position) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;
    bool FullScreenShowing() const override;

    // --- For tests and the command line ------------------------------------------------------

    /// The next Load of kind ends in outcome, delaySeconds of real time after it.
    void QueueLoad(AdKind kind, LoadOutcome outcome, double delaySeconds = 0.0);
    /// The next accepted Show of kind ends in outcome.
    void QueueShow(AdKind kind, ShowOutcome outcome);
    /// Where the full-screen advert's button can be pressed (screen pixels), while it can.
    std::optional<Rect> CloseButtonRect() const;
    /// The full-screen card's countdown text, empty while none is up.
    std::string CountdownText() const;
    /// The full-screen advert's button text ("Close", "Collect"), empty while none is up.
    std::string ButtonText() const;
    /// How many full-screen adverts have opened so far.
    int OpenedCount() const { return opened_; }
    const LocalAdSettings& Settings() const { return settings_; }
    /// Changes whether adverts come, for loads and shows asked for from now on.
    void SetFill(AdFill fill) { settings_.fill = fill; }

    /// Hands out the events that are due; called at the scene's event point.
    void DeliverEvents();

    class Banner;
    class FullScreen;

private:
    friend class Banner;
    friend class FullScreen;

    struct Event {
        std::uint64_t owner;
        std::uint64_t sequence;
        double dueAt;
        std::function<void()> fire;
    };
    struct Showing {
        FullScreen* ad = nullptr;
        bool opened = false;
        bool closing = false;
        bool rewardGiven = false;
        bool scriptedDue = false;
        std::optional<ShowOutcome> outcome;
        double openedAt = 0.0;
        ObjectId overlay;
        Text* countdown = nullptr;
        Text* buttonLabel = nullptr;
        GameObject* button = nullptr;
        /// The keys were used last: the button holds the focus ring while it shows.
        bool keysLast = false;
        /// The event point at which the card opened.
        std::uint64_t openedAtPoint = 0;
    };

    std::uint64_t NewOwner() { return nextOwner_++; }
    void Post(std::uint64_t owner, double delaySeconds, std::function<void()> fire);
    void Drop(std::uint64_t owner);
    /// How a load of kind for adUnitId ends, and after how long.
    std::pair<std::optional<AdError>, double> DecideLoad(AdKind kind, const std::string& adUnitId);
    const HouseAdCard& NextCard();

    void RequestShow(FullScreen& ad);
    void Open();
    void Tick();
    void Finish(bool completed);
    void Forget(FullScreen& ad);
    void Hold(bool held);
    void ReleaseInputWhenLifted();
    /// Keys and touches on the card: who holds the focus ring, and a key that presses the button.
    /// True when the card was closed.
    bool TakeKeys(bool canClose);
    void BuildCard(const HouseAdCard& card, bool rewarded);
    void RemoveObject(ObjectId id);
    GameObject* BuildStrip(const HouseAdCard& card);

    LocalAdSettings settings_;
    Scene* scene_ = nullptr;
    std::vector<Event> events_;
    std::uint64_t nextSequence_ = 1;
    std::uint64_t nextOwner_ = 1;
    double clock_ = 0.0;
    std::size_t nextCard_ = 0;
    int opened_ = 0;
    std::map<AdKind, std::deque<std::pair<LoadOutcome, double>>> scriptedLoads_;
    std::map<AdKind, std::deque<ShowOutcome>> scriptedShows_;
    std::optional<Showing> showing_;
    bool inputReleasePending_ = false;
    /// A key closed the card this frame: the game must not see it, so input comes back next frame.
    bool closedByKey_ = false;
    /// Event points so far: keys of the frame that opened a card are not the card's.
    std::uint64_t eventPoints_ = 0;
};

}  // namespace engine
