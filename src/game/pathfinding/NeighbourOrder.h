#pragma once

#include "game/grid/Array2D.h"
#include "game/grid/FieldInfo.h"

#include <array>
#include <cassert>
#include <cstddef>

namespace game {

/// Cost of a straight step between two fields.
inline constexpr int kStraightStepCost = 10;
/// Cost of a diagonal step between two fields.
inline constexpr int kDiagonalStepCost = 14;

/// One step from a field to a neighbour: the change of row and column and what the step costs.
struct NeighbourStep {
    int rowStep;
    int columnStep;
    int cost;
};

/// The order every search visits a field's neighbours in: right, left, down-right, down-left,
/// up-right, up-left, down, up (down is the next row). Among routes of equal cost the order picks
/// the one taken, so it is written here only.
inline constexpr std::array<NeighbourStep, 8> kNeighbourOrder{{
    {0, 1, kStraightStepCost},
    {0, -1, kStraightStepCost},
    {1, 1, kDiagonalStepCost},
    {1, -1, kDiagonalStepCost},
    {-1, 1, kDiagonalStepCost},
    {-1, -1, kDiagonalStepCost},
    {1, 0, kStraightStepCost},
    {-1, 0, kStraightStepCost},
}};

/// Calls visit(neighbour, stepCost) for each neighbour of field inside grid, in kNeighbourOrder.
/// field must be the grid's entry at its own indices.
template <class Visit>
void ForEachNeighbour(const Array2D<FieldInfo*>& grid, const FieldInfo& field, Visit&& visit) {
    const int rows = grid.Rows();
    const int columns = grid.Columns();
    const int row = field.heightIndex;
    const int column = field.widthIndex;
    assert(grid.Contains(row, column) && grid(row, column) == &field);
    // Row-major storage: a neighbour lies a fixed distance away in the cells.
    FieldInfo* const* here =
        grid.Cells().data() + static_cast<std::ptrdiff_t>(row) * columns + column;
    for (const NeighbourStep& step : kNeighbourOrder) {
        const int nextRow = row + step.rowStep;
        const int nextColumn = column + step.columnStep;
        if (nextRow < 0 || nextRow >= rows || nextColumn < 0 || nextColumn >= columns) {
            continue;
        }
        visit(*here[static_cast<std::ptrdiff_t>(step.rowStep) * columns + step.columnStep],
              step.cost);
    }
}

}  // namespace game
