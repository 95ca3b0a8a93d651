// build-content: turns the content folder's sources into the build folder's assets.
//   build-content --source DIR --output DIR [--config game-config.json | --scales 1x,4x]
//                 [--depfile FILE --stamp FILE] [--jobs N] [--report] [--strict]
//   build-content --source DIR --ids-header FILE [--check]
//                 the C++ header of the content IDs: written, or with --check compared with the file
#include "build-content/ContentBuilder.h"
#include "build-content/ContentIds.h"

#include <chrono>
#include <cstring>
#include <iostream>
#include <sstream>

namespace {

// Returns the exit status so that main can end with it directly; 2 marks a bad command line, apart
// from the 1 that a thrown build error gives.
int usage() {
    std::cerr
        << "usage: build-content --source DIR --output DIR [--config FILE | --scales 1x,4x] [--depfile FILE "
           "--stamp FILE] [--jobs N] [--report] [--strict]\n"
           "       build-content --source DIR --ids-header FILE [--check]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    content::BuildOptions options;
    std::string idsHeader;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read it as an option.
        // An option at the end of the line gets an empty text, which for --source or --output ends
        // in the usage message below.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--source")
            options.sources = value();
        else if (arg == "--output")
            options.output = value();
        else if (arg == "--config")
            options.config = value();
        else if (arg == "--scales") {
            // The given list replaces the default scales instead of adding to them. "1x,4x" gives
            // two entries; an empty text gives none.
            options.scales.clear();
            std::istringstream in(value());
            for (std::string scale; std::getline(in, scale, ',');)
                options.scales.push_back(scale);
        } else if (arg == "--depfile")
            options.depfile = value();
        else if (arg == "--stamp")
            options.stamp = value();
        else if (arg == "--jobs")
            options.jobs = std::atoi(value().c_str());
        else if (arg == "--report")
            options.report = true;
        else if (arg == "--strict")
            options.strict = true;
        else if (arg == "--ids-header")
            idsHeader = value();
        else if (arg == "--check")
            check = true;
        else
            return usage();
    }
    // Writing or checking the ID header is a mode of its own and ends here, whatever build options
    // came with it. Without --source it falls through to the usage message.
    if (!idsHeader.empty() && !options.sources.empty())
        return content::writeContentIds(options.sources, idsHeader, check);
    // --check has a meaning only for the ID header, so in a build it is refused, not ignored.
    if (options.sources.empty() || options.output.empty() || check)
        return usage();
    // Started before the builder is constructed, so the time printed at the end covers its setup
    // too.
    auto start = std::chrono::steady_clock::now();
    content::ContentBuilder builder(options);
    int status = 0;
    try {
        status = builder.run();
    } catch (const std::exception& error) {
        // A fault no check foresaw: said, not an abort.
        std::cerr << "build-content: " << error.what() << "\n";
        return 1;
    }
    // The summary is read whatever status run() returned, so a failed build still lists its errors
    // and, if asked, its report.
    const auto& summary = builder.summary();
    for (const auto& line : summary.errors)
        std::cerr << line << "\n";
    if (options.report) {
        std::size_t total = 0;
        for (const auto& [kind, names] : summary.standIns)
            total += names.size();
        std::cout << "stand-ins: " << total << "\n";
        for (const auto& [kind, names] : summary.standIns) {
            std::cout << "  " << kind << ": " << names.size() << "\n";
            for (const auto& name : names)
                std::cout << "    " << name << "\n";
        }
        std::cout << "sound lengths:\n";
        for (const auto& line : summary.soundLengths)
            std::cout << "  " << line << "\n";
    }
    // Written can be smaller than produced: the line gives both counts, and only for a build that
    // succeeded.
    if (status == 0) {
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::cout << "content: " << summary.written.size() << " of " << summary.produced.size()
                  << " outputs written in " << static_cast<int>(ms) << " ms\n";
    }
    return status;
}
