/*
 * Turns placed data into running effects of one effect list. The registered properties fill the
 * fields, and each move reads the trigger and the control bits to choose between creating an
 * effect, feeding the tracked one and ending it. An effect created with the control bits at zero
 * is handed to the unit manager and forgotten; otherwise its pointer is kept so that later moves
 * can forward settings, place it again and stop it. Creation and following test camera, then
 * parent, then plain position in the same order, so an effect stays in the frame it started in
 * while those settings hold.
 */
#include "uEffectEmitter.h"

#if ZE_DX10
#include "EffectDirection.h"
#include "EffectFile.h"
#include "ZeProperty.h"
#include "rEffectList.h"
#include "sCamera.h"
#include "sEffectVFR.h"
#include "sUnit.h"
#include "uCamera.h"
#include "uEffectVFR.h"

ZE_CLASS_DEFINE(uEffectEmitter, cUnit, Unit)

namespace {

// Rotation fills the upper rows and the offset row 3, so vectors are rows and a product `local *
// frame` applies the local part first.
ZeMatrix localMatrix(const ZeQuaternion& rotation, const ZeVector3& offset) {
    ZeMatrix m = quatToMatrix(rotation);
    m.setRow(3, offset, 1.0f);
    return m;
}

}  // namespace

uEffectEmitter::uEffectEmitter() {
    // Without the effect system the field keeps its initial 8. The value is stored raw here and
    // passes through the line rule in `init`.
    if (sEffectVFR::spInstance)
        mEffectMoveLine = u16(sEffectVFR::spInstance->getEmitterDefault());
}

uEffectEmitter::~uEffectEmitter() {
    // Unlike `stopEffect`, this kills a live effect whatever `mEndType` says. The effect object is
    // not deleted, as it belongs to the unit manager; only the list reference is given back.
    if (mpEffect && mpEffect->isEnable())
        mpEffect->kill();
    mpEffect = nullptr;
    effectRelease(mpEffectList);
}

