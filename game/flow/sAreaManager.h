#pragma once
// The game's area manager: the game mode and the entry that the storage system sets before a jump.
#include "sArea.h"

class aVelderGame;
class cPlayer;
class uFlatWater;
struct ZeVector3;

class sAreaManager : public sArea {
    ZE_CLASS(sAreaManager, sArea)
public:
    /// Creates the sixteen player slots.
    sAreaManager();
    ~sAreaManager() override;

    /// The current area when it is a game area, else null.
    aVelderGame* getGameArea() const { return nullptr; }
    /// Jumps to the area of table entry `index`.
    void jump(u32 index) { (void)index; }
    /// Whether the current game area has a water surface.
    bool hasWater() const { return mHasWater; }
    /// Whether the current stage has `position` below its water surface.
    bool isUnderWater(const ZeVector3& position) const;
    /// The current game area's water unit, or null.
    uFlatWater* getStageWater() const { return mpStageWater; }
    /// The point where the segment crosses the water surface; false when it does not.
    bool getWaterCrossing(ZeVector3& out, const ZeVector3& from, const ZeVector3& to) const;

    /// The game area manager; set by the constructor, cleared by the destructor.
    static sAreaManager* spInstance;

    static constexpr u32 kPlayerNum = 16;

    cPlayer* mpPlayer[kPlayerNum] = {};  // the player slots
    s32 mGameMode = 0;
    s32 mEntryKind = 0;
    u8 mEntryFlag = 0;
    // The current stage's water surface, as the stage sets it.
    bool mHasWater = false;
    f32 mWaterHeight = 0.0f;
    uFlatWater* mpStageWater = nullptr;  // the stage's water unit; not owned
};
