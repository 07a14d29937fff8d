#pragma once
// The game's area manager: the area table, the player slots, the resident resources and the accessors
// through which the game finds the game area and asks the stage about water.
#include "ZeText.h"
#include "cGameAreas.h"
#include "cResidentResourceManager.h"
#include "sAreaBase.h"

class aVelderDemo;
class aVelderGame;
class uFlatWater;
struct ZeVector3;

class sAreaManager : public sAreaBase, public cGameAreas {
    ZE_CLASS(sAreaManager, sAreaBase)
public:
    static constexpr u32 kAreaNum = 16;

    /// Loads the resident resources and asks for area 0, which the first move creates.
    sAreaManager();
    /// Destroys the player slots and releases the resident resources before the area goes.
    ~sAreaManager() override;

    void registerProperties(ZePropertyList& list) override;
    /// Deletes the area and the player slots, resets the front-end choice and asks for area 0.
    void cleanup() override;
    /// The switcher's step, then the frame cap and floor kept within the main object's limits.
    void move() override;
    /// The "Area    Jump" page; in the game area also the debug spawn pages.
    void registerSystemMenu(ZePropertyList& list) override;
    const char* getAreaName(u32 index) const override;
    /// The areas 0-3 of the table; the first call also makes the player slots.
    cAreaBase* createArea(u32 index) override;

    /// The manager of the switcher's global pointer, or null.
    static sAreaManager* getInstance();

    /// The current area when it is a game area, else null.
    aVelderGame* getGameArea() const;
    /// The current area when it is the front-end area, else null.
    aVelderDemo* getDemoArea() const;

    // cGameAreas: the area jump and the current stage's water.
    void jumpArea(u32 index) override { jump(index); }
    bool isUnderWater(const ZeVector3& position) const override;
    bool isDeepUnderWater(const ZeVector3& position) const override;
    bool getWaterCrossing(ZeVector3& out, const ZeVector3& from, const ZeVector3& to) const override;
    bool hasWater() const override;
    void addWaterRipple(const ZeVector3& from, const ZeVector3& to, u8 group) const override;
    bool getWaterHeight(f32& height) const override;
    uFlatWater* getWaterUnit() const override;

    void releaseResident() { mResident.release(); }
    /// Development aid: with system flag 0x4, moves the story to the first step of the next group
    /// (`how` 1: the last group; -1 only asks whether skipping is on).
    bool skipStoryStep(s32 how);
    const cResidentResourceManager& getResident() const { return mResident; }
    /// Development aid: a character of class id `classId` on the free-item line, placed in front of
    /// player 0 facing the camera; a mech gets its standard weapons.
    void spawnDebugCharacter(u32 classId);

    ZeText mText;
    bool mPlAlloc = false;
    s32 mTitleMenuNo = 0;  // 0 campaign, 1 online, 2 settings, 3 records
    u8 mRecordOnline = 0;  // the records show the online rankings
    cResidentResourceManager mResident;
    s32 mFrameCap = 0;    // within the main object's fake frame-rate limits
    s32 mFrameFloor = 0;  // within 0 and the upper limit

private:
    static void spawnEvent(ZeObject* owner, u32 classId);
    void destroyPlayers();
};
