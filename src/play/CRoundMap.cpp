/*
 * Loads round maps by name and reads launcher data from them. OpenRoundMap turns the round's
 * settings into a name, LoadMapFile fetches that entry from the archive, and FromMemory checks the
 * bytes and copies them into a CRoundMap. The sections follow one another and their sizes depend
 * on earlier bytes, so checking goes front to back and each offset is built on the one before. The
 * accessors then read without bounds checks of the file size, which means that a change to a
 * layout has to be made both in MapChecker and in the reader.
 */
#include "src/play/CRoundMap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "kezlib/KezArc.h"
#include "kezlib/KezReport.h"
#include "src/base/GameRandom.h"
#include "src/play/CStage.h"
#include "src/play/CellKind.h"

namespace {

constexpr const char* kSource = "src\\CRoundMap";

// Shot sequence records. A range is four bytes: opcode, first shot, last shot, colour. The exclude
// and list records are opcode, start shot, count, then count bytes. The end opcode stands alone.
enum : uint8_t {
    kOpExclude = 0,
    kOpList = 1,
    kOpExcludeSmall = 2,
    kOpEnd = 3,
    kOpRange = 4,
};

// Validation walks the file with this reader: every step says whether the bytes are there.
class MapChecker {
public:
    MapChecker(const char* name, const uint8_t* data, size_t size) : name_(name), data_(data), size_(size) {}

    // Subtracting from size_ instead of adding offset and n avoids wrap-around. With size 10,
    // offset 8 leaves room for 2 bytes, so n = 3 fails.
    bool Has(size_t offset, size_t n) const { return offset <= size_ && n <= size_ - offset; }
    // Does no check itself; the range must have passed Has first.
    uint8_t At(size_t offset) const { return data_[offset]; }
    int Fail(int line, const char* why) const {
        KezErrorReportF(kSource, line, "round map %s: %s\n", name_, why);
        return 0;
    }

    // The shot sequence from offset 2; on success *end is the offset of its end byte.
    int CheckSequence(size_t* end) const {
        size_t at = 2;
        // Once set, the mark holds for the rest of the sequence, as it does in GetShotColour. The
        // two walks must agree, or a colour would be checked without the 8 that is added later.
        bool small = false;
        for (;;) {
            if (!Has(at, 1)) return Fail(__LINE__, "shot sequence has no end byte");
            const uint8_t op = At(at);
            if (op == kOpEnd) {
                *end = at;
                return 1;
            }
            if (op == kOpRange) {
                if (!Has(at, 4)) return Fail(__LINE__, "shot sequence record cut short");
                if (!ShotKindOk(At(at + 3), small)) return Fail(__LINE__, "shot colour is not a cell kind");
                at += 4;
                continue;
            }
            if (op != kOpExclude && op != kOpList && op != kOpExcludeSmall) {
                return Fail(__LINE__, "unknown shot sequence opcode");
            }
            // The order matters: the count at offset 2 of the record is read only after its three
            // leading bytes are known to exist.
            if (!Has(at, 3) || !Has(at + 3, At(at + 2)))
                return Fail(__LINE__, "shot sequence record cut short");
            if (op == kOpExcludeSmall) small = true;
            if (op == kOpList) {
                for (size_t i = 0; i < At(at + 2); ++i) {
                    if (!ShotKindOk(At(at + 3 + i), small))
                        return Fail(__LINE__, "shot colour is not a cell kind");
                }
            }
            // Steps over the leading bytes and the listed ones: a record with count 4 is 7 bytes
            // long. Each pass moves forward by at least 3, so the walk ends at the end byte or at
            // the end of the data.
            at += 3 + At(at + 2);
        }
    }

    // The board bytes that become cells of rows 0-11 (a shifted row's first byte is not read).
    int CheckBoard(size_t board, int w) const {
        for (int r = 0; r < 12; ++r) {
            for (int b = (r % 2 == 0) ? 1 : 0; b < w; ++b) {
                if (!IsValidCellKind(At(board + r * w + b)))
                    return Fail(__LINE__, "board byte is not a cell kind");
            }
        }
        return 1;
    }

