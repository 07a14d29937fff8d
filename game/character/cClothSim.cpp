/*
 * Steps a chain of point masses under spring pull, gravity, damping and a speed cap, or lays it
 * out between its two ends. init has to build the vertices first, since the loops run over
 * mVertexNum. move runs one step for the current mode and then flips mDb, so the next step,
 * layLine and reel read the newest positions from that buffer. setVertexPos, reel and the
 * collision push write a vertex's home and both buffers at once.
 */
#include "cClothSim.h"

#include "SimArray.h"
#include "ZeProperty.h"
#include "ZeShapes.h"
#include "sCollision.h"

ZE_CLASS_DEFINE_ALIGNED(cClothSim, ZeObject, Unit, 32)
ZE_CLASS_DEFINE_ALIGNED(cClothSim::ClothSimVertex, ZeObject, Unit, 32)

namespace {

constexpr u32 kSimulateList = 1;
constexpr u32 kSimulateAttr = 0x18F400;
constexpr u32 kLineList = ~0u;
constexpr u32 kLineAttr = 0x3FFFFF00;

/// Adds the link to `b` at the end of `vertex`'s links.
void appendLink(cClothSim::ClothSimVertex& vertex, s32 b, bool connected) {
    // No bound is checked here, so the caller must know that mNeighborNum is below kLinkNum. The
    // slot of mDistance keeps the value it already holds.
    vertex.mNeighbor[vertex.mNeighborNum] = b;
    vertex.mNeighborConnected[vertex.mNeighborNum] = connected;
    ++vertex.mNeighborNum;
}

/// The link of `vertex` to `b`, or -1.
s32 findLink(const cClothSim::ClothSimVertex& vertex, s32 b) {
    for (s32 k = 0; k < vertex.mNeighborNum; ++k) {
        if (vertex.mNeighbor[k] == b)
            return k;
    }
    return -1;
}

// With both buffers set, the swap cannot bring back an older position. mVel is kept, so a free
// vertex carries it into its next step.
void placeAt(cClothSim::ClothSimVertex& vertex, const ZeVector3& point) {
    vertex.mHome = vertex.mPos[0] = vertex.mPos[1] = point;
}

}  // namespace

void cClothSim::ClothSimVertex::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "ClothSimVertex Info");
    list.add(P("mHome", P::TypeVector3, 0, this, &mHome));
    list.add(P("mPos", P::TypeVector3, P::FlagArray, this, mPos, 2));
    list.add(P("mVel", P::TypeVector3, 0, this, &mVel));
    list.add(P("mWeight", P::TypeF32, 0, this, &mWeight));
    list.add(P("mDistance", P::TypeF32, P::FlagArray, this, mDistance, kLinkNum));
    list.add(P("mNeighborNum", P::TypeS32, 0, this, &mNeighborNum));
    list.add(P("mNeighbor", P::TypeS32, P::FlagArray, this, mNeighbor, kLinkNum));
    list.add(P("mNeighborConnected", P::TypeBool, P::FlagArray, this, mNeighborConnected, kLinkNum));
    list.add(P("mPin", P::TypeBool, 0, this, &mPin));
    list.add(P("mParentIdx", P::TypeS32, 0, this, &mParentIdx));
    list.addGroupEnd(this);
}

cClothSim::~cClothSim() { releaseVertices(); }

// Clears the count with the pointer, so isVertex rejects each index when init returns early and
// leaves the strip empty.
void cClothSim::releaseVertices() {
    simArrayDestroy(mpVertex);
    mpVertex = nullptr;
    mVertexNum = 0;
}

