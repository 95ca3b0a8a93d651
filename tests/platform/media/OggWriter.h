#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A short Ogg Vorbis tone, made at run time so that no binary sound lives in the tree.
std::vector<std::uint8_t> makeOggTone(double seconds, int rate = 44100, int channels = 2);
void writeOggTone(const std::string& path, double seconds, int rate = 44100, int channels = 2);
