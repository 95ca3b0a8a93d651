#pragma once

namespace platform::media {

// Volume (0..1) and pan (-1 left .. 1 right) of one clip. The four channel-mix fields are stored only.
class SoundTransform {
public:
    explicit SoundTransform(double volume = 1, double pan = 0) : volume(volume), pan(pan) {}

    double volume;
    double pan;
    double leftToLeft = 1;
    double leftToRight = 0;
    double rightToLeft = 0;
    double rightToRight = 1;
};

} // namespace platform::media
