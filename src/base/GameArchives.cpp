/*
 * Finds the two archive files, opens them and hands them to the graphics and sound code. A search
 * tries the bare name first and then each drive root; when it fails, the disc prompt decides
 * between another round and giving up. Drive roots and prompt come from the current host, which
 * can be swapped, while the file checks go straight to the platform.
 */
#include "src/base/GameArchives.h"

#include "kezlib/KezReport.h"
#include "platform/plat_debug.h"
#include "platform/plat_dialog.h"
#include "platform/plat_file.h"
#include "src/base/GrpSystem.h"
#include "src/base/KeySetting.h"
#include "src/base/SaveData.h"
#include "src/base/SoundFrontEnd.h"

KezArc g_dataArchive;
KezArcStream g_musicArchive;
std::string g_dataArchivePath;
std::string g_musicArchivePath;

namespace {

const char kSource[] = "src\\Zorbix";
const char kDiscPrompt[] = "Please Insert 'Plinkaroo' CD-ROM";

DataFileHost g_systemHost;
DataFileHost* g_host = &g_systemHost;

// Fills the path with the name wherever it is found; 0 when the player gave up looking.
int LocateArchive(const char* name, std::string* path) {
    // Each OK starts a complete new search that lists the drives again.
    for (;;) {
        *path = name;
        if (FindDataFile(path)) return 1;
        if (!CurrentDataFileHost().AskForDisc()) return 0;
    }
}

}  // namespace

std::vector<std::string> DataFileHost::CdromRoots() {
    return plat::OpticalDriveRoots();
}

bool DataFileHost::AskForDisc() {
    plat::BoxAnswer answer =
        plat::MessageBox("WARNING", kDiscPrompt, plat::BoxKind::Warning, plat::BoxButtons::OkCancel);
    // A prompt nobody saw is a Cancel: taking OK would look for the disc for ever.
    if (answer == plat::BoxAnswer::NotShown) KezTraceF("%s\n", kDiscPrompt);
    return answer == plat::BoxAnswer::Ok;
}

DataFileHost& CurrentDataFileHost() {
    return *g_host;
}

DataFileHost* SetDataFileHost(DataFileHost* host) {
    // The system host is reported as null, so handing the result back to this function restores
    // the earlier state in either case.
    DataFileHost* previous = g_host == &g_systemHost ? nullptr : g_host;
    g_host = host ? host : &g_systemHost;
    return previous;
}

int ListCdromDrives(std::vector<std::string>* roots) {
    *roots = CurrentDataFileHost().CdromRoots();
    return 1;
}

int FindDataFile(std::string* path) {
    if (plat::FileExists(*path)) return 1;
    std::vector<std::string> roots;
    ListCdromDrives(&roots);
    // The first root that has the file wins, and the path is changed only then.
    for (const std::string& root : roots) {
        std::string candidate = root + *path;
        if (plat::FileExists(candidate)) {
            *path = candidate;
            return 1;
        }
    }
    return 0;
}

int SetupKezArc() {
    LoadGameData();
    LoadKeySetting();
    // Both files are located before either is opened, so a Cancel at either prompt returns 0 with
    // nothing opened here.
    if (!LocateArchive("Plink.kez", &g_dataArchivePath)) return 0;
    if (!LocateArchive("PlinkBGM.kez", &g_musicArchivePath)) return 0;
    if (!g_dataArchive.Open(g_dataArchivePath.c_str())) {
        KezErrorReport("Error KezArc Setup!\n", kSource, 392);
        return 0;
    }
    if (!g_musicArchive.Open(g_musicArchivePath.c_str())) {
        KezErrorReport("Error KezArc Setup!\n", kSource, 396);
        return 0;
    }
    GrpSetDataArchive(&g_dataArchive);
    SoundSetArchives(&g_dataArchive, &g_musicArchive);
    return 1;
}
