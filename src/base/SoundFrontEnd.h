// The game's sounds: effect and voice slots by id, music by id, the volumes of the save data, and
// the effects requested during an update, played together at its end.
//
// When the set-up fails the front end stays quiet for the whole run: every call then does
// nothing and the loads report success, so no screen fails for want of sound.
#pragma once

#include <cstdint>

#include "kezlib/dx/CKezDS.h"
#include "platform/plat_window.h"

class KezArc;
class KezArcStream;

// Sound ids are the player's slot numbers; the game requests only those below kSeRequestLimit.
using SeId = int;
enum : SeId {
    kSeSlotCount = 200,
    kSeRequestLimit = 111,
    kSeGameBankCount = 47,  // ids 0-46, LoadGameSE
    kSeCursor = 29,         // menu: cursor move
    kSeDecide = 30,
    kSeCancel = 31,
    kSeNameVoiceFirst = 32,    // "Name_0" .. "Name_9", LoadNameEntrySE
    kSeCharacterEffect0 = 47,  // 11 per player side
    kSeCharacterEffect1 = 58,
    kSeCharacterVoice0 = 69,  // 21 per player side
    kSeCharacterVoice1 = 90,
};

enum BgmId : int {
    kBgmBest,
    kBgmClear,
    kBgmContinue,
    kBgmCpu,
    kBgmDemoE,
    kBgmEnd,
    kBgmGame1,
    kBgmGame2,
    kBgmGame4,
    kBgmName,
    kBgmGameover,
    kBgmSelect1,
    kBgmSelect2,
    kBgmTaisen2,
    kBgmTaisen3,
    kBgmCount,
};

// The player, 200 slots, for the whole process.
extern CKezDS g_kezDS;

// Entry names of the game bank (ids 0-46, "%s.sed") and of the music ("%s.bgm").
extern const char* const g_seGameBank[kSeGameBankCount];
extern const char* const g_bgmNames[kBgmCount];

// Where the samples and the music are read from: the data archive and the music archive. The
// start-up sets them once the archives are open.
void SoundSetArchives(KezArc* data, KezArcStream* music);

// 22050 Hz 16-bit stereo with a one-second music buffer; 1/0 (0 leaves the game silent).
int SoundSetup(plat::WindowHandle window);
void SoundRelease();

// 0 when sound is off or the id is not 0-14; otherwise 1, also when the music fails to start.
int PlayBGM(int id, int loop);
void StopBGM();
void UpdateBGMVolume();

// Loads "<name>.sed" from the data archive into slot id at the effect (or voice) volume; 1/0.
int LoadSE(SeId id, const char* name);
int LoadVoice(SeId id, const char* name);
int LoadGameSE();
int LoadMenuSE();
void UpdateMenuSEVolume();
int LoadNameEntrySE();
int LoadSpecialSE();
void ReleaseSE(SeId id);
void ReleaseAllSE();

// Marks the id to be played at the end of this update; several requests play it once.
void RequestSE(SeId id);
// A negative id stops every slot and drops every request.
void StopSE(SeId id);
// Plays every requested id once, from its start, and clears the requests; once per update.
void FlushSERequests();

// 1 while sound is set up; 1 when the id is requested for this update.
int IsSoundEnabled();
int IsSERequested(SeId id);
// A volume byte of the save data (0-255) as the player's 0.0-1.0.
float SoundVolumeOf(uint8_t volume);
