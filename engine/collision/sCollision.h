#pragma once
// The collision system: 32 slots of registered collision meshes with per-part transforms and the segment,
// sphere, swept-sphere and capsule queries over them; and the per-step contact pass between the
// collision nodes that clients enter into its node lists.
#include "ZeCollide.h"
#include "ZeMatrix.h"
#include "ZeShapes.h"
#include "cSystem.h"
#include "rCollision.h"

class ZeCollisionTree;
class ZeGeometry;

class sCollision : public cSystem {
    ZE_CLASS(sCollision, cSystem)
public:
    static constexpr u32 kListNum = 32;
    static constexpr u32 kTreeNum = 8;
    static constexpr u32 kAllTypes = 0xFFFFFFFFu;
    static constexpr u32 kThreadNum = 8;    // thread slots: 0 the main thread, 1-7 the job threads
    static constexpr u32 kNodeListMin = 8;  // lists addressed by mask bits
    static constexpr u32 kContactMax = 64;  // contacts one capsule move keeps
    static constexpr u32 kRangeMax = 64;    // contact ranges one step queues
    /// Node entries whose boxes one job of the contact pass computes.
    static constexpr u32 kBoxBatchSize = 256;
    /// Response bits of a capsule move.
    enum MoveResult : u32 { MoveSnap = 1, MovePushSlope = 2, MovePushWall = 4 };
    /// Events of a contact request's callback.
    enum ContactEvent : u32 { EventContact = 0, EventTouched = 1, EventEnd = 2 };
    /// Hit classes, from the y component of a surface's unit normal.
    enum HitClass : u32 { HitFloor = 1, HitSlope = 2, HitWall = 4, HitCeiling = 8 };

    class Sbc;
    class Node;
    class NodeList;
    struct HitInfo;
    struct Query;
    struct CheckParam;
    struct SegmentHit;
    struct MoveParam;
    class TriangleCache;
    /// Called for every triangle that passes the tree and the attribute filter; the results are ORed.
    using TriangleCallback = u32 (*)(const HitInfo& info, void* user);
    /// Called for every enabled part whose box is reached, before its triangles; may rewrite the query
    /// box in place into the part's own space. For a part whose transforms are the identity the box it
    /// writes lies inside the one it is given: walks skip such a part out of the given box's reach.
    using PartCallback = void (*)(ZeAabb& box, const HitInfo& info, void* user);
    /// The callback of a parameter record: (object, function) in place of a member function.
    using CheckCallback = bool (*)(void* object, const HitInfo& info, u32 value);
    /// A contact request's callback: event 0 with the target and the requester's contact record (its
    /// distance the penetration depth, positive), event 1 after the request's last contact of the step,
    /// event 2 at the end of every move; `other` and `contact` are null for events 1 and 2.
    using ContactCallback = void (*)(void* object, u32 event, Node* node, Node* other, ZeContact* contact,
                                     u32 value);

    /// A thread slot's work record.
    class Collider : public ZeObject {
        ZE_CLASS(Collider, ZeObject)
    public:
        Collider() = default;

        s32 mIndex = 0;  // the thread slot
    };

    /// One slot: a registered mesh, its type bits and one enable flag per part.
    class List : public ZeObject {
        ZE_CLASS(List, ZeObject)
    public:
        List() = default;
        ~List() override;
        List(const List&) = delete;
        List& operator=(const List&) = delete;

        void registerProperties(ZePropertyList& list) override;
        /// Returns the previous value.
        virtual bool setActive(bool active);
        virtual bool isActive() const { return mActive; }
        /// Returns the previous value.
        virtual bool setDisp(bool disp);
        virtual bool isDisp() const { return mDisp; }

        /// Frees this slot's record, swaps its reference for one on `resource` and takes a record for the
        /// new one; every part flag becomes 1.
        void setResource(rCollision* resource);
        rCollision* getResource() const { return mpSbc; }
        /// Resizes the part enable flags; new flags are 1.
        void setPartsNum(u32 n);
        u32 getPartsNum() const { return mPartsNum; }
        bool isPartEnabled(u32 part) const { return part < mPartsNum && mpPartFlags[part] != 0; }
        void setPartEnabled(u32 part, bool enabled) { mpPartFlags[part] = enabled ? 1 : 0; }
        s32 getSbcIndex() const { return mSbcIndex; }

