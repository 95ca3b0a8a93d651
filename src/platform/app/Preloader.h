#pragma once

#include "platform/events/Signal.h"
#include "platform/utils/PreloadRequest.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::app {

// The application's asset preloader. `load` only asks for loading; the frame loop runs it in its
// first iteration (before the first "enterFrame"): the loader reads the libraries and reports progress,
// then onComplete fires once.
class Preloader : public utils::PreloadRequest {
public:
    // Reads the libraries and named libraries; calls reportProgress at least once.
    using Loader = std::function<void(Preloader&)>;

    void addLibrary(std::shared_ptr<utils::AssetLibrary> library);
    void addLibraryName(const std::string& name);
    void load();

    const std::vector<std::shared_ptr<utils::AssetLibrary>>& libraries() const override {
        return m_libraries;
    }
    const std::vector<std::string>& libraryNames() const override { return m_libraryNames; }
    bool loadRequested() const { return m_loadRequested; }
    bool complete() const { return m_complete; }

    // (loaded, total), in bytes.
    events::Signal<int, int> onProgress;
    events::Signal<> onComplete;

    // The asset module plugs its manifest reading in here; a preloader without a loader (and no
    // default loader) sends one progress (0, 0) and completes.
    void setLoader(Loader loader) { m_loader = std::move(loader); }
    static void setDefaultLoader(Loader loader);
    void reportProgress(int loaded, int total) override { onProgress.dispatch(loaded, total); }

    // The frame loop's step: runs a requested load once.
    void run();

private:
    std::vector<std::shared_ptr<utils::AssetLibrary>> m_libraries;
    std::vector<std::string> m_libraryNames;
    Loader m_loader;
    bool m_loadRequested = false;
    bool m_complete = false;
};

} // namespace platform::app
