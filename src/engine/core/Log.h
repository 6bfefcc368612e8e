#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Severity of a log line.
enum class LogLevel { Debug, Info, Warning, Error };

/// One captured log line.
struct LogLine {
    LogLevel level;
    std::string text;
};

/// The console of a scene: lines at or above the echo level go to standard error; tests can
/// capture every line and read them back.
class Log {
public:
    /// Writes a line at the given level.
    void Write(LogLevel level, std::string_view text);
    void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }

    /// Lines below this level are not echoed to standard error (they are still captured).
    void SetEchoLevel(LogLevel level) { echoLevel_ = level; }
    /// Turns echoing to standard error on or off.
    void SetEcho(bool on) { echo_ = on; }
    /// Starts or stops keeping lines in memory; starting clears what was kept.
    void SetCapture(bool on);
    /// The kept lines, oldest first.
    const std::vector<LogLine>& Lines() const { return lines_; }
    /// How many kept lines contain text.
    int CountContaining(std::string_view text) const;
    /// Forgets the kept lines.
    void ClearCaptured() { lines_.clear(); }

    /// Name of a level as printed: "debug", "info", "warning", "error".
    static const char* LevelName(LogLevel level);

private:
    LogLevel echoLevel_ = LogLevel::Info;
    bool echo_ = true;
    bool capture_ = false;
    std::vector<LogLine> lines_;
};

}  // namespace engine
