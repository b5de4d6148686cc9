// What the match asks of its presentation while the rules run: the art it loads for a round
// (border frame, stage background, character pictures and voices), the drawing it runs at fixed
// points of every update, and the character's intro cut-in before a CPU round.
//
// The rules call these in the order the update fixes; the drawing's own animation state (frame
// timers, particles, which may draw Random) advances inside them, so the game's view must run in
// every update, headless runs included: a run without a screen queues draw orders and never
// flushes them. The game's view is CGameMatchView. This base class is the rules alone, for the
// tests of the rules: it loads nothing, draws nothing, puts the actors' requests in force and
// ends every cut-in at once.
#pragma once

class CPlayerField;
class CShooter;

class CMatchView {
public:
    virtual ~CMatchView() = default;

    // Loads, 1/0; a 0 fails the round's set-up.
    virtual int BindFrame(CPlayerField& field);
    virtual int SetupStageBG(int position);
    // The character's pictures, then its sounds.
    virtual int LoadCharacter(CShooter& shooter);

    // The field's drawing, at steps 10, 12 and 13 of its update.
    virtual void DrawPool(CPlayerField& field);
    virtual void DrawStageFrame(CPlayerField& field);
    virtual void DrawCellsAndBacking(CPlayerField& field);

    // The player's side: launcher, bubbles, the two actors (which take their requested states
    // here), sprite effects, hurry countdown and particle pools.
    virtual void DrawSide(CShooter& shooter);

    virtual void DrawStageBG();
    virtual void DrawRoundLabel();
    virtual void DrawScore(CShooter& shooter);
    virtual void DrawAttackStock(CShooter& shooter);
    virtual void DrawBattleWinCounters();
    virtual void DrawMatchPointMarks();

    // Plays the shooter's intro; its end raises the stage's intro count and clears the
    // shooter's intro-running word.
    virtual void StartIntroCutIn(CShooter& shooter);
};

// The view in use: the base view until SetMatchView installs another (null restores it).
CMatchView& MatchView();
void SetMatchView(CMatchView* view);
