// The ranking pages of the attract sequence: two tables shown from the title, each for 301
// frames unless OK ends the set. They run in the option screen (modes 2 and 3).
#pragma once

// set 0: "1P PUZZLE   NORMAL" then "1P PUZZLE   CLASSIC"; set 1: "CPU BATTLE  NORMAL" then
// "CPU BATTLE  EXPERT". init 1 sets up (0); init 0 runs a frame: 1 when the pages are done.
int RunRankingDisplay(int set, int init);
