/*
 * Turns pixel-font glyph grids into a scaled image and an XML description of where each glyph lies
 * in it. A GlyphSet comes either from parseGlyphs, which reads text, or from builtInGlyphs, which
 * needs no input, and renderFont takes both alike. parseGlyphs carries on after a fault and still
 * returns what it read, so its caller has to look at the diagnostics before using the set. Metrics
 * and grids stay at 1x until renderFont multiplies them.
 */
#include "build-content/FontGlyphs.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <sstream>

namespace content {

// Rows may differ in length, so the longest one counts; a glyph without rows, such as the space,
// is 0 wide.
int Glyph::width() const {
    std::size_t widest = 0;
    for (const auto& row : rows)
        widest = std::max(widest, row.size());
    return static_cast<int>(widest);
}

namespace {

// No number of a pixel font comes near this; larger ones would only make images no memory holds.
constexpr int maxMetric = 1024;

// A whole number up to maxMetric; anything else, a number too large among them, is refused.
bool parseInt(const std::string& word, int& out) {
    // The end check refuses trailing text such as "12px". Negative numbers pass, so a caller with
    // a lower bound tests it itself, and a number above maxMetric has already been stored in out
    // when false is returned.
    const char* end = word.data() + word.size();
    auto result = std::from_chars(word.data(), end, out);
    return !word.empty() && result.ec == std::errc{} && result.ptr == end && out <= maxMetric;
}

const std::string upToMax = " up to " + std::to_string(maxMetric);

// A glyph's character: one byte, "space", or "U+XXXX".
bool parseCode(const std::string& word, std::uint32_t& code) {
    // The caller splits lines at blanks, so a space could never arrive as a word of its own.
    if (word == "space") {
        code = ' ';
        return true;
    }
    if (word.size() == 1) {
        // Without the unsigned step a byte of 0x80 or more could turn negative and become a huge
        // code.
        code = static_cast<unsigned char>(word[0]);
        return true;
    }
    // "U+2019" gives 0x2019. The number of digits is free, so "U+41" is 'A'; a lone "U" was taken
    // above as one character.
    if (word.size() > 2 && word.rfind("U+", 0) == 0) {
        const char* end = word.data() + word.size();
        auto result = std::from_chars(word.data() + 2, end, code, 16);
        return result.ec == std::errc{} && result.ptr == end && code <= 0x10FFFF;
    }
    return false;
}

} // namespace

GlyphSet parseGlyphs(const std::string& file, const std::string& text, Diagnostics& diagnostics) {
    GlyphSet set;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // Points into set.glyphs, whose elements can move when it grows, so it is set again after
    // every push_back.
    Glyph* current = nullptr;
    int currentLine = 0;
    std::set<std::uint32_t> seen;
    // A glyph's height is known only when the next glyph line or the end of the text closes it.
    // The check uses the line height read so far: at 7, six rows with a top offset of 2 make 8 and
    // are reported at the glyph's own line.
    auto closeGlyph = [&] {
        if (current && static_cast<int>(current->rows.size()) + current->yoffset > set.lineHeight)
            diagnostics.error({file, currentLine, 1}, "the glyph is " + std::to_string(current->rows.size()) +
                                                          " rows tall; the line height is " +
                                                          std::to_string(set.lineHeight));
    };
    while (std::getline(in, line)) {
        ++number;
        // getline removes only the '\n'; a '\r' left by Windows line ends would be reported as a
        // bad character in a row.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A blank line does not end a glyph: rows after it still go to the same one.
        if (line.empty() || line.rfind("//", 0) == 0)
            continue;
        std::istringstream words(line);
        std::string key;
        words >> key;
        // Inside a glyph, a line without a space is a row; header and glyph lines are told apart
        // by the space before their values. Before the first glyph such a line falls through to
        // the unknown-line error.
        if (line.find(' ') == std::string::npos && current) {
            if (line.find_first_not_of(".#+") != std::string::npos)
                diagnostics.error({file, number, static_cast<int>(line.find_first_not_of(".#+")) + 1},
                                  "a glyph row holds only '.', '#' (fill) and '+' (outline)");
            // A faulty row is kept too, so that the height check still counts it.
            current->rows.push_back(line);
            continue;
        }
        std::vector<std::string> rest;
        for (std::string word; words >> word;)
            rest.push_back(word);
        SourcePos where{file, number, 1};
        if ((key == "lineHeight" || key == "base" || key == "spacing") && rest.size() == 1) {
            int value;
            // The order matters: value is uninitialised until parseInt succeeds, and the || keeps
            // it from being read before that.
            if (!parseInt(rest[0], value) || value < 0) {
                diagnostics.error(where, "'" + key + "' needs a whole number of 0 or more" + upToMax);
                continue;
            }
            (key == "lineHeight" ? set.lineHeight : key == "base" ? set.base : set.spacing) = value;
        } else if (key == "glyph" && (rest.size() == 2 || rest.size() == 3)) {
            // The previous glyph must be checked while current and currentLine still describe it.
            closeGlyph();
            Glyph glyph;
            if (!parseCode(rest[0], glyph.code))
                diagnostics.error(where, "'" + rest[0] + "' is not a character, 'space' or U+XXXX");
            // parseInt lets 0 and negative numbers through, hence the second test; the else keeps
            // one bad word from giving two messages.
            if (!parseInt(rest[1], glyph.advance))
                diagnostics.error(where, "the advance '" + rest[1] + "' is not a whole number" + upToMax);
            else if (glyph.advance < 1)
                diagnostics.error(where, "the advance '" + rest[1] + "' is below 1");
            if (rest.size() == 3 && (!parseInt(rest[2], glyph.yoffset) || glyph.yoffset < 0))
                diagnostics.error(where, "the top offset '" + rest[2] +
                                             "' is not a whole number of 0 or more" + upToMax);
            if (!seen.insert(glyph.code).second)
                diagnostics.error(where, "the character '" + rest[0] + "' has a glyph already");
            // Added even after a fault, so that the rows that follow have a glyph to join and are
            // not each reported as unknown lines.
            set.glyphs.push_back(glyph);
            current = &set.glyphs.back();
            currentLine = number;
        } else {
            // A known key with the wrong number of values ends here as well.
            diagnostics.error(where, "unknown line '" + key + "'");
        }
    }
    // No glyph line follows the last glyph, so it is closed here.
    closeGlyph();
    // A font of no glyph draws nothing at all: never what was meant.
    if (set.glyphs.empty())
        diagnostics.error({file, std::max(number, 1), 1}, "the file defines no glyph");
    return set;
}

GlyphSet builtInGlyphs() {
    // Each glyph as five rows of three, "/" between rows; a one-column glyph is written one wide.
    static const std::map<char, const char*> shapes{
        {'A', ".#./#.#/###/#.#/#.#"}, {'B', "##./#.#/##./#.#/##."},
        {'C', ".##/#../#../#../.##"}, {'D', "##./#.#/#.#/#.#/##."},
        {'E', "###/#../##./#../###"}, {'F', "###/#../##./#../#.."},
        {'G', ".##/#../#.#/#.#/.##"}, {'H', "#.#/#.#/###/#.#/#.#"},
        {'I', "###/.#./.#./.#./###"}, {'J', "..#/..#/..#/#.#/.#."},
        {'K', "#.#/#.#/##./#.#/#.#"}, {'L', "#../#../#../#../###"},
        {'M', "#.#/###/###/#.#/#.#"}, {'N', "##./#.#/#.#/#.#/#.#"},
        {'O', ".#./#.#/#.#/#.#/.#."}, {'P', "##./#.#/##./#../#.."},
        {'Q', ".#./#.#/#.#/##./.##"}, {'R', "##./#.#/##./#.#/#.#"},
        {'S', ".##/#../.#./..#/##."}, {'T', "###/.#./.#./.#./.#."},
        {'U', "#.#/#.#/#.#/#.#/###"}, {'V', "#.#/#.#/#.#/#.#/.#."},
        {'W', "#.#/#.#/###/###/#.#"}, {'X', "#.#/#.#/.#./#.#/#.#"},
        {'Y', "#.#/#.#/.#./.#./.#."}, {'Z', "###/..#/.#./#../###"},
        {'0', "###/#.#/#.#/#.#/###"}, {'1', ".#./##./.#./.#./###"},
        {'2', "##./..#/.#./#../###"}, {'3', "##./..#/.#./..#/##."},
        {'4', "#.#/#.#/###/..#/..#"}, {'5', "###/#../##./..#/##."},
        {'6', ".##/#../###/#.#/###"}, {'7', "###/..#/.#./.#./.#."},
        {'8', "###/#.#/###/#.#/###"}, {'9', "###/#.#/###/..#/##."},
        {'!', "#/#/#/./#"},           {'.', "./././././#"},
        {',', "./././#/#"},           {':', "./#/./#/."},
        {';', "./#/./#/#"},           {'\'', "#/#/./././"},
        {'"', "#.#/#.#/.../.../..."}, {'?', "##./..#/.#./.../.#."},
        {'-', ".../.../###/.../..."}, {'+', ".../.#./###/.#./..."},
        {'=', ".../###/.../###/..."}, {'*', "#.#/.#./#.#/.../..."},
        {'/', "..#/..#/.#./#../#.."}, {'\\', "#../#../.#./..#/..#"},
        {'(', ".#/#./#./#./.#"},      {')', "#./.#/.#/.#/#."},
        {'[', "##/#./#./#./##"},      {']', "##/.#/.#/.#/##"},
        {'{', ".##/.#./#../.#./.##"}, {'}', "##./.#./..#/.#./##."},
        {'<', "..#/.#./#../.#./..#"}, {'>', "#../.#./..#/.#./#.."},
        {'_', ".../.../.../.../###"}, {'#', "#.#/###/#.#/###/#.#"},
        {'$', ".##/##./.#./.##/##."}, {'%', "#.#/..#/.#./#../#.#"},
        {'&', ".#./#.#/.#./#.#/.##"}, {'@', "###/#.#/###/#../.##"},
        {'^', ".#./#.#/.../.../..."}, {'`', "#./.#/../../.."},
        {'|', "#/#/#/#/#"},           {'~', ".../##./.##/.../..."}};
    // The default metrics fit these shapes: five rows from a top offset of 1 end at 6, which is
    // the base, within a line height of 7.
    GlyphSet set;
    auto add = [&](std::uint32_t code, const std::string& rows) {
        Glyph glyph;
        glyph.code = code;
        glyph.yoffset = 1;
        std::istringstream in(rows);
        // getline yields no empty row after a final '/', so "#/#/./././" gives five rows, not six.
        for (std::string row; std::getline(in, row, '/');)
            glyph.rows.push_back(row);
        // The advance is the bare width, because the gap between glyphs comes from the set's
        // spacing.
        glyph.advance = glyph.width();
        set.glyphs.push_back(glyph);
    };
    // Without rows the space takes no room in the image; only its advance counts.
    Glyph space;
    space.code = ' ';
    space.advance = 2;
    set.glyphs.push_back(space);
    for (int c = 33; c <= 126; ++c) {
        // Small letters borrow the capital's shape but keep their own code: 'a' is 97, and 97 - 32
        // is 65, 'A'.
        char shape = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        // at() throws for a character without a shape, so each one from 33 to 126 needs an entry
        // in the table, small letters through their capitals.
        add(static_cast<std::uint32_t>(c), shapes.at(shape));
    }
    add(0x2019, "#/#/./././");
    return set;
}

FontFiles renderFont(const GlyphSet& set, const std::string& face, const std::string& imageName,
                     std::uint32_t fill, std::uint32_t outline, int scale) {
    // Glyphs packed in rows at 1x, one empty pixel between them; the image is then scaled as a whole, so
    // that every rectangle at a scale is the 1x rectangle times the scale.
    constexpr int sheetWidth = 128;
    // A glyph's rectangle in the 1x sheet. places runs parallel to set.glyphs, and both later
    // loops rely on the shared index.
    struct Placed {
        int x, y, w, h;
    };
    std::vector<Placed> places;
    int x = 1, y = 1;
    for (const Glyph& glyph : set.glyphs) {
        int w = glyph.width(), h = static_cast<int>(glyph.rows.size());
        // An empty glyph still gets an entry, or the rectangles after it would belong to the wrong
        // glyphs.
        if (w == 0 || h == 0) {
            places.push_back({0, 0, 0, 0});
            continue;
        }
        // The extra pixel keeps a gap at the right edge. Glyphs 3 wide start at 1, 5 and so on up
        // to 121, 31 in a row; the next would start at 125, and 125 + 3 + 1 is over 128, so it
        // wraps. Rows step by the line height, which is why a glyph must not be taller than that.
        if (x + w + 1 > sheetWidth)
            x = 1, y += set.lineHeight + 1;
        places.push_back({x, y, w, h});
        x += w + 1;
    }
    // y is the top of the last packed row, so its line height and a closing gap are added: one row
    // at line height 7 gives 1 + 7 + 1 = 9.
    Image sheet(sheetWidth, y + set.lineHeight + 1);
    for (std::size_t i = 0; i < set.glyphs.size(); ++i) {
        const Glyph& glyph = set.glyphs[i];
        for (std::size_t row = 0; row < glyph.rows.size(); ++row)
            for (std::size_t col = 0; col < glyph.rows[row].size(); ++col) {
                char c = glyph.rows[row][col];
                // A '.' is left as the sheet began, with all channels 0 and so transparent.
                if (c != '.')
                    sheet.set(places[i].x + static_cast<int>(col), places[i].y + static_cast<int>(row),
                              c == '#' ? fill : outline);
            }
    }
    FontFiles files;
    files.image = scale == 1 ? sheet : sheet.scaled(scale);
    std::ostringstream out;
    int s = scale;
    out << "<?xml version=\"1.0\"?>\n<font>\n";
    out << "  <info face=\"" << face << "\" size=\"" << set.lineHeight * s << "\" spacing=\""
        << set.spacing * s << ",0\"/>\n";
    // The image is already scaled, so its size is written as it is, while the metrics are
    // multiplied here.
    out << "  <common lineHeight=\"" << set.lineHeight * s << "\" base=\"" << set.base * s << "\" scaleW=\""
        << files.image.width << "\" scaleH=\"" << files.image.height << "\" pages=\"1\"/>\n";
    out << "  <pages>\n    <page id=\"0\" file=\"" << imageName << "\"/>\n  </pages>\n";
    out << "  <chars count=\"" << set.glyphs.size() << "\">\n";
    for (std::size_t i = 0; i < set.glyphs.size(); ++i) {
        const Glyph& glyph = set.glyphs[i];
        const Placed& p = places[i];
        // The advance is written without the spacing, which the info line carries.
        out << "    <char id=\"" << glyph.code << "\" x=\"" << p.x * s << "\" y=\"" << p.y * s
            << "\" width=\"" << p.w * s << "\" height=\"" << p.h * s << "\" xoffset=\"0\" yoffset=\""
            << glyph.yoffset * s << "\" xadvance=\"" << glyph.advance * s << "\" page=\"0\" chnl=\"15\"/>\n";
    }
    out << "  </chars>\n</font>\n";
    files.description = out.str();
    return files;
}

} // namespace content
