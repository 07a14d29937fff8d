/*
 * Checks a physics pack image and builds one. The reader goes from the header to the world
 * settings, then through the systems to their bodies and each body's shape, and stops at the first
 * fault with its offset and reason. The visit and element counts are shared by all shapes of one
 * `open`, and the system count is published only once everything has passed. The writer works
 * bottom up: shapes go into the image first, bodies refer to them by offset, and `finish` adds the
 * world settings, the system table and the header.
 */
#include "cPhysicsPack.h"

#include <cmath>
#include <cstring>

// The records are read in place and written by plain byte copy, so a changed size here changes the
// file format. A body is six 4-byte values, 12 bytes of position, 16 of rotation, a shape offset
// and the user data: 24 + 12 + 16 + 4 + 4 = 60.
static_assert(sizeof(cPhysicsPack::Header) == 32, "the header is 32 bytes");
static_assert(sizeof(cPhysicsPack::Body) == 60, "a body record is 60 bytes");
static_assert(sizeof(cPhysicsPack::System) == 20, "a system record is 20 bytes");

namespace {

bool finite(f32 value) { return std::isfinite(value); }
bool finite(const ZeFloat3& v) { return finite(v.x) && finite(v.y) && finite(v.z); }
bool finite(const ZeFloat4& v) { return finite(v.x) && finite(v.y) && finite(v.z) && finite(v.w); }
// The comparison alone already refuses NaN; the finite test is what refuses positive infinity.
bool isPositive(f32 value) { return finite(value) && value > 0.0f; }
bool isPositive(const ZeFloat3& v) { return isPositive(v.x) && isPositive(v.y) && isPositive(v.z); }
/// A finite quaternion that can be normalised.
bool rotation(const ZeFloat4& q) {
    // The squared length is tested, so the length must be above 1e-6. Unit length is not required:
    // (0, 0, 0, 2) passes, all zeros fails.
    return finite(q) && q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w > 1e-12f;
}

}  // namespace

// Reader.

bool cPhysicsPack::fail(u32 offset, const char* error) {
    // Only the pointer is kept, so the text must outlive the pack, as string literals do.
    // Returning false lets a caller report and leave in one statement.
    mpError = error;
    mErrorOffset = offset;
    mpWorld = nullptr;
    mpSystem = nullptr;
    mSystemNum = 0;
    return false;
}

// Each failure names its byte offset in the image; a pack that fails keeps nothing of it.
bool cPhysicsPack::open(const void* data, u32 size) {
    *this = cPhysicsPack();
    // Null data gives a span of length zero, whatever `size` says.
    mImage = ZeByteSpan(data, data ? size : 0);
    const Header* header = Off32<Header>(0).get(mImage);
    if (!header)
        return fail(0, "no header");
    if (header->mMagic != kMagic)
        return fail(0, "not a physics pack");
    if (header->mVersion != kVersion)
        return fail(4, "unknown version");
    // The size must match exactly, so a cut-off image and one with extra bytes at the end are both
    // refused.
    if (header->mFileSize != size)
        return fail(24, "wrong file size");
    // This limit also keeps `i` inside `mpBody` in the loop below, so it must come before it.
    if (header->mSystemNum > kSystemMax)
        return fail(12, "too many systems");
    // Without the flag the world offset is not looked at and `getWorld` gives null.
    if (header->mFlags & kFlagWorld) {
        mpWorld = Off32<World>(header->mWorldOffset).get(mImage);
        if (!mpWorld)
            return fail(16, "world settings outside the file");
        // Gravity may be zero or point any way; the size and the tolerance must be above zero, and
        // the iterations lie in 1 to 256.
        if (!finite(mpWorld->mGravity) || !isPositive(mpWorld->mWorldSize) ||
            !isPositive(mpWorld->mCollisionTolerance) || mpWorld->mSolverIterations == 0 ||
            mpWorld->mSolverIterations > kSolverIterationMax)
            return fail(header->mWorldOffset, "bad world settings");
    }
    mpSystem = Off32<System>(header->mSystemOffset).get(mImage, header->mSystemNum);
    if (!mpSystem)
        return fail(20, "system table outside the file");
    for (u32 i = 0; i < header->mSystemNum; ++i) {
        const u32 systemAt = header->mSystemOffset + i * u32(sizeof(System));
        const System& system = mpSystem[i];
        // Tested before the slots are read, because both `mBody` and the row of `mpBody` hold four
        // entries.
        if (system.mBodyNum > kBodyMax)
            return fail(systemAt, "too many bodies");
        for (u32 j = 0; j < system.mBodyNum; ++j) {
            const u32 bodyAt = system.mBody[j].raw();
            const Body* body = system.mBody[j].get(mImage);
            // The offset named is that of the slot, not of the body it points to. With the table
            // at 32, slot 2 of system 1 is at 32 + 20 + 4 + 8 = 64.
            if (!body)
                return fail(systemAt + 4 + j * 4, "body outside the file");
            if (body->mMotionType != MOTION_DYNAMIC && body->mMotionType != MOTION_KEYFRAMED &&
                body->mMotionType != MOTION_FIXED)
                return fail(bodyAt, "unknown motion type");
            // A mass of zero passes for every motion type; a negative one does not.
            if (!finite(body->mMass) || body->mMass < 0.0f || !finite(body->mFriction) ||
                !finite(body->mRestitution) || !finite(body->mLinearDamping) ||
                !finite(body->mAngularDamping) || !finite(body->mPosition) || !rotation(body->mRotation))
                return fail(bodyAt, "bad body values");
            // `checkShape` has already recorded the inner offset and reason, so calling `fail`
            // again would overwrite them.
            if (!checkShape(body->mShape, 0, body->mMotionType == MOTION_FIXED))
                return false;
            mpBody[i][j] = body;
        }
    }
    mSystemNum = header->mSystemNum;
    return true;
}

