#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::net {

// The file side of the save store: safe file names, bounded reads that never block, atomic writes
// through links, and damaged files set aside.
class SaveFile {
public:
    static constexpr std::size_t maxEncodedNameBytes = 200;
    // No save of this game comes near it: a larger file is damaged, not read.
    static constexpr std::size_t maxFileBytes = 16u << 20;
    // The damaged saves kept beside the slot, newest first: ".damaged", ".damaged.1" ... ".damaged.4".
    static constexpr int keptDamaged = 5;

    // Bytes outside [A-Za-z0-9_-] become %XX, so no name can hold a path separator or "..".
    static std::string encodeName(std::string_view name);
    // The encoded name plus ".json"; throws runtime::TextError for an empty name or one over 200
    // bytes encoded.
    static std::string fileNameFor(std::string_view name);

    // What a read found in the slot.
    enum class State {
        Missing,    // nothing there
        Read,       // a regular file, read whole into `text`
        Unreadable, // a regular file that could not be read, or one over maxFileBytes
        Odd,        // a folder, a pipe, a device, a link to nothing...: never opened for reading
    };
    struct Slot {
        State state = State::Missing;
        std::string text;
        std::string error; // why, for Unreadable and Odd
    };
    // Never blocks (a pipe is not waited on) and never reads more than maxFileBytes.
    static Slot read(const std::string& path);

    // What a file of this mode is, in plain words ("a folder", "a named pipe", "a device"...), for a file
    // that is no regular one.
    static std::string kindOf(unsigned mode);

    // Where the slot's content lives: the end of its chain of links, or the slot itself.
    static std::string target(const std::string& path);

    // Writes a temporary file of this write's own beside the target, flushes it to disk, renames it over
    // the target and flushes the folder, so a crash leaves either the old file or the new one, the last
    // rename wins when two processes save, and a link stays a link. The new file keeps the old one's
    // mode. A link's target folder is never made. False (old file kept, temporary file removed) with
    // `error` set.
    static bool writeAtomically(const std::string& path, std::string_view content, std::string& error);

    // Moves `path` to "<path>.damaged", the older copies one number up and the oldest past keptDamaged
    // dropped. The name it was kept under, or nullopt with `error` set when it could not be moved (then
    // it is where it was).
    static std::optional<std::string> keepAside(const std::string& path, std::string& error);
};

} // namespace platform::net
