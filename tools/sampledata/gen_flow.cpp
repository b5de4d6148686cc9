// The pictures between rounds: the stage flow's picture and sweep sheet, each next opponent's
// full-screen picture in both colour variants, and the challenge result.
#include <string>
#include <vector>

#include "tools/sampledata/CharacterNames.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SpriteArt.h"

namespace {

using namespace sampledata;
using namespace sampledata::art;

void GenerateFlow(SampleSet& set) {
    AddSixPieces(set, "E_flow1_", 0, FrameOverlay("ROUND CLEAR", {90, 170, 240}, 40));
    // The emblem (0, 0)-(192, 160) and the sweep piece (192, 0)-(256, 64).
    Picture flow(256, 160);
    FillDisc(flow, 96, 80, 78, {250, 200, 80});
    Label(flow, 30, 50, 132, 60, "CLEAR", {120, 60, 20}, 40);
    FillDiamond(flow, 224, 32, 30, {255, 240, 170});
    set.AddImage("flow0", flow);

    for (int art = 0; art < 10; ++art) {
        for (int letter = 0; letter < 2; ++letter) {
            const char id = static_cast<char>((letter ? 'a' : '0') + art);
            Picture next =
                Backdrop(std::string("NEXT: ") + kArtNames[art], Shade(WheelColour(art), letter ? 50 : 90),
                         Shade(WheelColour(art), letter ? 25 : 45), art);
            Label(next, 200, 320, 240, 30, letter ? "other colours" : "", {230, 230, 240}, 20, true);
            AddSixPieces(set, std::string("E_next") + id + "_", 0, next);
        }
    }

    AddSixPieces(set, "ch00_", 0, FrameOverlay("CHALLENGE", {200, 120, 200}, 32));
    AddColumns(set, "ch_kekka", 1, TextStrip(408, 128, "RESULT", {255, 230, 120}, kBlack, true));
}

const Registrar kFlow("flow", GenerateFlow);

}  // namespace
