/*
 * Turns text into palettes and animation sheets, and holds the pixel operations that go with them.
 * A palette is needed first, since the art's rows are looked up in it character by character.
 * ArtParser then walks the source lines once with a shared cursor, gathers one block at a time and
 * files it when the next block starts or the text ends. Frames made from other frames wait until
 * the whole source is read, and frame counts are checked after that. Faults go to Diagnostics
 * while reading goes on, so a caller must look there before relying on the result.
 */
#include "build-content/PixelArt.h"

#include <cmath>
#include <set>
#include <sstream>

namespace content {

namespace {

// A closing newline adds no empty line at the end, and a '\r' before the newline is dropped, so a
// CRLF file gives the same row widths as an LF one. An index in the result plus 1 is the line
// number used in messages.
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

// Any white space that words() splits on: a line of it has no words.
bool blank(const std::string& line) {
    return line.find_first_not_of(" \t\r\f\v") == std::string::npos;
}

bool toNumber(const std::string& word, double& out) {
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    // strtod stops at the first character it cannot read, so "12px" leaves `end` on the 'p' and
    // fails. An empty word leaves `end` on the terminator, hence its own test; isfinite turns away
    // "nan", "inf" and values too large for a double, such as "1e999".
    return end && *end == '\0' && !word.empty() && std::isfinite(out);
}

// Goes through a double, so "16.0" and "1e2" pass as 16 and 100 while "1.5" fails. The range is
// tested before the cast, because casting a double outside the range of int is undefined. A word
// that fails leaves `out` as it was.
bool toInt(const std::string& word, int& out) {
    double number;
    if (!toNumber(word, number) || std::trunc(number) != number || number < -2147483648.0 ||
        number > 2147483647.0)
        return false;
    out = static_cast<int>(number);
    return true;
}

// Far past any hand-drawn grid: a frame is allocated before its rows are read, so a size is bounded.
constexpr int maxSide = 1024;
// Frames a fill may derive.
constexpr int maxFillFrames = 1024;

// A frame size "W H": set only when both are whole numbers from 1 to maxSide.
bool toSize(const std::string& w, const std::string& h, int& width, int& height) {
    // Read into locals first: with "16 0" the first number is good and the second is not, and the
    // caller keeps its former pair.
    int x = 0;
    int y = 0;
    if (!toInt(w, x) || !toInt(h, y) || x < 1 || y < 1 || x > maxSide || y > maxSide)
        return false;
    width = x;
    height = y;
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
        // A space cannot be a palette character, because a space in a line ends a frame's rows. "a
        // #ff0000ff" passes: after the 'a' comes one word of nine characters. A line of a single
        // character has no words after it and fails here.
        if (line[0] == ' ' || parts.size() != 1 || parts[0].size() != 9 || parts[0][0] != '#') {
            diagnostics.error(where, "a palette line is a character and a colour #RRGGBBAA");
            continue;
        }
        char* end = nullptr;
        // strtoul stops at the first character that is no hex digit, so "#ff00zzff" leaves `end`
        // short of the terminator. The last pair, the alpha, lands in the low byte: "#11223344"
        // gives 0x11223344 with an alpha of 0x44.
        auto rgba = static_cast<std::uint32_t>(std::strtoul(parts[0].c_str() + 1, &end, 16));
        if (*end != '\0') {
            diagnostics.error({file, where.line, 3}, "'" + parts[0] + "' is not a colour #RRGGBBAA");
            continue;
        }
        // '.' is in the map from the start, so a line for it ends here. For other characters the
        // first line wins and a later one is only reported.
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

// An unknown character gives 0, the value '.' starts with; a caller that must tell the two apart
// asks has() first, as frame() does.
std::uint32_t Palette::colour(char c) const {
    auto found = m_colours.find(c);
    return found == m_colours.end() ? 0 : found->second;
}

std::size_t Palette::size() const {
    std::set<std::uint32_t> distinct;
    for (const auto& [c, colour] : m_colours)
        if (c != '.')
            distinct.insert(colour);
    return distinct.size();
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

// Takes the cross product of each two successive edges, wrapping round at the end, and asks that
// those other than 0 share one sign. For (0,0), (4,0), (4,4), (0,4) each turn is 16; the same
// points in reverse give -16 and pass as well.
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
        // A turn of 0 comes from a point in the middle of a straight side or from a repeated
        // point. It is allowed and leaves the sign found so far alone.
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

// Holds the state for one source. The lines from m_next on are unread, and run() and frame() both
// advance it; m_current, m_derive, m_frameNames and m_shapeLines describe the open block. Finished
// blocks go into three lists that share an index: m_sheet.animations, m_derivations and
// m_frameNamesOf. run() moves the sheet out at its end, so an object serves one call.
class ArtParser {
    // A block's 'derive' line, kept until deriveAll(). Fill uses count, x0 and dx; From uses from,
    // degrees and mirror; None means the block's frames are the grids it brings. `where` lets a
    // fault found later point back at the line.
    struct Derivation {
        enum Kind { None, Fill, From } kind = None;
        int count = 0, x0 = 0, dx = 0, degrees = 0;
        bool mirror = false;
        std::string from;
        SourcePos where;
    };

public:
    ArtParser(const std::string& file, const std::string& text, const Palette& palette,
              Diagnostics& diagnostics, StampLookup stamps)
        : m_file(file), m_lines(splitLines(text)), m_palette(palette), m_diagnostics(diagnostics),
          m_stamps(std::move(stamps)) {}

    ArtSheet run() {
        while (m_next < m_lines.size()) {
            // The cursor moves on before the line is handled, because a 'frame' line makes frame()
            // read its rows from m_next.
            std::size_t index = m_next++;
            const std::string& line = m_lines[index];
            if (blank(line) || isComment(line))
                continue;
            // Blank lines were skipped above, so there is at least one word and parts[0] is valid.
            auto parts = words(line);
            SourcePos where = pos(index, 1);
            if (parts[0] == "palette") {
                // One palette is shared by all art; naming it keeps each source readable on its own.
                if (parts.size() != 2 || parts[1] != "palette.txt")
                    error(where, "the art's palette is the shared one: 'palette palette.txt'");
            } else if (parts[0] == "sprite" || parts[0] == "background") {
                if (parts.size() != 3 || !toSize(parts[1], parts[2], m_sheet.width, m_sheet.height))
                    error(where, "the header is '" + parts[0] + " WIDTH HEIGHT' with sizes from 1 to " +
                                     std::to_string(maxSide));
            } else if (parts[0] == "animation") {
                // Files the open block before m_current is overwritten below.
                finishAnimation();
                if (parts.size() != 2) {
                    error(where, "an animation is named by one word");
                    // Keeps the block going after the fault: parts[1] now exists, as an empty name
                    // when none was given, and the lines that follow are not reported as stray.
                    parts.resize(2);
                }
                m_current = ArtAnimation{};
                m_derive = Derivation{};
                m_frameNames.clear();
                m_current.name = parts[1];
                // The size is copied when the block starts, so the header has to come before the
                // blocks it serves.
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
        // The order matters. The last block has no 'animation' line after it and is filed here;
        // deriveAll() needs it in the lists; and checkFrames() has to come after that, since a
        // derived block gets its frames, and perhaps its durations, only then.
        finishAnimation();
        deriveAll();
        for (auto& a : m_sheet.animations)
            checkFrames(a);
        // The width is still 0 when no header had a valid size, so a header that was turned away
        // brings this message too.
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
            // Applies to the grids read from here on; those already read keep their size. The
            // shape check and deriveTurned() go by the block's last size.
            if (parts.size() != 3 || !toSize(parts[1], parts[2], m_current.width, m_current.height))
                error(where, "'size WIDTH HEIGHT' needs sizes from 1 to " + std::to_string(maxSide));
        } else if (key == "durations") {
            // A second 'durations' line replaces the first. A bad number is reported and left out,
            // so "100 x 50" keeps two entries, and checkFrames() counts those against the frames.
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
            if (parts.size() > 2)
                error(where, "a frame is named by one word at most");
            // frame() adds one image even for a faulty grid, so names and frames share an index;
            // deriveFill() finds its two grids that way.
            m_frameNames.push_back(parts.size() > 1 ? parts[1] : "");
            frame(index);
        } else if (key == "stamp") {
            stampLine(parts, where);
        } else if (key == "derive") {
            deriveLine(parts, where);
        } else {
            error(where, "unknown line '" + key + "'");
        }
    }

    // Takes the words by value because a closing 'solid' or 'sensor' is cut off the copy; without
    // either the shape stays a sensor. The words after the kind must be numbers, and the kind
    // together with their count picks the branch, so 'shape box 1 2 3' ends at the last message. A
    // shape with a fault is not added.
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
            // x and y are the top left corner of the circle's bounding box, not its centre:
            // finishAnimation() takes 'circle 2 3 4' to span 2 to 10 across and 3 to 11 down.
            shape.x = numbers[0], shape.y = numbers[1], shape.r = numbers[2];
            if (shape.r <= 0)
                return error(where, "a circle needs a radius above 0");
        } else if (kind == "polygon" && numbers.size() >= 2 && numbers.size() % 2 == 0) {
            shape.kind = ArtShape::Kind::Polygon;
            for (std::size_t i = 0; i < numbers.size(); i += 2)
                shape.points.emplace_back(numbers[i], numbers[i + 1]);
            // The branch asks only for whole pairs, so a polygon of one or two points gets this
            // far and is turned away here.
            if (auto fault = polygonFault(shape.points); !fault.empty())
                return error(where, fault);
        } else {
            return error(where, "a shape is 'box X Y W H', 'circle X Y R' or 'polygon X Y X Y X Y...'");
        }
        // Added in step with the shape, so the two lists share an index. Whether the shape fits is
        // left to finishAnimation(), because a 'size' line may still follow.
        m_shapeLines.push_back(where);
        m_current.shapes.push_back(std::move(shape));
    }

    // "stamp SPRITE.ANIM[FRAME] at X,Y" over the last frame.
    void stampLine(const std::vector<std::string>& parts, const SourcePos& where) {
        const char* form = "a stamp is 'stamp SPRITE.ANIMATION[FRAME] at X,Y'";
        if (parts.size() != 4 || parts[2] != "at")
            return error(where, form);
        const std::string& ref = parts[1];
        // In 'hero.walk[2]' the dot is at 4 and the bracket at 9 of 12 characters: the frame
        // number is 12 - 9 - 2 = 1 character from 10, and the animation's name is 9 - 4 - 1 = 4
        // characters from 5.
        auto dot = ref.find('.'), open = ref.rfind('['), comma = parts[3].find(',');
        int frame = 0, x = 0, y = 0;
        // The tests for missing marks stand first, so the positions are valid by the time substr
        // uses them. With a '[' found and a ']' at the end, the length of the number cannot fall
        // below 0.
        if (dot == std::string::npos || open == std::string::npos || open < dot || ref.back() != ']' ||
            comma == std::string::npos || !toInt(ref.substr(open + 1, ref.size() - open - 2), frame) ||
            !toInt(parts[3].substr(0, comma), x) || !toInt(parts[3].substr(comma + 1), y))
            return error(where, form);
        // Stamps are drawn while the source is read, before deriveAll(), so frames derived from
        // this block carry them. A block that takes its frames from another has none yet and
        // cannot be stamped.
        if (m_current.frames.empty())
            return error(where, "a stamp follows the frame it is drawn on");
        // The default StampLookup is empty, and calling an empty std::function throws.
        if (!m_stamps)
            return error(where, "stamps are not available in this source");
        std::string sprite = ref.substr(0, dot), anim = ref.substr(dot + 1, open - dot - 1), fault;
        const Image* picture = m_stamps(sprite, anim, frame, fault);
        if (!picture)
            return error(where, "the stamp " + ref + ": " + fault);
        Image& target = m_current.frames.back();
        // A stamp is not clipped: a picture 8 wide at X 10 needs a frame at least 18 wide, and
        // otherwise nothing of it is drawn.
        if (x < 0 || y < 0 || x + picture->width > target.width || y + picture->height > target.height)
            return error(where, "the stamp " + ref + " (" + std::to_string(picture->width) + " x " +
                                    std::to_string(picture->height) + " at " + parts[3] +
                                    ") lies outside the " + std::to_string(target.width) + " x " +
                                    std::to_string(target.height) + " frame");
        // A pixel with any alpha replaces the one below outright, without blending. The test looks
        // at the low byte alone, so the colour bytes of a clear pixel do not matter.
        for (int j = 0; j < picture->height; ++j)
            for (int i = 0; i < picture->width; ++i)
                if (picture->at(i, j) & 0xff)
                    target.set(x + i, y + j, picture->at(i, j));
    }

    void deriveLine(const std::vector<std::string>& parts, const SourcePos& where) {
        // Filled apart and stored at the end, so a line with a fault leaves the block's former
        // derivation in place. Of two good lines the later one counts.
        Derivation d;
        d.where = where;
        if (parts.size() == 5 && parts[1] == "fill") {
            d.kind = Derivation::Fill;
            if (!toInt(parts[2], d.count) || !toInt(parts[3], d.x0) || !toInt(parts[4], d.dx) ||
                d.count < 1 || d.count > maxFillFrames)
                return error(where, "'derive fill N X0 DX' needs whole numbers and N from 1 to " +
                                        std::to_string(maxFillFrames));
        } else if (parts.size() >= 3 && parts[1] == "from") {
            d.kind = Derivation::From;
            d.from = parts[2];
            // The order of the words makes no difference, since turned() rotates first and mirrors
            // afterwards: 'mirror rotate 90' gives the same frames as 'rotate 90 mirror'.
            for (std::size_t i = 3; i < parts.size(); ++i) {
                if (parts[i] == "mirror") {
                    d.mirror = true;
                } else if (parts[i] == "rotate" && i + 1 < parts.size() && toInt(parts[i + 1], d.degrees) &&
                           d.degrees % 90 == 0 && d.degrees >= 0 && d.degrees < 360) {
                    ++i;
                } else {
                    return error(where, "'derive from ANIMATION' takes 'rotate 90', 'rotate 180', "
                                        "'rotate 270' and 'mirror'");
                }
            }
        } else {
            return error(where, "a derivation is 'derive fill N X0 DX' or 'derive from ANIMATION [rotate "
                                "DEGREES] [mirror]'");
        }
        m_derive = d;
    }

    // Derived frames are made once every block is read, so a block may derive from a later one.
    void deriveAll() {
        std::vector<bool> done(m_sheet.animations.size());
        for (std::size_t i = 0; i < m_sheet.animations.size(); ++i)
            done[i] = m_derivations[i].kind == Derivation::None;
        // Each pass derives the blocks whose source is done, until a pass changes nothing. With A
        // from B, B from C and C drawn as grids, in that order, the first pass makes B and the
        // second makes A. A pass that leads to another has finished at least one block, so blocks
        // that derive from each other in a circle cannot keep the loop running.
        for (bool progress = true; progress;) {
            progress = false;
            for (std::size_t i = 0; i < m_sheet.animations.size(); ++i) {
                if (done[i])
                    continue;
                ArtAnimation& a = m_sheet.animations[i];
                const Derivation& d = m_derivations[i];
                if (d.kind == Derivation::Fill) {
                    deriveFill(a, d, m_frameNamesOf[i]);
                } else {
                    // The first block of that name is taken when a name is used twice. A block
                    // that names itself is refused, so deriveTurned() does not append to the list
                    // it is reading.
                    std::size_t s = 0;
                    while (s < m_sheet.animations.size() && m_sheet.animations[s].name != d.from)
                        ++s;
                    if (s == m_sheet.animations.size() || s == i) {
                        error(d.where, "the animation '" + a.name + "' derives from '" + d.from +
                                           "', which is not another animation of this source");
                    } else if (!done[s]) {
                        continue;
                    } else {
                        deriveTurned(a, d, m_sheet.animations[s]);
                    }
                }
                // Set after a fault too, so the fault is reported once and the blocks that derive
                // from this one are not mistaken for a circle.
                done[i] = progress = true;
            }
        }
        // What is left here is part of a circle or waits on one.
        for (std::size_t i = 0; i < done.size(); ++i)
            if (!done[i])
                error(m_derivations[i].where, "the animation '" + m_sheet.animations[i].name +
                                                  "' derives from itself through '" + m_derivations[i].from +
                                                  "'");
    }

    void deriveFill(ArtAnimation& a, const Derivation& d, const std::vector<std::string>& names) {
        const Image *empty = nullptr, *full = nullptr;
        for (std::size_t f = 0; f < names.size() && f < a.frames.size(); ++f) {
            if (names[f] == "empty")
                empty = &a.frames[f];
            else if (names[f] == "full")
                full = &a.frames[f];
        }
        // Two grids of the same name fail as well, since one of the pointers stays null.
        if (!empty || !full || a.frames.size() != 2)
            return error(d.where, "'derive fill' in '" + a.name +
                                      "' needs two grids, 'frame empty' and 'frame full', and no others");
        // A 'size' line between the two grids can make them differ, and the loop below reads both
        // at the same coordinates.
        if (empty->width != full->width || empty->height != full->height)
            return error(d.where, "the grids of '" + a.name + "' differ in size: 'empty' is " +
                                      std::to_string(empty->width) + " x " + std::to_string(empty->height) +
                                      ", 'full' " + std::to_string(full->width) + " x " +
                                      std::to_string(full->height));
        // `empty` and `full` point into a.frames, so the new frames are gathered apart and replace
        // the grids only when all are made.
        std::vector<Image> frames;
        for (int i = 0; i < d.count; ++i) {
            Image frame = *empty;
            // For 'derive fill 4 2 3' the edges are 2 + 3 * 3 = 11, then 8, 5 and 2: with DX above
            // 0 the full part shrinks from frame to frame. An edge of 0 or less leaves the plain
            // empty grid, and one past the width copies the whole full grid.
            int edge = d.x0 + (d.count - 1 - i) * d.dx;
            for (int y = 0; y < frame.height; ++y)
                for (int x = 0; x < std::min(edge, frame.width); ++x)
                    frame.set(x, y, full->at(x, y));
            frames.push_back(std::move(frame));
        }
        a.frames = std::move(frames);
    }

    void deriveTurned(ArtAnimation& a, const Derivation& d, const ArtAnimation& from) {
        if (!a.frames.empty())
            return error(d.where, "the animation '" + a.name + "' derives its frames, so it has no grids");
        for (const Image& source : from.frames) {
            Image frame = turned(source, d.degrees, d.mirror);
            // A turn by 90 or 270 swaps the sides: a 16 x 8 source gives 8 x 16 frames, so the
            // block needs 'size 8 16' unless the header already says so.
            if (frame.width != a.width || frame.height != a.height)
                return error(d.where, "the frames derived from '" + from.name + "' are " +
                                          std::to_string(frame.width) + " x " + std::to_string(frame.height) +
                                          "; '" + a.name + "' is " + std::to_string(a.width) + " x " +
                                          std::to_string(a.height));
            a.frames.push_back(std::move(frame));
        }
        // Copied as they stand: a single duration stays single here and is spread over the frames
        // by checkFrames().
        if (a.durations.empty())
            a.durations = from.durations;
    }

    // A single duration of 100 with four frames becomes 100, 100, 100, 100. Any other count has to
    // match, so two durations for four frames are a fault, and so are none.
    void checkFrames(ArtAnimation& a) {
        if (a.frames.empty())
            error(a.where, "the animation '" + a.name + "' has no frames");
        if (a.durations.size() == 1 && a.frames.size() > 1)
            a.durations.resize(a.frames.size(), a.durations[0]);
        if (!a.frames.empty() && a.durations.size() != a.frames.size())
            error(a.where, "the animation '" + a.name + "' has " + std::to_string(a.durations.size()) +
                               " durations for " + std::to_string(a.frames.size()) + " frames");
    }

    // Reads on from the line after 'frame'. The line that ends the rows is not consumed, so run()
    // handles it next. Blank and comment lines end them too, which means a grid cannot have gaps.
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
            // The column is that of the first missing or first surplus character: in a frame 8
            // wide, a row of 5 gives column 6 and a row of 10 gives column 9. The characters
            // within the width are still read.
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
        // Filed at the 'frame' line, as missing rows have no line of their own. The frame's number
        // counts from 0, because its image is not in the list yet.
        if (rows < m_current.height)
            error(pos(headerIndex, 1), "frame " + std::to_string(m_current.frames.size()) + " of '" +
                                           m_current.name + "' has " + std::to_string(rows) +
                                           " rows; the frame is " + std::to_string(m_current.height) +
                                           " high");
        m_current.frames.push_back(std::move(image));
    }

    // A frame's rows end at a line with a space in it, or at the words that stand alone.
    static bool isKeyword(const std::string& line) {
        // A new keyword that may stand without arguments has to be added here, or right after a
        // grid it would be read as one more row.
        return line.find(' ') != std::string::npos || line == "frame" || line == "loop";
    }

    void finishAnimation() {
        // run() also calls this at the first 'animation' line, when no block is open yet.
        if (!m_inAnimation)
            return;
        m_inAnimation = false;
        ArtAnimation& a = m_current;
        // Checked here because the block's size is now final. A shape may touch the edge: 'box 0 0
        // 16 16' in a 16 x 16 frame has its right side at 16, which is not above the width.
        for (std::size_t i = 0; i < a.shapes.size(); ++i) {
            const ArtShape& s = a.shapes[i];
            double left = 0, top = 0, right = 0, bottom = 0;
            if (s.kind == ArtShape::Kind::Box)
                left = s.x, top = s.y, right = s.x + s.w, bottom = s.y + s.h;
            else if (s.kind == ArtShape::Kind::Circle)
                left = s.x, top = s.y, right = s.x + 2 * s.r, bottom = s.y + 2 * s.r;
            else {
                // The starting values lie far outside a frame on the opposite sides, so the first
                // point replaces them.
                left = top = 1e9, right = bottom = -1e9;
                for (auto [px, py] : s.points)
                    left = std::min(left, px), top = std::min(top, py), right = std::max(right, px),
                    bottom = std::max(bottom, py);
            }
            if (left < 0 || top < 0 || right > a.width || bottom > a.height)
                error(m_shapeLines[i], "the shape lies outside the " + std::to_string(a.width) + " x " +
                                           std::to_string(a.height) + " frame of '" + a.name + "'");
        }
        // The later block gets the fault but is still filed.
        for (const auto& other : m_sheet.animations)
            if (other.name == a.name)
                error(a.where, "the animation name '" + a.name + "' is used twice");
        m_shapeLines.clear();
        // One entry goes into each of the three lists per block; leaving one out would shift the
        // indexes deriveAll() relies on. m_current is moved from below and must be set anew before
        // its next use, as run() does.
        m_derivations.push_back(m_derive);
        m_frameNamesOf.push_back(m_frameNames);
        m_sheet.animations.push_back(std::move(m_current));
    }

    std::string m_file;
    std::vector<std::string> m_lines;
    // The palette and the diagnostics are held by reference and must outlive the parser;
    // parseArt() makes and uses it within one statement.
    const Palette& m_palette;
    Diagnostics& m_diagnostics;
    std::size_t m_next = 0;
    ArtSheet m_sheet;
    ArtAnimation m_current;
    bool m_inAnimation = false;
    std::vector<SourcePos> m_shapeLines;
    StampLookup m_stamps;

    Derivation m_derive;                                  // the current block's
    std::vector<std::string> m_frameNames;                // the current block's
    std::vector<Derivation> m_derivations;                // one per finished block
    std::vector<std::vector<std::string>> m_frameNamesOf; // one per finished block
};

} // namespace

ArtSheet parseArt(const std::string& file, const std::string& text, const Palette& palette,
                  Diagnostics& diagnostics, const StampLookup& stamps) {
    return ArtParser(file, text, palette, diagnostics, stamps).run();
}

Image turned(const Image& image, int degrees, bool mirror) {
    // Brings multiples of 90 into 0 to 3, negative ones too: -90 gives -1 and then 3, the same as
    // 270.
    int quarter = ((degrees / 90) % 4 + 4) % 4;
    bool swap = quarter % 2 == 1;
    Image out(swap ? image.height : image.width, swap ? image.width : image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Where the pixel lands. In a 3 x 2 image turned by 90, the top left pixel goes to x =
            // 2 - 1 - 0 = 1, y = 0, the top right corner of the 2 x 3 result.
            int nx = x, ny = y;
            if (quarter == 1)
                nx = image.height - 1 - y, ny = x;
            else if (quarter == 2)
                nx = image.width - 1 - x, ny = image.height - 1 - y;
            else if (quarter == 3)
                nx = y, ny = image.width - 1 - x;
            // Uses the width of the result, since the mirroring comes after the turn.
            if (mirror)
                nx = out.width - 1 - nx;
            out.set(nx, ny, image.at(x, y));
        }
    return out;
}

// Needs a width of at least 1, because the mark's place is a remainder by it in narrow frames.
Image standInFrame(int width, int height, int frame, std::uint32_t fill, std::uint32_t border,
                   std::uint32_t mark) {
    Image image(width, height);
    image.fillRect(0, 0, width, height, border);
    if (width > 2 && height > 2)
        image.fillRect(1, 1, width - 2, height - 2, fill);
    // The mark walks along the top inner row, one pixel per frame.
    int inner = std::max(1, width - 2);
    // In a frame 10 wide the inner row has 8 places: frame 0 marks x = 1, frame 7 marks x = 8, and
    // frame 8 is back at 1, so frames 8 apart look alike. A frame 1 or 2 wide has no inner columns
    // and uses its full width instead.
    int x = width > 2 ? 1 + frame % inner : frame % width;
    image.set(x, height > 2 ? 1 : 0, mark);
    return image;
}

} // namespace content
