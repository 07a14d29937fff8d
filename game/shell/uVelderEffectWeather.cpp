#include "uVelderEffectWeather.h"

#include "EffectGpuSprite.h"
#include "EffectSprite.h"
#include "ElementParam.h"
#include "ZeProperty.h"
#include "cGameAreas.h"
#include "cMissionStage.h"
#include "rEffectSetDataList.h"
#include "sCamera.h"
#include "sCollision.h"
#include "sSceneBox.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "uCamera.h"

#include <cmath>
#include <cstring>

ZE_CLASS_DEFINE(uVelderEffectWeather, uVelderEffectEdit, Effect)

namespace {

bool inGameArea() {
    const cGameAreas* areas = cGameAreas::getInstance();
    return areas && areas->isGameArea();
}

}  // namespace

uVelderEffectWeather::uVelderEffectWeather() {
    reset();
    setSchedulerMode(true);
    mDirectionFlag |= DirTracked;
}

uVelderEffectWeather::uVelderEffectWeather(rEffectSetDataList* list, u32 blockNo) {
    reset();
    mWeatherType = blockNo;
    const f32 a = list ? halfExtentOf(*list, 5) : 0.0f;
    const f32 b = list ? halfExtentOf(*list, 0) : 0.0f;
    const ZeVector3 offset = blockOffset(blockNo, a, b);
    mIsReady = setup(nullptr, 0, &offset, nullptr, 0, list, blockGroup(blockNo), -1, -1);
    setSchedulerMode(true);
    setTimerControl(true);
    mDirectionFlag |= DirTracked;
}

void uVelderEffectWeather::reset() {
    mStageNo = inGameArea() ? u16(cMissionStage::getStageNo()) : 0;
    mCenterPos = ZeVector3();
    mQuat = ZeQuaternion::identity();
    mBlockMatrix = ZeMatrix::identity();
    mWeatherStatus = StatusOn;
}

// The blocks tile the space around the camera 200 up: block 0 ahead, then farther ahead, behind, to the
// sides, above and below, and the four far corners; `a` and `b` are the two groups' half extents.
ZeVector3 uVelderEffectWeather::blockOffset(u32 blockNo, f32 a, f32 b) {
    switch (blockNo) {
    case 0:
        return {0, 200, b};
    case 1:
        return {0, 200, 3 * b};
    case 2:
        return {0, 200, -b};
    case 3:
        return {2 * b, 200, b};
    case 4:
        return {-2 * b, 200, b};
    case 5:
        return {0, 200 + a + b, b};
    case 6:
        return {0, 200 - (a + b), b};
    case 7:
        return {2 * b, 200, 3 * b};
    case 8:
        return {-2 * b, 200, 3 * b};
    case 9:
        return {2 * b, 200, -b};
    case 10:
        return {-2 * b, 200, -b};
    default:
        return {};
    }
}

s32 uVelderEffectWeather::blockGroup(u32 blockNo) {
    static constexpr s32 kGroup[kWeatherNum] = {0, 1, 3, 1, 1, 4, 5, 2, 2, 3, 3};
    return blockNo < kWeatherNum ? kGroup[blockNo] : -1;
}

f32 uVelderEffectWeather::halfExtentOf(const rEffectSetDataList& list, s32 groupNo) {
    f32 extent = 0.0f;
    for (u32 i = 0; i < list.getSetDataNum(); ++i) {
        rEffectSetDataList::SetDataEntry entry;
        ZeByteSpan block;
        ElementParam::Layout layout;
        if (!list.getEntry(i, entry) || entry.mGroupNo != groupNo || !list.getBlock(i, block, layout))
            continue;
        constexpr u32 kAt = kBoxOffset + 4;
        extent =
            block.size() >= kAt + sizeof(f32) ? std::fabs(ElementParam::read<f32>(block.data(), kAt)) : 0.0f;
    }
    return extent;
}

bool uVelderEffectWeather::isWeatherAt(const ZeVector3& pos) {
    const sSceneBox* boxes = sceneBoxes();
    sSceneBox::Result box;
    return !boxes || !boxes->query(box, sSceneBox::SettingGenerator, pos) || box.mGeneratorType != 0;
}

