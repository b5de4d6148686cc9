// Round maps for every mode, course, area and round the game can ask for. Puzzle boards hang
// from a row of ceiling blocks (only those hold bubbles there); battle boards are 8 columns wide
// and hang from the ceiling line itself. Colours come in pairs and threes, so every board can be
// cleared. Each map is loaded back through the game's own reader before it is stored.
#include <cstdint>
#include <string>
#include <vector>

#include "src/play/CRoundMap.h"
#include "src/play/CellKind.h"
#include "tools/sampledata/SampleData.h"

namespace {

struct MapPlan {
    int variant = 2;
    bool ceilingBlocks = true;  // the puzzle types
    int rows = 4;               // bubble rows under row 0
    int colours = 4;
    int seed = 0;
};

// A small fixed generator of its own: the maps must not depend on the game's random state.
class Lcg {
public:
    explicit Lcg(uint32_t seed) : state_(seed * 2654435761u + 1) {}
    int Next(int n) {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<int>((state_ >> 16) % static_cast<uint32_t>(n));
    }

private:
    uint32_t state_;
};

std::vector<uint8_t> MakeMap(const MapPlan& plan) {
    const int w = CRoundMap::ColumnsOfVariant(plan.variant);
    std::vector<uint8_t> out{static_cast<uint8_t>(plan.variant), 0, 0, 0};
    std::vector<uint8_t> board(12 * w, kKindEmpty);
    Lcg lcg(plan.seed);
    static constexpr uint8_t kPalette[8] = {4, 1, 2, 6, 3, 7, 5, 0};
    const int offset = lcg.Next(8);
    for (int r = 0; r <= plan.rows && r < 12; ++r) {
        const bool shifted = r % 2 == 0;
        const int cells = shifted ? w - 1 : w;
        for (int c = 0; c < cells; ++c) {
            uint8_t kind;
            if (r == 0) {
                if (!plan.ceilingBlocks) continue;
                kind = kKindCeilingBlock;
            } else {
                // Runs of two or three of one colour, shifted a little from row to row.
                const int run = (c + r + offset) / (2 + (r + plan.seed) % 2);
                kind = kPalette[(run + r / 2 + offset) % plan.colours];
                if (lcg.Next(23) == 0) kind = kKindRandomColour;
            }
            board[r * w + c + (shifted ? 1 : 0)] = kind;
        }
    }
    out.insert(out.end(), board.begin(), board.end());
    out.insert(out.end(), {0, 0, 0});  // fixed launcher
    out.insert(out.end(), 24 * ((2 * w + 7) / 8), 0);
    out.push_back(0);  // no special cells
    return out;
}

MapPlan PlanFor(const std::string& name, int index) {
    MapPlan plan;
    plan.seed = index;
    const char first = name[0];
    // Area maps are two letters, or three with the "x" of the extra course.
    const bool areaMap = name.size() == 2 || (name.size() == 3 && first == 'x');
    if (name.rfind("cha_", 0) == 0) {
        // Challenge level 1-5: more rows and colours as the level rises.
        const int level = name[4] - '1';
        plan.rows = 3 + level;
        plan.colours = 3 + (level + 1) / 2;
    } else if (!areaMap && (first == 'v' || first == 'c')) {
        plan.ceilingBlocks = false;  // battles: row 0 itself holds
        plan.rows = 4 + index % 3;
        plan.colours = 4 + index % 2;
    } else if (!areaMap && first == 't') {
        plan.rows = 2 + index % 5;
        plan.colours = 3;
    } else {
        // Area maps: the board width changes with the area, the depth with the round.
        const bool extra = name.size() == 3;
        const char area = extra ? name[1] : name[0];
        const int a = area == '_' ? 26 : area - 'a';
        const char round = name.back();
        const int r = round >= '6' && round <= '9' ? round - '6' : (round == 'a' ? 4 : round - '1');
        plan.variant = a % 3;
        plan.rows = 3 + r + (extra ? 2 : 0);
        plan.colours = 3 + (a / 9) + (extra ? 1 : 0);
    }
    return plan;
}

void GenerateMaps(sampledata::SampleSet& set) {
    const std::vector<std::string>& names = RoundMapNames();
    for (size_t i = 0; i < names.size(); ++i) {
        std::vector<uint8_t> bytes = MakeMap(PlanFor(names[i], static_cast<int>(i)));
        if (!CRoundMap::FromMemory(names[i].c_str(), bytes.data(), bytes.size())) {
            set.Fail("round map " + names[i] + " does not load");
            continue;
        }
        set.AddData(names[i] + ".map", std::move(bytes));
    }
}

const sampledata::Registrar kMaps("maps", GenerateMaps);

}  // namespace
