#pragma once

#include <vector>

namespace com::vantrel::models::collision {

// The simple-collision mask of a tile layer: which cells are solid. The masks' collision tests come with
// the simple collision system.
class Grid {
public:
    // Pixels; throws "Illegal Grid, sizes cannot be 0." when any size is 0.
    Grid(int width, int height, int cellWidth, int cellHeight, int x = 0, int y = 0);

    // Cells outside the grid are ignored.
    void setTile(int column, int row, bool solid);
    bool getTile(int column, int row) const;

    int width;
    int height;
    int cellWidth;
    int cellHeight;
    int x;
    int y;
    int columns;
    int rows;

private:
    std::vector<bool> m_cells;
};

} // namespace com::vantrel::models::collision
