#pragma once
// The shader system of the Direct3D 9 program: the tables of shader parameters and techniques addressed by
// the small indices it hands out per name hash, the parameters' default values and their 16-byte sampler
// descriptors, the loaded technique objects and the graphics settings behind the shaders.
#include "ZeVector.h"
#include "cSystem.h"
#include "cTrans.h"

#include <atomic>

class cResource;
class rShader;
class rTexture;

class sShader : public cSystem {
    ZE_CLASS(sShader, cSystem)
public:
    static constexpr u32 kParameterMax = 512;
    static constexpr u32 kTechniqueMax = 512;
    static constexpr u32 kSamplerMax = 256;
    /// This program has no user clip-plane parameter.
    static constexpr bool kHasClipPlane = false;
    /// The test page reads and writes the first viewport's fog.
    static constexpr bool kFogWritable = true;

    /// Parameter types.
    enum ParamType : u8 {
        TypeSampler,    // a texture and a sampler descriptor
        TypeBool,       // the value itself
        TypeInt,        // the value itself
        TypeFloat,      // the value's bits
        TypeFloat4,     // pointer to register count × 16 bytes
        TypeFloat4Ref,  // pointer to a RefArray
        TypeBuffer,     // a constant block (not read by this program's shaders)
        TypeNone = 255,
    };
    /// The value of a float4 array by reference: an element count and the elements.
    struct RefArray {
        u32 mCount = 0;
        const ZeVector4* mpData = nullptr;
    };
    /// A sampler descriptor: addressing and filters (word 0), mip filter and bias (word 1), border colour
    /// (word 2) and a reserved word; a new one holds the defaults.
    struct SamplerDesc {
        u32 mWord[4] = {0x890D0111, 0x84300048, 0, 0};
    };
    enum Filter : u32 { FilterNone = 0, FilterPoint = 1, FilterLinear = 2, FilterAnisotropic = 3 };
    enum Address : u32 { AddressWrap = 1, AddressMirror = 2, AddressClamp = 3, AddressBorder = 4 };

#include "sShaderCommon.inl"

    sShader();
    ~sShader() override;

    void registerProperties(ZePropertyList& list) override;
    /// Once per frame: the time accumulator takes half the main system's time step.
    void move() override;

    rShader* getBasePackage() const { return mpBasePackage; }
    f32 getTime() const { return mTime; }

    /// 0, 1 or 2 set both light limits to 1, 2 or 4 (other values change nothing); every call stops the
    /// pads' vibration and makes the renderer warm its shaders up again.
    void setLighting(u32 level);

    u32 getOcclusionProbeNum() const { return mOcclusionProbeNum.load(); }
    /// The next probe's number, 1 for the first probe of a sub-scene.
    u32 nextOcclusionProbe() { return ++mOcclusionProbeNum; }

    // The object table (its spans and buffers in sShaderCommon.inl).
    /// Opens a frame when none is: the buffers rotate, or while paused the current and spare swap.
    void beginObjectFrame();
    /// Blends occupied rows toward the previous frame by the camera's world-blur factor and closes the
    /// frame.
    void endObjectFrame();
    /// "gCvJointWorld" and "gCvJointWorldPrev" = {span blocks × 12 registers, the span's matrices in the
    /// current and the previous buffer}.
    void setObjectTable(cTrans& trans, u32 span);
    /// Records the probe's one-point draw into column n − 1 of the occlusion target (n: the probe's number
    /// in the sub-scene); nothing past column 256. The context's key, declaration, viewport and screen
    /// parameters are put back.
    void drawOcclusionProbe(cTrans& trans, const ZeVector4& probe);

    /// The four 24-byte screen-quad vertices of declaration 3 (a triangle strip), write-only and managed.
    static cTrans::VertexBuffer* createScreenQuad();
    /// 1,536 vertices on the unit sphere (a triangle list) in the layout of stream 0 of `decl`: the
    /// octahedron split three times, each element written by its semantic; write-only and managed.
    static cTrans::VertexBuffer* createUnitSphere(const cTrans::VertexDecl& decl);

    /// The shader system; set by the constructor, cleared by the destructor.
    static sShader* spInstance;

private:
    /// The standard resources in the order of the construction, and their release.
    void createResources();
    void releaseResources();

    rShader* mpBasePackage = nullptr;         // "system\shader"
    f32 mTime = 0.0f;                         // seconds × 0.5
    std::atomic<u32> mOcclusionProbeNum = 0;  // probes of the sub-scene being recorded
};
