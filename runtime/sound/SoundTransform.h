#pragma once

namespace rt {

// Volume and panning of a playing sound: volume from 0 (silent) to 1 (full), panning from -1
// (left) to 1 (right).
class SoundTransform {
  public:
    explicit SoundTransform(double vol = 1.0, double panning = 0.0) : volume(vol), pan(panning) {}

    double volume;
    double pan;
};

}  // namespace rt