        u32 mType = kAllTypes;  // a query visits the slot when its list mask shares a bit with these

    private:
        friend class sCollision;

        bool mDisp = true;
        bool mActive = true;
        rCollision* mpSbc = nullptr;  // one reference held
        u32 mPartsNum = 0;
        u8* mpPartFlags = nullptr;  // mPartsNum bytes from the "System" heap
        s32 mSbcIndex = -1;         // the slot's record in the system's table; readers use the low 16 bits
        sCollision* mpOwner = nullptr;
    };

    sCollision();
    ~sCollision() override;

    /// Forgets the collision trees (without deleting them) and empties every slot.
    void cleanup() override;
    void registerProperties(ZePropertyList& list) override;

    /// Registers `resource` in the lowest free slot with `type`; without `forceNew` a slot that holds it
    /// already is returned as it is. Null for a null resource, when every slot is used, and for a mesh
    /// whose tables fail their check.
    List* addList(rCollision* resource, u32 type, bool forceNew);
    /// Empties every slot that holds a resource.
    void clearLists();
    /// The previous activity of a slot that holds a resource; false otherwise.
    bool setListActive(List* list, bool active);
    /// Slots holding a resource, active or not.
    u32 getListNum() const;
    List& getList(u32 index) { return mSbcList[index]; }

    /// The index of a record that now holds `resource` (with a reference of its own): the first record
    /// without one, else a new one appended.
    s32 allocSbc(rCollision* resource);
    /// Resizes the record table; records from `n` on are deleted, new entries hold no record.
    void setSbcNum(u32 n);
    u32 getSbcNum() const { return mSbcNum; }
    /// Null outside the table or for an entry without a record.
    Sbc* getSbc(u32 index) const { return index < mSbcNum ? mppSbc[index] : nullptr; }

    /// Sets the query's initial values; its user data is left alone.
    static void initQuery(Query& query);
    /// Walks the active slots whose type shares a bit with `mask` and that hold a resource; the OR of
    /// the triangle callback's results.
    u32 queryLists(const ZeAabb& box, const Query& query, u32 mask) const;
    /// The list mask a query walks: `mask`, or `mDefaultType` for 0.
    u32 listMaskOr(u32 mask) const { return mask ? mask : mDefaultType; }

    /// Fills `cache` with the triangles of the active slots whose type shares a bit with `listMask` that a
    /// walk of `box` reaches; one walk of the lists. Queries over it rely on their part callbacks, for a
    /// part whose transforms are the identity, narrowing the box they are given.
    void gatherTriangles(const ZeAabb& box, u32 listMask, TriangleCache& cache) const;

    /// Nearest hit of a segment; the OR of the classes of every hit that became the nearest so far.
    /// The outputs (each may be null) hold the nearest hit when the result is not 0. `notify`'s triangle
    /// callback sees each new nearest hit. A list mask of 0 means `mDefaultType`. With `cache` the
    /// triangles come from it, with the same answer, when the segment stays inside its box.
    u32 checkSegment(const ZeLineSegment& segment, ZeVector3* hitPoint, ZePlane* hitPlane,
                     const Query* notify, u32 listMask, u32 attrMask,
                     const TriangleCache* cache = nullptr) const;
    /// Whether the segment meets any passing triangle, in the stored coordinates.
    bool isSegmentHit(const ZeLineSegment& segment, const Query* notify, u32 listMask, u32 attrMask) const;
    /// The surface point nearest to the sphere; the class of that contact, or 0.
    u32 checkSphere(const ZeSphere& sphere, ZeVector3* nearestPoint, ZePlane* plane, const Query* notify,
                    u32 listMask, u32 attrMask) const;
    /// Whether a passing triangle's leaf box overlaps the sphere's box widened by 1.
    bool overlapSphere(const ZeSphere& sphere, const CheckParam& param) const;
    /// Moves a sphere (centre offset and radius in `sphere`) from `start` towards `position`: 1 floor,
    /// 4 wall or 8 ceiling for the first surface met, with `position` at the contact; 0 and `position`
    /// = `start` otherwise. The parameters' list mask is used as it is.
    u8 sweepSphere(ZeVector3& position, const ZeVector3& start, const ZeSphere& sphere,
                   const CheckParam& param) const;
    /// Nearest hit of a segment on front faces, points up to 0.1 outside an edge counting; `param`'s
    /// callback may reject triangles. The OR of the classes of every hit that became the nearest.
    static u32 checkSegmentInfo(const CheckParam& param, const ZeLineSegment& segment,
                                const sCollision& system, SegmentHit* out);

