#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The bodies of the fuzz targets for the engine's other readers of outside input. Each takes the input as
// the file (or files) it reads; the reader's own refusals (text errors, out-of-range and end-of-file
// errors) are answers, anything else escapes to the fuzzer.
namespace readerfuzz {

// Between a scene's .jom and its .scn raw tiles.
inline constexpr std::string_view sceneSeparator = "\n--scn--\n";
// Between the configuration's JSON and the preload list.
inline constexpr std::string_view configSeparator = "\n--preload--\n";

// Scene 1 of the fixture game (tests/fixtures/jom) from the bytes, loaded into the scene model.
void openScene(const std::uint8_t* data, std::size_t size);
// A bitmap font description over a small glyph image, then texts laid out and drawn with it.
void openFont(const std::uint8_t* data, std::size_t size);
// A post-processing shader file, as XML (.glslx) and as a plain fragment source.
void openShader(const std::uint8_t* data, std::size_t size);
// The configuration read as the game reads it at start-up, and the preload list marked on a library.
void openConfig(const std::uint8_t* data, std::size_t size);

} // namespace readerfuzz
