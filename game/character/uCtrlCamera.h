#pragma once
// The game camera of one player: follows a character with an aim point the pad moves, fits the camera
// between the character and the stage, blends views, zooms, shakes, fades the character when near and
// runs the special views.
#include "CameraViewParam.h"
#include "ZeCriticalSection.h"
#include "ZeMatrix.h"
#include "ZeVector.h"
#include "cHit.h"
#include "cObjAdj.h"
#include "uControl.h"

class uCamera;
class uCharacter;
class uEnvMap;
class uModel;

class uCtrlCamera : public uControl {
    ZE_CLASS(uCtrlCamera, uControl)
public:
    /// 12-bit angle units in a radian.
    static constexpr f32 kAngleUnits = 651.8986f;
    /// Counts `timer` down by the frame step, not below 0; the time left.
    static f32 countDown(f32& timer);
    using ViewParam = CameraViewParam;

    /// Moves the camera linearly from one position and target to another.
    class ChangePos : public ZeObject {
        ZE_CLASS(ChangePos, ZeObject)
    public:
        ChangePos() = default;
        void registerProperties(ZePropertyList& list) override;
        /// Starts from the camera's current points; nothing without a camera.
        void setup(const uCamera* camera, const ZeVector3& position, const ZeVector3& target, f32 frames);
        /// One frame; true while time is left. Frames 0 lands on the end points at once.
        bool step(uCamera* camera);

        ZeVector3 mPosOld, mPosNew;
        ZeVector3 mTgtOld, mTgtNew;
        f32 mTime = 0.0f;  // frames left
        f32 mTimeMax = 0.0f;
    };

    /// One shake: a decaying camera-space offset.
    class Quake : public ZeObject {
        ZE_CLASS(Quake, ZeObject)
    public:
        Quake() = default;
        void registerProperties(ZePropertyList& list) override;
        /// Steps the timer and gives this frame's world offsets; zero once the timer ran out.
        void update(const uCamera* camera, ZeVector3& positionOffset, ZeVector3& targetOffset);

        ZeVector3 mVec;  // camera space (x right, y up, z forward), halved by the request
        f32 mTimer = 0.0f;
        f32 mTimerMax = 0.0f;
        f32 mDesScale = 1.0f;  // target offset per position offset
    };

    /// Sixteen shakes; the strongest gives the offsets, whose sign flips every frame.
    class QuakeControl : public ZeObject {
        ZE_CLASS(QuakeControl, ZeObject)
    public:
        static constexpr u32 kQuakeNum = 16;

        QuakeControl() = default;
        void registerProperties(ZePropertyList& list) override;
        void reset();
        bool isActive() const;
        /// From any thread: a free entry, else the one with the least time left.
        void addQuake(const ZeVector3& vector, f32 desScale, f32 frames, bool resetPhase);
        /// Main thread, while active: the longest position and target offsets of this frame.
        void update(const uCamera* camera, ZeVector3& positionOffset, ZeVector3& targetOffset);

        Quake mQuake[kQuakeNum];
        u32 mRno = 0;  // sign phase

    private:
        ZeCriticalSection mLock;
    };

    /// Turns stick or mouse input into movement of the aim point on a sphere around the centre.
    class SightControl : public ZeObject {
        ZE_CLASS(SightControl, ZeObject)
    public:
        static constexpr u32 kSpeedNum = 24;

        SightControl() = default;
        void registerProperties(ZePropertyList& list) override;
        /// Moves `sightPos` on the sphere (`centre`, `radius`); `cameraMatrix` rows 0 and 1 are the
        /// camera's right and up axes.
        void update(const ZeMatrix& cameraMatrix, ZeVector3& sightPos, const ZeVector3& centre, f32 radius,
                    f32 speedScale);
        /// Dead zone and scaling of raw stick values to about [-1, 1].
        void normalizePad(f32 x, f32 y, f32 deadZone, f32& outX, f32& outY, f32& magnitude) const;
        /// `x` to the power of the low byte of `n` with the sign of `x`; n 0 and 1 give `x`.
        static f32 signedPower(u32 n, f32 x);
        /// Keeps the point's elevation over the centre within the limits.
        void limitPitch(ZeVector3& point, const ZeVector3& centre, f32 radius) const;
        /// `point` = where the line from `from` through `through` leaves the sphere; untouched on a miss.
        void rayToSphere(const ZeVector3& from, ZeVector3& point, const ZeVector3& centre,
                         const ZeVector3& through, f32 radius) const;
        /// The camera-speed option `index` (0 to 23); any other index changes nothing.
        void applySpeed(u32 index);