// Checks one shape and, for a list, its children to `kListDepthMax` levels. The visits and the vertex and
// triangle counts add up over the whole pack, so a pack of many shapes cannot make the check long. A mesh is
// allowed only as a fixed body's own shape.
bool cPhysicsPack::checkShape(Off32<Shape> offset, u32 depth, bool allowMesh) {
    const u32 at = offset.raw();
    const Shape* shape = offset.get(mImage);
    if (!shape)
        return fail(at, "shape outside the file");
    // Counted per visit, not per distinct shape: a sphere used by three list children costs three.
    // Lists that share children could otherwise multiply the work at each level.
    if (++mShapeVisits > kShapeVisitMax)
        return fail(at, "too many shapes");
    switch (shape->mType) {
    case SHAPE_SPHERE: {
        // So far only the 4-byte type is known to fit, so the same offset is fetched again as the
        // full record. The other cases do the same.
        const Sphere* sphere = Off32<Sphere>(at).get(mImage);
        return sphere && isPositive(sphere->mRadius) ? true : fail(at, "bad sphere");
    }
    case SHAPE_BOX: {
        const Box* box = Off32<Box>(at).get(mImage);
        return box && isPositive(box->mHalfExtents) && finite(box->mConvexRadius) &&
                       box->mConvexRadius >= 0.0f
                   ? true
                   : fail(at, "bad box");
    }
    case SHAPE_CAPSULE: {
        const Capsule* capsule = Off32<Capsule>(at).get(mImage);
        return capsule && finite(capsule->mA) && finite(capsule->mB) && isPositive(capsule->mRadius)
                   ? true
                   : fail(at, "bad capsule");
    }
    case SHAPE_CONVEX: {
        const Convex* convex = Off32<Convex>(at).get(mImage);
        if (!convex)
            return fail(at, "bad convex shape");
        const ZeFloat4* vertex = convex->mVertex.get(mImage, convex->mVertexNum);
        if (!vertex)
            return fail(at, "convex vertices outside the file");
        if (convex->mVertexNum < 4)
            return fail(at, "too few convex vertices");
        // The count is charged before the loop, so an array over the limit is never scanned.
        if ((mElements += convex->mVertexNum) > kElementMax)
            return fail(at, "too many vertices");
        for (u32 i = 0; i < convex->mVertexNum; ++i) {
            if (!finite(vertex[i]))
                return fail(convex->mVertex.raw() + i * 16, "bad vertex");
        }
        return true;
    }
    case SHAPE_MESH: {
        const Mesh* mesh = Off32<Mesh>(at).get(mImage);
        if (!mesh)
            return fail(at, "bad mesh");
        if (!allowMesh)
            return fail(at, "a mesh outside a fixed body's own shape");
        const ZeFloat3* vertex = mesh->mVertex.get(mImage, mesh->mVertexNum);
        const Triangle* triangle = mesh->mTriangle.get(mImage, mesh->mTriangleNum);
        if (!vertex || !triangle || mesh->mVertexNum == 0 || mesh->mTriangleNum == 0)
            return fail(at, "mesh arrays outside the file");
        // The sum is made in 64 bits, and vertices and triangles draw on the same budget as convex
        // vertices.
        if ((mElements += u64(mesh->mVertexNum) + mesh->mTriangleNum) > kElementMax)
            return fail(at, "too many vertices");
        for (u32 i = 0; i < mesh->mVertexNum; ++i) {
            if (!finite(vertex[i]))
                return fail(mesh->mVertex.raw() + i * 12, "bad vertex");
        }
        for (u32 i = 0; i < mesh->mTriangleNum; ++i) {
            // With 8 vertices the indices 0 to 7 pass and 8 fails. The offset reported is the
            // start of the triangle, not of the index.
            for (u32 index : triangle[i].mIndex) {
                if (index >= mesh->mVertexNum)
                    return fail(mesh->mTriangle.raw() + i * 12, "vertex index beyond the vertices");
            }
        }
        return true;
    }
    case SHAPE_LIST: {
        const List* list = Off32<List>(at).get(mImage);
        if (!list)
            return fail(at, "bad list");
        // A body's own shape has depth 0, so lists pass at depths 0 to 7 and fail at 8, where a
        // sphere is still accepted. This also ends a list that contains itself.
        if (depth >= kListDepthMax)
            return fail(at, "lists nested too deep");
        const Child* child = list->mChild.get(mImage, list->mChildNum);
        if (!child || list->mChildNum == 0)
            return fail(at, "list children outside the file");
        for (u32 i = 0; i < list->mChildNum; ++i) {
            if (!finite(child[i].mTranslation) || !rotation(child[i].mRotation))
                return fail(list->mChild.raw() + i * u32(sizeof(Child)), "bad child transform");
            // Passing false refuses a mesh below a list even when the body is fixed.
            if (!checkShape(child[i].mShape, depth + 1, false))
                return false;
        }
        return true;
    }
    default:
        return fail(at, "unknown shape type");
    }
}

