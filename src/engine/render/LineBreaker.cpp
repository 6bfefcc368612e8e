/*
 * Splits text at newlines, then fills each paragraph's lines greedily: as many whole words as fit,
 * or single characters when the first word is too wide. Widths come from the caller's measure,
 * called on the whole candidate line and not summed word by word.
 */
#include "engine/render/LineBreaker.h"

namespace engine {
namespace {

std::string_view TrimEnd(std::string_view text) {
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// Bytes in the UTF-8 character that starts at text[at] (1 for a stray continuation byte).
std::size_t CharacterLength(std::string_view text, std::size_t at) {
    // Continuation bytes have the form 10xxxxxx, so the count runs until a byte that starts a new
    // character.
    std::size_t length = 1;
    while (at + length < text.size() &&
           (static_cast<unsigned char>(text[at + length]) & 0xC0u) == 0x80u) {
        ++length;
    }
    return length;
}

void BreakParagraph(std::string_view paragraph, int width, const LineBreaker::Measure& measure,
                    std::vector<std::string>& lines) {
    std::size_t start = 0;
    for (;;) {
        // Trailing spaces are dropped before measuring, so they cannot force another line.
        const std::string_view rest = TrimEnd(paragraph.substr(start));
        if (measure(rest) <= width) {
            lines.emplace_back(rest);
            return;
        }
        // The most whole words from start that fit.
        std::size_t end = std::string_view::npos;
        for (std::size_t i = start + 1; i < paragraph.size(); ++i) {
            // Candidates are the first space after each word. At one pixel per byte and width 5,
            // "aa bb cc" fits at 2 and 5, giving "aa bb" and then "cc".
            if (paragraph[i] != ' ' || paragraph[i - 1] == ' ') {
                continue;
            }
            if (measure(paragraph.substr(start, i - start)) > width) {
                break;
            }
            end = i;
        }
        if (end == std::string_view::npos) {
            // The first word alone is too wide: as many of its letters as fit, at least one.
            end = start + CharacterLength(paragraph, start);
            while (end < paragraph.size() && paragraph[end] != ' ') {
                const std::size_t next = end + CharacterLength(paragraph, end);
                if (measure(paragraph.substr(start, next - start)) > width) {
                    break;
                }
                end = next;
            }
        }
        lines.emplace_back(paragraph.substr(start, end - start));
        start = end;
        while (start < paragraph.size() && paragraph[start] == ' ') {
            ++start;
        }
        if (start >= paragraph.size()) {
            return;
        }
    }
}

}  // namespace

std::vector<std::string> LineBreaker::Break(std::string_view text, int width,
                                            const Measure& measure) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t newline = text.find('\n', start);
        const std::string_view paragraph = text.substr(
            start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
        // An empty paragraph still yields a line, which keeps blank lines in the text.
        if (width <= 0 || paragraph.empty()) {
            lines.emplace_back(paragraph);
        } else {
            BreakParagraph(paragraph, width, measure, lines);
        }
        if (newline == std::string_view::npos) {
            return lines;
        }
        start = newline + 1;
    }
}

}  // namespace engine
