#include "game/ads/HouseAdverts.h"

namespace game {

std::vector<engine::HouseAdCard> HouseAdverts::Cards() {
    return {
        {"Level 80 awaits", "From level 80 each level sets its own time to beat the enemies."},
        {"Tip: the bone", "The last enemy drops a bone. Carry it to the dog to win the run."},
        {"17 prestige boxes", "Each win raises your level. How many boxes can you reach?"},
        {"Tip: glasses first", "Collect every rainbow glass to arm your sword, then strike."},
        {"Tip: one revive", "Watch a short video on the game-over screen to play on once."},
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
