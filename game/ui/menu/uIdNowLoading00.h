#pragma once
// The now-loading screen: the loading text while the game loads, which the player may shoot at (shots
// spawn pick-ups and effects and make the text shake and turn blue) and throw a bouncing ring marker at.
#include "ZeVector.h"
#include "cResMan.h"
#include "uSprLayout.h"

class uFreeCamera;

class uIdNowLoading00 : public uSprLayout {
    ZE_CLASS(uIdNowLoading00, uSprLayout)
public:
    static constexpr u32 kLayoutNumber = 51;
    static constexpr u32 kLoadingBit = 0x1000000;
    static constexpr u32 kQuietBit = 0x40;
    static constexpr u32 kFireButton = 0x800;
    static constexpr u32 kThrowButton = 0x400;
    static constexpr u32 kShotLine = 25;
    static constexpr u32 kCameraLine = 31;
    static constexpr u32 kShotEffect = 0x40000CF;
    static constexpr u32 kBounceEffect = 0x3000019;
    static constexpr u32 kSplitEffect = 0x3000012;
    static constexpr f32 kHoldMax = 600.0f;
    static constexpr f32 kBurstHold = 60.0f;
    static constexpr u32 kBurstShots = 20;

    /// Fixed; layout 51 when the class's resource set can be made.
    uIdNowLoading00();
    /// Tells the game info the screen is gone; releases the resource set, kills the camera and the shots.
    ~uIdNowLoading00() override;

    void registerProperties(ZePropertyList& list) override;
    /// Forgets the camera once it is neither created nor alive.
    void move3() override;
    bool setup() override;
    void onFirstFrame() override;
    void update() override;

    /// The class's resource set.
    static cResMan sResMan;

    bool mIsDisp = false;  // loading is in progress
    bool mIsQuiet = false;
    u8 mAddCol = 0;  // blue added to the text
    bool mIsMarkerThrowReq = false;
    u8 mMarkerRno = 0;
    bool mIsHold = false;
    f32 mMarkerTimer = 0.0f;
    s32 mMarkerBoundCnt[2] = {};
    s32 mMarkerBoundFloor = 0;
    f32 mMarkerSpd[4] = {};  // x and y of the first marker, then of the second
    s32 mVibPos[2] = {};
    f32 mVibTimer = 0.0f;
    f32 mHoldTime = 0.0f;
    uFreeCamera* mpCamera = nullptr;  // not owned; on the camera line
    uSprMap* mpNowLoading[5] = {};    // the two text items, then the three marker items

protected:
    /// The merged pad words of this frame: held buttons and newly pressed ones.
    virtual void readButtons(u32& held, u32& pressed) const;
    /// One pick-up at `position` thrown at `velocity`.
    virtual void spawnPickup(const ZeVector3& position, const ZeVector3& velocity);
    virtual void playSound(const char* request, s32 number);

private:
    void clearPlay();
    void killCamera();
    void input(f32 step);
    void shoot();
    void textStep(f32 step);
    void markerStep(f32 step);
    /// Marker `index` (0 or 1) falls and bounces; false once it has no bounces left.
    bool bounce(u32 index, bool soundOnLast);
    ZeVector3 effectPlace(u32 index) const;
    u32 random() const;
};
