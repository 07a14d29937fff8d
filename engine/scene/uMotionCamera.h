#pragma once
// A camera that plays the recorded cuts of a camera list, shifted, tracked, zoomed and rolled by its
// properties, with a hidden free control that an input sequence switches on.
#include "uCamera.h"

class cResource;
class rCameraList;

class uMotionCamera : public uCamera {
    ZE_CLASS(uMotionCamera, uCamera)
public:
    /// Pad 0 buttons of the free control.
    enum Button : u32 {
        ButtonZoomIn = 0x100,
        ButtonZoomOut = 0x200,
        ButtonRollLeft = 0x400,
        ButtonRollRight = 0x800,
        ButtonFine = 0x2000,   // steps of 0.1 instead of 1
        ButtonReset = 0x8000,  // the four free values back to 0
    };
    /// Keys of the free control (virtual-key codes).
    enum Key : u32 {
        KeyFine = 0x0D,   // Return
        KeyReset = 0x08,  // Backspace
        KeyRollLeft = 0x25,
        KeyZoomIn = 0x26,
        KeyRollRight = 0x27,
        KeyZoomOut = 0x28,
    };
    static constexpr u32 kSequenceMask = 0xF0F0;  // the pad buttons the unlock sequence watches
    static constexpr s32 kSequenceEnd = -1;
    enum Sequence : u32 { SequencePad, SequenceKey };
    /// The unlock sequences: twelve newly pressed pad button words, and four keys.
    static constexpr s32 kUnlockSequence[2][13] = {
        {0x1000, 0x1000, 0x4000, 0x4000, 0x0080, 0x0020, 0x0080, 0x0020, 0x8000, 0x2000, 0x0010, 0x0040,
         kSequenceEnd},
        {'F', 'L', 'Y', 'C', kSequenceEnd},
    };

    uMotionCamera() = default;
    /// Releases the camera list.
    ~uMotionCamera() override;

    /// The camera's list, then "mFovType" and the groups "Offset", "Resource" and "Motion".
    void registerProperties(ZePropertyList& list) override;
    /// Plays cut `mCut` at `mFrame` when a list is set and attribute bit 0x4000 is on, advances the frame,
    /// then applies the track link and the free control (or watches for its unlock).
    void move() override;
    /// The look-at of the offset eye and target, moved along the camera's axes by the track offsets and
    /// turned by the free angles and the roll.
    ZeMatrix* getViewMatrix(ZeMatrix* out) const override;
    /// The perspective of `mFov` + `mZoom` + the free zoom (0.01 to 179.99 degrees); a non-zero
    /// `mFovType` makes the angle horizontal.
    ZeMatrix* getProjMatrix(ZeMatrix* out) const override;

    rCameraList* getCameraList() const { return mpCameraList; }
    /// Holds one reference to `list` (a camera list of either form) in place of the current one.
    void setCameraList(rCameraList* list);

    bool isFreeControl() const { return mIsFreeControl; }
    f32 getFreeFov() const { return mFreeFov; }
    f32 getFreePitch() const { return mFreePitch; }
    f32 getFreeYaw() const { return mFreeYaw; }
    f32 getFreeRoll() const { return mFreeRoll; }

    ZeVector3 mOffsetPos;    // world offset of eye and target
    ZeVector3 mTrackPos;     // eye offset along the camera's right, up and backward axes
    ZeVector3 mTrackTarget;  // target offset along the same axes
    f32 mZoom = 0.0f;        // degrees added to the field of view
    f32 mRoll = 0.0f;        // degrees about the viewing axis
    u32 mCut = 0;
    f32 mFrame = 0.0f;
    f32 mSpeed = 1.0f;  // frames per unit of delta time
    u32 mFovType = 0;   // 0: `mFov` is vertical, else horizontal; taken from the cut while playing
    bool mTrackLink = false;
    bool mRepeat = false;
    bool mCutRepeat = false;
    bool mShowPath = false;

private:
    /// Sets the camera fields from the cut at `mFrame` and advances the frame; false when the cut is
    /// absent or empty.
    bool play();
    void freeControl();
    void watchUnlock();
    /// The writer of "mpCameraList": a resource of another class counts as none.
    void setCameraListResource(cResource* resource);
    cResource* getCameraListResource() const;

    rCameraList* mpCameraList = nullptr;  // one reference held
    bool mIsFreeControl = false;          // stays on for the unit's life
    u8 mPadSeqPos = 0;
    u8 mKeySeqPos = 0;
    f32 mFreeFov = 0.0f;  // degrees, -30 to 30
    f32 mFreePitch = 0.0f;
    f32 mFreeYaw = 0.0f;
    f32 mFreeRoll = 0.0f;  // degrees, -90 to 90
};
