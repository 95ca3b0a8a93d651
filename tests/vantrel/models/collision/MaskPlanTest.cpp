// The plans of a move's trials against the masks' own tests: random lists of rectangles against still lists
// and tile grids, under random collision matrices, at random trial positions. Each trial gives the answer and
// leaves the traces that the general test of twin masks gives (their classes from outside the family, so
// that they go through the registered tables).
#include "com/vantrel/models/collision/MaskPlan.h"

#include "MaskTestSupport.h"
#include "com/vantrel/models/collision/Grid.h"
#include "com/vantrel/models/collision/Hitbox.h"
#include "com/vantrel/models/collision/Masklist.h"

#include <random>
#include <string>

using namespace test;
using namespace com::vantrel::models::collision;

namespace {

template <class Base>
class General : public Base {
public:
    using Base::Base;
};

struct Record {
    double x, y, w, h;
    const void* checked;
    int colID;
    int group;
    bool operator==(const Record&) const = default;
};

// What a test leaves in a list and its members, with the checked mask by its place in the list.
std::vector<Record> traces(const Mask& mask) {
    std::vector<const Mask*> all{&mask};
    if (const auto* list = dynamic_cast<const Masklist*>(&mask)) {
        for (const auto& member : list->_masks) {
            all.push_back(member.get());
        }
    }
    std::vector<Record> records;
    for (const Mask* m : all) {
        const void* checked = m->lastCheckedMask == nullptr ? nullptr : reinterpret_cast<const void*>(-1);
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i] == m->lastCheckedMask) {
                checked = reinterpret_cast<const void*>(i);
            }
        }
        const auto& b = m->lastBounds;
        records.push_back({b.x, b.y, b.width, b.height, checked, m->lastColID, m->groupID});
    }
    return records;
}

class MaskPlanTest : public MaskTest {
protected:
    std::mt19937 random{51};

    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(random); }

    // A collision matrix of groups 0 to 3 with a random half of its pairs set.
    void randomMatrix() {
        auto map = std::make_shared<GameModel::CollisionMap>(4, std::vector<bool>(4, false));
        for (auto& row : *map) {
            for (std::size_t j = 0; j < row.size(); ++j) {
                row[j] = chance(0.6);
            }
        }
        GameModel::collisionMap = map;
    }

    // The same random list twice: of the family's classes and of the general ones.
    std::pair<std::shared_ptr<Masklist>, std::shared_ptr<Masklist>> randomLists(int members, bool regions) {
        std::vector<std::shared_ptr<Mask>> mine;
        std::vector<std::shared_ptr<Mask>> general;
        for (int i = 0; i < members; ++i) {
            const int w = between(1, 24);
            const int h = between(1, 24);
            const int x = between(-8, 16);
            const int y = between(-8, 16);
            const int group = regions && chance(0.3) ? -2 : between(0, 3);
            mine.push_back(std::make_shared<Hitbox>(w, h, x, y, true, group));
            general.push_back(std::make_shared<General<Hitbox>>(w, h, x, y, true, group));
        }
        return {std::make_shared<Masklist>(mine), std::make_shared<General<Masklist>>(general)};
    }

    std::pair<std::shared_ptr<Grid>, std::shared_ptr<Grid>> randomGrids() {
        const int tile = between(4, 16);
        const int columns = between(1, 12);
        const int rows = between(1, 12);
        auto grid = std::make_shared<Grid>(columns * tile, rows * tile, tile, tile);
        auto general = std::make_shared<General<Grid>>(columns * tile, rows * tile, tile, tile);
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < rows; ++r) {
                if (chance(0.15)) {
                    grid->setTile(c, r);
                    general->setTile(c, r);
                }
            }
        }
        grid->groupID = general->groupID = between(0, 3);
        return {grid, general};
    }
};

TEST_F(MaskPlanTest, APlannedTrialAnswersAsTheMasksOwnTest) {
    int planned = 0;
    int hits = 0;
    for (int scene = 0; scene < 300; ++scene) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        randomMatrix();
        Actor* mover = actorAt(0, 0, 32, 32, between(0, 3));
        Actor* still = actorAt(between(-40, 60), between(-40, 60), 32, 32, between(0, 3));
        auto [mine, mineGeneral] = randomLists(between(1, 4), true);
        mine->assignTo(mover);
        mineGeneral->assignTo(mover);
        std::shared_ptr<Mask> other;
        std::shared_ptr<Mask> otherGeneral;
        if (chance(0.5)) {
            std::tie(other, otherGeneral) = randomLists(between(1, 4), false);
        } else {
            std::tie(other, otherGeneral) = randomGrids();
        }
        other->assignTo(still);
        otherGeneral->assignTo(still);
        MaskPlan plans;
        const int plan = plans.add(*mine, *other, *mover);
        if (plan == MaskPlan::none) {
            continue;
        }
        ++planned;
        for (int trial = 0; trial < 40; ++trial) {
            // Whole pixels as the moves place actors, and now and then a half one.
            mover->colX = between(-60, 100) + (chance(0.1) ? 0.5 : 0.0);
            mover->colY = between(-60, 100) + (chance(0.1) ? 0.5 : 0.0);
            const bool general = mineGeneral->collide(*otherGeneral);
            EXPECT_EQ(plans.collide(plan, mover->colX, mover->colY), general);
            EXPECT_EQ(traces(*mine), traces(*mineGeneral));
            EXPECT_EQ(traces(*other), traces(*otherGeneral));
            hits += general;
        }
    }
    // The random scenes reach the plans and both answers.
    EXPECT_GT(planned, 200);
    EXPECT_GT(hits, 500);
}

} // namespace
