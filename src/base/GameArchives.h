// The game's two archives, where they are found and how they are opened at start-up.
#pragma once

#include <string>
#include <vector>

#include "kezlib/KezArc.h"
#include "kezlib/KezArcStream.h"

// Plink.kez: art, sound effects, round maps and demo recordings. PlinkBGM.kez: the music.
extern KezArc g_dataArchive;
extern KezArcStream g_musicArchive;
// Where each was found: the bare name in the current directory, or a path on a CD-ROM.
extern std::string g_dataArchivePath;
extern std::string g_musicArchivePath;

// What the locator asks of the system; the system's answers unless a test installed others.
class DataFileHost {
public:
    virtual ~DataFileHost() = default;
    // The roots of the CD-ROM drives in the order they are searched, each ending with "/".
    virtual std::vector<std::string> CdromRoots();
    // The prompt for the disc: true for OK (look again), false for Cancel.
    virtual bool AskForDisc();
};
DataFileHost& CurrentDataFileHost();
// Installs a host (null restores the system's); returns the one it replaces.
DataFileHost* SetDataFileHost(DataFileHost* host);

// Loads the save data and the key settings (defaults stand in for missing files), finds both
// archives, asking for the disc while one is missing, and opens them; 1/0. Once they are open
// the graphics and sound front ends load from them.
int SetupKezArc();
// The path holds a bare file name: 1 when that name exists in the current directory or at the
// root of a CD-ROM drive (the path then names it there), else 0.
int FindDataFile(std::string* path);
// The roots of the CD-ROM drives; 1.
int ListCdromDrives(std::vector<std::string>* roots);
