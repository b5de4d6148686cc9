/*
 * Turns a character number into picture names and sample lists, and loads them into the texture
 * slots and sound ids of one side. The image loader walks the character's picture list by index,
 * so a picture's index fixes its slot; the sound loader counts up through the lists of the
 * character's sound set, so a sample's position fixes its id. Both release the rest of the side's
 * range after the last entry, which keeps a longer list loaded earlier from showing through. The
 * two loaders share no state and can run in either order.
 */
#include "src/play/CharacterArt.h"

#include <cstdio>

#include "src/base/FadeCover.h"
#include "src/base/GameBuild.h"
#include "src/base/GrpSystem.h"
#include "src/base/SixPiecePicture.h"
#include "src/base/SoundFrontEnd.h"
#include "src/base/TextureSets.h"

namespace {

// Pictures 0-8 of every character, "ch<c>n<index in hex>".
#define KEZ_CHARACTER_SHEETS(c)                                                                   \
    {                                                                                             \
        "ch" #c "n00", "ch" #c "n01", "ch" #c "n02", "ch" #c "n03", "ch" #c "n04", "ch" #c "n05", \
            "ch" #c "n06", "ch" #c "n07", "ch" #c "n08"                                           \
    }
// The row is the character number and the column the picture index. The macro turns its argument
// into text, so it must be given a plain digit; a constant's name would end up in the picture
// name.
const char* const kSheets[kCharacterCount][kPicSheetCount] = {
    KEZ_CHARACTER_SHEETS(0), KEZ_CHARACTER_SHEETS(1), KEZ_CHARACTER_SHEETS(2), KEZ_CHARACTER_SHEETS(3),
    KEZ_CHARACTER_SHEETS(4), KEZ_CHARACTER_SHEETS(5), KEZ_CHARACTER_SHEETS(6), KEZ_CHARACTER_SHEETS(7),
    KEZ_CHARACTER_SHEETS(8), KEZ_CHARACTER_SHEETS(9),
};
#undef KEZ_CHARACTER_SHEETS

// The list lengths; every slot past a list's end up to the side's last is released.
constexpr int kPictureCounts[kCharacterCount] = {79, 89, 118, 100, 136, 148, 102, 158, 231, 114};

struct ExtraPicture {
    int character, index;
    const char* name;
};
// Pictures beyond the nine common sheets. The hex ending matches the index: "ch5n40" is picture
// 0x40, which is 64. CharacterPictureName finds an entry only if its index is below that
// character's list length.
constexpr ExtraPicture kExtras[] = {
    {0, kPicShatter, "ch0n09"},
    {5, kPicSparkle, "ch5n40"},
    {8, kPicConfetti, "ch8n0a"},
};

// The samples of each sound set, in the order of their ids.
constexpr const char* kDuvEffects[] = {"Duvu_01", "Duvu_02", "Duvu_03"};
// A position is an offset from the side's first voice id: "DAIKOUGEKI_0" at position 4 gets 69 + 4
// = 73 for player 1 and 94 for player 2. Inserting a name in the middle shifts the id of each
// later voice.
constexpr const char* kDuvVoices[] = {"Name_0",        "Toujou_0",      "SOUKOUGEKI_0", "CHUUKOUGEKI_0",
                                      "DAIKOUGEKI_0",  "DAIKOUGEKI2_0", "Damage_0",     "Shouri_0",
                                      "URESHIINORESU", "AAKANDORESU",   "YARURE_SU"};
constexpr const char* kPelloEffects[] = {"Pel_01", "Pel_02", "Pel_03", "Pel_04", "Pel_05"};
constexpr const char* kPelloVoices[] = {"Name_1",       "Toujou_1", "SHOUKOUGEKI_1", "CHUUKOUGEKI_1",
                                        "DAIKOUGEKI_1", "Damage_1", "Shouri_1",      "KANGEKIDESUWA",
                                        "Ikkuwayo",     "Namida"};
constexpr const char* kOkkuEffects[] = {"Okk_01", "Okk_02", "Okk_03", "Okk_04", "Okk_05", "Okk_06"};
constexpr const char* kOkkuVoices[] = {"Name_2",       "Toujou_2",  "SOUKOUGEKI_2", "CHUUKOUGEKI_2",
                                       "DAIKOUGEKI_2", "Damage_2",  "Shouri_2",     "Yo_shi",
                                       "Hakase",       "URESHIINA", "Yaruzo"};
constexpr const char* kGlomperEffects[] = {"Glom_01", "Glom_02", "Glom_03b", "Glom_04", "Glom_05"};
constexpr const char* kGlomperVoices[] = {
    "Name_3",          "SHOUKOUGEKI_3", "CHUUKOUGEKI_3",    "DAIKOUGEKI_3", "DAMAGE_TIBGUN",
    "DAMAGE_GEROCCHO", "DAMAGE_GIEE",   "DAMAGE_ITAINDANA", "DAMAGE_UGIEE", "DAMAGE_UGU",
    "Shouri_3",        "Nanda_na",      "SHIAWASEDADO",     "Yarudo_"};
constexpr const char* kNibEffects[] = {"Nib_01", "Nib_02", "Nib_03", "Nib_04", "Nib_05", "Nib_06"};
constexpr const char* kNibVoices[] = {"Name_4",        "Toujou_4",      "TOUJOU_NAKAYOSHI",
                                      "SHOUKOUGEKI_4", "CHUUKOUGEKI_4", "DAMAGE_KEHO",
                                      "Shouri_4",      "YOROREIHI",     "Ikkuzo"};
// These follow the nine voices of kNibVoices, so they start at offset 9: id 78 for player 1, 99
// for player 2. Changing the length of the first list moves them.
constexpr const char* kZoffVoices[] = {"Toujou_42", "NAKAYOUSHI",        "DAIKOUGEKI_4", "DAMAGE_KEPO",
                                       "Shouri_42", "ZOFFU_URESHISOUNI", "Yaruzo_4"};
constexpr const char* kSnookEffects[] = {"Snook_01", "Snook_02", "Snook_03", "Snook_04", "Snook_05"};
// The name listed twice fills offsets 8 and 9, so both ids play the same sample and the two voices
// after it keep offsets 10 and 11.
constexpr const char* kSnookVoices[] = {
    "Name_5",   "Toujou_5",  "SHOUKOUGEKI_5",    "CHUUKOUGEKI_5",    "DAIKOUGEKI_5",   "Damage_5",
    "Shouri_5", "Shouri2_5", "SAAISHONIASHOBOU", "SAAISHONIASHOBOU", "BOKUHASHIAWASE", "Ikuyo"};
constexpr const char* kZeepEffects[] = {"Zep_01", "Zep_02", "Zep_03", "Zep_04"};
constexpr const char* kZeepVoices[] = {"Name_6",       "Toujou_6", "SHOUKOUGEKI_6", "CHUUKOUGEKI_6",
                                       "DAIKOUGEKI_6", "Damage_6", "Shouri_6",      "Kekeke",
                                       "TANOSHIINA",   "Yaruzo_6"};
constexpr const char* kDameQEffects[] = {"Dmq_01", "Dmq_02", "Dmq_03", "Dmq_04", "Dmq_05"};
constexpr const char* kDameQVoices[] = {"Name_7",       "Chucchu",    "SHOUKOUGEKI_7",    "CHUUKOUGEKI_7",
                                        "DAIKOUGEKI_7", "DAMAGE_AAA", "DAMAGE_MAKENAIWA", "Shouri_7",
                                        "AAN_SHIAWASE", "Iiwa_"};
constexpr const char* kTibboloEffects[] = {"Tib_01", "Tib_02", "Tib_03", "Tib_04"};
constexpr const char* kTibboloVoices[] = {"Name_8",       "Toujou_8", "SHOKOUGEKI_8", "CHUUKOUGEKI_8",
                                          "DAIKOUGEKI_8", "Damage_8", "Shouri_8",     "NAKINAGARA",
                                          "Tasogare",     "Ureshii"};
constexpr const char* kRolphEffects[] = {"Rol_01", "Rol_02", "Rol_03", "Rol_04",
                                         "Rol_05", "Rol_06", "Rol_07a"};
constexpr const char* kRolphVoices[] = {
    "Name_9", "DAMAGE_KOSHAKUNA", "DAMAGE_MADAMADA", "Shori_9", "OROKADESUNE", "BEAUTIFUL", "Yare"};

// Indexed by sound set number, not by character; kSoundSetOfCharacter makes the step between them.
// An empty third list adds no ids.
constexpr CharacterSoundSet kSoundSets[kSoundSetCount] = {
    {kDuvEffects, kDuvVoices, {}},          {kPelloEffects, kPelloVoices, {}},
    {kOkkuEffects, kOkkuVoices, {}},        {kGlomperEffects, kGlomperVoices, {}},
    {kNibEffects, kNibVoices, kZoffVoices}, {kSnookEffects, kSnookVoices, {}},
    {kZeepEffects, kZeepVoices, {}},        {kDameQEffects, kDameQVoices, {}},
    {kTibboloEffects, kTibboloVoices, {}},  {kRolphEffects, kRolphVoices, {}},
};
// LoadCharacterSounds does not check ids while it counts, so a list that is too long would run
// past its side's range. The pair's two voice lists share one range: 9 + 7 = 16 of 20.
static_assert(
    [] {
        for (const CharacterSoundSet& s : kSoundSets) {
            if (s.effects.size() > kSoundSetEffects) return false;
            if (s.voices.size() + s.partnerVoices.size() > kSoundSetVoices) return false;
        }
        return true;
    }(),
    "every sound set fits its side's ids");

// Character number to sound set: character 0 uses set 9, character 3 uses set 0.
constexpr int kSoundSetOfCharacter[kCharacterCount] = {9, 2, 5, 0, 3, 7, 1, 6, 4, 8};

// The entries that the 16-bit build asks to keep in system memory, where a list has a picture for
// them (today's lists have none there).
struct ListEntry {
    int character, index;
};
constexpr ListEntry kSystemMemoryPictures16[] = {{0, 54}, {3, 57}, {8, 216}};

bool InSystemMemory16(int character, int index) {
    for (const ListEntry& e : kSystemMemoryPictures16)
        if (e.character == character && e.index == index) return true;
    return false;
}

constexpr int kEffectBase[2] = {kSeCharacterEffect0, kSeCharacterEffect1};
constexpr int kVoiceBase[2] = {kSeCharacterVoice0, kSeCharacterVoice1};

// Numbers outside 0-9 become character 0, so the table lookups below stay in range.
int ClampCharacter(int character) {
    return character >= 0 && character < kCharacterCount ? character : 0;
}

}  // namespace

