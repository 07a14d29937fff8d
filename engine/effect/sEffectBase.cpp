/*
 * Holds the state that effect systems share: random tables, a global force, per-thread scratch
 * slices and the claim on one radial-blur filter unit. A blur caller takes the request, refreshes
 * its position, strength and parameters while holding it, and gives it up by cancelling; the
 * locked functions wrap these calls in the system lock. The request's update then writes the
 * stored values into the filter through named properties, or kills the filter once no live owner
 * drives it. The force is kept as vector, direction and power, and each setter adjusts the others.
 */
#include "sEffectBase.h"

#include "ZeMemory.h"
#include "cUnit.h"
#include "sApp.h"
#include "sAppItem.h"
#include "sUnit.h"

#include <algorithm>

ZE_CLASS_DEFINE_EX(sEffectBase, cSystem, System, 0, ZeClassInfo::FlagAbstract)

namespace {

constexpr f32 kRangeGap = 0.0001f;

bool isLive(const cUnit* unit) { return unit && (unit->getState() == 1 || unit->getState() == 2); }

const sApp::Item::Choice kVolumeChoices[] = {{"LOW", 0}, {"HIGH", 1}, {nullptr, 0}};

/// Writes a value into the filter's published property of that name, when it has one.
void setInteger(ZePropertyList& list, const char* name, s32 value) {
    if (ZeProperty* entry = list.find(name))
        entry->setInteger(value);
}

void setFloat(ZePropertyList& list, const char* name, f32 value) {
    if (ZeProperty* entry = list.find(name))
        entry->setF32(value);
}

void setVector(ZePropertyList& list, const char* name, const ZeVector4& value) {
    if (ZeProperty* entry = list.find(name))
        entry->setVector4(value);
}

f32 getFloat(const ZePropertyList& list, const char* name) {
    const ZeProperty* entry = list.find(name);
    return entry ? entry->getF32() : 0.0f;
}

/// An ordered range: the start kept below `limit` (the filter's current end) and the end at least a gap
/// above the start.
void storeRange(ZePropertyList& list, const char* startName, const char* endName, f32 start, f32 end,
                bool clampAtZero) {
    if (clampAtZero)
        start = std::max(start, 0.0f);
    // The limit is the end the filter holds now, not the new one. With a held end of 1, a new
    // range of 2 to 3 is first stored as 0.9999 to 3; the next call finds 3 as the limit and
    // stores 2 to 3.
    const f32 limit = getFloat(list, endName);
    if (start > limit)
        start = limit - kRangeGap;
    setFloat(list, startName, start);
    if (clampAtZero)
        end = std::max(end, 0.0f);
    if (start > end)
        end = start + kRangeGap;
    setFloat(list, endName, end);
}

}  // namespace

void* unitAlloc(size_t size) { return zeAlloc(ZeHeapSlot::Unit, size, 16); }

// Request.

void sEffectBase::Request::reset() {
    mpFilter = nullptr;
    mpOwner = nullptr;
    mKey0 = mKey1 = 0;
    mRequestPriority = 0;
    mFilterPriority = 1;
    mFilterPass = 5;
    mFadeFlag = 0;
    mPos = ZeVector3();
    mStrength = 1.0f;
}

bool sEffectBase::Request::request(cUnit* owner, uintptr_t key0, uintptr_t key1, u32 priority) {
    // A free slot takes any priority. A held one refuses only lower values: with 5 stored, 4 fails
    // and 5 replaces the holder. The same test applies when the current owner asks again.
    const bool isFree = !mpOwner && mKey0 == 0 && mKey1 == 0;
    if (!isFree && priority < mRequestPriority)
        return false;
    mpOwner = owner;
    mKey0 = key0;
    mKey1 = key1;
    mRequestPriority = priority;
    return true;
}

bool sEffectBase::Request::cancel(cUnit* owner, uintptr_t key0, uintptr_t key1) {
    if (!isHeldBy(owner, key0, key1))
        return false;
    // Just the claim is dropped. The filter stays until the next update kills it, so a request
    // made before then can reuse it.
    mpOwner = nullptr;
    mKey0 = mKey1 = 0;
    mRequestPriority = 0;
    return true;
}

