/*
 * Draws a display tree with OpenGL ES 2 by turning bitmaps, tiles and vector triangles into
 * batches of target-space vertices. render() binds the target and walks the tree through
 * renderObject(), which hands matrix, alpha, blend mode and scissor down by value. Content calls
 * prepare() and then pushQuad() or pushTriangle(); flush() submits what has gathered when the
 * batch key changes, the buffers fill up or the target is about to be switched or read. GL state
 * is cached between batches, so resetState() must follow code that changes it elsewhere.
 * drawToBitmap() runs the same walk on a scratch texture and reads the pixels back.
 */
#include "platform/display/Renderer.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"
#include "platform/display/Stage.h"
#include "platform/display/Tile.h"
#include "platform/display/Tilemap.h"
#include "platform/display/Tileset.h"
#include "platform/events/RenderEvent.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "platform/gl/Context3D.h"
#include "platform/gl/Program.h"
#include "platform/gl/RectangleTexture.h"
#include "runtime/Trace.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace platform::display {

namespace {

// The renderer constructed last, not owned here. The destructor clears it only if it still points
// at the one being destroyed, so a newer renderer stays current.
Renderer* g_current = nullptr;

// 16-bit indices bound one batch to 65,536 vertices: 16,384 quads.
constexpr std::size_t maxBatchVertices = 65536;
// 98,304 indices. Quads (4 vertices, 6 indices) fill both buffers at the same moment; separate
// triangles (3 and 3) run out of vertices first.
constexpr std::size_t maxBatchIndices = maxBatchVertices / 4 * 6;

// The cached blend state for blending switched off; the others are BlendMode values.
constexpr int blendOff = 1000;

// Bound to the same slots in each program, so the attribute pointers set once in setUpGLState()
// stay right when the program changes.
constexpr GLuint positionSlot = 0;
constexpr GLuint texCoordSlot = 1;
constexpr GLuint colorSlot = 2;

// Tile UVs stay this far inside their rectangle, so rounding at an edge never reaches a neighbour.
constexpr double tileInsetTexels = 1.0 / 64;

// One vertex stage for every program; a program that reads no texture or no colour drops the varying,
// so the driver interpolates only what its fragments use.
const char* const vertexSource = R"(
attribute vec2 aVertex;
attribute vec2 aTexCoord;
attribute vec4 aColor;
uniform vec4 uProjection;
#ifdef TEXTURED
varying vec2 vTexCoord;
#endif
#ifdef TINTED
varying vec4 vColor;
#endif
void main() {
#ifdef TEXTURED
    vTexCoord = aTexCoord;
#endif
#ifdef TINTED
    vColor = aColor;
#endif
    gl_Position = vec4(aVertex.x * uProjection.x + uProjection.z, aVertex.y * uProjection.y + uProjection.w, 0.0, 1.0);
}
)";

// The unfiltered programs: the texel times the vertex colour, with the factor left out where it is
// 1 (an untinted image, or the white texel of a solid fill), which gives the same pixels with less
// work per fragment for a software driver. Repeating fills wrap with fract(): ES 2.0 allows NPOT
// textures only with CLAMP_TO_EDGE.
const char* const plainFragmentSource = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#ifdef TEXTURED
uniform sampler2D uImage0;
varying vec2 vTexCoord;
#endif
#ifdef TINTED
varying vec4 vColor;
#endif
void main() {
#if defined(TEXTURED) && defined(REPEAT)
    vec4 texel = texture2D(uImage0, fract(vTexCoord));
#elif defined(TEXTURED)
    vec4 texel = texture2D(uImage0, vTexCoord);
#endif
#if defined(TEXTURED) && defined(TINTED)
    gl_FragColor = texel * vColor;
#elif defined(TEXTURED)
    gl_FragColor = texel;
#else
    gl_FragColor = vColor;
#endif
}
)";

// Colour matrices on the straight 0..255 texel, in list order, each rounded half up and clamped as
// on the CPU. Untextured draws (solid fills) filter their vertex colour instead (uColorFirst).
const char* const filterFragmentSource = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D uImage0;
uniform float uRepeat;
uniform float uColorFirst;
uniform mat4 uMatrix[5];
uniform vec4 uOffset[5];
uniform int uCount;
varying vec2 vTexCoord;
varying vec4 vColor;
void main() {
    vec2 uv = uRepeat > 0.5 ? fract(vTexCoord) : vTexCoord;
    vec4 texel = texture2D(uImage0, uv);
    if (uColorFirst > 0.5) {
        texel = texel * vColor;
    }
    vec4 c = texel.a > 0.0 ? vec4(texel.rgb / texel.a, texel.a) : vec4(0.0);
    c = floor(c * 255.0 + 0.5);
    for (int i = 0; i < 5; ++i) {
        if (i >= uCount) {
            break;
        }
        c = clamp(floor(uMatrix[i] * c + uOffset[i] + 0.5), 0.0, 255.0);
    }
    c = c / 255.0;
    vec4 result = vec4(c.rgb * c.a, c.a);
    gl_FragColor = uColorFirst > 0.5 ? result : result * vColor;
}
)";

// Scales the four bytes alike, alpha included, which keeps a premultiplied colour premultiplied.
// Adding 127 rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
std::uint32_t scaleColor(std::uint32_t rgba, std::uint32_t alpha255) {
    if (alpha255 == 255) {
        return rgba;
    }
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        std::uint32_t c = (rgba >> shift) & 0xFF;
        out |= ((c * alpha255 + 127) / 255) << shift;
    }
    return out;
}

// Written as !(alpha > 0) so that NaN also gives 0. An alpha of 0.5 becomes floor(128.0) = 128.
std::uint32_t alphaByte(double alpha) {
    if (!(alpha > 0)) {
        return 0;
    }
    return alpha >= 1 ? 255u : std::uint32_t(std::floor(alpha * 255 + 0.5));
}

// The 20 numbers as a column-major mat4 plus offset, for the shader.
void packMatrix(const std::array<double, 20>& m, GLfloat* matrix, GLfloat* offset) {
    // The source has rows of five with the offset last, while GL wants columns of four: m[7] (row
    // 1, column 2) goes to matrix[9], and m[9] is that row's offset. Offsets stay in 0..255 units
    // because the filter shader computes in them.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            matrix[column * 4 + row] = GLfloat(m[std::size_t(row * 5 + column)]);
        }
        offset[row] = GLfloat(m[std::size_t(row * 5 + 4)]);
    }
}

