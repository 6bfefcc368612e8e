/*
 * Shows an advert at the start and makes room for it in the menu layout. The rows are shifted
 * once, right after the banner is requested; from then on each frame only watches for the menu to
 * go. Without an advertising service the banner stays null and the layout is untouched.
 */
#include "game/ads/BannerAd.h"

#include "engine/ads/AdService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UserInterface.h"

#include <algorithm>
#include <limits>

namespace game {

void BannerAd::OnStart() {
    engine::AdService* service = GetScene().Service<engine::AdService>();
    if (service == nullptr) {
        return;
    }
    service->Initialize({});
    RequestBanner();
}

void BannerAd::RequestBanner() {
    // Dereferenced unchecked, so this may run only after OnStart has found the service.
    engine::AdService& service = *GetScene().Service<engine::AdService>();
    banner = service.CreateBanner(adUnitId, engine::BannerSize::FullWidth,
                                  engine::BannerPosition::Bottom);
    banner->Load(engine::AdRequest{});
    banner->Show();
    KeepRowsClear(banner->Height());
}

void BannerAd::Update() {
    if (bannerHidden || UI == nullptr || UI->StartMenu == nullptr ||
        UI->StartMenu->ActiveInHierarchy()) {
        return;
    }
    if (banner != nullptr) {
        banner->Hide();
    }
    // Set even when there is no banner, so later frames return at once.
    bannerHidden = true;
}

void BannerAd::KeepRowsClear(float bannerHeight) {
    if (bannerHeight <= 0.0f) {
        return;
    }
    // Screen pixels throughout; a row moves by whole reference pixels of its canvas.
    float floor = bannerHeight;
    for (const std::vector<engine::GameObject*>& row : bottomRows) {
        // The extremes start inverted, so a row without a single usable rectangle keeps bottom
        // above top and is recognised below.
        float bottom = std::numeric_limits<float>::max();
        float top = std::numeric_limits<float>::lowest();
        float scale = 1.0f;
        for (const engine::GameObject* widget : row) {
            const auto* rect = widget ? widget->GetComponent<engine::RectTransform>() : nullptr;
            if (rect == nullptr) {
                continue;
            }
            const engine::Rect r = rect->ScreenRect();
            bottom = std::min(bottom, r.min.y);
            top = std::max(top, r.max.y);
            if (const engine::Canvas* canvas = rect->GetCanvas()) {
                scale = canvas->ScaleFactor();
            }
        }
        if (bottom > top) {
            continue;  // an empty row
        }
        const float wanted = floor + rowGap * scale;
        // Stopping here relies on the rows being listed from the lowest up.
        if (bottom >= wanted) {
            break;  // this row is clear, and so is everything above it
        }
        // Screen distance becomes reference pixels. With a banner of 100, a gap of 8 and scale 2,
        // wanted is 116; a row from 40 to 90 is lifted by 76 / 2 = 38.
        const float lift = (wanted - bottom) / scale;
        for (engine::GameObject* widget : row) {
            if (auto* rect = widget ? widget->GetComponent<engine::RectTransform>() : nullptr) {
                rect->SetAnchoredPosition(rect->AnchoredPosition() + engine::Vec2{0.0f, lift});
            }
        }
        // The row's new top is worked out in screen pixels: 90 + 76 = 166 in that example, so the
        // next row must start at 182.
        floor = top + (wanted - bottom);
    }
}

}  // namespace game
