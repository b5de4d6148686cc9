// The backgrounds of the 16-bit build: every background is one 640 x 480 picture drawn as a plain
// sprite on layer 4, behind everything else.
//
// The match background is chosen per round from name tables by the stage record's game type,
// course, round set, area and round, and kept in plane 683; the border frame loads it when it is
// bound for a round and draws it every frame. The stage backgrounds, which the ending still shows,
// are one picture per background number, chosen as in the 3D build; the stage-background calls of
// StageBG.h hand over to SelectWholeScreenBG and DrawWholeScreenBG in the 16-bit build.
#pragma once

#include <string>
#include <vector>

enum : int {
    kMatchBGSlot = 683,
    kWholeScreenBGLayer = 4,
};

// The round's picture into plane 683: 1, or 0 when it does not load or the stage record's area or
// round lies outside its table (a report says so). A game type without a table loads nothing: 1.
int LoadMatchBG();
// Whatever plane 683 holds, on layer 4.
void DrawMatchBG();

// The name of the match background for these stage fields, `draw` being the platform generator's
// value that 2P BATTLE (mod 10) and CHALLENGE (mod 27) choose by; null for a game type without a
// table and for an area or round outside it.
const char* MatchBGPictureName(int anotherSet, int gameType, int course, int area, int round, int draw);

// The background number for the position (as the 3D build chooses it), its picture loaded into
// slotBase when doLoad is 1 and that slot remembered for the number, and the number made current
// when doStart is 1; 1, or 0 when the choice or the load fails.
int SelectWholeScreenBG(int position, int slotBase, int doLoad, int doStart);
// The current number's picture from the slot it was last loaded into (0 for a number never
// loaded; number 0 is current at start), on layer 4.
void DrawWholeScreenBG();
// The picture of background number 0..27; null for another.
const char* WholeScreenBGPictureName(int number);

// Every picture the tables above can name, each once: what the sample data must hold.
std::vector<std::string> WholeScreenBGPictureNames();