// Clips a convex polygon (room for 8 corners) to the rectangle, edges included; `lerp(p, q, s)` is the
// corner at s along the edge from p to q. Returns the corners left.
template <class Corner, class Lerp>
int clipToRect(Corner* polygon, int n, double x0, double y0, double x1, double y1, Lerp lerp) {
    // Each pass cuts the polygon with one side of the rectangle and feeds the result to the next.
    // A convex polygon gains at most one corner per side, so a quad ends with no more than 4 + 4 =
    // 8.
    Corner next[8];
    for (int side = 0; side < 4 && n > 0; ++side) {
        auto inside = [&](const Corner& c) {
            switch (side) {
            case 0:
                return c.x >= x0;
            case 1:
                return c.x <= x1;
            case 2:
                return c.y >= y0;
            default:
                return c.y <= y1;
            }
        };
        // Called only when p and q lie on different sides of the line, so their coordinates differ
        // and the divisor is not zero. With x0 = 0, p.x = -2 and q.x = 6 the result is 0.25.
        auto along = [&](const Corner& p, const Corner& q) {
            switch (side) {
            case 0:
                return (x0 - p.x) / (q.x - p.x);
            case 1:
                return (x1 - p.x) / (q.x - p.x);
            case 2:
                return (y0 - p.y) / (q.y - p.y);
            default:
                return (y1 - p.y) / (q.y - p.y);
            }
        };
        int k = 0;
        // Keeping p before adding the crossing point on the edge from p to q preserves the order
        // round the polygon, which the triangle fan and the area sum depend on.
        for (int i = 0; i < n; ++i) {
            const Corner& p = polygon[i];
            const Corner& q = polygon[(i + 1) % n];
            const bool pIn = inside(p);
            const bool qIn = inside(q);
            if (pIn) {
                next[k++] = p;
            }
            if (pIn != qIn && k < 8) {
                next[k++] = lerp(p, q, along(p, q));
            }
        }
        n = k;
        std::copy(next, next + n, polygon);
    }
    return n;
}

// True for scaling and mirroring as well, since `a` and `d` are not looked at; callers that need a
// scale of one test those themselves.
bool isIdentityLinear(const geom::Matrix& m) {
    return m.b == 0 && m.c == 0;
}

// Names for the log message in keyFor(), covering the modes it can replace with NORMAL.
const char* blendModeName(BlendMode mode) {
    switch (mode) {
    case BlendMode::DIFFERENCE:
        return "DIFFERENCE";
    case BlendMode::HARDLIGHT:
        return "HARDLIGHT";
    case BlendMode::INVERT:
        return "INVERT";
    case BlendMode::LAYER:
        return "LAYER";
    case BlendMode::OVERLAY:
        return "OVERLAY";
    case BlendMode::SHADER:
        return "SHADER";
    case BlendMode::LIGHTEN:
        return "LIGHTEN";
    case BlendMode::DARKEN:
        return "DARKEN";
    default:
        return "?";
    }
}

} // namespace

Renderer::Renderer(gl::Context3D& context) : m_context(context) {
    m_generation = gl::Context3D::generation();
    createPrograms();
    const GLubyte* extensions = glGetString(GL_EXTENSIONS);
    // A null extension string counts as no support; keyFor() then draws LIGHTEN and DARKEN as
    // NORMAL.
    m_minMaxBlend =
        extensions && std::strstr(reinterpret_cast<const char*>(extensions), "GL_EXT_blend_minmax");

    // One white texel lets solid fills and strokes use the same batches as images. Its address
    // also serves as the mark of an untextured draw in keyFor() and submitBatch().
    m_whiteTexture = m_context.createRectangleTexture(1, 1);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    m_whiteTexture->uploadPixels(white);

    // Sized once for the largest batch, on the CPU and in GL. Pushing then never reallocates, and
    // submitBatch() overwrites only the start of the GL buffers.
    m_vertices.resize(maxBatchVertices);
    m_indices.resize(maxBatchIndices);
    glGenBuffers(1, &m_vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(maxBatchVertices * sizeof(Vertex)), nullptr, GL_DYNAMIC_DRAW);
    glGenBuffers(1, &m_indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(maxBatchIndices * sizeof(std::uint16_t)), nullptr,
                 GL_DYNAMIC_DRAW);
    g_current = this;
}

Renderer::~Renderer() {
    if (g_current == this) {
        g_current = nullptr;
    }
    // Buffer names mean something only in the generation that created them; in a later one the
    // same numbers could belong to other objects.
    if (m_generation == gl::Context3D::generation()) {
        glDeleteBuffers(1, &m_vertexBuffer);
        glDeleteBuffers(1, &m_indexBuffer);
    }
}

Renderer* Renderer::current() {
    return g_current;
}

Renderer& Renderer::attachTo(Stage& stage, unsigned backBuffer) {
    // The old renderer goes first: it frees its GL objects in the old context's generation.
    stage.setRenderer(nullptr);
    stage.setContext3D(nullptr);
    // Both objects are built before either is handed over, so if a constructor throws, the stage
    // keeps neither a half-made renderer nor a context without one.
    auto context = std::make_shared<gl::Context3D>(backBuffer, stage.stageWidth(), stage.stageHeight());
    auto renderer = std::make_shared<Renderer>(*context);
    stage.setContext3D(context);
    stage.setRenderer(renderer);
    // The local shared pointer ends here, so the reference lives only as long as the stage holds
    // the renderer.
    return *renderer;
}

void Renderer::createPrograms() {
    const gl::Program::AttributeBindings bindings = {
        {"aVertex", positionSlot}, {"aTexCoord", texCoordSlot}, {"aColor", colorSlot}};
    // The defines go in front of both shader stages, so the varyings written by the vertex stage
    // match those the fragment stage reads.
    auto make = [&](const char* defines, const char* fragment) {
        const std::string prefix = defines;
        return std::make_unique<gl::Program>(prefix + vertexSource, prefix + fragment, bindings);
    };
    m_programs[std::size_t(Shading::tinted)] =
        make("#define TEXTURED\n#define TINTED\n", plainFragmentSource);
    m_programs[std::size_t(Shading::copy)] = make("#define TEXTURED\n", plainFragmentSource);
    m_programs[std::size_t(Shading::solid)] = make("#define TINTED\n", plainFragmentSource);
    m_programs[std::size_t(Shading::repeat)] =
        make("#define TEXTURED\n#define TINTED\n#define REPEAT\n", plainFragmentSource);
    // The filter source declares both varyings unconditionally, so the vertex stage has to be
    // built with both defines.
    m_programs[std::size_t(Shading::filter)] =
        make("#define TEXTURED\n#define TINTED\n", filterFragmentSource);
    auto slotsOf = [](const gl::Program& program) {
        ProgramSlots slots;
        // Not each program has these uniforms: solid has no sampler, and only filter has the
        // matrix ones. submitBatch() therefore tests the image slot for a negative value and
        // touches the filter slots only for filtered batches.
        slots.projection = program.uniform("uProjection");
        slots.image = program.uniform("uImage0");
        slots.repeat = program.uniform("uRepeat");
        slots.matrices = program.uniform("uMatrix");
        slots.offsets = program.uniform("uOffset");
        slots.count = program.uniform("uCount");
        slots.colorFirst = program.uniform("uColorFirst");
        return slots;
    };
    for (std::size_t i = 0; i < m_programs.size(); ++i) {
        m_slots[i] = slotsOf(*m_programs[i]);
    }
}

