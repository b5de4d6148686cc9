// Drawing a character's frame for a shooter: the part is cut at its source's own size and placed
// by its foot, on the character's slots of the shooter's side. (x, y) is a position as player 1
// sees it (1/16 px from the screen centre): for player 2 the x is turned over to its side of the
// screen and the picture mirrored, unless mirror is false.
#pragma once

#include "src/base/GrpSystem.h"

struct ActorFrame;
class CShooter;

// The layer is layerOffset + 120. The part drawn is left in *part; with keepAlpha its alpha is
// the caller's, else 128.
void DrawCharacterPart(const CShooter& shooter, const ActorFrame& frame, SpritePart* part, int x, int y,
                       int layerOffset, bool mirror = true, bool keepAlpha = false);
// The same, cut to the screen rows topRow .. bottomRow - 1; nothing when no row is left.
void DrawCharacterPartClipped(const CShooter& shooter, const ActorFrame& frame, SpritePart* part, int x,
                              int y, int layerOffset, int topRow, int bottomRow, bool mirror = true,
                              bool keepAlpha = false);

// The same turned by angle (20-bit units) about its centre.
void DrawCharacterPartRot(const CShooter& shooter, const ActorFrame& frame, SpritePart* part, int x, int y,
                          int angle, int layerOffset, bool keepAlpha = false);

// Where a shooter's actor stands, as player 1 sees it: actor 0 left of the launcher, actor 1
// right of it, feet on the launcher's line.
void ActorPlace(const CShooter& shooter, int actor, int* x, int* y);

// The side's layer L as layerOffset for DrawCharacterPart.
constexpr int kCharacterLayerBase = 120;
