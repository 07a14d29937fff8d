// "Save Log": the shader log of the combinations whose shaders exist on the device, written by both
// renderers (each gives the widest column its combination word holds).
#include "ZeFile.h"
#include "cShaderLog.h"
#include "cTransTechnique.h"
#include "sRender.h"
#include "sShader.h"

bool sRender::saveShaderLog() {
    sShader* shader = sShader::spInstance;
    char path[ZeFile::kPathMax];
    cShaderLog::makePath(path, sizeof(path));
    if (!shader)
        return false;
    using T = cTrans::Technique;
    // Every (technique, row, column) whose vertex and pixel shaders exist on the device.
    return cShaderLog::save(path, [shader](const cShaderLog::Emit& emit) {
        for (u32 t = 0; t < shader->getTechniqueNum(); ++t) {
            const T* technique = shader->getTechniqueHandle(t);
            const u32 columns = technique ? technique->getPipelineNum() : 0;
            const u32 rows = columns ? technique->getCombinationNum() / columns : 0;
            for (u32 row = 0; row < rows && row < 256; ++row) {
                for (u32 column = 0; column < columns && column < kShaderLogColumnMax; ++column) {
                    const u32 word = technique->getCombination(row * columns + column);
                    const T::Shader* vertex = technique->getShader(T::StageVertex, word);
                    const T::Shader* pixel = technique->getShader(T::StagePixel, word);
                    if (vertex && pixel && vertex->mpDevice && pixel->mpDevice)
                        emit(shader->getTechniqueDesc(t).mID, row | column << 8);
                }
            }
        }
    });
}