// --- A frame ---

void Renderer::renderStage(Stage& stage) {
    // Passes the stage's present size on every call, so a resized stage gets the right viewport
    // and projection from its next frame on.
    m_context.setBackBuffer(m_context.backBuffer(), stage.stageWidth(), stage.stageHeight());
    render(stage, stage.color());
}

void Renderer::render(DisplayObject& root, std::uint32_t clearColor) {
    // A hook that throws must not leave the renderer believing a batch is open or the target cleared.
    struct FrameScope {
        Renderer& renderer;
        ~FrameScope() {
            renderer.m_cleared = false;
            renderer.m_batchOpen = false;
            renderer.m_vertexCount = 0;
            renderer.m_indexCount = 0;
            renderer.m_batchTinted = false;
            renderer.m_undrawn = false;
        }
    } scope{*this};

    // With drawing switched off the tree is still walked and hooks still run, but the clear is
    // skipped and flush() merely counts the batches.
    m_undrawn = !m_drawing;
    m_frameDrawCalls = 0;
    // m_area is a running total, so the frame's share is the difference taken at the end.
    m_frameAreaStart = m_area;
    resetState();
    applyTarget();
    if (!m_cleared && !m_undrawn) {
        // glClear obeys both the scissor and the colour mask, which earlier drawing may have left
        // restricted. The scissor cache is not misled by this, since applyTarget() has just marked
        // it unknown.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(GLfloat((clearColor >> 16) & 0xFF) / 255.0f, GLfloat((clearColor >> 8) & 0xFF) / 255.0f,
                     GLfloat(clearColor & 0xFF) / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (root.visible()) {
        // The root's own values are applied here, and passing isRoot stops renderObject() from
        // applying them a second time.
        DrawState state;
        state.matrix = root.localMatrix();
        state.alpha = root.alpha();
        state.blendMode = root.blendMode();
        renderObject(root, state, true);
    }
    // The last batch has no successor to push it out, and it must be submitted before the draw
    // calls are read.
    flush();
    m_lastFrameDrawCalls = m_frameDrawCalls;
    m_lastFrameArea = m_area - m_frameAreaStart;
#ifndef NDEBUG
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        runtime::trace("Renderer: GL error " + std::to_string(error) + " in this frame");
    }
#endif
}

void Renderer::applyTarget() {
    bindFramebuffer(m_context.targetFramebuffer(), m_context.targetWidth(), m_context.targetHeight(), false);
}

void Renderer::bindFramebuffer(unsigned framebuffer, int width, int height, bool flipY) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    // At least 1, because submitBatch() divides by these sizes.
    m_targetWidth = std::max(width, 1);
    m_targetHeight = std::max(height, 1);
    m_flipY = flipY;
    // The GL scissor row depends on the target's height and flip, so an equal Scissor may need
    // different GL values on the new target.
    m_scissorKnown = false;
}

// Leaves blending on with the premultiplied source-over that NORMAL uses, and records it so that a
// NORMAL batch coming next has nothing to change.
void Renderer::setBlendModeNone() {
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_currentBlend = int(BlendMode::NORMAL);
}

// Makes no GL calls; it only forgets what was cached, so the next submitBatch() sets everything up
// again. Program 0 and blend -1 stand for unknown.
void Renderer::resetState() {
    m_stateKnown = false;
    m_currentProgram = 0;
    m_currentBlend = -1;
    m_scissorKnown = false;
}

