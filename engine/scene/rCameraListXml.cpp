/*
 * Turns 256 edited slots into the cuts of the binary camera list. The document reader fills the
 * slots through their registered properties; `rebuild` then copies the frames of each slot's
 * camera into new arrays and hands them to the base class's image, which `saveNative` writes. The
 * cuts are a snapshot, so a later change to a slot or camera shows in them after the next
 * `rebuild`. The base class frees its image without these arrays, so `freeCuts` has to release
 * them before the image goes.
 */
#include "rCameraListXml.h"

#if ZE_DX10

#include "ZeError.h"
#include "ZeMemory.h"
#include "ZeProperty.h"
#include "ZeSerializer.h"
#include "rCameraXml.h"

#include <cstring>

ZE_CLASS_DEFINE(rCameraListXml, rCameraList, Resource)
ZE_CLASS_DEFINE(rCameraListXml::CameraInfo, ZeObject, Resource)

namespace {

template <class T>
T* allocArray(u32 count) {
    return static_cast<T*>(zeAlloc(ZeHeapSlot::Resource, sizeof(T) * size_t(count), 16));
}

// The cast is unchecked; it holds because `registerProperties` registers the event with the list
// itself as owner.
void rebuildEvent(ZeObject* owner, u32) { static_cast<rCameraListXml*>(owner)->rebuild(); }

}  // namespace

rCameraListXml::CameraInfo::~CameraInfo() { setCamera(nullptr); }

void rCameraListXml::CameraInfo::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mName", P::TypeString, 0, this, &mName));
    list.addResource(this, "mpCamera", zePropertyGetter<&CameraInfo::getCameraResource>,
                     zePropertySetter<&CameraInfo::setCameraResource>);
    list.add(P("FrameNum", P::TypeU32, P::FlagReadOnly | P::FlagNoWrite | P::FlagAccessor, this,
               zePropertyGetter<&CameraInfo::getFrameNum>, nullptr));
}

void rCameraListXml::CameraInfo::setCamera(rCameraXml* camera) {
    if (camera == mpCamera)
        return;
    cResource::replaceRef(mpCamera, camera);
    if (!camera) {
        mName.release();
        return;
    }
    camera->addRef();
    // A name already set outlives a change of camera.
    if (mName.length() > 0)
        return;
    // For "cam\c01.cam.xml" the name starts after the backslash and ends at the first dot, giving
    // "c01"; the last dot would give "c01.cam".
    const char* path = camera->getPath();
    const char* slash = std::strrchr(path, '\\');
    const char* name = slash ? slash + 1 : path;
    const char* dot = std::strchr(name, '.');
    const u32 length = dot ? u32(dot - name) : u32(std::strlen(name));
    char buffer[cResource::kPathMax];
    std::memcpy(buffer, name, length);
    buffer[length] = '\0';
    mName.set(buffer);
}

void rCameraListXml::CameraInfo::setCameraResource(cResource* resource) {
    setCamera(zeCast<rCameraXml>(resource));
}

cResource* rCameraListXml::CameraInfo::getCameraResource() const { return mpCamera; }

u32 rCameraListXml::CameraInfo::getFrameNum() const { return mpCamera ? mpCamera->mFrameNum : 0; }

rCameraListXml::rCameraListXml() { mAttr = 0x0E; }

// The arrays must go here: the base destructor frees the image, and with it the pointers to them.
rCameraListXml::~rCameraListXml() { unload(); }

bool rCameraListXml::create() {
    rebuild();
    return true;
}

bool rCameraListXml::load(ZeStream& stream) {
    if (!ZeSerializer().loadXml(stream, kDocument, this))
        return false;
    rebuild();
    return true;
}

bool rCameraListXml::save(ZeStream& stream) { return ZeSerializer().saveXml(stream, kDocument, this); }

// The qualified call reaches the binary writer; a plain `save` would write the document. 256 slots
// stay under that writer's limit of 819.
bool rCameraListXml::saveNative(ZeStream& stream) { return rCameraList::save(stream); }

void rCameraListXml::unload() {
    for (CameraInfo& slot : mCameraList) {
        slot.setCamera(nullptr);
        // `setCamera` returns at once for a slot that holds no camera, so a name standing alone is
        // emptied here.
        slot.mName.release();
    }
    freeCuts();
}

void rCameraListXml::registerProperties(ZePropertyList& list) {
    cResource::registerProperties(list);
    using P = ZeProperty;
    list.add(P("Rebuild", P::TypeEvent, P::FlagNoWrite | P::FlagCommand, this, &rebuildEvent));
    list.addGroup(this, "CameraMotion");
    list.add(P("mCameraList", P::TypeClass, P::FlagArray, this, &mCameraList[0], kSlotNum));
}

void rCameraListXml::freeCuts() {
    for (u32 i = 0; i < getSlotNum(); ++i) {
        if (const Cut* cut = getCut(i)) {
            zeFree(const_cast<ZeFloat3*>(cut->mpPos));
            zeFree(const_cast<ZeFloat3*>(cut->mpTarget));
            zeFree(const_cast<ZeFloat4*>(cut->mpQuat));
            zeFree(const_cast<f32*>(cut->mpFov));
        }
    }
    freeImage();
}

void rCameraListXml::rebuild() {
    freeCuts();
    u32 cutNum = 0;
    for (const CameraInfo& slot : mCameraList)
        cutNum += slot.getCamera() ? 1 : 0;
    // The former cuts are already gone, so a failure here leaves the list without an image.
    if (!allocImage(kSlotNum, cutNum))
        return;
    u32 next = 0;
    for (u32 i = 0; i < kSlotNum; ++i) {
        const rCameraXml* camera = mCameraList[i].getCamera();
        if (!camera)
            continue;
        const u32 frames = camera->mFrameNum;
        // A camera with 0 frames gets null arrays but still a cut, unlike an empty slot.
        ZeFloat3* pos = frames > 0 ? allocArray<ZeFloat3>(frames) : nullptr;
        ZeFloat3* target = frames > 0 ? allocArray<ZeFloat3>(frames) : nullptr;
        ZeFloat4* quat = frames > 0 ? allocArray<ZeFloat4>(frames) : nullptr;
        f32* fov = frames > 0 ? allocArray<f32>(frames) : nullptr;
        if (frames > 0 && (!pos || !target || !quat || !fov)) {
            debugPrintf("rCameraListXml: %s: slot %u: no room for %u frames; the slot stays empty\n", mPath,
                        i, frames);
            // No cut is taken for this slot, so `next` stays and the following camera uses that
            // place.
            zeFree(pos);
            zeFree(target);
            zeFree(quat);
            zeFree(fov);
            continue;
        }
        // Frames an array does not hold read as zero.
        for (u32 f = 0; f < frames; ++f) {
            const ZeVector3 p = camera->getPos(f);
            const ZeVector3 t = camera->getTarget(f);
            const ZeQuaternion q = camera->getQuat(f);
            pos[f] = {p.x, p.y, p.z};
            target[f] = {t.x, t.y, t.z};
            quat[f] = {q.x, q.y, q.z, q.w};
            fov[f] = camera->getFov(f);
        }
        // Cuts are packed while slots keep their index: cameras in slots 2 and 7 take cuts 0 and
        // 1. `next` cannot pass `cutNum`, which counted the same cameras.
        Cut& cut = useCut(i, next++);
        cut.mFrameNum = frames;
        cut.mFovType = camera->mFovType;
        cut.mAspect = camera->mAspect;
        cut.mpPos = pos;
        cut.mpTarget = target;
        cut.mpQuat = quat;
        cut.mpFov = fov;
    }
}

#endif
