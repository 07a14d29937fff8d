#pragma once
// The enemy mech think tests: a mech of a member's model class with its parameter block and hit-part
// answers set by the test, a test player, the main object's random numbers, and the requests of each
// think step.
#include "EnemyThinkSupport.h"
#include "uRigant.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

/// A mech of model class `Base` whose part-hit and part-break queries answer what the test sets; its leg
/// nodes are its model's own.
template <class Base>
class PartMech : public Base {
public:
    bool bindResources() override { return true; }
    bool isPartHit(u32 part) const override { return mIsPartHitAnswer && part == this->mHitPart; }
    bool isPartsBreakDone() const override { return mIsBreakDoneAnswer; }
    bool isDownCancel() const override { return mIsCancelAnswer; }

    u32 mHitPart = 3;
    bool mIsPartHitAnswer = false;
    bool mIsBreakDoneAnswer = false;
    bool mIsCancelAnswer = true;
};

class MechThinkTest : public EnemyThinkTest {
protected:
    void TearDown() override {
        mpThink.reset();
        mpMech.reset();
        EnemyThinkTest::TearDown();
    }
    uCharacter* thinker() override { return mpMech.get(); }

    /// A live enemy mech of class `T` (a `PartMech` unless given), facing +z at the origin, with a block
    /// that sees everything.
    template <class T>
    T* makeMech(u8 id, u8 kind = 0) {
        auto* mech = new T;
        mpMech.reset(mech);
        enlist(*mech, uCharacter::GroupMech, id, kind);
        mech->mStatus |= uRigant::kStatusPiloted;
        mech->mJump.mRno = 1;
        return mech;
    }
    /// An active damage record of the mech on part `part`.
    cHit::DmgInfo* hit(u8 part = 3) {
        cHit::DmgInfo* record = dealtRecord(*mpMech);
        record->NodeNo = part;
        return record;
    }

    std::unique_ptr<uRigant> mpMech;
};
