#include "com/vantrel/models/collision/Grid.h"

#include "runtime/Error.h"

namespace com::vantrel::models::collision {

Grid::Grid(int width, int height, int cellWidth, int cellHeight, int x, int y)
    : width(width), height(height), cellWidth(cellWidth), cellHeight(cellHeight), x(x), y(y) {
    if (width == 0 || height == 0 || cellWidth == 0 || cellHeight == 0) {
        throw runtime::TextError("Illegal Grid, sizes cannot be 0.");
    }
    columns = width / cellWidth;
    rows = height / cellHeight;
    m_cells.assign(
        columns > 0 && rows > 0 ? static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows) : 0,
        false);
}

void Grid::setTile(int column, int row, bool solid) {
    if (column < 0 || row < 0 || column >= columns || row >= rows) {
        return;
    }
    m_cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
            static_cast<std::size_t>(column)] = solid;
}

bool Grid::getTile(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns || row >= rows) {
        return false;
    }
    return m_cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                   static_cast<std::size_t>(column)];
}

} // namespace com::vantrel::models::collision
