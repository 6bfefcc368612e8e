#pragma once

#include "engine/ads/BannerView.h"
#include "engine/core/Behaviour.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class UserInterface;

/// The banner advert along the bottom of the start menu. It starts the advertising service and
/// shows a banner from the start of the scene life; from the first frame the start menu is gone
/// (a run started, or another screen replaced it) the banner is hidden for the rest of the scene
/// life. The banner goes with this behaviour, so a scene load leaves no banner behind.
///
/// The banner never covers a control: on start, the start menu's rows that it would reach are
/// moved up, each just clear of the one below it, the lowest clear of the banner.
class BannerAd : public engine::Behaviour {
public:
    /// The interface whose `StartMenu` decides when the banner goes (scene reference).
    UserInterface* UI = nullptr;
    /// The banner ad-unit identifier (a setting).
    std::string adUnitId;
    /// The start menu's widgets in rows, lowest row first (scene references); a row is moved up
    /// as one.
    std::vector<std::vector<engine::GameObject*>> bottomRows;
    /// Room kept between the banner and a row, and between two rows, in reference pixels.
    float rowGap = 8.0f;
    /// This scene life's banner; null without an advertising service.
    std::unique_ptr<engine::BannerView> banner;

    /// True once the banner has been hidden.
    bool BannerHidden() const { return bannerHidden; }

protected:
    /// Initialises the service (its completion does nothing), then `RequestBanner` at once.
    void OnStart() override;
    /// Hides the banner once the start menu is inactive.
    void Update() override;

private:
    void RequestBanner();
    void KeepRowsClear(float bannerHeight);

    bool bannerHidden = false;
};

}  // namespace game
