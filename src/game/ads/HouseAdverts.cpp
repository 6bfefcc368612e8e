#include "game/ads/HouseAdverts.h"

namespace game {

std::vector<engine::HouseAdCard> HouseAdverts::Cards() {
    // Keys of the scene's text table: the advert service shows each in the player's language.
    return {
        {"advert.level80.title", "advert.level80.text"},
        {"advert.bone.title", "advert.bone.text"},
        {"advert.prestige.title", "advert.prestige.text"},
        {"advert.glasses.title", "advert.glasses.text"},
        {"advert.revive.title", "advert.revive.text"},
    };
}

engine::LocalAdSettings HouseAdverts::Settings() {
    engine::LocalAdSettings settings;
    settings.cards = Cards();
    settings.cardSprite = "ui/advert_card";
    settings.buttonSprite = "ui/btn_wide_orange";
    return settings;
}

}  // namespace game
