#include "uShellModel.h"

#include "ZeProperty.h"
#include "cHitParam.h"
#include "cResMan.h"
#include "cShellResSets.h"

#include <cmath>

ZE_CLASS_DEFINE_EX(uShellModel, uCharacter, Unit, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE(uShellModel0A, uShellModel, Unit)
ZE_CLASS_DEFINE(uShellModelB5, uShellModel, Unit)
ZE_CLASS_DEFINE(uShellModel40, uShellModel, Unit)
ZE_CLASS_DEFINE(uShellModelB2, uShellModel, Unit)

uShellModel::uShellModel() {
    mpHitParent = nullptr;
    mControlStatus = ControlNone;
    mpAtkParamList = nullptr;
    mUCharFlag0 = (mUCharFlag0 | Flag0NoCull) & ~Flag0Radar;
}

void uShellModel::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    uCharacter::registerProperties(list);
    list.add(P("ShellModel", P::TypePageBegin, P::FlagNoWrite | P::FlagSection, this));
    list.add(P("mShellType", P::TypeU8, 0, this, &mShellType));
    list.add(P("mSoundLevel", P::TypeU32, 0, this, &mSoundLevel));
    list.add(P("mStartPos", P::TypeVector3, 0, this, &mStartPos));
    list.add(P("mHit", P::TypeClass, 0, this, &mHit));
    list.add(P("", P::TypePageEnd, P::FlagNoWrite, this));
}

void uShellModel::updateCollision() {
    uCharacter::updateCollision();
    scanHits();
}

void uShellModel::scanHits() {
    if (mRno0 != RoutineUpdate)
        return;
    const cAtckParam* contact = nullptr;
    for (u32 i = 0; i < mHit.getNum() && !contact; ++i) {
        cHitTree::Node* node = mHit.getNode(i);
        if (!node || node->mType != cHitTree::Node::TypeContact)
            continue;
        if (node->mActiveOld && node->mResult) {
            contact = node->getAtckParam();
            continue;
        }
        onNoContact();
    }
    if (!contact)
        return;
    if (auto* owner = zeCast<uCharacter>(mpHitParent))
        owner->alertEnemies(contact->mPos, false);
    if (contact->mScrHitFlag) {
        onHitGeometry(contact->mPos, contact->mScrNormal, contact->mScrAttr, u8(contact->mScrMaterial));
        return;
    }
    cUnit* unit = contact->mpDmgNode ? contact->mpDmgNode->mpUnit : nullptr;
    onHitCharacter(contact->mPos, ZeVector3(-contact->mVec.x, -contact->mVec.y, -contact->mVec.z), unit,
                   u8(contact->mObjMaterial));
}

ZeQuaternion uShellModel::arcRotation(const ZeVector3& axis, const ZeVector3& to) {
    const f32 d = dot(axis, to);
    if (d < -0.999f) {
        // A half turn about an axis across `axis`.
        const ZeVector3 across = axis.z != 0.0f ? ZeVector3(0.0f, 1.0f, 0.0f) : ZeVector3(0.0f, 0.0f, 1.0f);
        return ZeQuaternion(across.x, across.y, across.z, std::cos(3.1415927f / 2.0f));
    }
    const f32 s = std::sqrt((d + 1.0f) * 2.0f);
    const ZeVector3 c = cross(axis, to) * (1.0f / s);
    return ZeQuaternion(c.x, c.y, c.z, s / 2.0f);
}

void uShellModel::applyAttackParam(cHitTree::Node* node) const {
    if (node)
        node->setAtckParam(mpAtkParamList);
}

