/*
 * Runs chains of joints on a model from the records of a chain resource. setChain copies the
 * records into memory of the unit and allocates one work entry per joint; setupJoints then checks
 * each chain against the model's joints and measures its links. move first calls checkModel, which
 * repeats the setup when the model has changed, and then steps the chains. Chain c lives in
 * mpChainState[c] and mpJointWork[c], which share the joint index. Setup reads the model's world
 * matrices, so its callers update those first.
 */
#include "uChain.h"

#if ZE_DX10
#include "ZeGeometry.h"
#include "ZeMemory.h"
#include "ZeProperty.h"
#include "rChain.h"
#include "uModel.h"

#include <cmath>
#include <cstring>
#include <new>

ZE_CLASS_DEFINE(uChain, cUnit, Unit)
ZE_CLASS_DEFINE(uChain::JointWork, ZeObject, Unit)
ZE_CLASS_DEFINE(uChain::CollisionWork, ZeObject, Unit)

namespace {

// One entry for each value a u8 link number can take, so depth[link[k]] needs no range check.
constexpr u32 kDepthTableSize = 256;

bool isFinite(f32 value) { return std::isfinite(value); }

}  // namespace

// Each collision work owns its geometry.
uChain::CollisionWork::~CollisionWork() { delete mpGeom; }

uChain::uChain() { setTransMode(cTrans::Block::PassMain); }

uChain::~uChain() {
    releaseChain();
    releaseCollision();
}

void uChain::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "Chain(basic)");
    // Registered by address, without a setter: a new model is noticed by checkModel, which
    // compares the pointer with mpPrevModel on the next move.
    list.add(P("mpChainModel", P::TypeClassRef, P::FlagReference, this, &mpChainModel));
    list.add(P("mGravity", P::TypeF32, 0, this, &mGravity));
    list.add(P("mSpeedDump", P::TypeF32, 0, this, &mSpeedDump));
    // Goes through accessors because a new resource has to rebuild the joint arrays and take a
    // reference, which a plain pointer write would not do.
    list.addResource(this, "mpChain", zePropertyGetter<&uChain::getChainResource>,
                     zePropertySetter<&uChain::setChainResource>);
    list.add(P("Restart", P::TypeEvent, P::FlagNoWrite | P::FlagCommand, this, &uChain::restartEvent));
    // Read-only, since the count is also the length of the two arrays that releaseChain walks.
    list.add(P("mChainInfoNum", P::TypeU32, P::FlagReadOnly, this, &mChainInfoNum));
    list.addGroupEnd(this);
    list.addGroup(this, "Chain(advanced)");
    list.add(P("mTransApplyWorld", P::TypeBool, 0, this, &mTransApplyWorld));
    list.add(P("mExforceFlag", P::TypeBool, 0, this, &mExforceFlag));
    list.add(P("mExforceApplyWorld", P::TypeBool, 0, this, &mExforceApplyWorld));
    list.add(P("mRandomDumpingFlag", P::TypeBool, 0, this, &mRandomDumpingFlag));
    list.add(P("mForceRevise", P::TypeBool, 0, this, &mForceRevise));
    list.add(P("mSolve", P::TypeU32, 0, this, &mSolve));
    list.add(P("mMotionBlendRatio", P::TypeF32, 0, this, &mMotionBlendRatio));
    list.add(P("mTimeScale", P::TypeF32, 0, this, &mTimeScale));
    list.add(P("mLooseRange", P::TypeF32, 0, this, &mLooseRange));
    list.add(P("mRandomExforce", P::TypeVector3, 0, this, &mRandomExforce));
    list.add(P("mConstantExforce", P::TypeVector3, 0, this, &mConstantExforce));
    list.addGroupEnd(this);
    list.addGroup(this, "Collision");
    list.add(P("mpColModel", P::TypeClassRef, P::FlagReference, this, &mpColModel));
    list.addResource(this, "mpCollision", zePropertyGetter<&uChain::getCollisionResource>,
                     zePropertySetter<&uChain::setCollisionResource>);
    list.add(P("mColInfoNum", P::TypeU32, P::FlagReadOnly, this, &mColInfoNum));
    list.add(P("mCollisionEnable", P::TypeBool, P::FlagReadOnly, this, &mCollisionEnable));
    list.addGroupEnd(this);
}

