/*
 * Sits between the game and the sound player: it turns ids into archive entries, applies the saved
 * volumes and collects effect requests. Scenes load samples into slots and mark them with
 * RequestSE; FlushSERequests then plays the marked ones together. Music goes straight to the
 * single stream. SoundSetArchives and SoundSetup must come before loading and playing, and when
 * setup fails loads report success while the other calls do nothing, so the game runs silently.
 */
#include "src/base/SoundFrontEnd.h"

#include <algorithm>
#include <cstdio>

#include "kezlib/KezArc.h"
#include "kezlib/KezReport.h"
#include "src/base/SaveData.h"

CKezDS g_kezDS(kSeSlotCount);

// The index is the slot and the sound's id: kSeWipeClose, 46, is "Cpu_door". Inserting a name
// would shift the ids after it. A repeated name gets a slot of its own for each use.
const char* const g_seGameBank[kSeGameBankCount] = {
    "Hassha",    "Hassha",    "Se000002", "Se000003", "Se000004",    "Se000013",    "Se000014",
    "SHOUMETU1", "SHOUMETU2", "Rakka1",   "Rakka2",   "Se000010",    "Se000022",    "Se000012",
    "Se000023",  "Se000024",  "Se000015", "Se000016", "Se000017",    "Se000018",    "Segig002",
    "Segig003",  "Segig004",  "M_idou",   "Se000013", "M_SESSHOKU1", "M_SESSHOKU2", "M_SESSHOKU3",
    "Rainbow",   "Carsol",    "Kettei",   "Cancel",   "Se_10",       "QT3RSE001",   "QT3RSE002",
    "QT3RSE003", "QT3RSE007", "Se_03b",   "Se_04",    "Ready",       "Go",          "Out",
    "Clear",     "Se_05",     "Se_06",    "Cpu_demo", "Cpu_door",
};

const char* const g_bgmNames[kBgmCount] = {
    "Best",  "Clear", "Continue", "Cpu",     "DemoE",   "End",     "Game1",   "Game2",
    "Game4", "Name",  "Gameover", "Select1", "Select2", "Taisen2", "Taisen3",
};

namespace {

constexpr uint32_t kStreamBytes = 88200;  // one second of the device format

const char kSource[] = "src\\base\\SoundFrontEnd";

int g_soundEnabled = 0;
// One flag per slot, so several requests for a sound between two flushes play it once.
uint8_t g_seRequests[kSeSlotCount];
// Both archives are borrowed: nothing here frees them, so they must stay open while samples are
// loaded or music plays.
KezArc* g_sampleArchive = nullptr;
KezArcStream* g_streamArchive = nullptr;

bool IsSlot(SeId id) {
    return id >= 0 && id < kSeSlotCount;
}

// Without sound it returns 1, because callers treat 0 as a failed load. The volume is the setting
// at load time; later changes need an explicit update.
int LoadSample(SeId id, const char* name, uint8_t volume) {
    if (!g_soundEnabled) return 1;
    if (!IsSlot(id) || !name) return 0;
    char entry[64];
    // With ".sed" and the terminator, names of up to 59 characters fit; a longer one fails instead
    // of being looked up cut off.
    if (std::snprintf(entry, sizeof entry, "%s.sed", name) >= static_cast<int>(sizeof entry)) return 0;
    // The player reports a damaged sample but not an absent one, which would end the scene unexplained.
    if (g_sampleArchive && g_sampleArchive->GetSize(entry) < 0) {
        KezErrorReportF(kSource, __LINE__, "効果音 [ %s ] がアーカイブにありません\n", entry);
        return 0;
    }
    if (!g_kezDS.LoadSed(g_sampleArchive, id, entry)) return 0;
    g_kezDS.SetVolume(id, SoundVolumeOf(volume));
    return 1;
}

const char* const kMenuSE[] = {"Carsol", "Kettei", "Cancel"};

}  // namespace

float SoundVolumeOf(uint8_t volume) {
    // 255 gives full volume and 128 about 0.5; the clamp keeps rounding from leaving the range.
    return std::clamp(static_cast<float>(volume) * (1.0f / 255.0f), 0.0f, 1.0f);
}

void SoundSetArchives(KezArc* data, KezArcStream* music) {
    g_sampleArchive = data;
    g_streamArchive = music;
}

int SoundSetup(plat::WindowHandle window) {
    // 22050 samples of 2 channels at 2 bytes make the 88200 bytes a second of kStreamBytes, so a
    // change of format needs a change there too.
    const WAVEFORMATEX format = plat::PcmWaveFormat(22050, 2, 16);
    if (g_kezDS.Init(window, format) && g_kezDS.CreateStreamBuffer(format, kStreamBytes)) {
        g_soundEnabled = 1;
        std::fill(std::begin(g_seRequests), std::end(g_seRequests), 0);
        return 1;
    }
    // Also undoes a successful Init when only the stream buffer failed. The enabled flag stays 0,
    // which turns off the rest of the interface.
    g_kezDS.Uninit();
    KezTrace("サウンドのセットアップが失敗しました。\nサウンド無しで起動します。\n");
    return 0;
}

