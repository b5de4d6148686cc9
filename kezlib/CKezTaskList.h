// The priority task list and the scene slots: the game's one scheduler.
#pragma once

#include <cstdint>
#include <memory>

class CKezTaskNode;

// 0 keeps the task, 1 deletes it, 2 ends the program; any other value keeps it.
using KezTaskProc = int32_t (*)(CKezTaskNode* node, int32_t arg);
using KezTaskNodeProc = void (*)(CKezTaskNode* node);
// phase 1 enter (param: the next-scene parameter), 0 one frame, 2 leave; 1 ends the program.
using SceneProc = int32_t (*)(int32_t phase, int32_t param, int32_t arg);

enum : int32_t { KEZ_SCENE_FRAME = 0, KEZ_SCENE_ENTER = 1, KEZ_SCENE_LEAVE = 2 };

class CKezTaskNode {
public:
    CKezTaskNode() = default;
    virtual ~CKezTaskNode() = default;
    CKezTaskNode(const CKezTaskNode&) = delete;
    CKezTaskNode& operator=(const CKezTaskNode&) = delete;

    void* Work() const { return work.get(); }

    std::unique_ptr<unsigned char[]> work;
    KezTaskProc proc = nullptr;
    KezTaskNodeProc secondary = nullptr;
    KezTaskNodeProc destroy = nullptr;
    int32_t active = 1;  // only a node whose flag is exactly 1 runs
    uint32_t priority = 0;
    uint8_t group = 0;
    int32_t lastResult = 0;
    CKezTaskNode* next = nullptr;
    CKezTaskNode* prev = nullptr;
    int32_t value = 0;
};

class CKezTaskList {
public:
    explicit CKezTaskList(int32_t workSize);
    virtual ~CKezTaskList();
    CKezTaskList(const CKezTaskList&) = delete;
    CKezTaskList& operator=(const CKezTaskList&) = delete;

    // The new task's work buffer, or null (list unchanged) when memory ran out. The task lands
    // behind every task of lower or equal priority.
    virtual void* AddTask(uint32_t priority, uint32_t group, int32_t value, KezTaskProc proc,
                          KezTaskNodeProc secondary, KezTaskNodeProc destroy);
    virtual void DeleteAll();
    // Runs the tasks, collects the finished ones and runs the scene: 0 an ordinary update,
    // 1 the scene changed, 2 end the program.
    virtual int32_t Execute(int32_t arg);
    virtual void CallSecondary();
    virtual CKezTaskNode* ChangePriority(CKezTaskNode* node, uint32_t priority);
    virtual void SetNextScene(SceneProc proc, int32_t param);
    virtual void SetNextScene(SceneProc proc);
    virtual void DeleteTask(CKezTaskNode* node);

    CKezTaskNode* First() const { return head_.next == &tail_ ? nullptr : head_.next; }
    CKezTaskNode* Next(const CKezTaskNode* node) const { return node->next == &tail_ ? nullptr : node->next; }
    uint32_t Count() const { return count_; }
    int16_t GroupCount(uint8_t group) const { return groupCounts_[group]; }
    int32_t WorkSize() const { return workSize_; }

    // Written directly by the game's scenes, start-up and pause handling as well.
    SceneProc currentScene = nullptr;
    SceneProc nextScene = nullptr;
    int32_t nextSceneParam = 0;

private:
    void Insert(CKezTaskNode* node, uint32_t priority);
    void Unlink(CKezTaskNode* node);

    CKezTaskNode head_;
    CKezTaskNode tail_;
    uint32_t count_ = 0;
    int16_t groupCounts_[256] = {};
    int32_t workSize_;
};
