#pragma once

#include "build-content/Diagnostics.h"
#include "build-content/JsonSource.h"
#include "build-content/OutputStore.h"
#include "build-content/PixelArt.h"
#include "runtime/Dynamic.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace content {

struct BuildOptions {
    std::string sources; // the content folder
    std::string output;  // the build folder: assets/, manifest/, config/ and the cache go here
    std::string config;  // game-config.json, for the enabled scales; empty: `scales`
    std::vector<std::string> scales{"1x", "4x"};
    std::string depfile; // written when set: the stamp depends on every source read
    std::string stamp;   // touched after every successful run
    bool report = false;
    bool strict = false;
    int jobs = 0; // sound jobs at once; 0: the machine's cores
};

// What a run did, for the report and the tests.
struct BuildSummary {
    std::vector<std::string> written;                         // outputs written this run
    std::vector<std::string> produced;                        // every output of the run
    std::map<std::string, std::vector<std::string>> standIns; // kind → names
    std::vector<std::string> soundLengths;                    // "name id length" lines
    std::vector<std::string> errors;
};

// Turns the sources of the content folder into the build folder's data files, images, fonts and sounds.
class ContentBuilder {
public:
    explicit ContentBuilder(BuildOptions options);
    ~ContentBuilder();
    // 0 on success; 1 when a source is at fault (nothing is written then).
    int run();
    const BuildSummary& summary() const { return m_summary; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    BuildSummary m_summary;
};

} // namespace content