// The length of the list with its empty entries, not the number of pictures: character 0 has 79
// entries but only ten names, 0-8 and the extra one at 9.
int CharacterPictureCount(int character) {
    return kPictureCounts[ClampCharacter(character)];
}

// Null means either an index outside the list or an empty entry inside it; a caller that must tell
// them apart compares with CharacterPictureCount.
const char* CharacterPictureName(int character, int index) {
    const int c = ClampCharacter(character);
    if (index < 0 || index >= kPictureCounts[c]) return nullptr;
    if (index < kPicSheetCount) return kSheets[c][index];
    for (const ExtraPicture& e : kExtras) {
        if (e.character == c && e.index == index) return e.name;
    }
    return nullptr;
}

// A mirrored cell is found by measuring from the other edge: in a 192 pixel sheet the cell at 0-96
// lies at 96-192. The answer depends on the index alone, so it does not tell whether a given
// character has that picture.
int CharacterPictureWidth(int index) {
    switch (index) {
        case kPicHelper:
            return 4 * kHelperWidth;
        case kPicIntro:
            return 4 * kFigureWidth;
        case kPicShatter:
            return kShatterWidth;
        case kPicConfetti:
            return kConfettiFrames * kConfettiSize;
        case kPicSparkle:
            return kSparkleSize;
        default:
            return index >= 0 && index < kPicSheetCount ? 2 * kFigureWidth : 0;
    }
}

