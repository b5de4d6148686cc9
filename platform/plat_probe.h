// Display checks for the launcher's level probe.
//
// Stands in for the first of the graphics runtime checks the launcher made before showing
// anything: whether the display is reachable at all (SDL video starts). ProbeStopVideo undoes a
// start. The 3D device and the 16-bit presentation are probed through plat_gfx.h and
// plat_present16.h themselves.
#pragma once

#include <string>

namespace plat {

bool ProbeStartVideo(std::string* why);
void ProbeStopVideo();

}  // namespace plat
