#include "uHavokModel.h"

#include "ZeProperty.h"
#include "sHavok.h"
#include "sPad.h"

#include <algorithm>

ZE_CLASS_DEFINE(uHavokModel, uModel, Unit)

namespace {

constexpr u32 kGearUpButton = 1u << 4;
constexpr u32 kGearDownButton = 1u << 6;

bool isPadTriggered(u32 button) {
    sPad* pad = sPad::spInstance;
    return pad && (pad->getPad(0).mButtons.Trg & button) != 0;
}

}  // namespace

uHavokModel::uHavokModel() { setAngle(ZeVector3()); }

uHavokModel::~uHavokModel() {
    if (sHavok* havok = sHavok::spInstance)
        havok->removeBody(&mpHavokBody);
    if (mpHavokResource)
        mpHavokResource->release();
}

void uHavokModel::registerProperties(ZePropertyList& list) {
    uModel::registerProperties(list);
    using P = ZeProperty;
    list.add(P("HavokModel", P::TypePageBegin, P::FlagNoWrite | P::FlagSection, this));
    list.add(P("JointOn0", P::TypeU32, 0, this, &mJointOn0));
    list.add(P("JointOn1", P::TypeU32, 0, this, &mJointOn1));
    list.add(P("mCharMaterial", P::TypeU32, 0, this, &mCharMaterial));
    list.add(P("mJointNoMax", P::TypeU16, 0, this, &mJointNoMax));
    list.add(P("", P::TypePageEnd, P::FlagNoWrite, this));
}

void uHavokModel::updateJointNoMax() {
    u16 largest = 0;
    for (u32 i = 0; i < getJointNum(); ++i)
        largest = std::max<u16>(largest, getJoints()[i].mNo);
    mJointNoMax = largest;
}

bool uHavokModel::isGearUpInput() const { return isPadTriggered(kGearUpButton); }

bool uHavokModel::isGearDownInput() const { return isPadTriggered(kGearDownButton); }