        f32 mSpdBase = 0.016f;
        f32 mSpdRateX = 1.0f;
        f32 mSpdRateY = 1.0f;
        f32 mSpdNow = 0.016f;
        f32 mSpdMax = 0.035f;
        f32 mAccel = 0.0012f;
        f32 mAccelOnRate = 0.98f;
        f32 mAccelTime = 0.0f;
        f32 mAccelTimeMax = 8.0f;
        s16 mMoveDirOld = -1;  // 4096 a turn, -1 none
        s16 mMoveDirLimit = 91;
        f32 mMoveScale = 1.0f;
        u32 mAdjustLoop = 3;  // response curve exponent (low byte)
        f32 mMargin = 100.0f;
        f32 mMarginScale = 1.0f;
        f32 mLimitUpY = 0.70710678f;  // sine of the highest elevation
        f32 mLimitDownY = 0.70710678f;
        u32 mReversePad = 0;  // 1 vertical, 2 horizontal, 3 both inverted
        s32 mPadX = 0;
        s32 mPadY = 0;
        f32 mPadMargin = 0.0f;  // dead zone, raw units
        f32 mPadMoveRate = 0.1f;
        bool mAccelFlag = true;
        bool mPadMoveFlag = false;
        bool mIsPadHalf = false;
    };

    /// Selects and blends the followed character's view parameter sets.
    class ViewControl : public ZeObject {
        ZE_CLASS(ViewControl, ZeObject)
    public:
        ViewControl() = default;
        void registerProperties(ZePropertyList& list) override;
        void init(u32 view, const ViewParam* table);
        bool set(const cUnit* character, u32 view, u32 type);
        bool change(const cUnit* character, f32 oldPosDist, u32 view, f32 frames, bool force);
        void update();

        u32 mRno = 0;   // 0 idle, 1 blending
        u32 mView = 1;  // index into the character's table
        u32 mType = 1;  // 1 the far view is the default
        f32 mTimerMax = 0.0f;
        f32 mTimerNow = 0.0f;
        ViewParam mParamNow = {1.0f, 1.0f, 100.0f, 50.0f, 100.0f};
        ViewParam mParamOld = {1.0f, 1.0f, 100.0f, 50.0f, 100.0f};
        ViewParam mParamNext = {1.0f, 1.0f, 100.0f, 50.0f, 100.0f};
    };

    /// Blends the zoom factor that divides the field of view; the scope and sniper views.
    class ZoomControl : public ZeObject {
        ZE_CLASS(ZoomControl, ZeObject)
    public:
        ZoomControl() = default;
        void registerProperties(ZePropertyList& list) override;
        void setZoom(ViewControl& view, const cUnit* character, f32 oldPosDist, f32 zoom, bool sniper,
                     bool scope, f32 frames, bool force);
        void setAutoSniper(ViewControl& view, const cUnit* character, f32 oldPosDist, bool on);
        void release(ViewControl& view, const cUnit* character);
        void advance();
        /// Back toward 1.0 from the current zoom, sniper and scope off.
        void restart();

        u32 mRno = 0;  // 0 idle, 1 blending, 2 automatic sniper view
        f32 mZoomNow = 1.0f;
        f32 mZoomPrev = 1.0f;
        f32 mZoomNext = 1.0f;
        f32 mTimer = 0.0f;
        f32 mTimerMax = 0.0f;
        f32 mTimerAdjust = 16.0f;
        bool mIsSniperMode = false;
        bool mIsDispScope = false;
        bool mIsAdjustFire = false;  // re-aim request
        bool mIsAutoSniperMode = false;
    };

    /// Fades the followed character out when the camera comes near and back in when it leaves.
    class TransControl : public ZeObject {
        ZE_CLASS(TransControl, ZeObject)
    public:
        enum State : u32 { StateVisible, StateFadeOut, StateHidden, StateFadeIn };

