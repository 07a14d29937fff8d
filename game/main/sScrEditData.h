#pragma once
// The pieces a stage script places: model units and static collision in numbered slots (not owned), and
// one edit layout resource.
#include "cSystem.h"

class cResource;
class cUnit;
class rCollision;

class sScrEditData : public cSystem {
    ZE_CLASS(sScrEditData, cSystem)
public:
    static constexpr u32 kSlotNum = 32;

    sScrEditData();
    /// Clean-up, then the system's own destruction.
    ~sScrEditData() override;

    /// Publishes "mpLayout".
    void registerProperties(ZePropertyList& list) override;
    /// Releases the layout and clears every slot.
    void cleanup() override;

    // A slot outside 0-31 is ignored.
    void setEditData(u32 slot, cUnit* unit);
    void setEditCollision(u32 slot, rCollision* collision);

    cResource* getLayout() const { return mpLayout; }
    void setLayout(cResource* layout) { mpLayout = layout; }

    cResource* mpLayout = nullptr;
    cUnit* mpEditData[kSlotNum] = {};
    rCollision* mpEditCollision[kSlotNum] = {};

    /// The script edit data; set by the constructor, cleared by the destructor.
    static sScrEditData* spInstance;
};
