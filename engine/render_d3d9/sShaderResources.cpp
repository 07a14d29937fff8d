// The Direct3D 9 shader system's standard resources: the system textures, the zeroed float texture for
// vertex fetches, the occlusion target, the standard declarations, the screen quad and the unit sphere.
#include "ZeMath.h"
#include "cRenderDecls.h"
#include "cRenderRelease.h"
#include "cTransBuffer.h"
#include "cTransTexture.h"
#include "rTexture.h"
#include "sRender.h"
#include "sShader.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using E = cTrans::Element;
using VD = cTrans::VertexDecl;

constexpr u32 kFormatR32F = 114, kFormatA32B32G32R32F = 116;
constexpr f32 kShortest = 1.0f / 8388608.0f;  // 2^-23: shorter vectors are left as they are

// Vectors too short to divide by come back unchanged. This matters for the sphere's tangent at the
// points (0, 1, 0) and (0, -1, 0), which is a zero vector and stays zero instead of becoming NaN.
ZeVector3 normalised(const ZeVector3& v) {
    const f32 length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length < kShortest ? v : ZeVector3(v.x / length, v.y / length, v.z / length);
}

/// The eight octahedron triangles, each split three times into the four triangles of its edge midpoints.
std::vector<ZeVector3> sphereCorners() {
    // The square base lies in the xy plane and the tips on the z axis. Base corners have length
    // 1.414 and are pulled onto the unit sphere below, for example (1, 1, 0) to about (0.707,
    // 0.707, 0).
    static const ZeVector3 kStart[8][3] = {
        {{-1, -1, 0}, {1, -1, 0}, {0, 0, 1}},  {{1, -1, 0}, {1, 1, 0}, {0, 0, 1}},
        {{1, 1, 0}, {-1, 1, 0}, {0, 0, 1}},    {{-1, 1, 0}, {-1, -1, 0}, {0, 0, 1}},
        {{0, 0, -1}, {1, -1, 0}, {-1, -1, 0}}, {{0, 0, -1}, {1, 1, 0}, {1, -1, 0}},
        {{0, 0, -1}, {-1, 1, 0}, {1, 1, 0}},   {{0, 0, -1}, {-1, -1, 0}, {-1, 1, 0}}};
    std::vector<ZeVector3> corners;
    for (const auto& triangle : kStart) {
        for (const ZeVector3& corner : triangle)
            corners.push_back(normalised(corner));
    }
    // Every round multiplies the corners by four: 24, 96, 384, 1536. createUnitSphere reads
    // kUnitSphereVertexNum of them, so the number of rounds and that constant must change
    // together.
    for (u32 round = 0; round < 3; ++round) {
        std::vector<ZeVector3> split;
        for (size_t i = 0; i < corners.size(); i += 3) {
            // These references stay valid because the new corners go into a separate vector, which
            // replaces the old one after the loop.
            const ZeVector3 &a = corners[i], &b = corners[i + 1], &c = corners[i + 2];
            const ZeVector3 ab = normalised(a + b), bc = normalised(b + c), ca = normalised(c + a);
            // Three triangles at the corners and one in the middle, listed in the parent's winding
            // so the faces keep their orientation.
            for (const ZeVector3& v : {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca})
                split.push_back(v);
        }
        corners = std::move(split);
    }
    return corners;
}

// Turns the angle around the y axis into 0 to 1: (1, 0, 0) gives 0.5 and (0, 0, 1) gives 0.75. The
// jump between 1 and 0 lies on the negative x side.
f32 seamS(const ZeVector3& p) { return std::atan2(p.z, p.x) / (2.0f * kZePi) + 0.5f; }

}  // namespace

// System textures and object buffers are made even without a renderer; the rest needs one. The
// float texture also depends on the device being able to fetch that format in vertex shaders.
void sShader::createResources() {
    for (u32 index = 0; index < kSysTextureNum; ++index)
        mpSysTexture[index] = loadSysTexture(index);
    sRender* render = sRender::spInstance;
    if (render && (render->getCaps().mVTFetch & cRenderCaps::VTFetchA32B32G32R32F)) {
        mpBlackFp32Tex = new cTrans::Texture(4, 4, 1, kFormatA32B32G32R32F, E::FlagManaged, 0);
        u32 pitch = 0;
        if (auto* rows = static_cast<u8*>(mpBlackFp32Tex->lock(pitch))) {
            // A row holds 4 texels of 16 bytes, which is 64, but the pitch may be larger, so rows
            // are cleared one at a time.
            for (u32 row = 0; row < 4; ++row)
                std::memset(rows + row * pitch, 0, 64);
            mpBlackFp32Tex->unlock();
        }
    }
    allocObjectBuffers();
    if (!render)
        return;
    // One column per probe: drawOcclusionProbe writes probe n into column n - 1, so the width sets
    // how many can be stored.
    mpOcclusionTex =
        new cTrans::Texture(kOcclusionProbeMax, 1, 1, kFormatR32F, E::FlagRenderTarget, 0xFF000000);
    for (u32 index = 0; index < kDeclNum; ++index)
        mpDecl[index] = render->getVertexDecl(kZeStandardDecls[index]);
    mpScreenQuad = createScreenQuad();
    // Reads its layout from declaration 13, so the loop that fills the declarations has to run
    // first.
    mpUnitSphere = createUnitSphere(*mpDecl[13]);
}

