#pragma once
// Facial animation player: poses the face joints of a model unit from a facial pattern weighted by a
// facial animation's tracks, turns the two eyes and advances its frame. Draws nothing.
#include "ZeVector.h"
#include "cUnit.h"

class cResource;
class rFacialAnimation;
class rFacialPattern;
class uModel;

class uFacial : public cUnit {
    ZE_CLASS(uFacial, cUnit)
public:
    static constexpr u32 kBaseTrack = 3;  // the track whose pass sets the base values

    /// The base values a pattern entry set, by its channel.
    struct WorkSlot {
        ZeQuaternion mQuat;
        ZeVector3 mTrans;  // fourth word 0
        ZeVector3 mScale;
    };

    uFacial() = default;
    /// Frees the work area and the key cursors and releases both resources; the model is not touched.
    ~uFacial() override;

    void registerProperties(ZePropertyList& list) override;
    /// The pattern pass, the eye pass, the model's world update, then the frame step and wrap.
    void move() override;
    /// The animation path after its last backslash; the class name without an animation.
    const char* getUnitName() const override;

    uModel* getModel() const { return mpModel; }
    /// Stores the pointer; no reference is held.
    void setModel(uModel* model) { mpModel = model; }
    rFacialPattern* getPattern() const { return mpPattern; }
    /// Takes a reference on a new pattern and makes a work slot per entry; null keeps the work area.
    void setPattern(rFacialPattern* pattern);
    rFacialAnimation* getAnimation() const { return mpAnimation; }
    /// Nothing while no pattern is set. Takes a reference, marks the animation (state bit 0x20), takes
    /// its frame count and eye joints and seeks a zeroed cursor per track at the current frame.
    void setAnimation(rFacialAnimation* animation);
    /// The whole part of the frame.
    u32 getFrame() const;
    /// Replaces the whole part of the frame, keeps its fraction and seeks every cursor.
    void setFrame(u32 frame);
    f32 getFrameF() const { return mFrame; }
    /// The key that starts track `track`'s segment in use; 0 past the cursors.
    u32 getKeyCursor(u32 track) const { return track < mCursorNum ? mpKeyCursor[track] : 0; }
    const WorkSlot* getWorkSlot(u32 entry) const { return entry < mWorkNum ? mpWork + entry : nullptr; }

    s32 mEyeJointNumRight = -1;
    s32 mEyeJointNumLeft = -1;
    f32 mSpeed = 1.0f;
    u32 mFrameNum = 100;
    bool mLoop = true;
    bool mPause = false;

private:
    cResource* getPatternResource() const;
    void setPatternResource(cResource* resource);
    cResource* getAnimationResource() const;
    void setAnimationResource(cResource* resource);
    /// A slot per pattern entry (none when the pattern holds no data yet).
    void makeWork();
    /// The animation's frame count and eyes (0 without data) and a zeroed cursor per track.
    void adoptAnimation();
    /// Every cursor at the current frame.
    void seekCursors();
    /// The pattern's base values onto the joints (t = 3), then each weight track's targets (t >= 4).
    void applyPattern();
    /// The pattern's channels of an eye joint reset to their base values, then turned by two tracks.
    void applyEye(s32 jointNo, u32 firstTrack);
    /// A track's value at the current frame through its cursor.
    f32 trackValue(u32 track) const;

    uModel* mpModel = nullptr;  // not reference counted
    rFacialPattern* mpPattern = nullptr;
    rFacialAnimation* mpAnimation = nullptr;
    WorkSlot* mpWork = nullptr;  // one per pattern entry; "Resource" heap
    u32 mWorkNum = 0;
    f32 mFrame = 0.0f;
    u32* mpKeyCursor = nullptr;  // one per animation track; "Unit" heap, 32-byte aligned
    u32 mCursorNum = 0;
};
