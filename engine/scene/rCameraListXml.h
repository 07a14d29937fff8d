#pragma once
// Camera lists as the tools edit them: the XML object document "CameraList" of 256 slots, each naming a
// camera track, built into the same cuts as the binary list and written out as one.
#include "ZeText.h"
#include "rCameraList.h"

#if ZE_DX10

class rCameraXml;

class rCameraListXml : public rCameraList {
    ZE_CLASS(rCameraListXml, rCameraList)
public:
    static constexpr const char* kDocument = "CameraList";
    static constexpr u32 kSlotNum = 256;

    /// One slot: a camera track with one reference held, and its name.
    class CameraInfo : public ZeObject {
        ZE_CLASS(CameraInfo, ZeObject)
    public:
        CameraInfo() = default;
        /// Releases the camera.
        ~CameraInfo() override;
        CameraInfo(const CameraInfo&) = delete;
        CameraInfo& operator=(const CameraInfo&) = delete;

        void registerProperties(ZePropertyList& list) override;
        /// Holds `camera` in place of the current one; an empty name becomes the camera's file name (its
        /// path after the last backslash, up to the first dot), null empties the name.
        void setCamera(rCameraXml* camera);
        rCameraXml* getCamera() const { return mpCamera; }
        /// The camera's frame count; 0 without one.
        u32 getFrameNum() const;

        ZeText mName;

    private:
        /// The writer of "mpCamera": a resource of another class counts as none.
        void setCameraResource(cResource* resource);
        cResource* getCameraResource() const;

        rCameraXml* mpCamera = nullptr;
    };

    rCameraListXml();
    /// Releases the cameras and frees the image.
    ~rCameraListXml() override;

    const char* getExtension() const override { return "lcm.xml"; }
    /// An empty list: 256 empty slots.
    bool create() override;
    /// Reads the document and rebuilds the cuts; false, with the image as it was, when the reader fails.
    bool load(ZeStream& stream) override;
    bool save(ZeStream& stream) override;
    /// Writes the cuts as a binary camera list.
    bool saveNative(ZeStream& stream) override;
    /// Every slot releases its camera and empties its name; then the image is freed.
    void unload() override;
    /// The resource's list, the event "Rebuild", the group "CameraMotion" and the slots.
    void registerProperties(ZePropertyList& list) override;

    /// The cuts anew from the slots' cameras, with copies of their arrays.
    void rebuild();

    CameraInfo mCameraList[kSlotNum];

private:
    /// Frees the copied arrays and the image.
    void freeCuts();
};

#endif
