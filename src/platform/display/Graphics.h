#pragma once

#include "platform/display/GradientType.h"
#include "platform/display/InterpolationMethod.h"
#include "platform/display/SpreadMethod.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace platform::display {

class BitmapData;

// The retained vector commands of a Sprite or Shape. Commands are kept as given and tessellated into
// triangles once after they change, never per frame; the renderer draws the triangles below the
// children. Fills are even-odd; there is no antialiasing, so the pixel-centre rule decides coverage.
class Graphics {
public:
    // A tessellated vertex in the owner's local space. `u`, `v` are texture coordinates of the
    // item's bitmap (0..1 across it, beyond 1 where a fill repeats); `color` is premultiplied RGBA
    // bytes in memory order (R lowest).
    struct Vertex {
        double x;
        double y;
        float u;
        float v;
        std::uint32_t color;
    };

    // A run of vertices drawn with one texture. `triangles`: every three vertices make a triangle.
    // `hairlines`: every two vertices are the ends of a 1 px line, which the renderer widens in
    // stage space, since a hairline keeps its width under any transform.
    struct DrawItem {
        enum class Kind { triangles, hairlines };
        Kind kind = Kind::triangles;
        // Null for solid and gradient fills and for strokes (they draw with vertex colour alone).
        std::shared_ptr<BitmapData> bitmap;
        bool repeat = false;
        bool smooth = false;
        std::size_t first = 0;
        std::size_t count = 0;
    };

    Graphics();
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // --- Commands ---

    // Drops every command and the line style.
    void clear();
    // Only the low 24 bits of `color` count; alpha is clamped to 0..1.
    void beginFill(std::uint32_t color, double alpha = 1);
    // Colours are 0xRRGGBB, ratios 0..255. The matrix maps gradient space (-819.2..819.2 along x)
    // to local space; a null matrix is the identity. Only LINEAR is drawn (RADIAL draws as LINEAR).
    void beginGradientFill(GradientType type, const std::vector<std::uint32_t>& colors,
                           const std::vector<double>& alphas, const std::vector<double>& ratios,
                           const geom::Matrix* matrix = nullptr,
                           SpreadMethod spreadMethod = SpreadMethod::PAD,
                           InterpolationMethod interpolationMethod = InterpolationMethod::RGB,
                           double focalPointRatio = 0);
    // The matrix maps bitmap space to local space (null: bitmap (0, 0) at the local origin).
    // Without repeat the edge texels stretch outwards; nearest sampling unless `smooth`.
    void beginBitmapFill(std::shared_ptr<BitmapData> bitmap, const geom::Matrix* matrix = nullptr,
                         bool repeat = true, bool smooth = false);
    // Closes the open path and ends the fill.
    void endFill();
    // NaN (the default) means no strokes; 0 is a 1 px hairline. Thickness is in local units and
    // scales with the transform. Caps and joins are round.
    void lineStyle(double thickness = std::numeric_limits<double>::quiet_NaN(), std::uint32_t color = 0,
                   double alpha = 1);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void drawRect(double x, double y, double width, double height);
    // `ellipseHeight` NaN means the same as `ellipseWidth`; both are the corner ellipse's full size.
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight = std::numeric_limits<double>::quiet_NaN());
    void drawCircle(double x, double y, double radius);

    // --- Results ---

    // Content bounds in local space: the fills and paths, and with `withStrokes` the strokes'
    // thickness too. All zero when nothing is drawn.
    geom::Rectangle bounds(bool withStrokes) const;
    // True when the commands draw nothing at all.
    bool isEmpty() const;

    // The triangles, tessellated now if the commands changed since the last call.
    const std::vector<Vertex>& vertices() const;
    const std::vector<DrawItem>& drawItems() const;
    // Grows by one on every change of the commands.
    std::uint64_t version() const { return m_version; }

private:
    struct Command;
    class Tessellator;

    void addCommand(const Command& command);
    void tessellate() const;

    std::vector<Command> m_commands;
    std::uint64_t m_version = 0;

    mutable bool m_dirty = false;
    mutable std::unique_ptr<Tessellator> m_tessellator;
    mutable std::vector<Vertex> m_vertices;
    mutable std::vector<DrawItem> m_drawItems;
    mutable geom::Rectangle m_fillBounds;
    mutable geom::Rectangle m_strokeBounds;
    mutable bool m_empty = true;
};

} // namespace platform::display