        TransControl() = default;
        void registerProperties(ZePropertyList& list) override;
        /// The defaults; hidden for good with camera type 2.
        void reset();
        /// Opacity 0 to 1.
        f32 calcAlpha(const ZeVector3& cameraPos, const ZeVector3& centre, bool scopeShown, f32 centreDrop,
                      f32 centreLen);
        /// 0 nothing done; 1 done, 2 fading out began, 3 fading in began.
        u32 update(cUnit* character, const ZeVector3& cameraPos, const ZeVector3& centre, bool scopeShown,
                   f32 centreDrop, f32 centreLen);

        bool mIsCalc = true;
        f32 mLenMin = 80.0f;
        f32 mLenStart = 100.0f;
        f32 mLenReturn = 120.0f;
        f32 mLenScale = 1.0f;
        f32 mLenScaleRG = 1.5f;
        f32 mCenterAdjScale = 1.0f;
        f32 mTimerMax = 7.0f;
        f32 mTimer = 0.0f;
        u32 mRno = StateVisible;
        bool mIsHideLock = false;
    };

    /// Lowers the centre under low ceilings and for crouching characters.
    class CenterAdjust : public ZeObject {
        ZE_CLASS(CenterAdjust, ZeObject)
    public:
        CenterAdjust() = default;
        void registerProperties(ZePropertyList& list) override;
        void setup(cUnit* owner);
        void updateCheck(const uModel* model, u32 jointNo);
        void adjust(const cUnit* model, ZeVector3& centre, f32 zoom, bool sniper);
        /// The object check's contact of the last frame.
        void readContact();

        cObjAdj mObjAdj;
        bool mIsCheck = true;
        bool mIsAdjust = false;
        f32 mLenMax = 180.0f;
        f32 mLenMin = 50.0f;
        f32 mLenNow = 180.0f;
        f32 mLenCheckMax = 180.0f;
        f32 mLenSit = 140.0f;
        f32 mLenSitZoom = 115.0f;
        f32 mCheckAdd = 50.0f;
        f32 mScaleJumpHM = 1.125f;
        f32 mScaleJumpRG = 1.25f;
        f32 mSpd = 10.0f;
        f32 mRadius = 1.0f;
        f32 mRadiusScaleRG = 20.0f;
        f32 mRadiusScaleGH = 50.0f;
        f32 mRadiusCheck = 1.0f;
        f32 mObjLen = 230.0f;
    };

    /// Shortens the distance from the centre to the camera in front of walls, bodies and objects.
    class PosAdjust : public ZeObject {
        ZE_CLASS(PosAdjust, ZeObject)
    public:
        PosAdjust() = default;
        void registerProperties(ZePropertyList& list) override;
        void setup(cUnit* owner, f32 distance);
        void updateCheck(const uCamera* camera, const ZeVector3& centre);
        void adjust(const cUnit* model, const ZeVector3& centre, const ZeVector3& cameraTarget);
        void apply(uCamera* camera, const ZeVector3& centre, f32 distance) const;
        void readContact();

        cObjAdj mObjAdj;
        ZeVector3 mAdjustPos;
        bool mIsCheck = true;
        bool mIsAdjust = false;
        f32 mLenMax = 400.0f;
        f32 mLenMin = 50.0f;
        f32 mLenNow = 400.0f;
        f32 mSpd = 20.0f;
        f32 mRadius = 25.0f;
        f32 mRadiusScaleRG = 2.0f;
        f32 mRadiusScaleGH = 3.0f;
        f32 mRadiusCheck = 25.0f;
        f32 mObjLen = 400.0f;
    };

    /// Camera modes of `mMode`.
    enum Mode : u32 {
        ModeInactive,
        ModeFollow,
        ModeTurn,
        ModeLava,
        ModeTransition,
        ModeLookAtModel,
        ModeOffsetFollow,
        ModeFacing,
        ModeFixedView,
        ModeFixedTarget,
        ModeAbyss,
    };
    /// Bits of the option-change word this controller clears.
    static constexpr u32 kChangeReverse = 1u << 1;
    static constexpr u32 kChangeSpeed = 1u << 2;
    static constexpr u32 kChangeType = 1u << 3;

    uCtrlCamera() : uCtrlCamera(-1) {}
    explicit uCtrlCamera(s32 plNo);
    ~uCtrlCamera() override;

    void registerProperties(ZePropertyList& list) override;
    /// Drops references to units that are no longer alive.
    void init() override;
    void move() override;
    void move3() override;
    /// The reset.
    void initStep() override;

