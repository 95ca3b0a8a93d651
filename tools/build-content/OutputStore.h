#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace content {

using Bytes = std::vector<std::uint8_t>;

// A 64-bit FNV-1a hash, as hex text; the cache keys are made of it.
class Hasher {
public:
    Hasher& add(std::string_view text);
    Hasher& add(const Bytes& bytes) {
        return add(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    std::string hex() const;

private:
    std::uint64_t m_state = 1469598103934665603ull;
};

// The build folder's outputs. A file is written only when its bytes change, through a temporary file
// renamed over it, so an unchanged build touches nothing and a failed one leaves the old file in place.
// The cache remembers, per job, the hash of its inputs and the files it made, so a slow job (a sound, a
// sprite's images) whose inputs did not change is skipped.
class OutputStore {
public:
    explicit OutputStore(std::string root);

    // Reads <root>/content-cache.json; a missing or damaged cache is an empty one.
    void loadCache();
    // True when the job ran before with this key and all its files are still there; its files then count
    // as produced by this run.
    bool upToDate(const std::string& job, const std::string& key);
    // Stages a file of the job (a path relative to the root); nothing reaches the disk before commit.
    void put(const std::string& job, const std::string& path, Bytes bytes);
    void setKey(const std::string& job, const std::string& key);
    // A note kept with the job in the cache (a sound's length), for runs that skip the job.
    void setInfo(const std::string& job, const std::string& info);
    std::string info(const std::string& job) const;

    // Writes the staged files that differ, removes the files of earlier runs that no output claims any
    // more, and saves the cache. Returns the paths written.
    std::vector<std::string> commit();

    // Every file this run produces, written or kept, in sorted order.
    std::vector<std::string> produced() const;
    std::uint64_t sizeOf(const std::string& path) const;
    const std::string& root() const { return m_root; }

    // Writes through a temporary file and a rename; a fault is a std::runtime_error.
    static void writeFileAtomic(const std::string& path, const Bytes& bytes);
    static bool readFile(const std::string& path, Bytes& out);

private:
    struct Job {
        std::string key;
        std::vector<std::string> outputs;
        std::string info;
    };

    std::string m_root;
    mutable std::mutex m_mutex;
    std::map<std::string, Job> m_cached;
    std::map<std::string, Job> m_jobs;
    std::map<std::string, Bytes> m_staged;
    std::map<std::string, std::uint64_t> m_sizes;
};

} // namespace content
