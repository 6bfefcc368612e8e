#pragma once

#include <string_view>

namespace engine {

/// Deepest nesting of arrays and objects in the JSON text (a flat value is 0, `[]` is 1), counting
/// brackets outside strings only. Counting stops once it passes limit, which is then returned as
/// limit + 1. Loaders check it before parsing so that a hostile file nested thousands deep never
/// reaches code that walks a document recursively (dumping a value for a message, comparing).
int JsonNestingDepth(std::string_view text, int limit);

}  // namespace engine
