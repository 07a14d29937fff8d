#pragma once
// Model files ("mod") as resources: the tables of the file, the textures the materials name, and the
// vertex and index data uploaded into device buffers at load.
#include "cModelData.h"
#include "cResource.h"
#include "cTrans.h"

class rTexture;

class rModel : public cResource, public cModelData {
    ZE_CLASS(rModel, cResource)
public:
    rModel();
    ~rModel() override;

    /// The resource's entries, then read-only "mJointNum", "mPrimitiveNum", "mPolygonNum", "mVertexNum",
    /// "mIndexNum", "mMaterialNum".
    void registerProperties(ZePropertyList& list) override;
    const char* getExtension() const override { return "mod"; }
    /// Reads the file forward only and creates its device buffers; false without a message for another
    /// magic or version, false with the path and byte offset in a debug line for a count, offset or index
    /// outside what the file and the tables hold, and false without a renderer.
    bool load(ZeStream& stream) override;
    /// Releases the textures and device buffers and frees the tables; nothing once the renderer is gone.
    void unload() override;

    /// The first cached texture of the name as `rTexture`, `r2Texture` or `rRenderTargetTexture`, else the
    /// first that loads; a class without a file is not asked. Null when none; the caller owns a reference.
    static rTexture* findTexture(const char* name);
    /// The texture of a material's slot, or null.
    rTexture* getMaterialTexture(u32 material, u32 slot) const;
    cTrans::VertexBuffer* getVertexBuffer(u32 stream) const { return mpVertexBuffer[stream]; }
    cTrans::IndexBuffer* getIndexBuffer() const { return mpIndexBuffer; }
    /// Records primitives `first` to `last`, whose indices and vertices follow on, as one indexed triangle
    /// strip of the model's streams: Direct3D 10 counts the indices, Direct3D 9 the triangles and is given
    /// the vertex range they reach. False when dropped.
    static bool drawStrip(cTrans& ctx, const Primitive& first, const Primitive& last);

protected:
    const char* whyNotLoadable() const override;
    cResource* takeTexture(const char* name) override;
    bool resolveTechniques(Material* materials, u32 num) override;
#if ZE_DX10
    void createVertexBuffer(u32 stream, const void* data, u32 size) override;
    void createIndexBuffer(const void* data, u32 size) override;
#else
    /// Managed-pool buffers of the block's size, filled straight from the file while locked.
    bool readBlock(u32 block, u32 size, BlockSource& source) override;
#endif

private:
    cTrans::IndexBuffer* mpIndexBuffer = nullptr;
    cTrans::VertexBuffer* mpVertexBuffer[2] = {};
};