// The stride is one more than the span, so the sides never overlap: player 1 has 181-420 and
// player 2 starts at 422, or at 425 in the 16-bit build. Only the lowest bit of the player counts.
int CharacterFirstSlot(int player) {
    return (GameIs16Bit() ? kCharacterSlotBase16 : kCharacterSlotBase) + kCharacterSlotStride * (player & 1);
}

int CharacterArtNumber(int character) {
    return CharacterArtIndex[ClampCharacter(character)];
}

const CharacterSoundSet& SoundSetAt(int set) {
    return kSoundSets[set >= 0 && set < kSoundSetCount ? set : 0];
}

const CharacterSoundSet& CharacterSoundsOf(int character) {
    return kSoundSets[kSoundSetOfCharacter[ClampCharacter(character)]];
}

int LoadCharacterImages(int player, int character, int alternate) {
    const int p = player & 1;
    const int c = ClampCharacter(character);
    const bool low = GameIs16Bit();
    const int base = CharacterFirstSlot(p);
    char folder[24];
    // For character 3 in alternate colours the 16-bit build gets "player\low\3\2p", and its first
    // picture is "low_ch3n00_2p".
    std::snprintf(folder, sizeof folder, "player\\%s%d%s", low ? "low\\" : "", c, alternate ? "\\2p" : "");
    const int count = kPictureCounts[c];
    for (int i = 0; i < count; ++i) {
        const char* name = CharacterPictureName(c, i);
        if (!name) {
            // An empty entry still owns its slot, so the slot is emptied and the index moves on;
            // skipping it without a release would leave an earlier character's picture there.
            GrpReleaseTexture(base + i);
            continue;
        }
        char full[32];
        std::snprintf(full, sizeof full, "%s%s%s", low ? "low_" : "", name, alternate ? "_2p" : "");
        int loaded = 0;
        if (!low)
            loaded = GrpLoadTexture(base + i, folder, full, 1);
        else if (p == 1)
            loaded = GrpLoadTextureMirrored(base + i, folder, full, 1, InSystemMemory16(c, i));
        else
            loaded = GrpLoadTextureSys(base + i, folder, full, 1, InSystemMemory16(c, i));
        // Stops at once: slots not yet reached, the tail and the "naka" picture keep what they
        // held, so after a 0 the side can hold a mixture.
        if (!loaded) return 0;
    }
    // For character 0 this clears offsets 79-239, slots 260-420 for player 1 in the normal build.
    for (int i = count; i < kCharacterSlotSpan; ++i) GrpReleaseTexture(base + i);
    if (p == 0) {
        char naka[16];
        std::snprintf(naka, sizeof naka, "naka%d", CharacterArtNumber(c));
        if (!LoadSixPieceImage(g_wipePictureSlot, "next", naka, 0)) return 0;
    }
    return 1;
}

// Effects and voices are separate ranges, so the counter restarts at 0 between them. With three
// effects, player 1 loads 47-49 and releases 50-56.
int LoadCharacterSounds(int player, int character) {
    const int p = player & 1;
    const CharacterSoundSet& set = CharacterSoundsOf(character);
    int id = 0;
    for (const char* name : set.effects)
        if (!LoadSE(kEffectBase[p] + id++, name)) return 0;
    for (; id < kSoundSetEffects; ++id) ReleaseSE(kEffectBase[p] + id);
    id = 0;
    // The counter runs on from the first list into the second, which places the partner's voices
    // directly after the first figure's.
    for (SampleList voices : {set.voices, set.partnerVoices})
        for (const char* name : voices)
            if (!LoadVoice(kVoiceBase[p] + id++, name)) return 0;
    for (; id < kSoundSetVoices; ++id) ReleaseSE(kVoiceBase[p] + id);
    return 1;
}
