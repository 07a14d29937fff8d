/*
 * Stores an array of reverb presets that the serializer reads and writes through registered
 * properties. Setting the array's count goes through `setPresetCount` to `resizePresets`, which
 * builds default presets for the setter to fill by index. `mReverbDataNum` is the published count
 * and `mAllocNum` the number of presets constructed; both load paths end in `checkLoaded`, which
 * requires them to be equal. The XML class adds saving as a document and, through a temporary
 * `rReverb`, in the binary form.
 */
#include "rReverb.h"

#include "ZeMemory.h"
#include "ZeProperty.h"
#include "ZeSerializer.h"

#include <new>

ZE_CLASS_DEFINE(rReverb, cResource, Resource)
ZE_CLASS_DEFINE(rReverb::cReverbData, ZeObject, Resource)
ZE_CLASS_DEFINE(rReverbXml, rReverb, Resource)

namespace {

constexpr const char* kReverbDocument = "rReverb";
constexpr u32 kPresetMax =
    0xFFFFFFF0u / u32(sizeof(rReverb::cReverbData));  // an array's byte size fits 32 bits

}  // namespace

void rReverb::cReverbData::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    // The properties hold the addresses of this object's own fields, so the list must not be used
    // after the object is gone.
    Preset& p = mReverbData;
    list.add(P("mReverbData.mInitialDelayTime", P::TypeF32, 0, this, &p.mInitialDelayTime));
    list.add(P("mReverbData.mReverbDelayTime", P::TypeF32, 0, this, &p.mReverbDelayTime));
    list.add(P("mReverbData.mReverbTime", P::TypeF32, 0, this, &p.mReverbTime));
    list.add(P("mReverbData.mRoomSize", P::TypeF32, 0, this, &p.mRoomSize));
    list.add(P("mReverbData.mDensity", P::TypeF32, 0, this, &p.mDensity));
    list.add(P("mReverbData.mERFRBalance", P::TypeF32, 0, this, &p.mERFRBalance));
    list.add(P("mReverbData.mHighDamp", P::TypeF32, 0, this, &p.mHighDamp));
    list.add(P("mReverbData.mDiffusion", P::TypeU32, 0, this, &p.mDiffusion));
    list.add(P("mReverbData.mDryLevel", P::TypeF32, 0, this, &p.mDryLevel));
    list.add(P("mReverbData.mWetLevel", P::TypeF32, 0, this, &p.mWetLevel));
    list.add(P("mReverbData.mOutputLevel", P::TypeF32, 0, this, &p.mOutputLevel));
    list.add(P("mReverbData.mSurroundOutputSwitch", P::TypeU32, 0, this, &p.mSurroundOutputSwitch));
}

rReverb::rReverb() { mAttr = AttrNative; }

rReverb::~rReverb() { freePresets(); }

bool rReverb::load(ZeStream& stream) {
    return ZeSerializer().loadBinary(stream, kVersion, this) != nullptr && checkLoaded();
}

void rReverb::registerProperties(ZePropertyList& list) {
    cResource::registerProperties(list);
    using P = ZeProperty;
    constexpr u16 kFileFlags = P::FlagArray | P::FlagKind2 | P::FlagKind0;
    list.add(P("mReverbDataNum", P::TypeS32, 0, this, &mReverbDataNum));
    list.add(P("mpReverbData", P::TypeClassRef, kFileFlags, this, zePropertyGetter<&rReverb::getPreset>,
               zePropertySetter<&rReverb::setPreset>, zePropertyCountGetter<&rReverb::getPresetNum>,
               &setPresetCount));
}

bool rReverb::resizePresets(u32 count) {
    // The old presets go first, so any failure below, a count above the limit included, leaves an
    // empty set.
    freePresets();
    mReverbDataNum = 0;
    if (count > kPresetMax)
        return false;
    // A count of 0 still allocates room for one preset, so an empty set succeeds with a valid
    // block and no presets constructed.
    const u32 bytes = (count ? count : 1) * u32(sizeof(cReverbData));
    auto* presets = static_cast<cReverbData*>(zeAlloc(ZeHeapSlot::Resource, bytes, 16));
    if (!presets)
        return false;
    // The block is raw memory, so each preset is constructed in place; `freePresets` runs the
    // matching destructors.
    for (u32 i = 0; i < count; ++i)
        new (&presets[i]) cReverbData;
    mpReverbData = presets;
    mAllocNum = count;
    mReverbDataNum = s32(count);
    return true;
}

rReverb::cReverbData* rReverb::getPreset(u32 index) const {
    // The index must be below both counts, since the published one can be overwritten by a load
    // before `checkLoaded` compares them.
    return mpReverbData && index < getPresetNum() && index < mAllocNum ? &mpReverbData[index] : nullptr;
}

void rReverb::setPreset(const cReverbData* source, u32 index) {
    cReverbData* preset = getPreset(index);
    // Only the preset values are copied, not the object around them. A null source or an index out
    // of range changes nothing.
    if (source && preset)
        preset->mReverbData = source->mReverbData;
}

void rReverb::setPresetCount(ZeObject* owner, u32 count) {
    static_cast<rReverb*>(owner)->resizePresets(count);
}

bool rReverb::checkLoaded() {
    // A published count of 3 with no presets constructed compares 3 with 0 and fails, while 0 with
    // 0 passes as an empty set. The sign is tested first because the cast would turn -1 into a
    // huge count.
    if (mReverbDataNum >= 0 && u32(mReverbDataNum) == mAllocNum)
        return true;
    freePresets();
    mReverbDataNum = 0;
    return false;
}

void rReverb::freePresets() {
    // `mAllocNum` is 0 whenever there is no block, so the loop does not touch a null pointer. The
    // destructors must run before the memory is released.
    for (u32 i = 0; i < mAllocNum; ++i)
        mpReverbData[i].~cReverbData();
    zeFreeAndClear(mpReverbData);
    mAllocNum = 0;
}

rReverbXml::rReverbXml() { mAttr = 0x0B; }

bool rReverbXml::load(ZeStream& stream) {
    return ZeSerializer().loadXml(stream, kReverbDocument, this) != nullptr && checkLoaded();
}

bool rReverbXml::save(ZeStream& stream) { return ZeSerializer().saveXml(stream, kReverbDocument, this); }

bool rReverbXml::saveNative(ZeStream& stream) {
    rReverb* copy = new rReverb;
    if (!copy)
        return false;
    const u32 count = getPresetNum();
    // The copy gets default presets first, because `setPreset` only fills existing ones. An empty
    // set passes through and is still written.
    bool isSaved = copy->resizePresets(count);
    for (u32 i = 0; isSaved && i < count; ++i) {
        const cReverbData* preset = getPreset(i);
        // A missing preset ends the loop and skips the write; the `setPreset` call below ignores
        // the null source.
        isSaved = preset != nullptr;
        copy->setPreset(preset, i);
    }
    isSaved = isSaved && ZeSerializer().saveBinary(stream, kVersion, copy);
    // Reached on success and failure alike, so the temporary copy is released either way.
    delete copy;
    return isSaved;
}
