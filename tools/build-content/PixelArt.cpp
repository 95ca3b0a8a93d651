#include "build-content/PixelArt.h"

#include <cmath>
#include <set>
#include <sstream>

namespace content {

namespace {

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string word;
    while (in >> word)
        out.push_back(word);
    return out;
}

bool isComment(const std::string& line) {
    return line.rfind("//", 0) == 0;
}

bool blank(const std::string& line) {
    return line.find_first_not_of(" \t") == std::string::npos;
}

bool toNumber(const std::string& word, double& out) {
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return end && *end == '\0' && !word.empty() && std::isfinite(out);
}

bool toInt(const std::string& word, int& out) {
    double number;
    if (!toNumber(word, number) || std::trunc(number) != number)
        return false;
    out = static_cast<int>(number);
    return true;
}

} // namespace

Palette Palette::parse(const std::string& file, const std::string& text, Diagnostics& diagnostics) {
    Palette palette;
    auto lines = splitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (blank(line) || isComment(line))
            continue;
        SourcePos where{file, static_cast<int>(i) + 1, 1};
        auto parts = words(line.substr(1));
        if (line[0] == ' ' || parts.size() != 1 || parts[0].size() != 9 || parts[0][0] != '#') {
            diagnostics.error(where, "a palette line is a character and a colour #RRGGBBAA");
            continue;
        }
        char* end = nullptr;
        auto rgba = static_cast<std::uint32_t>(std::strtoul(parts[0].c_str() + 1, &end, 16));
        if (*end != '\0') {
            diagnostics.error({file, where.line, 3}, "'" + parts[0] + "' is not a colour #RRGGBBAA");
            continue;
        }
        if (palette.m_colours.count(line[0])) {
            diagnostics.error(where, line[0] == '.' ? std::string("'.' is the transparent colour")
                                                    : std::string("the character '") + line[0] +
                                                          "' is already in the palette");
            continue;
        }
        palette.m_colours[line[0]] = rgba;
    }
    return palette;
}

std::uint32_t Palette::colour(char c) const {
    auto found = m_colours.find(c);
    return found == m_colours.end() ? 0 : found->second;
}

bool Palette::containsColour(std::uint32_t rgba) const {
    // Every fully transparent pixel counts as the transparent entry.
    if ((rgba & 0xff) == 0)
        return true;
    for (const auto& [c, colour] : m_colours)
        if (colour == rgba)
            return true;
    return false;
}

std::string polygonFault(const std::vector<std::pair<double, double>>& points) {
    std::set<std::pair<double, double>> distinct(points.begin(), points.end());
    if (distinct.size() < 3)
        return "a polygon needs three or more distinct points";
    int sign = 0;
    std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto [ax, ay] = points[i];
        auto [bx, by] = points[(i + 1) % n];
        auto [cx, cy] = points[(i + 2) % n];
        double turn = (bx - ax) * (cy - by) - (by - ay) * (cx - bx);
        int s = turn > 0 ? 1 : turn < 0 ? -1 : 0;
        if (s != 0 && sign != 0 && s != sign)
            return "the polygon is not convex (the reader can reverse a clockwise outline, not mend a "
                   "concave one)";
        if (s != 0)
            sign = s;
    }
    if (sign == 0)
        return "the polygon's points lie on one line";
    return {};
}

namespace {

class ArtParser {
public:
    ArtParser(const std::string& file, const std::string& text, const Palette& palette,
              Diagnostics& diagnostics)
        : m_file(file), m_lines(splitLines(text)), m_palette(palette), m_diagnostics(diagnostics) {}

