/*
 * Stands in for a real view: loads report success and draws do nothing, while actor requests and
 * intro bookkeeping still happen so that the rules can carry on. One pointer selects the view that
 * MatchView() hands out.
 */
#include "src/play/CMatchView.h"

#include "src/play/CShooter.h"
#include "src/play/CStage.h"

int CMatchView::BindFrame(CPlayerField&) {
    return 1;
}

int CMatchView::SetupStageBG(int) {
    return 1;
}

int CMatchView::LoadCharacter(CShooter&) {
    return 1;
}

void CMatchView::DrawPool(CPlayerField&) {}
void CMatchView::DrawStageFrame(CPlayerField&) {}
void CMatchView::DrawCellsAndBacking(CPlayerField&) {}

void CMatchView::DrawSide(CShooter& shooter) {
    shooter.ApplyActorRequests();
}

void CMatchView::DrawStageBG() {}
void CMatchView::DrawRoundLabel() {}
void CMatchView::DrawScore(CShooter&) {}
void CMatchView::DrawAttackStock(CShooter&) {}
void CMatchView::DrawBattleWinCounters() {}
void CMatchView::DrawMatchPointMarks() {}

void CMatchView::StartIntroCutIn(CShooter& shooter) {
    g_stage.introCount += 1;
    shooter.introRunning = 0;
    shooter.SetAnimState(0, kActorIdle);
}

namespace {
CMatchView s_baseView;
// Stays non-null, because SetMatchView swaps null for the base view. The installed view is not
// owned, so it must outlive its use.
CMatchView* s_view = &s_baseView;
}  // namespace

CMatchView& MatchView() {
    return *s_view;
}

void SetMatchView(CMatchView* view) {
    s_view = view ? view : &s_baseView;
}
