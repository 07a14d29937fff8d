#pragma once
// Base of every system: a singleton with its own lock, which its public operations take.
#include "ZeCriticalSection.h"
#include "ZeObject.h"

class cSystem : public ZeObject {
    ZE_CLASS(cSystem, ZeObject)
public:
    cSystem() = default;
    ~cSystem() override = default;

    virtual void cleanup() {}
    /// The per-frame operation.
    virtual void move() {}
    /// Adds the system's tool-menu entries.
    virtual void registerSystemMenu(ZePropertyList& list);

    /// Enters the lock when the system is multithreaded or the systems' lock switch is on.
    void lock();
    /// Leaves the lock under the same rule as `lock`.
    void unlock();
    bool isMultiThread() const { return mIsMultiThread != 0; }

    /// The process-wide switch that makes every system lock; on while a job dispatch runs on more
    /// than one thread.
    static void setLockSwitch(bool on);
    static bool isLockSwitch();

protected:
    friend class cSystemLock;

    ZeCriticalSection mCriticalSection;
    u8 mIsMultiThread = 0;  // 1 = always lock
};

/// Holds a system's lock for a scope when the lock rule asks for it, and leaves exactly what it entered.
class cSystemLock {
public:
    explicit cSystemLock(cSystem& system);
    ~cSystemLock();
    cSystemLock(const cSystemLock&) = delete;
    cSystemLock& operator=(const cSystemLock&) = delete;

private:
    cSystem* mpSystem = nullptr;  // null when nothing was entered
};
