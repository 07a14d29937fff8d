// The parameter and technique records and the record lookups of the shader system, declared inside the
// sShader class of each program (both keep the same interface over their own tables).
    class ParameterDesc : public ZeObject {
        ZE_CLASS(ParameterDesc, ZeObject)
    public:
        ParameterDesc() = default;
        ~ParameterDesc() override;
        void registerProperties(ZePropertyList& list) override;

        u32 getType() const { return mType; }
        u32 getCount() const { return mCount; }
        // The sampler properties: each setter writes only its own bits of the descriptor.
        u32 getAddressU() const { return field(0, 0, 4); }
        void setAddressU(u32 value) { setField(0, 0, 4, value); }
        u32 getAddressV() const { return field(0, 4, 4); }
        void setAddressV(u32 value) { setField(0, 4, 4, value); }
        u32 getAddressW() const { return field(0, 8, 4); }
        void setAddressW(u32 value) { setField(0, 8, 4, value); }
        u32 getBorderColor() const { return field(2, 0, 32); }
        void setBorderColor(u32 value) { setField(2, 0, 32, value); }
        u32 getMaxMipLevel() const { return field(0, 12, 4); }
        void setMaxMipLevel(u32 value) { setField(0, 12, 4, value); }
        u32 getMinMipLevel() const { return field(0, 16, 4); }
        void setMinMipLevel(u32 value) { setField(0, 16, 4, value); }
        /// Stored minus one.
        u32 getMaxAnisotropy() const { return field(0, 20, 4) + 1; }
        void setMaxAnisotropy(u32 value) { setField(0, 20, 4, value - 1); }
        f32 getMipLodBias() const;
        void setMipLodBias(f32 bias);
        u32 getMinFilter() const { return field(0, 27, 3); }
        void setMinFilter(u32 value) { setField(0, 27, 3, value); }
        u32 getMagFilter() const { return field(0, 24, 3); }
        void setMagFilter(u32 value) { setField(0, 24, 3, value); }
        u32 getMipFilter() const { return field(1, 0, 3); }
        void setMipFilter(u32 value) { setField(1, 0, 3, value); }
        bool getBool() const { return mValue != 0; }
        void setBool(bool value) { mValue = value ? 1 : 0; }
        s32 getInt() const { return s32(mValue); }
        void setInt(s32 value) { mValue = uintptr_t(u32(value)); }
        f32 getFloat() const;
        void setFloat(f32 value);

        const char* mpName = nullptr;  // not owned; null until asked for by name
        u32 mID = 0;                   // name hash
        u8 mType = TypeNone;
        u8 mCount = 0;         // register count
        u8 mSamplerIndex = 0;  // its sampler descriptor (samplers)
        uintptr_t mValue = 0;  // the default value word

    private:
        u32 field(u32 word, u32 shift, u32 bits) const;
        void setField(u32 word, u32 shift, u32 bits, u32 value);
    };

    class TechniqueDesc : public ZeObject {
        ZE_CLASS(TechniqueDesc, ZeObject)
    public:
        TechniqueDesc() = default;
        void registerProperties(ZePropertyList& list) override;

        bool isUsed() const;
        u32 getPassNum() const;
        u32 getPipelineNum() const;
        u32 getPixelShaderNum() const;
        u32 getVertexShaderNum() const;
        /// Pass 0 of the shown pipeline names both a vertex and a pixel shader.
        bool isEnabled() const;
        /// The name of option `option`'s value in the shown pipeline; empty when there is none.
        const char* getOptionValueName(u32 option) const;
        u32 getShownPipeline() const { return sPipeLine; }
        void setShownPipeline(u32 pipeline) { sPipeLine = pipeline; }

        const char* mpName = nullptr;  // not owned
        u32 mID = 0;

    private:
        cTrans::Technique* handle() const;

        static u32 sPipeLine;  // "mPipeLine": the pipeline every technique record shows
    };

    // The object table: rows of 21 blocks of four 4 × 3 joint matrices in three buffers (current, previous,
    // spare), rotated each frame.
    static constexpr u32 kSysTextureNum = 6;
    /// The system textures by slot.
    enum SysTexture : u32 { SysWhite, SysFlatNormal, SysBlack, SysEnvCube, SysFont, SysNoise };
    static constexpr u32 kDeclNum = 16;
    static constexpr u32 kOcclusionProbeMax = 256;  // texels of the occlusion texture
    static constexpr u32 kUnitSphereVertexNum = 1536;
    static constexpr u32 kObjectRowNum = 512;
    static constexpr u32 kObjectRowBytes = 4096;   // 256 texels of four floats
    static constexpr u32 kObjectBlockBytes = 192;  // four 4 × 3 matrices
    static constexpr u32 kObjectBlockNum = 21;
    static constexpr u32 kObjectNoSpan = 0xFFFFFFFF;
    /// A span of (n + 3) / 4 blocks (85 matrices take a whole row) in the first row with room: row |
    /// first block << 12 | blocks << 24; kObjectNoSpan when none fits.
    u32 allocObjectSpan(u32 matrixNum);
    void freeObjectSpan(u32 span);
    /// Where the span's matrices go this frame; null for no span, outside a frame, or the second time.
    void* getObjectSpan(u32 span);
    u32 getObjectRowMask(u32 row) const { return mObjectRowMask[row]; }
    /// The table of a role: 0 current, 1 previous, 2 spare.
    const f32* getObjectBuffer(u32 role) const { return mpObjectBuffer[role]; }
    bool isObjectFrameOpen() const { return mpObjectWrite != nullptr; }

    /// Binds the scene and sub-scene defaults into a context's new render state: "gCvTestParam" when it
    /// differs, the environment map, "gCvLDR2Mapping" by the HDR level, the probe counter, "gCvFogPlane".
    virtual void bindDefaults(cTrans& trans);

    /// The "TextureDetail" setting (0 high, 1 medium, 2 low) for a texture about to load.
    virtual u32 getTextureDetail(const char* path) const;

    /// The shader package `path` ("system\cvshader\CvLightShaft"), loaded at once with a reference for the
    /// caller. Null when the program's data folder has no package of this renderer by that name: the debug
    /// output says so the first time, later calls give null at once, and the caller draws without it.
    rShader* loadPackage(const char* path);

    /// Sum of the hash-table entries selected by each character and the next one, without case.
    static u32 hashName(const char* name);
    /// The index of the record with this hash; a new record when there is none.
    u32 findTechnique(u32 hash);
    /// As findTechnique; the first name pointer given is kept (the caller keeps the text alive).
    u32 getTechnique(const char* name);
    /// An existing record is returned unchanged whatever type and count are asked.
    u32 findParameter(u32 hash, u32 type, u32 count);
    u32 getParameter(const char* name, u32 type, u32 count);
    /// The index of an existing record, or -1; nothing is created.
    s32 lookupTechnique(u32 hash) const;
    s32 lookupParameter(u32 hash) const;

    u32 getTechniqueNum() const { return mTechniqueNum; }
    u32 getParameterNum() const { return mParameterNum; }
    u32 getSamplerNum() const { return mSamplerNum; }
    TechniqueDesc& getTechniqueDesc(u32 index) { return mTechnique[index]; }
    ParameterDesc& getParameterDesc(u32 index) { return mParameter[index]; }
    const ParameterDesc& getParameterDesc(u32 index) const { return mParameter[index]; }
    SamplerDesc& getSamplerDesc(u32 index) { return mSampler[index]; }
    /// The loaded technique of an index; null while no package defines it.
    cTrans::Technique* getTechniqueHandle(u32 index) const { return mpTechniqueHandle[index]; }
    void setTechniqueHandle(u32 index, cTrans::Technique* technique) { mpTechniqueHandle[index] = technique; }
    const TechniqueDesc* getTechniqueRecord(u32 index) const { return &mTechnique[index]; }
    const ParameterDesc* getParameterRecord(u32 index) const { return &mParameter[index]; }

    /// A new descriptor with the default words; its index.
    u32 newSamplerDesc();
    /// The start-up configuration of the predefined samplers, with `bias` on the surface samplers.
    void setSamplerBias(f32 bias);
    /// The "TextureFilter" setting: the albedo and normal samplers' filters by the choice (0 to 4).
    void setTextureFilter(u32 value);
    u32 getTextureFilter() const { return mTextureFilter; }
    /// The "TextureDetail" setting: 0 high, 1 medium, 2 low.
    void setTextureDetail(u32 detail) { mTextureDetail = detail; }
    /// The clear colour of every viewport drawn without a target of its own (attribute bit 0); the game's
    /// current clear colour is kept.
    void setClearColor(u32 colour);
    /// The last colour `setClearColor` was given.
    u32 getClearColor() const { return mClearColor; }

    /// The HDR mapping: (curve, derived value, range, 0.5) and the fixed (0.01, 198, 2, 1).
    const ZeVector4& getHDRMapping(u32 index) const { return mHDRMapping[index]; }
    const ZeVector4& getTestParam() const { return mTestParam; }
    void setTestParam(const ZeVector4& value) { mTestParam = value; }
    u32 getLightCount(u32 index) const { return mLightCount[index]; }
    /// The "Lighting" level: 2 when the full-light limit is 4 or more, 1 for 2 or 3, else 0.
    u32 getLighting() const;
    u32 getTextureDetailSetting() const { return mTextureDetail; }
    u32 getShadowQuality() const { return mShadowQuality; }
    void setShadowQuality(u32 quality) { mShadowQuality = quality; }
    u32 getShadowResolution() const { return mShadowResolution; }
    void setShadowResolution(u32 resolution) { mShadowResolution = resolution; }
    u32 getObjectDetail() const { return mObjectDetail; }
    void setObjectDetail(u32 value) { mObjectDetail = value; }
    u32 getMotionBlurQuality() const { return mMotionBlurQuality; }
    void setMotionBlurQuality(u32 value) { mMotionBlurQuality = value; }
    u32 getFilterQuality() const { return mFilterQuality; }
    void setFilterQuality(u32 value) { mFilterQuality = value; }
    u32 getFurQuality() const { return mFurQuality; }
    void setFurQuality(u32 value) { mFurQuality = value; }

    // The standard resources.
    /// The start-up texture paths of the six system-texture slots.
    static const char* const kSysTexturePath[kSysTextureNum];
    rTexture* getSysTexture(u32 index) const {
        return index < kSysTextureNum ? mpSysTexture[index] : nullptr;
    }
    /// Slot `index` (0 to 5) holds `texture`, or its start-up texture again for null; the new reference is
    /// taken before the old one goes. Higher indices change nothing.
    void setSysTexture(rTexture* texture, u32 index);
    /// Standard vertex declaration `index` (0 to 15).
    cTrans::VertexDecl* getDecl(u32 index) const { return index < kDeclNum ? mpDecl[index] : nullptr; }
    /// Four 24-byte vertices over the clip space, a triangle strip in the layout of declaration 3.
    cTrans::VertexBuffer* getScreenQuad() const { return mpScreenQuad; }
    /// 1,536 vertices on the unit sphere (a triangle list) in the layout of declaration 13.
    cTrans::VertexBuffer* getUnitSphere() const { return mpUnitSphere; }
    cTrans::Texture* getBlackFp32Tex() const { return mpBlackFp32Tex; }
    cTrans::Texture* getOcclusionTex() const { return mpOcclusionTex; }

