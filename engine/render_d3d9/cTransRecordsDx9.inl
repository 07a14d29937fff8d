// Included inside cTrans: the records whose form follows the device.

    /// Device objects that stream and target records name.
    using DeviceVertexBuffer = IDirect3DVertexBuffer9;
    using DeviceIndexBuffer = IDirect3DIndexBuffer9;
    using DeviceTarget = IDirect3DSurface9;

    /// The shaders of a draw: the technique's pixel and vertex shader indices of the combination entry
    /// (kNoShaderIndex past their counts; draws without a vertex shader are skipped), then one value per
    /// reference of the vertex shader and of the pixel shader in that order.
    static constexpr u32 kNoShaderIndex = 0xFFFFFFFF;
    struct ShaderRecord {
        Technique* mpTechnique = nullptr;
        u32 mPixel = kNoShaderIndex;
        u32 mVertex = kNoShaderIndex;
        u32 mValueNum = 0;
        uintptr_t* mpValue = nullptr;  // mValueNum words right behind the record
    };
    /// A target change: the colour target's device texture in use (null with the renderer's own colour
    /// target), the sample count of that target, the formats (colour −1 without a colour target, depth −1
    /// without a depth target) and the size at the mip level.
    struct TargetRecord {
        u32 mType = CommandRenderTarget;
        IDirect3DBaseTexture9* mpTexture = nullptr;
        u32 mZero = 0;
        u32 mMip = 0;
        u32 mSlice = 0;  // cube face
        u32 mSampleCount = 0;
        s32 mColourFormat = -1;
        u32 mWidth = 0, mHeight = 0;
        s32 mDepthFormat = -1;
        u32 mHalfSize = 0;
    };
    /// The depth format of a target change that names none: D24S8.
    static constexpr s32 kDefaultDepthFormat = 75;