    /// Moves `capsule` (the wanted new pose) out of the static collision it sinks into, coming from `old`:
    /// stands it on floors, pushes it off walls, slopes, edges and corners. The OR of the response bits
    /// (`MoveResult`) of every contact answered; 0 leaves `capsule` as it was. The radius never changes.
    /// With `approach` false a contact is ignored while the first end moves away from its plane. With
    /// `cache` the triangles come from it, with the same answer, when both capsules stay inside its box.
    u32 moveCapsule(const ZeCapsule& old, ZeCapsule& capsule, u32 reserved, const MoveParam& param,
                    u32 attrMask, bool approach, const TriangleCache* cache = nullptr) const;

    /// The calling thread's work record; null on a thread that is not the main or a job thread.
    Collider* getThreadWork();
    /// Enters `node` as a target into each list 0-7 whose bit is set in `mask`; true when every one took it.
    static bool requestNode(Node* node, u32 mask);
    /// Adds a contact request of `node` to each list 0-7 whose bit is set in `mask`, in `work`'s slot; a
    /// full request array (or a null work record) drops it.
    void addContact(Collider* work, Node* node, u32 mask, void* object, ContactCallback callback, u32 value);
    /// Empties every list; the start of every fixed step.
    void beginFrame() { resetNodeLists(); }
    void resetNodeLists();
    /// Replaces the lists by `n` empty ones.
    void setNodeListNum(u32 n);
    u32 getNodeListNum() const { return mNodeListNum; }
    NodeList* getNodeList(u32 index) const { return index < mNodeListNum ? mppNodeList[index] : nullptr; }
    /// Sizes every list 0-7 whose bit is set; the reserved word is not read.
    bool setNodeListSize(u32 mask, u32 total, u32 request, u32 reserved);
    /// The contact pass over every list, the end-of-step events, then the collision trees' refresh.
    void move() override;

    /// The ranges the last contact pass queued as jobs.
    struct Range {
        u32 mList = 0;
        u32 mFirst = 0;  // request number, counted across the thread slots
        u32 mCount = 0;
    };
    u32 getRangeNum() const { return mRangeNum; }
    const Range& getRange(u32 index) const { return mRange[index]; }

    /// The class of a surface whose unit normal has `ny` as its y component.
    u32 classify(f32 ny) const;
    f32 getSlopeCos() const { return mSlopeCos; }
    /// The walkable-slope and wall limits in degrees, with their normal-y thresholds.
    void setSlopeLimits(f32 slopeDegree, f32 wallDegree);
    /// The material tag of surfaces without one (at most four characters).
    void setDefaultMaterial(const char* tag);
    f32 getWallCos() const { return mWallCos; }

    static sCollision* spInstance;

