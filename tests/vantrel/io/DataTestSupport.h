#pragma once

// Test support for the data registry and the models: the data files of DataFiles.h, with the trace
// lines of each test kept for its assertions.

#include "DataFiles.h"
#include "runtime/Trace.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace datatest {

using datafiles::array;
using datafiles::fileWithRoot;
using datafiles::listOf;
using datafiles::map;
using datafiles::points;
using datafiles::record;
using datafiles::text;
using runtime::Dynamic;

// The four data files of a game (see datafiles::GameFiles); every test starts with fresh registry, game
// model and engine statics, and its trace lines collected.
class GameFiles : public datafiles::GameFiles {
public:
    GameFiles() {
        runtime::setTraceSink([this](const std::string& line) { traced.push_back(line); });
    }
    ~GameFiles() { runtime::setTraceSink({}); }

    bool tracedLine(const std::string& line) const {
        for (const auto& t : traced)
            if (t.size() >= line.size() && t.compare(t.size() - line.size(), line.size(), line) == 0)
                return true;
        return false;
    }
    int countTraced(const std::string& line) const {
        int n = 0;
        for (const auto& t : traced)
            n += t.size() >= line.size() && t.compare(t.size() - line.size(), line.size(), line) == 0;
        return n;
    }

    std::vector<std::string> traced;
};

} // namespace datatest
