/*
 * Records drawing calls as a flat list of commands and, on first demand, replays that list into
 * coloured vertices, draw items and bounds. Drawing calls append a command and mark the result
 * stale; the getters call tessellate(), which reruns the whole list through one Tessellator that
 * writes straight into m_vertices and m_drawItems. During a replay, paths gather in a group until
 * the next begin-fill, endFill or the end of the list; then the group's fills are emitted,
 * followed by its strokes on top. The current fill, line style and pen live in the Tessellator and
 * start fresh with each run, so the command list alone decides the picture.
 */
#include "platform/display/Graphics.h"

#include "platform/display/BitmapData.h"
#include "runtime/Trace.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::display {

namespace {

// The colour here is plain 0xRRGGBB with alpha beside it. Premultiplying waits until after two
// stops have been mixed.
struct GradientStop {
    // 0 to 255, and never lower than the ratio of the stop before it.
    double ratio;
    std::uint32_t color;
    double alpha;
};

// The negated test also sends NaN to 0: -0.5 and NaN give 0, 2 gives 1.
double clampUnit(double v) {
    if (!(v >= 0)) {
        return 0;
    }
    return v > 1 ? 1 : v;
}

// Premultiplied RGBA bytes in memory order (R lowest), as the vertex colour attribute reads them.
std::uint32_t premultipliedColor(std::uint32_t rgb, double alpha) {
    // For 0xFF8000 at alpha 0.5, red is floor(127.5 + 0.5) = 128, green floor(64.5) = 64, blue 0
    // and alpha 128, which packs to 0x80004080.
    double a = clampUnit(alpha);
    auto channel = [a](std::uint32_t c) { return std::uint32_t(std::floor(double(c) * a + 0.5)); };
    std::uint32_t r = channel((rgb >> 16) & 0xFF);
    std::uint32_t g = channel((rgb >> 8) & 0xFF);
    std::uint32_t b = channel(rgb & 0xFF);
    // Rounded the same way as the channels, so no colour byte can exceed the alpha byte, as
    // premultiplied colour requires.
    std::uint32_t alphaByte = std::uint32_t(std::floor(a * 255 + 0.5));
    return r | (g << 8) | (b << 16) | (alphaByte << 24);
}

// Segments for an arc of `radius` so that the chord strays at most 0.1 px; a multiple of 4 so
// the extremes are vertices and bounds stay exact.
int circleSegments(double radius) {
    // Catches NaN as well, and keeps the acos argument below in range: under a radius of 0.05 it
    // would drop below -1 and give NaN.
    if (!(radius > 0.1)) {
        return 8;
    }
    // Half the angle of one segment: a chord over twice this angle strays radius * (1 - cos(step))
    // = 0.1. The full circle therefore needs pi / step segments. Radius 10 gives acos(0.99) =
    // 0.1415, so 22.2, rounded up to 23 and then to 24.
    double step = std::acos(1 - 0.1 / radius);
    int n = int(std::ceil(std::numbers::pi / step));
    n = (n + 3) / 4 * 4;
    // Both limits are multiples of 4 themselves, so clamping keeps the count divisible by 4, which
    // the rounded rectangle relies on when it takes a quarter of it.
    return std::clamp(n, 8, 512);
}

// A box grown point by point. Until the first usable point arrives, `any` is false and the
// coordinates mean nothing.
struct Bounds {
    bool any = false;
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
    void add(double x, double y, double pad = 0) {
        // NaN is unequal to itself. Such a point is skipped, so one bad coordinate cannot spoil
        // the whole box.
        if (!(x == x) || !(y == y)) {
            return;
        }
        if (!any) {
            x0 = x - pad;
            y0 = y - pad;
            x1 = x + pad;
            y1 = y + pad;
            any = true;
            return;
        }
        x0 = std::min(x0, x - pad);
        y0 = std::min(y0, y - pad);
        x1 = std::max(x1, x + pad);
        y1 = std::max(y1, y + pad);
    }
    // An empty box gives a default rectangle, which looks the same as a zero-size box at the
    // origin; `any` is what tells the two apart.
    geom::Rectangle rect() const {
        return any ? geom::Rectangle{x0, y0, x1 - x0, y1 - y0} : geom::Rectangle{};
    }
};

} // namespace

// One flat record serves all kinds of command, so the list is a plain vector that can be replayed
// in order. Fields a kind does not use keep their defaults.
struct Graphics::Command {
    enum class Type : std::uint8_t {
        beginFill,
        beginGradientFill,
        beginBitmapFill,
        endFill,
        lineStyle,
        moveTo,
        lineTo,
        drawRect,
        drawRoundRect,
        drawCircle,
    };
    explicit Command(Type t) : type(t) {}

    Type type;
    // Meaning depends on the type: x and y for moveTo and lineTo; x, y, width, height and the
    // ellipse sizes for the rectangles; x, y and radius for the circle. Alpha sits in v[0] for
    // beginFill but in v[1] for lineStyle, where v[0] is the thickness.
    double v[6] = {0, 0, 0, 0, 0, 0};
    std::uint32_t color = 0;
    bool repeat = false;
    bool smooth = false;
    geom::Matrix matrix;
    // Shared ownership keeps the bitmap alive while the command is in the list. Its size is read
    // during the replay, not when the command is recorded.
    std::shared_ptr<BitmapData> bitmap;
    // Shared and const, so copying a command into the list or into a Fill does not copy the stops.
    std::shared_ptr<const std::vector<GradientStop>> stops;
};