bool sEffectBase::Request::update() {
    // Both pointers are tested first because the code below calls into the units. The request
    // priority may keep its old value, since a free slot ignores it.
    if (mpFilter && !isLive(mpFilter))
        mpFilter = nullptr;
    if (mpOwner && !isLive(mpOwner)) {
        mpOwner = nullptr;
        mKey0 = mKey1 = 0;
    }
    if (mpOwner && (mKey0 != 0 || mKey1 != 0)) {
        if (!mpFilter) {
            mpOwner = nullptr;
            mKey0 = mKey1 = 0;
            return false;
        }
        mpFilter->setTrans(mpOwner->isTrans());
        return true;
    }
    // Reached without an owner, and also when an owner holds two zero keys: such a request does
    // not count as driving the filter.
    if (mpFilter) {
        mpFilter->setTrans(false);
        mpFilter->kill();
        mpFilter = nullptr;
    }
    return false;
}

// Radial-blur request.

sEffectBase::RadialBlurRequest::~RadialBlurRequest() { mFilterProperties.clear(); }

void sEffectBase::RadialBlurRequest::reset() {
    // The base reset comes first because it sets the filter priority to 1, which is replaced
    // below. A class chosen with setFilterClass is kept.
    Request::reset();
    dropFilter();
    mFilterPriority = 0x1004;
    mBlurStart = 1.0f;
    mBlurWidth = -0.1f;
    mStartZ = 0.0f;
    mEndZ = 10000.0f;
    mStartW = 0.5f;
    mEndW = 1.0f;
    mStartH = 0.5f;
    mEndH = 1.0f;
    mSrcBlend = 5;
    mDstBlend = 2;
    mBlendOp = 0;
    mSamples = 16;
    mBrightThreshold = 0.0f;
    mColor = {1.0f, 1.0f, 1.0f, 1.0f};
    mFilterMask = 0x00FFFFFF;
}

void sEffectBase::RadialBlurRequest::dropFilter() {
    mpFilter = nullptr;
    mFilterProperties.clear();
}

bool sEffectBase::RadialBlurRequest::request(cUnit* owner, uintptr_t key0, uintptr_t key1, u32 priority) {
    if (!Request::request(owner, key0, key1, priority))
        return false;
    // A request that changes hands reuses the filter, which stays on the move line picked for the
    // owner it was created for.
    if (mpFilter)
        return true;
    const ZeClassInfo* record = mpFilterClass ? mpFilterClass : ZeClassInfo::findByName("uRadialBlurFilter");
    ZeObject* made = record ? record->create() : nullptr;
    // The record may describe a class that is not a cUnit. Such an object is deleted below; if
    // nothing was made, the delete has no effect.
    auto* filter = made ? static_cast<cUnit*>(ZeClassInfo::dynamicCast(made, &cUnit::sClassRecord)) : nullptr;
    if (!filter) {
        delete made;
        return false;
    }
    // The filter starts hidden, on the move line after its owner's; `update` shows it while the owner is
    // drawn.
    filter->setTrans(false);
    mFilterProperties.clear();
    filter->registerProperties(mFilterProperties);
    setInteger(mFilterProperties, "mMode", 1);
    if (!sUnit::spInstance || !sUnit::spInstance->addUnit(owner ? owner->getMoveLine() + 1 : 0, filter)) {
        mFilterProperties.clear();
        delete filter;
        return false;
    }
    mpFilter = filter;
    return true;
}

