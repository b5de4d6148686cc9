// The words of the ending: a caption for each ending picture and the staff roll, written as text
// and turned into glyph codes of the ending font when compiled (character c is code c - 32).
#include <cstddef>
#include <iterator>

#include "src/screens/Ending.h"

namespace {

// Holds a text's glyph codes as a template argument. N is deduced from the literal and counts its
// closing zero, whose place the end mark takes: "ZEEP" has N 5, four codes and -1. The member must
// stay public, since a class type used as a template argument may have no private data.
template <size_t N>
struct GlyphCodes {
    int16_t codes[N] = {};
    consteval GlyphCodes(const char (&text)[N]) {
        for (size_t i = 0; i + 1 < N; ++i) {
            // The constructor runs only at compile time, so reaching the throw stops the build.
            // The accepted range gives codes 0 to 94, which lie in font rows 0 to 5, on the first
            // two sheets.
            if (text[i] < ' ' || text[i] > '~') throw "the ending font has no glyph for this character";
            codes[i] = static_cast<int16_t>(text[i] - ' ');
        }
        // The end mark is -1 because code 0 is already the space.
        codes[N - 1] = -1;
    }
};

// Lets a text be written as "..."_glyphs; the literal itself becomes the template argument G.
template <GlyphCodes G>
constexpr const int16_t* operator""_glyphs() {
    // A template argument of class type is an object with static storage, so the pointer stays
    // valid for the whole run, and equal texts share one array.
    return G.codes;
}

// Caption lines start beside the picture; the staff roll's are centred.
constexpr EndingLine Caption(uint16_t row, const int16_t* codes) {
    // DrawCaption takes the left edge from the game type, so x stays 0. Kind 0 gives the wide
    // advance of 27 pixels.
    return {0, 0, row, codes};
}
constexpr EndingLine Roll(uint16_t row, const int16_t* codes) {
    // A negative x asks DrawRoll to centre the line.
    return {-1, 2, row, codes};
}

// CPU BATTLE, by the character played: four lines under the picture, 22 glyphs at most.
constexpr EndingLine kRolph[] = {Caption(0, "ROLPH BEAT EVERY RIVAL"_glyphs),
                                 Caption(1, "AND ROLLED OFF TOWARD"_glyphs),
                                 Caption(2, "THE NEXT HILL,"_glyphs), Caption(3, "WHISTLING A TUNE."_glyphs)};
// Rows 0 to 3 start at y 336 and end at 464; a fifth row would run past the 480-pixel screen.
constexpr EndingLine kOkku[] = {Caption(0, "OKKU STACKED THE LAST"_glyphs),
                                Caption(1, "BUBBLE ON THE PILE"_glyphs), Caption(2, "AND CALLED IT A"_glyphs),
                                Caption(3, "MASTERPIECE."_glyphs)};
constexpr EndingLine kSnook[] = {
    Caption(0, "SNOOK SNIFFED OUT THE"_glyphs), Caption(1, "LAST WEAK SPOT AND"_glyphs),
    Caption(2, "POPPED IT. NOW A NAP"_glyphs), Caption(3, "IS IN ORDER."_glyphs)};
constexpr EndingLine kDuv[] = {
    Caption(0, "DUV SET DOWN THE"_glyphs), Caption(1, "LAUNCHER AND LOOKED"_glyphs),
    Caption(2, "UP. THE SKY WAS CLEAR"_glyphs), Caption(3, "OF BUBBLES AT LAST."_glyphs)};
constexpr EndingLine kGlomper[] = {
    Caption(0, "GLOMPER ATE THE PRIZE"_glyphs), Caption(1, "BEFORE ANYONE COULD"_glyphs),
    Caption(2, "SEE IT. NOBODY MINDED"_glyphs), Caption(3, "VERY MUCH."_glyphs)};
// The last line is at the limit: 22 glyphs of 27 pixels from x 26 end at 620. The caption's 77
// glyphs are all opaque well before the fade at frame 840.
constexpr EndingLine kDameQ[] = {
    Caption(0, "DAME Q ACCEPTED THE"_glyphs), Caption(1, "CROWN WITH A SMALL"_glyphs),
    Caption(2, "BOW, AS IF SHE HAD"_glyphs), Caption(3, "EXPECTED IT ALL ALONG."_glyphs)};
constexpr EndingLine kPello[] = {
    Caption(0, "PELLO BOUNCED ALL THE"_glyphs), Caption(1, "WAY HOME AND TOLD"_glyphs),
    Caption(2, "EVERYONE ABOUT EACH"_glyphs), Caption(3, "AND EVERY SHOT."_glyphs)};
constexpr EndingLine kZeep[] = {Caption(0, "ZEEP CHECKED THE"_glyphs),
                                Caption(1, "NUMBERS TWICE. TEN"_glyphs),
                                Caption(2, "WINS, NO ERRORS."_glyphs), Caption(3, "A GOOD DAY."_glyphs)};
constexpr EndingLine kNibZoff[] = {
    Caption(0, "NIB AND ZOFF SPLIT THE"_glyphs), Caption(1, "PRIZE IN HALF, THEN"_glyphs),
    Caption(2, "ARGUED OVER WHICH HALF"_glyphs), Caption(3, "WAS BIGGER."_glyphs)};
constexpr EndingLine kTibbolo[] = {
    Caption(0, "TIBBOLO SMILED. THE"_glyphs), Caption(1, "OLD CHAMPION HAD"_glyphs),
    Caption(2, "FOUND SOMEONE WORTH"_glyphs), Caption(3, "PLAYING AGAINST."_glyphs)};

// 1P PUZZLE, by the last area: beside the picture, 11 glyphs a line.
constexpr EndingLine kArea20[] = {Caption(0, "THE LAST"_glyphs), Caption(1, "BUBBLE FELL"_glyphs),
                                  Caption(2, "AND THE"_glyphs),  Caption(3, "VALLEY WAS"_glyphs),
                                  Caption(4, "QUIET"_glyphs),    Caption(5, "AGAIN."_glyphs)};
// A blank line is made by skipping a row number, here row 3. It adds no glyphs and so does not
// hold up the typing, which an entry of spaces would.
constexpr EndingLine kArea21[] = {Caption(0, "THE BRIDGE"_glyphs), Caption(1, "OF BUBBLES"_glyphs),
                                  Caption(2, "IS CLEAR."_glyphs),  Caption(4, "THE ROAD"_glyphs),
                                  Caption(5, "HOME IS"_glyphs),    Caption(6, "OPEN."_glyphs)};
constexpr EndingLine kArea22[] = {Caption(0, "UP ON THE"_glyphs), Caption(1, "TALLEST"_glyphs),
                                  Caption(2, "TOWER THE"_glyphs), Caption(3, "WIND BLEW"_glyphs),
                                  Caption(4, "THE LAST"_glyphs),  Caption(5, "BUBBLE"_glyphs),
                                  Caption(6, "AWAY."_glyphs)};
constexpr EndingLine kArea23[] = {Caption(0, "THE CAVE"_glyphs), Caption(1, "SHINES NOW"_glyphs),
                                  Caption(2, "THAT EVERY"_glyphs), Caption(3, "BUBBLE IS"_glyphs),
                                  Caption(4, "GONE."_glyphs)};
constexpr EndingLine kArea24[] = {Caption(0, "DOWN BY THE"_glyphs), Caption(1, "SEA THE"_glyphs),
                                  Caption(2, "WAVES TOOK"_glyphs),  Caption(3, "THE LAST"_glyphs),
                                  Caption(4, "BUBBLES"_glyphs),     Caption(5, "OUT."_glyphs)};
constexpr EndingLine kArea25[] = {Caption(0, "THE FOREST"_glyphs), Caption(1, "BREATHES."_glyphs),
                                  Caption(3, "NO MORE"_glyphs),    Caption(4, "BUBBLES"_glyphs),
                                  Caption(5, "HANG FROM"_glyphs),  Caption(6, "ITS TREES."_glyphs)};
constexpr EndingLine kArea26[] = {Caption(0, "YOU FOUND"_glyphs), Caption(1, "THE HIDDEN"_glyphs),
                                  Caption(2, "AREA AND"_glyphs),  Caption(3, "CLEARED IT."_glyphs),
                                  Caption(5, "NOT MANY"_glyphs),  Caption(6, "DO."_glyphs)};

// Rows are 32 pixels each, and skipped numbers are the blank space between groups. The scroll
// stops at 72704, which is row 142, so a line must sit at row 141 or less to have left the screen
// when the logo comes to rest. No check covers the width here: at 20 pixels a glyph, 32 glyphs
// fill the screen, and the longest line now has 24.
constexpr EndingLine kRoll[] = {
    Roll(0, "PLINKAROO"_glyphs),
    Roll(4, "STAFF"_glyphs),
    Roll(8, "ROUND DESIGN"_glyphs),
    Roll(9, "THE PUZZLE TABLE"_glyphs),
    Roll(13, "PROGRAM"_glyphs),
    Roll(14, "THE CODE CREW"_glyphs),
    Roll(18, "CHARACTER ART"_glyphs),
    Roll(19, "THE SKETCH CLUB"_glyphs),
    Roll(23, "BACKGROUNDS"_glyphs),
    Roll(24, "THE PAINT SHOP"_glyphs),
    Roll(28, "SOUND EFFECTS"_glyphs),
    Roll(29, "THE NOISE ROOM"_glyphs),
    Roll(33, "MUSIC"_glyphs),
    Roll(34, "THE BAND IN THE BACK"_glyphs),
    Roll(38, "TESTING"_glyphs),
    Roll(39, "EVERYONE WHO PLAYED"_glyphs),
    Roll(43, "CAST"_glyphs),
    Roll(46, "ROLPH"_glyphs),
    Roll(48, "OKKU"_glyphs),
    Roll(50, "SNOOK"_glyphs),
    Roll(52, "DUV"_glyphs),
    Roll(54, "GLOMPER"_glyphs),
    Roll(56, "DAME Q"_glyphs),
    Roll(58, "PELLO"_glyphs),
    Roll(60, "ZEEP"_glyphs),
    Roll(62, "NIB & ZOFF"_glyphs),
    Roll(64, "TIBBOLO"_glyphs),
    Roll(70, "BUBBLES"_glyphs),
    Roll(71, "RED  BLUE  GREEN  ORANGE"_glyphs),
    Roll(72, "WHITE  YELLOW  PURPLE"_glyphs),
    Roll(73, "AND THE BLACK ONE"_glyphs),
    Roll(79, "SPECIAL THANKS"_glyphs),
    Roll(80, "EVERY CEILING THAT HELD"_glyphs),
    Roll(81, "EVERY BUBBLE THAT FELL"_glyphs),
    Roll(90, "AND YOU"_glyphs),
    Roll(100, "THANK YOU FOR PLAYING"_glyphs),
};

// Takes the count from the array's type, so adding or removing a line needs no other change. The
// result points at the array instead of copying it, so the array must outlive it, as the
// namespace-scope ones do.
template <size_t N>
constexpr EndingText TextOf(const EndingLine (&lines)[N]) {
    return {lines, static_cast<int>(N)};
}

}  // namespace