    /// The camera unit on line 9, bound to the slot's viewport for this machine's player; null for no
    /// player or a missing slot.
    uCamera* createCamera();
    /// Points the camera at `character` (joint 255: its position) tilted by `pitch`.
    void setupForChar(uCharacter* character, u32 jointNo, f32 pitch);
    /// Blends to `character`'s far view (`farView`) or near view over `frames`; nothing without a view
    /// table. `force` changes even to the current view.
    bool changeView(uCharacter* character, bool farView, f32 frames, bool force);
    void setModel(uModel* model, u32 jointNo, u32 view, u32 viewType);
    void setZoom(f32 zoom, bool sniper, bool scope, f32 frames, bool force);
    /// A weapon's recoil: its kind and kick vector, taken by the aim.
    void setRecoilKick(f32 kind, const ZeVector3& kick) {
        mRecoilKind = kind;
        mRecoilKick = kick;
    }
    bool isSniperView() const { return mZoomCtrl.mIsSniperMode || mZoomCtrl.mIsAutoSniperMode; }
    f32 getDefaultFov() const { return mDefaultFov; }
    void setDefaultFov(f32 degrees);
    void resetWideDistance();
    void setWideViewOn();
    void setWideViewOff();
    /// The camera's position and target; the target's z raised by 0.1 when looking straight up or down.
    void getCameraPosTarget(ZeVector3& position, ZeVector3& target) const;
    /// Shakes the camera; from any thread.
    void addQuake(const ZeVector3& vector, f32 scale, f32 time, bool resetPhase) {
        mQuakeCtrl.addQuake(vector, scale, time, resetPhase);
    }

    void followModel(u32 eventCode);
    ZeVector3 setFixedView(const ZeVector3& position, const ZeVector3& target);
    void setFixedTarget(const ZeVector3& target);
    void startTransition(f32 frames);
    void startTurn(f32 frames, f32 yawOffset, bool level);
    /// `orientation` null: the yaw of the camera's view direction.
    void setRotLimit(bool on, const ZeQuaternion* orientation, u32 rangeDegrees);
    bool getRotLimit() const { return mRotLimit; }
    void setRotLimit(bool on) { mRotLimit = on; }
    u16 getRotLimitDiff() const;
    void setRotLimitDiff(u16 degrees);
    void enterAbyssView();
    void enterLavaView();
    /// The signed yaw to the nearest character on line 12 within the limits; `target` its point.
    f32 findLockTarget(f32 yawOffset, f32 maxYaw, f32 maxPitch, f32 minHeight, ZeVector3* target) const;
    /// Turns the aim back onto the nearer yaw limit; true when it did.
    bool applyRotLimit();

    /// Whether a sphere at `from` touches a static face turned against the direction to `to`.
    static bool sphereBlocked(const ZeVector3& from, const ZeVector3& to, f32 radius);
    /// The model's position, or the world position of joint `jointNo` when it is not 255 and exists.
    static ZeVector3 baseOf(const uModel* model, u32 jointNo);
    /// `position` with z raised by 1 when it lies horizontally on `target`.
    static ZeVector3 guardVertical(ZeVector3 position, const ZeVector3& target);
    /// The character's view table, or null (also for a unit that is no living character).
    static const ViewParam* viewTableOf(const cUnit* unit, u32& count);
    /// Whether the local player's option says the far view (camera type 0 or 3 and above).
    static bool isFarType();
    static u32 getCamType();

