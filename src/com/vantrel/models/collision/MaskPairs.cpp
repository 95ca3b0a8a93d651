// The direct path of the mask dispatch: for two masks of the family's own classes, the test that the
// registered tables would pick, called directly: the simple moves test several pairs per actor and step.
// Forced inlines, with ActorSimple.cpp's: 9 % of BM_SimpleActorsWalkingIntoWalls's colliding pass.
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/GameModel.h"
#include "com/vantrel/models/Groups.h"
#include "com/vantrel/models/collision/Grid.h"
#include "com/vantrel/models/collision/Hitbox.h"
#include "com/vantrel/models/collision/Mask.h"
#include "com/vantrel/models/collision/MaskPlan.h"
#include "com/vantrel/models/collision/Masklist.h"
#include "com/vantrel/models/collision/Pixelmask.h"
#include "com/vantrel/utils/Utils.h"
#include "runtime/Error.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace com::vantrel::models::collision {

namespace {

// a.collideHitbox(b) of the rectangle mask, for the direct paths.
[[gnu::always_inline]] inline bool hitboxesMeet(Hitbox& a, const Hitbox& b) {
    const Actor& p = Mask::parentOf(a);
    const Actor& q = Mask::parentOf(b);
    const double px = p.colX + a._x;
    const double py = p.colY + a._y;
    const double ox = q.colX + b._x;
    const double oy = q.colY + b._y;
    if (px + a._width > ox && py + a._height > oy && ox + b._width > px && oy + b._height > py) {
        a.lastBounds = platform::geom::Rectangle(px, py, a._width, a._height);
        a.lastCheckedMask = &a;
        return true;
    }
    return false;
}

// A position in tiles as a cell index, truncated as std::trunc would, within [-1, count]: a position past
// either end gives the index just outside the grid, which leaves the scan's range as it was and keeps
// the infinities within the int range.
int cellOf(double v, int count) {
    return v <= -1 ? -1 : v >= count ? count : static_cast<int>(v);
}

// The bound of a mask list's member loop, which reads both the count and the members.
int memberCount(const Masklist& list) {
    return std::min(list._count, static_cast<int>(list._masks.size()));
}

} // namespace

// The tests below are kept in one unit with the dispatch, so that the nested calls of a pair's test can be
// inlined into each other.

void Mask::noParent() {
    throw runtime::TextError("Mask must be attached to a parent Entity");
}

inline int Masklist::memberGroup(Mask& member) {
    if (member.groupID == groups::INHERIT && member.parent) {
        member.groupID = member.parent->groupID;
    }
    return member.groupID;
}

inline void Masklist::takeBoundsOf(const Mask& member, int otherGroup) {
    lastBounds = member.lastBounds;
    lastCheckedMask = const_cast<Mask*>(&member);
    lastColID = otherGroup;
}

template <class MemberTest>
[[gnu::always_inline]] inline bool Masklist::firstMember(Mask& other, MemberTest&& test) {
    const bool skipMatrix = &other.className() == &CLASS || other.groupID == groups::REGIONS;
    // A member's test may change the list, so the count is read each time.
    for (int i = 0; i < _count && i < static_cast<int>(_masks.size()); ++i) {
        Mask* member = _masks[static_cast<std::size_t>(i)].get();
        if (!member) {
            continue;
        }
        const int group = memberGroup(*member);
        // A group without a row in the matrix collides with nothing.
        if (!skipMatrix && !GameModel::collides(group, other.groupID)) {
            continue;
        }
        if (test(*member)) {
            takeBoundsOf(*member, other.groupID);
            return true;
        }
    }
    return false;
}

bool Masklist::collide(Mask& other) {
    // The commonest pairs of the simple moves, a rectangle member against another list, a rectangle or a
    // tile grid, go straight to the test the dispatch picks for them.
    switch (other.kind()) {
    case Kind::Masklist:
        return firstMember(other, [&other](Mask& member) {
            if (member.kind() != Kind::Hitbox) {
                return collidePair(member, other);
            }
            parentOf(member);
            return static_cast<Masklist&>(other).collideHitboxMember(static_cast<Hitbox&>(member));
        });
    case Kind::Hitbox:
        return collideHitboxMember(static_cast<Hitbox&>(other));
    case Kind::Grid:
        return firstMember(other, [&other](Mask& member) {
            if (member.kind() != Kind::Hitbox) {
                return collidePair(member, other);
            }
            parentOf(member);
            return static_cast<Grid&>(other).Grid::collideHitbox(member);
        });
    default:
        return firstMember(other, [&other](Mask& member) { return collidePair(member, other); });
    }
}

