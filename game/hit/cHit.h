#pragma once
// A unit's hit set: a fixed table of hit nodes built from its hit data, with the damage-information
// record its character fills.
#include "ZeVector.h"
#include "cHitTree.h"

class cUnit;
class rHit;

class cHit : public ZeObject {
    ZE_CLASS(cHit, ZeObject)
public:
    /// Called for nodes the owner positions itself (bit 0x40): (object, node index, node).
    using NodeCallback = void (*)(void* object, u32 index, cHitTree::Node* node);

    /// The last damage the owner took, and the ring of attack ids that hurt it.
    struct DmgInfo {
        static constexpr u32 kHitIdNum = 16;

        ZeVector3 DmgVec;
        ZeVector3 DmgPos;
        u64 Attribute = 0;
        s32 DmgPoint = 0;
        s16 ShrinkPoint = 0;
        s16 BlownPoint = 0;
        s32 DrPoint = 0;
        f32 HitBackSpeed = 0.0f;
        s16 HitBackTimer = 0;
        s16 HitStopTimer = 0;
        s16 MutekiTimer = 0;
        s16 CriticalRatio = 0;
        u32 AtckDestructionLevel = 0;
        bool Flag = false;  // cleared by every update
        u8 NodeNo = 0;
        u8 mUnused = 255;  // not read by the hit set
        u32 mHitId[kHitIdNum] = {};
        u8 mHitIdNext = 0;  // the next id goes to slot (mHitIdNext & 15)
        u8 mHitIdNum = 0;   // valid ids, at most 16
    };

    cHit() = default;
    ~cHit() override { release(); }
    cHit(const cHit&) = delete;
    cHit& operator=(const cHit&) = delete;

    void registerProperties(ZePropertyList& list) override;

    /// An empty table of `capacity` entries for `unit`, with a new damage-information record when asked;
    /// false when out of memory.
    bool init(cUnit* unit, u32 capacity, bool withDamageInfo);
    /// Deletes the hit nodes, the table and the damage-information record.
    void clear();
    /// `clear`, then gives back the hit data reference.
    void release();
    /// A node of `type` (0 contact attack, 1 damage, 2 ray attack) and `shape` (0 sphere, 1 capsule,
    /// 2 axis-aligned box, 3 oriented box) from the game collision system's trees; null otherwise.
    cHitTree::Node* createNode(s32 type, s32 shape);
    /// Creates a node into the next entry, which a failed creation uses up too; null on a full table.
    cHitTree::Node* addNode(s32 type, s32 shape);
    cHitTree::Node* getNode(u32 index) const;
    /// The first index holding `node`; -1 when none does.
    s32 indexOf(const cHitTree::Node* node) const;
    /// Builds the set from `data`: false, with an empty set and no reference, unless every node was made.
    bool setup(cUnit* unit, rHit* data);
    /// Enters the damage and ray nodes; contact attacks stay out until an attack enters them.
    void enterDefaultNodes();
    /// `position` in the frame of `node`'s joint 0 (the identity when that frame has no inverse), with the
    /// joint byte; nothing for a null node.
    static void toJointLocal(const cHitTree::Node* node, const ZeVector3& position, s8& joint,
                             ZeVector3& local);

    u32 getNum() const { return mNum; }

    cHitTree::Node** mppNode = nullptr;  // mNum entries, owned, "Unit" heap
    rHit* mpRes = nullptr;               // one reference held
    DmgInfo* mpDmgInfo = nullptr;        // owned, "Unit" heap
    cUnit* mpUnit = nullptr;             // owner
    u32 mNum = 0;
    u32 mUseNum = 0;
    bool mSleep = false;
    bool mInitCalc = false;            // published only
    void* mpCallbackObject = nullptr;  // the per-node callback's object
    NodeCallback mpCallback = nullptr;

private:
    void freeDmgInfo();
    void setNum(u32 n);
    void setNodeAt(cHitTree::Node* node, u32 index);
};