void uVelderEffectWeather::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    using W = uVelderEffectWeather;
    uVelderEffectEdit::registerProperties(list);
    list.add(P("mCenterPos", P::TypeVector3, 0, this, &mCenterPos));
    list.add(P("mQuat", P::TypeQuaternion, 0, this, &mQuat));
    list.add(P("mWeatherStatus", P::TypeU32, 0, this, &mWeatherStatus));
    list.add(P("mStageNo", P::TypeU16, 0, this, zePropertyGetter<&W::getStageWord>,
               zePropertySetter<&W::setStageWord>));
    list.add(P("mWeatherType", P::TypeU32, 0, this, &mWeatherType));
}

// False where the weather should stop: a scene box that turns the generator off at the block's place or at
// any corner of its emission box, or a wall between the block and the camera. A change of stage ends the
// block for good.
bool uVelderEffectWeather::testWeather() {
    if (cMissionStage::getStageNo() != mStageNo) {
        finish();
        setSchedulerMode(false);
        setLoopFrame(1);
        mWeatherStatus = StatusEnded;
        return true;
    }
    const sSceneBox* boxes = sceneBoxes();
    sSceneBox::Result box;
    if (!boxes || !boxes->query(box, sSceneBox::SettingGenerator, mPos))
        return true;
    if (box.mGeneratorType == 0)
        return false;
    const Element* first = getElement(0);
    if (first && first->mpParam) {
        const u8* record = first->mpParam;
        const ZeVector3 centre = mOffsetVec + ZeVector3(ElementParam::read<f32>(record, kBoxOffset),
                                                        ElementParam::read<f32>(record, kBoxOffset + 8),
                                                        ElementParam::read<f32>(record, kBoxOffset + 16));
        const ZeVector3 half(ElementParam::read<f32>(record, kBoxOffset + 4),
                             ElementParam::read<f32>(record, kBoxOffset + 12),
                             ElementParam::read<f32>(record, kBoxOffset + 20));
        for (u32 corner = 0; corner < 8; ++corner) {
            const ZeVector3 local(centre.x + (corner & 1 ? half.x : -half.x),
                                  centre.y + (corner & 2 ? half.y : -half.y),
                                  centre.z + (corner & 4 ? half.z : -half.z));
            if (!isWeatherAt(transformPoint(local, mBlockMatrix)))
                return false;
        }
    }
    // A wall between the block and a point 30 in front of the camera stops the weather.
    ZeVector3 toward = mPos - mCenterPos;
    const f32 l = length(toward);
    if (l >= 1.1920929e-7f)
        toward = toward * (1.0f / l);
    const sCollision* collision = sCollision::spInstance;
    return !collision ||
           !collision->isSegmentHit(ZeLineSegment(mPos, mCenterPos + toward * 30.0f), nullptr, 2, 0x63000);
}

// Each frame: the block follows viewport 0's camera, turned with its horizontal view, and runs its status:
// it finishes where the weather stops, falls dormant once its particles are gone and restarts where the
// weather falls again.
void uVelderEffectWeather::fetchForce() {
    if (const uCamera* camera = sCamera::spInstance ? sCamera::spInstance->getCamera(0) : nullptr) {
        ZeVector3 d = camera->mTargetPos - camera->mCameraPos;
        d.y = 0.0f;
        const f32 l = length(d);
        if (l >= 1.1920929e-7f)
            d = d * (1.0f / l);
        const f32 c = d.z;
        // Looking straight back along -Z: a half turn about the up axis.
        if (c < -0.999f) {
            mQuat = ZeQuaternion(0, 1, 0, 0);
        } else {
            const f32 s = std::sqrt((1.0f + c) * 2.0f);
            const ZeVector3 axis = cross(ZeVector3(0, 0, 1), d) * (1.0f / s);
            mQuat = ZeQuaternion(axis.x, axis.y, axis.z, s * 0.5f);
        }
        mCenterPos = camera->mCameraPos;
    }
    mBlockMatrix = quatToMatrix(mQuat);
    mBlockMatrix.setRow(3, mCenterPos, 1.0f);
    mpParentMatrix = &mBlockMatrix;
    mPos = transformPoint(mOffsetVec, mBlockMatrix);

    bool on = true;
    if (inGameArea() && mWeatherStatus != StatusEnded)
        on = testWeather();
    mForce = windAt(mPos);
    // The timer of the scene box at the block, else the weather's own.
    if (getTimerControl()) {
        const sSceneBox* boxes = sceneBoxes();
        sSceneBox::Result box;
        if (boxes && boxes->query(box, sSceneBox::SettingTimer, mPos)) {
            mTimer = box.mTimer;
        } else if (const sVelderEffect* effect = sVelderEffect::getInstance()) {
            mTimer = effect->mWeatherTimer;
        }
    }
    switch (mWeatherStatus) {
    case StatusOn:
        if (!on) {
            finish();
            setLoopFrame(1);
            mWeatherStatus = StatusFinishing;
        }
        break;
    case StatusFinishing:
        if (on) {
            restart();
            mWeatherStatus = StatusOn;
        } else if (getSleep()) {
            mWeatherStatus = StatusDormant;
        }
        break;
    case StatusDormant:
        if (on) {
            restart();
            mWeatherStatus = StatusOn;
        }
        break;
    default:
        break;
    }
}

