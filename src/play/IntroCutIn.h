// The computer's character makes its entrance before a CPU BATTLE round: a task on the game task
// list plays the character's own short sequence with its voice while the side drawing leaves
// the character to it. The sequence waits until the stage allows input; its end raises the
// stage's intro count, which lets the CPU begin and the start banner come. One cut-in plays at a
// time: starting another retires the one before.
#pragma once

class CShooter;

enum : int { kCutInPriority = 256 };

// One step: init sets the sequence up; a frame call while input is not allowed does nothing;
// otherwise it draws the current frame, plays its cues and advances. 1 on the frame the
// sequence ends (the intro count is then raised), else 0.
int IntroCutInStep(CShooter& shooter, int init);

// The frame calls (with input allowed) a character's sequence takes, the last included.
int IntroCutInLength(int character);