void uChain::restartEvent(ZeObject* owner, u32) { static_cast<uChain*>(owner)->restart(); }

cResource* uChain::getChainResource() const { return mpChain; }

void uChain::setChainResource(cResource* resource) { setChain(zeCast<rChain>(resource)); }

cResource* uChain::getCollisionResource() const { return mpCollision; }

void uChain::setCollisionResource(cResource* resource) { setCollision(zeCast<rChainCol>(resource)); }

// Frees everything setChain built and gives up the reference to the resource. The null checks
// matter because a chain whose records were rejected has no work array of its own.
void uChain::releaseChain() {
    for (u32 c = 0; c < mChainInfoNum; ++c) {
        const u32 num = mpChainState ? mpChainState[c].mNum : 0;
        // The entries were built by placement new, so their destructors are called by hand before
        // the block is freed. The joint count comes from mpChainState, which therefore has to
        // outlive this loop.
        for (u32 j = 0; mpJointWork && mpJointWork[c] && j < num; ++j)
            mpJointWork[c][j].~JointWork();
        if (mpJointWork)
            zeFree(mpJointWork[c]);
        if (mpChainState)
            zeFree(mpChainState[c].mpRecord);
    }
    zeFreeAndClear(mpJointWork);
    zeFreeAndClear(mpChainState);
    mChainInfoNum = 0;
    cResource::replaceRef(mpChain);
}

// Takes over a new resource, or none when null. Joints are set up at once if a model is present;
// otherwise checkModel does it when one appears.
void uChain::setChain(rChain* chain) {
    // The new reference is taken before the old one is dropped, so setting the resource already
    // held cannot destroy it in between.
    if (chain)
        chain->addRef();
    releaseChain();
    mpChain = chain;
    if (!chain)
        return;
    const u8* data = chain->getData();
    const u32 size = data ? chain->getHeader().mSize : 0;
    // A chain needs its header word in the block.
    mChainInfoNum = size >= 4 ? std::min(chain->getCount(), size / 4) : 0;
    if (mChainInfoNum == 0)
        return;
    mpJointWork = static_cast<JointWork**>(zeAlloc(ZeHeapSlot::Unit, sizeof(JointWork*) * mChainInfoNum, 16));
    mpChainState =
        static_cast<ChainState*>(zeAlloc(ZeHeapSlot::Unit, sizeof(ChainState) * mChainInfoNum, 16));
    if (!mpJointWork || !mpChainState) {
        zeFreeAndClear(mpJointWork);
        zeFreeAndClear(mpChainState);
        mChainInfoNum = 0;
        return;
    }
    for (u32 c = 0; c < mChainInfoNum; ++c) {
        mpJointWork[c] = nullptr;
        ChainState& state = *new (&mpChainState[c]) ChainState;
        std::memcpy(&state.mHeader, data + 4 * c, 4);
        // The records start at the byte offset from the header word; they must lie inside the block.
        const u32 num = state.mHeader & 0xFF;
        // The low 8 bits hold the joint count and the 18 bits above them a byte offset counted
        // from this header word. For chain 2 with the word 0x4003 that is 3 joints at offset 0x40,
        // so the records start at byte 8 + 64 = 72. The sum is 64-bit, so the bounds test cannot
        // wrap.
        const u64 start = u64(4 * c) + ((state.mHeader >> 8) & 0x3FFFF);
        if (num == 0 || start + u64(num) * sizeof(JointRecord) > size)
            continue;
        state.mpRecord = static_cast<JointRecord*>(zeAlloc(ZeHeapSlot::Unit, sizeof(JointRecord) * num, 16));
        mpJointWork[c] = static_cast<JointWork*>(zeAlloc(ZeHeapSlot::Unit, sizeof(JointWork) * num, 32));
        // If either allocation fails, both are dropped and only this chain is skipped; the others
        // still load.
        if (!state.mpRecord || !mpJointWork[c]) {
            zeFreeAndClear(state.mpRecord);
            zeFreeAndClear(mpJointWork[c]);
            continue;
        }
        std::memcpy(static_cast<void*>(state.mpRecord), data + start, sizeof(JointRecord) * num);
        for (u32 j = 0; j < num; ++j)
            new (&mpJointWork[c][j]) JointWork();
        // Set last, so that a nonzero count means both the records and the constructed work
        // entries exist.
        state.mNum = num;
    }
    if (mpChainModel) {
        mpChainModel->updateLocalMatrix();
        mpChainModel->updateWorldMatrix();
        setupJoints();
    }
}

