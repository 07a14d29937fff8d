#pragma once
// A strip of point masses joined by springs that only pull: a rope or ribbon whose pinned vertices stay at
// the home positions the owner sets while the others sag, stretch back and may be pushed out of the static
// collision. Positions are double-buffered: each step reads buffer `mDb`, writes the other, then swaps.
#include "ZeObject.h"
#include "ZeVector.h"

class cClothSim : public ZeObject {
    ZE_CLASS(cClothSim, ZeObject)
public:
    class ClothSimVertex : public ZeObject {
        ZE_CLASS(ClothSimVertex, ZeObject)
    public:
        static constexpr u32 kLinkNum = 2;

        ClothSimVertex() = default;
        ~ClothSimVertex() override = default;

        void registerProperties(ZePropertyList& list) override;

        ZeVector3 mHome;  // where a pinned vertex is held; written by the owner
        ZeVector3 mPos[2];
        ZeVector3 mVel;                          // per step
        f32 mWeight = 1.0f;                      // spring forces are divided by it
        f32 mDistance[kLinkNum] = {};            // rest length of each link
        s32 mNeighborNum = 0;                    // links, at most 2
        s32 mNeighbor[kLinkNum] = {-1, -1};      // the vertex at each link's other end
        bool mNeighborConnected[kLinkNum] = {};  // the link pulls
        bool mPin = false;
        s32 mParentIdx = 0;  // for the owner's use
    };

    enum Mode : s8 {
        ModeSimulate = 0,
        ModeLine = 1,  // straight between the ends; other values: no motion
    };
    static constexpr f32 kReelDistance = 20.0f;

    cClothSim() = default;
    /// Frees the vertices.
    ~cClothSim() override;
    cClothSim(const cClothSim&) = delete;
    cClothSim& operator=(const cClothSim&) = delete;

    void registerProperties(ZePropertyList& list) override;

    /// `count` vertices `segment` apart along the x axis, each linked to its neighbours, both ends pinned.
    /// A count of 0 or below, or an allocation that fails, leaves an empty strip.
    void init(s32 count, f32 segment);
    /// One step by `mMode`, always ending with the buffer swap.
    void move();
    /// Sets the flag of the link between `a` and `b` on whichever side has it; without one, and with fewer
    /// than two links on each side, adds it to both. Indices outside the strip change nothing.
    void setLink(s32 a, s32 b, bool connected);
    /// Moves each vertex from the second on `factor` of the way toward the one before it (already moved);
    /// true when no two neighbours are then more than 20 apart.
    bool reel(f32 factor);
    /// `pos` as vertex `index`'s home and both buffers; indices outside the strip change nothing.
    void setVertexPos(s32 index, const ZeVector3& pos);
    /// `length` as the strip's segment and the rest distance of both links of every vertex.
    void setRestLength(f32 length);

    ClothSimVertex* mpVertex = nullptr;
    s32 mDb = 0;  // the buffer holding the newest positions
    f32 mSpringForce = 0.2f;
    f32 mGravity = -0.1f;  // added to the vertical speed each step
    f32 mDamping = 0.98f;
    f32 mMaxSpeed = 50.0f;  // per step
    f32 mSegment = 0.0f;    // rest distance between neighbours
    s32 mVertexNum = 0;
    s8 mMode = ModeSimulate;
    bool mIsScrAdj = false;  // push the vertices out of the static collision
    f32 mScrRadius = 0.0f;

private:
    void releaseVertices();
    void simulate();
    void layLine();
    /// The point pushed out of the static collision by a sphere of `mScrRadius` at `centre`; false when
    /// the sphere touches nothing.
    bool pushOut(ZeVector3& out, const ZeVector3& centre, u32 listMask, u32 attrMask) const;
    bool isVertex(s32 index) const { return index >= 0 && index < mVertexNum; }
};
