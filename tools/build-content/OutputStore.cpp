/*
 * Remembers what earlier runs built, so that unchanged jobs can be skipped. A run loads the cache,
 * asks upToDate about a job, and gives a stale one its key and files through setKey and put. The
 * files wait in memory until commit writes them, removes those that no job makes now and saves the
 * new cache. A mutex guards the per-job calls; commit, produced and sizeOf take no lock, so they
 * belong after the worker threads have ended.
 */
#include "build-content/OutputStore.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace content {

namespace fs = std::filesystem;

// Each byte is mixed into a 64-bit state that wraps on overflow, so the order of the add calls
// matters as much as their content.
Hasher& Hasher::add(std::string_view text) {
    for (char c : text) {
        m_state ^= static_cast<std::uint8_t>(c);
        m_state *= 1099511628211ull;
    }
    // A separator, so that ("ab", "c") and ("a", "bc") differ.
    m_state ^= 0xff;
    m_state *= 1099511628211ull;
    return *this;
}

std::string Hasher::hex() const {
    // Sixteen digits, padded with zeros, and the terminator.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(m_state));
    return text;
}

OutputStore::OutputStore(std::string root) : m_root(std::move(root)) {}

// An empty file counts as read; false means that it could not be opened or that reading failed.
bool OutputStore::readFile(const std::string& path, Bytes& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The bytes go to a .tmp file beside the target, which is then renamed over it, so a failed write
// leaves the old file whole.
void OutputStore::writeFileAtomic(const std::string& path, const Bytes& bytes) {
    fs::path target(path);
    if (target.has_parent_path())
        fs::create_directories(target.parent_path());
    std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing brings a write failure to light before the test; the end of the block closes
        // the file before the rename.
        out.flush();
        if (!out)
            throw std::runtime_error("cannot write " + temporary);
    }
    fs::rename(temporary, target);
}

void OutputStore::loadCache() {
    Bytes bytes;
    if (!readFile(m_root + "/content-cache.json", bytes))
        return;
    // With exceptions off, broken JSON comes back as a discarded value, which is not an object.
    // The cache then stays empty and the jobs count as stale.
    auto json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!json.is_object() || !json.contains("jobs") || !json["jobs"].is_object())
        return;
    for (auto& [name, job] : json["jobs"].items()) {
        if (!job.is_object() || !job.contains("key") || !job["key"].is_string() || !job.contains("outputs"))
            continue;
        Job entry{job["key"].get<std::string>(), {}, job.value("info", "")};
        for (auto& output : job["outputs"])
            if (output.is_string())
                entry.outputs.push_back(output.get<std::string>());
        m_cached[name] = std::move(entry);
    }
}

bool OutputStore::upToDate(const std::string& job, const std::string& key) {
    std::lock_guard lock(m_mutex);
    auto found = m_cached.find(job);
    if (found == m_cached.end() || found->second.key != key)
        return false;
    // One missing output makes the whole job stale, even when the key matches.
    for (const auto& output : found->second.outputs) {
        std::error_code error;
        auto size = fs::file_size(m_root + "/" + output, error);
        if (error)
            return false;
        m_sizes[output] = size;
    }
    // The cached entry joins this run's jobs; without it, commit would take the job's files for
    // leftovers and delete them.
    m_jobs[job] = found->second;
    return true;
}

void OutputStore::put(const std::string& job, const std::string& path, Bytes bytes) {
    std::lock_guard lock(m_mutex);
    // Each call appends an output, so a job's list comes either from the cache or from put, not
    // from both.
    m_jobs[job].outputs.push_back(path);
    m_sizes[path] = bytes.size();
    m_staged[path] = std::move(bytes);
}

void OutputStore::setKey(const std::string& job, const std::string& key) {
    std::lock_guard lock(m_mutex);
    m_jobs[job].key = key;
}

void OutputStore::setInfo(const std::string& job, const std::string& info) {
    std::lock_guard lock(m_mutex);
    m_jobs[job].info = info;
}

std::string OutputStore::info(const std::string& job) const {
    std::lock_guard lock(m_mutex);
    auto found = m_jobs.find(job);
    return found == m_jobs.end() ? std::string() : found->second.info;
}

std::vector<std::string> OutputStore::commit() {
    std::vector<std::string> written;
    for (const auto& [path, bytes] : m_staged) {
        std::string full = m_root + "/" + path;
        Bytes old;
        // A file whose bytes are the same is left alone and keeps its time stamp.
        if (readFile(full, old) && old == bytes)
            continue;
        writeFileAtomic(full, bytes);
        written.push_back(path);
    }
    // Files an earlier run made that nothing makes now.
    std::set<std::string> claimed;
    // If sprite 4 drops from three animations to two, the cache still lists sprite-4-2.png but the
    // new job does not, so the file is removed.
    for (const auto& [name, job] : m_jobs)
        claimed.insert(job.outputs.begin(), job.outputs.end());
    for (const auto& [name, job] : m_cached)
        for (const auto& output : job.outputs)
            if (!claimed.count(output)) {
                std::error_code ignored;
                fs::remove(m_root + "/" + output, ignored);
            }
    // The cache is written last: if the run breaks off earlier, the old keys remain and the
    // changed jobs are built again.
    nlohmann::ordered_json cache;
    cache["jobs"] = nlohmann::ordered_json::object();
    for (const auto& [name, job] : m_jobs)
        cache["jobs"][name] = {{"key", job.key}, {"outputs", job.outputs}, {"info", job.info}};
    std::string text = cache.dump(1) + "\n";
    Bytes bytes(text.begin(), text.end());
    Bytes old;
    if (!readFile(m_root + "/content-cache.json", old) || old != bytes)
        writeFileAtomic(m_root + "/content-cache.json", bytes);
    return written;
}

std::vector<std::string> OutputStore::produced() const {
    std::set<std::string> all;
    for (const auto& [name, job] : m_jobs)
        all.insert(job.outputs.begin(), job.outputs.end());
    // Going through a set sorts the paths and drops duplicates.
    return {all.begin(), all.end()};
}

std::uint64_t OutputStore::sizeOf(const std::string& path) const {
    auto found = m_sizes.find(path);
    // 0 also answers for a path that this run has not seen.
    return found == m_sizes.end() ? 0 : found->second;
}

} // namespace content
