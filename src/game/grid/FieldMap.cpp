/*
 * Builds grids of field records that need no scene, and converts them from and to text. The
 * constructor makes all records in one block and fills a grid of pointers into it; Parse checks
 * every row before it constructs a map, so a faulty text never yields a partial one. ToText writes
 * the same two characters that Parse accepts, so its output can be read back while the map is
 * within kMaxFields.
 */
#include "game/grid/FieldMap.h"

#include <cassert>
#include <cstdio>
#include <istream>
#include <vector>

namespace game {
namespace {

// A character of a map as a message shows it: control bytes by name or number, not raw.
std::string Shown(char c) {
    if (c == '\0') {
        return "a NUL byte";
    }
    // Plain char may be signed, so a byte like 0xe9 could be negative; as unsigned it compares and
    // prints as 0xe9.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7f) {
        char text[16];
        std::snprintf(text, sizeof text, "byte 0x%02x", byte);
        return text;
    }
    return std::string("'") + c + "'";
}

}  // namespace

FieldMap::FieldMap(int rows, int columns)
    : fields_(new FieldInfo[static_cast<std::size_t>(rows) * columns]), grid_(rows, columns) {
    assert(rows >= 1 && columns >= 1);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Row-major position: with 10 columns, row 2, column 3 is record 23.
            FieldInfo& field = fields_[static_cast<std::size_t>(row) * columns + column];
            field.heightIndex = row;
            field.widthIndex = column;
            // Rows count downwards while world y grows upwards, so row 2, column 3 stands at (3,
            // -2).
            field.fieldWorldPos = {static_cast<float>(column), -static_cast<float>(row)};
            grid_(row, column) = &field;
        }
    }
}

std::optional<FieldMap> FieldMap::Parse(std::istream& in, std::string& error) {
    std::vector<std::string> lines;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Accepts Windows line ends, whose carriage return getline leaves in the line.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // A blank line is a fault even at the end of the text, but a single final newline is fine,
        // since getline yields no extra line for it.
        if (line.empty()) {
            error = "line " + std::to_string(number) + ": empty row";
            return std::nullopt;
        }
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] != '.' && line[i] != '#') {
                error = "line " + std::to_string(number) + ": column " + std::to_string(i) +
                        " is " + Shown(line[i]) + ", expected '.' (free) or '#' (occupied)";
                return std::nullopt;
            }
        }
        // The first row sets the width that all later rows must match.
        if (!lines.empty() && line.size() != lines.front().size()) {
            error = "line " + std::to_string(number) + ": " + std::to_string(line.size()) +
                    " columns where the first row has " + std::to_string(lines.front().size());
            return std::nullopt;
        }
        // Checked as the map grows, so a huge one is refused before its fields are made.
        if (static_cast<double>(lines.size() + 1) * static_cast<double>(line.size()) >
            static_cast<double>(kMaxFields)) {
            error = "line " + std::to_string(number) + ": the map has more than " +
                    std::to_string(kMaxFields) + " fields (" + std::to_string(line.size()) +
                    " columns by " + std::to_string(lines.size() + 1) + " rows so far)";
            return std::nullopt;
        }
        lines.push_back(line);
    }
    if (lines.empty()) {
        error = "line 1: the map has no rows";
        return std::nullopt;
    }
    FieldMap map(static_cast<int>(lines.size()), static_cast<int>(lines.front().size()));
    for (int row = 0; row < map.Rows(); ++row) {
        for (int column = 0; column < map.Columns(); ++column) {
            map.At(row, column).occupied =
                lines[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] == '#';
        }
    }
    return map;
}

std::string FieldMap::ToText() const {
    std::string text;
    // The extra column is room for each row's newline.
    text.reserve(static_cast<std::size_t>(Rows()) * (Columns() + 1));
    for (int row = 0; row < Rows(); ++row) {
        for (int column = 0; column < Columns(); ++column) {
            text += At(row, column).occupied ? '#' : '.';
        }
        text += '\n';
    }
    return text;
}

}  // namespace game
