#pragma once
// A compiled shader package of the Direct3D 9 program ("bfx", version 5): techniques with their shaders'
// byte code, the tables that pick the shaders of every pass and pipeline, and the parameters the shaders
// read by register. Loading merges them into the shader system by name hash.
#include "cResource.h"
#include "cShaderPackageReaderDx9.h"
#include "cTrans.h"

class cShaderPackageWriterDx9;

class rShader : public cResource {
    ZE_CLASS(rShader, cResource)
public:
    using TechniqueRecord = cShaderPackageReaderDx9::TechniqueRecord;

    rShader();
    ~rShader() override;

    void registerProperties(ZePropertyList& list) override;
    const char* getExtension() const override { return "bfx"; }
    /// Reads and checks the whole package before anything is registered: false, with the byte offset in
    /// the debug line, for another magic or version, a table or block past the file, anything a technique
    /// block names outside itself, or more names than the shader system's tables hold.
    bool load(ZeStream& stream) override;
    /// Writes the package back through the package writer.
    bool save(ZeStream& stream) override;
    /// Clears the shader system's slots that still hold this package's techniques and lets them go.
    void unload() override;

    u32 getTechniqueNum() const { return mTechniqueNum; }
    const TechniqueRecord& getTechniqueRecord(u32 index) const { return mpTechnique[index]; }
    cTrans::Technique* getTechniqueHandle(u32 index) const { return mppHandle[index]; }
    /// The loaded package as the writer describes it.
    void describe(cShaderPackageWriterDx9& writer) const;

private:
    u32 mTechniqueNum = 0;
    TechniqueRecord* mpTechnique = nullptr;   // the directory, from the "Resource" heap
    cTrans::Technique** mppHandle = nullptr;  // one per record
};
