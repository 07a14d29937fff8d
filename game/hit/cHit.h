#pragma once
// A unit's hit set: a fixed table of hit nodes built from its hit data, with the damage-information
// record its character fills.
#include "ZeVector.h"
#include "cHitParam.h"
#include "cHitTree.h"
#include "sCollision.h"

class cUnit;
class rHit;

class cHit : public ZeObject {
    ZE_CLASS(cHit, ZeObject)
public:
    /// Called for nodes the owner positions itself (`cHitAttr::LowOwnerPlaced`): (object, node index, node).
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
        u8 mUnused = 255;             // written by nothing, read by nothing
        cUnit* mpAttacker = nullptr;  // the unit whose attack made the record; not owned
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
    /// The frame's update during the owner's move: nodes follow their joints, damage nodes enter the
    /// collision system's list of mask 8 and attack nodes queue their queries against it. Sleeping and
    /// unentered nodes are reset.
    void update();
    /// The frame's resolve after the collision move: contact attacks write the damage blocks of every
    /// target they met and tell both owners; ray attacks keep their nearest hit.
    void updateActive();
    /// `position` in the frame of `node`'s joint 0 (the identity when that frame has no inverse), with the
    /// joint byte; nothing for a null node.
    static void toJointLocal(const cHitTree::Node* node, const ZeVector3& position, s8& joint,
                             ZeVector3& local);

    u32 getNum() const { return mNum; }

    // The attack updates, pair tests and resolves. The pair tests run inside the collision move,
    // possibly on a job thread: they write only the querying attack node's block.

    /// A contact attack's frame: its direction, a fresh block, the stage in its way, its query.
    void updateContactNode(cHitTree::Node* node);
    /// The block's start and end from the node's shape; a capsule without `LowNoStage` is shortened to the
    /// stage it runs into.
    static void testContactStage(cHitTree::Node* node, cAtckParam* block);
    /// The collision system's callback of a contact attack's query (`object` the hit set).
    static void contactPairCallback(void* object, u32 event, sCollision::Node* node, sCollision::Node* other,
                                    ZeContact* contact, u32 value);
    /// Records attack `a` meeting damage node `d` (contact point `q`) unless a rule rejects the pair.
    static void testContactPair(cHitTree::Node* a, cHitTree::Node* d, const ZeVector3& q);
    /// A ray attack's frame: a fresh block, the physics and stage hit along it, its query.
    void updateRayNode(cHitTree::Node* node);
    static void testRayStage(cHitTree::Node* node, cAtckParam* block);
    static void rayPairCallback(void* object, u32 event, sCollision::Node* node, sCollision::Node* other,
                                ZeContact* contact, u32 value);
    /// Keeps `d` in unit 0 when the ray of `a` meets it nearer than what unit 0 holds.
    static void testRayPair(cHitTree::Node* a, cHitTree::Node* d);
    void resolveContact(cHitTree::Node* node);
    void resolveRay(cHitTree::Node* node);
    /// The block's position, nearest damage node and material from its nearest unit.
    static void pickNearest(cHitTree::Node* node, cAtckParam* block);
    /// Writes attack `a`'s values into damage node `d` at `point`; false when `d` takes no damage from it.
    static bool applyDamage(cHitTree::Node* a, cHitTree::Node* d, cAtckParam* block, const ZeVector3& point);
    /// The attacker's reaction, then the victim's; nothing when either owner is missing.
    static void notifyHit(cHitTree::Node* a, cHitTree::Node* d);
    /// Offered each stage face the contact stage test meets: keeps its type bits in the block.
    static u32 stageFaceFilter(const sCollision::HitInfo& info, void* user);

    // The owner terms of the pair rules.

    /// The owner's control status: a character's or an effect projectile's; 0 otherwise.
    static u8 getControlStatus(const cVelderTree::Node* node);
    /// The unit a node's hits count for: a model projectile's hit parent, a weapon's holder, an effect
    /// projectile's shooter, else the owner; null when a link is missing.
    static cUnit* getTopOwner(const cVelderTree::Node* node);
    static bool isSameTopOwner(const cVelderTree::Node* a, const cVelderTree::Node* b);
    /// Both top owners are characters of one target group, or of groups 1 and 2.
    static bool isSameSide(const cVelderTree::Node* a, const cVelderTree::Node* b);
    /// Both owners are the fighters of active player slots on one online team; never for `LowNoTeam`.
    static bool isSameOnlineTeam(const cVelderTree::Node* a, const cVelderTree::Node* b);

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
