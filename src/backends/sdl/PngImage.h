#pragma once
// Reads a PNG file into RGBA pixels (tests check screenshots by sampling a few pixels).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace Backends {

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom

    // False (and the reason in error) when the file is missing or not an image.
    bool Load(const std::string& path, std::string& error);
    // The pixel as a colour in 0..1; transparent black outside the image.
    Platform::Color At(int x, int y) const;
};

}  // namespace Backends
