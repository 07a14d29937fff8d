#pragma once
// A piece broken off the sickle-armed creature: an arm, a leg segment or a plate. It takes the pose of the
// creature's joints of its part type, shows that part's group, is thrown as a chain of bodies or one
// convex body, knocks on the ground once (arms), and dies when its brain says so.
#include "cResMan.h"
#include "uOmBases.h"

class cPhysicsBody;
class rHavokConstraintLayout;
class rHavokVertexLayout;

class uOm4012 : public uOm40XX {
    ZE_CLASS(uOm4012, uOm40XX)
public:
    static constexpr u32 kClassId = 0x06401200;
    static constexpr u32 kPartTypeNum = 12;
    static constexpr u32 kSlotNum = 4;
    static constexpr u32 kBodyNum = 3;
    static constexpr u32 kGroupNum = 6;
    static constexpr u8 kFreeSlot = 255;

    uOm4012();
    ~uOm4012() override;

    static bool requestResources();
    static void releaseResources();
    /// The set, the model and sounds applied, the layout of the part type fetched.
    bool bindResources() override;
    /// `uOm`'s pages, then group "OM4012 JOINT".
    void registerProperties(ZePropertyList& list) override;
    /// The part type's pieces at the creature's joints, its group shown, its bodies thrown and its break
    /// effect; a type that cannot be set up kills the object.
    void initRoutine() override;
    void update() override;
    /// A plate follows its body.
    void modeAction() override;
    void modeHandler4() override;
    /// The joints follow the chain's bodies.
    void afterJointUpdate() override;
    /// Once, for the arms: the ground knock.
    void afterTransform() override;
    void onDieStart() override;
    void onDieBody(const ZeVector3* direction) override;

    static cResMan sResMan;

    ZeQuaternion mJntQuat[kSlotNum];
    ZeVector3 mJntSpd[kSlotNum];
    ZeVector3 mJntOld[kSlotNum];          // world position of the slot's joint when it was filled
    u8 mJntRno[kSlotNum] = {1, 1, 1, 1};  // 1 free, 0 filled
    u8 mSlotPart[kSlotNum] = {kFreeSlot, kFreeSlot, kFreeSlot, kFreeSlot};
    s8 mSetPartsNo = -1;  // part type 0-11, set by the creature before the first frame
    bool mSetGroundSe = false;
    cPhysicsBody* mpBody[kBodyNum] = {};
    const rHavokConstraintLayout* mpConstraintLayout = nullptr;
    const rHavokVertexLayout* mpVertexLayout = nullptr;
    bool mIsPhysicsOn = false;

private:
    bool isPlate() const { return mSetPartsNo == 10 || mSetPartsNo == 11; }
    bool isKnownType() const { return mSetPartsNo >= 0 && u32(mSetPartsNo) < kPartTypeNum; }
    /// The pieces of the part type onto free slots from the creature's joints; false when one fails.
    bool takePieces(const uModel& creature);
    void buildBodies();
    void removeBodies();
};
