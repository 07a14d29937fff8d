#include "uOmKamaIceBreak.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "ZeProperty.h"
#include "rHavokLinkCollisionLayout.h"
#include "sHavok.h"
#include "sVelderMain.h"

#include <cmath>

namespace {

constexpr uOmInitParam kOmKamaIceBreakInitParam = {0, 0, 0, 0x84000000, 12, 0};
constexpr u8 kOmKamaIceBreakDrawPassBit2 = 0x4;
constexpr u32 kOmKamaIceBreakBodyFilter = 256;
constexpr u32 kSetAll = 1;
constexpr u32 kSetFront = 2;
constexpr u32 kSetBack = 3;
constexpr u32 kBackFirstPart = 3;
constexpr const char* kLayoutPattern = cObjectFiles::kShardLayoutPattern;

/// Each part's joint from its piece matrix.
constexpr ZeVector3 kPieceOffset[uOmKamaIceBreak::kPieceNum] = {
    {0.1354f, -164.3323f, 19.6131f}, {0.6067f, -6.617f, 39.0342f},    {0.6581f, -203.699f, 38.4536f},
    {0.2881f, -154.6244f, 16.8748f}, {-0.2597f, -120.7663f, 45.603f}, {-0.1801f, -378.9619f, 25.497f},
};

}  // namespace

uOmKamaIceBreak::uOmKamaIceBreak() { mGITK = kShardClassId; }

uOmKamaIceBreak::~uOmKamaIceBreak() { OmShared::removeBodies(mpPieceBody); }

void uOmKamaIceBreak::registerProperties(ZePropertyList& list) {
    uOm::registerProperties(list);
    using P = ZeProperty;
    list.addPage(this, "uOmKamaIceBreak");
    list.add(P("mIsMoveHavok", P::TypeBool, 0, this, &mIsMoveHavok));
    list.add(P("mIsJointCtrl", P::TypeBool, P::FlagArray, this, mIsJointCtrl, kPieceNum));
    list.add(P("mDmgVec", P::TypeVector3, 0, this, &mDmgVec));
    list.add(P("mSetType", P::TypeU32, 0, this, &mSetType));
    list.add(P("mCtrlNum", P::TypeU32, 0, this, &mCtrlNum));
    list.addPageEnd(this);
}

bool uOmKamaIceBreak::requestShardSet(cResMan& set, const char* model) {
    return set.create(kPieceNum) && set.setModel(model) &&
           OmShared::setLayouts(set, 0, kPieceNum, kLayoutPattern);
}

bool uOmKamaIceBreak::bindShardSet(cResMan& set, bool (*request)()) {
    if (!requestHeldSet(set, request) || !set.applyModel(this))
        return false;
    for (u32 i = 0; i < kPieceNum; ++i) {
        rHavokLinkCollisionLayout* layout = OmShared::otherLayout(set, i);
        if (!layout)
            return false;
        mpPieceLayout[i] = layout;
    }
    return true;
}

// Called by the spawner before the first frame: the set type says how many shards it hands matrices for
// (all, or the front or back half); without matrices there are none.
void uOmKamaIceBreak::setup(u32 type, const ZeVector3& scale, const ZeVector3& direction,
                            const ZeMatrix* matrices) {
    mSetType = type;
    mPieceScale = scale;
    mDmgVec = direction;
    if (type == kSetAll)
        mCtrlNum = kPieceNum;
    else if (type == kSetFront || type == kSetBack)
        mCtrlNum = kPieceNum / 2;
    if (!matrices)
        mCtrlNum = 0;
    for (u32 i = 0; i < mCtrlNum; ++i) {
        mPieceMat[i] = matrices[i];
        OmShared::normaliseRows(mPieceMat[i]);
    }
}