void uEffectEmitter::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    using P = ZeProperty;
    using U = uEffectEmitter;
    // Registers a u8 or u16 field through u32 accessors. A direct pointer, as used for
    // `mControlFlag`, would make a 32-bit access run over the neighbouring fields. The setters
    // keep the low bits only: 0x102 written to `mEndType` is stored as 2.
    auto word = [&](const char* name, auto getter, auto setter) {
        list.add(P(name, P::TypeU32, 0, this, getter, setter));
    };
    list.add(P("mEmitFlag", P::TypeBool, 0, this, &mEmitFlag));
    list.add(P("mControlFlag", P::TypeU32, 0, this, &mControlFlag));
    list.addGroup(this, "ResourceFlag", P::FlagNoWrite);
    list.add(P("Group", P::TypeBool, P::FlagArray, this, zePropertyGetter<&U::getGroup>,
               zePropertySetter<&U::setGroup>, zePropertyCountGetter<&U::getMaskNum>));
    list.add(P("Material", P::TypeBool, P::FlagArray, this, zePropertyGetter<&U::getMaterial>,
               zePropertySetter<&U::setMaterial>, zePropertyCountGetter<&U::getMaskNum>));
    list.addGroupEnd(this);
    list.addGroup(this, "Resource");
    // Goes through the setter so that a written list is reference counted and a tracked effect of
    // the old list is ended.
    list.addResource(this, "mpEffectList", zePropertyGetter<&U::getEffectList>,
                     zePropertySetter<&U::setEffectList>);
    list.addGroupEnd(this);
    list.addGroup(this, "Create");
    // This setter applies the line rule, so the value read back can differ from the one written.
    word("mEffectMoveLine", zePropertyGetter<&U::getEffectMoveLine>, zePropertySetter<&U::setEffectMoveLine>);
    word("mKillNo", zePropertyGetter<&U::getKillNoWord>, zePropertySetter<&U::setKillNoWord>);
    list.add(P("mEventMode", P::TypeBool, 0, this, &mEventMode));
    list.add(P("mSyncUpdateMode", P::TypeBool, 0, this, &mSyncUpdateMode));
    list.add(P("mTimerControlMode", P::TypeBool, 0, this, &mTimerControlMode));
    list.add(P("mUGInvalidMode", P::TypeBool, 0, this, &mUGInvalidMode));
    list.add(P("mpParent", P::TypeClassRef, P::FlagReference, this, &mpParent));
    list.add(P("mpCamera", P::TypeClassRef, P::FlagReference, this, &mpCamera));
    word("mParentConstType", zePropertyGetter<&U::getParentConstWord>,
         zePropertySetter<&U::setParentConstWord>);
    word("mCameraConstType", zePropertyGetter<&U::getCameraConstWord>,
         zePropertySetter<&U::setCameraConstWord>);
    word("mOrder", zePropertyGetter<&U::getOrderWord>, zePropertySetter<&U::setOrderWord>);
    word("mAxisType", zePropertyGetter<&U::getAxisTypeWord>, zePropertySetter<&U::setAxisTypeWord>);
    word("mRelationType", zePropertyGetter<&U::getRelationTypeWord>,
         zePropertySetter<&U::setRelationTypeWord>);
    word("mEndType", zePropertyGetter<&U::getEndTypeWord>, zePropertySetter<&U::setEndTypeWord>);
    word("mLoopFrame", zePropertyGetter<&U::getLoopFrameWord>, zePropertySetter<&U::setLoopFrameWord>);
    word("mLifeFrame", zePropertyGetter<&U::getLifeFrameWord>, zePropertySetter<&U::setLifeFrameWord>);
    word("mWaitFrame", zePropertyGetter<&U::getWaitFrameWord>, zePropertySetter<&U::setWaitFrameWord>);
    list.addGroupEnd(this);
    list.addGroup(this, "Control");
    list.add(P("mChainResetFlag", P::TypeBool, 0, this, &mChainResetFlag));
    list.add(P("mEffectTrans", P::TypeBool, 0, this, &mEffectTrans));
    word("mEffectTransMode", zePropertyGetter<&U::getEffectTransModeWord>,
         zePropertySetter<&U::setEffectTransModeWord>);
    list.add(P("mParentNo", P::TypeS32, 0, this, &mParentNo));
    list.add(P("mPlaySpeed", P::TypeF32, 0, this, &mPlaySpeed));
    word("mChildLoopFrame", zePropertyGetter<&U::getChildLoopFrameWord>,
         zePropertySetter<&U::setChildLoopFrameWord>);
    word("mChildLifeFrame", zePropertyGetter<&U::getChildLifeFrameWord>,
         zePropertySetter<&U::setChildLifeFrameWord>);
    word("mChildWaitFrame", zePropertyGetter<&U::getChildWaitFrameWord>,
         zePropertySetter<&U::setChildWaitFrameWord>);
    list.add(P("mTimer", P::TypeU32, 0, this, &mTimer));
    list.add(P("mParticleScale", P::TypeF32, 0, this, &mParticleScale));
    list.add(P("mParticle3DScale", P::TypeVector3, 0, this, &mParticle3DScale));
    list.add(P("mGeneratorScale", P::TypeVector3, 0, this, &mGeneratorScale));
    list.add(P("mPos", P::TypeVector3, 0, this, &mPos));
    list.add(P("mOfs", P::TypeVector3, 0, this, &mOfs));
    list.add(P("mQuat", P::TypeQuaternion, 0, this, &mQuat));
    // A second view of `mQuat`, not a field of its own: the later write of the two wins. The
    // conversion uses `mOrder`, which is registered earlier and so is already in place when values
    // are written in list order.
    list.add(
        P("mAngle", P::TypeVector3, 0, this, zePropertyGetter<&U::getAngle>, zePropertySetter<&U::setAngle>));
    list.add(P("mDir", P::TypeVector3, 0, this, &mDir));
    list.addGroupEnd(this);
    list.add(P("mShowMatrix", P::TypeBool, 0, this, &mShowMatrix));
    list.add(P("mShowSize", P::TypeF32, 0, this, &mShowSize));
}