    // The caller has already checked the length of this block. With no positions the start index
    // is not looked at.
    int CheckPositions(size_t at) const {
        const int k = At(at);
        if (k == 0) return 1;
        if (At(at + 1) >= k) return Fail(__LINE__, "launcher start index past the position list");
        for (int i = 0; i < k; ++i) {
            // Positions are stored high byte first and are signed: FF F0 is -16.
            const int v = static_cast<int16_t>((At(at + 2 + 2 * i) << 8) | At(at + 3 + 2 * i));
            // These limits keep the value within -32768 to 32736 after GetPosition multiplies it
            // by 32.
            if (v < -1024 || v > 1023) return Fail(__LINE__, "launcher position outside the field");
        }
        return 1;
    }

    // Each record is three bytes: column, row, kind. The count byte comes first, and the caller
    // has checked that it exists.
    int CheckCellRecords(size_t at, int w) const {
        const int m = At(at);
        if (!Has(at + 1, 3u * m)) return Fail(__LINE__, "special cells cut short");
        for (int i = 0; i < m; ++i) {
            const int column = At(at + 1 + 3 * i);
            const int row = At(at + 2 + 3 * i);
            const int kind = At(at + 3 + 3 * i);
            // Even rows are shifted at set-up: their columns are numbered from 1 and the last is outside.
            const bool shifted = row % 2 == 0;
            // With w = 8, row 0 accepts file columns 1-7, which become 0-6; file column 8 becomes
            // 7 and is refused. Row 1 accepts 0-7 unchanged. Row 12 is allowed here although the
            // board bytes stop at row 11.
            const int gridColumn = shifted ? column - 1 : column;
            const int usable = shifted ? w - 1 : w;
            if (row > 12 || gridColumn < 0 || gridColumn >= usable)
                return Fail(__LINE__, "special cell outside the board");
            if (!IsValidCellKind(kind)) return Fail(__LINE__, "special cell kind is not a cell kind");
        }
        return 1;
    }

private:
    // A listed launcher colour, with 8 added when the small mark is on, must be a cell kind.
    static bool ShotKindOk(int value, bool small) { return IsValidCellKind(small ? value + 8 : value); }

    const char* name_;
    const uint8_t* data_;
    size_t size_;
};

}  // namespace

int CRoundMap::ColumnsOfVariant(int variant) {
    static constexpr int kColumns[3] = {17, 11, 8};
    return (variant >= 0 && variant < 3) ? kColumns[variant] : 0;
}

// Nothing is allocated until every section has passed, so a failed check has nothing to undo.
std::unique_ptr<CRoundMap> CRoundMap::FromMemory(const char* name, const uint8_t* data, size_t size) {
    const MapChecker check(name ? name : "?", data, size);
    if (!data || size < 2) {
        check.Fail(__LINE__, "shorter than its header");
        return nullptr;
    }
    // Two bits can also hold 3, which has no column count; ColumnsOfVariant returns 0 for it and
    // the map is refused.
    const int w = ColumnsOfVariant(data[0] & 3);
    if (w == 0) {
        check.Fail(__LINE__, "header names no board size");
        return nullptr;
    }
    // Without a shot sequence the board starts at offset 4. With one, it starts 3 past the end
    // byte: an empty sequence has its end byte at 2, so the board is at 5.
    size_t board = 4;
    if (data[1] == 1) {
        size_t end = 0;
        if (!check.CheckSequence(&end)) return nullptr;
        board = end + 3;
    }
    const size_t keys = board + 12u * w;
    if (!check.Has(board, 12u * w) || !check.Has(keys, 1)) {
        check.Fail(__LINE__, "board cut short");
        return nullptr;
    }
    if (!check.CheckBoard(board, w)) return nullptr;
    const int k = data[keys];
    // With positions, the block holds the count, the start index, two bytes for each position and
    // two more bytes: k = 2 gives 8. With none it is 3 bytes.
    const size_t masks = keys + (k == 0 ? 3u : 2u * k + 4u);
    if (!check.Has(keys, masks - keys)) {
        check.Fail(__LINE__, "launcher positions cut short");
        return nullptr;
    }
    if (!check.CheckPositions(keys)) return nullptr;
    // There are 24 bit-rows with two bits per column, each rounded up to whole bytes. Width 8
    // needs 2 bytes a row, 48 in all; width 17 needs 34 bits, so 5 bytes a row and 120 in all.
    const size_t records = masks + 24u * ((2 * w + 7) / 8);
    if (!check.Has(masks, records - masks) || !check.Has(records, 1)) {
        check.Fail(__LINE__, "wall masks cut short");
        return nullptr;
    }
    if (!check.CheckCellRecords(records, w)) return nullptr;

    std::unique_ptr<CRoundMap> map(new (std::nothrow) CRoundMap);
    // The trailing parentheses zero the buffer, which leaves the 4 bytes after the copied data at
    // zero.
    if (map) map->bytes_.reset(new (std::nothrow) uint8_t[size + 4]());
    if (!map || !map->bytes_) {
        check.Fail(__LINE__, "out of memory");
        return nullptr;
    }
    std::memcpy(map->bytes_.get(), data, size);
    map->size_ = size;
    map->board_ = board;
    map->scrollKeys_ = keys;
    map->wallMasks_ = masks;
    map->cellRecords_ = records;
    return map;
}

