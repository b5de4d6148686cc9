// The game's view of a match: everything the match draws and loads. The border frames and the
// stage backgrounds, the playfield's cells, objects and backing, the player's side with its
// character, the HUD and the intro cut-in.
//
// Headless runs use this view too, over the recording 3D device, so that the drawing's animation
// state and its draws of Random advance as they do in the game; they queue and never flush.
#pragma once

#include "src/play/CMatchView.h"

class CGameMatchView final : public CMatchView {
public:
    int BindFrame(CPlayerField& field) override;
    int SetupStageBG(int position) override;
    int LoadCharacter(CShooter& shooter) override;

    void DrawPool(CPlayerField& field) override;
    void DrawStageFrame(CPlayerField& field) override;
    void DrawCellsAndBacking(CPlayerField& field) override;
    void DrawSide(CShooter& shooter) override;

    void DrawStageBG() override;
    void DrawRoundLabel() override;
    void DrawScore(CShooter& shooter) override;
    void DrawAttackStock(CShooter& shooter) override;
    void DrawBattleWinCounters() override;
    void DrawMatchPointMarks() override;

    void StartIntroCutIn(CShooter& shooter) override;
};

// The start-up installs it with SetMatchView(&g_gameMatchView).
extern CGameMatchView g_gameMatchView;