void Renderer::setUpGLState() {
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Must come before the pointer calls: glVertexAttribPointer ties each attribute to the array
    // buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    const GLsizei stride = sizeof(Vertex);
    glVertexAttribPointer(positionSlot, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glVertexAttribPointer(texCoordSlot, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    // Four bytes normalised to 0..1, so 255 reaches the shader as exactly 1.0.
    glVertexAttribPointer(colorSlot, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(positionSlot);
    glEnableVertexAttribArray(texCoordSlot);
    glEnableVertexAttribArray(colorSlot);
    m_stateKnown = true;
    m_currentProgram = 0;
}

// --- The display list ---

void Renderer::renderObject(DisplayObject& object, const DrawState& parent, bool isRoot) {
    // A copy, so what this object changes reaches its own children but not its siblings.
    DrawState state = parent;
    if (!isRoot) {
        if (!object.visible()) {
            return;
        }
        state.matrix = object.localMatrix();
        state.matrix.concat(parent.matrix);
        state.alpha = parent.alpha * object.alpha();
        // A NORMAL object takes over its parent's mode: the NORMAL children of a MULTIPLY
        // container are multiplied too.
        if (object.blendMode() != BlendMode::NORMAL) {
            state.blendMode = object.blendMode();
        }
    }
    // The window sits at the local origin, so it is clipped before the shift moves the content
    // under it. With a scroll rectangle at x = 50 and 100 wide, local 0..100 is the window and
    // content at x = 50 shows at its left edge.
    if (const auto& scroll = object.scrollRect()) {
        state.scissor = clipTo(state.scissor, {0, 0, scroll->width, scroll->height}, state.matrix);
        geom::Matrix shift{1, 0, 0, 1, -scroll->x, -scroll->y};
        shift.concat(state.matrix);
        state.matrix = shift;
    }
    // Comes before the clip and alpha tests, so a listener is called even when the object itself
    // is clipped away or fully transparent.
    if (m_hooksEnabled && object.hasEventListener(events::RenderEvent::RENDER_OPENGL)) {
        dispatchRenderHook(object);
    }
    bool clippedAway = state.scissor.enabled &&
                       (state.scissor.x1 <= state.scissor.x0 || state.scissor.y1 <= state.scissor.y0);
    if (clippedAway) {
        return;
    }
    // Only this object's content is skipped at alpha 0. Its children are still walked, which lets
    // their render hooks run.
    if (state.alpha > 0) {
        if (Graphics* graphics = object.contentGraphics()) {
            drawGraphics(*graphics, state);
        }
        // drawBitmap() and drawTilemap() read m_state, which points at this call's local state
        // only while renderContent() runs. They must not be called outside it.
        const DrawState* outer = m_state;
        m_state = &state;
        object.renderContent(*this);
        m_state = outer;
    }
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object)) {
        // By index, holding each child and reading the list afresh: a hook may change it while it is walked.
        for (std::size_t i = 0; i < container->children().size(); ++i) {
            std::shared_ptr<DisplayObject> child = container->children()[i];
            renderObject(*child, state, false);
        }
    }
}

void Renderer::dispatchRenderHook(DisplayObject& object) {
    // What lies behind the object has to be in the target before the hook draws over it.
    flush();
    events::RenderEvent event(events::RenderEvent::RENDER_OPENGL, this);
    object.dispatchEvent(event);
    // The hook may have changed any GL state and the render target.
    resetState();
    applyTarget();
}

Renderer::Scissor Renderer::clipTo(const Scissor& outer, const geom::Rectangle& local,
                                   const geom::Matrix& matrix) const {
    // The result is an upright rectangle even under a rotation, since a GL scissor cannot be
    // turned.
    geom::Rectangle r = matrix.transformRect(local);
    // Pixels whose centres lie inside, as the rasteriser decides for a rectangle of these edges.
    auto edge = [](double v) { return int(std::clamp(std::floor(v + 0.5), -1e9, 1e9)); };
    Scissor s;
    s.enabled = true;
    // Rounding follows the pixel centres: an edge at 10.4 gives 10, while 10.5 gives 11 and leaves
    // pixel 10 out on the left. The clamp in edge() keeps huge values within int.
    s.x0 = edge(r.x);
    s.y0 = edge(r.y);
    s.x1 = edge(r.x + r.width);
    s.y1 = edge(r.y + r.height);
    // Nested clips only ever shrink. Rectangles that do not meet end with x1 <= x0 or y1 <= y0,
    // which renderObject() takes as clipped away.
    if (outer.enabled) {
        s.x0 = std::max(s.x0, outer.x0);
        s.y0 = std::max(s.y0, outer.y0);
        s.x1 = std::min(s.x1, outer.x1);
        s.y1 = std::min(s.y1, outer.y1);
    }
    return s;
}

// --- Content ---

std::uint32_t Renderer::vertexColor(double alpha) const {
    // White at the given alpha, premultiplied, hence four equal bytes: 0.5 gives 0x80808080.
    std::uint32_t a = alphaByte(alpha);
    return a | (a << 8) | (a << 16) | (a << 24);
}

// Collects what must be the same for draws to share one GL call; prepare() starts a new batch as
// soon as two keys differ.
Renderer::BatchKey Renderer::keyFor(const DrawState& state, gl::RectangleTexture* texture, bool smooth,
                                    bool repeat, const DisplayObject* filterSource) {
    BatchKey key;
    key.texture = texture;
    key.smooth = smooth;
    key.repeat = repeat;
    // The white texel carries no colour of its own, so for solid fills the filter shader has to
    // multiply in the vertex colour before the matrices instead of after them.
    key.colorFirst = texture == m_whiteTexture.get();
    key.scissor = state.scissor;
    key.colorTransform = m_hasColorTransform;
    BlendMode mode = state.blendMode;
    switch (mode) {
    case BlendMode::NORMAL:
    case BlendMode::ADD:
    case BlendMode::MULTIPLY:
    case BlendMode::SCREEN:
    case BlendMode::SUBTRACT:
    case BlendMode::ERASE:
    case BlendMode::ALPHA:
        break;
    case BlendMode::LIGHTEN:
    case BlendMode::DARKEN:
        if (m_minMaxBlend) {
            break;
        }
        [[fallthrough]];
    default: {
        // One bit per mode limits the message to once per mode for this renderer instead of once
        // per draw.
        std::uint32_t bit = 1u << unsigned(mode);
        if ((m_loggedBlendModes & bit) == 0) {
            m_loggedBlendModes |= bit;
            runtime::trace(std::string("Renderer: blend mode ") + blendModeName(mode) +
                           " is drawn as NORMAL");
        }
        mode = BlendMode::NORMAL;
    }
    }
    key.blendMode = mode;
    // Takes only colour matrices, in list order and up to maxFilters. The key keeps plain
    // pointers, so the filters must stay alive until the batch is flushed.
    if (filterSource) {
        for (const auto& filter : filterSource->filterList()) {
            auto* colorMatrix = dynamic_cast<const filters::ColorMatrixFilter*>(filter.get());
            if (colorMatrix && key.filterCount < maxFilters) {
                key.filters[std::size_t(key.filterCount++)] = colorMatrix;
            }
        }
    }
    return key;
}

void Renderer::drawBitmap(const Bitmap& bitmap) {
    const DrawState& state = *m_state;
    const std::shared_ptr<BitmapData>& data = bitmap.bitmapData();
    if (!data || data->disposed()) {
        return;
    }
    const BitmapData::TextureRegion region = data->getTextureRegion(m_context);
    if (!region.texture) {
        return;
    }
    geom::Matrix m = state.matrix;
    bool nearUnit = isIdentityLinear(m) && m.a >= 0.999 && m.a <= 1.001 && m.d >= 0.999 && m.d <= 1.001;
    if (bitmap.pixelSnapping() == PixelSnapping::ALWAYS ||
        (bitmap.pixelSnapping() == PixelSnapping::AUTO && nearUnit)) {
        // Only the translation is rounded, half upwards: 10.5 becomes 11 and -0.5 becomes 0. Scale
        // and rotation stay as they are.
        m.tx = std::floor(m.tx + 0.5);
        m.ty = std::floor(m.ty + 0.5);
    }
    double w = data->width();
    double h = data->height();
    std::uint32_t color = vertexColor(state.alpha);
    auto corner = [&](double x, double y, float u, float v) {
        return Vertex{float(m.a * x + m.c * y + m.tx), float(m.b * x + m.d * y + m.ty), u, v, color};
    };
    BatchKey key = keyFor(state, region.texture, bitmap.smoothing(), false, &bitmap);
    // A filter or colour transform can lower alpha, and the other modes need the destination, so
    // blending may be switched off only for a plain draw of opaque pixels at full alpha.
    const bool plain = key.blendMode == BlendMode::NORMAL && key.filterCount == 0 && !key.colorTransform;
    key.opaque = plain && region.opaque && color == 0xFFFFFFFFu;
    // Drawn one to one, the empty parts of a large image leave every pixel as it was: only the parts
    // holding something are drawn, and its opaque parts, at full alpha, without blending, which gives
    // the same pixels. Texels stay half a texel from any rounding that could change them.
    const BitmapData::Coverage& coverage = data->coverage();
    // The spans compute texture coordinates from the bitmap's own size and ignore region.u0 to
    // region.v1, so they need a region that is the bitmap's own. A span from 50 to 100 in a bitmap
    // 200 wide gives 0.25 to 0.5.
    if (plain && region.own && coverage.trimmed && !bitmap.smoothing() && isIdentityLinear(m) && m.a == 1 &&
        m.d == 1 && m.tx == std::floor(m.tx) && m.ty == std::floor(m.ty)) {
        // At full alpha, pass 0 draws the opaque spans without blending and pass 1 the others with
        // it. At a lower alpha pass 0 is left out and pass 1 draws the spans of both kinds
        // blended.
        const bool unblended = color == 0xFFFFFFFFu;
        // The parts never overlap, so the opaque ones go first, in one batch.
        for (int pass = unblended ? 0 : 1; pass < 2; ++pass) {
            key.opaque = pass == 0;
            for (const BitmapData::Coverage::Span& span : coverage.spans) {
                if (unblended && span.opaque != key.opaque) {
                    continue;
                }
                const float u0 = float(span.x0 / w);
                const float v0 = float(span.y0 / h);
                const float u1 = float(span.x1 / w);
                const float v1 = float(span.y1 / h);
                const Vertex part[4] = {corner(span.x0, span.y0, u0, v0), corner(span.x1, span.y0, u1, v0),
                                        corner(span.x1, span.y1, u1, v1), corner(span.x0, span.y1, u0, v1)};
                prepare(key, 4, 6);
                pushQuad(part);
            }
        }
        return;
    }
    const Vertex quad[4] = {corner(0, 0, region.u0, region.v0), corner(w, 0, region.u1, region.v0),
                            corner(w, h, region.u1, region.v1), corner(0, h, region.u0, region.v1)};
    prepare(key, 4, 6);
    pushQuad(quad);
}

void Renderer::drawTilemap(const Tilemap& tilemap) {
    const DrawState& state = *m_state;
    const Tileset* tileset = tilemap.tileset().get();
    if (!tileset || !tileset->bitmapData() || tilemap.tiles().empty()) {
        return;
    }
    BitmapData& sheet = *tileset->bitmapData();
    gl::RectangleTexture* texture = sheet.getTexture(m_context);
    if (!texture) {
        return;
    }
    // The tiles share one sheet and one key, so a whole map goes into a single batch unless the
    // buffers fill up.
    const BatchKey key = keyFor(state, texture, tilemap.smoothing(), false, &tilemap);
    const double invW = 1.0 / sheet.width();
    const double invH = 1.0 / sheet.height();
    const double clipW = tilemap.clipWidth();
    const double clipH = tilemap.clipHeight();
    const geom::Matrix& m = state.matrix;

    struct Corner {
        double x;
        double y;
        double u;
        double v;
    };
    auto toVertex = [&](const Corner& c, std::uint32_t color) {
        return Vertex{float(m.a * c.x + m.c * c.y + m.tx), float(m.b * c.x + m.d * c.y + m.ty),
                      float(c.u * invW), float(c.v * invH), color};
    };

    for (const auto& tilePtr : tilemap.tiles()) {
        const Tile& tile = *tilePtr;
        if (!tile.visible()) {
            continue;
        }
        const geom::Rectangle* rect = tileset->rectAt(tile.id());
        if (!rect || rect->width <= 0 || rect->height <= 0) {
            continue;
        }
        std::uint32_t color = vertexColor(state.alpha * tile.alpha());
        // Alpha products below 1/510 round to a zero byte and would add nothing to the picture.
        if (color == 0) {
            continue;
        }
        const geom::Matrix t = tile.matrix();
        // For a rectangle at x = 32 and 16 wide, the samples run from 32.015625 to 47.984375.
        const double u0 = rect->x + tileInsetTexels;
        const double v0 = rect->y + tileInsetTexels;
        const double u1 = rect->x + rect->width - tileInsetTexels;
        const double v1 = rect->y + rect->height - tileInsetTexels;
        if (isIdentityLinear(t)) {
            // Axis-aligned in the map: clip the rectangle and its UVs directly.
            double x0 = t.tx;
            double x1 = t.tx + t.a * rect->width;
            double y0 = t.ty;
            double y1 = t.ty + t.d * rect->height;
            double ua = u0;
            double ub = u1;
            double va = v0;
            double vb = v1;
            // Clipping needs the edges in ascending order. Swapping the texture ends along with
            // them keeps a mirrored tile mirrored: with a = -1, tx = 20 and width 16, the span
            // 20..4 becomes 4..20 and its texture runs backwards.
            if (x1 < x0) {
                std::swap(x0, x1);
                std::swap(ua, ub);
            }
            if (y1 < y0) {
                std::swap(y0, y1);
                std::swap(va, vb);
            }
            // Drops tiles scaled to nothing, and NaN as well, so the divisors in uAt() and vAt()
            // are above zero.
            if (!(x1 > x0) || !(y1 > y0)) {
                continue;
            }
            double cx0 = std::max(x0, 0.0);
            double cy0 = std::max(y0, 0.0);
            double cx1 = std::min(x1, clipW);
            double cy1 = std::min(y1, clipH);
            if (!(cx1 > cx0) || !(cy1 > cy0)) {
                continue;
            }
            // A tile from -4 to 12 in the map is cut at 0, a quarter of the way along, so its left
            // texture edge moves a quarter of the way from ua to ub.
            auto uAt = [&](double x) { return ua + (ub - ua) * ((x - x0) / (x1 - x0)); };
            auto vAt = [&](double y) { return va + (vb - va) * ((y - y0) / (y1 - y0)); };
            // An edge that was not cut takes its texture coordinate as it is, without rounding
            // from the interpolation.
            double cu0 = cx0 == x0 ? ua : uAt(cx0);
            double cu1 = cx1 == x1 ? ub : uAt(cx1);
            double cv0 = cy0 == y0 ? va : vAt(cy0);
            double cv1 = cy1 == y1 ? vb : vAt(cy1);
            const Vertex quad[4] = {
                toVertex({cx0, cy0, cu0, cv0}, color), toVertex({cx1, cy0, cu1, cv0}, color),
                toVertex({cx1, cy1, cu1, cv1}, color), toVertex({cx0, cy1, cu0, cv1}, color)};
            prepare(key, 4, 6);
            pushQuad(quad);
            continue;
        }
        // Rotated or skewed: clip the quad as a polygon against the map's rectangle.
        auto place = [&](double x, double y, double u, double v) {
            return Corner{t.a * x + t.c * y + t.tx, t.b * x + t.d * y + t.ty, u, v};
        };
        // Starts with four corners and leaves room for the four that clipToRect() may add.
        Corner polygon[8] = {place(0, 0, u0, v0), place(rect->width, 0, u1, v0),
                             place(rect->width, rect->height, u1, v1), place(0, rect->height, u0, v1)};
        const int n =
            clipToRect(polygon, 4, 0, 0, clipW, clipH, [](const Corner& p, const Corner& q, double s) {
                return Corner{p.x + (q.x - p.x) * s, p.y + (q.y - p.y) * s, p.u + (q.u - p.u) * s,
                              p.v + (q.v - p.v) * s};
            });
        // A fan round corner 0, which works because clipping leaves the polygon convex. Six
        // corners give four triangles, and fewer than three give none.
        for (int i = 1; i + 1 < n; ++i) {
            prepare(key, 3, 3);
            pushTriangle(toVertex(polygon[0], color), toVertex(polygon[i], color),
                         toVertex(polygon[i + 1], color));
        }
    }
}

void Renderer::drawGraphics(Graphics& graphics, const DrawState& state) {
    const auto& items = graphics.drawItems();
    if (items.empty()) {
        return;
    }
    const auto& vertices = graphics.vertices();
    const geom::Matrix& m = state.matrix;
    // The vertex colours are premultiplied already, so the object's alpha is simply scaled into
    // them in place().
    const std::uint32_t alpha = alphaByte(state.alpha);
    auto place = [&](const Graphics::Vertex& v) {
        return Vertex{float(m.a * v.x + m.c * v.y + m.tx), float(m.b * v.x + m.d * v.y + m.ty), v.u, v.v,
                      scaleColor(v.color, alpha)};
    };
    for (const Graphics::DrawItem& item : items) {
        gl::RectangleTexture* texture = m_whiteTexture.get();
        if (item.bitmap) {
            texture = item.bitmap->getTexture(m_context);
            if (!texture) {
                continue;
            }
        }
        // No filter source is given, so the object's filter list does not touch its vector
        // content; a colour transform from drawToBitmap() still applies through the key.
        const BatchKey key = keyFor(state, texture, item.smooth, item.repeat, nullptr);
        if (item.kind == Graphics::DrawItem::Kind::triangles) {
            // prepare() runs for each triangle, which lets a long run spread over several batches.
            // One or two vertices left at the end of a run are ignored.
            for (std::size_t i = item.first; i + 3 <= item.first + item.count; i += 3) {
                prepare(key, 3, 3);
                pushTriangle(place(vertices[i]), place(vertices[i + 1]), place(vertices[i + 2]));
            }
            continue;
        }
        // Hairlines: one pixel wide in target space, whatever the transform.
        for (std::size_t i = item.first; i + 1 < item.first + item.count; i += 2) {
            Vertex a = place(vertices[i]);
            Vertex b = place(vertices[i + 1]);
            double dx = double(b.x) - a.x;
            double dy = double(b.y) - a.y;
            double length = std::sqrt(dx * dx + dy * dy);
            // Half a pixel along the line, and below it half a pixel across. A line from (0, 0) to
            // (10, 0) becomes a quad from (-0.5, -0.5) to (10.5, 0.5), and a line of zero length
            // becomes a dot one pixel square.
            double ux = length > 0 ? dx / length * 0.5 : 0.5;
            double uy = length > 0 ? dy / length * 0.5 : 0;
            double nx = -uy;
            double ny = ux;
            auto at = [&](const Vertex& v, double sx, double sy) {
                // 0.5, 0.5 is the centre of the white texel.
                return Vertex{float(v.x + sx), float(v.y + sy), 0.5f, 0.5f, v.color};
            };
            const Vertex quad[4] = {at(a, -ux + nx, -uy + ny), at(b, ux + nx, uy + ny),
                                    at(b, ux - nx, uy - ny), at(a, -ux - nx, -uy - ny)};
            prepare(key, 4, 6);
            pushQuad(quad);
        }
    }
}

// --- Batching ---

void Renderer::prepare(const BatchKey& key, int vertexCount, int indexCount) {
    // Must be called before each push, as the push methods do not check for room. The old batch is
    // flushed while m_key still describes it, and only then is the key replaced.
    if (!m_batchOpen || !(key == m_key)) {
        flush();
        m_key = key;
        m_batchOpen = true;
    }
    // The key is unchanged here: flush() leaves m_key and m_batchOpen alone, so the same batch
    // simply goes on with empty buffers.
    if (m_vertexCount + std::size_t(vertexCount) > maxBatchVertices ||
        m_indexCount + std::size_t(indexCount) > maxBatchIndices) {
        flush();
    }
}

// Adds the area the shape covers inside the target and scissor, counting overlapping shapes again.
// It reads the scissor from m_key, so prepare() must have run first.
void Renderer::countPixels(const Vertex* corners, int count) {
    double x0 = 0;
    double y0 = 0;
    double x1 = m_targetWidth;
    double y1 = m_targetHeight;
    if (m_key.scissor.enabled) {
        x0 = std::max(x0, double(m_key.scissor.x0));
        y0 = std::max(y0, double(m_key.scissor.y0));
        x1 = std::min(x1, double(m_key.scissor.x1));
        y1 = std::min(y1, double(m_key.scissor.y1));
    }
    if (!(x1 > x0) || !(y1 > y0)) {
        return;
    }
    struct Point {
        double x;
        double y;
    };
    Point polygon[8];
    int n = count;
    for (int i = 0; i < n; ++i) {
        polygon[i] = {corners[i].x, corners[i].y};
    }
    n = clipToRect(polygon, n, x0, y0, x1, y1, [](const Point& p, const Point& q, double s) {
        return Point{p.x + (q.x - p.x) * s, p.y + (q.y - p.y) * s};
    });
    // The shoelace sum gives twice the area, signed by direction, hence the absolute value and the
    // halving. A 10 x 4 rectangle sums to 80 either way round and adds 40.
    double twice = 0;
    for (int i = 0; i < n; ++i) {
        const Point& p = polygon[i];
        const Point& q = polygon[(i + 1) % n];
        twice += p.x * q.y - q.x * p.y;
    }
    m_area += std::abs(twice) / 2;
}

void Renderer::pushQuad(const Vertex (&corners)[4]) {
    if (m_countingPixels) {
        countPixels(corners, 4);
    }
    // The AND stays all ones only if each corner is opaque white; submitBatch() can then use the
    // cheaper copy program.
    m_batchTinted = m_batchTinted || (corners[0].color & corners[1].color & corners[2].color &
                                      corners[3].color) != 0xFFFFFFFFu;
    // prepare() has left room for four, so base is at most 65,532 and base + 3 still fits 16 bits.
    auto base = std::uint16_t(m_vertexCount);
    std::copy(corners, corners + 4, m_vertices.begin() + std::ptrdiff_t(m_vertexCount));
    m_vertexCount += 4;
    // The triangles 0-1-2 and 0-2-3 cover the quad only if the corners were given in order round
    // its edge.
    const std::uint16_t quad[6] = {base, std::uint16_t(base + 1), std::uint16_t(base + 2),
                                   base, std::uint16_t(base + 2), std::uint16_t(base + 3)};
    std::copy(quad, quad + 6, m_indices.begin() + std::ptrdiff_t(m_indexCount));
    m_indexCount += 6;
}

void Renderer::pushTriangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    if (m_countingPixels) {
        const Vertex corners[3] = {a, b, c};
        countPixels(corners, 3);
    }
    // One tinted triangle is enough to move the whole batch to the tinted program.
    m_batchTinted = m_batchTinted || (a.color & b.color & c.color) != 0xFFFFFFFFu;
    auto base = std::uint16_t(m_vertexCount);
    m_vertices[m_vertexCount++] = a;
    m_vertices[m_vertexCount++] = b;
    m_vertices[m_vertexCount++] = c;
    m_indices[m_indexCount++] = base;
    m_indices[m_indexCount++] = std::uint16_t(base + 1);
    m_indices[m_indexCount++] = std::uint16_t(base + 2);
}

