#pragma once
// The online lobby's 3D backdrop: the star sky with its scrolling layer and lattice, the globe that drifts
// with the menu levels and turns to a stage, the milestone models and fireworks, the shooting stars of the
// players found and the day light of the local clock.
#include "cResMan.h"
#include "uCharacter.h"
#include "uSprLayout.h"

class rTexture;
class uScheduler;
class uVelderCamera;

class uIdNetLobby01 : public uSprLayout {
    ZE_CLASS(uIdNetLobby01, uSprLayout)
public:
    static constexpr u32 kLayoutNumber = 24;
    static constexpr u32 kLatticeNum = 54;
    static constexpr u32 kModelSlotNum = 4;
    static constexpr u32 kStageNum = 22;
    static constexpr u32 kCameraLine = 9;
    static constexpr u32 kModelLine = 13;
    static constexpr u32 kLightLine = 2;
    static constexpr u32 kStarEffect = 0x6000069;
    static constexpr u32 kFireworksEffect = 0x2000054;

    /// A globe or a celebration model of the backdrop.
    class uLobbyModel : public uCharacter {
        ZE_CLASS(uLobbyModel, uCharacter)
    public:
        enum Kind : u8 { KindGlobe, KindModel };
        static constexpr u32 kMarkerNum = 20;
        static constexpr u32 kMarkerEffect = 0x600006f;
        static constexpr u32 kMarkerBits = (1u << kMarkerNum) - 1;
        static constexpr u8 kModelId = 199;  // the class id byte of the globe and the celebration models

        uLobbyModel() = default;
        uLobbyModel(u8 kind, u8 subKind, uIdNetLobby01* owner);
        /// Gives the class's shared set back once.
        ~uLobbyModel() override;

        void registerProperties(ZePropertyList& list) override;
        /// The old state, the pre-update (with the update), the motion, the move, the draw flags and the
        /// transform only.
        void move() override;
        bool bindResources() override;
        void init() override;
        /// Straight to the update routine.
        void initRoutine() override;
        void update() override;

        /// The curve position of the globe drift at `u` (0 rest, 1 the last menu level).
        static ZeVector3 driftPosition(f32 u);
        /// The drift's curve parameter of a globe position index (-1 rest; others clamped to 0-2).
        static f32 driftParam(s32 index);
        /// The globe's orientation that shows stage `stage`; identity outside 2-21.
        static ZeQuaternion stageOrientation(s32 stage);

        static cResMan sResMan;

        u8 mModelKind = KindGlobe;
        u8 mSubKind = 0;  // globe: its level; model: its index 0-2
        u32 mReserved[2] = {};
        uIdNetLobby01* mpOwner = nullptr;  // the backdrop; cleared when it goes
        ZeQuaternion mOrientation = ZeQuaternion::identity();
        f32 mFadeTimer = 6.0f;
        u8 mFadeState = 0;  // 0 normal, 1 stage view, 2 turning back
        f32 mReturnTimer = 30.0f;
        s32 mTargetIndex = -1;
        s32 mPrevTargetIndex = -1;
        f32 mFadeFactor = 1.0f;
        f32 mDriftTimer = 0.0f;
        bool mIsFaded = false;  // the stage view's fade has run out
        bool mIsFirstUpdate = true;
        bool mIsSetHeld = false;

    private:
        void updateGlobe();
        void updateDrift();
        void updateStageView();
        void updateTurnBack();
        void updateCelebration();
        bool isOwnerVisible() const;
    };

    /// The milestones from the online chapter and the game info's counters; layout 24 and the textures;
    /// the camera, the globe and the celebration models.
    uIdNetLobby01();
    /// The textures and the lattice items let go; the globe and models forget their owner.
    ~uIdNetLobby01() override;

    void registerProperties(ZePropertyList& list) override;
    /// Drops the owned units that are gone.
    void init() override;
    /// Drops gone units; the light created while shown, killed while hidden or suspended.
    void move3() override;
    /// Unless fixed: kill requested and every owned unit killed.
    void kill() override;
    bool setup() override;
    bool canDraw(cTrans* context) override;
    void onFirstFrame() override;
    void update() override;

    /// Index of the first bound `value` is below, else the bound count.
    static u32 levelBelow(s32 value, const s32* bounds, u32 count);
    /// 1 at 50, 2 at 100, 3 above 100 at a multiple of 100, else 0.
    static u32 counterLevel(s32 value);
    /// The camera's field of view on a display of aspect `aspect` (width / height).
    static f32 fieldOfView(f32 aspect);

    uVelderCamera* getCamera() const { return mpCamera; }
    uLobbyModel* getGlobe() const { return mpGlobe; }
    uScheduler* getLight() const { return mpLight; }

    uSprMap mDataLattice[kLatticeNum];
    bool mIsLatticeDisp = true;
    uVelderCamera* mpCamera = nullptr;  // owned units, on their move lines
    uLobbyModel* mpGlobe = nullptr;
    uLobbyModel* mpModel[kModelSlotNum] = {};
    uScheduler* mpLight = nullptr;
    rTexture* mpTexStarBG = nullptr;  // one reference each
    rTexture* mpTexStarScroll = nullptr;
    bool mIsVisible = false;    // set by the lobby each frame
    bool mIsSuspend = false;    // set by the lobby: nothing of its own drawn, no light
    bool mIsStageView = false;  // set by the stage panel
    bool mIsArrived = false;    // set by the globe once it faces the stage
    bool mIsGlobeMoveReq = false;
    s32 mGlobePosPrev = -1;
    s32 mGlobePosNext = -1;
    s32 mTargetStage = -1;
    u32 mStarBGNo = 0;
    u32 mGlobeLevel = 2;
    u32 mModelNum = 0;
    u32 mFireworksLevel = 0;
    s32 mPlayerSum = 0;  // set by the lobby after a search
    u32 mShootLevel = 0;
    u32 mShootCount = 0;
    f32 mShootTimer = 0.0f;
    bool mIsShootWave = false;
    u8 mFireState = 0;  // 0 not started, 1 running, 2 over
    u32 mFireCount = 0;
    f32 mFireTimer = 0.0f;
    f32 mStarBGPosX = 0.0f;
    f32 mScrollSpeed = -0.1f;  // pixels a frame
    s32 mHour = 0;
    s32 mMinute = 0;

protected:
    /// An effect request of kind 2 or 6 at `position`.
    virtual void requestEffect(u32 kind, u32 id, const ZeVector3& position);
    /// The local time of day.
    virtual void getLocalTime(s32& hour, s32& minute) const;

private:
    void computeMilestones();
    void createLight();
    void dropGoneUnits();
    void updateClock();
    void updateShootingStars(f32 step);
    void updateFireworks(f32 step);
};
