/*
 * Turns a model file into a drawable resource and gives its device objects back. load empties the
 * object, has the inherited reader fill it and empties it again on failure, so a partly read model
 * is not kept. The overrides serve that reader: takeTexture hands over a texture reference,
 * resolveTechniques swaps technique hashes for the shader system's numbers. drawStrip is static
 * and works from primitive records alone, so its caller must bind the vertex streams and the index
 * buffer first.
 */
#include "rModel.h"

#include "ZeProperty.h"
#include "cRenderRelease.h"
#include "cTransBuffer.h"
#include "rTexture.h"
#include "sRender.h"
#include "sResource.h"
#include "sShader.h"

ZE_CLASS_DEFINE(rModel, cResource, Resource)

rModel::rModel() { mAttr = AttrNative; }

rModel::~rModel() { unload(); }

void rModel::registerProperties(ZePropertyList& list) {
    cResource::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mJointNum", P::TypeU32, P::FlagReadOnly, this, &mJointNum));
    list.add(P("mPrimitiveNum", P::TypeU32, P::FlagReadOnly, this, &mPrimitiveNum));
    list.add(P("mPolygonNum", P::TypeU32, P::FlagReadOnly, this, &mPolygonNum));
    list.add(P("mVertexNum", P::TypeU32, P::FlagReadOnly, this, &mVertexNum));
    list.add(P("mIndexNum", P::TypeU32, P::FlagReadOnly, this, &mIndexNum));
    list.add(P("mMaterialNum", P::TypeU32, P::FlagReadOnly, this, &mMaterialNum));
}

bool rModel::load(ZeStream& stream) {
    unload();
    if (readModel(stream, mPath))
        return true;
    // A failed read can leave some tables, textures or buffers behind; this releases them before
    // the failure is reported.
    unload();
    return false;
}

void rModel::unload() {
    if (!sRender::spInstance)
        return;
    releaseTextures();
    for (cTrans::VertexBuffer*& buffer : mpVertexBuffer)
        releaseElementToRenderer(buffer);
    releaseElementToRenderer(mpIndexBuffer);
    freeTables();
}

const char* rModel::whyNotLoadable() const {
    // The shader system is tested along with the renderer because resolveTechniques dereferences
    // it without a null check.
    return sRender::spInstance && sShader::spInstance ? nullptr : "no renderer to hold the model's buffers";
}

cResource* rModel::takeTexture(const char* name) { return findTexture(name); }

rTexture* rModel::findTexture(const char* name) {
    sResource* resources = sResource::spInstance;
    if (!resources)
        return nullptr;
    // All three classes are searched in the cache before any load, so a texture cached under the
    // last class wins over a file of the first.
    const ZeClassInfo* const classes[] = {&rTexture::sClassRecord, &r2Texture::sClassRecord,
                                          &rRenderTargetTexture::sClassRecord};
    for (const ZeClassInfo* record : classes) {
        if (cResource* found = resources->getResource(record, name, sResource::RequestFindOnly))
            return static_cast<rTexture*>(found);
    }
    // A missing file would end the program: a class is asked only when its file exists.
    for (const ZeClassInfo* record : classes) {
        if (!resources->hasFile(record, name, sResource::RequestLoad))
            continue;
        if (cResource* loaded = resources->getResource(record, name, sResource::RequestLoad))
            return static_cast<rTexture*>(loaded);
    }
    return nullptr;
}

bool rModel::resolveTechniques(Material* materials, u32 num) {
    // Every new hash must fit the shader system's table, which ends the program when full.
    sShader& shader = *sShader::spInstance;
    // Held until return, so the room counted by the first loop is still there when the second loop
    // registers the hashes.
    cSystemLock lock(shader);
    u32 fresh = 0;
    for (u32 i = 0; i < num; ++i) {
        bool isKnown = shader.lookupTechnique(materials[i].mTechnique) >= 0;
        // A new hash shared by several materials takes one table entry, so only its first
        // occurrence counts: for A, B, A, C with B known, fresh ends at 2.
        for (u32 j = 0; j < i && !isKnown; ++j)
            isKnown = materials[j].mTechnique == materials[i].mTechnique;
        fresh += isKnown ? 0 : 1;
    }
    if (fresh > sShader::kTechniqueMax - shader.getTechniqueNum())
        return false;
    // Overwrites each hash with its number, so a table may pass through here only once. Nothing is
    // written before the room check, so a refusal leaves the materials unchanged.
    for (u32 i = 0; i < num; ++i)
        materials[i].mTechnique = shader.findTechnique(materials[i].mTechnique);
    return true;
}

rTexture* rModel::getMaterialTexture(u32 material, u32 slot) const {
    return static_cast<rTexture*>(getTexture(material, slot));
}

// Draws a run of neighbouring primitives as one triangle strip from `first`'s indices to the end of
// `last`'s. The Direct3D 10 program passes the index count; the Direct3D 9 program passes the triangle
// count (indices less 2) with the vertex range, and draws nothing below 3 indices.
bool rModel::drawStrip(cTrans& ctx, const Primitive& first, const Primitive& last) {
    // Spans everything between the two primitives: first at index 100 and last at 160 with 40
    // indices give 100. The run must be contiguous and share first's base vertex.
    const u32 indexNum = last.mFirstIndex + last.mIndexNum - first.mFirstIndex;
#if ZE_DX10
    return ctx.drawIndexed(true, cTrans::TopologyTriangleStrip, indexNum, first.mFirstIndex,
                           first.mBaseVertex);
#else
    if (indexNum < 3)
        return false;
    return ctx.drawIndexed(true, cTrans::TopologyTriangleStrip, indexNum - 2, first.mFirstIndex,
                           first.mBaseVertex, first.mFirstVertex,
                           u32(last.mLastVertex) - first.mFirstVertex + 1);
#endif
}
