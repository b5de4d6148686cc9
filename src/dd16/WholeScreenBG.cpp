/*
 * Picks the name of a full-screen picture from tables, loads it into a texture slot and draws it
 * as one sprite. Two paths run side by side. The match path turns the stage record into a name and
 * uses one fixed slot, while the stage path turns a position into a background number and notes
 * the slot that number was loaded into. The draw functions load nothing, so a load has to come
 * first, and on the stage path s_stageSlots and s_currentStage carry the result from selection to
 * drawing. WholeScreenBGPictureNames walks the same tables, so a name added to them appears in its
 * list as well.
 */
#include "src/dd16/WholeScreenBG.h"

#include <array>
#include <cstdlib>
#include <set>

#include "kezlib/KezReport.h"
#include "src/base/GrpSystem.h"
#include "src/play/CStage.h"
#include "src/play/StageBG.h"

namespace {

constexpr const char* kSource = "src\\WholeScreenBG";
// These sizes are loop bounds, range checks and divisors as well as array lengths. A table given
// fewer names than its length would still compile and hold null pointers at its end.
constexpr int kAreas = 27, kRounds = 5, kVersus = 10, kChallenge = 27;
constexpr KezRect kWholeScreen{0, 0, 640, 480};

using AreaTable = std::array<std::array<const char*, kRounds>, kAreas>;

// Course 0 is looked up by round alone; the area plays no part.
constexpr std::array<const char*, kRounds> kPractice = {"bgt_a_1", "bgt_a_2", "bgt_a_3", "bgt_a_4",
                                                        "bgt_a_5"};
constexpr std::array<const char*, kRounds> kPracticeAnother = {"bgt_a_4", "bgt_a_1", "bgt_a_1u", "bgt_a_4",
                                                               "bgt_a_5"};

// Rows are areas 0 to 26 and columns are rounds 0 to 4; many rounds borrow a "bg_" picture that
// course 1 uses too.
constexpr AreaTable kCourse2 = {{
    {"bgc_a_1", "bg_u_1", "bgc_a_2", "bg_u_3", "bg_u_1"},
    {"bg_p_5", "bgc_b_1", "bgc_b_2", "bgc_b_3", "bg_p_1"},
    {"bgc_c_1", "bg_x_2", "bg_x_3", "bgc_c_2", "bgc_c_3"},
    {"bg_b_1", "bgc_d_1", "bg_b_3", "bgc_d_2", "bgc_d_3"},
    {"bgc_e_1", "bg_s_1", "bg_s_3", "bgc_e_2", "bg_s_5"},
    {"bg_m_1", "bg_m_2", "bg_m_3", "bgc_f_1", "bgc_f_2"},
    {"bgc_g_1", "bg_z_2", "bg_z_3", "bgc_g_2", "bg_z_5"},
    {"bg_v_1", "bgc_h_1", "bg_v_3", "bg_v_4", "bg_v_5"},
    {"bg_g_2", "bg_g_2", "bg_g_2", "bg_g_2", "bgc_i_1"},
    {"bg_w_1", "bgc_j_1", "bg_w_3", "bgc_j_2", "bg_w_5"},
    {"bg_q_1", "bg_q_2", "bg_q_3", "bgc_k_1", "bg_q_5"},
    {"bgc_l_1", "bg_e_2", "bg_e_3", "bgc_l_2", "bgc_l_3"},
    {"bg_y_1", "bgc_m_1", "bg_y_3", "bg_y_1", "bg_y_5"},
    {"bgc_n_1", "bg_t_2", "bgc_n_2", "bg_t_4", "bgc_n_3"},
    {"bg_o_5", "bg_o_1", "bg_o_2", "bg_o_1", "bg_o_5"},
    {"bg_d_1", "bg_d_2", "bg_d_3", "bgc_p_1", "bg_d_5"},
    {"bg_k_1", "bgc_q_1", "bg_k_3", "bgc_q_2", "bg_k_5"},
    {"bg_f_3", "bg_f_3", "bg_f_3", "bg_f_3", "bg_f_1"},
    {"bg_r_1", "bg_r_1", "bg_r_1", "bg_r_1", "bgc_s_1"},
    {"bg_n_4", "bgc_t_1", "bg_n_3", "bg_n_4", "bg_n_5"},
    {"bg_0_1", "bgc_u_1", "bg_0_3", "bgc_u_2", "bgc_u_3"},
    {"bgc_v_1", "bg_a_2", "bg_a_3", "bgc_v_2", "bgc_v_3"},
    {"bg_j_2", "bg_j_2", "bg_j_2", "bg_j_2", "bg_j_5"},
    {"bgc_x_1", "bg_h_2", "bg_h_3", "bg_h_4", "bg_h_5"},
    {"bgc_y_1", "bg_c_2", "bg_c_3", "bg_c_4", "bg_c_5"},
    {"bg_l_1", "bg_l_2", "bg_l_3", "bgc_z_1", "bg_l_5"},
    {"bgc_0_1", "bgc_0_2", "bgc_0_3", "bgc_0_4", "bgc_0_5"},
}};

// The alternate set of course 1 follows no rule and is written out in full, unlike the normal set,
// whose names Course1Picture builds.
constexpr AreaTable kCourse1Another = {{
    {"bg_a_4", "bgc_v_3", "bg_a_4", "bg_a_2", "bg_a_3"},
    {"bg_b_1", "bg_b_4", "bg_b_4", "bg_b_3", "bgc_d_2"},
    {"bg_c_2", "bg_c_3", "bg_c_4", "bgu_c_1", "bgu_c_2"},
    {"bgu_d_1", "bgu_d_2", "bg_d_1", "bgu_d_3", "bg_d_3"},
    {"bg_e_2", "bg_e_3", "bgc_l_2", "bg_e_5", "bg_e_1"},
    {"bg_f_1", "bg_f_2", "bg_f_3", "bg_f_2", "bg_f_3"},
    {"bg_g_3", "bg_g_3", "bg_g_2", "bg_g_3", "bg_g_2"},
    {"bgu_h_1", "bgu_h_2", "bg_h_2", "bg_h_3", "bg_h_4"},
    {"bg_i_5", "bgu_i_1", "bg_i_2", "bgu_i_1", "bg_i_2"},
    {"bg_j_1", "bg_j_2", "bg_j_2", "bg_j_1", "bg_j_1"},
    {"bg_k_4", "bgu_k_1", "bg_k_1", "bgu_k_2", "bg_k_3"},
    {"bgu_l_1", "bgu_l_2", "bg_l_3", "bg_l_5", "bgu_l_3"},
    {"bgu_m_1", "bgu_m_2", "bg_m_4", "bg_m_3", "bg_m_2"},
    {"bg_n_4", "bg_n_2", "bg_n_3", "bg_n_4", "bg_n_2"},
    {"bgu_o_1", "bg_o_3", "bg_o_4", "bg_o_1", "bg_o_4"},
    {"bg_p_5", "bg_p_5", "bg_p_1", "bg_p_1", "bg_p_1"},
    {"bgu_q_1", "bgu_q_2", "bg_q_1", "bgu_q_3", "bg_q_3"},
    {"bg_r_4", "bg_r_4", "bg_r_1", "bg_r_4", "bg_r_1"},
    {"bg_s_5", "bgu_s_1", "bg_s_3", "bg_s_5", "bg_s_1"},
    {"bg_t_3", "bg_t_1", "bg_t_2", "bg_t_3", "bg_t_4"},
    {"bg_u_2", "bg_u_4", "bg_u_3", "bg_u_1", "bgc_a_1"},
    {"bg_v_2", "bg_v_3", "bg_v_4", "bgu_v_1", "bgu_v_2"},
    {"bg_w_1", "bgc_j_1", "bg_w_3", "bgc_j_2", "bg_w_5"},
    {"bgu_x_1", "bg_x_2", "bg_x_3", "bgc_c_2", "bgc_c_3"},
    {"bg_y_1", "bgc_m_1", "bg_y_3", "bg_y_1", "bgc_m_1"},
    {"bgu_z_1", "bgc_g_1", "bg_z_2", "bg_z_3", "bg_z_4"},
    {"bg_0_1", "bgc_u_1", "bg_0_3", "bgc_u_2", "bgc_u_3"},
}};

// Course 2 in the alternate round set differs in one round.
constexpr int kCourse2AnotherArea = 14, kCourse2AnotherRound = 0;
// Replaces "bg_o_5", the first entry of row 14 in kCourse2.
constexpr const char* kCourse2AnotherPicture = "bg_o_2";

constexpr std::array<const char*, kVersus> kVersusTable = {"bg_vs_1", "bg_vs_2", "bg_vs_3", "bg_vs_4",
                                                           "bg_vs_5", "bg_vs_6", "bg_vs_7", "bg_vs_8",
                                                           "bg_vs_9", "bg_vs_10"};

constexpr std::array<const char*, kChallenge> kChallengeTable = {
    "bg_a_2", "bg_b_3", "bg_c_2", "bg_d_1", "bg_e_2", "bg_f_3", "bg_g_2", "bg_h_3", "bg_i_2",
    "bg_j_2", "bg_k_1", "bg_l_1", "bg_m_1", "bg_n_3", "bg_o_1", "bg_p_1", "bg_q_1", "bg_r_1",
    "bg_s_1", "bg_t_2", "bg_u_1", "bg_v_1", "bg_w_1", "bg_x_2", "bg_y_1", "bg_z_2", "bg_0_1"};

constexpr std::array<const char*, kStageBgCount> kStagePictures = {
    "bg_a", "bg_b", "bg_c", "bg_d", "bg_e", "bg_f", "bg_g", "bg_h", "bg_i", "bg_j",
    "bg_k", "bg_l", "bg_m", "bg_n", "bg_o", "bg_p", "bg_q", "bg_r", "bg_s", "bg_t",
    "bg_u", "bg_v", "bg_w", "bg_x", "bg_y", "bg_z", "bg_0", "bgc_0"};

// Course 1 follows a rule: "bg_" + the area's letter (a-z, 0 for the last area) + "_" + round + 1.
const char* Course1Picture(size_t area, size_t round) {
    // Built on the first call and kept until the program ends, so the pointers handed out stay
    // valid. Area 2, round 0 gives "bg_c_1"; area 26, round 4 gives "bg_0_5". Both indexes must
    // already be in range, as PuzzlePicture makes sure.
    static const auto names = [] {
        std::array<std::array<std::string, kRounds>, kAreas> n;
        for (size_t a = 0; a < kAreas; ++a)
            for (size_t r = 0; r < kRounds; ++r)
                n[a][r] = std::string("bg_") + (a < 26 ? static_cast<char>('a' + a) : '0') + "_" +
                          std::to_string(r + 1);
        return n;
    }();
    return names[area][round].c_str();
}

// Null means that the round or area lies outside the table. The round is tested first because each
// course indexes by it; the area is tested after course 0 has returned, so a practice round
// accepts any area value.
const char* PuzzlePicture(int anotherSet, int course, int area, int round) {
    if (round < 0 || round >= kRounds) return nullptr;
    const auto r = static_cast<size_t>(round);
    if (course == 0) return anotherSet ? kPracticeAnother[r] : kPractice[r];
    if (area < 0 || area >= kAreas) return nullptr;
    const auto a = static_cast<size_t>(area);
    if (course == 1) return anotherSet ? kCourse1Another[a][r] : Course1Picture(a, r);
    // Reached by each course other than 0 and 1, not just by course 2.
    if (anotherSet && area == kCourse2AnotherArea && round == kCourse2AnotherRound)
        return kCourse2AnotherPicture;
    return kCourse2[a][r];
}

// Slot each background number's picture was last loaded into, and the current number.
std::array<int16_t, kStageBgCount> s_stageSlots{};
int16_t s_currentStage = 0;

}  // namespace