private:
    /// The start-up texture of a slot, loaded at once; null without a resource manager or on failure.
    static rTexture* loadSysTexture(u32 index);
    /// "SysTexture" and "mpEnvTexture" accessors: resources of other classes are not taken.
    cResource* getSysTextureEntry(u32 index) const;
    void setSysTextureEntry(cResource* resource, u32 index);
    cResource* getEnvTextureEntry(u32) const { return nullptr; }
    void setEnvTextureEntry(cResource* resource, u32 index);
    u32 getSysTextureNum() const { return kSysTextureNum; }
    u32 getEnvTextureNum() const { return 1; }
    /// A new record of a full table ends the program with the table's name.
    static void checkRoom(u32 num, u32 max, const char* table);
    /// The predefined techniques and parameters ("gCvClipPlane" only where the program has it).
    void registerPredefined();
    /// Below 224 MiB of video memory, texture detail starts at 2 and shadow resolution at 0.
    void applyVideoMemory(u32 videoMemory);
    /// The property pages both programs show: the HDR mapping and the records first, the tests last.
    void registerRecordPages(ZePropertyList& list);
    void registerTestPage(ZePropertyList& list);
    /// "mpEnvTexture", "Common Texture" (the system-texture slots) and "System Texture".
    void registerTexturePages(ZePropertyList& list);
    f32 getLDR2Curve() const { return mHDRMapping[0].x; }
    void setLDR2Curve(f32 value) { mHDRMapping[0].x = value; }
    f32 getLDR2Range() const { return mHDRMapping[0].z; }
    void setLDR2Range(f32 value) { mHDRMapping[0].z = value; }
    /// The nine graphics settings items of the settings store.
    void registerItems();
    /// The three zeroed 2 MiB table buffers, and their release.
    void allocObjectBuffers();
    void freeObjectBuffers();
    /// While the main system is paused (and not stepping a frame) or the camera is, the table keeps its
    /// previous frame.
    static bool isObjectTablePaused();
    /// The roles of a frame start: paused, the current and the spare trade places; otherwise the spare
    /// becomes current, the current previous and the previous spare.
    template <class T>
    static void rotateObjectRoles(T (&roles)[3], bool paused) {
        T spare = roles[2];
        if (paused) {
            roles[2] = roles[0];
        } else {
            roles[2] = roles[1];
            roles[1] = roles[0];
        }
        roles[0] = spare;
    }
    /// Rotates the buffers and opens the frame with no span written.
    void openObjectFrame(bool paused);
    /// Blends every occupied row of the current buffer toward the previous one by the camera's world-blur
    /// factor.
    void blendObjectRows();
    void closeObjectFrame();
    /// The fog of the camera system's first viewport.
    ZeVector4 getFogColor() const;
    f32 getFogStart() const;
    f32 getFogEnd() const;
    void setFogColor(const ZeVector4& colour);
    void setFogStart(f32 start);
    void setFogEnd(f32 end);

    ParameterDesc mParameter[kParameterMax];
    TechniqueDesc mTechnique[kTechniqueMax];
    cTrans::Technique* mpTechniqueHandle[kTechniqueMax] = {};
    SamplerDesc mSampler[kSamplerMax];
    ZeVector4 mHDRMapping[2] = {{0.01f, 0.0f, 2.0f, 0.5f}, {0.01f, 198.0f, 2.0f, 1.0f}};
    u32 mParameterNum = 0;
    u32 mTechniqueNum = 0;
    u32 mSamplerNum = 0;
    s32 mDebugView = -1;
    ZeVector4 mTestParam;
    u8 mDisableBaseMap = 0, mDisableNormalMap = 0, mDisableMaskMap = 0, mDisableLightMap = 0,
       mDisableShadowMap = 0, mDisableEnvMap = 0, mDisableAmbientOccMap = 0;
    u8 mShowOcclusionSphere = 0;
    // Graphics settings.
    u32 mTextureFilter = 2;
    u32 mClearColor = 0xFF000000;  // 0xAARRGGBB
    u32 mTextureDetail = 0;
    u32 mShadowQuality = 2;
    u32 mShadowResolution = 1;
    u32 mLightCount[2] = {4, 4};  // full and simple lights
    u32 mObjectDetail = 1;
    u32 mMotionBlurQuality = 1;
    u32 mFilterQuality = 1;
    u32 mFurQuality = 0;
    // The object table.
    f32* mpObjectBuffer[3] = {};
    u32 mObjectWritten[kObjectRowNum] = {};
    u32 mObjectRowMask[kObjectRowNum] = {};  // occupied blocks of each row
    u8* mpObjectWrite = nullptr;             // the open frame's current buffer; null outside a frame
    const u8* mpObjectRead = nullptr;        // the open frame's previous buffer
    u32 mObjectStride = 0;                   // 4,096 while a frame is open

    // The packages found missing, by name hash; past the last slot a missing one is looked for every time.
    static constexpr u32 kMissingPackageMax = 16;
    u32 mMissingPackage[kMissingPackageMax] = {};
    u32 mMissingPackageNum = 0;

    // The standard resources.
    rTexture* mpSysTexture[kSysTextureNum] = {};
    cTrans::VertexDecl* mpDecl[kDeclNum] = {};
    cTrans::VertexBuffer* mpUnitSphere = nullptr;
    cTrans::VertexBuffer* mpScreenQuad = nullptr;
    cTrans::Texture* mpOcclusionTex = nullptr;
    cTrans::Texture* mpBlackFp32Tex = nullptr;

public:
