#pragma once

#include "com/vantrel/models/collision/Hitbox.h"

#include <vector>

namespace com::vantrel::models::collision {

// The collision mask of a tile layer: a matrix of cells of one tile size, each solid or empty. The grid
// lies at its parent's position; against a rectangle it takes the rectangle in scene coordinates, the
// terrain actor being at the origin. Its own _width and _height are its size in pixels.
class Grid : public Hitbox {
public:
    static const std::string CLASS;

    // Pixels; throws "Illegal Grid, sizes cannot be 0." when any size is 0. A negative size gives a grid
    // without cells.
    Grid(int width, int height, int tileWidth, int tileHeight, int x = 0, int y = 0);

    // Cells outside the grid are ignored; with usePositions the numbers are pixel positions.
    void setTile(int column = 0, int row = 0, bool solid = true);
    void clearTile(int column = 0, int row = 0) { setTile(column, row, false); }
    // Outside the grid: false.
    bool getTile(int column = 0, int row = 0) const;
    bool checkTile(int column, int row) const;
    // A width or height of 0 or less sets nothing.
    void setRect(int column = 0, int row = 0, int width = 1, int height = 1, bool solid = true);
    void clearRect(int column = 0, int row = 0, int width = 1, int height = 1) {
        setRect(column, row, width, height, false);
    }

    bool collideMask(Mask& other) override;
    bool collideHitbox(Mask& other) override;
    // Pixel tests are not available: traces and reports false.
    bool collidePixelmask(Mask& other);
    // The smaller of the axis's coordinates into point.x, the larger into point.y.
    void squareProjection(const platform::geom::Point& axis, platform::geom::Point& point) const;

    int tileWidth() const { return static_cast<int>(_tile.width); }
    int tileHeight() const { return static_cast<int>(_tile.height); }

    bool usePositions = false;
    int columns;
    int rows;
    platform::geom::Rectangle _tile;

private:
    friend class MaskPlan;
    // What a scan of the cells reads of the grid, taken once for a run of scans.
    struct Cells {
        const unsigned char* data;
        int columns;
        int rows;
        double tileWidth;
        double tileHeight;
        // The tile sizes' exact reciprocals, or 0.
        double reciprocalWidth;
        double reciprocalHeight;
    };
    Cells cells() const;
    // collideHitbox with other's rectangle at (x, y) in the scene, which it writes into the scratch rectangle
    // of the utilities, rect.
    bool meetsAt(const Cells& cells, Hitbox& other, double x, double y, platform::geom::Rectangle& rect);
    // The first solid cell of the cell range covering [x, x + w) by [y, y + h), rows first.
    bool findSolid(double x, double y, double w, double h, int& column, int& row) const;
    static bool findSolid(const Cells& cells, double x, double y, double w, double h, int& column, int& row);
    std::size_t index(int column, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
               static_cast<std::size_t>(column);
    }

    // One byte a cell: the trials read a few cells each, without the bit arithmetic of a packed vector.
    std::vector<unsigned char> m_cells;
    // For a tile size that is a power of two, its reciprocal and the size it was taken of: a position
    // times it is exactly the position divided by the size, without the division's cost.
    double m_reciprocalWidth = 0;
    double m_reciprocalHeight = 0;
    double m_reciprocalOfWidth = 0;
    double m_reciprocalOfHeight = 0;
};

} // namespace com::vantrel::models::collision
