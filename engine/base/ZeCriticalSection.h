#pragma once
// Recursive lock of the engine (a Windows critical section).
#include "ZeTypes.h"

class ZeCriticalSection {
public:
    ZeCriticalSection();
    ~ZeCriticalSection();
    ZeCriticalSection(const ZeCriticalSection&) = delete;
    ZeCriticalSection& operator=(const ZeCriticalSection&) = delete;

    void enter();
    void leave();
    bool tryEnter();

private:
    alignas(8) unsigned char mStorage[40];  // the system's lock record
};

/// Holds a lock for a scope; `take` false holds nothing (for conditional locking rules).
class ZeScopedLock {
public:
    explicit ZeScopedLock(ZeCriticalSection& lock, bool take = true) : mpLock(take ? &lock : nullptr) {
        if (mpLock)
            mpLock->enter();
    }
    ~ZeScopedLock() {
        if (mpLock)
            mpLock->leave();
    }
    ZeScopedLock(const ZeScopedLock&) = delete;
    ZeScopedLock& operator=(const ZeScopedLock&) = delete;

private:
    ZeCriticalSection* mpLock;
};
