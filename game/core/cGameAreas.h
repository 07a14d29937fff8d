#pragma once
// What the folders below the flow ask of the running areas: the current stage's water and the game mode. The
// area manager (sAreaManager) implements it.
#include "ZeTypes.h"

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
    /// The area manager, or null.
    static cGameAreas* getInstance();
    /// The game mode of the area manager; the campaign without one.
    static s32 getGameMode() {
        const cGameAreas* areas = getInstance();
        return areas ? areas->mGameMode : GameModeCampaign;
    }

    // The current stage's water; false outside the game area.
    virtual bool isUnderWater(const ZeVector3& position) const = 0;
    /// Under water at `position` and 250 above it.
    virtual bool isDeepUnderWater(const ZeVector3& position) const = 0;
    /// The point where the segment crosses the water surface; false when it does not.
    virtual bool getWaterCrossing(ZeVector3& out, const ZeVector3& from, const ZeVector3& to) const = 0;
    virtual bool hasWater() const = 0;

    s32 mGameMode = GameModeCampaign;

protected:
    ~cGameAreas() = default;
};
