// The computer player: each frame it gives three virtual keys (fire, turn left, turn right) for
// its shooter. To choose a shot it sweeps the launcher's range, flying each angle with the real
// flight rules in simulation, and keeps the best landing beside matching bubbles and a fallback;
// its character's level sets its speed, preferences, aiming error and hesitation.
#pragma once

#include <cstdint>

class CShooter;

// Output bits of one frame.
enum : int32_t {
    kCpuFire = 0x1,
    kCpuLeft = 0x10,
    kCpuRight = 0x100,
};

enum : int32_t {
    kCpuBegin = 0,
    kCpuSearch = 1,
    kCpuChoose = 2,
    kCpuTurn = 3,
    kCpuFireDelay = 4,
    kCpuWait = 5,
};

struct CpuLevel {
    uint8_t anglesPerFrame;
    uint8_t fallbackCriterion;  // 0 rightmost landing column, 1 highest landing row
    uint8_t matchCriterion;     // 0 lowest landing row, 1 highest
    uint8_t noiseMode;          // 0 none, 1 small, 2 large
    uint8_t fireDelay;          // frames
};

// The level of a character (0-9) for a board whose lowest occupied row is lowestRow.
const CpuLevel& CpuLevelFor(int character, int lowestRow);

constexpr int32_t kCpuAngleStep = 8192;

class CCpuPlayer {
public:
    struct Landing {
        int16_t column = 0, row = 0;
    };
    struct Best {
        int32_t angle = 0;
        Landing landing;
        int32_t count = 0;  // matching neighbours; the fallback keeps none
    };

    int32_t state = kCpuBegin;
    CShooter* shooter = nullptr;
    int32_t output = 0;
    int32_t anglesLeft = 0;
    const CpuLevel* level = nullptr;
    int32_t angle = 0;  // the sweep position while searching, then the target
    int32_t fireDelay = 0;
    Landing candidate;
    int32_t candidateCount = 0;
    Best fallback;
    Best match;

    // The controller of the shooter's player index, bound to it and set to begin.
    static CCpuPlayer* Attach(CShooter* shooter);
    // This frame's output bits.
    int32_t Update();

    void BeginTurn();
    void InitFallbackBest();
    void InitMatchBest();
    // 1 once every angle has been tried.
    int SearchAngles();
    void AddAimNoise();
    void ConsiderFallback();
    void TakeFallback();
    void ConsiderMatch();
    void TakeMatch();
    void ConsiderBombTouch() { ConsiderMatch(); }

private:
    void SimulateAngle();
};

extern CCpuPlayer g_cpuPlayer[2];

// The input word that a CPU's output stands for.
uint32_t CpuOutputToInput(int32_t output);
