#pragma once

#include "engine/ads/AdService.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSystem.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace testsupport {

/// How the next shown video ends.
enum class VideoOutcome { Watched, ClosedEarly, FailsToShow };

/// An advertising service for tests that keeps the service's contract where the game relies on
/// it: events are queued and delivered only at the frame's event point (or by Deliver), a
/// destroyed advert's events are dropped, a watched video reports its reward before closing, and
/// a shown advert is used up. Only rewarded videos are served; a shown video stays on screen until
/// the test ends it.
class FakeAdService : public engine::AdService {
public:
    /// Whether loads succeed, and how the next Show ends.
    bool fill = true;
    VideoOutcome outcome = VideoOutcome::Watched;
    int loads = 0;
    int shows = 0;
    std::string lastAdUnitId;

    void Initialize(std::function<void()> onComplete) override {
        if (onComplete) {
            queue_.push_back(std::move(onComplete));
        }
    }
    std::unique_ptr<engine::BannerView> CreateBanner(const std::string&, engine::BannerSize,
                                                     engine::BannerPosition) override {
        return nullptr;
    }
    std::unique_ptr<engine::InterstitialAd> CreateInterstitial(const std::string&) override {
        return nullptr;
    }
    std::unique_ptr<engine::RewardedAd> CreateRewardedAd(const std::string& adUnitId) override {
        lastAdUnitId = adUnitId;
        return std::make_unique<Video>(*this);
    }
    bool FullScreenShowing() const override { return false; }

    /// Delivers every queued event, in order (events queued meanwhile wait for the next call).
    void Deliver() {
        std::deque<std::function<void()>> now;
        now.swap(queue_);
        for (auto& event : now) {
            event();
        }
    }
    bool Pending() const { return !queue_.empty(); }
    /// True from a Show that put a video on screen until EndVideo.
    bool Playing() const { return playing_ != nullptr; }
    /// The video on screen ends now (its events come at the next event point).
    void EndVideo() {
        if (playing_ != nullptr) {
            Video* video = playing_;
            playing_ = nullptr;
            video->End();
        }
    }

    /// Hands the service to scene and delivers its events at each frame's event point.
    void Attach(engine::Scene& scene) {
        scene.SetService<engine::AdService>(this);
        scene.System<Pump>().service = this;
    }

private:
    struct Pump : engine::SceneSystem {
        explicit Pump(engine::Scene&) {}
        void EventPhase() override {
            if (service != nullptr) {
                service->Deliver();
            }
        }
        FakeAdService* service = nullptr;
    };

    class Video : public engine::RewardedAd {
    public:
        explicit Video(FakeAdService& owner) : owner_(owner) {}
        ~Video() override {
            *alive_ = false;
            if (owner_.playing_ == this) {
                owner_.playing_ = nullptr;
            }
        }

        void Load(const engine::AdRequest&) override {
            ++owner_.loads;
            const bool fill = owner_.fill;
            Later([this, fill] {
                if (fill) {
                    loaded_ = true;
                    if (onLoaded)
                        onLoaded();
                } else if (onFailedToLoad) {
                    onFailedToLoad({engine::AdErrorCode::NoFill, "no fill"});
                }
            });
        }
        bool IsLoaded() const override { return loaded_; }
        void Show() override {
            ++owner_.shows;
            if (!loaded_) {
                Later([this] {
                    if (onFailedToShow)
                        onFailedToShow({engine::AdErrorCode::NotReady, "not ready"});
                });
                return;
            }
            loaded_ = false;
            if (owner_.outcome == VideoOutcome::FailsToShow) {
                Later([this] {
                    if (onFailedToShow)
                        onFailedToShow({engine::AdErrorCode::ShowFailed, "failed"});
                });
                return;
            }
            owner_.playing_ = this;
            Later([this] {
                if (onOpening)
                    onOpening();
            });
        }
        /// The video on screen ends as the service's outcome says.
        void End() {
            if (owner_.outcome == VideoOutcome::Watched) {
                Later([this] {
                    if (onEarnedReward)
                        onEarnedReward({"revive", 1.0});
                });
            }
            Later([this] {
                if (onClosed)
                    onClosed();
            });
        }

    private:
        void Later(std::function<void()> event) {
            owner_.queue_.push_back([alive = alive_, event = std::move(event)] {
                if (*alive) {
                    event();
                }
            });
        }
        FakeAdService& owner_;
        std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
        bool loaded_ = false;
    };

    std::deque<std::function<void()>> queue_;
    Video* playing_ = nullptr;
};

}  // namespace testsupport
