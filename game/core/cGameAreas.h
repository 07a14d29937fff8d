#pragma once
// What the folders below the flow ask of the running areas: the player slots, the current stage's water, the
// game mode and the front-end choice. The area manager (sAreaManager) implements it.
#include "ZeTypes.h"

class cPlayer;
class cUnit;
class uFlatWater;
struct ZeVector3;

class cGameAreas {
public:
    /// The game modes of `mGameMode`.
    enum GameMode : s32 {
        GameModeCampaign = 0,
        GameModeMissionSelect = 1,
        GameModeTrialBattle = 2,
        GameModeScoreAttack = 3,
        GameModeAddictive = 4,
    };

    /// True for the modes that play a mission chosen on the mission-select screen.
    static constexpr bool isSelectedMissionMode(s32 mode) {
        return mode == GameModeMissionSelect || mode == GameModeScoreAttack || mode == GameModeAddictive;
    }
    static constexpr u32 kPlayerNum = 16;

    /// The area manager, or null.
    static cGameAreas* getInstance();
    /// The game mode of the area manager; the campaign without one.
    static s32 getGameMode() {
        const cGameAreas* areas = getInstance();
        return areas ? areas->mGameMode : GameModeCampaign;
    }
    /// The game mode is the trial battle.
    static bool isTrialBattle() { return getGameMode() == GameModeTrialBattle; }

    // Defined with the area manager, without a virtual call.
    /// The current area is the game area.
    bool isGameArea() const;
    /// The switcher is creating the requested area.
    bool isCreatingArea() const;
    /// The slot whose live controller drives the live character `unit`, or null.
    cPlayer* findPlayerByChar(const cUnit* unit) const;
    /// The sum of the distances from every slot's live character to `position`.
    f32 sumPlayerDistances(const ZeVector3& position) const;

    /// Requests area `index` as the next one; ignored during a switch.
    virtual void jumpArea(u32 index) = 0;

    // The current stage's water; false or null outside the game area.
    virtual bool isUnderWater(const ZeVector3& position) const = 0;
    /// Under water at `position` and 250 above it.
    virtual bool isDeepUnderWater(const ZeVector3& position) const = 0;
    /// The point where the segment crosses the water surface; false when it does not.
    virtual bool getWaterCrossing(ZeVector3& out, const ZeVector3& from, const ZeVector3& to) const = 0;
    virtual bool hasWater() const = 0;
    /// A ripple of the stage water between the two points for a character of `group`; nothing while the
    /// stage has no water unit.
    virtual void addWaterRipple(const ZeVector3& from, const ZeVector3& to, u8 group) const = 0;
    virtual bool getWaterHeight(f32& height) const = 0;
    virtual uFlatWater* getWaterUnit() const = 0;

    cPlayer* mpPlayer[kPlayerNum] = {};  // the player slots; "System" heap
    s32 mGameMode = GameModeCampaign;
    s32 mDemoType = 0;  // the front-end flow the front-end area creates next
    u8 mDemoParam = 0;  // handed to that flow; 255 none

protected:
    ~cGameAreas() = default;
};
