#pragma once
// The online match's items.
#include "cSystem.h"

class sItemManager : public cSystem {
    ZE_CLASS(sItemManager, cSystem)
public:
    sItemManager();
    ~sItemManager() override;

    static constexpr u32 kDataPostNum = 16;

    void move() override {}

    /// The team of the player owning data post `post`; -1 when none.
    s32 getDataPostTeam(u32 post) const { return post < kDataPostNum ? mDataPostTeam[post] : -1; }

    /// The item manager; set by the constructor, cleared by the destructor.
    static sItemManager* spInstance;

    s32 mDataPostTeam[kDataPostNum] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};
