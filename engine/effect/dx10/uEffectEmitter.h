#pragma once
// A unit that data places to emit variable-frame-rate effects of one effect list: one independent effect per
// trigger, or one tracked effect that it drives, follows and ends while its trigger is held.
#if ZE_DX10
#include "ZeMatrix.h"
#include "cUnit.h"

class rEffectList;
class uCamera;
class uCoord;
class uEffectVFR;

class uEffectEmitter : public cUnit {
    ZE_CLASS(uEffectEmitter, cUnit)
public:
    /// `mControlFlag` bits; any non-zero value is controlled mode.
    enum ControlFlag : u32 {
        ControlEndOnRelease = 0x1,
        ControlChainReset = 0x2,
        ControlTrans = 0x4,
        ControlTransMode = 0x8,
        ControlParentNo = 0x10,
        ControlChildLoopFrame = 0x20,
        ControlChildLifeFrame = 0x40,
        ControlChildWaitFrame = 0x80,
        ControlPlaySpeed = 0x100,
        ControlTimer = 0x200,
        ControlParticleScale = 0x400,
        ControlGeneratorScale = 0x800,
        ControlFollow = 0x1000,
    };
    static constexpr u32 kLastLine = 31;

    uEffectEmitter();
    ~uEffectEmitter() override;

    void registerProperties(ZePropertyList& list) override;
    void init() override;
    void move() override;

    /// The line rule applied to `line`: it when beyond the emitter's own line, else the next line, at
    /// most 31.
    void setEffectMoveLine(u32 line);
    u32 getEffectMoveLine() const { return mEffectMoveLine; }
    /// A different list ends the tracked effect first; the held reference moves to `list`.
    void setEffectList(rEffectList* list);
    rEffectList* getEffectList() const { return mpEffectList; }
    /// Euler angles (radians) of `mQuat` in `mOrder`.
    ZeVector3 getAngle() const;
    void setAngle(const ZeVector3& angles);
    /// Ends the tracked effect by `mEndType` (0 Finish, 1 kill, 2 KeepHoldOff, else nothing) and forgets it.
    void stopEffect();
    /// The local matrix (`mQuat`, `mOfs`) times the parent's own matrix (n < 0) or its matrix `n`.
    ZeMatrix getParentMatrix(s32 n) const;
    /// The local matrix times the camera frame: at the camera, turned to its view direction (horizontal only
    /// with `mCameraConstType` 1).
    ZeMatrix getCameraMatrix() const;

    uEffectVFR* getEffect() const { return mpEffect; }

    bool mEmitFlag = false;
    bool mEventMode = true;
    bool mSyncUpdateMode = false;
    bool mTimerControlMode = false;
    bool mUGInvalidMode = false;
    bool mEffectTrans = true;
    bool mChainResetFlag = false;
    bool mShowMatrix = false;
    u32 mControlFlag = 0;
    u16 mKillNo = 0;
    u16 mEffectMoveLine = 8;
    u32 mGroupBits = 0xFFFFFFFF;
    u32 mMaterialBits = 0xFFFFFFFF;
    uCoord* mpParent = nullptr;
    uCamera* mpCamera = nullptr;  // null: the camera of viewport 0
    u8 mParentConstType = 0;      // 0 attach, 1 full matrix, 2 and above position only
    u8 mCameraConstType = 0;      // 0 none, 1 horizontal view direction, 2 and above full view direction
    u8 mEffectTransMode = 1;
    f32 mShowSize = 20.0f;
    s32 mParentNo = -1;
    u8 mOrder = 4;
    u8 mAxisType = 6;  // 6: orientation from mQuat, else from mDir
    u8 mRelationType = 0;
    u8 mEndType = 0;
    u16 mLoopFrame = 1;
    u16 mLifeFrame = 0;
    u16 mWaitFrame = 0;
    u16 mChildLoopFrame = 1;
    u16 mChildLifeFrame = 0;
    u16 mChildWaitFrame = 0;
    f32 mPlaySpeed = 1.0f;
    u32 mTimer = 0;
    f32 mParticleScale = 1.0f;
    ZeVector3 mParticle3DScale = {1.0f, 1.0f, 1.0f};
    ZeVector3 mGeneratorScale = {1.0f, 1.0f, 1.0f};
    ZeVector3 mPos;
    ZeVector3 mOfs;
    ZeQuaternion mQuat = ZeQuaternion::identity();
    ZeVector3 mDir = {0.0f, 0.0f, 1.0f};

private:
    bool isControlled() const { return mControlFlag != 0; }
    u32 lineRule(u32 line) const;
    /// A new effect on `mEffectMoveLine`, configured and started; tracked in controlled mode.
    void create();
    /// Places the tracked effect again, with parent number `n`.
    void follow(uEffectVFR& effect, s32 n);
    void forward(uEffectVFR& effect);

    // The narrow fields as u32 property values.
    u32 getKillNoWord() const { return mKillNo; }
    void setKillNoWord(u32 v) { mKillNo = u16(v); }
    u32 getParentConstWord() const { return mParentConstType; }
    void setParentConstWord(u32 v) { mParentConstType = u8(v); }
    u32 getCameraConstWord() const { return mCameraConstType; }
    void setCameraConstWord(u32 v) { mCameraConstType = u8(v); }
    u32 getOrderWord() const { return mOrder; }
    void setOrderWord(u32 v) { mOrder = u8(v); }
    u32 getAxisTypeWord() const { return mAxisType; }
    void setAxisTypeWord(u32 v) { mAxisType = u8(v); }
    u32 getRelationTypeWord() const { return mRelationType; }
    void setRelationTypeWord(u32 v) { mRelationType = u8(v); }
    u32 getEndTypeWord() const { return mEndType; }
    void setEndTypeWord(u32 v) { mEndType = u8(v); }
    u32 getLoopFrameWord() const { return mLoopFrame; }
    void setLoopFrameWord(u32 v) { mLoopFrame = u16(v); }
    u32 getLifeFrameWord() const { return mLifeFrame; }
    void setLifeFrameWord(u32 v) { mLifeFrame = u16(v); }
    u32 getWaitFrameWord() const { return mWaitFrame; }
    void setWaitFrameWord(u32 v) { mWaitFrame = u16(v); }
    u32 getEffectTransModeWord() const { return mEffectTransMode; }
    void setEffectTransModeWord(u32 v) { mEffectTransMode = u8(v); }
    u32 getChildLoopFrameWord() const { return mChildLoopFrame; }
    void setChildLoopFrameWord(u32 v) { mChildLoopFrame = u16(v); }
    u32 getChildLifeFrameWord() const { return mChildLifeFrame; }
    void setChildLifeFrameWord(u32 v) { mChildLifeFrame = u16(v); }
    u32 getChildWaitFrameWord() const { return mChildWaitFrame; }
    void setChildWaitFrameWord(u32 v) { mChildWaitFrame = u16(v); }
    bool getGroup(u32 index) const { return index < 32 && ((mGroupBits >> index) & 1); }
    void setGroup(bool on, u32 index);
    bool getMaterial(u32 index) const { return index < 32 && ((mMaterialBits >> index) & 1); }
    void setMaterial(bool on, u32 index);
    u32 getMaskNum() const { return 32; }

    rEffectList* mpEffectList = nullptr;  // counted reference
    uEffectVFR* mpEffect = nullptr;       // tracked in controlled mode; the unit manager's
};
#endif