// Each shard the spawner handed a matrix for is placed there, moved by its own offset along that matrix's
// axes, and shown; the back set's shards start at `kBackFirstPart`. The dissolve is complete from the start.
void uOmKamaIceBreak::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setInitParam(&kOmKamaIceBreakInitParam);
    mDrawPassReq &= u8(~kOmKamaIceBreakDrawPassBit2);
    const u32 first = mSetType == kSetBack ? kBackFirstPart : 0;
    for (u32 i = 0; i < mCtrlNum && first + i < kPieceNum; ++i) {
        const u32 part = first + i;
        Joint* joint = getJoint(part);
        if (!joint)
            continue;
        const ZeMatrix& m = mPieceMat[i];
        const ZeVector3& o = kPieceOffset[part];
        ZeMatrix world = m;
        world.setRow(3, m.translation() + m.row(0) * o.x + m.row(1) * o.y + m.row(2) * o.z, 1.0f);
        joint->mWorldMat = world;
        mIsJointCtrl[part] = true;
        setPartsDisp(part, true);
    }
    mIsMoveHavok = true;
    startDieFade(0.0f, 0.0f);
    updateDieFade();
}

void uOmKamaIceBreak::update() {
    applyActionRequest();
    runMode();
    mMomentFlag |= MomentRadarHide;
}

// The first frame makes a body for each shard the spawner placed, at its joint's pose; the shards lie for
// `kLieFrames`, fade over `kFadeFrames`, are hidden and end a frame later. While they move, each shard's
// joint follows its body.
void uOmKamaIceBreak::modeAction() {
    sHavok* havok = sHavok::spInstance;
    const f32 step = sVelderMain::getStepDelta();
    switch (mRno3) {
    case 0: {
        HavokInfo info(ZeVector3(), mPieceScale, -1.0f, s32(mCharMaterial), 0, 0.0f, 0.0f, 1.0f, 0.1f,
                       kOmKamaIceBreakBodyFilter);
        for (u32 part = 0; part < kPieceNum; ++part) {
            if (!havok || !isDriven(part) || !mpPieceLayout[part])
                continue;
            ZeMatrix& world = getJoint(part)->mWorldMat;
            OmShared::normaliseRows(world);
            info.mPosition = world.translation();
            mpPieceBody[part] =
                havok->createShapeBodyFromInfo(mpPieceLayout[part], world.getEulerZXY(), info);
        }
        mFTimer0 = kLieFrames;
        mRno3 = 1;
        break;
    }
    case 1:
        mFTimer0 -= step;
        if (mFTimer0 <= 0.0f) {
            mFTimer0 = mFTimer1 = kFadeFrames;
            mRno3 = 2;
        }
        break;
    case 2:
        if (mFTimer0 <= 0.0f) {
            for (u32 part = 0; part < kPieceNum; ++part)
                setPartsDisp(part, false);
            mIsMoveHavok = false;
            mRno3 = 3;
            break;
        }
        OmShared::fadeStep(*this, step);
        break;
    default:
        end();
        break;
    }
    if (!mIsMoveHavok || !havok)
        return;
    for (u32 part = 0; part < kPieceNum; ++part) {
        if (mpPieceBody[part] && isDriven(part))
            OmShared::followBody(*this, part, mpPieceBody[part]);
    }
}

// While the shards move, their joints keep their bodies' poses; the shard scale goes back on after the
// model's update, since the bodies carry none.
void uOmKamaIceBreak::updateWorldMatrix() {
    if (!mIsMoveHavok) {
        uOm40XX::updateWorldMatrix();
        return;
    }
    localiseJoints(kPieceNum, [&](u32 part) { return isDriven(part); });
    uOm40XX::updateWorldMatrix();
    const f32 scale[3] = {mPieceScale.x, mPieceScale.y, mPieceScale.z};
    for (u32 part = 0; part < kPieceNum; ++part) {
        if (!isDriven(part))
            continue;
        ZeMatrix& world = getJoint(part)->mWorldMat;
        OmShared::normaliseRows(world);
        for (u32 r = 0; r < 3; ++r)
            world.setRow(r, world.row(r) * scale[r], world.m[r][3] * scale[r]);
    }
}