// Writer.

cPhysicsPackWriter::cPhysicsPackWriter() : mImage(sizeof(cPhysicsPack::Header), 0) {}

// Nothing goes into the image until `finish`, so a second call simply replaces the first settings.
void cPhysicsPackWriter::setWorld(const cPhysicsPack::World& world) {
    mWorld = world;
    mHasWorld = true;
}

// Appends the bytes and returns where they start. `data` must not point into `mImage`, since the
// resize may move it.
u32 cPhysicsPackWriter::putBytes(const void* data, u32 size) {
    const u32 at = u32(mImage.size());
    mImage.resize(at + size);
    // An empty array may come with a null pointer, which must not reach `memcpy`.
    if (size)
        std::memcpy(mImage.data() + at, data, size);
    return at;
}

template <class T>
u32 cPhysicsPackWriter::put(const T& record) {
    return putBytes(&record, u32(sizeof(T)));
}

u32 cPhysicsPackWriter::sphere(f32 radius) {
    return put(cPhysicsPack::Sphere{cPhysicsPack::SHAPE_SPHERE, radius});
}

u32 cPhysicsPackWriter::box(const ZeFloat3& halfExtents, f32 convexRadius) {
    return put(cPhysicsPack::Box{cPhysicsPack::SHAPE_BOX, halfExtents, convexRadius});
}

u32 cPhysicsPackWriter::capsule(const ZeFloat3& a, const ZeFloat3& b, f32 radius) {
    return put(cPhysicsPack::Capsule{cPhysicsPack::SHAPE_CAPSULE, a, b, radius});
}