// The per-frame check, then the blur's values written to the filter's property list. Below full strength the
// colour (bit 0 of `mFadeFlag`, toward the blend op's neutral value), alpha (bit 1) and width (bit 2) fade by
// `mStrength`; a colour brighter than 1 is scaled into range first and its overbright factor fades with it.
bool sEffectBase::RadialBlurRequest::update() {
    cUnit* const filter = mpFilter;
    const bool isDriven = Request::update();
    // A filter lost in the check takes its property list with it.
    if (mpFilter != filter)
        mFilterProperties.clear();
    if (!isDriven)
        return false;
    ZeVector4 color = mColor;
    f32 width = mBlurWidth;
    if (mStrength < 1.0f) {
        // Example with colour (2, 1, 0.5), strength 0.5 and fade bit 0: m is 2 and the colour
        // becomes (1, 0.5, 0.25). Blend op 0 fades it toward white to (1, 0.75, 0.625), m drops to
        // 1.5 and the result is (1.5, 1.125, 0.9375). Another blend op fades toward black and ends
        // at (0.75, 0.375, 0.1875).
        f32 m = std::max({1.0f, color.x, color.y, color.z});
        if (m > 1.0f) {
            color.x /= m;
            color.y /= m;
            color.z /= m;
        }
        if (mFadeFlag & 1) {
            for (u32 c = 0; c < 3; ++c)
                color[c] = mBlendOp != 0 ? color[c] * mStrength : 1.0f - (1.0f - color[c]) * mStrength;
            if (m > 1.0f)
                m = (m - 1.0f) * mStrength + 1.0f;
        }
        if (mFadeFlag & 2)
            color.w *= mStrength;
        // Without fade bit 0, m still has its first value, so this multiplication restores the
        // original colour.
        color = {color.x * m, color.y * m, color.z * m, color.w};
        if (mFadeFlag & 4)
            width *= mStrength;
    }
    ZePropertyList& list = mFilterProperties;
    setVector(list, "mColor", color);
    setFloat(list, "mBlurWidth", width);
    setInteger(list, "mPriority", s32(mFilterPriority));
    setInteger(list, "mPass", s32(mFilterPass & 0xFFFF));
    setVector(list, "mWPos", {mPos.x, mPos.y, mPos.z, 0.0f});
    setFloat(list, "mBlurStart", mBlurStart);
    setInteger(list, "mSamples", mSamples);
    storeRange(list, "mStartZ", "mEndZ", mStartZ, mEndZ, true);
    storeRange(list, "mStartW", "mEndW", mStartW, mEndW, false);
    storeRange(list, "mStartH", "mEndH", mStartH, mEndH, false);
    setFloat(list, "mBrightThreshold", mBrightThreshold);
    setInteger(list, "mSrcBlend", mSrcBlend);
    setInteger(list, "mDstBlend", mDstBlend);
    setInteger(list, "mBlendOp", mBlendOp);
    return true;
}

bool sEffectBase::RadialBlurRequest::loadParam(const ZeByteSpan& record, u32 base) {
    // The last field, the colour at offset 48, ends exactly at byte 64, so this one check covers
    // the reads below. A short record changes nothing.
    if (!record.contains(base, 64))
        return false;
    u8 pass = 0;
    u16 fade = 0, filterPriority = 0;
    f32 floats[8];
    u8 bytes[4];
    record.read(base + 1, pass);
    record.read(base + 2, fade);
    record.read(base + 6, filterPriority);
    record.read(base + 8, floats);
    record.read(base + 40, bytes);
    record.read(base + 44, mBrightThreshold);
    record.read(base + 48, mColor);
    mFilterPass = pass;
    mFadeFlag = fade;
    mFilterPriority = filterPriority;
    mBlurStart = floats[0];
    mBlurWidth = floats[1];
    mStartZ = floats[2];
    mEndZ = floats[3];
    mStartW = floats[4];
    mEndW = floats[5];
    mStartH = floats[6];
    mEndH = floats[7];
    mSrcBlend = bytes[0];
    mDstBlend = bytes[1];
    mBlendOp = bytes[2];
    mSamples = bytes[3];
    return true;
}

// System.

sEffectBase::sEffectBase() {
    mEventRandom.seed(ZeRandom::kDefaultSeed);
    setTempBuffSize(kTempBuffSize);
    // The setting is offered only if sApp exists by now, so sApp has to be created before the
    // effect system. The accessors work on this object.
    if (sApp* app = sApp::spInstance) {
        const ZeProperty volume("EffectVolume", ZeProperty::TypeU32, ZeProperty::FlagAccessor, this,
                                zePropertyGetter<&sEffectBase::getEffectVolume>,
                                zePropertySetter<&sEffectBase::setEffectVolume>);
        if (sApp::Item* item = app->addItem(volume, sApp::Item::KindChoice, sApp::SectionGraphics))
            item->setChoices(kVolumeChoices);
    }
}

sEffectBase::~sEffectBase() {
    zeFreeAndClear(mpWorkBuffer);
    mTempBuffSize = 0;
}

void sEffectBase::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    list.addGroup(this, "System Parameter");
    list.add(P("EventRandomSeed", P::TypeU32, 0, this, zePropertyGetter<&sEffectBase::getEventRandomSeed>,
               zePropertySetter<&sEffectBase::setEventRandomSeed>));
    list.add(P("mOcclusionParticleTrans", P::TypeBool, 0, this,
               zePropertyGetter<&sEffectBase::getOcclusionParticleTrans>,
               zePropertySetter<&sEffectBase::setOcclusionParticleTrans>));
    list.add(P("mTempBuffSize", P::TypeU32, P::FlagReadOnly | P::FlagNoWrite, this, &mTempBuffSize));
    list.addGroupEnd(this);
    list.addGroup(this, "Force Parameter");
    list.add(P("mForceVec", P::TypeVector3, 0, this, zePropertyGetter<&sEffectBase::getForceVec>,
               zePropertySetter<&sEffectBase::setForceVec>));
    list.add(P("mForceDir", P::TypeVector3, 0, this, zePropertyGetter<&sEffectBase::getForceDir>,
               zePropertySetter<&sEffectBase::setForceDir>));
    list.add(P("mForcePower", P::TypeF32, 0, this, zePropertyGetter<&sEffectBase::getForcePower>,
               zePropertySetter<&sEffectBase::setForcePower>));
    list.addGroupEnd(this);
}

