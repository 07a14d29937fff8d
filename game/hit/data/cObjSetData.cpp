/*
 * Publishes the fields of the object-set entries as named, typed properties bound to the addresses
 * of their members. A derived class calls its base's registerProperties first, so the common
 * placement and parameters come ahead of the arms, shoulders and rider. Nested create params go in
 * as TypeClass and have lists of their own. cGhSetData, cOmSetData and cWpSetData add no fields
 * and publish the base's list as it stands.
 */
#include "cObjSetData.h"

#include "ZeProperty.h"

ZE_CLASS_DEFINE(cUcharcterCreateParam, ZeObject, Resource)
ZE_CLASS_DEFINE(cUcontrolCreateParam, ZeObject, Resource)
ZE_CLASS_DEFINE_EX(cObjSetDataBase, ZeObject, Resource, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE(cHmSetData, cObjSetDataBase, Resource)
ZE_CLASS_DEFINE(cRgSetData, cObjSetDataBase, Resource)
ZE_CLASS_DEFINE(cGhSetData, cObjSetDataBase, Resource)
ZE_CLASS_DEFINE(cOmSetData, cObjSetDataBase, Resource)
ZE_CLASS_DEFINE(cWpSetData, cObjSetDataBase, Resource)
ZE_CLASS_DEFINE(cControlData, ZeObject, Resource)

namespace {

// Indexed in step with mUserData. Raising kUserDataNum without adding names here still compiles
// and leaves null names at the end.
constexpr const char* kUserDataName[cObjSetDataBase::kUserDataNum] = {
    "mUserData[0]",  "mUserData[1]",  "mUserData[2]",  "mUserData[3]", "mUserData[4]",  "mUserData[5]",
    "mUserData[6]",  "mUserData[7]",  "mUserData[8]",  "mUserData[9]", "mUserData[10]", "mUserData[11]",
    "mUserData[12]", "mUserData[13]", "mUserData[14]", "mUserData[15]"};

}  // namespace

void cUcharcterCreateParam::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mIsEnable", P::TypeBool, 0, this, &mIsEnable));
    list.add(P("mGroup", P::TypeU8, 0, this, &mGroup));
    list.add(P("mId(HEX)", P::TypeU8, 0, this, &mId));
    list.add(P("mType(HEX)", P::TypeU8, 0, this, &mType));
    // The kind is the one class byte getClassId leaves out: group 2, id 1, type 0 give 0x02010000
    // whatever the kind.
    list.add(P("mKind(HEX)", P::TypeU8, 0, this, &mKind));
}

void cUcontrolCreateParam::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mIsEnable", P::TypeBool, 0, this, &mIsEnable));
    list.add(P("mId", P::TypeU8, 0, this, &mId));
    // The four think bytes are published from the highest byte of the think class id to the
    // lowest, the reverse of their memory order. Group 1, id 2, type 3 and kind 4 read as
    // 0x01020304.
    list.add(P("thinkGroup", P::TypeU8, 0, this, &mThinkGroup));
    list.add(P("thinkId", P::TypeU8, 0, this, &mThinkId));
    list.add(P("thinkType(HEX)", P::TypeU8, 0, this, &mThinkType));
    list.add(P("thinkKind(HEX)", P::TypeU8, 0, this, &mThinkKind));
    list.add(P("mIsBoss", P::TypeBool, 0, this, &mIsBoss));
}

void cObjSetDataBase::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("id", P::TypeS32, 0, this, &mId));
    list.add(P("groupNo", P::TypeS32, 0, this, &mGroupNo));
    list.add(P("controlStatus", P::TypeU32, 0, this, &mControlStatus));
    list.add(P("mUctrlParam", P::TypeClass, 0, this, &mUctrlParam));
    list.add(P("mUcharParam", P::TypeClass, 0, this, &mUcharParam));
    // The group markers carry FlagNoWrite while the fields between them do not. Every addGroup
    // needs its addGroupEnd.
    list.addGroup(this, "Position", P::FlagNoWrite);
    list.add(P("mPosition", P::TypeVector3, 0, this, &mPosition));
    list.addGroupEnd(this);
    list.addGroup(this, "Angle", P::FlagNoWrite);
    list.add(P("mAngle", P::TypeVector3, 0, this, &mAngle));
    list.addGroupEnd(this);
    // Two groups of eight: the first opens at 0 and closes at 7, the second opens at 8 and closes
    // at 15.
    for (u32 i = 0; i < kUserDataNum; ++i) {
        if (i == 0 || i == 8)
            list.addGroup(this, i == 0 ? "UserData0-7" : "UserData8-15", P::FlagNoWrite);
        list.add(P(kUserDataName[i], P::TypeU32, 0, this, &mUserData[i]));
        // Words 6 and 8 are published twice, and both names reach the same storage, so setting
        // either one changes the other.
        if (i == 6)
            list.add(P("mUserData[6](HEX)", P::TypeU32, 0, this, &mUserData[6]));
        if (i == 8)
            list.add(P("mUserData[8](HEX)", P::TypeU32, 0, this, &mUserData[8]));
        if (i == 7 || i == 15)
            list.addGroupEnd(this);
    }
}

void cHmSetData::registerProperties(ZePropertyList& list) {
    cObjSetDataBase::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mRightArm", P::TypeClass, 0, this, &mRightArm));
    list.add(P("mLeftArm", P::TypeClass, 0, this, &mLeftArm));
    list.add(P("mReserve", P::TypeClass, 0, this, &mReserve));
}

void cRgSetData::registerProperties(ZePropertyList& list) {
    cObjSetDataBase::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mRightArm", P::TypeClass, 0, this, &mRightArm));
    list.add(P("mLeftArm", P::TypeClass, 0, this, &mLeftArm));
    list.add(P("mRightShoulder", P::TypeClass, 0, this, &mRightShoulder));
    list.add(P("mLeftShoulder", P::TypeClass, 0, this, &mLeftShoulder));
    // Signed because -1 stands for no pilot.
    list.add(P("mRiderParam", P::TypeS32, 0, this, &mRiderParam));
}

void cControlData::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mNumber", P::TypeU32, 0, this, &mNumber));
    list.add(P("mInterval", P::TypeU32, 0, this, &mInterval));
}