namespace {

cResMan sModelB2Sets[uShellModelB2::kTypeNum];

// The grenade's two sets: type 1 has its own sound bank, the others share one.
cResMan sModel0ASets[2];
const ShellResDesc kModel0ADesc[2] = {
    {"model\\sh\\sh0A\\sh0A", {"SH\\SH_0A33\\SH_0A33"}, nullptr, 0, nullptr, 0},
    {"model\\sh\\sh0A\\sh0A", {"SH\\SH_0A41\\SH_0A41"}, nullptr, 0, nullptr, 0}};
const ShellResType kModel0ATypes[uShellModel0A::kTypeNum] = {{0}, {1}, {0}, {0}};
const cShellResSets sModel0A(sModel0ASets, kModel0ADesc, kModel0ATypes, false);

constexpr const char* kWeaponBank = "WP_COMMON\\WP_COMMON_00\\WP_COMMON_00";

cResMan sModelB5Set[1];
const ShellResDesc kModelB5Desc[1] = {{"model\\sh\\sh40\\sh40",
                                       {"SH\\SH_B540\\SH_B540", nullptr, nullptr, kWeaponBank},
                                       nullptr,
                                       0,
                                       nullptr,
                                       0}};
const ShellResType kModelB5Type[1] = {{0}};
const cShellResSets sModelB5(sModelB5Set, kModelB5Desc, kModelB5Type, false);

}  // namespace

uShellModel0A::uShellModel0A(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* targetUnit)
    : mTargetPos(target), mpOwnerUnit(owner), mpTargetUnit(targetUnit) {
    mStartPos = start;
    setPos(start);
}

bool uShellModel0A::requestResources(u8 type) { return type < kTypeNum && sModel0A.request(type); }

void uShellModel0A::releaseResources(u8 type) {
    if (type < kTypeNum)
        sModel0A.release(type);
}

uShellModelB2::uShellModelB2(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                             u8 type)
    : mTargetPos(target), mpOwnerUnit(owner), mpGroupUnit(group) {
    mStartPos = start;
    mShellType = type < kTypeNum ? type : 0;
    setPos(start);
}

bool uShellModelB2::requestResources(u8 type) { return type < kTypeNum && sModelB2Sets[type].create(0); }

void uShellModelB2::releaseResources(u8 type) {
    if (type < kTypeNum)
        sModelB2Sets[type].release();
}

uShellModel40::uShellModel40(const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group,
                             u8 type)
    : mAimPos(aim), mpOwnerUnit(owner), mpGroupUnit(group) {
    mStartPos = start;
    mShellType = type;
    setPos(start);
}

namespace {

constexpr cHitParamRecord shellHit(s32 point, s16 shrink, s16 blown, f32 speed, u64 attribute, u32 level) {
    return {point, shrink, blown, 5, 5, speed, 20, 0, 0, attribute, level, 0.0f};
}

constexpr cHitParamRecord kShell40Hits[uShellModel40::kShellTypeNum] = {
    shellHit(2400, 3000, 3500, 10.0f, 0x40800000000ull, 4),
    shellHit(2200, 3000, 3500, 10.0f, 0xC00000000ull, 4),
    shellHit(1800, 3000, 3500, 10.0f, 0x800000000ull, 4),
    shellHit(1000, 2000, 2000, 20.0f, 0x20800000000ull, 64),
    shellHit(3600, 5000, 4500, 20.0f, 0x40800000000ull, 64),
    shellHit(3600, 5000, 4500, 20.0f, 0xC00000000ull, 64),
    shellHit(3000, 5000, 4500, 20.0f, 0x800000000ull, 64),
    shellHit(2000, 5000, 4500, 20.0f, 0x40800000000ull, 64),
    shellHit(1000, 5000, 4500, 20.0f, 0xC00000000ull, 64),
    shellHit(1000, 5000, 4500, 20.0f, 0x800000000ull, 64),
    shellHit(1300, 3000, 1200, 20.0f, 0x4800000000ull, 64),
    shellHit(800, 3000, 3500, 10.0f, 0x8004800000002ull, 64),
};

}  // namespace

const cHitParamRecord& uShellModel40::getHitRow(u8 type) {
    return kShell40Hits[type < kShellTypeNum ? type : 0];
}

uShellModelB5::uShellModelB5(const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group,
                             u8 flag)
    : mAimPos(aim), mpOwnerUnit(owner), mpGroupUnit(group) {
    setUnitCode(0xB4, flag == 0 ? 10 : 0);
    mStartPos = start;
    setPos(start);
}

bool uShellModelB5::requestResources() { return sModelB5.request(0); }

void uShellModelB5::releaseResources() { sModelB5.release(0); }
