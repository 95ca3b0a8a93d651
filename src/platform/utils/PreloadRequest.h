#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform::utils {

class AssetLibrary;

// A preload as the asset module sees it: the libraries to load, given as objects and by name, and where
// progress goes. The application's preloader implements it.
class PreloadRequest {
public:
    virtual ~PreloadRequest() = default;

    virtual const std::vector<std::shared_ptr<AssetLibrary>>& libraries() const = 0;
    virtual const std::vector<std::string>& libraryNames() const = 0;
    // (loaded, total), in the loader's own units.
    virtual void reportProgress(int loaded, int total) = 0;
};

} // namespace platform::utils
