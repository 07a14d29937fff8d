// Included inside cTrans: the records whose form follows the device.

    /// Device objects that stream and target records name.
    using DeviceVertexBuffer = ID3D10Buffer;
    using DeviceIndexBuffer = ID3D10Buffer;
    using DeviceTarget = ID3D10RenderTargetView;

    /// The shaders of a draw: its technique and combination word, then one value per binding of the
    /// vertex, pixel and geometry shader in that order.
    struct ShaderRecord {
        Technique* mpTechnique = nullptr;
        u32 mCombination = 0;
        u32 mValueNum = 0;
        uintptr_t* mpValue = nullptr;  // mValueNum words right behind the record
    };
    struct TargetRecord {
        u32 mType = CommandRenderTarget;
        ID3D10RenderTargetView* mpView[8] = {};
        u32 mViewNum = 0;
        u32 mSampleCount = 1;
        s32 mColourFormat = -1;
        u32 mWidth = 0, mHeight = 0;
        s32 mDepthFormat = -1;
        u32 mHalfSize = 0;
    };

    /// The depth format of a target change that names none.
    static constexpr s32 kDefaultDepthFormat = 45;

    /// Up to four viewports; false (nothing changed) for more.
    bool setViewports(u32 count, const Rect* rects);