bool Masklist::collideHitboxMember(Hitbox& other) {
    return firstMember(other, [&other](Mask& member) {
        if (member.kind() != Kind::Hitbox) {
            return collidePair(member, other);
        }
        parentOf(member);
        return hitboxesMeet(static_cast<Hitbox&>(member), other);
    });
}

bool Masklist::collideMasklist(Mask& mask) {
    auto* other = dynamic_cast<Masklist*>(&mask);
    if (!other) {
        return false;
    }
    for (const MaskPtr& a : _masks) {
        if (!a) {
            continue;
        }
        memberGroup(*a);
        for (const MaskPtr& b : other->_masks) {
            if (!b) {
                continue;
            }
            memberGroup(*b);
            if (a->collide(*b)) {
                other->takeBoundsOf(*b, a->groupID);
                return true;
            }
        }
    }
    return false;
}

bool Hitbox::collideHitbox(Mask& mask) {
    return hitboxesMeet(*this, static_cast<const Hitbox&>(mask));
}

Grid::Cells Grid::cells() const {
    // A tile size changed since the grid was made has no reciprocal.
    return {m_cells.data(),
            columns,
            rows,
            _tile.width,
            _tile.height,
            _tile.width == m_reciprocalOfWidth ? m_reciprocalWidth : 0,
            _tile.height == m_reciprocalOfHeight ? m_reciprocalHeight : 0};
}

[[gnu::always_inline]] inline bool Grid::findSolid(const Cells& cells, double x, double y, double w, double h,
                                                   int& column, int& row) {
    const double tw = cells.tileWidth;
    const double th = cells.tileHeight;
    const double iw = cells.reciprocalWidth;
    const double ih = cells.reciprocalHeight;
    const double c0 = iw != 0 ? x * iw : x / tw;
    const double c1 = iw != 0 ? (x + w - 1) * iw : (x + w - 1) / tw;
    const double r0 = ih != 0 ? y * ih : y / th;
    const double r1 = ih != 0 ? (y + h - 1) * ih : (y + h - 1) / th;
    if (std::isnan(c0) || std::isnan(c1) || std::isnan(r0) || std::isnan(r1)) {
        return false;
    }
    // Cells outside the grid read empty: scan only the part of the range inside it (empty when the range
    // ends before it starts).
    const int firstRow = std::max(cellOf(r0, cells.rows), 0);
    const int lastRow = std::min(cellOf(r1, cells.rows), cells.rows - 1);
    const int firstColumn = std::max(cellOf(c0, cells.columns), 0);
    const int lastColumn = std::min(cellOf(c1, cells.columns), cells.columns - 1);
    // No column in range (a grid without cells among them): no row's cells may be pointed at.
    if (firstColumn > lastColumn) {
        return false;
    }
    for (int r = firstRow; r <= lastRow; ++r) {
        const unsigned char* rowCells =
            cells.data + static_cast<std::size_t>(r) * static_cast<std::size_t>(cells.columns);
        for (int c = firstColumn; c <= lastColumn; ++c) {
            if (rowCells[c]) {
                column = c;
                row = r;
                return true;
            }
        }
    }
    return false;
}

bool Grid::findSolid(double x, double y, double w, double h, int& column, int& row) const {
    return findSolid(cells(), x, y, w, h, column, row);
}

[[gnu::always_inline]] inline bool Grid::meetsAt(const Cells& cells, Hitbox& other, double x, double y,
                                                 platform::geom::Rectangle& rect) {
    rect.x = x;
    rect.y = y;
    int column = 0;
    int row = 0;
    if (!findSolid(cells, rect.x, rect.y, other._width, other._height, column, row)) {
        return false;
    }
    lastBounds = platform::geom::Rectangle(column * cells.tileWidth, row * cells.tileHeight, cells.tileWidth,
                                           cells.tileHeight);
    other.lastColID = groupID;
    return true;
}

bool Grid::collideHitbox(Mask& mask) {
    auto& other = static_cast<Hitbox&>(mask);
    parentOf(*this);
    const Actor& q = parentOf(other);
    return meetsAt(cells(), other, q.colX + other._x, q.colY + other._y, *utils::Utils::rect());
}

