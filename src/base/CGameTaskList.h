// The game's task list: one instance for the whole run, 136 bytes of work per task.
#pragma once

#include "kezlib/CKezTaskList.h"

class CGameTaskList : public CKezTaskList {
public:
    static constexpr int32_t kWorkSize = 136;
    CGameTaskList() : CKezTaskList(kWorkSize) {}
    ~CGameTaskList() override;
};

extern CGameTaskList g_gameTaskList;