const char* MatchBGPictureName(int anotherSet, int gameType, int course, int area, int round, int draw) {
    switch (gameType) {
        case kGame1PPuzzle:
            return PuzzlePicture(anotherSet, course, area, round);
        case kGameCpuBattle:
            return round >= 0 && round < kVersus ? kVersusTable[static_cast<size_t>(round)] : nullptr;
        case kGame2PBattle:
            // The remainder is taken before the absolute value, which keeps the index in 0..9 for
            // a negative draw too: -13 % 10 is -3 and picks entry 3. Taking abs first would
            // overflow on the smallest int.
            return kVersusTable[static_cast<size_t>(std::abs(draw % kVersus))];
        case kGameChallenge:
            return kChallengeTable[static_cast<size_t>(std::abs(draw % kChallenge))];
        default:
            return nullptr;
    }
}

int LoadMatchBG() {
    const CStage& s = g_stage;
    if (s.gameType < kGame1PPuzzle || s.gameType > kGameChallenge) return 1;
    // A decoration: the platform's generator, so that the replays' stream is untouched.
    const int draw = s.gameType == kGame2PBattle || s.gameType == kGameChallenge ? std::rand() : 0;
    // For the two game types that choose by round or area the draw is a plain 0, which their cases
    // do not read.
    const char* name = MatchBGPictureName(s.anotherSet, s.gameType, s.course, s.area, s.round, draw);
    if (!name) {
        KezErrorReportF(kSource, __LINE__,
                        "背景の画像がありません (種類 %d, コース %d, エリア %d, ラウンド %d)\n", s.gameType,
                        s.course, s.area, s.round);
        return 0;
    }
    return GrpLoadTexture(kMatchBGSlot, "", name, 0);
}

