#pragma once
// The stage physics pack: optional world settings and up to four systems of up to four bodies with their
// shapes, one little-endian image read in place. `open` checks every offset, count and value before any of
// it is used; the writer makes packs for the tools and tests.
#include "ZeOffset.h"
#include "ZeVector.h"

#include <vector>

class cPhysicsPack {
public:
    static constexpr u32 kMagic = 0x4B504850;  // "PHPK"
    static constexpr u32 kVersion = 1;
    static constexpr u32 kFlagWorld = 1;
    static constexpr u32 kSystemMax = 4;
    static constexpr u32 kBodyMax = 4;
    static constexpr u32 kSolverIterationMax = 256;
    static constexpr u32 kListDepthMax = 8;
    static constexpr u32 kShapeVisitMax = 4096;       // shapes checked per pack, lists counted per use
    static constexpr u64 kElementMax = u64(1) << 26;  // vertices and triangles checked per pack

    enum ShapeType : u32 {
        SHAPE_SPHERE = 4,
        SHAPE_BOX = 5,
        SHAPE_CAPSULE = 6,
        SHAPE_CONVEX = 7,
        SHAPE_MESH = 24,
        SHAPE_LIST = 30,
    };
    enum Motion : u32 { MOTION_DYNAMIC = 1, MOTION_KEYFRAMED = 6, MOTION_FIXED = 7 };

    struct Shape {
        u32 mType;
    };
    struct Body {
        u32 mMotionType;
        f32 mMass;
        f32 mFriction;
        f32 mRestitution;
        f32 mLinearDamping;
        f32 mAngularDamping;
        ZeFloat3 mPosition;  // metres
        ZeFloat4 mRotation;  // quaternion
        Off32<Shape> mShape;
        s32 mUserData;
    };
    struct Header {
        u32 mMagic;
        u32 mVersion;
        u32 mFlags;
        u32 mSystemNum;
        u32 mWorldOffset;
        u32 mSystemOffset;
        u32 mFileSize;
        u32 mReserved;
    };
    struct World {
        ZeFloat3 mGravity;
        f32 mWorldSize;
        f32 mCollisionTolerance;
        u32 mSolverIterations;
        u32 mEnableDeactivation;
        u32 mBorderBehaviour;
    };
    struct System {
        u32 mBodyNum;
        Off32<Body> mBody[kBodyMax];
    };
    struct Sphere {
        u32 mType;
        f32 mRadius;
    };
    struct Box {
        u32 mType;
        ZeFloat3 mHalfExtents;
        f32 mConvexRadius;
    };
    struct Capsule {
        u32 mType;
        ZeFloat3 mA;
        ZeFloat3 mB;
        f32 mRadius;
    };
    struct Convex {
        u32 mType;
        u32 mVertexNum;
        Off32<ZeFloat4> mVertex;
    };
    struct Triangle {
        u32 mIndex[3];
    };
    struct Mesh {
        u32 mType;
        u32 mVertexNum;
        u32 mTriangleNum;
        Off32<ZeFloat3> mVertex;
        Off32<Triangle> mTriangle;
    };
    struct Child {
        Off32<Shape> mShape;
        ZeFloat3 mTranslation;
        ZeFloat4 mRotation;
    };
    struct List {
        u32 mType;
        u32 mChildNum;
        Off32<Child> mChild;
    };

    /// Checks the whole image; false, with the offset and the reason, when anything does not fit.
    bool open(const void* data, u32 size);

    const char* getError() const { return mpError; }
    u32 getErrorOffset() const { return mErrorOffset; }

    const World* getWorld() const { return mpWorld; }
    u32 getSystemNum() const { return mSystemNum; }
    const System& getSystem(u32 system) const { return mpSystem[system]; }
    u32 getBodyNum(u32 system) const { return mpSystem[system].mBodyNum; }
    const Body& getBody(u32 system, u32 body) const { return *mpBody[system][body]; }
    /// A checked record of an open pack (its type was checked by `open`).
    template <class T>
    const T& get(Off32<Shape> offset) const {
        return *Off32<T>(offset.raw()).get(mImage);
    }
    template <class T>
    const T* get(Off32<T> offset, u32 count) const {
        return offset.get(mImage, count);
    }

private:
    bool fail(u32 offset, const char* error);
    /// A mesh is only the whole shape of a fixed body.
    bool checkShape(Off32<Shape> offset, u32 depth, bool allowMesh);

    ZeByteSpan mImage;
    const World* mpWorld = nullptr;
    const System* mpSystem = nullptr;
    const Body* mpBody[kSystemMax][kBodyMax] = {};
    u32 mSystemNum = 0;
    u32 mShapeVisits = 0;
    u64 mElements = 0;
    const char* mpError = nullptr;
    u32 mErrorOffset = 0;
};

/// Builds a pack image. It writes what it is given, limits included, so that tests can make bad packs.
class cPhysicsPackWriter {
public:
    struct BodyDesc {
        u32 mMotionType = cPhysicsPack::MOTION_FIXED;
        f32 mMass = 0.0f;
        f32 mFriction = 0.5f;
        f32 mRestitution = 0.4f;
        f32 mLinearDamping = 0.0f;
        f32 mAngularDamping = 0.05f;
        ZeFloat3 mPosition;
        ZeFloat4 mRotation{0.0f, 0.0f, 0.0f, 1.0f};
        s32 mUserData = 0;
    };
    struct ChildDesc {
        u32 mShape = 0;
        ZeFloat3 mTranslation;
        ZeFloat4 mRotation{0.0f, 0.0f, 0.0f, 1.0f};
    };

    cPhysicsPackWriter();

    void setWorld(const cPhysicsPack::World& world);
    // Each shape gives its offset for bodies and lists.
    u32 sphere(f32 radius);
    u32 box(const ZeFloat3& halfExtents, f32 convexRadius);
    u32 capsule(const ZeFloat3& a, const ZeFloat3& b, f32 radius);
    u32 convex(const ZeFloat4* vertices, u32 count);
    u32 mesh(const ZeFloat3* vertices, u32 vertexNum, const u32* indices, u32 triangleNum);
    u32 list(const ChildDesc* children, u32 count);
    /// A new system; its index.
    u32 addSystem();
    void addBody(u32 system, const BodyDesc& body, u32 shape);
    /// The finished image.
    std::vector<u8> finish() const;

private:
    template <class T>
    u32 put(const T& record);
    u32 putBytes(const void* data, u32 size);

    std::vector<u8> mImage;
    bool mHasWorld = false;
    cPhysicsPack::World mWorld{};
    std::vector<std::vector<u32>> mSystem;  // body offsets
};
