/*
 * Holds the process-wide screen size and pixel scale, which start at the defaults and return to
 * them through Reset, also registered as a service reset.
 */
#include "platform/render/Screen.h"

#include <algorithm>

#include "platform/engine/Services.h"

namespace Platform {
namespace {
int width = Screen::DefaultWidth;
int height = Screen::DefaultHeight;
float pixelScale = 1;
}  // namespace

int Screen::Width() { return width; }
int Screen::Height() { return height; }
void Screen::SetSize(int w, int h) {
    width = std::max(1, w);
    height = std::max(1, h);
}
float Screen::PixelScale() { return pixelScale; }
// Zero, negative and NaN scales all fail the comparison and become 1.
void Screen::SetPixelScale(float scale) { pixelScale = scale > 0 ? scale : 1; }
void Screen::Reset() {
    width = DefaultWidth;
    height = DefaultHeight;
    pixelScale = 1;
}

QM_SERVICE_RESET("screen size", [] { Screen::Reset(); });

}  // namespace Platform
