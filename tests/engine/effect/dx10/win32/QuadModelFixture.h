#pragma once
// Model particles recorded on the device: a context seen from (0, 0, -10) and a one-quad model with a base
// texture.
#include "ModelUnitTestSupport.h"

namespace effect_test {

class QuadModelTest : public ModelContextTest {
protected:
    /// The camera at (0, 0, -10) on a 64 x 64 viewport, and the model "effect\quad": one quad of material
    /// "tCvMaterialStandard" over "texture\base".
    void writeQuadScene() {
        ZeMatrix view = ZeMatrix::identity();
        view.m[3][2] = 10.0f;
        mTrans.setCamera(view, ZeMatrix::identity(), {0, 0, 64, 64});
        mTrans.getBlock().mDepthScale = 1.0f;
        writeTexture("texture\\base", 0xFF);
        ModelDesc d;
        d.mTextures = {"texture\\base"};
        d.mMaterials.push_back(modelMaterial(sShader::hashName("tCvMaterialStandard"), 2, 2, {1}));
        d.mPrimitives.push_back(modelPrimitive(0, 0, 0, 4, 0, 3));
        d.mVertex[0].assign(4 * 32, 0);
        d.mIndices = {0, 1, 2, 3};
        d.mVertexNum = 4;
        writeFile("effect\\quad", "mod", buildModel(d));
    }
};

}  // namespace effect_test
