/*
 * Tests how the atlas hands out cells for small images, opens pages up to a limit and takes cells
 * back. A slot owns its cell: destroying the slot returns the cell, so the tests keep slots in a
 * vector to occupy space and drop them to free it.
 */
#include "platform/gl/TextureAtlas.h"

#include "platform/display/RenderFixture.h"
#include "platform/gl/Context3D.h"

#include <memory>
#include <vector>

using namespace platform;
using gl::TextureAtlas;

namespace {

class TextureAtlasTest : public rendertest::RenderFixture {};

} // namespace

TEST_F(TextureAtlasTest, OnlyImagesThatFitACellWithTheirBorder) {
    // A side of 126 is the largest that fits. One more in either direction is refused, and so are
    // zero and negative sides.
    const struct {
        int width;
        int height;
        bool fits;
    } cases[] = {{1, 1, true},    {126, 126, true}, {127, 4, false},
                 {4, 127, false}, {0, 4, false},    {-3, 4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(TextureAtlas::fits(c.width, c.height), c.fits);
        TextureAtlas atlas;
        EXPECT_EQ(atlas.allocate(c.width, c.height) != nullptr, c.fits);
    }
}

TEST_F(TextureAtlasTest, CellsAreDistinctAndReusedOnceFreed) {
    TextureAtlas atlas;
    // Declared after the atlas, so the slots are destroyed before it.
    std::vector<std::unique_ptr<TextureAtlas::Slot>> slots;
    // A page's worth of the largest cells, then more: a second page opens.
    for (int i = 0; i < 65; ++i) {
        slots.push_back(atlas.allocate(100, 100));
        ASSERT_NE(slots.back(), nullptr);
    }
    // A page holds 64 cells of this size, so the 65th request opens the second page.
    EXPECT_EQ(atlas.pageCount(), 2u);
    // Two slots may share a page or a top-left corner, but never both, or their images would
    // overwrite each other.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        for (std::size_t j = i + 1; j < slots.size(); ++j) {
            const bool samePage = slots[i]->texture() == slots[j]->texture();
            EXPECT_FALSE(samePage && slots[i]->u0() == slots[j]->u0() && slots[i]->v0() == slots[j]->v0());
        }
    }
    // The freed blocks take another size class; no page is added.
    slots.clear();
    for (int i = 0; i < 64 * 64; ++i) {
        ASSERT_NE(atlas.allocate(10, 10), nullptr);
    }
    EXPECT_EQ(atlas.pageCount(), 2u);
}

TEST_F(TextureAtlasTest, FullPagesGiveNoCell) {
    TextureAtlas atlas;
    std::vector<std::unique_ptr<TextureAtlas::Slot>> slots;
    for (std::size_t i = 0; i < TextureAtlas::maxPages * 64; ++i) {
        slots.push_back(atlas.allocate(126, 126));
        ASSERT_NE(slots.back(), nullptr);
    }
    // With each page filled by largest cells, even a 1 x 1 image finds no room and no further page
    // opens. Giving back a single cell is enough for it to fit.
    EXPECT_EQ(atlas.allocate(1, 1), nullptr);
    slots.pop_back();
    EXPECT_NE(atlas.allocate(1, 1), nullptr);
}

TEST_F(TextureAtlasTest, ASlotOutlivingItsContextShowsNothing) {
    auto slot = stage->context3D()->atlas().allocate(4, 4);
    ASSERT_NE(slot, nullptr);
    EXPECT_NE(slot->texture(), nullptr);
    // The slot is still alive when the stage gives up its renderer and context, so its texture
    // must read as null and not as a pointer into a page that is gone.
    stage->setRenderer(nullptr);
    stage->setContext3D(nullptr);
    EXPECT_EQ(slot->texture(), nullptr);
}