void uEffectEmitter::setGroup(bool on, u32 index) {
    // A shift by 32 or more is undefined for a u32, so such an index is ignored. Turning index 3
    // off takes a full mask from 0xFFFFFFFF to 0xFFFFFFF7.
    if (index < 32)
        mGroupBits = on ? mGroupBits | (1u << index) : mGroupBits & ~(1u << index);
}

void uEffectEmitter::setMaterial(bool on, u32 index) {
    if (index < 32)
        mMaterialBits = on ? mMaterialBits | (1u << index) : mMaterialBits & ~(1u << index);
}

u32 uEffectEmitter::lineRule(u32 line) const {
    const u32 own = getMoveLine();
    if (line > own)
        return line;
    return own < kLastLine ? own + 1 : kLastLine;
}

void uEffectEmitter::init() { mEffectMoveLine = u16(lineRule(mEffectMoveLine)); }

void uEffectEmitter::setEffectMoveLine(u32 line) { mEffectMoveLine = u16(lineRule(line)); }

void uEffectEmitter::setEffectList(rEffectList* list) {
    // Setting the same list again must not disturb the running effect or the reference count.
    if (list == mpEffectList)
        return;
    // Comes before the release, so the tracked effect is told to end while this emitter still
    // holds its list. A null `list` is accepted and leaves `move` with nothing to emit.
    stopEffect();
    effectRelease(mpEffectList);
    mpEffectList = list;
    if (list)
        list->addRef();
}

// Changing `mOrder` alone leaves the orientation as it is but changes the angles reported here.
ZeVector3 uEffectEmitter::getAngle() const { return effectQuatToEuler(mQuat, mOrder); }

void uEffectEmitter::setAngle(const ZeVector3& angles) { mQuat = effectEulerToQuat(angles, mOrder); }

void uEffectEmitter::stopEffect() {
    if (mpEffect && mpEffect->isEnable()) {
        switch (mEndType) {
        case 0:
            mpEffect->finish();
            break;
        case 1:
            mpEffect->kill();
            break;
        case 2:
            mpEffect->keepHoldOff();
            break;
        default:
            break;
        }
    }
    // Forgotten in every case, even when the end type did nothing. Such an effect runs on by
    // itself, and a controlled emitter that is still emitting creates another on its next move.
    mpEffect = nullptr;
}

ZeMatrix uEffectEmitter::getParentMatrix(s32 n) const {
    const ZeMatrix local = localMatrix(mQuat, mOfs);
    if (!mpParent)
        return local;
    // The local matrix stands on the left, so `mOfs` is turned by the parent's frame before its
    // position is added. With `mOfs` (0, 0, 2), a parent whose row 2 is (1, 0, 0) and whose
    // position is (10, 0, 0) gives (12, 0, 0).
    return local * (n < 0 ? mpParent->getOwnWorldMatrix() : *mpParent->getWorldMatrix(n));
}

ZeMatrix uEffectEmitter::getCameraMatrix() const {
    uCamera* camera = mpCamera;
    if (!camera && sCamera::spInstance)
        camera = sCamera::spInstance->getCamera(0);
    // With no camera at all the frame stays identity and the result is just the local matrix.
    ZeMatrix frame = ZeMatrix::identity();
    if (camera) {
        ZeVector3 d = camera->mTargetPos - camera->mCameraPos;
        // Dropping the height keeps the effect level while the camera tilts: a view vector (3, -4,
        // 4) becomes (3, 0, 4), normalized to (0.6, 0, 0.8). An `mOfs` of (0, 0, 5) then lies at
        // the camera position plus (3, 0, 4).
        if (mCameraConstType == 1)
            d.y = 0.0f;
        frame = quatToMatrix(effectAlignQuat({0.0f, 0.0f, 1.0f}, normalize(d)));
        frame.setRow(3, camera->mCameraPos, 1.0f);
    }
    return localMatrix(mQuat, mOfs) * frame;
}

