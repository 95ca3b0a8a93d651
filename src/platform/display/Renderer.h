#pragma once

#include "platform/display/BlendMode.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::filters {
class ColorMatrixFilter;
}
namespace platform::gl {
class Context3D;
class Program;
class RectangleTexture;
} // namespace platform::gl

namespace platform::display {

class Bitmap;
class BitmapData;
class DisplayObject;
class Graphics;
class Stage;
class Tilemap;

// Draws a display list with GL ES 2.0: one depth-first pass per frame, textured triangles batched
// by texture, blend mode, filters and scissor. The vertex batch is allocated once, at construction,
// and flushed when it is full or the state changes, so a frame allocates nothing.
class Renderer {
public:
    // Needs the GL context current. Becomes Renderer::current().
    explicit Renderer(gl::Context3D& context);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Makes the stage's Context3D (over the back buffer) and its Renderer and plugs both into it;
    // the GL context must be current. Returns the renderer.
    static Renderer& attachTo(Stage& stage, unsigned backBuffer);

    // The live renderer (BitmapData.draw of a display object uses it), or null.
    static Renderer* current();
    gl::Context3D& context3D() { return m_context; }

    // --- A frame ---

    // Draws `root` and its subtree into the context's current target with `root`'s own transform.
    // Clears to the opaque clear colour (0xRRGGBB) first, unless markCleared() was called.
    void render(DisplayObject& root, std::uint32_t clearColor);
    // render() for the stage: its size becomes the back buffer's, its colour the clear colour.
    // This is the application's render hook.
    void renderStage(Stage& stage);
    // The next render skips its opening clear (a post-processing pass has cleared its target).
    void markCleared() { m_cleared = true; }
    bool cleared() const { return m_cleared; }
    // Selects NORMAL blending: ONE, ONE_MINUS_SRC_ALPHA.
    void setBlendModeNone();
    // Forgets the cached program, buffers, texture, blend and viewport, after custom GL drawing.
    void resetState();

    // Renders `source` in its own local space (own transform, alpha and visibility ignored) over
    // the pixels of `target`, then reads the result back into them. "renderOpenGL" hooks are skipped.
    void drawToBitmap(DisplayObject& source, BitmapData& target, const geom::Matrix& matrix,
                      const geom::ColorTransform* colorTransform, const geom::Rectangle* clipRect,
                      bool smoothing);

    // Off: the stage's frames are still walked, batched and counted, but nothing reaches the driver (no
    // clear, no draw). Drawing into a bitmap always draws.
    void setDrawing(bool on) { m_drawing = on; }

    // The back buffer as straight ARGB, rows from the top.
    std::shared_ptr<BitmapData> readBackBuffer();

    // --- Figures ---

    int drawCallsLastFrame() const { return m_lastFrameDrawCalls; }
    std::uint64_t drawCalls() const { return m_drawCalls; }
    // Pixels covered by the triangles drawn (each clipped to its target and scissor), the work the
    // driver's fragment stage is given; the clear is not counted. Counted only while asked for, since
    // it clips every triangle: a measurement, kept off the frame's path otherwise.
    // The last render() alone; pixelsDrawn() also counts the draws into bitmaps, over the process.
    void setPixelCounting(bool on) { m_countingPixels = on; }
    std::uint64_t pixelsLastFrame() const { return std::uint64_t(std::llround(m_lastFrameArea)); }
    std::uint64_t pixelsDrawn() const { return std::uint64_t(std::llround(m_area)); }

    // --- Content hooks (called by renderContent with the object's state in place) ---

    void drawBitmap(const Bitmap& bitmap);
    void drawTilemap(const Tilemap& tilemap);

private:
    struct Vertex {
        float x;
        float y;
        float u;
        float v;
        std::uint32_t color;
    };
    // Integer pixels in target space; `enabled` false means no clipping.
    struct Scissor {
        bool enabled = false;
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
        bool operator==(const Scissor&) const = default;
    };
    // The state a subtree inherits while it is drawn.
    struct DrawState {
        geom::Matrix matrix;
        double alpha = 1;
        BlendMode blendMode = BlendMode::NORMAL;
        Scissor scissor;
    };
    // Colour matrices per draw (a colour transform of BitmapData.draw takes one more slot); further
    // filters in a list are not drawn.
    static constexpr int maxFilters = 4;
    // What a batch shares: everything that needs a GL state change between draws.
    struct BatchKey {
        gl::RectangleTexture* texture = nullptr;
        bool smooth = false;
        bool repeat = false;
        bool colorFirst = false;
        bool colorTransform = false;
        BlendMode blendMode = BlendMode::NORMAL;
        // An opaque image drawn whole over NORMAL: blending off, which gives the same pixels.
        bool opaque = false;
        Scissor scissor;
        int filterCount = 0;
        std::array<const filters::ColorMatrixFilter*, maxFilters> filters{};
        bool operator==(const BatchKey&) const = default;
    };