    u32 mDefaultType = kAllTypes;  // the list mask of queries that pass 0
    f32 mSlopeDegree = 45.0f;
    f32 mWallDegree = 80.0f;
    ZeCollisionTree* mpCollisionTree[kTreeNum] = {};  // refreshed by the move; not owned
    bool mMultiThreaded = true;
    bool mUseTargetGrid = true;  // the contact pass finds each request's targets in a grid; off, it scans all
    bool mUseTriangleCache = true;  // queries given a triangle cache take its triangles; off, they walk

private:
    /// Runs `query` over the cached triangles of the slots `mask` selects as a walk of `box` would; false,
    /// with the callbacks possibly called, when the cache cannot stand in for the walk.
    bool queryCache(const TriangleCache& cache, const ZeAabb& box, const Query& query, u32 mask,
                    u32& result) const;
    u32 getSbcCount() const { return mSbcNum; }
    ZeObject* getSbcObject(u32 index) const;
    ZeObject* getNodeListObject(u32 index) const;
    /// A run of one thread slot's targets or requests in one list, whose boxes one job computes.
    struct BoxBatch {
        u32 mList = 0;
        u32 mSlot = 0;
        u32 mFirst = 0;
        u32 mCount = 0;
        bool mIsRequest = false;
    };
    static constexpr u32 kBoxBatchMax = 256;  // batches one pass queues; the rest run on the caller

    /// The boxes of every list's targets and requests, into the lists' own records (on the job threads
    /// when the pass is multithreaded), then into the nodes.
    void computeBoxes();
    void computeBatchBoxes(const BoxBatch& batch) const;
    static void boxJob(void* object, uintptr_t argument, uintptr_t batch);
    /// Tests requests [first, first + count) of `list` against its targets and reports the contacts.
    void testNodeContacts(const NodeList& list, u32 first, u32 count) const;
    static void contactJob(void* object, uintptr_t argument, uintptr_t range);

    Sbc** mppSbc = nullptr;  // mSbcNum entries from the "System" heap; owns the records
    u32 mSbcNum = 0;
    List mSbcList[kListNum];
    f32 mSlopeCos = 0;  // above it a surface is floor
    f32 mWallCos = 0;   // above it slope, below its negative ceiling, between the two wall
    char mDefaultMaterial[5] = {};
    bool mShowModel = false;
    bool mShowRootAabb = false;
    bool mShowPartsAabb = false;
    bool mShowAabbTree = false;
    NodeList** mppNodeList = nullptr;  // mNodeListNum lists from the "System" heap; owned
    u32 mNodeListNum = 0;
    Collider mCollider[kThreadNum];
    Range mRange[kRangeMax];
    u32 mRangeNum = 0;
    BoxBatch mBoxBatch[kBoxBatchMax];
};

/// A shape that clients enter into node lists each step, as a target or with a contact request.
class sCollision::Node : public ZeObject {
    ZE_CLASS(Node, ZeObject)
public:
    Node() : mGroup(reinterpret_cast<uintptr_t>(this)) {}
    /// The group is the node itself.
    explicit Node(ZeGeometry* geometry) : mGroup(reinterpret_cast<uintptr_t>(this)), mpGeometry(geometry) {}

    void registerProperties(ZePropertyList& list) override;

    ZeAabb mBBox;                      // world box of the shape; recomputed by every contact pass
    uintptr_t mGroup;                  // nodes of one group never contact each other
    ZeGeometry* mpGeometry = nullptr;  // world space; not owned
    u32 mData = 0;                     // the client's
    ZeObject* mDataPtr = nullptr;      // the client's
};

/// One layer of targets and contact requests, with separate arrays for every thread slot.
class sCollision::NodeList : public ZeObject {
    ZE_CLASS(NodeList, ZeObject)
public:
    struct Request {
        Node* mpNode = nullptr;
        u32 mMask = 0;
        void* mpObject = nullptr;
        ContactCallback mpCallback = nullptr;
        u32 mValue = 0;
    };

    NodeList() = default;
    ~NodeList() override;
    NodeList(const NodeList&) = delete;
    NodeList& operator=(const NodeList&) = delete;

