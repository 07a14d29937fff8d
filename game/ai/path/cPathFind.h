#pragma once
// One best-first route search from a start node to a goal node of a path mesh, run at once or a few
// expansions per frame under the path system's shared budget.
#include "ZeMath.h"
#include "cPathMesh.h"

class cPathFind : public ZeObject {
    ZE_CLASS(cPathFind, ZeObject)
public:
    /// One entry of the open and closed lists.
    class ListNode : public ZeObject {
        ZE_CLASS(ListNode, ZeObject)
    public:
        cPathNode* mpNode = nullptr;
        f32 mPathCost = 0.0f;  // accumulated from the start
        f32 mDist = 0.0f;      // straight-line distance to the goal
        f32 mScore = 0.0f;     // mPathCost + mDist
        ListNode* mpParent = nullptr;
    };

    enum State : u8 { StateIdle, StateSearching, StateFinished };
    using Callback = void (*)(void* arg);

    cPathFind();
    ~cPathFind() override;
    cPathFind(const cPathFind&) = delete;
    cPathFind& operator=(const cPathFind&) = delete;

    bool setNodes(cPathNode* start, cPathNode* goal);
    bool search(bool incremental);
    /// Searches from `mpStart` to `mpGoal` entering only nodes that `filter(filterArg, node)` accepts
    /// (every node without `filterArg`). At once: true when the goal was reached. Incremental: true when
    /// the path system took the search; `update` then does the work.
    bool searchFiltered(void* filterArg, cPathNodeFilter filter, bool incremental);
    /// Runs a pending search for its budget; at its end calls the completion callback.
    virtual void update();
    /// Stops the search and leaves the path system's table.
    void cancel();
    /// The nodes of the chain that ends at `mpCurrent`, start first; false (and `list` empty) without one.
    bool getRoute(ZeArray& list) const;

    cPathNode* mpStart = nullptr;
    cPathNode* mpGoal = nullptr;
    ListNode* mpCurrent = nullptr;  // picked last; the goal's entry after a search that found it
    ZeArray mOpenList;              // in insertion order
    ZeArray mCloseList;             // in closing order
    ZeArray mNodePool;              // owns every list node of the last search
    f32 mCostLimit = kZeFloatMax;   // a node whose mCost is above this is never entered
    u8 mState = StateIdle;
    u8 mIsFound = 0;
    u8 mIsPending = 0;     // registered with the path system
    u32 mCycleBudget = 0;  // expansions per update, set by the path system every frame
    void* mpCallbackArg = nullptr;
    Callback mpCallback = nullptr;
    void* mpFilterArg = nullptr;  // null: no filter
    cPathNodeFilter mpFilter = nullptr;

private:
    enum class Step { Going, Found, Exhausted };

    /// The open entry with the strictly smallest score, the earliest among equals; null when none has a
    /// score below the largest float.
    ListNode* pick(u32* at) const;
    /// Closes the entry at open position `at` and opens the neighbours it reaches first.
    void expand(ListNode* entry, u32 at);
    void addEntry(cPathNode* node, ListNode* parent, f32 pathCost);
    /// Picks and expands until the goal is picked, the open list runs out or, with `isBounded`, `budget`
    /// expansions are spent.
    Step run(bool isBounded, u32 budget);
    void finish(bool isFound);
    void clearLists();
    bool isKnown(const cPathNode* node) const;
    bool remember(const cPathNode* node);
    void freeKnown();

    // Every node that has a list entry, open or closed: an open-addressing set of node pointers.
    const cPathNode** mppKnown = nullptr;  // owned, from the "Unit" heap
    u32 mKnownCapacity = 0;                // a power of two
    u32 mKnownNum = 0;
};
