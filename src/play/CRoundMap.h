// A round-map file held whole in memory: the board, the launcher bubbles shot by shot, the
// launcher positions, the quarter blocks, special cells and the stage options. Every count and
// index in it is checked once when it is loaded, so the accessors and the board set-up never
// read outside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CRoundMap {
public:
    // Checks the bytes and keeps a copy; null, with a report line naming the map and the fault,
    // when they are not a whole, sound map. name only labels the report.
    static std::unique_ptr<CRoundMap> FromMemory(const char* name, const uint8_t* data, size_t size);

    const uint8_t* GetHeader() const { return bytes_.get(); }
    const uint8_t* GetBoardCells() const { return bytes_.get() + board_; }
    const uint8_t* GetScrollKeys() const { return bytes_.get() + scrollKeys_; }
    const uint8_t* GetWallMasks() const { return bytes_.get() + wallMasks_; }
    const uint8_t* GetCellRecords() const { return bytes_.get() + cellRecords_; }

    // From the header: board variant 0-2 and its column count 17, 11 or 8.
    int GetVariant() const { return bytes_[0] & 3; }
    int GetWidth() const { return ColumnsOfVariant(GetVariant()); }
    // Bytes of one wall-mask bit-row.
    int GetMaskRowBytes() const { return (2 * GetWidth() + 7) / 8; }
    // Launcher positions: count K, start index and position i in 1/16 px from the field middle.
    int GetPositionCount() const { return bytes_[scrollKeys_]; }
    int GetStartIndex() const { return GetPositionCount() > 0 ? bytes_[scrollKeys_ + 1] : 0; }
    int GetPosition(int i) const;
    int GetCellRecordCount() const { return bytes_[cellRecords_]; }
    size_t GetSize() const { return size_; }

    static int ColumnsOfVariant(int variant);

    // The colour of launcher bubble `shot` (0 the first of the round): 0-7, 8-15 with the small
    // mark; -1 when no record covers it, -2 when none does and the small mark is on. Opcodes 0
    // and 2 draw once from Random (none when every colour is excluded).
    int GetShotColour(int shot) const;

private:
    CRoundMap() = default;

    std::unique_ptr<uint8_t[]> bytes_;  // size_ + 4 bytes, the last 4 zero
    size_t size_ = 0;
    size_t board_ = 0, scrollKeys_ = 0, wallMasks_ = 0, cellRecords_ = 0;
};

int GetMapShotColour(const CRoundMap& map, int shot);

class KezArc;

// The entry "<name>.map" of the data archive, checked; null (with a report line) when it is
// absent, cannot be read or is not a sound map.
std::unique_ptr<CRoundMap> LoadMapFile(KezArc& archive, const char* name);
// The map of a round, chosen as RoundMapName does; a 2P BATTLE round draws its board number from
// Random first.
std::unique_ptr<CRoundMap> OpenRoundMap(KezArc& archive, int anotherSet, int gameType, int course, int area,
                                        int round, int level);

// Every map name the game can ask for, in the order of the one name table (647 names).
const std::vector<std::string>& RoundMapNames();
// The map of a round: name without ".map", or "" when the combination names none
// (an area outside 0-26 or a round or level outside 0-4). vsNumber is the 2P BATTLE draw 0-15.
std::string RoundMapName(int anotherSet, int gameType, int course, int area, int round, int level,
                         int vsNumber);
