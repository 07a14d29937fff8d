#pragma once
// The entries of an object-set source: the character and controller to create, the placement, the group
// and the free parameters, per kind; and the spawn parameters of a group.
#include "ZeObject.h"
#include "ZeVector.h"

/// The character to create (the spelling is the data's).
class cUcharcterCreateParam : public ZeObject {
    ZE_CLASS(cUcharcterCreateParam, ZeObject)
public:
    void registerProperties(ZePropertyList& list) override;
    /// mGroup << 24 | mId << 16 | mType << 8.
    u32 getClassId() const { return u32(mGroup) << 24 | u32(mId) << 16 | u32(mType) << 8; }

    bool mIsEnable = false;
    u8 mGroup = 0;  // 1 human, 2 mech, 3 creature, 4 weapon, 6 stage object
    u8 mId = 0;
    u8 mType = 0;
    u8 mKind = 0;  // variant handed to the created character
};

/// The controller to attach.
class cUcontrolCreateParam : public ZeObject {
    ZE_CLASS(cUcontrolCreateParam, ZeObject)
public:
    void registerProperties(ZePropertyList& list) override;

    bool mIsEnable = false;
    u8 mId = 0;  // 0x00 player, 0x04 NPC, 0x08 enemy, 0x10 camera, 0x20 stage object
    // Read together as a little-endian word they are the think class id.
    u8 mThinkKind = 0;
    u8 mThinkType = 0;
    u8 mThinkId = 0;
    u8 mThinkGroup = 0;
    bool mIsBoss = false;
};

class cObjSetDataBase : public ZeObject {
    ZE_CLASS(cObjSetDataBase, ZeObject)
public:
    static constexpr u32 kUserDataNum = 16;

    void registerProperties(ZePropertyList& list) override;

    s32 mId = -1;  // kind: -1 empty, 0 human, 1 mech, 2 creature, 3 stage object, 4 weapon
    s32 mGroupNo = 0;
    u32 mControlStatus = 0;
    cUcontrolCreateParam mUctrlParam;
    cUcharcterCreateParam mUcharParam;
    ZeVector3 mPosition;  // centimetres
    ZeVector3 mAngle;     // degrees about x, y, z
    u32 mUserData[kUserDataNum] = {};
};

class cHmSetData : public cObjSetDataBase {
    ZE_CLASS(cHmSetData, cObjSetDataBase)
public:
    void registerProperties(ZePropertyList& list) override;

    cUcharcterCreateParam mRightArm;
    cUcharcterCreateParam mLeftArm;
    cUcharcterCreateParam mReserve;
};

class cRgSetData : public cObjSetDataBase {
    ZE_CLASS(cRgSetData, cObjSetDataBase)
public:
    void registerProperties(ZePropertyList& list) override;

    cUcharcterCreateParam mRightArm;
    cUcharcterCreateParam mLeftArm;
    cUcharcterCreateParam mRightShoulder;
    cUcharcterCreateParam mLeftShoulder;
    s32 mRiderParam = -1;  // human slot of the pilot, -1 for none
};

class cGhSetData : public cObjSetDataBase {
    ZE_CLASS(cGhSetData, cObjSetDataBase)
};

class cOmSetData : public cObjSetDataBase {
    ZE_CLASS(cOmSetData, cObjSetDataBase)
};

class cWpSetData : public cObjSetDataBase {
    ZE_CLASS(cWpSetData, cObjSetDataBase)
};

/// The spawn parameters of one group.
class cControlData : public ZeObject {
    ZE_CLASS(cControlData, ZeObject)
public:
    void registerProperties(ZePropertyList& list) override;

    u32 mNumber = 0;
    u32 mInterval = 0;
};