// Turns the command list into triangles: fills by even-odd scanline slabs (convex paths as fans),
// strokes as quads with round joins and caps, hairlines as segments the renderer widens.
class Graphics::Tessellator {
public:
    struct Point {
        double x;
        double y;
    };
    // A run of points given by index, because the point vectors may reallocate while they grow. A
    // closed stroke path repeats its first point at the end; a fill path does not, and its closing
    // edge is implied.
    struct Path {
        std::size_t first;
        std::size_t count;
        bool closed;
    };
    enum class FillKind { none, solid, gradient, bitmap };
    // The paint of the current group. `inverse` maps a point of the shape back into gradient or
    // bitmap space, which is the direction needed for each vertex.
    struct Fill {
        FillKind kind = FillKind::none;
        std::uint32_t color = 0;
        std::shared_ptr<BitmapData> bitmap;
        geom::Matrix inverse;
        double invWidth = 0;
        double invHeight = 0;
        bool repeat = false;
        bool smooth = false;
        std::shared_ptr<const std::vector<GradientStop>> stops;
    };
    // `on` is kept apart from the thickness because a thickness of 0 is a real line, the hairline.
    struct Stroke {
        bool on = false;
        double thickness = 0;
        std::uint32_t color = 0;
    };
    // Holds its own copy of the style, so a lineStyle call in the middle of a group leaves the
    // earlier paths as they were.
    struct StrokePath {
        Path path;
        Stroke style;
    };

    // Keeps references to the two output vectors and refills them on each run, so both must
    // outlive this object.
    Tessellator(std::vector<Vertex>& vertices, std::vector<DrawItem>& items)
        : m_vertices(vertices), m_items(items) {}

    void run(const std::vector<Command>& commands);
    geom::Rectangle fillBounds() const { return m_bounds.rect(); }
    geom::Rectangle strokeBounds() const { return m_strokeBounds.rect(); }
    // Judged by the points that reached the boxes, not by the vertices emitted: a filled rectangle
    // of zero width still counts as content.
    bool empty() const { return !m_bounds.any && !m_strokeBounds.any; }

private:
    void reset();
    void beginGroup(Fill fill);
    void endGroup();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void closedShape(const std::vector<Point>& points);
    void endStrokePath();
    void endFillPath();

    void emitFill();
    void emitFillPolygons();
    void fillEdgesEvenOdd();
    bool isConvex(const Path& path) const;
    void emitTriangle(Point a, Point b, Point c);
    void emitGradientTriangle(Point a, Point b, Point c);
    Vertex makeVertex(Point p, std::uint32_t color) const;
    void emitStrokes();
    void emitThickStroke(const Path& path, const Stroke& style);
    void emitDisc(Point centre, double radius, std::uint32_t color);
    void emitQuad(Point a, Point b, Point c, Point d, std::uint32_t color);
    // The returned reference is good until the next call, which may grow m_items and move its
    // elements.
    DrawItem& openItem(DrawItem::Kind kind, const std::shared_ptr<BitmapData>& bitmap, bool repeat,
                       bool smooth);
    std::uint32_t gradientColorAt(double ratio) const;
    double gradientRatio(Point p) const;

    std::vector<Vertex>& m_vertices;
    std::vector<DrawItem>& m_items;

    // Paint for the whole group. It must stay unchanged until the group has been emitted, since
    // emission reads it.
    Fill m_fill;
    Stroke m_stroke;
    // The fill group's closed paths, and its strokes in order.
    std::vector<Point> m_fillPoints;
    std::vector<Path> m_fillPaths;
    std::vector<Point> m_strokePoints;
    std::vector<StrokePath> m_strokePaths;
    // While a flag is set, the last path of its list is still growing and its count is the
    // placeholder 0.
    bool m_fillPathOpen = false;
    bool m_strokePathOpen = false;
    // Survives the end of a group, so a lineTo right after a new fill continues from the last
    // position.
    Point m_pen{0, 0};
    // Covers fill outlines and the centre lines of strokes; m_strokeBounds covers strokes with
    // half their thickness added on all sides.
    Bounds m_bounds;
    Bounds m_strokeBounds;

    // Scratch for the scanline fill.
    struct Edge {
        // ya is less than yb; horizontal edges are never stored.
        double xa;
        double ya;
        double xb;
        double yb;
    };
    // Where one edge meets the top and bottom of a slab. The middle value serves for sorting.
    struct Crossing {
        double xTop;
        double xBottom;
        double xMid;
    };
    std::vector<Edge> m_edges;
    std::vector<double> m_ys;
    // Indices into m_edges, so m_edges must not be reordered while these are in use.
    std::vector<std::size_t> m_active;
    std::vector<Crossing> m_crossings;
    std::vector<Point> m_shape;
    std::vector<Bounds> m_boxes;
};

// --- Graphics ---

Graphics::Graphics() = default;

// Defined here because destroying the tessellator and the command list needs both complete types.
Graphics::~Graphics() = default;

// The version rises on every change, so a remembered value tells whether the drawing has changed
// since.
void Graphics::addCommand(const Command& command) {
    m_commands.push_back(command);
    ++m_version;
    m_dirty = true;
}

// The old vertices stay in place until the next getter call runs the empty list. That run also
// drops the fill, line style and pen position, as they exist only within a replay.
void Graphics::clear() {
    m_commands.clear();
    ++m_version;
    m_dirty = true;
}

void Graphics::beginFill(std::uint32_t color, double alpha) {
    Command c(Command::Type::beginFill);
    c.color = color & 0xFFFFFF;
    c.v[0] = clampUnit(alpha);
    addCommand(c);
}