void DrawMatchBG() {
    // 320, 240 is the middle of the 640 x 480 source rectangle, so the picture covers the screen
    // exactly.
    GrpDrawSprite(320, 240, kMatchBGSlot, &kWholeScreen, kWholeScreenBGLayer);
}

const char* WholeScreenBGPictureName(int number) {
    return number >= 0 && number < kStageBgCount ? kStagePictures[static_cast<size_t>(number)] : nullptr;
}

// Loading and starting are separate switches, and a value other than 1 leaves its step out. A
// picture can be loaded ahead with doLoad alone and shown later with doStart alone, provided the
// position still yields the same number.
int SelectWholeScreenBG(int position, int slotBase, int doLoad, int doStart) {
    const int number = ChooseStageBG(position);
    if (number < 0) return 0;
    if (doLoad == 1) {
        // A failed load returns before either variable is written, so the old slot and the old
        // current number stay in force.
        if (!GrpLoadTexture(slotBase, "", kStagePictures[static_cast<size_t>(number)], 0)) return 0;
        s_stageSlots[static_cast<size_t>(number)] = static_cast<int16_t>(slotBase);
    }
    if (doStart == 1) s_currentStage = static_cast<int16_t>(number);
    return 1;
}

void DrawWholeScreenBG() {
    // The slot is looked up at each draw, so reloading the current number into another slot moves
    // the drawing there without a new start.
    GrpDrawSprite(320, 240, s_stageSlots[static_cast<size_t>(s_currentStage)], &kWholeScreen,
                  kWholeScreenBGLayer);
}

std::vector<std::string> WholeScreenBGPictureNames() {
    // The set drops the many repeats between tables and keeps the names in ascending order.
    std::set<std::string> names(kStagePictures.begin(), kStagePictures.end());
    // These loops must stay inside the tables: a null from PuzzlePicture would be turned into a
    // std::string, which is undefined. Course 0 ignores the area and so yields the same five names
    // 27 times, which the set absorbs.
    for (int anotherSet = 0; anotherSet < 2; ++anotherSet)
        for (int course = 0; course < 3; ++course)
            for (int area = 0; area < kAreas; ++area)
                for (int round = 0; round < kRounds; ++round)
                    names.insert(PuzzlePicture(anotherSet, course, area, round));
    names.insert(kVersusTable.begin(), kVersusTable.end());
    names.insert(kChallengeTable.begin(), kChallengeTable.end());
    return {names.begin(), names.end()};
}
