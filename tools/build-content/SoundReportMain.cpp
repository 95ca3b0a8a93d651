// sound-report: the measured levels of every built sound, one line each, decoded as the player hears it,
// then each song's bar lines as its sequencer lays them.
//   sound-report --source DIR --built DIR
#include "build-content/JsonSource.h"
#include "build-content/OggEncoder.h"
#include "build-content/SoundMeasure.h"
#include "build-content/Synth.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

int main(int argc, char** argv) {
    std::string sources, built;
    // Reads flag and value in pairs. Stopping at i + 1 < argc means a last flag without a value is
    // not read, which can leave its path empty and end in the usage text.
    for (int i = 1; i + 1 < argc; i += 2)
        (std::string(argv[i]) == "--source" ? sources : built) = argv[i + 1];
    if (sources.empty() || built.empty()) {
        std::cerr << "usage: sound-report --source DIR --built DIR\n";
        return 2;
    }
    try {
        auto slurp = [](const std::string& path) {
            std::ifstream in(path);
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        };
        content::JsonSource list("sounds.json", slurp(sources + "/data/resources/sounds.json"));
        std::printf("%-16s %6s %7s %8s %7s %8s %7s %7s %6s %6s %6s\n", "sound", "length", "peak", "loudest",
                    "rms", "dc", "head", "tail", "silent", "step", "join");
        // Built files are named by id, not by name, and streamed sounds sit in the music folder
        // apart from the rest.
        for (const auto& entry : list.root()["sounds"]) {
            bool music = entry.value("stream", false);
            std::string path = built + (music ? "/assets/music/sound-" : "/assets/sfx/sound-") +
                               std::to_string(entry["id"].get<int>()) + ".ogg";
            std::ifstream file(path, std::ios::binary);
            std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
            // Measures the decoded file rather than a fresh render, so the figures include what
            // encoding did to the sound.
            content::SoundLevels l = content::measure(content::decodeOgg(bytes));
            std::printf("%-16s %6.3f %7.2f %8.2f %7.2f %8.5f %7.1f %7.1f %6.3f %6.3f %6.3f%s\n",
                        entry["name"].get<std::string>().c_str(), l.seconds, l.peak, l.loudest, l.rms, l.dc,
                        l.head, l.tail, l.silentTail, l.largestStep, l.joinStep, l.clips ? " CLIPS" : "");
        }
        // A second pass, so that the table stays in one piece. It covers streamed sounds that have
        // a song recipe under the source directory.
        for (const auto& entry : list.root()["sounds"]) {
            std::string name = entry["name"].get<std::string>(), path = sources + "/music/" + name + ".json";
            if (!entry.value("stream", false) || !std::ifstream(path))
                continue;
            // The bar lines follow from tempo and length alone, so the seed, which only feeds the
            // noise, does not alter them.
            content::Audio song = content::renderMusic(content::JsonSource(name + ".json", slurp(path)), 1);
            // The first bar line lies at 0, so the second equals the length of a bar. A song with
            // fewer than two prints 0.
            std::printf("%s: %zu bar lines, every %.4f s:", name.c_str(), song.barLines.size(),
                        song.barLines.size() > 1 ? song.barLines[1] : 0.0);
            // Up to nine bar lines are enough to show the spacing; the last one follows after the
            // dots.
            for (std::size_t i = 0; i < song.barLines.size() && i < 9; ++i)
                std::printf(" %.4f", song.barLines[i]);
            std::printf(" ... %.4f\n", song.barLines.empty() ? 0.0 : song.barLines.back());
        }
    } catch (const std::exception& fault) {
        std::cerr << "sound-report: " << fault.what() << "\n";
        // Exit code 1 means that the work failed, 2 that the arguments were incomplete.
        return 1;
    }
    return 0;
}