// The engine's step of one element, with its own particle updates for sprites and GPU sprites; false once
// the element has emitted all and every particle is gone.
bool uVelderEffectWeather::updateElement(Element& element) {
    element.mFlag ^= FlagParity;
    mpRandomIndex = &element.mRandomIndex;
    onElement(element);
    const u32 count = emitCount(element);
    updateElementMatrix(element);
    if (element.mpPathCur)
        updatePathLength(element, false);
    for (u32 i = 0; i < count; ++i) {
        if (Particle* particle = takeParticle(element)) {
            createParticle(element, *particle);
            ++element.mCreateCount;
        }
    }
    if (count > 0)
        ++element.mBurstCount;
    element.mParticleNum = 0;
    if (element.mpActiveTop && element.mType == 0)
        stepParticlesWith(element, [&](Particle& particle) { updateWeatherSprite(particle, element); });
    else if (element.mpActiveTop && element.mType == 9)
        stepParticlesWith(element, [&](Particle& particle) { updateWeatherGpuSprite(particle, element); });
    else
        for (const Particle* particle = element.mpActiveTop; particle; particle = particle->mpNext)
            ++element.mParticleNum;
    if (element.mParticleNum == 0 && (element.mState & StateEmitDone)) {
        element.mState &= ~(StateUpdate | StateDraw);
        return false;
    }
    return true;
}

template <class Part>
bool uVelderEffectWeather::moveAndFade(Part& p, Particle& particle, Element& element) {
    const u32 c = particle.mCur & 1;
    const u32 moved = moveParticle(element, particle);
    f32 fade = 1.0f;
    const u32 result = (moved & StepEnd) ? StepEnd : getFadeRate(element, particle, fade, moved);
    if (result & StepEnd) {
        particle.mLive = 0;
        return false;
    }
    p.mColor[c] = (result & StepFaded) ? fadeColor(element, p.mBaseColor, fade) : p.mBaseColor;
    return true;
}

// A weather sprite: it moves and fades as the engine's do, turns, and grows or shrinks when its element
// says so; one that shrinks to nothing dies.
void uVelderEffectWeather::updateWeatherSprite(Particle& particle, Element& element) {
    EffectSprite::Part& p = EffectSprite::part(particle);
    const u32 c = particle.mCur & 1, s = c ^ 1;
    if (!moveAndFade(p, particle, element))
        return;
    p.mState[c].mAngle = p.mState[s].mAngle + p.mAngleSpeed;
    if (particle.mPtclFlag & EffectSprite::FlagScaleMoves) {
        p.mState[c].mScale = p.mState[s].mScale + p.mScaleSpeed;
        if (p.mState[c].mScale <= 0.0f)
            particle.mLive = 0;
    }
}

void uVelderEffectWeather::updateWeatherGpuSprite(Particle& particle, Element& element) {
    EffectGpuSprite::Part& p = EffectGpuSprite::part(particle);
    const u32 c = particle.mCur & 1, s = c ^ 1;
    if (!moveAndFade(p, particle, element))
        return;
    if (particle.mPtclFlag & EffectGpuSprite::FlagSizeMoves) {
        p.mSize[c] = p.mSize[s] + p.mSizeRate;
        if (p.mSize[c] <= 0.0f)
            particle.mLive = 0;
    }
}
