#pragma once
// A technique of a loaded Direct3D 9 shader package: an element of the renderer that owns the package's
// blocks of the technique and the device shaders made from them.
#include "cTechniqueBlocks.h"
#include "cTransElement.h"

class cTrans::Technique : public cTrans::Element, public cTechniqueBlocks {
    ZE_CLASS(cTrans::Technique, cTrans::Element)
public:
    Technique() = default;
    ~Technique() override;

    /// The device shader of a stage's shader, made on first use; null when the device refuses it.
    void* getDeviceShader(Stage stage, u32 index);

private:
    /// Releases the device shaders.
    void releaseShaders();
};
