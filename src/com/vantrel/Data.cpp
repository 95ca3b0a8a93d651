#include "com/vantrel/Data.h"

#include <memory>

namespace com::vantrel {

namespace {
std::unique_ptr<Data>& instance() {
    static std::unique_ptr<Data> registry;
    return registry;
}
} // namespace

Data& Data::get() {
    if (!instance()) {
        instance().reset(new Data());
    }
    return *instance();
}

void Data::resetStatics() {
    instance().reset();
}

} // namespace com::vantrel