// Each frame: forgets a dead parent or effect (a controlled emitter whose effect died stops emitting). While
// emitting, a controlled emitter feeds its live effect or creates one, and an uncontrolled one ends its
// previous effect and fires a new one once; not emitting, `ControlEndOnRelease` ends the effect.
void uEffectEmitter::move() {
    // Done before anything below uses the parent. From here on the emitter is placed as one
    // without a parent, by `mPos` unless a camera mode is set.
    if (mpParent && !mpParent->isEnable())
        mpParent = nullptr;
    if (mpEffect && !mpEffect->isEnable()) {
        mpEffect = nullptr;
        // Clearing the trigger keeps a finished effect from being recreated at once; the flag has
        // to be set again for a new one.
        if (isControlled())
            mEmitFlag = false;
    }
    if (!mpEffectList)
        return;
    if (!mEmitFlag) {
        // Without this bit the effect stays tracked but is no longer fed, and forwarding resumes
        // once the flag is set again.
        if (mControlFlag & ControlEndOnRelease)
            stopEffect();
        return;
    }
    if (isControlled() && mpEffect) {
        forward(*mpEffect);
        return;
    }
    // `create` tracks nothing in this mode, so there is an effect to stop only if the control bits
    // were cleared while one was tracked. Clearing the flag before `create` makes the trigger a
    // single shot even when creation fails, whereas a controlled emitter tries again on its next
    // move.
    if (!isControlled()) {
        stopEffect();
        mEmitFlag = false;
    }
    create();
}

// Each move of a controlled emitter: passes to its live effect only the settings whose bits are set in
// `mControlFlag`, then re-places it when it follows. A pending chain reset is passed once.
void uEffectEmitter::forward(uEffectVFR& effect) {
    const u32 bits = mControlFlag;
    // While the bit is clear, a requested reset stays pending.
    if ((bits & ControlChainReset) && mChainResetFlag) {
        effect.setChainResetFlag(true);
        mChainResetFlag = false;
    }
    // A clear bit leaves the effect with the value it already has. `mLoopFrame`, `mLifeFrame` and
    // `mWaitFrame` have no bit, so changing them affects only the next effect created.
    if (bits & ControlTrans)
        effect.setTrans(mEffectTrans);
    if (bits & ControlTransMode)
        effect.setTransMode(mEffectTransMode);
    if (bits & ControlChildLoopFrame)
        effect.setChildLoopFrame(mChildLoopFrame);
    if (bits & ControlChildLifeFrame)
        effect.setChildLifeFrame(mChildLifeFrame);
    if (bits & ControlChildWaitFrame)
        effect.setChildWaitFrame(mChildWaitFrame);
    if (bits & ControlPlaySpeed)
        effect.setDeltaTimeCoef(mPlaySpeed);
    if (bits & ControlTimer)
        effect.setTimer(mTimer);
    if (bits & ControlParticleScale) {
        effect.setParticleScale(mParticleScale);
        effect.setParticle3DScale(mParticle3DScale);
    }
    if (bits & ControlGeneratorScale)
        effect.setScale(mGeneratorScale);
    // Following needs a parent number even when none is forwarded, so the effect's own is the
    // default. With both bits set (0x1010) the new number already counts in this move's placement.
    s32 n = effect.getParentNo();
    if (bits & ControlParentNo) {
        effect.setParentNo(mParentNo);
        n = mParentNo;
    }
    if (bits & ControlFollow)
        follow(effect, n);
}

void uEffectEmitter::follow(uEffectVFR& effect, s32 n) {
    // A camera mode outranks any parent, as in `create`. Both matrix placements carry the
    // orientation too, hence the early returns.
    if (mCameraConstType != 0) {
        effect.placeByMatrix(getCameraMatrix(), mOrder);
        return;
    }
    if (mpParent && mParentConstType == 1) {
        effect.placeByMatrix(getParentMatrix(n), mOrder);
        return;
    }
    // An attached effect was given the parent at its start, so it needs only the raw offset. For
    // position only, the offset is resolved here and the parent's rotation does not reach the
    // orientation set below.
    if (!mpParent)
        effect.setPos(mPos);
    else if (mParentConstType == 0)
        effect.setOfs(mOfs);
    else
        effect.setPos(getParentMatrix(n).translation());
    if (mAxisType == uEffectVFR::kNoAxis)
        effect.setQuat(mQuat);
    else
        effect.setDir(mDir);
}

