// The continue question as a task over the match: its phases and their lengths, the two covers,
// the answer on the last black frame, and who may answer.
#include <gtest/gtest.h>

#include "scene/SceneKit.h"
#include "src/screens/ContinueScreen.h"

namespace {

using namespace scenetest;

// Drives the continue task through its phases and reads the results from g_stage and from the draw
// log of the latest update. The helpers return -1 for something that was not drawn, which keeps it
// apart from a cover drawn with alpha 0.
struct ContinueTest : ScreenTest {
    void Start(int gameType) {
        // The game type must be set before the task runs, as it decides the length of the blackout
        // and who may answer. The answer is cleared so that one from an earlier run cannot pass
        // for a new one.
        g_stage.gameType = gameType;
        g_stage.continueAnswer = 0;
        StartContinueScreen();
    }
    // Through the dimming and the pause, and the first frame of the question.
    void ToQuestion() { Updates(31 + 6 + 1); }
    static bool Running() { return g_gameTaskList.GroupCount(kContinueTaskGroup) == 1; }
    static int CoverAlpha(int layer) {
        // Two covers on one layer also give -1, so a check on the alpha also checks that exactly
        // one was drawn.
        const auto covers = OnLayer(layer);
        return covers.size() == 1 ? AlphaOf(*covers[0]) : -1;
    }
    static bool QuestionShown() { return !OnLayer(kContinueTextLayer).empty(); }
    // The alpha of the YES and of the NO glyphs this frame.
    static std::pair<int, int> AnswerAlphas() {
        int yes = -1, no = -1;
        for (const DrawOrder* e : OnLayer(kContinueTextLayer)) {
            // Glyphs come either as point sprites or as quads with corners. Taking 12 from a
            // point's y gives a top edge comparable with a quad's, so one limit of 200 leaves out
            // the text above the answers, and x 290 then parts YES from NO.
            const bool point = e->command.kind == KEZ_SPRITE_POINT;
            const float x = point ? e->command.x : e->command.cornerX[0];
            const float top = point ? e->command.y - 12.0f : e->command.cornerY[0];
            if (top >= 200.0f) (x < 290.0f ? yes : no) = AlphaOf(*e);
        }
        return {yes, no};
    }
};

TEST_F(ContinueTest, PhasesTakeTheirFramesAndTheAnswerComesOnTheLastBlackFrame) {
    // The blackout's last count: 30 in 1P PUZZLE, 60 elsewhere.
    const struct {
        int gameType, last;
    } cases[] = {{kGame1PPuzzle, 30}, {kGameCpuBattle, 60}, {kGame2PBattle, 60}, {kGameChallenge, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gameType);
        Start(c.gameType);
        EXPECT_EQ(g_stage.continueOverlay, 1);
        // 31 updates of dimming and 6 of pause come before the question, which first shows on
        // update 38.
        for (int i = 0; i < 37; ++i) {
            Update({kOk1});  // held, and never a new press until the question
            ASSERT_FALSE(QuestionShown()) << "update " << i;
            ASSERT_EQ(CoverAlpha(kContinueBlackoutLayer), -1);
        }
        // Releasing OK here is what makes the next one a new press.
        Update();
        EXPECT_TRUE(QuestionShown());
        Update({kOk1});
        EXPECT_FALSE(QuestionShown()) << "the answering frame shows only the dim cover";
        // The blackout counts from 0 to its last value inclusive, so 30 takes 31 updates. The
        // answer stays 0 until the final one, when the cover is fully black.
        for (int i = 0; i < c.last; ++i) {
            Update();
            ASSERT_EQ(g_stage.continueAnswer, 0) << "blackout frame " << i;
        }
        Update();
        EXPECT_EQ(g_stage.continueAnswer, 1) << "the cursor starts on YES";
        EXPECT_EQ(CoverAlpha(kContinueBlackoutLayer), 128);
        EXPECT_EQ(g_stage.continueOverlay, 0);
        // The task is gone one update after it answers, which also lets the next case start with
        // none running.
        Update();
        EXPECT_FALSE(Running());
        EXPECT_TRUE(GrpDrawLog().empty());
    }
}

TEST_F(ContinueTest, CoversDimHalfwayThenBlackOut) {
    Start(kGameCpuBattle);
    Update();
    EXPECT_EQ(CoverAlpha(kContinueDimLayer), 0);
    // The count rises by 2 an update from 0, so update 16 has 30 and update 31 has 60, the full
    // dimming.
    Updates(15);
    EXPECT_EQ(CoverAlpha(kContinueDimLayer), 32) << "count 30: a quarter turn of the cosine";
    Updates(15);
    EXPECT_EQ(CoverAlpha(kContinueDimLayer), 64);
    Updates(6);
    EXPECT_EQ(CoverAlpha(kContinueDimLayer), 64) << "the pause keeps the dim cover";
    // This is update 38, the first frame of the question, and a new press is already taken on it.
    Update({kOk1});
    Update();
    EXPECT_EQ(CoverAlpha(kContinueBlackoutLayer), 0);
    EXPECT_EQ(CoverAlpha(kContinueDimLayer), 64);
    Updates(30);
    EXPECT_EQ(CoverAlpha(kContinueBlackoutLayer), 64);
}

TEST_F(ContinueTest, RightAndLeftMoveTheCursorWithOneSoundEach) {
    Start(kGame1PPuzzle);
    ToQuestion();
    EXPECT_EQ(AnswerAlphas(), std::make_pair(128, 64));
    Update({kRight1});
    EXPECT_EQ(continueCursor, kContinueNo);
    EXPECT_EQ(sounds.count(kSeCursor), 1u);
    EXPECT_EQ(AnswerAlphas(), std::make_pair(64, 128));
    // Lets go of Right, so that the next one is a new press and its silence comes from the cursor
    // being on NO already.
    Update();
    Update({kRight1});
    EXPECT_EQ(sounds.count(kSeCursor), 0u) << "already on NO";
    Update({kCancel1});
    EXPECT_TRUE(QuestionShown()) << "no cancel";
    Update({kOk1});
    // Counts 0 to 30 of the short blackout. An answer of 2 means NO.
    Updates(31);
    EXPECT_EQ(g_stage.continueAnswer, 2);
}

TEST_F(ContinueTest, InTwoPlayerBattleEitherPlayerAnswersAndYesWinsATie) {
    Start(kGame2PBattle);
    ToQuestion();
    Update({kRight2});
    EXPECT_EQ(continueCursor, kContinueNo) << "player 2 moves the cursor";
    // The cursor is on NO beforehand, so only the Left of player 2 winning over the Right of
    // player 1 can bring it to YES.
    Update({kRight1, kLeft2});
    EXPECT_EQ(continueCursor, kContinueYes);
    // Player 2 let go of Right in the update before, so this counts as a new press and moves the
    // cursor back to NO.
    Update({kRight2});
    Update({kOk2});
    Updates(61);
    EXPECT_EQ(g_stage.continueAnswer, 2) << "player 2 answered";
}

TEST_F(ContinueTest, OutsideTwoPlayerBattleOnlyPlayerOneAnswers) {
    Start(kGameCpuBattle);
    ToQuestion();
    // Had these keys counted, the cursor would be on NO and the question gone after the second
    // update.
    Update({kRight2});
    Update({kOk2});
    EXPECT_EQ(continueCursor, kContinueYes);
    EXPECT_TRUE(QuestionShown());
}

}  // namespace