    void createPrograms();
    void renderObject(DisplayObject& object, const DrawState& parent, bool isRoot);
    void dispatchRenderHook(DisplayObject& object);
    void drawGraphics(Graphics& graphics, const DrawState& state);
    void applyTarget();
    void bindFramebuffer(unsigned framebuffer, int width, int height, bool flipY);
    void setUpGLState();

    // Starts a batch with `key` unless the open one matches; makes room for the vertices and indices.
    void prepare(const BatchKey& key, int vertexCount, int indexCount);
    void pushQuad(const Vertex (&corners)[4]);
    void pushTriangle(const Vertex& a, const Vertex& b, const Vertex& c);
    // Adds the area of the convex polygon, clipped to the target and the open batch's scissor.
    void countPixels(const Vertex* corners, int count);
    void flush();
    // The open batch's GL draw.
    void submitBatch();
    void applyBlendMode(BlendMode mode, bool opaque);
    void applyScissor(const Scissor& scissor);
    BatchKey keyFor(const DrawState& state, gl::RectangleTexture* texture, bool smooth, bool repeat,
                    const DisplayObject* filterSource);
    Scissor clipTo(const Scissor& outer, const geom::Rectangle& local, const geom::Matrix& matrix) const;
    std::uint32_t vertexColor(double alpha) const;

    gl::Context3D& m_context;
    struct ProgramSlots {
        int projection = -1;
        int image = -1;
        int repeat = -1;
        int matrices = -1;
        int offsets = -1;
        int count = -1;
        int colorFirst = -1;
    };
    // The fragment program a batch is drawn with.
    enum class Shading { tinted, copy, solid, repeat, filter, count };
    std::array<std::unique_ptr<gl::Program>, std::size_t(Shading::count)> m_programs;
    std::array<ProgramSlots, std::size_t(Shading::count)> m_slots;
    std::shared_ptr<gl::RectangleTexture> m_whiteTexture;
    unsigned m_vertexBuffer = 0;
    unsigned m_indexBuffer = 0;
    unsigned long long m_generation = 0;
    bool m_minMaxBlend = false;

    std::vector<Vertex> m_vertices;
    std::vector<std::uint16_t> m_indices;
    std::size_t m_vertexCount = 0;
    std::size_t m_indexCount = 0;
    BatchKey m_key;
    bool m_batchOpen = false;
    // A vertex of the open batch has a colour other than opaque white.
    bool m_batchTinted = false;

    // Frame state.
    bool m_cleared = false;
    bool m_hooksEnabled = true;
    bool m_flipY = false;
    int m_targetWidth = 0;
    int m_targetHeight = 0;
    const DrawState* m_state = nullptr;
    bool m_hasColorTransform = false;
    std::array<double, 20> m_colorTransformMatrix{};
    std::vector<std::uint8_t> m_readBack;
    // BitmapData.draw renders here, so a source may sample the target's own texture unchanged.
    std::shared_ptr<gl::RectangleTexture> m_scratch;
    // The bitmap (serial and version) whose pixels the scratch holds exactly, as its last read-back left
    // them; zero when none.
    struct ScratchContent {
        std::uint64_t serial = 0;
        std::uint64_t version = 0;
    };
    ScratchContent m_scratchHolds;

    // Cached GL state; resetState() forgets it.
    bool m_stateKnown = false;
    unsigned m_currentProgram = 0;
    int m_currentBlend = -1;
    Scissor m_currentScissor;
    bool m_scissorKnown = false;

    int m_frameDrawCalls = 0;
    int m_lastFrameDrawCalls = 0;
    std::uint64_t m_drawCalls = 0;
    bool m_countingPixels = false;
    bool m_drawing = true;
    // Set while a frame is rendered with drawing off.
    bool m_undrawn = false;
    double m_area = 0;
    double m_frameAreaStart = 0;
    double m_lastFrameArea = 0;
    std::uint32_t m_loggedBlendModes = 0;
};

} // namespace platform::display
