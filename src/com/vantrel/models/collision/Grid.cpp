/*
 * Builds a matrix of solid and empty cells from pixel sizes, edits it by cell or by pixel
 * position, and tests it against the whole box of another mask's parent. Edits are checked or
 * clipped against columns and rows before index turns them into an offset in m_cells. The box test
 * shifts the other box into the grid's own coordinates and leaves the scan to findSolid.
 */
#include "com/vantrel/models/collision/Grid.h"

#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Groups.h"
#include "com/vantrel/models/collision/Pixelmask.h"
#include "com/vantrel/utils/Utils.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

#include <algorithm>
#include <cmath>

namespace com::vantrel::models::collision {

const std::string Grid::CLASS = "com.vantrel.models.collision.Grid";

namespace {

// Rounds toward zero: with 32-pixel tiles, -5 still falls in cell 0 and -40 gives -1.
int toCell(double position, double size) {
    return static_cast<int>(std::trunc(position / size));
}

// 1 / size when size is a power of two (then v * (1 / size) and v / size round the same exact value),
// else 0.
double exactReciprocal(double size) {
    // frexp returns a fraction of exactly 0.5 in size only for powers of two: 32 is 0.5 * 2^6 and
    // gives 1/32, while 24 is 0.75 * 2^5 and gives 0.
    int exponent = 0;
    return size != 0 && std::fabs(std::frexp(size, &exponent)) == 0.5 ? 1 / size : 0;
}

} // namespace

Grid::Grid(int width, int height, int tileWidth, int tileHeight, int x, int y) {
    _class = &CLASS;
    if (width == 0 || height == 0 || tileWidth == 0 || tileHeight == 0) {
        throw runtime::TextError("Illegal Grid, sizes cannot be 0.");
    }
    // Integer division drops a partial tile at the far edge: 100 pixels of 32-pixel tiles make 3
    // columns.
    columns = width / tileWidth;
    rows = height / tileHeight;
    _tile.setTo(0, 0, tileWidth, tileHeight);
    m_reciprocalOfWidth = _tile.width;
    m_reciprocalOfHeight = _tile.height;
    m_reciprocalWidth = exactReciprocal(_tile.width);
    m_reciprocalHeight = exactReciprocal(_tile.height);
    _x = x;
    _y = y;
    _width = width;
    _height = height;
    groupID = groups::TERRAIN;
    // The Mask and Hitbox entries replace those of the base constructors. The casts hold because a
    // table's tests are run only on the mask that owns the table.
    addCheck(Mask::CLASS, static_cast<Test>(&Grid::collideMask));
    addCheck(Hitbox::CLASS, static_cast<Test>(&Grid::collideHitbox));
    addCheck(Pixelmask::CLASS, static_cast<Test>(&Grid::collidePixelmask));
    // The factors are widened before the product, so a large grid does not overflow int.
    m_cells.assign(
        columns > 0 && rows > 0 ? static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows) : 0, 0);
}

// index does no check of its own: with 4 columns, column 4 of row 0 would address column 0 of row
// 1.
bool Grid::checkTile(int column, int row) const {
    return column >= 0 && column < columns && row >= 0 && row < rows;
}

void Grid::setTile(int column, int row, bool solid) {
    if (usePositions) {
        column = toCell(column, _tile.width);
        row = toCell(row, _tile.height);
    }
    if (checkTile(column, row)) {
        m_cells[index(column, row)] = solid;
    }
}

bool Grid::getTile(int column, int row) const {
    if (usePositions) {
        column = toCell(column, _tile.width);
        row = toCell(row, _tile.height);
    }
    return checkTile(column, row) && m_cells[index(column, row)] != 0;
}

void Grid::setRect(int column, int row, int width, int height, bool solid) {
    if (usePositions) {
        column = toCell(column, _tile.width);
        row = toCell(row, _tile.height);
        width = toCell(width, _tile.width);
        height = toCell(height, _tile.height);
    }
    // Only the part inside the grid has cells to set.
    const int r0 = std::max(row, 0);
    const int c0 = std::max(column, 0);
    // The end is taken from the unclipped start, so column -2 with width 5 sets columns 0 to 2.
    // The sum is widened because it may exceed int.
    const long long r1 = std::min<long long>(static_cast<long long>(row) + height, rows);
    const long long c1 = std::min<long long>(static_cast<long long>(column) + width, columns);
    for (int r = r0; r < r1; ++r) {
        for (int c = c0; c < c1; ++c) {
            m_cells[index(c, r)] = solid;
        }
    }
}

// findSolid and collideHitbox sit with the mask dispatch, where the pairs' tests inline them.

bool Grid::collideMask(Mask& other) {
    const Actor& p = parentOf(*this);
    const Actor& q = parentOf(other);
    platform::geom::Rectangle& rect = *utils::Utils::rect();
    rect.x = q.colX - p.colX;
    rect.y = q.colY - p.colY;
    int column = 0;
    int row = 0;
    return findSolid(rect.x, rect.y, q.cacheWidth, q.cacheHeight, column, row);
}

bool Grid::collidePixelmask(Mask& other) {
    (void)other;
    runtime::trace(
        "Pixelmasks will not work in targets other than flash due to hittest not being implemented in "
        "openfl.");
    return false;
}

// The two arguments must be different objects, since point.x is written before axis is read again.
void Grid::squareProjection(const platform::geom::Point& axis, platform::geom::Point& point) const {
    point.x = std::min(axis.x, axis.y);
    point.y = std::max(axis.x, axis.y);
}

} // namespace com::vantrel::models::collision