void SoundRelease() {
    if (g_soundEnabled) g_kezDS.Uninit();
}

// A result of 1 means that playback was asked for; the player's own result is not passed on.
int PlayBGM(int id, int loop) {
    if (!g_soundEnabled || id < 0 || id >= kBgmCount) return 0;
    char entry[64];
    std::snprintf(entry, sizeof entry, "%s.bgm", g_bgmNames[id]);
    // Brings in the current setting before the track starts, so it does not begin at an outdated
    // volume.
    UpdateBGMVolume();
    g_kezDS.PlayStream(g_streamArchive, entry, loop);
    return 1;
}

void StopBGM() {
    if (g_soundEnabled) g_kezDS.StopStream();
}

void UpdateBGMVolume() {
    if (g_soundEnabled) g_kezDS.SetStreamVolume(SoundVolumeOf(g_saveBlock.musicVolume));
}

int LoadSE(SeId id, const char* name) {
    return LoadSample(id, name, g_saveBlock.seVolume);
}

int LoadVoice(SeId id, const char* name) {
    return LoadSample(id, name, g_saveBlock.voiceVolume);
}

// Stops at the first failure; samples loaded before it stay in their slots.
int LoadGameSE() {
    for (int i = 0; i < kSeGameBankCount; ++i)
        if (!LoadSE(i, g_seGameBank[i])) return 0;
    return 1;
}

int LoadMenuSE() {
    for (int i = 0; i < 3; ++i)
        if (!LoadSE(kSeCursor + i, kMenuSE[i])) return 0;
    return 1;
}

void UpdateMenuSEVolume() {
    if (!g_soundEnabled) return;
    // Only the three menu slots follow the setting at once; other loaded samples keep the volume
    // they were loaded with.
    for (int i = 0; i < 3; ++i) g_kezDS.SetVolume(kSeCursor + i, SoundVolumeOf(g_saveBlock.seVolume));
}

int LoadNameEntrySE() {
    if (!LoadMenuSE()) return 0;
    for (int i = 0; i < 10; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Name_%d", i);
        // Loaded as voices, so these ten follow the voice volume while the menu sounds follow the
        // effect volume.
        if (!LoadVoice(kSeNameVoiceFirst + i, name)) return 0;
    }
    return 1;
}

// LoadGameSE fills slots 1 and 2 as well, so what these ids play depends on the set loaded.
int LoadSpecialSE() {
    return LoadSE(1, "Se_07") && LoadSE(2, "Pel_01");
}

void ReleaseSE(SeId id) {
    if (!g_soundEnabled || !IsSlot(id)) return;
    g_kezDS.Free(id);
    // Drops a pending request too, or the next flush would try to play the freed slot.
    g_seRequests[id] = 0;
}

void ReleaseAllSE() {
    if (!g_soundEnabled) return;
    g_kezDS.FreeAll();
    std::fill(std::begin(g_seRequests), std::end(g_seRequests), 0);
}

void RequestSE(SeId id) {
    if (g_soundEnabled && id >= 0 && id < kSeRequestLimit) g_seRequests[id] = 1;
}

// A negative id stops every slot, including those beyond the request limit, which cannot be
// stopped singly here. Pending requests are cancelled as well, so a sound requested earlier in the
// same update stays silent.
void StopSE(SeId id) {
    if (!g_soundEnabled || id >= kSeRequestLimit) return;
    if (id < 0) {
        for (int i = 0; i < kSeSlotCount; ++i) g_kezDS.Stop(i);
        std::fill(std::begin(g_seRequests), std::end(g_seRequests), 0);
        return;
    }
    g_kezDS.Stop(id);
    g_seRequests[id] = 0;
}

// Plays in slot order, not in the order of the requests, and clears each flag so that one request
// gives one play.
void FlushSERequests() {
    if (!g_soundEnabled) return;
    for (int i = 0; i < kSeSlotCount; ++i) {
        if (!g_seRequests[i]) continue;
        g_kezDS.Play(i, 0, 1);
        g_seRequests[i] = 0;
    }
}

int IsSoundEnabled() {
    return g_soundEnabled;
}

// Tells of a request not yet flushed, not of a sound that is playing; after FlushSERequests it is
// 0 again.
int IsSERequested(SeId id) {
    return IsSlot(id) ? g_seRequests[id] : 0;
}
