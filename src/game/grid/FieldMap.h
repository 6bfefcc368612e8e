#pragma once

#include "game/grid/Array2D.h"
#include "game/grid/FieldInfo.h"

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace game {

/// A grid of free-standing field records without scene objects, for tools, tests and
/// benchmarks. Field [row, column] stands at world (column, −row). As text: one line per row,
/// row 0 first, '.' a free field and '#' an occupied one.
class FieldMap {
public:
    /// rows × columns free fields; both at least 1.
    FieldMap(int rows, int columns);

    /// Most fields a parsed map may have: each field record takes some 200 bytes, and the largest
    /// terrain the scene values allow (40 × 40 areas) has 40,000 fields.
    static constexpr int kMaxFields = 250'000;

    /// Reads a text map of at most kMaxFields fields. On a fault returns nothing and sets error to
    /// "line N: what is wrong".
    static std::optional<FieldMap> Parse(std::istream& in, std::string& error);

    int Rows() const { return grid_.Rows(); }
    int Columns() const { return grid_.Columns(); }
    /// The grid the searches take; the pointers stay valid as long as this map, also when moved.
    const Array2D<FieldInfo*>& Grid() const { return grid_; }
    /// The field at [row, column], which must lie inside the map.
    FieldInfo& At(int row, int column) const { return *grid_(row, column); }
    /// The map as text, one line per row, each ending in a newline.
    std::string ToText() const;

private:
    std::unique_ptr<FieldInfo[]> fields_;
    Array2D<FieldInfo*> grid_;
};

}  // namespace game
