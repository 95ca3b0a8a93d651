#pragma once

namespace com::vantrel {

// The data registry: opens and indexes the data files. The reading comes with the registry itself.
class Data {
public:
    // The one registry, made (and the data files read) on first use.
    static Data& get();
    // Reloads the images of the resources at the new asset scale.
    void reloadScaledResources() {}
    static void resetStatics();

private:
    Data() = default;
};

} // namespace com::vantrel
