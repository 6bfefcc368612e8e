#pragma once

#include <string>
#include <vector>

namespace engine {

/// The user's preferred locales as the system reports them, most preferred first, each as
/// "language" or "language-COUNTRY" ("de", "fr-CA"); empty when the system reports none or cannot
/// be asked. Needs no window or video subsystem.
std::vector<std::string> PreferredLocales();

}  // namespace engine