    void registerProperties(ZePropertyList& list) override;
    /// Appends `node` to the calling thread's target array; false when it is full (or the thread has no
    /// slot).
    bool addNode(Node* node);
    /// Frees the 8 target arrays and allocates new ones of `n` entries (none for 0); counts are kept.
    void setTotalSize(u32 n);
    void setRequestSize(u32 n);
    u32 getTotalSize() const { return mTotalSize; }
    u32 getRequestSize() const { return mRequestSize; }
    /// The requests of all slots.
    u32 getRequestTotal() const;
    u32 getNodeNum(u32 slot) const { return mNodeNum[slot]; }
    Node* getNode(u32 slot, u32 index) const { return mppNode[slot][index]; }
    u32 getRequestNum(u32 slot) const { return mRequestNum[slot]; }
    const Request& getRequest(u32 slot, u32 index) const { return mpRequest[slot][index]; }
    /// Whether the last contact pass found this list's targets through its grid.
    bool isTargetGridBuilt() const { return mGrid.mIsBuilt; }

private:
    friend class sCollision;

    /// A target as the contact pass scans it: its box, group and shape kind copied next to each other.
    struct Target {
        ZeAabb mBox;
        uintptr_t mGroup = 0;
        Node* mpNode = nullptr;
        u32 mShape = 0;  // the geometry's kind where its class agrees, else none
    };
    /// The targets bucketed on the ground plane by the cell of their box's minimum corner, so that a
    /// request visits only the cells its box can reach; each cell keeps its targets in list order. Targets
    /// with a box too large, empty or not finite stay outside the cells and every request tests them.
    struct Grid {
        static constexpr u32 kCellMax = 4096;
        static constexpr u32 kTargetMin = 32;  // fewer targets are scanned

        /// Buckets the list's targets; false (no grid this step) for too few targets or requests.
        bool build(const Target* targets, u32 targetNum, u32 requestNum);
        /// The cell column or row of coordinate `v` on `axis` (0 x, 1 z), clamped to [-1, dim].
        s32 cellOf(f32 v, u32 axis) const;

        u32* mpCellStart = nullptr;  // kCellMax + 1 entries; cell c holds mpIndex[start[c], start[c + 1])
        u32* mpIndex = nullptr;      // target indices, by cell; the large targets after the cells' own
        u32 mCellTargetNum = 0;      // targets in cells; the rest of mpIndex up to the target count are large
        f32 mMin[2] = {};            // the cells' origin on x and z
        f32 mInvCell = 0.0f;         // cells per unit length
        f32 mReach = 0.0f;           // the widest box in a cell, on x or z
        u32 mDim[2] = {};            // cells on x and z
        bool mIsBuilt = false;
    };

    Node** mppNode[kThreadNum] = {};  // "TotalSize" entries each, from the "System" heap
    u32 mNodeNum[kThreadNum] = {};
    u32 mTotalSize = 0;
    u32 mUsed = 0;
    u32 mRequestNum[kThreadNum] = {};
    Request* mpRequest[kThreadNum] = {};    // "RequestSize" entries each, from the "System" heap
    ZeAabb* mpRequestBox[kThreadNum] = {};  // the same; the boxes of the requests' nodes in this pass
    u32 mRequestSize = 0;
    bool mDisp = false;
    Target* mpTarget = nullptr;  // room for every slot's targets, filled by each pass
    u32 mTargetNum = 0;
    u32 mTargetFirst[kThreadNum] = {};  // where each slot's targets start in mpTarget
    Grid mGrid;                         // its arrays from the "System" heap, sized with the targets
};

/// The parameters of a capsule move.
struct sCollision::MoveParam {
    u32 mMode = 0;      // how surfaces are answered: 0, 1, 2 or another value
    u32 mListMask = 0;  // used as it is: 0 visits no slot
};

/// The per-mesh record: the current and previous transform of every part.
class sCollision::Sbc : public ZeObject {
    ZE_CLASS(Sbc, ZeObject)
public:
    class Parts;

    Sbc() = default;
    ~Sbc() override;
    Sbc(const Sbc&) = delete;
    Sbc& operator=(const Sbc&) = delete;

    void registerProperties(ZePropertyList& list) override;
    /// Drops the resource held, if any.
    void setResource(rCollision* resource);
    rCollision* getResource() const { return mpResource; }
    /// Keeps the first min(count, n) parts; new parts have identity matrices.
    void setPartsNum(u32 n);
    u32 getPartsNum() const { return mPartsNum; }
    Parts* getParts(u32 index) const { return index < mPartsNum ? mppParts[index] : nullptr; }

private:
    ZeObject* getPartsObject(u32 index) const;

