// Reports the wall time of three content builds, each beside the number of outputs it wrote: a clean
// build, a build with nothing changed and a build with one sprite changed. Sound jobs run on two threads,
// as on CI. Targets: under 30 s, 1 s and 3 s. It fails only when a build fails.
#include "content/ContentTestSupport.h"

#include <chrono>
#include <iostream>

using namespace contenttest;

namespace {

bool timed(const char* what, const std::string& sources, const std::string& out, double target) {
    content::BuildOptions options;
    options.sources = sources;
    options.output = out;
    options.jobs = 2;
    auto start = std::chrono::steady_clock::now();
    content::ContentBuilder builder(options);
    int status = builder.run();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << what << ": " << seconds << " s (target " << target << " s), "
              << builder.summary().written.size() << " of " << builder.summary().produced.size()
              << " outputs written\n";
    for (const auto& line : builder.summary().errors)
        std::cout << line << "\n";
    return status == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: content_speed FOLDER\n";
        return 2;
    }
    fs::path folder = argv[1];
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::string sources = copySources(contentSources, folder);
    std::string out = (folder / "out").string();
    bool ok = timed("clean build", sources, out, 30);
    ok = timed("unchanged build", sources, out, 1) && ok;
    std::string ring = sources + "/art/sprites/Ring.txt";
    std::string art = readText(ring);
    auto pixel = art.find("frame\n") + 6; // the first pixel of the first frame
    art[pixel] = art[pixel] == '.' ? 'k' : '.';
    writeText(ring, art);
    ok = timed("one sprite changed", sources, out, 3) && ok;
    return ok ? 0 : 1;
}
