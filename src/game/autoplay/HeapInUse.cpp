#include "game/autoplay/HeapInUse.h"

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer's runtime (its header does not come with every compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__) || defined(__linux__)
#include <malloc.h>
#endif

namespace game {

std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer replaces malloc; glibc's own figures would not see its blocks.
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;  // small blocks in use, plus blocks mapped on their own
#else
    return 0;
#endif
}

}  // namespace game