// Other gradient kinds and spread methods are drawn as linear with padding. The interpolation
// method and the last argument are ignored. Without any stops the command still starts a new
// group, but nothing is filled in it.
void Graphics::beginGradientFill(GradientType type, const std::vector<std::uint32_t>& colors,
                                 const std::vector<double>& alphas, const std::vector<double>& ratios,
                                 const geom::Matrix* matrix, SpreadMethod spreadMethod, InterpolationMethod,
                                 double) {
    if (type != GradientType::LINEAR || spreadMethod != SpreadMethod::PAD) {
        runtime::trace("Graphics.beginGradientFill: only linear gradients with PAD are drawn; drawing that");
    }
    auto stops = std::make_shared<std::vector<GradientStop>>();
    // The shortest array decides the number of stops; extra entries in the others are dropped.
    std::size_t n = std::min({colors.size(), alphas.size(), ratios.size()});
    double last = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Ratios must not go down; a smaller one is raised to the one before.
        double ratio = std::clamp(ratios[i] == ratios[i] ? ratios[i] : 0.0, 0.0, 255.0);
        // Ratios 0, 200, 100 become 0, 200, 200. Both the colour lookup and the cutting of
        // triangles into bands depend on this ascending order.
        ratio = std::max(ratio, last);
        last = ratio;
        stops->push_back({ratio, colors[i] & 0xFFFFFF, clampUnit(alphas[i])});
    }
    Command c(Command::Type::beginGradientFill);
    if (matrix) {
        c.matrix = *matrix;
    }
    c.stops = std::move(stops);
    addCommand(c);
}

// A null or empty bitmap is accepted here; the replay turns it into a fill that paints nothing.
void Graphics::beginBitmapFill(std::shared_ptr<BitmapData> bitmap, const geom::Matrix* matrix, bool repeat,
                               bool smooth) {
    Command c(Command::Type::beginBitmapFill);
    c.bitmap = std::move(bitmap);
    if (matrix) {
        c.matrix = *matrix;
    }
    c.repeat = repeat;
    c.smooth = smooth;
    addCommand(c);
}

void Graphics::endFill() {
    addCommand(Command(Command::Type::endFill));
}

// A thickness of NaN turns the line off, 0 means a hairline, and a negative value is treated as 0.
// All three are decided in the replay, so the raw number is stored.
void Graphics::lineStyle(double thickness, std::uint32_t color, double alpha) {
    Command c(Command::Type::lineStyle);
    c.v[0] = thickness;
    c.v[1] = clampUnit(alpha);
    c.color = color & 0xFFFFFF;
    addCommand(c);
}

void Graphics::moveTo(double x, double y) {
    Command c(Command::Type::moveTo);
    c.v[0] = x;
    c.v[1] = y;
    addCommand(c);
}

void Graphics::lineTo(double x, double y) {
    Command c(Command::Type::lineTo);
    c.v[0] = x;
    c.v[1] = y;
    addCommand(c);
}

void Graphics::drawRect(double x, double y, double width, double height) {
    Command c(Command::Type::drawRect);
    c.v[0] = x;
    c.v[1] = y;
    c.v[2] = width;
    c.v[3] = height;
    addCommand(c);
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                             double ellipseHeight) {
    Command c(Command::Type::drawRoundRect);
    c.v[0] = x;
    c.v[1] = y;
    c.v[2] = width;
    c.v[3] = height;
    c.v[4] = ellipseWidth;
    // NaN stands for "same as the width", which gives circular corners unless a short side limits
    // them.
    c.v[5] = ellipseHeight == ellipseHeight ? ellipseHeight : ellipseWidth;
    addCommand(c);
}

void Graphics::drawCircle(double x, double y, double radius) {
    Command c(Command::Type::drawCircle);
    c.v[0] = x;
    c.v[1] = y;
    c.v[2] = radius;
    addCommand(c);
}

// Runs at most once per change, and is const because the results are a cache. The dirty flag is
// cleared last, so an exception on the way leaves the cache marked stale and the next call starts
// over.
void Graphics::tessellate() const {
    if (!m_dirty) {
        return;
    }
    if (!m_tessellator) {
        // Kept between runs so that its scratch vectors keep their memory.
        m_tessellator = std::make_unique<Tessellator>(m_vertices, m_drawItems);
    }
    m_tessellator->run(m_commands);
    m_fillBounds = m_tessellator->fillBounds();
    m_strokeBounds = m_tessellator->strokeBounds();
    m_empty = m_tessellator->empty();
    m_dirty = false;
}

// The box without strokes still includes their centre lines. A line of thickness 4 from (10,10) to
// (50,10) gives x 10, y 10, width 40, height 0 there, while its padded stroke box is x 8, y 8,
// width 44, height 4.
geom::Rectangle Graphics::bounds(bool withStrokes) const {
    tessellate();
    if (!withStrokes) {
        return m_fillBounds;
    }
    // An all-zero rectangle is what an empty stroke box returns, so it is taken to mean that there
    // are no strokes.
    if (m_strokeBounds.width == 0 && m_strokeBounds.height == 0 && m_strokeBounds.x == 0 &&
        m_strokeBounds.y == 0) {
        return m_fillBounds;
    }
    // The box of centre lines can be all zero while strokes exist: a thick line from (0,0) to
    // (0,0) is a dot around the origin.
    if (m_fillBounds == geom::Rectangle{}) {
        return m_strokeBounds;
    }
    return m_fillBounds.unionWith(m_strokeBounds);
}

bool Graphics::isEmpty() const {
    tessellate();
    return m_empty;
}

// The reference is to the cached vector itself, whose contents are replaced by the first getter
// call after a change.
const std::vector<Graphics::Vertex>& Graphics::vertices() const {
    tessellate();
    return m_vertices;
}

const std::vector<Graphics::DrawItem>& Graphics::drawItems() const {
    tessellate();
    return m_drawItems;
}

// --- Tessellator: commands ---

void Graphics::Tessellator::reset() {
    // Clearing keeps the capacity for the next run. The styles and pen further down must be reset
    // too, or the last line style of the previous run would stroke shapes drawn before the first
    // lineStyle of this one.
    m_vertices.clear();
    m_items.clear();
    m_fill = Fill{};
    m_stroke = Stroke{};
    m_fillPoints.clear();
    m_fillPaths.clear();
    m_strokePoints.clear();
    m_strokePaths.clear();
    m_fillPathOpen = false;
    m_strokePathOpen = false;
    m_pen = {0, 0};
    m_bounds = Bounds{};
    m_strokeBounds = Bounds{};
}