void uChain::restart() {
    if (!mpChainModel)
        return;
    mpChainModel->updateLocalMatrix();
    mpChainModel->updateWorldMatrix();
    setupJoints();
}

// An invalid chain reports no joints, so loops bounded by this call never touch its work array,
// which may be null.
u32 uChain::getJointNum(u32 chain) const {
    return chain < mChainInfoNum && mpChainState[chain].mIsValid ? mpChainState[chain].mNum : 0;
}

void uChain::setupJoints() {
    if (!mpChainModel || !mpChain || mChainInfoNum == 0)
        return;
    u8 depth[kDepthTableSize] = {};
    const uModel::Joint* joints = mpChainModel->getJoints();
    const u32 jointNum = mpChainModel->getJointNum();
    for (u32 i = 0; i < jointNum; ++i) {
        u32 steps = 0;
        // Counts the steps up to the root. mParent is an index into the joint array, while the
        // table is keyed by mNo. The walk ends at a parent outside the array, and the limit on
        // steps ends it even if parents form a loop.
        for (u32 at = joints[i].mParent; at < jointNum && steps < jointNum; at = joints[at].mParent)
            ++steps;
        depth[joints[i].mNo] = u8(depth[joints[i].mNo] + steps);
    }
    for (u32 c = 0; c < mChainInfoNum; ++c)
        mpChainState[c].mIsValid = setupChain(c, depth);
}

// Works in two passes: the first checks every joint and fills mJointNo, the second needs all those
// numbers to turn links into indices. A false return leaves the chain unused until the next setup.
bool uChain::setupChain(u32 chain, const u8* depth) {
    const ChainState& state = mpChainState[chain];
    JointWork* work = mpJointWork[chain];
    if (state.mNum == 0 || !work)
        return false;
    // Every joint must exist, carry a positive finite mass and name only joints of the chain.
    for (u32 j = 0; j < state.mNum; ++j) {
        const JointRecord& r = state.mpRecord[j];
        const u32 jointNo = (r.mWord >> JointNoShift) & 0xFFF;
        // Written as a negated comparison so that a NaN mass is refused along with zero and
        // negative ones.
        if (!mpChainModel->getJoint(jointNo) || !(r.mMass > 0.0f) || !isFinite(r.mMass))
            return false;
        const u32 linkNum = (r.mWord >> JointLinkShift) & 7;
        for (u32 k = 0; k < linkNum; ++k) {
            bool isFound = false;
            // Skipping i == j means a joint that links to itself makes the chain invalid.
            for (u32 i = 0; i < state.mNum && !isFound; ++i)
                isFound = i != j && ((state.mpRecord[i].mWord >> JointNoShift) & 0xFFF) == r.mLink[k];
            if (!isFound || !mpChainModel->getJoint(r.mLink[k]))
                return false;
        }
        work[j].mJointNo = jointNo;
    }
    for (u32 j = 0; j < state.mNum; ++j) {
        const JointRecord& r = state.mpRecord[j];
        JointWork& w = work[j];
        const uModel::Joint& joint = *mpChainModel->getJoint(w.mJointNo);
        const ZeVector3 p = joint.mWorldMat.translation();
        w.mPos = p;
        w.mVelocity = ZeVector3();
        // Links by depth, shallowest first; equal depths keep the record's order.
        const u32 linkNum = (r.mWord >> JointLinkShift) & 7;
        u8 link[kLinkMax];
        std::memcpy(link, r.mLink, sizeof(link));
        // The bound is a + 1 < linkNum, not a < linkNum - 1, which would wrap for a joint without
        // links. Link depths 3, 1, 3 become 1, 3, 3.
        for (u32 a = 0; a + 1 < linkNum; ++a) {
            for (u32 b = 0; b + 1 < linkNum - a; ++b) {
                if (depth[link[b + 1]] < depth[link[b]])
                    std::swap(link[b], link[b + 1]);
            }
        }
        const u8 own = depth[w.mJointNo & 0xFF];
        // After the sort the last link is the deepest, so one comparison tells whether any link
        // lies below this joint. With own depth 2 and links at 1, 3, 3 the joint is no tip, and
        // its links become parent, child, child.
        w.mIsTip = linkNum == 0 || own >= depth[link[linkNum - 1]];
        for (u32 k = 0; k < linkNum; ++k) {
            for (u32 i = 0; i < state.mNum; ++i) {
                if (i != j && work[i].mJointNo == link[k]) {
                    // Stores the position within the chain, not the joint number. The first pass
                    // has made sure that a match exists.
                    w.mLinkIndex[k] = i;
                    break;
                }
            }
            const ZeVector3 d = mpChainModel->getJoint(link[k])->mWorldMat.translation() - p;
            w.mLinkLength[k] = length(d);
            // The dot products with the matrix rows turn the world offset into the joint's own
            // axes. If row 0 is (0, 1, 0), a link 2 units up the world's y axis gets length 2 and
            // direction (1, 0, 0).
            w.mLinkDir[k] =
                normalize(ZeVector3(dot(d, joint.mWorldMat.row(0)), dot(d, joint.mWorldMat.row(1)),
                                    dot(d, joint.mWorldMat.row(2))));
            const u8 other = depth[link[k]];
            w.mLinkType[k] = other < own ? LinkParent : other == own ? LinkSibling : LinkChild;
        }
    }
    return true;
}

