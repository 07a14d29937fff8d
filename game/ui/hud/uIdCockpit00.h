#pragma once
// The cockpit display of a player.
#include "ZeVector.h"
#include "cUnit.h"

class cPlayer;

class uIdCockpit00 : public cUnit {
    ZE_CLASS(uIdCockpit00, cUnit)
public:
    static constexpr s32 kHeavyHit = 500;
    static constexpr u32 kRadarEntryMax = 256;

    /// One marker of the radar.
    struct RadarEntry {
        u8 mAllyType = 0;
        u8 mGroup = 0;
        bool mIsMode1 = false;  // mode 1 ran this frame
        ZeVector3 mPos;
        u32 mExtra = 0;
    };

    uIdCockpit00() = default;
    explicit uIdCockpit00(cPlayer* player) : mpPlayer(player) {}
    ~uIdCockpit00() override = default;

    /// The damage-direction mark and cursors: `vector` points from the character toward its attacker (the
    /// attack's direction times -500); a power above 500 is a heavy hit.
    void setDamageMark(const ZeVector3& vector, s32 power);
    /// A marker of this frame; false, with nothing kept, once the radar is full.
    bool addRadarEntry(u8 allyType, u8 group, bool mode1, const ZeVector3& position, u32 extra);
    void clearRadarEntries() { mRadarEntryNum = 0; }
    /// The automatic lock's aim mark at `position`; the calls of the frame are counted.
    void setAimTarget(const ZeVector3& position) {
        mAimTargetPos = position;
        ++mAimTargetNum;
    }
    /// The team's special marker of an online human.
    void setSpecialMarker(const cUnit* unit, const ZeVector3& position) {
        mpSpecialMarker = unit;
        mSpecialMarkerPos = position;
    }

    cPlayer* mpPlayer = nullptr;
    u8 mFlashTimer = 0;          // frames left of the white flash
    u8 mIsBossDisp = 0;          // the boss gauge shows `mpBoss` this frame
    cUnit* mpBoss = nullptr;     // not owned
    f32 mBossShakeTimer = 0.0f;  // frames the boss gauge shakes
    u8 mIsHitMarkReq = 0;        // the damage marks start at the next update
    u8 mIsCursorReq = 0;
    u8 mIsHeavyHit = 0;
    u8 mIsRefresh = 0;  // the character changed: the display is built again
    ZeVector3 mDamageVec;
    u32 mRadarEntryNum = 0;
    RadarEntry mRadarEntry[kRadarEntryMax];
    const cUnit* mpSpecialMarker = nullptr;  // not owned
    ZeVector3 mSpecialMarkerPos;
    ZeVector3 mAimTargetPos;
    u32 mAimTargetNum = 0;
};
