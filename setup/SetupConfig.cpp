/*
 * Fills g_setupTexts from a profile by walking a table that pairs a section and key with a member
 * of SetupTexts. LoadSetupIni loads the file and hands it to ReadSetupTexts, which copies text
 * after text and stops early at one that nearly fills its buffer. Detection and dialog both read
 * the result, so loading comes before them.
 */
#include "setup/SetupConfig.h"

#include "platform/plat_debug.h"
#include "platform/plat_file.h"
#include "platform/plat_profile.h"

SetupTexts g_setupTexts;

// The order decides what survives an early stop. A row short of kSetupTextCount would still
// compile and leave a null member pointer for the reading loop.
const SetupTextKey kSetupTextKeys[kSetupTextCount] = {
    {"Title", "Name", &SetupTexts::titleName, false},
    {"Grp", "Name", &SetupTexts::grpName, false},
    {"File", "GameExe", &SetupTexts::gameExe, false},
    {"File", "GameExe2", &SetupTexts::gameExe2, false},
    {"File", "GameInstExe", &SetupTexts::gameInstExe, false},
    {"File", "DXInstExe", &SetupTexts::dxInstExe, false},
    {"Reg", "SubKeyName", &SetupTexts::subKeyName, false},
    {"Reg", "InfoName", &SetupTexts::infoName, false},
    {"Button", "GameStart", &SetupTexts::gameStart, false},
    {"Button", "GameStart2", &SetupTexts::gameStart2, false},
    {"Button", "GameInst", &SetupTexts::gameInst, false},
    {"Button", "DXInst", &SetupTexts::dxInst, false},
    {"Mes", "GameInstQ", &SetupTexts::gameInstQ, true},
    {"Mes", "GameInstK", &SetupTexts::gameInstK, true},
    {"Mes", "DXInstQ", &SetupTexts::dxInstQ, true},
    {"Mes", "DXInstK", &SetupTexts::dxInstK, true},
    {"Mes", "GameInstalled", &SetupTexts::gameInstalled, false},
    {"Mes", "GameNotInstalled", &SetupTexts::gameNotInstalled, false},
    {"Mes", "DXNotInstalled", &SetupTexts::dxNotInstalled, false},
    {"Mes", "DXInstalled", &SetupTexts::dxInstalled, false},
    {"Mes", "VerOverStr", &SetupTexts::verOverStr, false},
};

int LoadSetupIni() {
    std::string path = plat::FullPath(kSetupIniName);
    plat::ProfileFile ini;
    std::string why;
    // Unreadable is the same as empty: every text keeps its default, the empty text.
    if (ini.Load(path, &why) != plat::FileRead::Ok) plat::DebugOut((path + ": " + why + "\n").c_str());
    return ReadSetupTexts(ini);
}

int ReadSetupTexts(const plat::ProfileFile& ini) {
    // Starting from empty texts keeps a second reading from mixing with the first.
    g_setupTexts = SetupTexts{};
    for (const SetupTextKey& k : kSetupTextKeys) {
        char buffer[kSetupTextRoom];
        size_t n = ini.GetString(k.section, k.key, "", buffer, sizeof buffer);
        std::string& text = g_setupTexts.*k.text;
        text.assign(buffer, n);
        if (k.newlines) ConvertNewlines(text);
        // The limit is 253: a text of 252 bytes lets the loop go on, one of 253 ends it after
        // being stored and converted.
        if (n >= kSetupTextRoom - 2) return 0;
    }
    return 1;
}

// Texts are UTF-8, this platform's code page: every byte of a multibyte character is 0x80 or
// above, so none can be taken for the backslash and the walk goes byte by byte.
void ConvertNewlines(std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '\\' && text[i + 1] == 'n') {
            text[i] = '\r';
            // The extra step passes the LF just written: with the pair at 1 and 2, the walk
            // resumes at 3.
            text[++i] = '\n';
        }
    }
}
