/*
 * Checks when a cSystem takes its critical section and how system classes appear in the class
 * registry. The lock test sets a per-object flag and a static switch, locks, and asks a second
 * thread whether the section is taken. The switch is shared by the whole process, so each round
 * sets it before locking and ends with it off. The registry tests look records up by name and
 * compare parent, id and abstractness.
 */
#include "cSystem.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class LockProbe : public cSystem {
public:
    void setMultiThread(bool on) { mIsMultiThread = on; }
    /// Whether another thread finds the lock taken.
    bool isHeldElsewhere() {
        bool entered = false;
        // The try needs its own thread, since a re-entrant lock would let its owner in again. The
        // join must come before the return: it ends the thread's use of the captured local and
        // makes the result visible here.
        std::thread([&] {
            entered = mCriticalSection.tryEnter();
            if (entered)
                mCriticalSection.leave();
        }).join();
        return !entered;
    }
};

}  // namespace

TEST(SystemLock, theLockIsTakenWhenMultithreadedOrWhileTheSwitchIsOn) {
    struct Case {
        bool multiThread;
        bool lockSwitch;
        bool taken;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true},
                          Case{true, true, true}}) {
        SCOPED_TRACE(c.multiThread * 2 + c.lockSwitch);
        LockProbe probe;
        probe.setMultiThread(c.multiThread);
        cSystem::setLockSwitch(c.lockSwitch);
        probe.lock();
        EXPECT_EQ(probe.isHeldElsewhere(), c.taken);
        probe.unlock();
        EXPECT_FALSE(probe.isHeldElsewhere());
        {
            cSystemLock guard(probe);
            EXPECT_EQ(probe.isHeldElsewhere(), c.taken);
            // The guard leaves what it entered even when the switch goes off meanwhile.
            cSystem::setLockSwitch(false);
        }
        // In the round with the flag off and the switch on, the condition for locking is already
        // false here. A guard that asked it again on exit would leave the section held.
        EXPECT_FALSE(probe.isHeldElsewhere());
        cSystem::setLockSwitch(false);
    }
}

TEST(SystemRegistry, theSystemBaseIsAbstract) {
    EXPECT_TRUE(cSystem::sClassRecord.isAbstract());
    EXPECT_EQ(cSystem::sClassRecord.create(), nullptr);
    EXPECT_EQ(ZeClassInfo::findByName("cSystem"), &cSystem::sClassRecord);
}

TEST(SystemRegistry, thePhysicsNamesAreReservedAsAbstractClasses) {
    struct Case {
        const char* name;
        const ZeClassInfo* parent;
    };
    // A failed lookup here shows up in the second row, which asserts that the same name is found.
    const ZeClassInfo* base = ZeClassInfo::findByName("sPhysics::cPhysicsBaseObject");
    const Case cases[] = {
        {"sPhysics", &cSystem::sClassRecord},
        {"sPhysics::cPhysicsBaseObject", &ZeClassInfo::top()},
        {"sPhysics::RigidBody", base},
        {"sPhysics::Constraint", base},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZeClassInfo* record = ZeClassInfo::findByName(c.name);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->getParent(), c.parent);
        EXPECT_TRUE(record->isAbstract());
        EXPECT_EQ(record->create(), nullptr);
        EXPECT_EQ(record->getId(), ZeClassInfo::hashName(c.name));
    }
}
