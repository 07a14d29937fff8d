#pragma once
// What the folders below the flow ask of the running mission: its stage's object-set data, its online spawn
// positions, its network objects, its chapter event bits and its event messages. The mission (cMissionBase)
// implements it.
#include "ZeTypes.h"

class rObjSet;
struct ZeVector3;

class cGameMission {
public:
    /// The entries an online spawn position is picked among.
    enum NetSpawn : u32 {
        NetSpawnWeapon,  // the weapon entries and the rule markers
        NetSpawnMech,
        NetSpawnObject,  // the stage-object entries
    };

    /// The spawn-position mode of a model-100 rule weapon by its user word 0: 2, 4 and 3 for 0 to 2, else 0.
    static constexpr u8 ruleWeaponSpawnMode(u32 work) {
        return work == 0 ? 2 : work == 1 ? 4 : work == 2 ? 3 : 0;
    }
    /// The mission of the game area's running chapter, or null.
    static cGameMission* getRunning();

    /// The object-set data of the mission's stage, or null.
    virtual const rObjSet* getObjSet() const = 0;
    /// An online spawn position among the `kind` entries of the stage by `mode` into `out` (the pickers of
    /// game/flow/NetSpawnPos.h); false, `out` unchanged, when none was chosen.
    virtual bool pickNetSpawnPos(NetSpawn kind, ZeVector3& out, u32 mode) const = 0;
    /// Places the local player on an online start point by `mode`, `respawn` choosing the respawn kinds.
    virtual void placeNetPlayer(u32 mode, bool respawn) = 0;
    /// The network object of `index`, or null.
    virtual void* getNetObject(u16 index) const = 0;
    /// The network index of `object`, or -1.
    virtual s32 findNetObject(const void* object) const = 0;
    /// Registers `object` for network addressing; false when it was not.
    virtual bool registerNetObject(void* object) = 0;
    /// In chapter `chapter` (the word's chapter field) sets bit 31 - `n` of mission-event word 8; with
    /// `clearPending` the pending message is dropped first.
    virtual void setChapterEventBit(u32 n, u32 chapter, bool clearPending) = 0;
    /// Queues a message command of `number` with `byte` and the queue `argument` on the event executor.
    virtual void requestEventMessage(s32 tag, u16 number, u8 byte, s32 argument) = 0;

protected:
    ~cGameMission() = default;
};
