#pragma once

#include <cassert>
#include <cstddef>
#include <vector>

namespace game {

/// A rectangular array indexed [row, column], stored row by row. Row 0 is the top row of the
/// grid, column 0 its left column. The shape is fixed at construction.
template <class T>
class Array2D {
public:
    /// An empty array of no rows and no columns.
    Array2D() = default;
    /// rows × columns copies of fill.
    Array2D(int rows, int columns, const T& fill = T{})
        : rows_(rows), columns_(columns), cells_(Index(rows, 0, columns), fill) {
        assert(rows >= 0 && columns >= 0);
    }

    /// Length of dimension 0.
    int Rows() const { return rows_; }
    /// Length of dimension 1.
    int Columns() const { return columns_; }
    /// Rows × columns.
    int Count() const { return rows_ * columns_; }
    /// True when [row, column] lies inside the array.
    bool Contains(int row, int column) const {
        return row >= 0 && row < rows_ && column >= 0 && column < columns_;
    }

    /// The cell at [row, column]; both must lie inside the array.
    T& operator()(int row, int column) {
        assert(Contains(row, column));
        return cells_[Index(row, column, columns_)];
    }
    const T& operator()(int row, int column) const {
        assert(Contains(row, column));
        return cells_[Index(row, column, columns_)];
    }

    /// Every cell in row-major order (row by row, within a row column by column).
    std::vector<T>& Cells() { return cells_; }
    const std::vector<T>& Cells() const { return cells_; }

private:
    // Row-major offset, computed in std::size_t so that no int product can overflow.
    static std::size_t Index(int row, int column, int columns) {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
               static_cast<std::size_t>(column);
    }

    int rows_ = 0;
    int columns_ = 0;
    std::vector<T> cells_;
};

}  // namespace game