// Drops models that are no longer created or alive, before anything reads them, and returns true
// only with both a model and a chain resource.
bool uChain::checkModel() {
    auto isGone = [](const uModel* unit) {
        return unit && unit->getState() != StateCreated && unit->getState() != StateAlive;
    };
    if (isGone(mpChainModel))
        mpChainModel = nullptr;
    if (mpChainModel != mpPrevModel) {
        if (mpChainModel) {
            mpChainModel->updateLocalMatrix();
            mpChainModel->updateWorldMatrix();
            setupJoints();
        }
        // Also stored when null, so the same model set again later gets a fresh setup.
        mpPrevModel = mpChainModel;
    }
    if (!mpCollision)
        mCollisionEnable = false;
    if (isGone(mpColModel))
        mpColModel = nullptr;
    return mpChainModel && mpChain;
}

// Steps every chain for the frame. While a scale motion plays the link lengths are measured again from
// the model, and the model's move since the last frame is handed to the chains.
void uChain::move() {
    if (!checkModel())
        return;
    bool isScaling = false;
    for (u32 i = 0; i < mpChainModel->getBlendNum() && i < uModel::kMotionMax; ++i)
        isScaling = isScaling || (mpChainModel->getMotion(i).mAttr & uModel::Motion::AttrScale) != 0;
    if (isScaling) {
        for (u32 c = 0; c < mChainInfoNum; ++c) {
            JointWork* work = mpJointWork[c];
            for (u32 j = 0; j < getJointNum(c); ++j) {
                const ZeVector3 p = mpChainModel->getJoint(work[j].mJointNo)->mWorldMat.translation();
                const u32 linkNum = (record(c, j).mWord >> JointLinkShift) & 7;
                for (u32 k = 0; k < linkNum; ++k) {
                    // Goes through mLinkIndex because slot k follows the depth order, not the
                    // record's order. Only lengths are renewed; directions stay as setup left
                    // them.
                    const JointWork& other = work[work[j].mLinkIndex[k]];
                    work[j].mLinkLength[k] =
                        length(mpChainModel->getJoint(other.mJointNo)->mWorldMat.translation() - p);
                }
            }
        }
    }
    const ZeVector3 position = mpChainModel->getWorldPos();
    mModelMove = position - mPrevModelPos;
    mModelRot = quatToMatrix(mpChainModel->getQuat());
    for (u32 c = 0; c < mChainInfoNum; ++c)
        stepChain(c);
    // Stored after the steps, as the base of the next frame's difference: a model going from x =
    // 10 to x = 12 gives mModelMove an x of 2.
    mPrevModelPos = position;
}
#endif
