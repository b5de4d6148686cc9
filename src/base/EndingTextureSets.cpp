// The closing sets: the all-clear texts, the game-over screen and the ending.
#include "src/base/GameBuild.h"
#include "src/base/GrpSystem.h"
#include "src/base/TextureSetItems.h"

const char* const EndingPictureNames[kEndingCount] = {
    "eddemo9", "eddemo5", "eddemo1", "eddemo0", "eddemo3", "eddemo4", "eddemo2", "eddemo6", "eddemo7",
    "eddemo8", "eddemoe", "eddemob", "eddemog", "eddemof", "eddemod", "eddemoc", "eddemoa",
};

namespace {

constexpr TextureSetItem kCongrats[] = {
    Run(670, "congra0g_0", 0, 2),
    Run(673, "congra0g_1", 0, 2),
    Run(676, "congra0g_2", 0, 2),
};
// The 16-bit build has no glow to draw: only the title and the banner, three slots higher.
constexpr TextureSetItem kCongrats16[] = {
    Run(673, "congra0g_0", 0, 2),
    Run(676, "congra0g_1", 0, 2),
};

constexpr TextureSetItem kGameOver[] = {
    SixPiece(0, "over0_", kNoKey), Run(6, "overa00_0_", 0, 2),   Run(9, "overa00_0s_", 0, 2, kNoKey),
    One(12, "overb00_0"),          One(13, "overb00_1", kNoKey), One(14, "overb01_0"),
    One(15, "overb01_1", kNoKey),  One(16, "overb02_0"),         One(17, "overb02_1", kNoKey),
    One(18, "overb03_0"),          One(19, "overb03_1", kNoKey), One(20, "overb04_0"),
    One(21, "overb04_1", kNoKey),  One(22, "overb05_0"),         One(23, "overb05_1", kNoKey),
    One(24, "overb06_0"),          One(25, "overb06_1", kNoKey), One(26, "overb07_0"),
    One(27, "overb07_1", kNoKey),  One(28, "overs00"),           One(29, "overs00_a", kNoKey),
};

// Behind the ending picture: its font, the logo and the closing comment.
constexpr TextureSetItem kEndingTail[] = {Run(6, "edfont_", 0, 9), One(16, "tlogo02_ed"), One(17, "ed_com")};

constexpr int kEndingStageFirstSlot = 18;
constexpr int kEndingStageSlots = 25;
// The CPU BATTLE endings' pictures have six pieces, the 1P PUZZLE endings' four.
constexpr int kSixPieceEndings = 10;

}  // namespace

TextureSet CongratsTextureSet() {
    return GameIs16Bit() ? ItemsSet({kCongrats16}) : ItemsSet({kCongrats});
}

TextureSet GameOverTextureSet() {
    return ItemsSet({kGameOver});
}

TextureSet EndingTextureSet(int ending) {
    if (ending < 0 || ending >= kEndingCount) return {};
    const std::string picture = std::string(EndingPictureNames[ending]) + "_";
    const TextureSetItem pieces[] = {Run(0, picture.c_str(), 0, ending < kSixPieceEndings ? 5 : 3, kNoKey)};
    return ItemsSet({pieces, kEndingTail});
}

int LoadCongratsTextures() {
    return LoadTextureSet(CongratsTextureSet());
}

int LoadGameOverTextures() {
    return LoadTextureSetAndTouch(GameOverTextureSet());
}

int LoadEndingTextures(int ending, int count, const int* stages, StageBgLoader loadStage) {
    const TextureSet set = EndingTextureSet(ending);
    if (set.empty() || !LoadTextureSet(set)) return 0;
    for (int i = 0; i < count; ++i)
        if (!stages || !loadStage || !loadStage(stages[i], kEndingStageFirstSlot + kEndingStageSlots * i))
            return 0;
    GrpTouchTextures();
    return 1;
}
