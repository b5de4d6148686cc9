// The launcher's texts, read once from GameSetupE.ini in the current directory.
#pragma once

#include <string>

struct SetupTexts {
    std::string titleName;    // [Title] Name: the dialog caption
    std::string grpName;      // [Grp] Name: the picture
    std::string gameExe;      // [File] GameExe: the first game, relative to the install directory
    std::string gameExe2;     // [File] GameExe2: the second game
    std::string gameInstExe;  // [File] GameInstExe: the game installer, opened
    std::string dxInstExe;    // [File] DXInstExe: command line of the runtime installer, waited for
    std::string subKeyName;   // [Reg] SubKeyName: the key below the current user's hive
    std::string infoName;     // [Reg] InfoName: the value whose data is the install directory
    std::string gameStart;    // [Button] captions
    std::string gameStart2;
    std::string gameInst;
    std::string dxInst;
    std::string gameInstQ;  // [Mes] questions and confirmations, "\n" turned into line breaks
    std::string gameInstK;
    std::string dxInstQ;
    std::string dxInstK;
    std::string gameInstalled;  // [Mes] status lines
    std::string gameNotInstalled;
    std::string dxNotInstalled;
    std::string dxInstalled;
    std::string verOverStr;  // [Mes] VerOverStr: the words after "8" in the newest level's text
};

extern SetupTexts g_setupTexts;

// Where each text comes from, in reading order.
struct SetupTextKey {
    const char* section;
    const char* key;
    std::string SetupTexts::*text;
    bool newlines;  // "\n" becomes a line break
};
constexpr int kSetupTextCount = 21;
extern const SetupTextKey kSetupTextKeys[kSetupTextCount];

constexpr const char* kSetupIniName = "GameSetupE.ini";
// A text read with this many bytes or more may have been cut, and ends the reading.
constexpr size_t kSetupTextRoom = 255;

// Reads the 21 texts in their order, each at most kSetupTextRoom - 1 bytes. A missing file leaves
// them empty. 1 when all were read; 0 when a text of 253 bytes or more ended the reading (that text
// keeps what was read, the later ones stay empty).
int LoadSetupIni();

namespace plat {
class ProfileFile;
}
// The texts from a profile already read, as LoadSetupIni takes them.
int ReadSetupTexts(const plat::ProfileFile& ini);

// Turns each backslash and "n" into CR LF in place; the text keeps its length.
void ConvertNewlines(std::string& text);
