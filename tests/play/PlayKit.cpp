/*
 * Turns readable board rows into round map bytes, and prepares and steps the global stage and
 * fields without a running game. MapBuilder gathers the sections in any order; Build joins them in
 * the fixed order of the map format and Load parses the result. ResetMatch has to come before
 * SetUpField, since it wipes the stage and fields that SetUpField fills, and SetUpField picks the
 * layout from the stage's game type. StepField then advances one field by one update.
 */
#include "PlayKit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "src/play/CellKind.h"

namespace playkit {

int KindOfChar(char c) {
    // A colour's position here is its kind, so 'r' gives 4. Case matters: 'p' is colour 7 while
    // 'P' is the piercing bubble.
    static const char kColours[] = "kbgorwyp";
    switch (c) {
        case '.':
            return kKindEmpty;
        case '@':
            return kKindColourBomb;
        case 'S':
            return kKindSpecial;
        case 'T':
            return kKindColourTake;
        case 'P':
            return kKindPiercing;
        case 'Q':
            return kKindQuadBlock;
        case '#':
            return kKindCeilingBlock;
        case 'D':
            return kKindBottomPop;
        case 'U':
            return kKindStepUp;
        case 'V':
            return kKindStepDown;
        case 'x':
            return kKindOutside;
        case '*':
            return kKindRandomColour;
        default:
            break;
    }
    if (c >= '0' && c <= '7') return kKindGiantPartFirst + (c - '0');
    for (int i = 0; i < 8; ++i) {
        if (kColours[i] == c) return i;
    }
    std::abort();  // a typo in a test board
}

MapBuilder::MapBuilder(int variant)
    : header_(static_cast<uint8_t>(variant & 3)), width_(CRoundMap::ColumnsOfVariant(variant)) {
    if (width_ == 0) width_ = 8;  // a header without a grid: sections sized as for 8 columns
    board_.assign(12 * width_, kKindEmpty);
    // Each of the 12 rows has two bit rows with one bit per half cell, rounded up to bytes: at
    // width 8 that is 2 bytes per bit row and 48 in all.
    masks_.assign(24 * ((2 * width_ + 7) / 8), 0);
}

MapBuilder& MapBuilder::Header(uint8_t header) {
    header_ = header;
    return *this;
}

MapBuilder& MapBuilder::MovingLines(int mode) {
    // The mode replaces the top two bits and keeps the low six, so it also overwrites the top bits
    // set by an earlier SpecialStage.
    header_ = static_cast<uint8_t>((header_ & 0x3F) | (mode << 6));
    return *this;
}

MapBuilder& MapBuilder::SpecialStage(int stage) {
    // The variant stays in bits 0-1 and the stage goes into bits 2-5, so 0 to 15 fit. Stage 3 on
    // variant 2 gives 0xC0 | 0x0C | 2 = 0xCE.
    header_ = static_cast<uint8_t>((header_ & 3) | 0xC0 | (stage << 2));
    return *this;
}

MapBuilder& MapBuilder::Sequence(std::initializer_list<uint8_t> records) {
    sequence_.assign(records);
    hasSequence_ = true;
    return *this;
}

MapBuilder& MapBuilder::Rows(std::initializer_list<const char*> rows) {
    int r = 0;
    for (const char* text : rows) {
        // A shifted row leaves its first byte unused, so its cell 0 is stored in byte 1 and at
        // width 8 only seven cells fit.
        const int skip = r % 2 == 0 ? 1 : 0;
        int c = 0;
        for (const char* p = text; *p; ++p) {
            if (*p == ' ') continue;
            if (c + skip >= width_) std::abort();  // row longer than the grid
            board_[r * width_ + c + skip] = static_cast<uint8_t>(KindOfChar(*p));
            ++c;
        }
        ++r;
    }
    return *this;
}

MapBuilder& MapBuilder::Byte(int row, int byte, uint8_t value) {
    board_[row * width_ + byte] = value;
    return *this;
}

MapBuilder& MapBuilder::Positions(int start, std::initializer_list<int> values) {
    start_ = start;
    positions_.assign(values);
    return *this;
}

MapBuilder& MapBuilder::Quarter(int column, int row, int quarter) {
    const int b = (2 * width_ + 7) / 8;
    // h counts half cells from the left, with even rows starting half a cell in. Column 3, row 1,
    // quarter 2 at width 8 gives h = 6 in the lower bit row: byte 2 * 2 * 1 + 2 = 6, bit 0x02.
    const int h = (row % 2 == 0 ? 2 * column + 1 : 2 * column) + (quarter & 1);
    uint8_t* bitRow = masks_.data() + 2 * b * row + (quarter >= 2 ? b : 0);
    bitRow[h / 8] |= static_cast<uint8_t>(0x80 >> (h % 8));
    return *this;
}

MapBuilder& MapBuilder::Special(int column, int row, int kind) {
    specials_.push_back(static_cast<uint8_t>(column));
    specials_.push_back(static_cast<uint8_t>(row));
    specials_.push_back(static_cast<uint8_t>(kind));
    return *this;
}

std::vector<uint8_t> MapBuilder::Build() const {
    std::vector<uint8_t> out{header_, static_cast<uint8_t>(hasSequence_ ? 1 : 0)};
    if (hasSequence_) {
        out.insert(out.end(), sequence_.begin(), sequence_.end());
        out.push_back(3);
    }
    out.push_back(0);
    out.push_back(0);
    out.insert(out.end(), board_.begin(), board_.end());
    out.push_back(static_cast<uint8_t>(positions_.size()));
    // The start byte exists only when there are positions; an empty list is just its zero count.
    // Values follow high byte first, so 300 becomes 1, 44.
    if (!positions_.empty()) {
        out.push_back(static_cast<uint8_t>(start_));
        for (int v : positions_) {
            out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
            out.push_back(static_cast<uint8_t>(v & 0xFF));
        }
    }
    out.push_back(0);
    out.push_back(0);
    out.insert(out.end(), masks_.begin(), masks_.end());
    out.push_back(static_cast<uint8_t>(specials_.size() / 3));
    out.insert(out.end(), specials_.begin(), specials_.end());
    return out;
}

std::unique_ptr<CRoundMap> MapBuilder::Load() const {
    const std::vector<uint8_t> bytes = Build();
    return CRoundMap::FromMemory("test", bytes.data(), bytes.size());
}

int RandomDrawCounter::Draws() const {
    const uint16_t now = GetRandomState();
    // The count is found by replaying from the start state until the current one comes up again.
    // The loop ends on that state, so counting does not disturb the sequence the test is using.
    SeedRandom(start_);
    int n = 0;
    while (GetRandomState() != now) {
        Random();
        ++n;
    }
    return n;
}

int RecordingEvents::CountSound(int id) const {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), id));
}