// --- Plans of a move's trials ---

void MaskPlan::clear() {
    m_plans.clear();
    m_steps.clear();
    m_checkedList = nullptr;
    m_checkedMover = nullptr;
}

bool MaskPlan::plannable(const Masklist& mine, const Actor& mover) {
    for (int i = 0; i < memberCount(mine); ++i) {
        const Mask* member = mine._masks[static_cast<std::size_t>(i)].get();
        if (member && (member->kind() != Mask::Kind::Hitbox || member->groupID == groups::INHERIT ||
                       member->parent != &mover)) {
            return false;
        }
    }
    return true;
}

int MaskPlan::add(Mask& mine, Mask& other, const Actor& mover) {
    if (mine.kind() != Mask::Kind::Masklist || &mine == &other) {
        return none;
    }
    auto& list = static_cast<Masklist&>(mine);
    // The mover's list is the same for every plan of a move.
    if (&list != m_checkedList || &mover != m_checkedMover) {
        m_checkedList = &list;
        m_checkedMover = &mover;
        m_checkedPlannable = plannable(list, mover);
    }
    if (!m_checkedPlannable) {
        return none;
    }
    Plan plan{&list, &other, nullptr, {}, nullptr, m_steps.size(), m_steps.size()};
    const int count = memberCount(list);
    switch (other.kind()) {
    case Mask::Kind::Masklist: {
        // Each member of mine runs the still list's collide, whose members test themselves against it.
        auto& still = static_cast<Masklist&>(other);
        const int stillCount = memberCount(still);
        for (int j = 0; j < stillCount; ++j) {
            const Mask* w = still._masks[static_cast<std::size_t>(j)].get();
            if (w && (w->kind() != Mask::Kind::Hitbox || w->groupID == groups::INHERIT || !w->parent ||
                      w->parent == &mover)) {
                return none;
            }
        }
        for (int i = 0; i < count; ++i) {
            auto* m = static_cast<Hitbox*>(list._masks[static_cast<std::size_t>(i)].get());
            if (!m) {
                continue;
            }
            const bool skipMatrix = m->groupID == groups::REGIONS;
            for (int j = 0; j < stillCount; ++j) {
                auto* w = static_cast<Hitbox*>(still._masks[static_cast<std::size_t>(j)].get());
                if (!w || (!skipMatrix && !GameModel::collides(w->groupID, m->groupID))) {
                    continue;
                }
                const double left = w->parent->colX + w->_x;
                const double top = w->parent->colY + w->_y;
                m_steps.push_back({m, w, static_cast<double>(m->_x), static_cast<double>(m->_y),
                                   static_cast<double>(m->_width), static_cast<double>(m->_height), left, top,
                                   left + w->_width, top + w->_height, static_cast<double>(w->_width),
                                   static_cast<double>(w->_height)});
            }
        }
        break;
    }
    case Mask::Kind::Grid: {
        auto& grid = static_cast<Grid&>(other);
        if (!grid.parent) {
            return none;
        }
        const bool skipMatrix = grid.groupID == groups::REGIONS;
        for (int i = 0; i < count; ++i) {
            auto* m = static_cast<Hitbox*>(list._masks[static_cast<std::size_t>(i)].get());
            if (!m || (!skipMatrix && !GameModel::collides(m->groupID, grid.groupID))) {
                continue;
            }
            m_steps.push_back(
                {m, nullptr, static_cast<double>(m->_x), static_cast<double>(m->_y), 0, 0, 0, 0, 0, 0, 0, 0});
        }
        plan.grid = &grid;
        plan.cells = grid.cells();
        plan.scratch = utils::Utils::rect().get();
        break;
    }
    default:
        return none;
    }
    plan.last = m_steps.size();
    m_plans.push_back(plan);
    return static_cast<int>(m_plans.size()) - 1;
}

bool MaskPlan::collideGrid(const Plan& p, double colX, double colY) const {
    for (std::size_t k = p.first; k < p.last; ++k) {
        const Step& s = m_steps[k];
        if (p.grid->meetsAt(p.cells, *s.mine, colX + s.x, colY + s.y, *p.scratch)) {
            p.mine->takeBoundsOf(*s.mine, p.grid->groupID);
            return true;
        }
    }
    return false;
}