// An index outside the list gives 0, the field middle. Otherwise the stored value is scaled by 32,
// so 00 10 gives 16 * 32 = 512.
int CRoundMap::GetPosition(int i) const {
    if (i < 0 || i >= GetPositionCount()) return 0;
    const uint8_t* p = GetScrollKeys() + 2 + 2 * i;
    return static_cast<int16_t>((p[0] << 8) | p[1]) * 32;
}

// Walks the records in file order and the first one that covers the shot decides. It has no length
// checks, because FromMemory has already followed the same path to the end byte.
int CRoundMap::GetShotColour(int shot) const {
    if (bytes_[1] != 1) return -1;
    bool small = false;
    const uint8_t* p = bytes_.get() + 2;
    for (;;) {
        const uint8_t op = p[0];
        if (op == kOpEnd) break;
        if (op == kOpRange) {
            if (shot >= p[1] && shot <= p[2]) return p[3] + (small ? 8 : 0);
            p += 4;
            continue;
        }
        const int start = p[1];
        const int count = p[2];
        // Set before the coverage test, so this record marks later shots as small even when it
        // does not cover the one asked for.
        if (op == kOpExcludeSmall) small = true;
        if (shot >= start && shot < start + count) {
            // A list gives one colour per shot: with start 5 and count 3, shot 6 takes the second
            // listed byte.
            if (op == kOpList) return p[3 + (shot - start)] + (small ? 8 : 0);
            // In an exclude record the count serves twice, as the number of shots covered and as
            // the number of colours barred. Barring 1 and 3 turns 0xFF into 0xF5, and the draw is
            // made from the bits left. The & 31 keeps the shift within the width of the mask.
            uint32_t mask = 0xFF;
            for (int i = 0; i < count; ++i) mask &= ~(1u << (p[3 + i] & 31));
            return RandomBitOf(mask) + (small ? 8 : 0);
        }
        p += 3 + count;
    }
    return small ? -2 : -1;
}

int GetMapShotColour(const CRoundMap& map, int shot) {
    return map.GetShotColour(shot);
}

namespace {

// Areas 0-25 give 'a' to 'z'. Neither this nor RoundDigit checks its input, so callers keep area
// within 0-26 and round within 0-4.
char AreaLetter(int area) {
    return area == 26 ? '_' : static_cast<char>('a' + area);
}
char RoundDigit(int anotherSet, int round) {
    // The other set continues the numbering after 1-5, with 'a' standing in the place of ten so
    // that the name keeps one character per round.
    static constexpr char kSet1[5] = {'6', '7', '8', '9', 'a'};
    return anotherSet ? kSet1[round] : static_cast<char>('1' + round);
}

std::string Numbered(const char* prefix, int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%s%02d", prefix, n);
    return text;
}

// Area 2, round 4 of the other set with extra on gives "xca"; area 0, round 0 of the first set
// without it gives "a1".
std::string AreaName(bool extra, int anotherSet, int area, int round) {
    std::string name = extra ? "x" : "";
    name += AreaLetter(area);
    name += RoundDigit(anotherSet, round);
    return name;
}

std::string ChallengeName(int level, int round) {
    char text[16];
    std::snprintf(text, sizeof text, "cha_%d%d", level + 1, round + 1);
    return text;
}

}  // namespace

