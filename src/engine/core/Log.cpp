/*
 * Sends each line to standard error, to memory or to both; the echo level filters only the first,
 * so captured lines include quieter ones.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

void Log::Write(LogLevel level, std::string_view text) {
    if (echo_ && level >= echoLevel_) {
        // A string_view need not end in a zero byte, so the length is passed explicitly.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()),
                     text.data());
    }
    if (capture_) {
        lines_.push_back({level, std::string(text)});
    }
}

void Log::SetCapture(bool on) {
    capture_ = on;
    lines_.clear();
}

int Log::CountContaining(std::string_view text) const {
    int count = 0;
    for (const LogLine& line : lines_) {
        if (line.text.find(text) != std::string::npos) {
            ++count;
        }
    }
    return count;
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only for a value outside the enumerators.
    return "?";
}

}  // namespace engine