void MaskPlan::recordHit(const Plan& p, const Step& s) {
    s.other->lastBounds = platform::geom::Rectangle(s.left, s.top, s.otherWidth, s.otherHeight);
    s.other->lastCheckedMask = s.other;
    auto& still = static_cast<Masklist&>(*p.other);
    still.takeBoundsOf(*s.other, s.mine->groupID);
    p.mine->takeBoundsOf(*s.mine, still.groupID);
}

Mask::Kind Mask::resolveKind() const {
    // Only the exact classes: a subclass from outside may override any test or register its own.
    const std::type_info& type = typeid(*this);
    if (type == typeid(Mask)) {
        m_kind = Kind::Plain;
    } else if (type == typeid(Hitbox)) {
        m_kind = Kind::Hitbox;
    } else if (type == typeid(Masklist)) {
        m_kind = Kind::Masklist;
    } else if (type == typeid(Grid)) {
        m_kind = Kind::Grid;
    } else if (type == typeid(Pixelmask)) {
        m_kind = Kind::Pixelmask;
    } else {
        m_kind = Kind::Other;
    }
    return m_kind;
}

bool Mask::collidePair(Mask& a, Mask& b) {
    const Kind kindA = a.kind();
    if (kindA == Kind::Other || b.kind() == Kind::Other) {
        return a.collide(b);
    }
    if (kindA == Kind::Masklist) {
        return static_cast<Masklist&>(a).Masklist::collide(b);
    }
    parentOf(a);
    return collideKnown(a, b);
}

// The tables' choice (this side's test for the other's class first, else the other side's for this class):
//   a \ b      Mask                Hitbox              Grid                 Pixelmask
//   Mask       a.collideMask       b.collideMask       b.collideMask        b.collideMask
//   Hitbox     a.collideMask       a.collideHitbox     b.collideHitbox      b.collideHitbox
//   Grid       a.collideMask       a.collideHitbox     none                 a.collidePixelmask
//   Pixelmask  a.collideMask       a.collideHitbox     b.collidePixelmask   a.collidePixelmask
// and a mask list b answers itself (collideMasklist of a is b.collide(a)).
bool Mask::collideKnown(Mask& a, Mask& b) {
    const Kind kindB = b.kind();
    if (kindB == Kind::Masklist) {
        return static_cast<Masklist&>(b).Masklist::collide(a);
    }
    switch (a.kind()) {
    case Kind::Plain:
        switch (kindB) {
        case Kind::Plain:
            return a.Mask::collideMask(b);
        case Kind::Hitbox:
            return static_cast<Hitbox&>(b).Hitbox::collideMask(a);
        case Kind::Grid:
            return static_cast<Grid&>(b).Grid::collideMask(a);
        case Kind::Pixelmask:
            return static_cast<Pixelmask&>(b).Pixelmask::collideMask(a);
        default:
            break;
        }
        break;
    case Kind::Hitbox:
        switch (kindB) {
        case Kind::Plain:
            return static_cast<Hitbox&>(a).Hitbox::collideMask(b);
        case Kind::Hitbox:
            return static_cast<Hitbox&>(a).Hitbox::collideHitbox(b);
        case Kind::Grid:
            return static_cast<Grid&>(b).Grid::collideHitbox(a);
        case Kind::Pixelmask:
            return static_cast<Pixelmask&>(b).Pixelmask::collideHitbox(a);
        default:
            break;
        }
        break;
    case Kind::Grid:
        switch (kindB) {
        case Kind::Plain:
            return static_cast<Grid&>(a).Grid::collideMask(b);
        case Kind::Hitbox:
            return static_cast<Grid&>(a).Grid::collideHitbox(b);
        case Kind::Grid:
            return false;
        case Kind::Pixelmask:
            return static_cast<Grid&>(a).collidePixelmask(b);
        default:
            break;
        }
        break;
    case Kind::Pixelmask:
        switch (kindB) {
        case Kind::Plain:
            return static_cast<Pixelmask&>(a).Pixelmask::collideMask(b);
        case Kind::Hitbox:
            return static_cast<Pixelmask&>(a).Pixelmask::collideHitbox(b);
        case Kind::Grid:
            return static_cast<Grid&>(b).collidePixelmask(a);
        case Kind::Pixelmask:
            return static_cast<Pixelmask&>(a).collidePixelmask(b);
        default:
            break;
        }
        break;
    default:
        break;
    }
    // Not reached for the family's classes.
    return a.collideByChecks(b);
}

} // namespace com::vantrel::models::collision