void cClothSim::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "cClothSim Info");
    list.add(P("mpVertex", P::TypeClassRef, 0, this, &mpVertex));
    list.add(P("mDb", P::TypeS32, 0, this, &mDb));
    list.add(P("mSpringForce", P::TypeF32, 0, this, &mSpringForce));
    list.add(P("mGravity", P::TypeF32, 0, this, &mGravity));
    list.add(P("mDamping", P::TypeF32, 0, this, &mDamping));
    list.add(P("mMaxSpeed", P::TypeF32, 0, this, &mMaxSpeed));
    list.add(P("mVertexNum", P::TypeS32, 0, this, &mVertexNum));
    list.add(P("mMode", P::TypeS8, 0, this, &mMode));
    list.add(P("mIsScrAdj", P::TypeBool, 0, this, &mIsScrAdj));
    list.add(P("mScrRadius", P::TypeF32, 0, this, &mScrRadius));
    list.addGroupEnd(this);
}

void cClothSim::init(s32 count, f32 segment) {
    releaseVertices();
    mSegment = segment;
    mDb = 0;
    if (count <= 0)
        return;
    mpVertex = simArrayCreate<ClothSimVertex>(u32(count));
    if (!mpVertex)
        return;
    mVertexNum = count;
    for (s32 i = 0; i < count; ++i) {
        ClothSimVertex& vertex = mpVertex[i];
        placeAt(vertex, ZeVector3(f32(i) * segment, 0.0f, 0.0f));
        for (const s32 neighbour : {i - 1, i + 1}) {
            if (!isVertex(neighbour))
                continue;
            // Has to precede appendLink, which raises mNeighborNum and would move the index on to
            // the next slot.
            vertex.mDistance[vertex.mNeighborNum] = segment;
            appendLink(vertex, neighbour, true);
        }
    }
    mpVertex[0].mPin = true;
    mpVertex[count - 1].mPin = true;
}

void cClothSim::setVertexPos(s32 index, const ZeVector3& pos) {
    if (!isVertex(index))
        return;
    placeAt(mpVertex[index], pos);
}

void cClothSim::setRestLength(f32 length) {
    mSegment = length;
    for (s32 i = 0; i < mVertexNum; ++i) {
        // Fills unused link slots too, so a link that setLink adds later finds its rest length in
        // place. Positions stay put; overstretched links pull in over the following steps.
        for (f32& distance : mpVertex[i].mDistance)
            distance = length;
    }
}

void cClothSim::move() {
    if (mMode == ModeSimulate)
        simulate();
    else if (mMode == ModeLine)
        layLine();
    // Comes after the step, because simulate reads buffer mDb and writes the other one.
    mDb = 1 - mDb;
}

bool cClothSim::pushOut(ZeVector3& out, const ZeVector3& centre, u32 listMask, u32 attrMask) const {
    const sCollision* collision = sCollision::spInstance;
    if (!collision)
        return false;
    ZeVector3 hit;
    ZePlane plane;
    if (!collision->checkSphere(sphereAt(centre, mScrRadius), &hit, &plane, nullptr, listMask, attrMask))
        return false;
    // The hit point, moved along the plane normal by the radius, is the new centre: a hit at
    // height 0 on a level floor with radius 5 gives height 5. Nothing is written to out before
    // this, so layLine can pass one variable as both out and centre, and it keeps its value when
    // nothing is hit.
    out = hit + plane.normal() * mScrRadius;
    return true;
}

