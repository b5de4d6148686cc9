// The whole life of an application object: pre-initialisation, creation, message loop, destruction.
#pragma once

class CAppBase;

// The module instance handle given to KezRunApplication, for the window and the game's start-up.
extern void* g_kezInstance;

// PreInit, Create and Run in turn as long as each succeeds; Destroy in every case. The timer
// resolution is raised to 1 ms (or the system's minimum) for the run.
void KezRunApplication(CAppBase* app, void* instance);
