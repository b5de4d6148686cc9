/*
 * Connects the match's view calls to the field, shooter, stage and background drawing, mostly by
 * passing each call straight on. Its own decisions are few: the 16-bit build skips the stage
 * background, and two characters have an extra effect pool updated with their side. Some draw
 * calls also advance animation or motion, so they should run once per frame.
 */
#include "src/play/CGameMatchView.h"

#include "src/base/GameBuild.h"
#include "src/play/CPlayerField.h"
#include "src/play/CShooter.h"
#include "src/play/CStage.h"
#include "src/play/CharacterArt.h"
#include "src/play/MatchHud.h"
#include "src/play/StageBG.h"
#include "src/play/StageFrame.h"

CGameMatchView g_gameMatchView;

int CGameMatchView::BindFrame(CPlayerField& field) {
    return BindFieldFrame(field);
}

int CGameMatchView::SetupStageBG(int position) {
    // The 16-bit build shows a whole-screen picture per stage instead.
    return GameIs16Bit() ? 1 : ::SetupStageBG(position);
}

int CGameMatchView::LoadCharacter(CShooter& shooter) {
    // Sounds are loaded only after the images succeed, and the result is true only when both do.
    return LoadCharacterImages(shooter.player, shooter.character, shooter.alternateColours) &&
           LoadCharacterSounds(shooter.player, shooter.character);
}

void CGameMatchView::DrawPool(CPlayerField& field) {
    field.pool.Draw();
}

void CGameMatchView::DrawStageFrame(CPlayerField& field) {
    DrawFieldFrame(field);
}

void CGameMatchView::DrawCellsAndBacking(CPlayerField& field) {
    field.grid.DrawCells();
    field.DrawBacking();
}

void CGameMatchView::DrawSide(CShooter& shooter) {
    shooter.DrawSide();
    shooter.DrawSpriteEffects();
    shooter.DrawHurryCountdown();
    if (shooter.character == 5) shooter.UpdateEffectPool128();
    if (shooter.character == 8) shooter.UpdateEffectPool374();
}

void CGameMatchView::DrawStageBG() {
    if (!GameIs16Bit()) ::DrawStageBG();
}

void CGameMatchView::DrawRoundLabel() {
    g_stage.DrawRoundLabel();
}

void CGameMatchView::DrawScore(CShooter& shooter) {
    shooter.DrawScore();
}

void CGameMatchView::DrawAttackStock(CShooter& shooter) {
    shooter.DrawAttackStock();
}

void CGameMatchView::DrawBattleWinCounters() {
    ::DrawBattleWinCounters();
}

void CGameMatchView::DrawMatchPointMarks() {
    ::DrawMatchPointMarks();
}

void CGameMatchView::StartIntroCutIn(CShooter& shooter) {
    shooter.StartIntroCutIn();
}