void Renderer::applyBlendMode(BlendMode mode, bool opaque) {
    const int wanted = opaque ? blendOff : int(mode);
    if (m_currentBlend == wanted) {
        return;
    }
    m_currentBlend = wanted;
    if (opaque) {
        // The driver also drops what an opaque draw covers whole, the clear included.
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // The defaults are NORMAL for premultiplied colours: source + destination * (1 - source
    // alpha).
    GLenum equation = GL_FUNC_ADD;
    GLenum source = GL_ONE;
    GLenum destination = GL_ONE_MINUS_SRC_ALPHA;
    switch (mode) {
    case BlendMode::ADD:
        destination = GL_ONE;
        break;
    // Gives source * destination + destination * (1 - source alpha), so transparent parts of the
    // source leave the target as it was.
    case BlendMode::MULTIPLY:
        source = GL_DST_COLOR;
        break;
    // Gives source + destination * (1 - source): 0.5 over 0.5 becomes 0.75.
    case BlendMode::SCREEN:
        destination = GL_ONE_MINUS_SRC_COLOR;
        break;
    // The reversed equation takes the source from the destination, not the other way round.
    case BlendMode::SUBTRACT:
        equation = GL_FUNC_REVERSE_SUBTRACT;
        destination = GL_ONE;
        break;
    // ERASE keeps the destination where the source is transparent, ALPHA where it is opaque;
    // neither adds source colour.
    case BlendMode::ERASE:
        source = GL_ZERO;
        break;
    case BlendMode::ALPHA:
        source = GL_ZERO;
        destination = GL_SRC_ALPHA;
        break;
    // keyFor() lets LIGHTEN and DARKEN through only where the extension is present. GL ignores the
    // blend factors for minimum and maximum.
    case BlendMode::LIGHTEN:
        equation = GL_MAX_EXT;
        destination = GL_ONE;
        break;
    case BlendMode::DARKEN:
        equation = GL_MIN_EXT;
        destination = GL_ONE;
        break;
    default:
        break;
    }
    if (mode == BlendMode::SUBTRACT) {
        // Subtracting alpha too would make an opaque target transparent: alpha composites as NORMAL.
        glBlendEquationSeparate(equation, GL_FUNC_ADD);
        glBlendFuncSeparate(source, destination, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        return;
    }
    glBlendEquation(equation);
    glBlendFunc(source, destination);
}

void Renderer::applyScissor(const Scissor& scissor) {
    if (m_scissorKnown && scissor == m_currentScissor) {
        return;
    }
    m_scissorKnown = true;
    m_currentScissor = scissor;
    if (!scissor.enabled) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // glScissor rejects negative sizes, which clips that do not meet would produce; a size of 0
    // draws nothing.
    int width = std::max(scissor.x1 - scissor.x0, 0);
    int height = std::max(scissor.y1 - scissor.y0, 0);
    // GL counts rows from the bottom; a flipped target (BitmapData.draw) already has row 0 on top.
    int y = m_flipY ? scissor.y0 : m_targetHeight - scissor.y1;
    // On an unflipped target 100 rows high, a scissor from y0 = 10 to y1 = 30 starts at GL row 70
    // and is 20 high.
    glScissor(scissor.x0, y, width, height);
}

void Renderer::flush() {
    // An empty batch costs no draw call, so callers may flush without checking first.
    if (m_indexCount == 0) {
        return;
    }
    // An undrawn frame's batches are counted all the same.
    if (!m_undrawn) {
        submitBatch();
    }
    ++m_frameDrawCalls;
    ++m_drawCalls;
    m_vertexCount = 0;
    m_indexCount = 0;
    m_batchTinted = false;
}

void Renderer::submitBatch() {
    // Set up here and not in resetState(), so that resets in a row with nothing drawn between them
    // cost no GL calls.
    if (!m_stateKnown) {
        setUpGLState();
    }
    const bool filtered = m_key.filterCount > 0 || m_key.colorTransform;
    Shading shading = Shading::filter;
    // Repeat is tested first because only that program wraps its coordinates. The choice between
    // tinted and copy has to wait until the batch is complete, as m_batchTinted depends on the
    // vertices in it.
    if (!filtered) {
        if (m_key.repeat) {
            shading = Shading::repeat;
        } else if (m_key.texture == m_whiteTexture.get()) {
            shading = Shading::solid;
        } else {
            shading = m_batchTinted ? Shading::tinted : Shading::copy;
        }
    }
    const gl::Program& program = *m_programs[std::size_t(shading)];
    const ProgramSlots& slots = m_slots[std::size_t(shading)];
    if (m_currentProgram != program.glName()) {
        program.bind();
        m_currentProgram = program.glName();
    }
    // Maps pixels to clip space: with a width of 800, x = 400 lands on 0. Row 0 goes to +1, the
    // top, on a normal target and to -1 on a flipped one. Uniforms belong to a program and the
    // target may have changed, so this is set for each batch.
    float sy = m_flipY ? 2.0f / float(m_targetHeight) : -2.0f / float(m_targetHeight);
    glUniform4f(slots.projection, 2.0f / float(m_targetWidth), sy, -1.0f, m_flipY ? -1.0f : 1.0f);
    if (slots.image >= 0) {
        glUniform1i(slots.image, 0);
    }
    if (filtered) {
        glUniform1f(slots.repeat, m_key.repeat ? 1.0f : 0.0f);
        // Room for the object's filters and the colour transform, which is applied last. The
        // shader's arrays hold 5, so maxFilters + 1 must not exceed that.
        GLfloat matrices[16 * (maxFilters + 1)];
        GLfloat offsets[4 * (maxFilters + 1)];
        int count = 0;
        for (int i = 0; i < m_key.filterCount; ++i) {
            packMatrix(m_key.filters[std::size_t(i)]->values(), &matrices[16 * count], &offsets[4 * count]);
            ++count;
        }
        if (m_key.colorTransform) {
            packMatrix(m_colorTransformMatrix, &matrices[16 * count], &offsets[4 * count]);
            ++count;
        }
        // packMatrix() has already put the values in column order; ES 2.0 does not allow GL to
        // transpose them.
        glUniformMatrix4fv(slots.matrices, count, GL_FALSE, matrices);
        glUniform4fv(slots.offsets, count, offsets);
        glUniform1i(slots.count, count);
        glUniform1f(slots.colorFirst, m_key.colorFirst ? 1.0f : 0.0f);
    }
    m_key.texture->setSmoothing(m_key.smooth);
    applyBlendMode(m_key.blendMode, m_key.opaque);
    applyScissor(m_key.scissor);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(m_vertexCount * sizeof(Vertex)), m_vertices.data());
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(m_indexCount * sizeof(std::uint16_t)),
                    m_indices.data());
    // With an index buffer bound, the null pointer is an offset of 0 into it.
    glDrawElements(GL_TRIANGLES, GLsizei(m_indexCount), GL_UNSIGNED_SHORT, nullptr);
}