// Built on the first call and kept, so the returned reference stays good. The groups hold 10, 540,
// 40, 32 and 25 names. They use the same helpers as RoundMapName, so a new naming rule there needs
// a matching group here.
const std::vector<std::string>& RoundMapNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const char* p : {"ta", "tb"}) {
            for (int r = 0; r < 5; ++r) v.push_back(p + std::to_string(r + 1));
        }
        for (int extra = 0; extra < 2; ++extra) {
            for (int set = 0; set < 2; ++set) {
                for (int i = 0; i < 27 * 5; ++i) v.push_back(AreaName(extra, set, i / 5, i % 5));
            }
        }
        for (const char* p : {"cn", "co", "ce", "cf"}) {
            for (int r = 0; r < 10; ++r) v.push_back(Numbered(p, r + 1));
        }
        for (const char* p : {"vs", "vt"}) {
            for (int n = 0; n < 16; ++n) v.push_back(Numbered(p, n + 1));
        }
        for (int i = 0; i < 25; ++i) v.push_back(ChallengeName(i / 5, i % 5));
        return v;
    }();
    return names;
}

// Whatever the first three cases do not take, including their game types with another course,
// falls through to the challenge names chosen by level and round.
std::string RoundMapName(int anotherSet, int gameType, int course, int area, int round, int level,
                         int vsNumber) {
    const bool set1 = anotherSet != 0;
    if (gameType == kGame1PPuzzle && course >= 0 && course <= 2) {
        if (round < 0 || round > 4) return "";
        if (course == 0) return (set1 ? "tb" : "ta") + std::to_string(round + 1);
        if (area < 0 || area > 26) return "";
        return AreaName(course == 2, set1, area, round);
    }
    if (gameType == kGameCpuBattle && (course == 1 || course == 3)) {
        if (round < 0 || round > 9) return "";
        // The course picks the pair and the set picks within it: course 3 with the other set and
        // round 9 gives "cf10".
        const char* prefix = course == 1 ? (set1 ? "co" : "cn") : (set1 ? "cf" : "ce");
        return Numbered(prefix, round + 1);
    }
    if (gameType == kGame2PBattle && (course == 1 || course == 3)) {
        if (vsNumber < 0 || vsNumber > 15) return "";
        return Numbered(set1 ? "vt" : "vs", vsNumber + 1);
    }
    if (level < 0 || level > 4 || round < 0 || round > 4) return "";
    return ChallengeName(level, round);
}

std::unique_ptr<CRoundMap> LoadMapFile(KezArc& archive, const char* name) {
    char entry[64];
    std::snprintf(entry, sizeof entry, "%s.map", name);
    // Asking for the size first lets the report tell an absent entry from one that fails to load.
    if (archive.GetSize(entry) < 0) {
        KezErrorReportF(kSource, __LINE__, "round map %s is not in the archive\n", entry);
        return nullptr;
    }
    void* bytes = nullptr;
    if (!archive.Load(entry, &bytes, 0, 0)) {
        KezErrorReportF(kSource, __LINE__, "round map %s could not be read\n", entry);
        return nullptr;
    }
    const int64_t size = archive.GetSize(entry);
    std::unique_ptr<CRoundMap> map =
        CRoundMap::FromMemory(name, static_cast<const uint8_t*>(bytes), static_cast<size_t>(size));
    // Freed whether or not the check passed; the map holds its own copy.
    std::free(bytes);
    return map;
}

std::unique_ptr<CRoundMap> OpenRoundMap(KezArc& archive, int anotherSet, int gameType, int course, int area,
                                        int round, int level) {
    const bool drawsBoard = gameType == kGame2PBattle && (course == 1 || course == 3);
    // Scales a 15-bit draw to 0-15: 20000 gives 320000 >> 15 = 9. Other rounds do not call Random
    // here, so their random sequence is not moved on by the choice of map.
    const int vsNumber = drawsBoard ? (16 * Random()) >> 15 : 0;
    const std::string name = RoundMapName(anotherSet, gameType, course, area, round, level, vsNumber);
    if (name.empty()) {
        KezErrorReportF(kSource, __LINE__, "no round map for type %d course %d area %d round %d level %d\n",
                        gameType, course, area, round, level);
        return nullptr;
    }
    return LoadMapFile(archive, name.c_str());
}
