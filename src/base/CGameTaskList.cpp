/*
 * Defines the run's one task list, which deletes its tasks when destroyed.
 */
#include "src/base/CGameTaskList.h"

CGameTaskList g_gameTaskList;

CGameTaskList::~CGameTaskList() {
    DeleteAll();
}
