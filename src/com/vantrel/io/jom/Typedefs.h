#pragma once

#include "jom/core/JomTypedefSet.h"

#include <memory>

namespace com::vantrel::io::jom {

// The engine's schema: the type codes of every record type (9 to 54, after the nine codes every set
// starts with) and the hash every data file's header must carry.
class Typedefs : public ::jom::core::JomTypedefSet {
public:
    static constexpr int HASH = static_cast<int>(0x86c42c6au);

    // A fresh schema; it numbers the same shared type objects as every other.
    Typedefs();

    // The one schema of the run, made on the first call.
    static Typedefs& get();

    int getHash() const override { return HASH; }

protected:
    void addTypes() override;

private:
    inline static std::unique_ptr<Typedefs> instance;
};

} // namespace com::vantrel::io::jom