    ZeVector3 mSightPos;
    ZeVector3 mCenterOld;
    ZeVector3 mCenterPos;
    ZeVector3 mCenterOfs{0.0f, 170.0f, 0.0f};
    ZeVector3 mFirePos;
    ZeVector3 mFireTgt;
    ZeVector3 mFireAdjust;
    ZeVector3 mCameraUp{0.0f, 1.0f, 0.0f};
    ZeVector3 mInitCameraPos{0.0f, 0.0f, 1.0f};
    ZeVector3 mInitCameraTgt;
    ZeVector3 mBlowBack;  // camera space
    ZeVector3 mFollowPosOfs{0.0f, 0.0f, 100.0f};
    ZeVector3 mFollowTgtOfs;
    ZeVector3 mQuakeAddPos;
    ZeVector3 mQuakeAddTgt;
    uModel* mpModel = nullptr;
    cUnit* mpFireUnit = nullptr;
    uEnvMap* mpEnvMap = nullptr;
    u32 mEnvMapType = 2;
    f32 mPosDist = 400.0f;
    f32 mTgtDist = 500.0f;
    f32 mFireRange = 1.0f;
    f32 mBlowBackTime = 0.0f;
    f32 mBlowBackTimeMax = 0.0f;
    f32 mRotLimitBase = 0.0f;        // radians
    f32 mRotLimitHalf = 0.2617994f;  // radians, published as the full range in degrees
    f32 mDefaultFov = 40.0f;         // degrees
    u32 mMode = ModeFollow;
    s8 mPlNo = -1;
    u8 mJntNo = 255;
    u8 mAbyssRno = 0;
    u32 mFireHitScr = 0;
    f32 mCtrlCamRGTimer = 0.0f;
    f32 mLenMoveModel = 5.0f;
    bool mCamInit = false;
    bool mInitPos = false;
    bool mRotLimit = false;
    bool mIsAbyss = false;
    bool mIsLava = false;
    bool mIsTarskView = false;
    bool mIsWideView = false;
    bool mIsCreatureMode = false;  // set each frame by the local player's creature: in mode 1
    f32 mRecoilKind = 0.0f;
    ZeVector3 mRecoilKick;
    u32 mControl = 0;            // first control word
    f32 mDistanceFactor = 1.0f;  // the effect throttles' distance scale
    s32 mScopeOffset[2] = {};    // the scope's offsets from the analogue pad, set by the player controller
    f32 mScopeValue[2] = {};
    cHit mHit;
    struct Rot {
        ZeVector3 Add;   // per-frame shift of the aim point
        f32 Rad = 0.0f;  // per-frame yaw
        f32 Time = 0.0f;
    } mRot;
    ChangePos mChangePos;
    QuakeControl mQuakeCtrl;
    ViewControl mViewCtrl;
    PosAdjust mPosAdj;
    CenterAdjust mCenterAdj;
    SightControl mSightCtrl;
    TransControl mTransCtrl;
    ZoomControl mZoomCtrl;
    ZeVector3 mFixedPos;
    ZeVector3 mFixedTgt;

private:
    bool isLocal() const;
    void dropDead();
    /// The camera's orientation: the inverse view matrix without translation; identity without a camera.
    ZeMatrix getCameraMatrix() const;
    /// Writes position, target and up, raising the position's z by 1 when it lies on the target.
    void writeCamera(ZeVector3 position, const ZeVector3& target);
    void applyCamSpeed(bool onlyIfChanged);
    void applyCamType(bool onlyIfChanged);
    void applyView();
    void applyMechView();
    void stepMode();
    void stepFollow();
    void stepTurn();
    void stepTransition();
    void stepLookAtModel();
    void stepOffsetFollow();
    void stepFacing();
    void stepFixedView();
    void stepFixedTarget();
    void stepAbyss();
    /// The camera's position and target (`getCameraPosTarget`).
    struct View {
        ZeVector3 mPosition;
        ZeVector3 mTarget;
    };
    /// The camera's view as it stands, read before the centre moves on (`updateCentre`).
    View readViewAndCentre();
    /// The aim point and `target` moved with the centre since the last frame.
    void carryCentre(ZeVector3& target);
    /// The aim kick's share of this frame, the aim put back on its sphere; its time counts down.
    void kickAim();
    /// The camera at the view distance behind the centre, looking at `target`.
    void placeBehind(const ZeVector3& target);
    /// The aim carried by `carry` and moved around `point`, the new centre (modes 5, 6, 8, 10).
    void orbitAround(const ZeVector3& point, const ZeVector3& carry);
    void limitSightMove(ZeVector3& point, f32 allowance) const;
    void updateCentre();
    ZeVector3 getModelBase() const;
    void initView(f32 pitch);
    void adjustPositions();
    void updateZoomAndTrans(bool isTurning);
    void keepAboveWater();
    void updateFireRay();
    void updateFireTarget();
    void updateEnvMap();
    void shiftView(const ZeVector3& offset);
    /// The zoom back toward 1.0 and, when it differs, the near-or-far view at once.
    void restartZoom();
    f32 getViewDist() const { return mViewCtrl.mParamNow.PosDist; }
};