void uEffectEmitter::create() {
    sEffectVFR* system = sEffectVFR::spInstance;
    uEffectVFR* effect = system ? zeCast<uEffectVFR>(system->createEffectVFR()) : nullptr;
    if (!effect)
        return;
    // Once added, the effect belongs to the unit manager; if it is refused, it is still owned here
    // and must be deleted.
    if (!sUnit::spInstance || !sUnit::spInstance->addUnit(mEffectMoveLine, effect)) {
        delete effect;
        return;
    }
    // `mTimer` and the chain reset are not part of this setup. They reach an effect only through
    // `forward`, at the earliest on the move after creation.
    effect->setEventMode(mEventMode);
    effect->setSyncUpdateMode(mSyncUpdateMode);
    effect->setTimerControlMode(mTimerControlMode);
    effect->setDeltaTimeCoef(mPlaySpeed);
    effect->setScale(mGeneratorScale);
    effect->setParticleScale(mParticleScale);
    effect->setParticle3DScale(mParticle3DScale);
    effect->setRelationType(mRelationType);
    effect->setEndType(mEndType);
    effect->setLoopFrame(mLoopFrame);
    effect->setLifeFrame(mLifeFrame);
    effect->setWaitFrame(mWaitFrame);
    effect->setChildLoopFrame(mChildLoopFrame);
    effect->setChildLifeFrame(mChildLifeFrame);
    effect->setChildWaitFrame(mChildWaitFrame);
    effect->setTrans(mEffectTrans);
    effect->setTransMode(mEffectTransMode);

    const bool byQuat = mAxisType == uEffectVFR::kNoAxis;
    auto startAt = [&](const ZeVector3& pos) {
        if (byQuat)
            effect->startAt(mOrder, pos, mpEffectList, mGroupBits, mMaterialBits, mQuat);
        else
            effect->startAtDir(mOrder, pos, mpEffectList, mGroupBits, mMaterialBits, mDir, mAxisType);
    };
    // Chooses the starting frame: camera, attached parent, full parent matrix, parent position,
    // then `mPos`. The first that applies wins, so a camera mode ignores `mpParent` and
    // `mParentNo`.
    if (mCameraConstType != 0) {
        effect->startByMatrix(mOrder, mpEffectList, mGroupBits, mMaterialBits, getCameraMatrix());
    } else if (mpParent && mParentConstType == 0) {
        if (byQuat)
            effect->startAttached(mOrder, mParentNo, mOfs, mpEffectList, mGroupBits, mMaterialBits, mQuat,
                                  mpParent);
        else
            effect->startAttachedDir(mOrder, mParentNo, mOfs, mpEffectList, mGroupBits, mMaterialBits, mDir,
                                     mpParent, mAxisType);
    } else if (mpParent && mParentConstType == 1) {
        effect->startByMatrix(mOrder, mpEffectList, mGroupBits, mMaterialBits, getParentMatrix(mParentNo));
        // The matrix start takes no parent number, so it is stored separately; `forward` reads it
        // back when it has to follow without `ControlParentNo`.
        effect->setParentNo(mParentNo);
    } else if (mpParent) {
        // The offset is applied once, through the parent's frame, here and in every following frame.
        startAt(getParentMatrix(mParentNo).translation());
        effect->setParentNo(mParentNo);
    } else {
        startAt(mPos);
    }
    effect->setKillNo(mKillNo);
    // An effect that is not tracked cannot be ended or changed by this emitter later, not even by
    // its destructor.
    if (isControlled())
        mpEffect = effect;
}
#endif