// The index is endingFinalPicture, so the order is fixed: the ten characters first, then area 20
// at index 10 up to area 26 at 16. A constexpr object would normally be private to its source
// file; the extern declaration in Ending.h is what lets Ending.cpp link to it.
constexpr EndingText kEndingCaptions[17] = {
    TextOf(kRolph),  TextOf(kOkku),   TextOf(kSnook),   TextOf(kDuv),     TextOf(kGlomper), TextOf(kDameQ),
    TextOf(kPello),  TextOf(kZeep),   TextOf(kNibZoff), TextOf(kTibbolo), TextOf(kArea20),  TextOf(kArea21),
    TextOf(kArea22), TextOf(kArea23), TextOf(kArea24),  TextOf(kArea25),  TextOf(kArea26),
};
constexpr EndingText kStaffRoll = TextOf(kRoll);

namespace {

// Every caption is typed in before the picture fades (each glyph takes its place in the order)
// and stays inside the screen: 22 glyphs a line under the CPU BATTLE pictures, 11 beside the
// others.
consteval bool CaptionsFit() {
    for (int e = 0; e < 17; ++e) {
        const EndingText& t = kEndingCaptions[e];
        int glyphs = 0;
        for (int i = 0; i < t.count; ++i) {
            // Spaces count too, since they take up both width and a turn in the typing.
            const int n = EndingLineLength(t.lines[i]);
            // A 23rd glyph would end at pixel 647 under a CPU BATTLE picture, and a twelfth at 660
            // beside a 1P PUZZLE one, both past 640.
            if (n > (e < 10 ? 22 : 11)) return false;
            glyphs += n;
        }
        // Repeats the timing set in StepEnding: the first glyph shows at frame 150, each further
        // one 6 frames later, and each takes 64 frames to become opaque. 840 is where
        // DrawStaffRoll starts to darken the picture. This allows 104 glyphs (150 + 624 + 64 =
        // 838), a tighter limit than the 128 entries of captionAlpha.
        if (glyphs > kEndingCaptionGlyphs || 150 + 6 * glyphs + 64 > 840) return false;
    }
    return true;
}
// A caption that is too wide or too long therefore fails the build instead of being cut off on
// screen.
static_assert(CaptionsFit());

}  // namespace