    ArtSheet run() {
        while (m_next < m_lines.size()) {
            std::size_t index = m_next++;
            const std::string& line = m_lines[index];
            if (blank(line) || isComment(line))
                continue;
            auto parts = words(line);
            SourcePos where = pos(index, 1);
            if (parts[0] == "palette") {
                // One palette is shared by all art; naming it keeps each source readable on its own.
                if (parts.size() != 2 || parts[1] != "palette.txt")
                    error(where, "the art's palette is the shared one: 'palette palette.txt'");
            } else if (parts[0] == "sprite" || parts[0] == "background") {
                if (parts.size() != 3 || !toInt(parts[1], m_sheet.width) ||
                    !toInt(parts[2], m_sheet.height) || m_sheet.width < 1 || m_sheet.height < 1)
                    error(where, "the header is '" + parts[0] + " WIDTH HEIGHT' with sizes of 1 or more");
            } else if (parts[0] == "animation") {
                finishAnimation();
                if (parts.size() != 2) {
                    error(where, "an animation is named by one word");
                    parts.resize(2);
                }
                m_current = ArtAnimation{};
                m_current.name = parts[1];
                m_current.width = m_sheet.width;
                m_current.height = m_sheet.height;
                m_current.where = where;
                m_inAnimation = true;
            } else if (!m_inAnimation) {
                error(where, "'" + parts[0] + "' before the first animation");
            } else {
                animationLine(parts, index);
            }
        }
        finishAnimation();
        if (m_sheet.width == 0)
            error(pos(0, 0), "the source has no 'sprite WIDTH HEIGHT' header");
        return std::move(m_sheet);
    }

private:
    SourcePos pos(std::size_t index, int column) const {
        return {m_file, static_cast<int>(index) + 1, column};
    }
    void error(const SourcePos& where, const std::string& message) { m_diagnostics.error(where, message); }

    void animationLine(const std::vector<std::string>& parts, std::size_t index) {
        SourcePos where = pos(index, 1);
        const std::string& key = parts[0];
        if (key == "size") {
            if (parts.size() != 3 || !toInt(parts[1], m_current.width) ||
                !toInt(parts[2], m_current.height) || m_current.width < 1 || m_current.height < 1)
                error(where, "'size WIDTH HEIGHT' needs sizes of 1 or more");
        } else if (key == "durations") {
            m_current.durations.clear();
            for (std::size_t i = 1; i < parts.size(); ++i) {
                int ms;
                if (!toInt(parts[i], ms) || ms < 1)
                    error(where, "the duration '" + parts[i] + "' is not a whole number of 1 ms or more");
                else
                    m_current.durations.push_back(ms);
            }
        } else if (key == "loop") {
            m_current.loop = true;
        } else if (key == "origin") {
            if (parts.size() != 3 || !toInt(parts[1], m_current.originX) ||
                !toInt(parts[2], m_current.originY))
                error(where, "'origin X Y' needs two whole numbers");
            m_current.hasOrigin = true;
        } else if (key == "shape") {
            shapeLine(parts, where);
        } else if (key == "frame") {
            frame(index);
        } else {
            error(where, "unknown line '" + key + "'");
        }
    }

    void shapeLine(std::vector<std::string> parts, const SourcePos& where) {
        ArtShape shape;
        if (!parts.empty() && (parts.back() == "solid" || parts.back() == "sensor")) {
            shape.sensor = parts.back() == "sensor";
            parts.pop_back();
        }
        std::vector<double> numbers;
        for (std::size_t i = 2; i < parts.size(); ++i) {
            double number;
            if (!toNumber(parts[i], number)) {
                error(where, "'" + parts[i] + "' is not a number");
                return;
            }
            numbers.push_back(number);
        }
        std::string kind = parts.size() > 1 ? parts[1] : "";
        if (kind == "box" && numbers.size() == 4) {
            shape.kind = ArtShape::Kind::Box;
            shape.x = numbers[0], shape.y = numbers[1], shape.w = numbers[2], shape.h = numbers[3];
            if (shape.w <= 0 || shape.h <= 0)
                return error(where, "a box needs a width and height above 0");
        } else if (kind == "circle" && numbers.size() == 3) {
            shape.kind = ArtShape::Kind::Circle;
            shape.x = numbers[0], shape.y = numbers[1], shape.r = numbers[2];
            if (shape.r <= 0)
                return error(where, "a circle needs a radius above 0");
        } else if (kind == "polygon" && numbers.size() >= 2 && numbers.size() % 2 == 0) {
            shape.kind = ArtShape::Kind::Polygon;
            for (std::size_t i = 0; i < numbers.size(); i += 2)
                shape.points.emplace_back(numbers[i], numbers[i + 1]);
            if (auto fault = polygonFault(shape.points); !fault.empty())
                return error(where, fault);
        } else {
            return error(where, "a shape is 'box X Y W H', 'circle X Y R' or 'polygon X Y X Y X Y...'");
        }
        m_shapeLines.push_back(where);
        m_current.shapes.push_back(std::move(shape));
    }