// --- Drawing into a bitmap, reading back ---

void Renderer::drawToBitmap(DisplayObject& source, BitmapData& target, const geom::Matrix& matrix,
                            const geom::ColorTransform* colorTransform, const geom::Rectangle* clipRect,
                            bool) {
    if (target.width() == 0 || target.height() == 0 || !target.readable()) {
        return;
    }
    const int width = target.width();
    const int height = target.height();
    if (width > m_context.maxTextureSize() || height > m_context.maxTextureSize()) {
        runtime::trace("BitmapData.draw: the bitmap is larger than the GL texture limit");
        return;
    }
    // Pending vertices belong to the target bound now and must reach it before the switch to the
    // scratch texture.
    flush();
    // The scratch must match the bitmap's size exactly, since it is uploaded and read back whole.
    // A new one holds none of the bitmap's pixels, so the record is cleared to force an upload.
    if (!m_scratch || !m_scratch->valid() || m_scratch->width() != width || m_scratch->height() != height) {
        m_scratch = m_context.createRectangleTexture(width, height);
        m_scratchHolds = {};
    }
    // A transition draws the scene into the same bitmap every frame, twice: when the scratch still holds
    // exactly what the last read-back gave this bitmap, the upload would write the same bytes again.
    if (m_scratchHolds.serial != target.serial() || m_scratchHolds.version != target.version()) {
        target.copyToTexture(*m_scratch);
    }
    // The scratch is about to be drawn over. Unless the read-back below succeeds, the record stays
    // empty and the next call uploads again.
    m_scratchHolds = {};

    // Whatever happens, the renderer goes back to the context's target and the hooks come back on.
    struct Restore {
        Renderer& renderer;
        bool hooks;
        bool undrawn;
        ~Restore() {
            renderer.m_undrawn = undrawn;
            renderer.m_batchOpen = false;
            renderer.m_vertexCount = 0;
            renderer.m_indexCount = 0;
            renderer.m_batchTinted = false;
            renderer.m_hooksEnabled = hooks;
            renderer.m_hasColorTransform = false;
            renderer.resetState();
            renderer.applyTarget();
        }
    } restore{*this, m_hooksEnabled, m_undrawn};

    // Render listeners are not called while drawing into a bitmap. The pixels are needed even in a
    // frame that is otherwise not drawn, so m_undrawn is lifted until Restore puts it back.
    m_hooksEnabled = false;
    m_undrawn = false;
    // An identity transform is treated as none, which keeps the draws on the unfiltered programs.
    m_hasColorTransform = colorTransform && !colorTransform->isIdentity();
    if (m_hasColorTransform) {
        const geom::ColorTransform& ct = *colorTransform;
        // Four rows of five in the layout packMatrix() reads. A red multiplier of 0.5 with an
        // offset of 10 turns 200 into 110.
        m_colorTransformMatrix = {ct.redMultiplier,
                                  0,
                                  0,
                                  0,
                                  ct.redOffset,
                                  0,
                                  ct.greenMultiplier,
                                  0,
                                  0,
                                  ct.greenOffset,
                                  0,
                                  0,
                                  ct.blueMultiplier,
                                  0,
                                  ct.blueOffset,
                                  0,
                                  0,
                                  0,
                                  ct.alphaMultiplier,
                                  ct.alphaOffset};
    }
    resetState();
    // Drawn flipped, so the bitmap's top row is GL row 0 and glReadPixels returns the rows from
    // the top.
    bindFramebuffer(m_scratch->glFramebuffer(), width, height, true);

    // The caller's matrix takes the place of the source's own: as root, the source has its matrix,
    // alpha, blend mode and visibility left out.
    DrawState state;
    state.matrix = matrix;
    if (clipRect) {
        // The clip rectangle is in the bitmap's pixels, so it goes through the identity and not
        // through `matrix`.
        state.scissor = clipTo({}, *clipRect, geom::Matrix{});
    }
    renderObject(source, state, true);
    flush();

    m_readBack.resize(std::size_t(width) * std::size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Reads the scratch, which stays bound until Restore runs at the end of the function.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, m_readBack.data());
    // Serial and version are taken after the pixels were stored, so they describe the bitmap as it
    // now matches the scratch.
    if (target.setFromPremultipliedRGBA(m_readBack.data(), false)) {
        m_scratchHolds = {target.serial(), target.version()};
    }
}

std::shared_ptr<BitmapData> Renderer::readBackBuffer() {
    flush();
    int width = m_context.backBufferWidth();
    int height = m_context.backBufferHeight();
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    // Binds the back buffer explicitly, as the context's target may be another framebuffer at this
    // point; applyTarget() then returns to that target.
    glBindFramebuffer(GL_FRAMEBUFFER, m_context.backBuffer());
    m_readBack.resize(std::size_t(width) * std::size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, m_readBack.data());
    applyTarget();
    // The back buffer is drawn unflipped, so GL returns its bottom row first; hence true here,
    // where drawToBitmap() passes false.
    return BitmapData::fromPremultipliedRGBA(m_readBack.data(), width, height, true);
}

} // namespace platform::display
