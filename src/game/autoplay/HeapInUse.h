#pragma once

#include <cstddef>

namespace game {

/// Bytes the program holds on its heap right now: the allocator's count of bytes handed out and
/// not yet freed (the sanitizer's allocator in a sanitizer build). For soak checks that memory
/// does not grow from run to run; 0 where the allocator cannot tell.
std::size_t HeapInUse();

}  // namespace game
