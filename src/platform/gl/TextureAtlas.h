#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::gl {

class RectangleTexture;

// Small images share large textures, so sprites drawn one after another fall into one batch. A page is
// a grid of blocks; a block is cut into cells of one size class (powers of two, each side on its own),
// and each image sits in a cell with a one-texel border copied from its own edges, so nearest and
// linear sampling see exactly what CLAMP_TO_EDGE on a texture of its own would give. Freed cells are
// reused, and a block whose cells are all free goes back to its page.
class TextureAtlas {
public:
    static constexpr int pageSize = 1024;
    static constexpr int blockSize = 128;
    static constexpr int minCell = 16;
    // Pages are 4 MB each; past this, images get textures of their own.
    static constexpr std::size_t maxPages = 8;

    struct Page;

    // One image's cell; the cell is freed with the slot. Holds its page, never the atlas.
    class Slot {
    public:
        Slot(std::shared_ptr<Page> page, int block, int cell, int x, int y, int width, int height);
        ~Slot();
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;

        // The page's texture, or null once the GL context that made it is gone.
        RectangleTexture* texture() const;
        // Writes the image (premultiplied RGBA rows, row 0 first) and its border.
        void upload(const std::uint8_t* rgba);
        // The image's texels in page texture coordinates; exact, as the page side is a power of two.
        float u0() const { return float(m_x) / pageSize; }
        float v0() const { return float(m_y) / pageSize; }
        float u1() const { return float(m_x + m_width) / pageSize; }
        float v1() const { return float(m_y + m_height) / pageSize; }

    private:
        std::shared_ptr<Page> m_page;
        int m_block;
        int m_cell;
        int m_x;
        int m_y;
        int m_width;
        int m_height;
    };

    TextureAtlas() = default;
    // Frees the pages' textures; slots still held then show nothing and their images move elsewhere.
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Whether an image of this size goes into a cell at all.
    static bool fits(int width, int height);
    // A cell for an image of this size, or null when it does not fit or every page is full. Needs a
    // live Context3D whose maximum texture size holds a page.
    std::unique_ptr<Slot> allocate(int width, int height);
    std::size_t pageCount() const { return m_pages.size(); }

private:
    std::vector<std::shared_ptr<Page>> m_pages;
};

} // namespace platform::gl