// The vertices go first because the record stores their offset. In a new writer 8 vertices take
// 128 bytes from 32, and the returned record offset is 160.
u32 cPhysicsPackWriter::convex(const ZeFloat4* vertices, u32 count) {
    const u32 vertexAt = putBytes(vertices, count * u32(sizeof(ZeFloat4)));
    return put(cPhysicsPack::Convex{cPhysicsPack::SHAPE_CONVEX, count, Off32<ZeFloat4>(vertexAt)});
}

// `indices` is a flat array of three values per triangle, copied as 12-byte triangles, so it must
// hold 3 * `triangleNum` values.
u32 cPhysicsPackWriter::mesh(const ZeFloat3* vertices, u32 vertexNum, const u32* indices, u32 triangleNum) {
    const u32 vertexAt = putBytes(vertices, vertexNum * u32(sizeof(ZeFloat3)));
    const u32 triangleAt = putBytes(indices, triangleNum * 12);
    return put(cPhysicsPack::Mesh{cPhysicsPack::SHAPE_MESH, vertexNum, triangleNum, Off32<ZeFloat3>(vertexAt),
                                  Off32<cPhysicsPack::Triangle>(triangleAt)});
}

// The children's shapes must have been written already, as each is named by its returned offset.
// One shape may serve several children.
u32 cPhysicsPackWriter::list(const ChildDesc* children, u32 count) {
    std::vector<cPhysicsPack::Child> records;
    for (u32 i = 0; i < count; ++i)
        records.push_back({Off32<cPhysicsPack::Shape>(children[i].mShape), children[i].mTranslation,
                           children[i].mRotation});
    const u32 childAt = putBytes(records.data(), count * u32(sizeof(cPhysicsPack::Child)));
    return put(cPhysicsPack::List{cPhysicsPack::SHAPE_LIST, count, Off32<cPhysicsPack::Child>(childAt)});
}

u32 cPhysicsPackWriter::addSystem() {
    mSystem.emplace_back();
    return u32(mSystem.size() - 1);
}

// `system` must come from `addSystem`, as the subscript is not checked. The body is written at
// once, while its offset waits in `mSystem` for the table.
void cPhysicsPackWriter::addBody(u32 system, const BodyDesc& body, u32 shape) {
    const cPhysicsPack::Body record{body.mMotionType,  body.mMass,          body.mFriction,
                                    body.mRestitution, body.mLinearDamping, body.mAngularDamping,
                                    body.mPosition,    body.mRotation,      Off32<cPhysicsPack::Shape>(shape),
                                    body.mUserData};
    mSystem[system].push_back(put(record));
}

// Works on a copy, so the writer stays unchanged and can take more bodies and be finished again.
// One sphere and one body without world settings give the sphere at 32, the body at 40, the table
// at 100 and a file size of 120.
std::vector<u8> cPhysicsPackWriter::finish() const {
    cPhysicsPackWriter out(*this);
    cPhysicsPack::Header header{};
    header.mMagic = cPhysicsPack::kMagic;
    header.mVersion = cPhysicsPack::kVersion;
    header.mSystemNum = u32(mSystem.size());
    if (mHasWorld) {
        header.mFlags |= cPhysicsPack::kFlagWorld;
        header.mWorldOffset = out.put(mWorld);
    }
    // Taken after the world settings are in; from here only system records may be appended, since
    // the reader expects them side by side.
    header.mSystemOffset = u32(out.mImage.size());
    for (const std::vector<u32>& bodies : mSystem) {
        // A record holds four body slots; a longer system keeps its count and its first four.
        cPhysicsPack::System record{};
        // The true count is stored, so a system of five bodies makes an image that `open` refuses.
        record.mBodyNum = u32(bodies.size());
        for (u32 j = 0; j < bodies.size() && j < cPhysicsPack::kBodyMax; ++j)
            record.mBody[j] = Off32<cPhysicsPack::Body>(bodies[j]);
        out.put(record);
    }
    header.mFileSize = u32(out.mImage.size());
    // The header goes in last, over the 32 zero bytes the constructor reserved, because its
    // offsets and file size are known only now.
    std::memcpy(out.mImage.data(), &header, sizeof(header));
    return out.mImage;
}
