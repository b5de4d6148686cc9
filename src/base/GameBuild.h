// Which of the two games this program is. `game` draws through the 3D device; `game2` composes
// its frames with 16-bit blits from low-resolution art, and some screens differ in stated ways.
// Each build's graphics front end answers for itself.
#pragma once

bool GameIs16Bit();
