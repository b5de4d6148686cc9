/*
 * Runs a CKezTaskList through Execute with small tasks and scene procedures that write to global
 * logs, then compares the logs with the expected order. A task logs the name held in its work
 * buffer and, for LoggingTask, returns the result held there, so a test sets up behaviour by
 * filling that buffer after AddTask. Tasks and scenes are plain functions without captures, so
 * they reach the list under test through g_list, which SetUp points at the fixture's own list. The
 * same SetUp empties the task log, and the scene fixture calls it before resetting its own
 * globals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kezlib/CKezTaskList.h"

namespace {

// What ran, in order. Tasks find their name and result in their work buffer.
std::vector<std::string> g_log;
struct TaskWork {
    char name[16];
    int32_t result;
};

TaskWork* Work(CKezTaskNode* node) { return static_cast<TaskWork*>(node->Work()); }

int32_t LoggingTask(CKezTaskNode* node, int32_t) {
    g_log.push_back(Work(node)->name);
    return Work(node)->result;
}

void LogDestroy(CKezTaskNode* node) { g_log.push_back(std::string("destroy ") + Work(node)->name); }

CKezTaskList* g_list = nullptr;

// Name and result are written after AddTask returns, which is early enough because a task first
// runs in a later Execute or later in the current pass. A failing ASSERT_NE returns from this
// helper only, so the calling test goes on. Names longer than 15 characters are cut to fit.
void Add(CKezTaskList& list, uint32_t priority, const char* name, int32_t result = 0, uint32_t group = 0) {
    auto* w = static_cast<TaskWork*>(list.AddTask(priority, group, 0, LoggingTask, nullptr, LogDestroy));
    ASSERT_NE(w, nullptr);
    snprintf(w->name, sizeof w->name, "%s", name);
    w->result = result;
}

struct TaskListFixture : ::testing::Test {
    CKezTaskList list{136};
    void SetUp() override {
        g_log.clear();
        g_list = &list;
    }
};

TEST_F(TaskListFixture, EqualPrioritiesRunInTheOrderAdded) {
    Add(list, 3, "3");
    Add(list, 7, "7");
    Add(list, 5, "5a");
    Add(list, 5, "5b");
    EXPECT_EQ(list.Execute(0), 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"3", "5a", "5b", "7"}));
    EXPECT_EQ(list.Count(), 4u);
}

TEST_F(TaskListFixture, PrioritiesCompareUnsigned) {
    // As a signed 32-bit number 0x80000000 is negative and would sort before 1, so this pair tells
    // the two comparisons apart.
    Add(list, 0x80000000u, "high");
    Add(list, 1, "low");
    list.Execute(0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"low", "high"}));
}

TEST_F(TaskListFixture, FinishedTaskIsCollectedAfterTheRunPass) {
    // Result 1 marks the task as finished. It stays linked while "behind" runs, and its destroy
    // callback is logged only after that.
    Add(list, 1, "done", 1);
    Add(list, 2, "behind");
    list.Execute(0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"done", "behind", "destroy done"}));
    EXPECT_EQ(list.Count(), 1u);
    g_log.clear();
    list.Execute(0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"behind"}));
}

TEST_F(TaskListFixture, ResultTwoEndsBeforeTheScene) {
    // Static because a lambda without captures can still use it. It keeps its value when the test
    // is repeated in one process, so it is reset by hand.
    static bool sceneRan;
    sceneRan = false;
    list.currentScene = [](int32_t, int32_t, int32_t) -> int32_t {
        sceneRan = true;
        return 0;
    };
    Add(list, 1, "end", 2);
    // In an ordinary pass result 1 would get this task removed, so the count of 2 below shows that
    // the ending pass removed nothing.
    Add(list, 2, "later", 1);
    EXPECT_EQ(list.Execute(0), 2);
    EXPECT_FALSE(sceneRan);
    EXPECT_EQ(list.Count(), 2u);  // tasks behind the ending one are not collected
}

TEST_F(TaskListFixture, InactiveOrEmptyTasksDoNotRunAndOtherResultsKeep) {
    // 7 is neither 1 (finished) nor 2 (end), so the task stays and runs again in the second
    // Execute.
    Add(list, 1, "odd", 7);
    list.AddTask(2, 0, 0, nullptr, nullptr, nullptr);
    Add(list, 3, "off");
    // The list is ordered by priority, so the third node is "off". With active at 2 it is skipped
    // but still counted.
    list.Next(list.Next(list.First()))->active = 2;
    list.Execute(0);
    list.Execute(0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"odd", "odd"}));
    EXPECT_EQ(list.Count(), 3u);
}

int32_t AddingTask(CKezTaskNode* node, int32_t) {
    g_log.push_back(Work(node)->name);
    // The result field serves here as a flag that the adding is done. The task itself returns 0
    // whatever the field holds, so it stays in the list, and without the flag every pass would add
    // two more tasks.
    if (Work(node)->result == 0) {
        Work(node)->result = 1;  // add once, stay
        // The adder runs at priority 10. A new task of equal priority goes behind it and is still
        // reached in this pass, while one at priority 0 goes in front and has to wait for the
        // next.
        Add(*g_list, 10, "same-or-later");
        Add(*g_list, 0, "earlier");
    }
    return 0;
}

TEST_F(TaskListFixture, TaskAddedDuringTheRunRunsNowOnlyWhenBehindTheRunningOne) {
    auto* w = static_cast<TaskWork*>(list.AddTask(10, 0, 0, AddingTask, nullptr, nullptr));
    snprintf(w->name, sizeof w->name, "adder");
    w->result = 0;
    list.Execute(0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"adder", "same-or-later"}));
    g_log.clear();
    list.Execute(0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"earlier", "adder", "same-or-later"}));
}

TEST_F(TaskListFixture, GroupCountsAndDeleteAllKeepTheSceneSlots) {
    Add(list, 1, "a", 0, 3);
    Add(list, 1, "b", 0, 3);
    Add(list, 1, "c", 0, 4);
    EXPECT_EQ(list.GroupCount(3), 2);
    EXPECT_EQ(list.GroupCount(4), 1);
    SceneProc scene = [](int32_t, int32_t, int32_t) -> int32_t { return 0; };
    list.currentScene = scene;
    list.SetNextScene(scene, 9);
    // The destroy callbacks run in list order. The scene slots and the waiting parameter belong to
    // the list and not to its tasks, so they survive.
    list.DeleteAll();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.GroupCount(3), 0);
    EXPECT_EQ(list.currentScene, scene);
    EXPECT_EQ(list.nextScene, scene);
    EXPECT_EQ(list.nextSceneParam, 9);
    EXPECT_EQ(g_log, (std::vector<std::string>{"destroy a", "destroy b", "destroy c"}));
}

TEST_F(TaskListFixture, ChangePriorityMovesBehindEqualOnes) {
    Add(list, 1, "a");
    Add(list, 5, "b");
    Add(list, 5, "c");
    // The first node is "a". Moved to 5 it lands behind "b" and "c", just as a newly added task of
    // that priority would.
    list.ChangePriority(list.First(), 5);
    list.Execute(0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"b", "c", "a"}));
}

// Scene calls, as "name phase param".
std::vector<std::string> g_scenes;
// What SceneB returns when it is entered; 1 asks for the program to end.
int32_t g_enterResult = 0;
// Makes SceneA empty the next-scene slot while it is being left, which cancels the switch.
bool g_leaveClears = false;

int32_t SceneB(int32_t phase, int32_t param, int32_t) {
    g_scenes.push_back("B " + std::to_string(phase) + " " + std::to_string(param));
    return phase == KEZ_SCENE_ENTER ? g_enterResult : 0;
}
int32_t SceneA(int32_t phase, int32_t param, int32_t) {
    g_scenes.push_back("A " + std::to_string(phase) + " " + std::to_string(param));
    // Each frame call asks for the switch again. The 42 reaches SceneB as the parameter of its
    // enter call.
    if (phase == KEZ_SCENE_FRAME) g_list->SetNextScene(SceneB, 42);
    if (phase == KEZ_SCENE_LEAVE && g_leaveClears) g_list->nextScene = nullptr;
    return 0;
}

struct SceneFixture : TaskListFixture {
    void SetUp() override {
        // This override replaces the base SetUp, so without the call g_list would not point at
        // this test's list.
        TaskListFixture::SetUp();
        g_scenes.clear();
        g_enterResult = 0;
        g_leaveClears = false;
    }
};

TEST_F(SceneFixture, SwitchRequestedDuringAFrameLeavesAndEntersInTheSameUpdate) {
    list.currentScene = SceneA;
    EXPECT_EQ(list.Execute(0), 1);
    // In the log, phase 0 is a frame, 1 an enter and 2 a leave. The 42 goes to the enter call
    // alone: the frame before it and the one in the next update both get 0.
    EXPECT_EQ(g_scenes, (std::vector<std::string>{"A 0 0", "A 2 0", "B 1 42"}));
    EXPECT_EQ(list.currentScene, SceneB);
    EXPECT_EQ(list.nextScene, nullptr);
    g_scenes.clear();
    EXPECT_EQ(list.Execute(0), 0);
    EXPECT_EQ(g_scenes, (std::vector<std::string>{"B 0 0"}));
}

TEST_F(SceneFixture, FirstSceneIsEnteredWithoutALeave) {
    list.SetNextScene(SceneB, 7);
    EXPECT_EQ(list.Execute(0), 1);
    EXPECT_EQ(g_scenes, (std::vector<std::string>{"B 1 7"}));
}

TEST_F(SceneFixture, LeaveThatEmptiesTheSlotLeavesNoScene) {
    g_leaveClears = true;
    list.currentScene = SceneA;
    // SceneA's frame asks for SceneB, then its leave call empties the slot. Nothing is entered, so
    // the update returns 0 and not the 1 of a completed switch.
    EXPECT_EQ(list.Execute(0), 0);
    EXPECT_EQ(list.currentScene, nullptr);
}

TEST_F(SceneFixture, EnterOrFrameReturningOneEndsTheProgram) {
    g_enterResult = 1;
    list.SetNextScene(SceneB);
    EXPECT_EQ(list.Execute(0), 2);
    // The enter case is done, so a scene is put straight into the current slot to test a frame
    // call that returns 1.
    list.currentScene = [](int32_t, int32_t, int32_t) -> int32_t { return 1; };
    EXPECT_EQ(list.Execute(0), 2);
}

TEST_F(SceneFixture, NoTasksAndNoScenesIsAnOrdinaryUpdate) { EXPECT_EQ(list.Execute(0), 0); }

}  // namespace
