#include "MaskTestSupport.h"
#include "com/vantrel/models/collision/Grid.h"
#include "com/vantrel/models/collision/Hitbox.h"
#include "com/vantrel/models/collision/Masklist.h"
#include "com/vantrel/models/collision/Pixelmask.h"
#include "platform/display/BitmapData.h"

#include <string>

using namespace test;
using namespace com::vantrel::models::collision;

namespace {

// A class of the family seen from outside it: tested only through the registered tests, so it shows what
// the tables answer for its base.
template <class Base>
class ThroughTables : public Base {
public:
    using Base::Base;
};

enum Kind { plain, box, grid, pixel, list };
const char* const kindNames[] = {"Mask", "Hitbox", "Grid", "Pixelmask", "Masklist"};

template <template <class> class Wrap>
std::shared_ptr<Mask> makeMask(Kind kind) {
    switch (kind) {
    case plain:
        return std::make_shared<Wrap<Mask>>();
    case box:
        return std::make_shared<Wrap<Hitbox>>(6, 4, 2, 3);
    case grid: {
        // Solid cells with empty ones between them, also in negative-facing corners of the range.
        auto g = std::make_shared<Wrap<Grid>>(64, 64, 8, 8);
        g->setTile(0, 0);
        g->setTile(2, 1);
        g->setRect(4, 4, 2, 2);
        return g;
    }
    case pixel:
        return std::make_shared<Wrap<Pixelmask>>(std::make_shared<platform::display::BitmapData>(10, 10));
    case list:
        // A member of the parent's group and one of group 2; the mask list's own group stays 0.
        return std::make_shared<Wrap<Masklist>>(
            std::vector<std::shared_ptr<Mask>>{std::make_shared<Wrap<Hitbox>>(4, 4, 0, 0, true, -1000),
                                               std::make_shared<Wrap<Hitbox>>(5, 5, 6, 6, true, 2)});
    }
    return nullptr;
}

template <class T>
using Same = T;

// What a test leaves in a mask: the answer's traces, with the mask that made the test by its place.
struct Record {
    double x, y, w, h;
    int checked; // -2 none, -1 the mask itself, else the member's index
    int colID;
    int group;
    bool operator==(const Record&) const = default;
};

Record record(const Mask& mask) {
    int checked = -2;
    if (mask.lastCheckedMask == &mask) {
        checked = -1;
    } else if (const auto* l = dynamic_cast<const Masklist*>(&mask)) {
        for (int i = 0; i < static_cast<int>(l->_masks.size()); ++i) {
            if (l->_masks[static_cast<std::size_t>(i)].get() == mask.lastCheckedMask) {
                checked = i;
            }
        }
    }
    const auto& b = mask.lastBounds;
    return {b.x, b.y, b.width, b.height, checked, mask.lastColID, mask.groupID};
}

std::vector<Record> records(const Mask& mask) {
    std::vector<Record> all{record(mask)};
    if (const auto* l = dynamic_cast<const Masklist*>(&mask)) {
        for (const auto& member : l->_masks) {
            all.push_back(record(*member));
        }
    }
    return all;
}

// Every pair of classes, at positions that overlap, share an edge, lie apart, lie at negative coordinates
// or cover the other: the direct test gives the answer and leaves the traces that the tables do.
TEST_F(MaskTest, TheDirectPathAnswersAsTheTables) {
    struct Place {
        const char* name;
        double ax, ay, aw, ah, bx, by, bw, bh;
    };
    const Place places[] = {
        {"overlapping", 0, 0, 10, 10, 5, 5, 10, 10},
        {"sharing an edge", 0, 0, 10, 10, 10, 0, 10, 10},
        {"apart", 0, 0, 10, 10, 40, 40, 10, 10},
        {"negative coordinates", -12.5, -7, 10, 10, -8, -3, 10, 10},
        {"a large actor over a small one", -100, -100, 400, 300, 33, 17, 4, 4},
        {"a small one over a large actor", 33, 17, 4, 4, -100, -100, 400, 300},
        {"on empty cells", 9, 1, 6, 6, 9, 1, 6, 6},
    };
    for (const Place& p : places) {
        for (int a = 0; a < 5; ++a) {
            for (int b = 0; b < 5; ++b) {
                SCOPED_TRACE(std::string(p.name) + ": " + kindNames[a] + " against " + kindNames[b]);
                Actor* pa = actorAt(p.ax, p.ay, p.aw, p.ah, 1);
                Actor* pb = actorAt(p.bx, p.by, p.bw, p.bh, 3);
                auto directA = makeMask<Same>(static_cast<Kind>(a));
                auto directB = makeMask<Same>(static_cast<Kind>(b));
                auto tablesA = makeMask<ThroughTables>(static_cast<Kind>(a));
                auto tablesB = makeMask<ThroughTables>(static_cast<Kind>(b));
                ASSERT_EQ(tablesA->kind(), Mask::Kind::Other);
                directA->assignTo(pa);
                tablesA->assignTo(pa);
                directB->assignTo(pb);
                tablesB->assignTo(pb);
                EXPECT_EQ(Mask::collidePair(*directA, *directB), tablesA->collide(*tablesB));
                EXPECT_EQ(records(*directA), records(*tablesA));
                EXPECT_EQ(records(*directB), records(*tablesB));
                // Through the virtual entry as well.
                EXPECT_EQ(directB->collide(*directA), tablesB->collide(*tablesA));
                EXPECT_EQ(records(*directA), records(*tablesA));
                EXPECT_EQ(records(*directB), records(*tablesB));
            }
        }
    }
}

TEST_F(MaskTest, TheDirectPathKeepsTheParentError) {
    for (int a = 0; a < 5; ++a) {
        for (int b = 0; b < 5; ++b) {
            SCOPED_TRACE(std::string(kindNames[a]) + " against " + kindNames[b]);
            auto directA = makeMask<Same>(static_cast<Kind>(a));
            auto directB = makeMask<Same>(static_cast<Kind>(b));
            auto tablesA = makeMask<ThroughTables>(static_cast<Kind>(a));
            auto tablesB = makeMask<ThroughTables>(static_cast<Kind>(b));
            // Only the second mask has a parent.
            directB->assignTo(actorAt(0, 0, 10, 10));
            tablesB->assignTo(actorAt(0, 0, 10, 10));
            auto outcome = [](Mask& x, Mask& y) {
                try {
                    return x.collide(y) ? std::string("true") : std::string("false");
                } catch (const std::exception& e) {
                    return std::string(e.what());
                }
            };
            auto direct = [&] {
                try {
                    return Mask::collidePair(*directA, *directB) ? std::string("true") : std::string("false");
                } catch (const std::exception& e) {
                    return std::string(e.what());
                }
            };
            EXPECT_EQ(direct(), outcome(*tablesA, *tablesB));
            EXPECT_EQ(outcome(*directB, *directA), outcome(*tablesB, *tablesA));
        }
    }
}

} // namespace