    void frame(std::size_t headerIndex) {
        Image image(m_current.width, m_current.height);
        int rows = 0;
        while (m_next < m_lines.size()) {
            const std::string& line = m_lines[m_next];
            if (blank(line) || isComment(line) || isKeyword(line))
                break;
            std::size_t index = m_next++;
            if (rows == m_current.height) {
                error(pos(index, 1), "frame " + std::to_string(m_current.frames.size()) + " of '" +
                                         m_current.name + "' has more than " +
                                         std::to_string(m_current.height) + " rows");
                ++rows;
                continue;
            }
            if (static_cast<int>(line.size()) != m_current.width)
                error(pos(index, static_cast<int>(std::min<std::size_t>(line.size(), m_current.width)) + 1),
                      "a row of " + std::to_string(line.size()) + " characters; the frame is " +
                          std::to_string(m_current.width) + " wide");
            for (std::size_t x = 0; x < line.size() && x < static_cast<std::size_t>(m_current.width); ++x) {
                if (!m_palette.has(line[x])) {
                    error(pos(index, static_cast<int>(x) + 1),
                          std::string("the character '") + line[x] + "' is not in the palette");
                    continue;
                }
                image.set(static_cast<int>(x), rows, m_palette.colour(line[x]));
            }
            ++rows;
        }
        if (rows < m_current.height)
            error(pos(headerIndex, 1), "frame " + std::to_string(m_current.frames.size()) + " of '" +
                                           m_current.name + "' has " + std::to_string(rows) +
                                           " rows; the frame is " + std::to_string(m_current.height) +
                                           " high");
        m_current.frames.push_back(std::move(image));
    }

    // A frame's rows end at a line with a space in it, or at the words that stand alone.
    static bool isKeyword(const std::string& line) {
        return line.find(' ') != std::string::npos || line == "frame" || line == "loop";
    }

    void finishAnimation() {
        if (!m_inAnimation)
            return;
        m_inAnimation = false;
        ArtAnimation& a = m_current;
        if (a.frames.empty())
            error(a.where, "the animation '" + a.name + "' has no frames");
        if (a.durations.size() != a.frames.size())
            error(a.where, "the animation '" + a.name + "' has " + std::to_string(a.durations.size()) +
                               " durations for " + std::to_string(a.frames.size()) + " frames");
        for (std::size_t i = 0; i < a.shapes.size(); ++i) {
            const ArtShape& s = a.shapes[i];
            double left = 0, top = 0, right = 0, bottom = 0;
            if (s.kind == ArtShape::Kind::Box)
                left = s.x, top = s.y, right = s.x + s.w, bottom = s.y + s.h;
            else if (s.kind == ArtShape::Kind::Circle)
                left = s.x, top = s.y, right = s.x + 2 * s.r, bottom = s.y + 2 * s.r;
            else {
                left = top = 1e9, right = bottom = -1e9;
                for (auto [px, py] : s.points)
                    left = std::min(left, px), top = std::min(top, py), right = std::max(right, px),
                    bottom = std::max(bottom, py);
            }
            if (left < 0 || top < 0 || right > a.width || bottom > a.height)
                error(m_shapeLines[i], "the shape lies outside the " + std::to_string(a.width) + " x " +
                                           std::to_string(a.height) + " frame of '" + a.name + "'");
        }
        for (const auto& other : m_sheet.animations)
            if (other.name == a.name)
                error(a.where, "the animation name '" + a.name + "' is used twice");
        m_shapeLines.clear();
        m_sheet.animations.push_back(std::move(m_current));
    }

    std::string m_file;
    std::vector<std::string> m_lines;
    const Palette& m_palette;
    Diagnostics& m_diagnostics;
    std::size_t m_next = 0;
    ArtSheet m_sheet;
    ArtAnimation m_current;
    bool m_inAnimation = false;
    std::vector<SourcePos> m_shapeLines;
};

} // namespace

ArtSheet parseArt(const std::string& file, const std::string& text, const Palette& palette,
                  Diagnostics& diagnostics) {
    return ArtParser(file, text, palette, diagnostics).run();
}

Image standInFrame(int width, int height, int frame, std::uint32_t fill, std::uint32_t border,
                   std::uint32_t mark) {
    Image image(width, height);
    image.fillRect(0, 0, width, height, border);
    if (width > 2 && height > 2)
        image.fillRect(1, 1, width - 2, height - 2, fill);
    // The mark walks along the top inner row, one pixel per frame.
    int inner = std::max(1, width - 2);
    int x = width > 2 ? 1 + frame % inner : frame % width;
    image.set(x, height > 2 ? 1 : 0, mark);
    return image;
}

} // namespace content
