#include "platform/app/Preloader.h"

namespace platform::app {

namespace {

Preloader::Loader& defaultLoader() {
    static Preloader::Loader loader;
    return loader;
}

} // namespace

void Preloader::addLibrary(std::shared_ptr<utils::AssetLibrary> library) {
    if (library) {
        m_libraries.push_back(std::move(library));
    }
}

void Preloader::addLibraryName(const std::string& name) {
    m_libraryNames.push_back(name);
}

void Preloader::load() {
    m_loadRequested = true;
}

void Preloader::setDefaultLoader(Loader loader) {
    defaultLoader() = std::move(loader);
}

void Preloader::run() {
    if (!m_loadRequested || m_complete) {
        return;
    }
    // Completed first, so a handler that loads again (or throws) cannot make it run twice.
    m_complete = true;
    const Loader& loader = m_loader ? m_loader : defaultLoader();
    if (loader) {
        loader(*this);
    } else {
        reportProgress(0, 0);
    }
    onComplete.dispatch();
}

} // namespace platform::app
