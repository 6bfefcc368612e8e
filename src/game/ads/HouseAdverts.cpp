/*
 * Supplies the fixed texts and sprite names for the adverts that the local advertising service
 * displays, with Settings bundling the Cards list into one object.
 */
#include "game/ads/HouseAdverts.h"

namespace game {

// Builds a new vector on each call, so changing a returned list does not affect later calls.
std::vector<engine::HouseAdCard> HouseAdverts::Cards() {
    return {
        {"Level 80 awaits", "From level 80 on the clock runs from the start. Can you beat it?"},
        {"Tip: the bone", "The last enemy drops a bone. Carry it to the dog to win the run."},
        {"17 prestige boxes", "Every won run raises your level. How far up the boxes can you go?"},
        {"Tip: glasses first", "Collect every rainbow glass to arm your sword, then strike."},
        {"Tip: one more chance", "Watch a short video on the game-over screen for a revive."},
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