void sEffectBase::resetBase() {
    mOcclusionParticleTrans = true;
    mForceVec = ZeVector3();
    mForceDir = {0.0f, 0.0f, 1.0f};
    mForcePower = 0.0f;
    mFrameCount = 0;
}

void sEffectBase::cleanup() { resetBase(); }

void sEffectBase::move() { ++mFrameCount; }

ZeRandom& sEffectBase::getRandom() { return gZeRandom; }

ZeRandom& sEffectBase::getEventRandom() { return mEventRandom; }

void sEffectBase::buildRandomTable() {
    // Seeding first gives the same tables on every call. Each pass draws an integer and then a
    // float from the one generator, so swapping the two draws would change both tables. The event
    // generator is left advanced past the 4096 pairs.
    setEventRandomSeed(kRandomSeed);
    for (u32 i = 0; i < kRandomNum; ++i) {
        mRandomTable[i] = mEventRandom.next();
        mRandomRateTable[i] = mEventRandom.nextFloat();
    }
}

void sEffectBase::setEventRandomSeed(u32 seed) {
    mEventRandomSeed = seed;
    mEventRandom.seed(seed);
}

void sEffectBase::setTempBuffSize(u32 size) {
    // The old buffer goes first, so slices handed out earlier become invalid. If the allocation
    // then fails, the size stays 0 and getWorkSlice returns null for each request.
    zeFreeAndClear(mpWorkBuffer);
    mTempBuffSize = 0;
    mpWorkBuffer = static_cast<u8*>(zeAlloc(ZeHeapSlot::System, size_t(size) * kSliceNum, 32));
    if (mpWorkBuffer)
        mTempBuffSize = size;
}

u8* sEffectBase::getWorkSlice(s32 index, u32 size) const {
    if (!mpWorkBuffer || size == 0 || size > mTempBuffSize || index < 0 || u32(index) >= kSliceNum)
        return nullptr;
    // The stride is the slice size, not the requested size, so different indices do not overlap:
    // with slices of 32768 bytes, index 3 starts at 98304.
    return mpWorkBuffer + size_t(index) * mTempBuffSize;
}

void sEffectBase::setForceVec(const ZeVector3& v) {
    mForceVec = v;
    // A force of (0, 3, 4) gives power 5 and direction (0, 0.6, 0.8). The zero vector keeps the
    // old direction, so a later setForcePower still has one to use.
    mForcePower = length(v);
    if (mForcePower > 0.0f)
        mForceDir = normalize(v);
}

void sEffectBase::setForceDir(const ZeVector3& d) {
    // The direction is not normalised here: the power equals the length of the force only when d
    // has length 1.
    mForceDir = d;
    mForceVec = d * mForcePower;
}

void sEffectBase::setForcePower(f32 power) {
    mForceVec = mForceDir * power;
    mForcePower = power;
}

bool sEffectBase::lockedRequest(RadialBlurRequest& blur, cUnit* owner, uintptr_t key0, uintptr_t key1,
                                u32 priority) {
    cSystemLock lock(*this);
    return blur.request(owner, key0, key1, priority);
}

bool sEffectBase::lockedCancel(RadialBlurRequest& blur, cUnit* owner, uintptr_t key0, uintptr_t key1) {
    cSystemLock lock(*this);
    return blur.cancel(owner, key0, key1);
}

bool sEffectBase::lockedUpdate(RadialBlurRequest& blur, cUnit* owner, uintptr_t key0, uintptr_t key1,
                               const ZeVector3& pos, f32 strength, const ZeByteSpan& record, u32 base) {
    cSystemLock lock(*this);
    // Both conditions are tested before any write, so a refused call leaves the old position and
    // strength. The lock spans test and load, so the other locked functions cannot change the
    // holder in between.
    if (!blur.isHeldBy(owner, key0, key1) || !record.contains(base, 64))
        return false;
    blur.mPos = pos;
    blur.mStrength = strength;
    return blur.loadParam(record, base);
}