void sShader::releaseResources() {
    freeObjectBuffers();
    releaseElement(mpOcclusionTex);
    for (cTrans::VertexDecl*& decl : mpDecl)
        releaseElement(decl);
    releaseElement(mpScreenQuad);
    releaseElement(mpUnitSphere);
    // System textures are resources and not device elements, so their references are dropped
    // through cResource.
    for (rTexture*& texture : mpSysTexture) {
        cResource::replaceRef(texture);
    }
    releaseElement(mpBlackFp32Tex);
}

// If the lock fails, the buffer is still returned, without its vertices written.
cTrans::VertexBuffer* sShader::createScreenQuad() {
    auto* quad = new cTrans::VertexBuffer();
    quad->create(sizeof(kZeScreenQuad), E::FlagManaged | E::FlagWriteOnly);
    if (void* data = quad->lock()) {
        std::memcpy(data, kZeScreenQuad, sizeof(kZeScreenQuad));
        quad->unlock();
    }
    return quad;
}

cTrans::VertexBuffer* sShader::createUnitSphere(const cTrans::VertexDecl& decl) {
    // The stride of the declaration's stream 0 places the vertices, whatever its element sizes add up to.
    const u32 stride = decl.getStride(0);
    auto* sphere = new cTrans::VertexBuffer();
    sphere->create(kUnitSphereVertexNum * stride, E::FlagManaged | E::FlagWriteOnly);
    void* data = sphere->lock();
    if (!data)
        return sphere;
    // Clears the vertices first, so bytes of the stride that no element covers are zero as well.
    std::memset(data, 0, kUnitSphereVertexNum * stride);
    const std::vector<ZeVector3> corners = sphereCorners();
    for (u32 vertex = 0; vertex < kUnitSphereVertexNum; ++vertex) {
        const ZeVector3& p = corners[vertex];
        // A corner's s across the seam from another corner of its triangle is 0.
        const u32 first = vertex - vertex % 3;
        f32 s = seamS(p);
        // Compares the unadjusted values, so both sides of the seam are caught: in a triangle with
        // s of 0.95 and 0.05 the gap is 0.9, and both corners get 0. Otherwise the texture would
        // run backwards across that triangle.
        for (u32 other = first; other < first + 3; ++other) {
            if (std::fabs(seamS(corners[other]) - seamS(p)) > 0.5f)
                s = 0.0f;
        }
        // The latitude runs from -π/2 to π/2, so t is 1 at the top, 1.5 at the equator and 2 at
        // the bottom. Under wrap addressing this matches 0 to 1.
        const f32 t = 1.5f - std::atan2(p.y, std::sqrt(p.x * p.x + p.z * p.z)) / kZePi;
        // Horizontal and at right angles to the position, along the direction in which s grows.
        const ZeVector3 tangent = normalised({-p.z, 0.0f, p.x});
        // The lower half is black; brightness rises with height to 0.5 at the top.
        const f32 shade = std::fmax(0.0f, p.y) * 0.5f;
        for (u32 element = 0; element < decl.getElementNum(); ++element) {
            const u32 word = decl.getWords()[element];
            if (VD::wordSlot(word) != 0)
                continue;
            // Semantics without a case below, such as texture coordinates, receive this value.
            ZeVector4 value(s, t, 0.0f, 0.0f);
            switch (VD::wordSemantic(word)) {
            case VD::SemanticPosition:
                value = {p.x, p.y, p.z, 0.0f};
                break;
            case VD::SemanticNormal:  // the corners are normalised already
                value = {p.x, p.y, p.z, 0.0f};
                break;
            case VD::SemanticTangent:
                value = {tangent.x, tangent.y, tangent.z, 1.0f};
                break;
            case VD::SemanticBlendIndices:
                value = {};
                break;
            // Full weight on the first index and index 0 throughout, so a skinning shader moves
            // the sphere by one matrix.
            case VD::SemanticBlendWeight:
                value = {VD::wordIndex(word) == 0 ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f};
                break;
            case VD::SemanticColor:
                value = {shade, shade, shade, 1.0f};
                break;
            default:
                break;
            }
            VD::writeElement(value, decl, data, vertex, element);
        }
    }
    sphere->unlock();
    return sphere;
}
