#pragma once
// The pieces a stage script places: model units and static collision in numbered slots (not owned), and
// one edit layout resource.
#include "cSystem.h"

class cResource;
class cUnit;
class rCollision;
class rScrEditData;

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

    rScrEditData* getLayout() const { return mpLayout; }
    /// Takes over the caller's reference.
    void setLayout(rScrEditData* layout) { mpLayout = layout; }

    rScrEditData* mpLayout = nullptr;
    cUnit* mpEditData[kSlotNum] = {};
    rCollision* mpEditCollision[kSlotNum] = {};

    /// The script edit data; set by the constructor, cleared by the destructor.
    static sScrEditData* spInstance;

private:
    cResource* getLayoutResource() const;
    /// Holds a reference of its own; a resource of another class leaves no layout.
    void setLayoutResource(cResource* layout);
};
