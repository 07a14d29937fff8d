/*
 * Implements the conditional lock: a system enters its critical section only when it is marked
 * multithreaded or the process-wide switch is on.
 */
#include "cSystem.h"

#include <atomic>

ZE_CLASS_DEFINE_EX(cSystem, ZeObject, System, 0, ZeClassInfo::FlagAbstract)

namespace {

constinit std::atomic<bool> sLockSwitch{false};

}  // namespace

void cSystem::registerSystemMenu(ZePropertyList&) {}

void cSystem::lock() {
    if (mIsMultiThread || isLockSwitch())
        mCriticalSection.enter();
}

// The rule is tested afresh here, so its answer must not change between a lock and its unlock.
void cSystem::unlock() {
    if (mIsMultiThread || isLockSwitch())
        mCriticalSection.leave();
}

void cSystem::setLockSwitch(bool on) { sLockSwitch.store(on); }

bool cSystem::isLockSwitch() { return sLockSwitch.load(std::memory_order_relaxed); }

cSystemLock::cSystemLock(cSystem& system) {
    if (system.isMultiThread() || cSystem::isLockSwitch()) {
        mpSystem = &system;
        system.mCriticalSection.enter();
    }
}

// Goes by the pointer kept at construction, so flipping the switch inside the scope cannot
// unbalance enter and leave.
cSystemLock::~cSystemLock() {
    if (mpSystem)
        mpSystem->mCriticalSection.leave();
}
