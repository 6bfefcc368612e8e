#include "engine/platform/Locales.h"

#include <SDL.h>

namespace engine {

std::vector<std::string> PreferredLocales() {
    std::vector<std::string> locales;
    SDL_Locale* list = SDL_GetPreferredLocales();
    if (list == nullptr) {
        return locales;
    }
    // The list ends with an entry without a language; a system may name many, a few suffice.
    constexpr int kMaxLocales = 16;
    for (int i = 0; i < kMaxLocales && list[i].language != nullptr; ++i) {
        std::string locale = list[i].language;
        if (list[i].country != nullptr && list[i].country[0] != '\0') {
            locale += "-";
            locale += list[i].country;
        }
        locales.push_back(std::move(locale));
    }
    SDL_free(list);
    return locales;
}

}  // namespace engine
