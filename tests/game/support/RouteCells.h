#pragma once

#include "game/grid/FieldInfo.h"

#include <utility>
#include <vector>

namespace testsupport {

/// A route written as [row, column] pairs, for readable expectations.
using Cells = std::vector<std::pair<int, int>>;

inline Cells CellsOf(const std::vector<game::FieldInfo*>& route) {
    Cells cells;
    for (const game::FieldInfo* field : route) {
        cells.emplace_back(field->heightIndex, field->widthIndex);
    }
    return cells;
}

}  // namespace testsupport
