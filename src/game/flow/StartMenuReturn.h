#pragma once

namespace engine {
class Scene;
}

namespace game {

/// The way every finished run goes back to the start menu: through the interstitial advert when
/// its timer says one is due (the advert loads scene 0 when it closes, or at once when none is
/// ready), otherwise by loading scene 0 at the end of this frame.
void ReturnToStartMenu(engine::Scene& scene);

}  // namespace game
