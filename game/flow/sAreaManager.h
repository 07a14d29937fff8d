#pragma once
// The game's area manager: the area table, the player slots, the resident resources and the accessors
// through which the game finds the game area and asks the stage about water.
#include "ZeText.h"
#include "cGameAreas.h"
#include "cResidentResourceManager.h"
#include "sAreaBase.h"

class aVelderDemo;
class aVelderGame;
class cPlayer;
class cUnit;
class uFlatWater;
struct ZeVector3;

class sAreaManager : public sAreaBase, public cGameAreas {
    ZE_CLASS(sAreaManager, sAreaBase)
public:
    static constexpr u32 kPlayerNum = 16;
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

    // cGameAreas: the current stage's water.
    bool isUnderWater(const ZeVector3& position) const override;
    bool isDeepUnderWater(const ZeVector3& position) const override;
    bool getWaterCrossing(ZeVector3& out, const ZeVector3& from, const ZeVector3& to) const override;
    bool hasWater() const override;
    /// A ripple of the stage water between the two points for a character of `group`; nothing while the
    /// stage has no water unit.
    void addWaterRipple(const ZeVector3& from, const ZeVector3& to, u8 group) const;
    // False or null outside the game area.
    bool getWaterHeight(f32& height) const;
    uFlatWater* getWaterUnit() const;

    /// The slot whose live controller drives the live character `unit`, or null.
    cPlayer* findPlayerByChar(const cUnit* unit) const;
    /// The sum of the distances from every slot's live character to `position`.
    f32 sumPlayerDistances(const ZeVector3& position) const;
    void releaseResident() { mResident.release(); }
    /// Development aid: with system flag 0x4, moves the story to the first step of the next group
    /// (`how` 1: the last group; -1 only asks whether skipping is on).
    bool skipStoryStep(s32 how);
    const cResidentResourceManager& getResident() const { return mResident; }
    /// Development aid: a character of class id `classId` on the free-item line, placed in front of
    /// player 0 facing the camera; a mech gets its standard weapons.
    void spawnDebugCharacter(u32 classId);

    cPlayer* mpPlayer[kPlayerNum] = {};  // the player slots; "System" heap
    ZeText mText;
    bool mPlAlloc = false;
    s32 mTitleMenuNo = 0;  // 0 campaign, 1 online, 2 settings, 3 records
    s32 mDemoType = 0;     // the front-end flow the front-end area creates next
    u8 mDemoParam = 0;     // handed to that flow; 255 none
    u8 mRecordOnline = 0;  // the records show the online rankings
    cResidentResourceManager mResident;
    s32 mFrameCap = 0;    // within the main object's fake frame-rate limits
    s32 mFrameFloor = 0;  // within 0 and the upper limit

private:
    static void spawnEvent(ZeObject* owner, u32 classId);
    void destroyPlayers();
};
