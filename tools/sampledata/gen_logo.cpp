// The logo scene's full-screen picture, the first thing the game shows.
#include "tools/sampledata/SampleData.h"

namespace {

void GenerateLogo(sampledata::SampleSet& set) {
    sampledata::Picture logo(640, 480);
    logo.VerticalGradient({16, 24, 72}, {72, 120, 200});
    logo.DrawTextCentred(320, 210, 72, "PLINKAROO", {255, 224, 96});
    logo.DrawTextCentred(320, 290, 24, "sample data", {224, 232, 255});
    set.AddSixPieceImage("logo00", logo);
}

const sampledata::Registrar kLogo("logo", GenerateLogo);

}  // namespace
