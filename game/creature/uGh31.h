#pragma once
// The spawner creature of model 31: an invisible unit that spawns units of one kind from records it
// builds itself, keeps count of them and ends itself once it has spawned them all.
#include "cCharParam.h"
#include "cObjSetRecord.h"
#include "uGharl.h"

class uGh31 : public uGharl {
    ZE_CLASS(uGh31, uGharl)
public:
    static constexpr u32 kUnitMax = 99;
    static constexpr u32 kFlag0Hidden = 1u << 30;
    static const cCharParamData sParam;

    uGh31();
    /// Leaves the common creature set alone: the spawner requested nothing.
    ~uGh31() override;

    bool bindResources() override { return true; }
    /// Mode 0 action 0, the keep-alive kind and the counts from user word 4.
    void initRoutine() override;
    void update() override;
    /// Action 1 runs the spawn step.
    void modeAction() override;
    void modeHandler4() override {}
    /// Recounts the spawned units still created or alive.
    void updateCollision() override;

    /// Below the total (and the list) and below the number alive at once.
    bool canSpawn() const;
    /// One unit spawned when the counts allow; the spawner ends after the last one with kind 0.
    void spawnStep();
    /// One unit of the group, id, type and kind bytes of `code`; null for another group or a failed
    /// spawn.
    uCharacter* spawnUnit(u32 code);
    /// The user words, position, rotation, area word and, by the weapon word, the weapon entries.
    void fillRecord(cObjSetRecord& record) const;
    /// The pilot of a spawned mech of `mechId`: no controller, the spawner's area group.
    cObjSetRecord makePilotRecord(u8 mechId) const;

    u8 mKeepAliveKind = 0;
    s32 mSpawnedNum = 0;
    s32 mTotalNum = 0;  // never above the list
    s32 mAliveMax = 0;
    s32 mAliveNum = 0;
    uCharacter* mpUnit[kUnitMax] = {};  // by spawn order; not owned

protected:
    void start() override;

private:
    void forgetDeadUnits();
};
