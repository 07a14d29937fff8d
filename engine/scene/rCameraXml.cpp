/*
 * Holds one camera track as four arrays, each with a count of its own, and publishes them to the
 * document reader and writer as properties. The shared `mFrameNum` tells how many elements are
 * published, while each count setter sizes a single array. The two can differ: the getters answer
 * zero for frames without storage and the setters drop them, so mismatched counts do not lead past
 * an array's end.
 */
#include "rCameraXml.h"

#if ZE_DX10

#include "ZeMemory.h"
#include "ZeProperty.h"
#include "ZeSerializer.h"

#include <cstring>

ZE_CLASS_DEFINE(rCameraXml, cResource, Resource)

rCameraXml::rCameraXml() { mAttr = 0x02; }

rCameraXml::~rCameraXml() {
    // A count of 0 frees the array and allocates nothing.
    resize(mpPos, mPosNum, 0);
    resize(mpTarget, mTargetNum, 0);
    resize(mpQuat, mQuatNum, 0);
    resize(mpFov, mFovNum, 0);
}

bool rCameraXml::load(ZeStream& stream) {
    ZeSerializer().loadXml(stream, kDocument, this);
    return true;
}

bool rCameraXml::save(ZeStream& stream) {
    ZeSerializer().saveXml(stream, kDocument, this);
    return true;
}

void rCameraXml::registerProperties(ZePropertyList& list) {
    cResource::registerProperties(list);
    using P = ZeProperty;
    constexpr u16 kArray = P::FlagAccessor | P::FlagArray;
    // All four arrays report `mFrameNum` as their count, and no resize changes it. With 10 frames
    // and 8 stored positions, frames 8 and 9 read as zero.
    const P::CountGetter frames = zePropertyCountGetter<&rCameraXml::getFrameNum>;
    list.add(P("mName", P::TypeString, 0, this, &mName));
    list.add(P("mFovType", P::TypeU32, 0, this, &mFovType));
    list.add(P("mAspect", P::TypeF32, 0, this, &mAspect));
    list.add(P("mFrameNum", P::TypeU32, 0, this, &mFrameNum));
    list.add(P("mPos", P::TypeVector3, kArray, this, zePropertyGetter<&rCameraXml::getPos>,
               zePropertySetter<&rCameraXml::setPos>, frames, zePropertyCountSetter<&rCameraXml::resizePos>));
    list.add(P("mTarget", P::TypeVector3, kArray, this, zePropertyGetter<&rCameraXml::getTarget>,
               zePropertySetter<&rCameraXml::setTarget>, frames,
               zePropertyCountSetter<&rCameraXml::resizeTarget>));
    list.add(P("mQuat", P::TypeQuaternion, kArray, this, zePropertyGetter<&rCameraXml::getQuat>,
               zePropertySetter<&rCameraXml::setQuat>, frames,
               zePropertyCountSetter<&rCameraXml::resizeQuat>));
    list.add(P("mFov", P::TypeF32, kArray, this, zePropertyGetter<&rCameraXml::getFov>,
               zePropertySetter<&rCameraXml::setFov>, frames, zePropertyCountSetter<&rCameraXml::resizeFov>));
}

void rCameraXml::setPos(const ZeVector3& value, u32 index) {
    if (index < mPosNum)
        mpPos[index] = value;
}

void rCameraXml::setTarget(const ZeVector3& value, u32 index) {
    if (index < mTargetNum)
        mpTarget[index] = value;
}

void rCameraXml::setQuat(const ZeQuaternion& value, u32 index) {
    if (index < mQuatNum)
        mpQuat[index] = value;
}

void rCameraXml::setFov(f32 value, u32 index) {
    if (index < mFovNum)
        mpFov[index] = value;
}

void rCameraXml::resizePos(u32 count) { resize(mpPos, mPosNum, count); }

void rCameraXml::resizeTarget(u32 count) { resize(mpTarget, mTargetNum, count); }

void rCameraXml::resizeQuat(u32 count) { resize(mpQuat, mQuatNum, count); }

void rCameraXml::resizeFov(u32 count) { resize(mpFov, mFovNum, count); }

template <class T>
void rCameraXml::resize(T*& array, u32& num, u32 count) {
    // The old elements are not carried over, even when the count stays the same.
    zeFree(array);
    array =
        count > 0 ? static_cast<T*>(zeAlloc(ZeHeapSlot::Resource, sizeof(T) * size_t(count), 16)) : nullptr;
    // A failed allocation gives a count of 0, so later writes are dropped and reads give zero
    // instead of reaching a null pointer.
    num = array ? count : 0;
    if (array)
        std::memset(static_cast<void*>(array), 0, sizeof(T) * size_t(count));
}

#endif