void Graphics::Tessellator::run(const std::vector<Command>& commands) {
    reset();
    for (const Command& c : commands) {
        switch (c.type) {
        case Command::Type::beginFill: {
            Fill fill;
            fill.kind = FillKind::solid;
            fill.color = premultipliedColor(c.color, c.v[0]);
            beginGroup(std::move(fill));
            break;
        }
        case Command::Type::beginGradientFill: {
            Fill fill;
            // An empty list of stops must not count as a gradient, because the colour lookup reads
            // the first stop unconditionally.
            fill.kind = c.stops && !c.stops->empty() ? FillKind::gradient : FillKind::none;
            fill.stops = c.stops;
            fill.inverse = c.matrix;
            // The command's matrix places the gradient in the shape's space, while the lookup goes
            // from shape to gradient.
            fill.inverse.invert();
            beginGroup(std::move(fill));
            break;
        }
        case Command::Type::beginBitmapFill: {
            Fill fill;
            // This test also guards the divisions by width and height below.
            bool usable = c.bitmap && c.bitmap->width() > 0 && c.bitmap->height() > 0;
            // A fill without a usable bitmap still closes the group but paints nothing.
            fill.kind = usable ? FillKind::bitmap : FillKind::none;
            if (usable) {
                fill.bitmap = c.bitmap;
                fill.inverse = c.matrix;
                fill.inverse.invert();
                fill.invWidth = 1.0 / c.bitmap->width();
                fill.invHeight = 1.0 / c.bitmap->height();
                fill.repeat = c.repeat;
                fill.smooth = c.smooth;
            }
            beginGroup(std::move(fill));
            // Remembered so the group counts as filled for bounds even when nothing is painted.
            break;
        }
        case Command::Type::endFill:
            // Has to come before the fill is reset, because the group is painted with m_fill.
            endGroup();
            m_fill = Fill{};
            break;
        case Command::Type::lineStyle:
            // Points gathered so far keep the old style, and the next lineTo opens a new stroke
            // path at the pen. The fill path stays open, so changing the line style halfway does
            // not break the filled outline.
            endStrokePath();
            m_stroke.on = c.v[0] == c.v[0];
            m_stroke.thickness = m_stroke.on ? std::max(c.v[0], 0.0) : 0;
            m_stroke.color = premultipliedColor(c.color, c.v[1]);
            break;
        case Command::Type::moveTo:
            moveTo(c.v[0], c.v[1]);
            break;
        case Command::Type::lineTo:
            lineTo(c.v[0], c.v[1]);
            break;
        case Command::Type::drawRect: {
            double x = c.v[0];
            double y = c.v[1];
            double w = c.v[2];
            double h = c.v[3];
            // A negative width or height merely reverses the winding, which neither the convexity
            // test nor the even-odd fill minds.
            m_shape.assign({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
            closedShape(m_shape);
            break;
        }
        case Command::Type::drawRoundRect: {
            double x = c.v[0];
            double y = c.v[1];
            double w = c.v[2];
            double h = c.v[3];
            // The radius is half the ellipse size, limited to half the side. On a width of 100, an
            // ellipse width of 20 gives 10, and 300 gives 50.
            double rx = std::min(std::abs(c.v[4]) / 2, std::abs(w) / 2);
            double ry = std::min(std::abs(c.v[5]) / 2, std::abs(h) / 2);
            // With a zero or NaN radius the corners are square, so four points are enough.
            if (!(rx > 0) || !(ry > 0)) {
                m_shape.assign({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
                closedShape(m_shape);
                break;
            }
            // Corners clockwise from the top right, each a quarter ellipse.
            double x0 = std::min(x, x + w);
            double y0 = std::min(y, y + h);
            double x1 = std::max(x, x + w);
            double y1 = std::max(y, y + h);
            // Divides exactly, since the segment count is a multiple of 4. The larger radius sets
            // the count for both axes.
            int quarter = circleSegments(std::max(rx, ry)) / 4;
            // Each centre lies inset from its corner by the radii, which is why the sides were put
            // in ascending order first: x 50 with width -30 must give 20 and 50.
            const double centres[4][2] = {
                {x1 - rx, y0 + ry}, {x1 - rx, y1 - ry}, {x0 + rx, y1 - ry}, {x0 + rx, y0 + ry}};
            m_shape.clear();
            for (int corner = 0; corner < 4; ++corner) {
                // y points down, so -90 degrees is the top of an ellipse. Corner 0 sweeps from
                // there to its right side, and the others each start a quarter turn later.
                double start = -std::numbers::pi / 2 + corner * (std::numbers::pi / 2);
                // Both ends of the arc are included. The straight sides arise from joining the
                // last point of one corner to the first of the next.
                for (int i = 0; i <= quarter; ++i) {
                    double angle = start + (std::numbers::pi / 2) * i / quarter;
                    m_shape.push_back({centres[corner][0] + rx * std::cos(angle),
                                       centres[corner][1] + ry * std::sin(angle)});
                }
            }
            closedShape(m_shape);
            break;
        }
        case Command::Type::drawCircle: {
            double cx = c.v[0];
            double cy = c.v[1];
            double r = std::abs(c.v[2]);
            int n = circleSegments(r);
            m_shape.clear();
            for (int i = 0; i < n; ++i) {
                // With n = 24 the test below holds for i = 0, 6, 12 and 18. There the cosine of a
                // quarter turn comes out as about 6e-17 instead of 0, and rounding removes that.
                double angle = 2 * std::numbers::pi * i / n;
                // Exact extremes, so bounds are exactly the circle's.
                double ca = i * 4 % n == 0 ? std::round(std::cos(angle)) : std::cos(angle);
                double sa = i * 4 % n == 0 ? std::round(std::sin(angle)) : std::sin(angle);
                m_shape.push_back({cx + r * ca, cy + r * sa});
            }
            closedShape(m_shape);
            break;
        }
        }
    }
    // The list may end without an endFill, and the last group must still be emitted.
    endGroup();
}

// The old group is emitted before the fill is replaced; the other way round, its paths would get
// the new paint.
void Graphics::Tessellator::beginGroup(Fill fill) {
    endGroup();
    m_fill = std::move(fill);
    // The pen stays where it is; the new fill's path starts there.
}

// Open paths are finished first, so that counts are set and too-short paths are gone before
// anything is emitted. Strokes come after the fill, so all lines of a group lie on top of its
// area, whatever order they were drawn in.
void Graphics::Tessellator::endGroup() {
    endFillPath();
    endStrokePath();
    emitFill();
    emitStrokes();
    m_fillPoints.clear();
    m_fillPaths.clear();
    m_strokePoints.clear();
    m_strokePaths.clear();
}

// Writes the final count. A path of fewer than three points encloses nothing, so it is removed
// along with its points and does not count towards the bounds.
void Graphics::Tessellator::endFillPath() {
    if (!m_fillPathOpen) {
        return;
    }
    Path& path = m_fillPaths.back();
    path.count = m_fillPoints.size() - path.first;
    if (path.count < 3) {
        m_fillPoints.resize(path.first);
        m_fillPaths.pop_back();
    }
    m_fillPathOpen = false;
}

void Graphics::Tessellator::endStrokePath() {
    if (!m_strokePathOpen) {
        return;
    }
    StrokePath& stroke = m_strokePaths.back();
    stroke.path.count = m_strokePoints.size() - stroke.path.first;
    if (stroke.path.count < 2) {
        m_strokePoints.resize(stroke.path.first);
        m_strokePaths.pop_back();
    }
    m_strokePathOpen = false;
}

// Starts nothing by itself. The next path is opened by lineTo, so a row of moveTo calls leaves no
// paths behind.
void Graphics::Tessellator::moveTo(double x, double y) {
    endFillPath();
    endStrokePath();
    m_pen = {x, y};
}

// Feeds the fill and the stroke separately, as either may be off. A path is opened on its first
// line with the pen as its first point.
void Graphics::Tessellator::lineTo(double x, double y) {
    if (m_fill.kind != FillKind::none) {
        if (!m_fillPathOpen) {
            m_fillPaths.push_back({m_fillPoints.size(), 0, true});
            m_fillPoints.push_back(m_pen);
            m_fillPathOpen = true;
        }
        m_fillPoints.push_back({x, y});
    }
    if (m_stroke.on) {
        if (!m_strokePathOpen) {
            // The style is copied at this moment; lineStyle ends the path, so one path never has
            // two styles.
            m_strokePaths.push_back({{m_strokePoints.size(), 0, false}, m_stroke});
            m_strokePoints.push_back(m_pen);
            m_strokePathOpen = true;
        }
        m_strokePoints.push_back({x, y});
    }
    m_pen = {x, y};
}

// Needs at least one point, as it reads the first. An outline still open is ended beforehand,
// because the points of one path must be contiguous in the vector.
void Graphics::Tessellator::closedShape(const std::vector<Point>& points) {
    endFillPath();
    endStrokePath();
    if (m_fill.kind != FillKind::none) {
        m_fillPaths.push_back({m_fillPoints.size(), points.size(), true});
        m_fillPoints.insert(m_fillPoints.end(), points.begin(), points.end());
    }
    if (m_stroke.on) {
        // One point more than the shape has: the first is repeated so that the closing side
        // becomes an ordinary segment. A rectangle gives 5 points and 4 segments.
        m_strokePaths.push_back({{m_strokePoints.size(), points.size() + 1, true}, m_stroke});
        m_strokePoints.insert(m_strokePoints.end(), points.begin(), points.end());
        m_strokePoints.push_back(points.front());
    }
    m_pen = points.front();
}

// --- Tessellator: fills ---

Graphics::DrawItem& Graphics::Tessellator::openItem(DrawItem::Kind kind,
                                                    const std::shared_ptr<BitmapData>& bitmap, bool repeat,
                                                    bool smooth) {
    // Looks only at the last item, so neighbours with equal state merge while the painting order
    // is kept. The caller must append its vertices right away and raise the count by as many, or
    // the range of the item no longer matches the vertex list.
    if (!m_items.empty()) {
        DrawItem& last = m_items.back();
        if (last.kind == kind && last.bitmap == bitmap && last.repeat == repeat && last.smooth == smooth) {
            return last;
        }
    }
    DrawItem item;
    item.kind = kind;
    item.bitmap = bitmap;
    item.repeat = repeat;
    item.smooth = smooth;
    item.first = m_vertices.size();
    m_items.push_back(std::move(item));
    return m_items.back();
}

// Plain colours get fixed texture coordinates in the middle. Bitmap fills ignore the given colour
// and use opaque white.
Graphics::Vertex Graphics::Tessellator::makeVertex(Point p, std::uint32_t color) const {
    Vertex v{p.x, p.y, 0.5f, 0.5f, color};
    if (m_fill.kind == FillKind::bitmap) {
        geom::Point b = m_fill.inverse.transformPoint({p.x, p.y});
        // Scaled so that one bitmap width is 1: at bitmap position 96 in a bitmap 64 wide, u is
        // 1.5.
        v.u = float(b.x * m_fill.invWidth);
        v.v = float(b.y * m_fill.invHeight);
        v.color = 0xFFFFFFFFu;
    }
    return v;
}

double Graphics::Tessellator::gradientRatio(Point p) const {
    // Gradient space runs from -819.2 to 819.2 along x.
    double g = m_fill.inverse.transformPoint({p.x, p.y}).x;
    // Maps -819.2 to 0, 0 to 127.5 and 819.2 to 255. The result is not clamped, since values
    // outside are padded by the colour lookup.
    return (g + 819.2) / 1638.4 * 255;
}

// Ratios before the first stop or after the last take that stop's colour, which is the PAD
// behaviour.
std::uint32_t Graphics::Tessellator::gradientColorAt(double ratio) const {
    const auto& stops = *m_fill.stops;
    if (ratio <= stops.front().ratio) {
        return premultipliedColor(stops.front().color, stops.front().alpha);
    }
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (ratio <= stops[i].ratio) {
            const GradientStop& s0 = stops[i - 1];
            const GradientStop& s1 = stops[i];
            double span = s1.ratio - s0.ratio;
            double t = span > 0 ? (ratio - s0.ratio) / span : 1;
            auto mix = [t](std::uint32_t c0, std::uint32_t c1, int shift) {
                // Channels are mixed unpremultiplied and rounded. Halfway from 0x000000 to
                // 0xFFFFFF is floor(127.5 + 0.5) = 128 per channel, so 0x808080.
                double a = double((c0 >> shift) & 0xFF);
                double b = double((c1 >> shift) & 0xFF);
                return std::uint32_t(std::floor(a + (b - a) * t + 0.5)) << shift;
            };
            std::uint32_t rgb =
                mix(s0.color, s1.color, 16) | mix(s0.color, s1.color, 8) | mix(s0.color, s1.color, 0);
            return premultipliedColor(rgb, s0.alpha + (s1.alpha - s0.alpha) * t);
        }
    }
    return premultipliedColor(stops.back().color, stops.back().alpha);
}

void Graphics::Tessellator::emitTriangle(Point a, Point b, Point c) {
    if (m_fill.kind == FillKind::gradient) {
        emitGradientTriangle(a, b, c);
        return;
    }
    // Solid fills carry no bitmap and leave both flags false, just like gradients and strokes, so
    // all of these can share one item and differ in vertex colour alone.
    DrawItem& item = openItem(DrawItem::Kind::triangles, m_fill.bitmap, m_fill.repeat, m_fill.smooth);
    m_vertices.push_back(makeVertex(a, m_fill.color));
    m_vertices.push_back(makeVertex(b, m_fill.color));
    m_vertices.push_back(makeVertex(c, m_fill.color));
    item.count += 3;
}

// Colour is linear in position only between two stops, so the triangle is cut at every stop's line
// and each piece is drawn with exact vertex colours.
void Graphics::Tessellator::emitGradientTriangle(Point a, Point b, Point c) {
    const auto& stops = *m_fill.stops;
    DrawItem& item = openItem(DrawItem::Kind::triangles, nullptr, false, false);
    struct Corner {
        Point p;
        double r;
    };
    // A triangle cut by two half-planes has at most five corners, so eight places are enough.
    Corner piece[8];
    Corner next[8];
    Corner tri[3] = {{a, gradientRatio(a)}, {b, gradientRatio(b)}, {c, gradientRatio(c)}};
    double lowest = std::min({tri[0].r, tri[1].r, tri[2].r});
    double highest = std::max({tri[0].r, tri[1].r, tri[2].r});
    // Band k lies between cut k-1 and cut k; the outer bands are unbounded.
    std::size_t bands = stops.size() + 1;
    // With two stops at 0 and 255 there are three bands: up to 0, 0 to 255, and from 255 on. A
    // triangle with ratios 50, 100 and 300 skips the first and is split at 255 between the other
    // two.
    for (std::size_t band = 0; band < bands; ++band) {
        double lo = band == 0 ? -1e300 : stops[band - 1].ratio;
        double hi = band == stops.size() ? 1e300 : stops[band].ratio;
        // The last test drops the zero-width band between two stops of equal ratio.
        if (hi < lowest || lo > highest || hi <= lo) {
            continue;
        }
        int n = 3;
        // Each band starts again from the whole triangle, so the pieces of all bands together
        // cover it.
        std::copy(tri, tri + 3, piece);
        // Clip against r >= lo, then r <= hi.
        for (int side = 0; side < 2 && n > 0; ++side) {
            double limit = side == 0 ? lo : hi;
            int m = 0;
            for (int i = 0; i < n; ++i) {
                const Corner& p = piece[i];
                const Corner& q = piece[(i + 1) % n];
                bool pIn = side == 0 ? p.r >= limit : p.r <= limit;
                bool qIn = side == 0 ? q.r >= limit : q.r <= limit;
                if (pIn) {
                    next[m++] = p;
                }
                if (pIn != qIn) {
                    // The divisor is not zero, since the two corners lie on different sides of the
                    // limit. The new corner takes the limit itself as its ratio, so the bands on
                    // both sides look up the same colour there.
                    double t = (limit - p.r) / (q.r - p.r);
                    next[m++] = {{p.p.x + (q.p.x - p.p.x) * t, p.p.y + (q.p.y - p.p.y) * t}, limit};
                }
            }
            n = m;
            std::copy(next, next + n, piece);
        }
        // Clipping keeps the piece convex, so a fan from its first corner fills it. Fewer than
        // three corners emit nothing.
        for (int i = 1; i + 1 < n; ++i) {
            m_vertices.push_back(makeVertex(piece[0].p, gradientColorAt(piece[0].r)));
            m_vertices.push_back(makeVertex(piece[i].p, gradientColorAt(piece[i].r)));
            m_vertices.push_back(makeVertex(piece[i + 1].p, gradientColorAt(piece[i + 1].r)));
            item.count += 3;
        }
    }
}

// Two tests are needed. Corners that all turn the same way are not enough, because a five-pointed
// star passes that while crossing itself. Straight corners, with a cross product of 0, are
// ignored.
bool Graphics::Tessellator::isConvex(const Path& path) const {
    int sign = 0;
    const Point* p = &m_fillPoints[path.first];
    std::size_t n = path.count;
    for (std::size_t i = 0; i < n; ++i) {
        const Point& a = p[i];
        const Point& b = p[(i + 1) % n];
        const Point& c = p[(i + 2) % n];
        double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (cross > 0) {
            if (sign < 0) {
                return false;
            }
            sign = 1;
        } else if (cross < 0) {
            if (sign > 0) {
                return false;
            }
            sign = -1;
        }
    }
    // A convex outline turns once: the direction of its edges sweeps 360 degrees.
    double turn = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Point& a = p[i];
        const Point& b = p[(i + 1) % n];
        const Point& c = p[(i + 2) % n];
        double a1 = std::atan2(b.y - a.y, b.x - a.x);
        double a2 = std::atan2(c.y - b.y, c.x - b.x);
        double d = a2 - a1;
        // Brings the difference into half a turn either way: going from 170 to -170 degrees gives
        // -340, which becomes 20.
        while (d > std::numbers::pi) {
            d -= 2 * std::numbers::pi;
        }
        while (d < -std::numbers::pi) {
            d += 2 * std::numbers::pi;
        }
        turn += d;
    }
    // The outer absolute value allows for rounding, the inner one accepts both windings. The star
    // turns by 720 degrees and fails. A NaN coordinate fails as well and sends the path to the
    // edge list, where the affected edges are skipped.
    return std::abs(std::abs(turn) - 2 * std::numbers::pi) < 1e-6;
}

void Graphics::Tessellator::emitFill() {
    if (m_fillPaths.empty()) {
        return;
    }
    for (const Path& path : m_fillPaths) {
        for (std::size_t i = 0; i < path.count; ++i) {
            m_bounds.add(m_fillPoints[path.first + i].x, m_fillPoints[path.first + i].y);
        }
    }
    if (m_fill.kind == FillKind::none) {
        return;
    }
    emitFillPolygons();
}

void Graphics::Tessellator::emitFillPolygons() {
    // Paths whose boxes overlap no other path can be filled on their own; convex ones as fans.
    bool separate = true;
    // Overlapping paths have to share one edge list, because even-odd filling makes a hole where
    // one lies inside another. A single path has nothing to overlap.
    if (m_fillPaths.size() > 1) {
        std::vector<Bounds>& boxes = m_boxes;
        boxes.assign(m_fillPaths.size(), Bounds{});
        for (std::size_t k = 0; k < m_fillPaths.size(); ++k) {
            const Path& path = m_fillPaths[k];
            for (std::size_t i = 0; i < path.count; ++i) {
                boxes[k].add(m_fillPoints[path.first + i].x, m_fillPoints[path.first + i].y);
            }
        }
        for (std::size_t i = 0; i < boxes.size() && separate; ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                // Strict comparisons let touching boxes count as separate: 0 to 10 beside 10 to 20
                // does not overlap.
                if (boxes[i].x0 < boxes[j].x1 && boxes[j].x0 < boxes[i].x1 && boxes[i].y0 < boxes[j].y1 &&
                    boxes[j].y0 < boxes[i].y1) {
                    separate = false;
                    break;
                }
            }
        }
    }
    m_edges.clear();
    for (const Path& path : m_fillPaths) {
        if (separate && isConvex(path)) {
            const Point* p = &m_fillPoints[path.first];
            // A fan from the first point stays inside the outline only because the path is convex.
            for (std::size_t i = 1; i + 1 < path.count; ++i) {
                emitTriangle(p[0], p[i], p[i + 1]);
            }
            continue;
        }
        for (std::size_t i = 0; i < path.count; ++i) {
            const Point& a = m_fillPoints[path.first + i];
            const Point& b = m_fillPoints[path.first + (i + 1) % path.count];
            // A horizontal edge crosses no slab, as its height is already a slab border through
            // its neighbours. NaN must stay out because it would break the ordering that the later
            // sorts rely on.
            if (a.y == b.y || !(a.y == a.y) || !(b.y == b.y) || !(a.x == a.x) || !(b.x == b.x)) {
                continue;
            }
            m_edges.push_back(a.y < b.y ? Edge{a.x, a.y, b.x, b.y} : Edge{b.x, b.y, a.x, a.y});
        }
    }
    if (m_edges.empty()) {
        return;
    }
    fillEdgesEvenOdd();
}

namespace {

// At and beyond the ends the stored x is returned unchanged, so corners are hit without rounding.
// The edge from (0,0) to (10,20) gives 2.5 at y = 5. Expects ya below yb.
double xAt(double xa, double ya, double xb, double yb, double y) {
    if (y <= ya) {
        return xa;
    }
    if (y >= yb) {
        return xb;
    }
    return xa + (xb - xa) * ((y - ya) / (yb - ya));
}

} // namespace

// Even-odd fill of any set of closed paths without crossing edges: between two consecutive vertex
// heights no edge starts or ends, so the edges crossing that slab pair up left to right into
// trapezoids. Shared slab edges are computed by one formula, so neighbours meet without gaps.
void Graphics::Tessellator::fillEdgesEvenOdd() {
    m_ys.clear();
    for (const Edge& e : m_edges) {
        m_ys.push_back(e.ya);
        m_ys.push_back(e.yb);
    }
    std::sort(m_ys.begin(), m_ys.end());
    m_ys.erase(std::unique(m_ys.begin(), m_ys.end()), m_ys.end());
    // Sorted by upper end so that nextEdge only has to move forward. Must be done before m_active
    // is filled with indices.
    std::sort(m_edges.begin(), m_edges.end(), [](const Edge& l, const Edge& r) { return l.ya < r.ya; });
    m_active.clear();
    std::size_t nextEdge = 0;
    // A square from 0 to 10 with a square hole from 2 to 8 has heights 0, 2, 8 and 10. The first
    // and last slabs have crossings at 0 and 10; the middle one has 0, 2, 8 and 10, giving the
    // pairs 0 to 2 and 8 to 10.
    for (std::size_t k = 0; k + 1 < m_ys.size(); ++k) {
        double y0 = m_ys[k];
        double y1 = m_ys[k + 1];
        // Edges that end at the top of this slab leave the list. The exact comparison works
        // because y0 is a copy of an edge end.
        m_active.erase(std::remove_if(m_active.begin(), m_active.end(),
                                      [&](std::size_t i) { return m_edges[i].yb <= y0; }),
                       m_active.end());
        while (nextEdge < m_edges.size() && m_edges[nextEdge].ya <= y0) {
            if (m_edges[nextEdge].yb > y0) {
                m_active.push_back(nextEdge);
            }
            ++nextEdge;
        }
        m_crossings.clear();
        for (std::size_t i : m_active) {
            const Edge& e = m_edges[i];
            double top = xAt(e.xa, e.ya, e.xb, e.yb, y0);
            double bottom = xAt(e.xa, e.ya, e.xb, e.yb, y1);
            m_crossings.push_back({top, bottom, (top + bottom) / 2});
        }
        // Sorted at mid-height, since two edges leaving the same point have equal x at the top. At
        // an apex at 5 the middles may be 2.5 and 7.5, which settles left and right.
        std::sort(m_crossings.begin(), m_crossings.end(),
                  [](const Crossing& l, const Crossing& r) { return l.xMid < r.xMid; });
        for (std::size_t i = 0; i + 1 < m_crossings.size(); i += 2) {
            const Crossing& left = m_crossings[i];
            const Crossing& right = m_crossings[i + 1];
            Point tl{left.xTop, y0};
            Point tr{right.xTop, y0};
            Point br{right.xBottom, y1};
            Point bl{left.xBottom, y1};
            // A side of zero width leaves a single triangle, so the empty half is not emitted.
            if (tr.x > tl.x) {
                emitTriangle(tl, tr, br);
            }
            if (br.x > bl.x) {
                emitTriangle(tl, br, bl);
            }
        }
    }
}

// --- Tessellator: strokes ---

void Graphics::Tessellator::emitStrokes() {
    for (const StrokePath& stroke : m_strokePaths) {
        const Point* p = &m_strokePoints[stroke.path.first];
        std::size_t n = stroke.path.count;
        double pad = stroke.style.thickness / 2;
        for (std::size_t i = 0; i < n; ++i) {
            // The centre line goes into the plain bounds as well, so a drawing made only of lines
            // has a size even when strokes are not counted.
            m_bounds.add(p[i].x, p[i].y);
            m_strokeBounds.add(p[i].x, p[i].y, pad);
        }
        // Hairlines have no width here. Each segment gives two vertices, so four points give six,
        // and the item kind tells the renderer what they are.
        if (stroke.style.thickness == 0) {
            DrawItem& item = openItem(DrawItem::Kind::hairlines, nullptr, false, false);
            for (std::size_t i = 0; i + 1 < n; ++i) {
                m_vertices.push_back({p[i].x, p[i].y, 0.5f, 0.5f, stroke.style.color});
                m_vertices.push_back({p[i + 1].x, p[i + 1].y, 0.5f, 0.5f, stroke.style.color});
                item.count += 2;
            }
        } else {
            emitThickStroke(stroke.path, stroke.style);
        }
    }
}

// The corners must follow the outline in order, as the quad is split along the diagonal from a to
// c.
void Graphics::Tessellator::emitQuad(Point a, Point b, Point c, Point d, std::uint32_t color) {
    DrawItem& item = openItem(DrawItem::Kind::triangles, nullptr, false, false);
    const Point corners[6] = {a, b, c, a, c, d};
    for (const Point& p : corners) {
        m_vertices.push_back({p.x, p.y, 0.5f, 0.5f, color});
    }
    item.count += 6;
}

// A fan around the centre, starting at the rim point to the right. Even a tiny radius gets 8
// triangles.
void Graphics::Tessellator::emitDisc(Point centre, double radius, std::uint32_t color) {
    DrawItem& item = openItem(DrawItem::Kind::triangles, nullptr, false, false);
    int n = circleSegments(radius);
    Point previous{centre.x + radius, centre.y};
    for (int i = 1; i <= n; ++i) {
        double angle = 2 * std::numbers::pi * i / n;
        Point next{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
        m_vertices.push_back({centre.x, centre.y, 0.5f, 0.5f, color});
        m_vertices.push_back({previous.x, previous.y, 0.5f, 0.5f, color});
        m_vertices.push_back({next.x, next.y, 0.5f, 0.5f, color});
        item.count += 3;
        previous = next;
    }
}

// Each segment is a quad of the line's width; a disc at every point gives the round joins and caps.
void Graphics::Tessellator::emitThickStroke(const Path& path, const Stroke& style) {
    const Point* p = &m_strokePoints[path.first];
    std::size_t n = path.count;
    double half = style.thickness / 2;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        double dx = p[i + 1].x - p[i].x;
        double dy = p[i + 1].y - p[i].y;
        double length = std::sqrt(dx * dx + dy * dy);
        // A segment without length has no direction to take a normal from. Its points still get
        // their discs below, so it shows as a dot.
        if (!(length > 0)) {
            continue;
        }
        // The segment's direction turned by a quarter and scaled to half the width. From (0,0) to
        // (10,0) with thickness 4 it is (0, 2), so the quad reaches from y = -2 to y = 2.
        double nx = -dy / length * half;
        double ny = dx / length * half;
        emitQuad({p[i].x + nx, p[i].y + ny}, {p[i + 1].x + nx, p[i + 1].y + ny},
                 {p[i + 1].x - nx, p[i + 1].y - ny}, {p[i].x - nx, p[i].y - ny}, style.color);
    }
    // The last point of a closed path repeats the first, which already has its disc.
    std::size_t discs = path.closed ? n - 1 : n;
    for (std::size_t i = 0; i < discs; ++i) {
        emitDisc(p[i], half, style.color);
    }
}

} // namespace platform::display
