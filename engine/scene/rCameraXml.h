#pragma once
// One camera track as the tools edit it: the XML object document "Camera" with the track's name, field
// of view type, aspect and the per-frame position, target, orientation and field of view.
#include "ZeText.h"
#include "ZeVector.h"
#include "cResource.h"

#if ZE_DX10

class rCameraXml : public cResource {
    ZE_CLASS(rCameraXml, cResource)
public:
    static constexpr const char* kDocument = "Camera";

    rCameraXml();
    /// Frees the arrays.
    ~rCameraXml() override;

    const char* getExtension() const override { return "cam.xml"; }
    /// Reads the document into this object; true even when it was not read whole.
    bool load(ZeStream& stream) override;
    /// Writes the document; true even when it was not written whole.
    bool save(ZeStream& stream) override;
    /// The resource's list, then the track: "mName", "mFovType", "mAspect", "mFrameNum" and the four
    /// arrays of `mFrameNum` elements.
    void registerProperties(ZePropertyList& list) override;

    // Frame `index` of each array; zero past the elements the array holds.
    ZeVector3 getPos(u32 index) const { return index < mPosNum ? mpPos[index] : ZeVector3(); }
    ZeVector3 getTarget(u32 index) const { return index < mTargetNum ? mpTarget[index] : ZeVector3(); }
    ZeQuaternion getQuat(u32 index) const { return index < mQuatNum ? mpQuat[index] : ZeQuaternion(); }
    f32 getFov(u32 index) const { return index < mFovNum ? mpFov[index] : 0.0f; }
    // Writes to frames past the elements an array holds are dropped.
    void setPos(const ZeVector3& value, u32 index);
    void setTarget(const ZeVector3& value, u32 index);
    void setQuat(const ZeQuaternion& value, u32 index);
    void setFov(f32 value, u32 index);
    /// Each array anew with `count` zeroed elements; `mFrameNum` stays as it is.
    void resizePos(u32 count);
    void resizeTarget(u32 count);
    void resizeQuat(u32 count);
    void resizeFov(u32 count);
    /// Elements each array holds.
    u32 getPosNum() const { return mPosNum; }
    u32 getTargetNum() const { return mTargetNum; }
    u32 getFrameNum() const { return mFrameNum; }

    ZeText mName;
    u32 mFovType = 0;  // carried into camera lists for the motion camera
    f32 mAspect = 1.0f;
    u32 mFrameNum = 0;  // the element count the arrays are published with

private:
    /// A zeroed array of `count` elements from the "Resource" heap in place of `array`; `num` follows.
    template <class T>
    static void resize(T*& array, u32& num, u32 count);

    ZeVector3* mpPos = nullptr;  // mPosNum elements; "Resource" heap
    ZeVector3* mpTarget = nullptr;
    ZeQuaternion* mpQuat = nullptr;
    f32* mpFov = nullptr;
    u32 mPosNum = 0;
    u32 mTargetNum = 0;
    u32 mQuatNum = 0;
    u32 mFovNum = 0;
};

#endif