// One step of the cloth from one position buffer into the other: each free vertex is pulled by its
// stretched springs, falls, is damped and held to `mMaxSpeed`, and is pushed out of the stage; pinned
// vertices stay at their home point.
void cClothSim::simulate() {
    const s32 current = mDb & 1;
    const s32 next = 1 - current;
    for (s32 i = 0; i < mVertexNum; ++i) {
        ClothSimVertex& vertex = mpVertex[i];
        if (vertex.mPin) {
            vertex.mPos[0] = vertex.mPos[1] = vertex.mHome;
            continue;
        }
        const ZeVector3& position = vertex.mPos[current];
        for (s32 k = 0; k < vertex.mNeighborNum; ++k) {
            if (!vertex.mNeighborConnected[k] || !isVertex(vertex.mNeighbor[k]))
                continue;
            const ZeVector3 diff = mpVertex[vertex.mNeighbor[k]].mPos[current] - position;
            const f32 d = length(diff);
            const f32 rest = vertex.mDistance[k];
            // A slack link adds nothing, and with a rest length of 0 or more the test also keeps d
            // above 0 for the division. Distance 15, rest 10, weight 1 and force 0.2 add a
            // velocity of 5 * 0.2 = 1 toward the neighbour.
            if (d > rest)
                vertex.mVel += diff * ((d - rest) / d / vertex.mWeight * mSpringForce);
        }
        vertex.mVel.y += mGravity;
        vertex.mVel *= mDamping;
        // The cap comes after gravity and damping so that it limits the final step: speed 100 with
        // a maximum of 50 is halved. With the default values free fall settles near 4.9 per step,
        // as 0.98 * (4.9 + 0.1) is 4.9 again.
        const f32 speed = length(vertex.mVel);
        if (speed > mMaxSpeed)
            vertex.mVel *= mMaxSpeed / speed;
        vertex.mPos[next] = position + vertex.mVel;
        ZeVector3 pushed;
        if (mIsScrAdj && pushOut(pushed, position, kSimulateList, kSimulateAttr))
            placeAt(vertex, pushed);
    }
}

// The strip laid straight between its two end points, now pinned, each vertex pushed out of the stage.
void cClothSim::layLine() {
    if (mVertexNum <= 0)
        return;
    const s32 current = mDb & 1;
    ClothSimVertex& first = mpVertex[0];
    ClothSimVertex& last = mpVertex[mVertexNum - 1];
    first.mPin = last.mPin = true;
    const ZeVector3 a = first.mPos[current];
    const ZeVector3 b = last.mPos[current];
    for (s32 i = 1; i < mVertexNum - 1; ++i) {
        ZeVector3 point = a + (b - a) * (f32(i) / f32(mVertexNum));
        if (mIsScrAdj)
            pushOut(point, point, kLineList, kLineAttr);
        placeAt(mpVertex[i], point);
    }
}

void cClothSim::setLink(s32 a, s32 b, bool connected) {
    if (!isVertex(a) || !isVertex(b))
        return;
    ClothSimVertex& va = mpVertex[a];
    ClothSimVertex& vb = mpVertex[b];
    const s32 inA = findLink(va, b);
    const s32 inB = findLink(vb, a);
    if (inA >= 0)
        va.mNeighborConnected[inA] = connected;
    if (inB >= 0)
        vb.mNeighborConnected[inB] = connected;
    if (inA >= 0 || inB >= 0)
        return;
    // Both sides need a free slot, or neither changes. In a strip of 5 fresh from init, vertices 0
    // and 4 can be joined into a ring, but 0 and 2 cannot, because vertex 2 already has two links.
    if (va.mNeighborNum >= s32(ClothSimVertex::kLinkNum) || vb.mNeighborNum >= s32(ClothSimVertex::kLinkNum))
        return;
    appendLink(va, b, connected);
    appendLink(vb, a, connected);
}

bool cClothSim::reel(f32 factor) {
    const s32 current = mDb & 1;
    for (s32 i = 1; i < mVertexNum; ++i) {
        // Going front to back matters: with factor 0.5 and vertices at 0, 100 and 200, vertex 1
        // goes to 50 and vertex 2 to 125, halfway to the new 50. Vertex 0 stays where it is.
        const ZeVector3& position = mpVertex[i].mPos[current];
        placeAt(mpVertex[i], position + (mpVertex[i - 1].mPos[current] - position) * factor);
    }
    for (s32 i = 1; i < mVertexNum; ++i) {
        if (length(mpVertex[i].mPos[current] - mpVertex[i - 1].mPos[current]) > kReelDistance)
            return false;
    }
    return true;
}
