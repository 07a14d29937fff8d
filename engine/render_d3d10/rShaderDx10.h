#pragma once
// A compiled shader package of the Direct3D 10 program ("bfx"): techniques with their shaders' byte code, the
// tables that pick the shaders of every pass and pipeline, and the constant buffers and parameters those
// shaders read. Loading merges them into the shader system by name hash.
#include "cResource.h"
#include "cShaderPackageReader.h"
#include "cTrans.h"

class cShaderPackageWriter;

class rShader : public cResource {
    ZE_CLASS(rShader, cResource)
public:
    /// A technique record as the file holds it; its handle lives in the resource's side table.
    using TechniqueRecord = cShaderPackageReader::TechniqueRecord;

    rShader();
    ~rShader() override;

    void registerProperties(ZePropertyList& list) override;
    const char* getExtension() const override { return "bfx"; }
    /// Reads and checks the whole package before anything is registered: false for another magic or
    /// version, a count the tables cannot take, or any offset, size or index outside what it names.
    bool load(ZeStream& stream) override;
    /// Writes the package back through the package writer.
    bool save(ZeStream& stream) override;
    /// Clears the shader system's slots that still hold this package's techniques and lets them go.
    void unload() override;

    u32 getTechniqueNum() const { return mTechniqueNum; }
    const TechniqueRecord& getTechniqueRecord(u32 index) const { return mpTechnique[index]; }
    cTrans::Technique* getTechniqueHandle(u32 index) const { return mppHandle[index]; }
    /// The loaded package as the writer describes it.
    void describe(cShaderPackageWriter& writer) const;

private:
    u32 mTechniqueNum = 0;
    TechniqueRecord* mpTechnique = nullptr;   // from the "Resource" heap
    cTrans::Technique** mppHandle = nullptr;  // one per record
};
