// sound-report: the measured levels of every built sound, one line each, decoded as the player hears it.
//   sound-report --source DIR --built DIR
#include "build-content/JsonSource.h"
#include "build-content/OggEncoder.h"
#include "build-content/SoundMeasure.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

int main(int argc, char** argv) {
    std::string sources, built;
    for (int i = 1; i + 1 < argc; i += 2)
        (std::string(argv[i]) == "--source" ? sources : built) = argv[i + 1];
    if (sources.empty() || built.empty()) {
        std::cerr << "usage: sound-report --source DIR --built DIR\n";
        return 2;
    }
    try {
        std::ifstream in(sources + "/data/resources/sounds.json");
        std::stringstream text;
        text << in.rdbuf();
        content::JsonSource list("sounds.json", text.str());
        std::printf("%-16s %6s %7s %8s %7s %8s %7s %7s %6s %6s %6s\n", "sound", "length", "peak", "loudest",
                    "rms", "dc", "head", "tail", "silent", "step", "join");
        for (const auto& entry : list.root()["sounds"]) {
            bool music = entry.value("stream", false);
            std::string path = built + (music ? "/assets/music/sound-" : "/assets/sfx/sound-") +
                               std::to_string(entry["id"].get<int>()) + ".ogg";
            std::ifstream file(path, std::ios::binary);
            std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
            content::SoundLevels l = content::measure(content::decodeOgg(bytes));
            std::printf("%-16s %6.3f %7.2f %8.2f %7.2f %8.5f %7.1f %7.1f %6.3f %6.3f %6.3f%s\n",
                        entry["name"].get<std::string>().c_str(), l.seconds, l.peak, l.loudest, l.rms, l.dc,
                        l.head, l.tail, l.silentTail, l.largestStep, l.joinStep, l.clips ? " CLIPS" : "");
        }
    } catch (const std::exception& fault) {
        std::cerr << "sound-report: " << fault.what() << "\n";
        return 1;
    }
    return 0;
}
