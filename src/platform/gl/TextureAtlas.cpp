/*
 * Packs small images into shared texture pages to let many of them be drawn from few textures. A
 * page is a grid of blocks, and a block in use is divided into equal cells whose size is fixed by
 * the first image placed there. allocate reserves a cell and returns a Slot; the Slot's upload
 * then fills it, and destroying the Slot frees the cell. Slots share ownership of their page, so
 * they may outlive the atlas, but texture returns null once the page's texture is disposed or its
 * context is gone.
 */
#include "platform/gl/TextureAtlas.h"

#include "platform/gl/Context3D.h"
#include "platform/gl/RectangleTexture.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform::gl {

namespace {

constexpr int blocksPerSide = TextureAtlas::pageSize / TextureAtlas::blockSize;

// The side of the cell holding `size` texels and their border; 0 when over a block.
int cellSide(int size) {
    if (size <= 0 || size + 2 > TextureAtlas::blockSize) {
        return 0;
    }
    // Rounding up to powers of two keeps the number of cell sizes small: 20 texels need 22 with
    // the border and get 32, unless minCell is larger.
    return std::max(TextureAtlas::minCell, int(std::bit_ceil(unsigned(size + 2))));
}

} // namespace

struct TextureAtlas::Page {
    // cellWidth 0: the block is free. At most 8 x 8 cells, one bit each.
    struct Block {
        int cellWidth = 0;
        int cellHeight = 0;
        std::uint64_t used = 0;
        // Divides by the cell size, so it must not be called on a free block.
        int cells() const { return (blockSize / cellWidth) * (blockSize / cellHeight); }
        // Shifting a 64-bit value by 64 is undefined, hence the separate case. With 8 cells the
        // full mask is (1 << 8) - 1 = 255.
        bool full() const { return used == (cells() == 64 ? ~0ull : (1ull << cells()) - 1); }
    };
    std::shared_ptr<RectangleTexture> texture;
    std::array<Block, blocksPerSide * blocksPerSide> blocks{};
};

// --- Slots ---

TextureAtlas::Slot::Slot(std::shared_ptr<Page> page, int block, int cell, int x, int y, int width, int height)
    : m_page(std::move(page)), m_block(block), m_cell(cell), m_x(x), m_y(y), m_width(width),
      m_height(height) {}

TextureAtlas::Slot::~Slot() {
    Page::Block& block = m_page->blocks[std::size_t(m_block)];
    block.used &= ~(1ull << m_cell);
    // The last cell to go also clears the cell size, so the block can be claimed for images of
    // another size.
    if (block.used == 0) {
        block = {};
    }
}

RectangleTexture* TextureAtlas::Slot::texture() const {
    return m_page->texture && m_page->texture->valid() ? m_page->texture.get() : nullptr;
}

void TextureAtlas::Slot::upload(const std::uint8_t* rgba) {
    RectangleTexture* target = texture();
    if (!target) {
        return;
    }
    // The image with its edge texels repeated one step outwards on every side.
    static std::vector<std::uint32_t> padded;
    const int w = m_width + 2;
    const int h = m_height + 2;
    padded.resize(std::size_t(w) * std::size_t(h));
    for (int row = 0; row < h; ++row) {
        // For a height of 3, output rows 0 to 4 read source rows 0, 0, 1, 2, 2.
        const int sourceRow = std::clamp(row - 1, 0, m_height - 1);
        const std::uint8_t* source = rgba + std::size_t(sourceRow) * std::size_t(m_width) * 4;
        std::uint32_t* out = &padded[std::size_t(row) * std::size_t(w)];
        std::memcpy(out + 1, source, std::size_t(m_width) * 4);
        // Runs on the added top and bottom rows too, which fills the corners. The border keeps
        // linear filtering at the image's edge from mixing in a neighbouring cell.
        out[0] = out[1];
        out[w - 1] = out[w - 2];
    }
    // m_x and m_y mark the image itself, so the padded copy starts one texel earlier, at the
    // cell's corner.
    target->uploadRegion(m_x - 1, m_y - 1, w, h, reinterpret_cast<const std::uint8_t*>(padded.data()));
}

// --- Allocation ---

TextureAtlas::~TextureAtlas() {
    for (const auto& page : m_pages) {
        // Living slots still hold the page, so dropping the atlas's pointer alone would not free
        // the texture.
        page->texture->dispose();
    }
}

bool TextureAtlas::fits(int width, int height) {
    return cellSide(width) != 0 && cellSide(height) != 0;
}

std::unique_ptr<TextureAtlas::Slot> TextureAtlas::allocate(int width, int height) {
    const int cellWidth = cellSide(width);
    const int cellHeight = cellSide(height);
    Context3D* context = Context3D::current();
    // A page larger than the context's limit would make createRectangleTexture throw; null tells
    // the caller that no slot can be had.
    if (!cellWidth || !cellHeight || !context || context->maxTextureSize() < pageSize) {
        return nullptr;
    }
    // Pages of a context that is gone hold nothing drawable.
    std::erase_if(m_pages, [](const auto& page) { return !page->texture->valid(); });

    auto take = [&](const std::shared_ptr<Page>& page, int blockIndex) {
        Page::Block& block = page->blocks[std::size_t(blockIndex)];
        // The lowest clear bit is the first free cell: used = 1011 in binary gives cell 2. The
        // block must not be full, or the index would run past its cells.
        const int cell = std::countr_one(block.used);
        block.used |= 1ull << cell;
        const int columns = blockSize / block.cellWidth;
        // Cells are numbered row by row: with 4 columns, cell 5 sits in column 1 of row 1.
        const int x = (blockIndex % blocksPerSide) * blockSize + (cell % columns) * block.cellWidth;
        const int y = (blockIndex / blocksPerSide) * blockSize + (cell / columns) * block.cellHeight;
        return std::make_unique<Slot>(page, blockIndex, cell, x + 1, y + 1, width, height);
    };
    // A started block of the same class first, so one class stays together; then a free block.
    for (const auto& page : m_pages) {
        for (int b = 0; b < int(page->blocks.size()); ++b) {
            const Page::Block& block = page->blocks[std::size_t(b)];
            // The size test comes first, so full is not reached for a free block, whose cell size
            // is 0.
            if (block.cellWidth == cellWidth && block.cellHeight == cellHeight && !block.full()) {
                return take(page, b);
            }
        }
    }
    auto claim = [&](const std::shared_ptr<Page>& page) -> std::unique_ptr<Slot> {
        for (int b = 0; b < int(page->blocks.size()); ++b) {
            Page::Block& block = page->blocks[std::size_t(b)];
            if (block.cellWidth == 0) {
                block.cellWidth = cellWidth;
                block.cellHeight = cellHeight;
                return take(page, b);
            }
        }
        return nullptr;
    };
    // Existing pages are searched for a free block before a new page is made, which keeps texture
    // memory down.
    for (const auto& page : m_pages) {
        if (auto slot = claim(page)) {
            return slot;
        }
    }
    if (m_pages.size() >= maxPages) {
        return nullptr;
    }
    auto page = std::make_shared<Page>();
    page->texture = context->createRectangleTexture(pageSize, pageSize);
    m_pages.push_back(page);
    // Blocks of a new page start out free, so this takes its first one.
    return claim(page);
}

} // namespace platform::gl