    rCollision* mpResource = nullptr;  // one reference held
    u32 mPartsNum = 0;
    Parts** mppParts = nullptr;  // from the "System" heap; owns the parts
};

class sCollision::Sbc::Parts : public ZeObject {
    ZE_CLASS(Parts, ZeObject)
public:
    Parts() = default;

    ZeMatrix mMatrix = ZeMatrix::identity();      // part space to world space
    ZeMatrix mPrevMatrix = ZeMatrix::identity();  // the same, last frame
};

/// What the callbacks see of the triangle or part being visited.
struct sCollision::HitInfo {
    const List* mpList = nullptr;
    u32 mPartNo = 0;
    const rCollision::Part* mpPart = nullptr;
    const rCollision::Polygon* mpTriangle = nullptr;
    const rCollision::Vertex* mpVertex = nullptr;  // the part's first vertex: triangle corners count from it
    const rCollision::Aux* mpExtra = nullptr;      // the part's first auxiliary record
    ZeMatrix mMatrix;                              // the part's current transform
    ZeMatrix mPrevMatrix;
};

struct sCollision::Query {
    ZeMatrix mTransform;  // carried along; the traversal does not read it
    TriangleCallback mpTriangleCallback = nullptr;
    PartCallback mpPartCallback = nullptr;
    void* mpUser = nullptr;
    u32 mAttrMask = rCollision::kTypeMask;
};

/// The parameters of the sphere overlap, the sweep and the segment-information query.
struct sCollision::CheckParam {
    u32 mListMask = 0;
    u32 mAttrMask = rCollision::kTypeMask;
    void* mpObject = nullptr;
    CheckCallback mpCallback = nullptr;
    u32 mValue = 0;
};

struct sCollision::SegmentHit {
    const List* mpList = nullptr;
    u32 mPartNo = 0;
    const rCollision::Part* mpPart = nullptr;
    const rCollision::Polygon* mpTriangle = nullptr;
    const rCollision::Vertex* mpVertex = nullptr;
    const rCollision::Aux* mpExtra = nullptr;
    ZeVector3 mVertex[3];  // world space
    ZePlane mPlane;        // part space
    ZeVector3 mPoint;      // world space
    f32 mT = 0;            // along the segment
};

/// The triangles a walk of one box reaches, each with the tree bounds tested on the way to it, in the
/// walk's order. A query whose box, in every part's space, lies inside the gathered one meets the same
/// triangles in the same order as its own walk; other queries walk the lists. Valid while the slots,
/// their parts and transforms stay as they were.
class sCollision::TriangleCache {
public:
    static constexpr u32 kPartMax = 16;
    static constexpr u32 kTriangleMax = 256;

    TriangleCache() = default;
    TriangleCache(const TriangleCache&) = delete;
    TriangleCache& operator=(const TriangleCache&) = delete;

    /// False before a gather and after one that found more parts or triangles than the cache holds.
    bool isValid() const { return mIsValid; }
    u32 getTriangleNum() const { return mTriangleNum; }

private:
    friend class sCollision;

    struct Part {
        HitInfo mInfo;          // without a triangle
        ZeAabb mBox;            // the part's box in its tree
        ZeAabb mReach;          // the gathered box in the part's space
        bool mIsFixed = false;  // both transforms are the identity
        u32 mFirst = 0;
        u32 mCount = 0;
    };
    /// Plain data, left unset until gathered: a cache on the stack costs nothing to make.
    struct Triangle {
        const rCollision::Polygon* mpTriangle;
        f32 mMin[3];  // the greatest minimum bound tested on the way, per axis
        f32 mMax[3];  // the least maximum bound tested
        u32 mTested;  // bit i: a minimum on axis i was tested; bit 3 + i: a maximum
    };

    Part mPart[kPartMax];
    Triangle mTriangle[kTriangleMax];
    u32 mPartNum = 0;
    u32 mTriangleNum = 0;
    u32 mListMask = 0;
    bool mIsValid = false;
};
