/*
 * Finds assets by id in a map built from the manifest and loads their files from below a root
 * folder. Requests not answered from a cache go through find, then the file is read and, for
 * images and sounds, decoded. Bitmaps and sounds are cached by id when the caller asks for it, so
 * such callers share one object. The image and sound loaders trace a refused read, while getBytes
 * and getText pass it to orThrow.
 */
#include "platform/utils/AssetLibrary.h"

#include "platform/display/BitmapData.h"
#include "platform/media/Sound.h"
#include "platform/utils/AssetManifest.h"
#include "runtime/Bytes.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace platform::utils {
namespace {

// For the trace line: an id may hold anything a script passed.
std::string shown(std::string_view id) {
    // The cut counts bytes, so it may split a multi-byte character.
    std::string text(id.substr(0, 120));
    // Without the unsigned cast, bytes of 0x80 and above could be negative and would be replaced
    // as control characters too.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20)
            c = '?';
    return text;
}

// Keeps a decoder's own failure line quiet, so that a failed lookup reads as one line naming the id.
class QuietTrace {
public:
    // The earlier setting is put back rather than plain true, so tracing that was off stays off,
    // even when an exception ends the scope.
    QuietTrace() : m_was(runtime::traceEnabled()) { runtime::setTraceEnabled(false); }
    ~QuietTrace() { runtime::setTraceEnabled(m_was); }
    QuietTrace(const QuietTrace&) = delete;
    QuietTrace& operator=(const QuietTrace&) = delete;

private:
    bool m_was;
};

} // namespace

// A root of "assets" becomes "assets/", while an empty root stays empty so that paths remain
// relative instead of starting at "/". If the manifest repeats an id, the later entry wins.
AssetLibrary::AssetLibrary(const AssetManifest& manifest, std::string rootPath)
    : m_rootPath(std::move(rootPath)) {
    if (!m_rootPath.empty() && m_rootPath.back() != '/')
        m_rootPath += '/';
    for (const AssetEntry& asset : manifest.assets())
        m_entries.insert_or_assign(asset.id, Entry{asset.path, asset.type});
}

const AssetLibrary::Entry* AssetLibrary::find(std::string_view id) const {
    // An unsafe id is never looked up and is reported like an unknown one.
    auto it = AssetManifest::isUnsafePath(id) ? m_entries.end() : m_entries.find(id);
    if (it == m_entries.end()) {
        runtime::trace("asset '" + shown(id) + "': not in the manifest");
        return nullptr;
    }
    return &it->second;
}

std::string AssetLibrary::fileOf(const Entry& entry) const {
    return m_rootPath + entry.path;
}

// Asks without tracing, unlike find, so a caller can probe for optional assets quietly.
bool AssetLibrary::exists(std::string_view id, std::optional<AssetType> type) const {
    if (AssetManifest::isUnsafePath(id))
        return false;
    auto it = m_entries.find(id);
    return it != m_entries.end() && (!type || it->second.type == *type);
}

// The path is only put together; the file itself is not checked.
std::string AssetLibrary::getPath(std::string_view id) const {
    const Entry* entry = find(id);
    return entry ? fileOf(*entry) : std::string();
}

runtime::Bytes::WholeFile AssetLibrary::readFile(std::string_view id) const {
    const Entry* entry = find(id);
    if (!entry)
        return {};
    runtime::Bytes::WholeFile read = runtime::Bytes::readWhole(fileOf(*entry));
    // A refused read is left to the callers, since bytesOf traces the reason and getBytes passes
    // it on; a line here would report it twice.
    if (!read.bytes && read.refused.empty())
        runtime::trace("asset '" + shown(id) + "': cannot read '" + fileOf(*entry) + "'");
    return read;
}

std::shared_ptr<runtime::Bytes> AssetLibrary::getBytes(std::string_view id) const {
    return readFile(id).orThrow();
}

std::shared_ptr<runtime::Bytes> AssetLibrary::bytesOf(std::string_view id) const {
    const runtime::Bytes::WholeFile read = readFile(id);
    if (!read.refused.empty())
        runtime::trace("asset '" + shown(id) + "': " + read.refused);
    return read.bytes;
}

// Nothing means that no bytes were read.
std::optional<std::string> AssetLibrary::getText(std::string_view id) const {
    auto bytes = getBytes(id);
    if (!bytes)
        return std::nullopt;
    return bytes->getString(0, bytes->length());
}

// Without useCache the image is decoded afresh and the cache is neither read nor changed. Failures
// are not cached, so a later call tries the file again.
std::shared_ptr<display::BitmapData> AssetLibrary::getBitmapData(std::string_view id, bool useCache) {
    if (useCache) {
        auto cached = m_bitmaps.find(id);
        if (cached != m_bitmaps.end())
            return cached->second;
    }
    auto bytes = bytesOf(id);
    if (!bytes)
        return nullptr;
    std::shared_ptr<display::BitmapData> bitmap;
    try {
        // Declared inside the try so that tracing is restored before the catch block writes its
        // line.
        QuietTrace quiet;
        bitmap = display::BitmapData::fromBytes(bytes->data(), static_cast<std::size_t>(bytes->length()));
    } catch (const runtime::TextError& error) {
        // An image too big to hold is as unusable as a broken one.
        runtime::trace("asset '" + shown(id) + "': " + error.text());
        return nullptr;
    }
    if (!bitmap) {
        runtime::trace("asset '" + shown(id) + "': not a decodable image");
        return nullptr;
    }
    if (useCache)
        m_bitmaps.insert_or_assign(std::string(id), bitmap);
    return bitmap;
}

// A cached sound that has been closed counts as a miss, and the newly decoded one takes its place.
std::shared_ptr<media::Sound> AssetLibrary::getSound(std::string_view id, bool useCache) {
    if (useCache) {
        auto cached = m_sounds.find(id);
        if (cached != m_sounds.end() && !cached->second->closed())
            return cached->second;
    }
    auto bytes = bytesOf(id);
    if (!bytes)
        return nullptr;
    // The decoder's own line names the id.
    auto sound = media::Sound::fromBytes(*bytes, shown(id));
    if (sound && useCache)
        m_sounds.insert_or_assign(std::string(id), sound);
    return sound;
}

// Opened as a stream from the file on each call and not cached.
std::shared_ptr<media::Sound> AssetLibrary::getMusic(std::string_view id) const {
    std::string path = getPath(id);
    if (path.empty())
        return nullptr;
    // A failure traces once, naming the file.
    return media::Sound::openStream(path);
}

// An image that fails is skipped and the rest still load. The result is the size of the bitmap
// cache, so bitmaps cached earlier are counted as well.
int AssetLibrary::loadPreloaded() {
    for (const auto& [id, marked] : preload)
        if (marked)
            getBitmapData(id, true);
    return static_cast<int>(m_bitmaps.size());
}

// Bitmaps and sounds still held elsewhere stay alive; the next cached request loads a separate
// object.
void AssetLibrary::clearCache() {
    m_bitmaps.clear();
    m_sounds.clear();
}

std::vector<std::string> AssetLibrary::list(std::optional<AssetType> type) const {
    std::vector<std::string> ids;
    for (const auto& [id, entry] : m_entries)
        if (!type || entry.type == *type)
            ids.push_back(id);
    return ids;
}

} // namespace platform::utils
