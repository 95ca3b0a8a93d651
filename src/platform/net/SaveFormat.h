#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace runtime {
class Map;
}

namespace platform::net {

// The text of a save file: {"format":"vantrel-save","version":1,"data":{...}}. Every kind of data value
// survives: ints stay ints and floats floats (always written with a fraction or exponent), non-finite
// floats are {"$float":"nan"|"inf"|"-inf"}, a map with a "$"-key is {"$map":[[k,v],...]}, and key order
// is kept.
class SaveFormat {
public:
    static constexpr int maxDepth = 200;

    // Throws runtime::TextError for a value that cannot be stored (an object, a function, or nesting
    // deeper than maxDepth, as a map that holds itself would be). Texts that are not UTF-8 are stored
    // with U+FFFD in place of the broken bytes.
    static std::string encode(const runtime::Map& data);
    // Null, with the reason in `error`, for text that is not a save of this format and version.
    // Integers outside 32 bits read back as floats.
    static std::shared_ptr<runtime::Map> decode(std::string_view text, std::string& error);
};

} // namespace platform::net
