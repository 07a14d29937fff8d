#pragma once
// The shader system of the Direct3D 10 program: the tables of shader parameters, techniques and constant
// buffers addressed by the small indices it hands out per name hash, the parameters' default values and their
// sampler descriptors.
#include "ZeVector.h"
#include "cSystem.h"
#include "cTrans.h"

#include <atomic>

struct ID3D10Buffer;
struct ID3D10SamplerState;
class cResource;
class rShader;
class rTexture;

class sShader : public cSystem {
    ZE_CLASS(sShader, cSystem)
public:
    static constexpr u32 kParameterMax = 512;
    static constexpr u32 kTechniqueMax = 512;
    static constexpr u32 kSamplerMax = 256;
    static constexpr u32 kConstantMax = 256;
    static constexpr u32 kGlobalsSize = 4096;  // bytes of "$Globals", constant buffer 0
    static constexpr u32 kStreamOutSize = 4194304;
    static constexpr bool kHasClipPlane = true;
    /// The test page shows the first viewport's fog without writing it.
    static constexpr bool kFogWritable = false;

    /// Parameter types.
    enum ParamType : u8 {
        TypeSampler,    // the texture's shader-resource view and a sampler descriptor
        TypeBool,       // the value itself
        TypeInt,        // the value itself
        TypeFloat,      // the value's bits
        TypeFloat4,     // pointer to register count × 16 bytes
        TypeFloat4Ref,  // pointer to a RefArray
        TypeBuffer,     // a device buffer bound to a constant-buffer register
        TypeNone = 255,
    };
    /// The value of a float4 array by reference: an element count and the elements.
    struct RefArray {
        u32 mCount = 0;
        const ZeVector4* mpData = nullptr;
    };

    /// A sampler descriptor: addressing and filters (word 0), mip filter and bias (word 1), border colour
    /// (word 2), a reserved word, the comparison function (word 4), the device state made from them and
    /// the check word taken when it was made.
    struct SamplerDesc {
        u32 mWord[5] = {0x890D0111, 0x84300048, 0, 0, 8};
        ID3D10SamplerState* mpState = nullptr;
        u32 mCheck = 0;

        /// Exclusive or of words 0 to 4 and the state's address.
        u32 checkWord() const;
    };
    enum Filter : u32 { FilterNone = 0, FilterPoint = 1, FilterLinear = 2, FilterAnisotropic = 3 };
    enum Address : u32 { AddressWrap = 1, AddressMirror = 2, AddressClamp = 3, AddressBorder = 4 };

#include "sShaderCommon.inl"

    class ConstantDesc : public ZeObject {
        ZE_CLASS(ConstantDesc, ZeObject)
    public:
        ConstantDesc() = default;
        ~ConstantDesc() override;
        void registerProperties(ZePropertyList& list) override;

        const char* getName() const { return mName; }

        char mName[64] = {};
        u32 mID = 0;
        u32 mBufSize = 0;
        u8* mpData = nullptr;  // the CPU copy the bindings write into, from the "System" heap
        ID3D10Buffer* mpConstantBuf = nullptr;
    };

    sShader();
    ~sShader() override;

    void registerProperties(ZePropertyList& list) override;
    /// Once per frame: clears the stream-out counter.
    void move() override;

    /// A new buffer gets `size` bytes; an existing one keeps its size.
    u32 findConstant(u32 hash, u32 size);
    s32 lookupConstant(u32 hash) const;
    /// Copies the CPU copy whole into the device buffer.
    void uploadConstant(ConstantDesc& constant);
    u32 getConstantNum() const { return mConstantNum; }
    ConstantDesc& getConstantDesc(u32 index) { return mConstant[index]; }
    const ConstantDesc* getConstantRecord(u32 index) const { return &mConstant[index]; }
    rShader* getBasePackage() const { return mpBasePackage; }
    /// The stream-out fill offset in bytes; cleared by the per-frame move.
    u32 getStreamOutCount() const { return mStreamOutCount.load(); }
    /// Advances the fill offset atomically (models reserve from job threads); the offset before.
    u32 addStreamOut(u32 bytes) { return mStreamOutCount.fetch_add(bytes); }
    u32 getOcclusionProbeNum() const { return mOcclusionProbeNum.load(); }
    /// The next probe's number, 1 for the first probe of a sub-scene.
    u32 nextOcclusionProbe() { return ++mOcclusionProbeNum; }

    /// The floats 0 to 4095 in the layout of declaration 15.
    cTrans::VertexBuffer* getVertexIndexStream() const { return mpVertexIndexStream; }
    /// The stream-out buffer; null while "mSODisable" is set.
    cTrans::VertexBuffer* getStreamOutBuffer() const { return mSODisable ? nullptr : mpStreamOut; }
    void setStreamOutDisable(bool disable) { mSODisable = disable ? 1 : 0; }
    u32 getSOCacheUsed() const { return mSOCacheUsed; }
    cTrans::Texture* getFurTex() const { return mpFurTex; }
    cResource* getFurTable() const { return mpFurTable; }

    // Graphics settings.
    /// 0, 1 or 2 set both light counts to 1, 2 or 4; other values change nothing.
    void setLighting(u32 level);

    // The object table (its spans and buffers in sShaderCommon.inl).
    /// Opens a frame: the buffers and textures rotate, or while paused the current and spare swap.
    void beginObjectFrame();
    /// Blends occupied rows toward the previous frame, uploads the written rows and closes the frame.
    void endObjectFrame();
    /// Binds the current and previous tables and the span's "gCvMatrixMapFactor" for a draw.
    void setObjectTable(cTrans& trans, u32 span);
    cTrans::Texture* getObjectTexture(u32 role) const { return mpObjectTex[role]; }

    /// Records one occlusion probe into the next texel of the occlusion texture; probes past the
    /// texture's 256 texels are not recorded.
    void drawOcclusionProbe(cTrans& trans, const ZeVector4& probe);

    /// The shader system; set by the constructor, cleared by the destructor.
    static sShader* spInstance;

private:
    /// Creates the device buffer of a new constant buffer.
    void createConstantBuffer(ConstantDesc& constant);
    /// Releases every created sampler state.
    void releaseSamplerStates();
    /// Step 7 of the construction: the standard resources, in order; and their release.
    void createResources();
    void releaseResources();
    void createMeshes();
    // Device work of the standard resources.
    /// Writes a whole buffer with one UpdateSubresource.
    static void fillBuffer(cTrans::VertexBuffer& buffer, const void* data);
    /// Copies row `row` of a table buffer into the texture's row.
    static void uploadObjectRow(cTrans::Texture& texture, u32 row, const void* data);

    // The object table: buffers and textures by role (current, previous, spare), the per-row written
    // marks, the open frame's buffers and row stride.
    cTrans::Texture* mpObjectTex[3] = {};
    std::atomic<u32> mOcclusionProbeNum = 0;  // probes of the sub-scene being recorded
    cTrans::Texture* mpFurTex = nullptr;
    cResource* mpFurTable = nullptr;  // "system\furtable" (an rFurTable), when the program has the class
    cTrans::VertexBuffer* mpStreamOut = nullptr;
    std::atomic<u32> mStreamOutCount = 0;  // bytes of the stream-out buffer reserved this frame
    u32 mSOCacheUsed = 0;
    u8 mSODisable = 0;
    ConstantDesc mConstant[kConstantMax];
    u32 mConstantNum = 0;
    rShader* mpBasePackage = nullptr;  // "system\shader10"
    // Graphics settings.
    cTrans::VertexBuffer* mpVertexIndexStream = nullptr;
};