int RecordingEvents::CountEffect(int id) const {
    return static_cast<int>(
        std::count_if(effects.begin(), effects.end(), [id](const EffectRecord& e) { return e.id == id; }));
}

std::vector<int> RecordingEvents::EffectIds() const {
    std::vector<int> ids;
    for (const EffectRecord& e : effects) ids.push_back(e.id);
    return ids;
}

void ResetMatch(int gameType, int course) {
    g_stage = CStage{};
    g_stage.gameType = gameType;
    g_stage.course = course;
    // The whole record is replaced, so a shooter link or anything else a test puts in a field has
    // to be set after this call.
    for (CPlayerField& f : g_playerField) f = CPlayerField{};
    g_lastShotKind = -1;
}

int SetUpField(int player, const CRoundMap* map) {
    CPlayerField& field = g_playerField[player];
    const int type = g_stage.gameType;
    // Without a map the variant is read from field 0, so player 0 has to be set up first.
    const int variant = map ? map->GetVariant() : g_playerField[0].grid.variant;
    field.player = player;
    field.width = CRoundMap::ColumnsOfVariant(variant);
    field.height = 13;
    static constexpr int16_t kPuzzleOriginX[3] = {-4336, -2800, -2032};
    if (IsBattleType(type)) {
        field.originX = player == 0 ? -4608 : 512;
    } else {
        field.originX = type == kGameChallenge ? -2032 : kPuzzleOriginX[variant];
    }
    field.originY = -2944;
    g_stage.boardVariant = variant;
    field.pool.Reset(&field);
    return field.grid.Setup(&field, variant, map);
}

void StepField(CPlayerField& field) {
    field.walls.Clear();
    // Cleared at the start of a step and raised only when the countdown goes from 1 to 0, so
    // StepShotRules sees the flag in a single step. A countdown of 3 raises it on the third call,
    // and one at 0 stays idle.
    field.resolveFlag = 0;
    if (field.resolveCountdown && --field.resolveCountdown == 0) field.resolveFlag = 1;
    field.StepShotRules();
    field.grid.UpdateCellMotion();
}

}  // namespace playkit
