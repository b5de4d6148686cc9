#include "kezlib/CKezTaskList.h"

#include <new>

CKezTaskList::CKezTaskList(int32_t workSize) : workSize_(workSize < 0 ? 0 : workSize) {
    head_.next = &tail_;
    tail_.prev = &head_;
}

CKezTaskList::~CKezTaskList() { DeleteAll(); }

void CKezTaskList::Insert(CKezTaskNode* node, uint32_t priority) {
    CKezTaskNode* at = head_.next;
    for (uint32_t passed = 0; at != &tail_ && passed < count_ && at->priority <= priority; ++passed) at = at->next;
    node->next = at;
    node->prev = at->prev;
    at->prev->next = node;
    at->prev = node;
}

void CKezTaskList::Unlink(CKezTaskNode* node) {
    node->prev->next = node->next;
    node->next->prev = node->prev;
    node->next = node->prev = nullptr;
}

void* CKezTaskList::AddTask(uint32_t priority, uint32_t group, int32_t value, KezTaskProc proc,
                            KezTaskNodeProc secondary, KezTaskNodeProc destroy) {
    std::unique_ptr<CKezTaskNode> node(new (std::nothrow) CKezTaskNode);
    if (!node) return nullptr;
    // Callers write into the buffer unchecked, so a node without one is no task at all. The
    // buffer starts zeroed: whatever a task forgets to set reads the same in every run.
    node->work.reset(new (std::nothrow) unsigned char[workSize_ > 0 ? workSize_ : 1]());
    if (!node->work) return nullptr;
    node->proc = proc;
    node->secondary = secondary;
    node->destroy = destroy;
    Insert(node.get(), priority);
    node->priority = priority;
    node->group = static_cast<uint8_t>(group);
    node->value = value;
    ++count_;
    ++groupCounts_[node->group];
    return node.release()->Work();
}

void CKezTaskList::DeleteTask(CKezTaskNode* node) {
    if (!node || count_ == 0 || groupCounts_[node->group] == 0) return;
    if (node->destroy) node->destroy(node);
    --count_;
    --groupCounts_[node->group];
    Unlink(node);
    delete node;
}

void CKezTaskList::DeleteAll() {
    // A node counted in no group would never leave the list; stop at the sentinel whatever the counts say.
    while (count_ != 0 && head_.next != &tail_) {
        CKezTaskNode* first = head_.next;
        if (groupCounts_[first->group] == 0) break;
        DeleteTask(first);
    }
    while (head_.next != &tail_) {
        CKezTaskNode* orphan = head_.next;
        Unlink(orphan);
        delete orphan;
    }
    count_ = 0;
    for (int16_t& c : groupCounts_) c = 0;
    head_.next = &tail_;
    tail_.prev = &head_;
}

int32_t CKezTaskList::Execute(int32_t arg) {
    // Run pass: the successor is taken only after the procedure returned, so a task added
    // behind the running one runs in this same pass.
    for (CKezTaskNode* node = head_.next; node != &tail_; node = node->next) {
        if (node->proc && node->active == 1) node->lastResult = node->proc(node, arg);
    }
    // Collect pass.
    for (CKezTaskNode* node = head_.next; node != &tail_;) {
        CKezTaskNode* following = node->next;
        if (node->lastResult == 1) {
            DeleteTask(node);
        } else if (node->lastResult == 2) {
            return 2;
        }
        node = following;
    }
    if (currentScene && currentScene(KEZ_SCENE_FRAME, 0, arg) == 1) return 2;
    if (!nextScene) return 0;
    if (currentScene && currentScene(KEZ_SCENE_LEAVE, 0, arg) == 1) return 2;
    currentScene = nextScene;
    nextScene = nullptr;
    if (!currentScene) return 0;
    return currentScene(KEZ_SCENE_ENTER, nextSceneParam, arg) == 1 ? 2 : 1;
}

void CKezTaskList::CallSecondary() {
    for (CKezTaskNode* node = head_.next; node != &tail_; node = node->next)
        if (node->secondary) node->secondary(node);
}

CKezTaskNode* CKezTaskList::ChangePriority(CKezTaskNode* node, uint32_t priority) {
    if (!node || node->priority == priority) return node;
    Unlink(node);
    // The walk bound counts the other tasks only.
    --count_;
    Insert(node, priority);
    ++count_;
    node->priority = priority;
    return node;
}

void CKezTaskList::SetNextScene(SceneProc proc, int32_t param) {
    nextScene = proc;
    nextSceneParam = param;
}

void CKezTaskList::SetNextScene(SceneProc proc) { SetNextScene(proc, 0); }
