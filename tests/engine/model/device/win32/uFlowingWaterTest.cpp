// The flowing water's records over a test model: the sphere and box tests, the strips merged where the
// primitives follow on, the pass by vertex kind and the flow clock.
#include "uFlowingWater.h"
#include "ModelUnitTestSupport.h"
#include "ZeProperty.h"
#include "cTransTechnique.h"
#include "sCamera.h"
#include "sShaderNames.h"
#include "uFreeCamera.h"

#include <memory>
#include <vector>

namespace {

/// Three rigid primitives of four indices each that batch together, each with a 20-unit box at x = 0, 100
/// and 200 (the middle one moved to `middleX`), in front of a camera at z = 500 looking down -z; the last
/// of vertex kind 3.
ModelDesc flowModel(f32 middleX) {
    ModelDesc d;
    const u32 technique = sShader::hashName("tCvMaterialStandard");
    // The material carries the vertex kind and the kind picks the pass: a run ending on kind 2 is
    // expected in pass 0, one ending on kind 3 in pass 1.
    d.mMaterials = {modelMaterial(technique, 0, 2), modelMaterial(technique, 0, 3)};
    // The ranges follow on without a gap, which lets neighbours merge: primitive 1 takes indices 4
    // to 7, primitive 2 starts at index 8. Each owns one bound record, pushed in the same order.
    for (u32 p = 0; p < 3; ++p) {
        d.mPrimitives.push_back(
            modelPrimitive(u16(p), p == 2 ? 1 : 0, 4 * p, 4, u16(4 * p), u16(4 * p + 3), 1));
        cModelData::Bound bound = {};
        const f32 x = p == 1 ? middleX : 100.0f * f32(p);
        bound.mMin[0] = x - 10.0f;
        bound.mMax[0] = x + 10.0f;
        bound.mMin[1] = bound.mMin[2] = -10.0f;
        bound.mMax[1] = bound.mMax[2] = 10.0f;
        d.mBounds.push_back(bound);
    }
    d.mVertex[0].assign(12 * 32, 0);
    d.mIndices.assign(12, 0);
    d.mVertexNum = 12;
    // Wide enough that the whole-model sphere test passes, so the boxes of the primitives decide
    // what is drawn.
    d.mSphere[3] = 100000.0f;
    return d;
}

}  // namespace

class FlowingWaterTest : public ModelUnitTest {
protected:
    void SetUp() override {
        ModelUnitTest::SetUp();
        mCameras = std::make_unique<sCamera>();
        mCameras->setCamera(0, &mEye);
        mWater.reset(static_cast<uFlowingWater*>(ZeClassInfo::findByName("uFlowingWater")->create()));
    }
    // Members are destroyed in reverse order of declaration, which would take mEye away before
    // mCameras, which was given its address. Resetting the water and then the cameras here avoids
    // that.
    void TearDown() override {
        mWater.reset();
        mCameras.reset();
        ModelUnitTest::TearDown();
    }
    /// A main scene seen from (0, 0, 500) down -z.
    cTrans& scene() {
        // Clearing the buffer wipes the records of the scene before, so runs() has to be read
        // before scene() is called again.
        mMemory.assign(0x10000, 0);
        mTrans.setCommandMemory(mMemory.data(), u32(mMemory.size()), mMemory.data(), nullptr, nullptr, 0, 0,
                                nullptr, nullptr, 0, 0);
        mTrans.resetScene(2, 0);
        ZeMatrix view, proj;
        view.setLookAt({0.0f, 0.0f, 500.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
        // A right-angle field of view: at z = 0, 500 units from the eye, the view reaches 500 to
        // each side. Boxes at x = 0, 100 and 200 are inside, one at 100000 is not.
        proj.setPerspective(10.0f, 100000.0f, 1.5707964f, 1.0f);
        mTrans.setCamera(view, proj, {0, 0, 640, 480});
        return mTrans;
    }
    struct Run {
        u32 mStartIndex, mIndexNum;
        s32 mPass;
        bool operator==(const Run&) const = default;
    };
    // Reads the queued draws back in tag order and skips records of other types. The index count
    // is what lies above the low 8 bits of mTopologyCount.
    std::vector<Run> runs() const {
        std::vector<Run> out;
        const cTrans::Technique* technique = mpShader->getTechniqueHandle(mWater->getTechnique());
        for (u32 i = 0; i < mTrans.getTagNum(); ++i) {
            const auto* draw = static_cast<const cTrans::DrawRecord*>(mTrans.getRecord(mTrans.getItems()[i]));
            if (draw->mType != cTrans::CommandDrawIndexed)
                continue;
            s32 pass = -1;
            // A pass is recognised by the shader combination of its first pipeline. Without a
            // match, or without a technique, the pass stays -1 and the comparison with the
            // expected runs fails.
            for (u32 p = 0; technique && p < technique->getPassNum(); ++p) {
                if (technique->getCombination(p * technique->getPipelineNum()) ==
                    draw->mpShader->mCombination)
                    pass = s32(p);
            }
            out.push_back({draw->mStartIndex, draw->mTopologyCount >> 8, pass});
        }
        return out;
    }

    std::unique_ptr<sCamera> mCameras;
    uFreeCamera mEye;
    struct Delete {
        void operator()(cUnit* unit) const { delete unit; }
    };
    std::unique_ptr<uFlowingWater, Delete> mWater;
    cTrans mTrans;
    std::vector<u8> mMemory;
};

TEST_F(FlowingWaterTest, visiblePrimitivesThatFollowOnAreOneStrip) {
    ASSERT_NE(mWater, nullptr) << "made by its class record";
    EXPECT_EQ(ZeClassInfo::findByName("uFlowingWater")->getParent(), ZeClassInfo::findByName("uWater"));
    EXPECT_EQ(mWater->mIsReady, 0);
    ASSERT_NE(mWater->getShader(), nullptr);
    ASSERT_NE(mWater->getNormalMap(), nullptr) << "the normal map loaded at once";
    // Start index, index count, pass. With the middle primitive gone, indices 4 to 7 are missing,
    // so the strip splits: primitive 0 alone in its own pass 0, primitive 2 from index 8 in pass
    // 1.
    struct Case {
        const char* mWhat;
        f32 mMiddleX;
        std::vector<Run> mRuns;
    } const cases[] = {
        {"all three visible", 100.0f, {{0, 12, 1}}},
        {"the middle one out of view", 100000.0f, {{0, 4, 0}, {8, 4, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        rModel* model =
            loadModel(c.mMiddleX > 1000.0f ? "model\\hidden" : "model\\joined", flowModel(c.mMiddleX));
        ASSERT_NE(model, nullptr);
        mWater->setModel(model);
        model->release();
        mWater->move();
        mWater->draw(&scene());
        EXPECT_EQ(runs(), c.mRuns) << "the run takes the state of its last primitive";
    }
    // Outside the main scene, or without a model, nothing.
    cTrans& trans = scene();
    // The model still set is the one that has just given two runs, so the pass kind alone accounts
    // for the empty result.
    trans.getBlock().setPassKind(cTrans::Block::PassReflection);
    mWater->draw(&trans);
    EXPECT_TRUE(runs().empty());
    mWater->setModel(nullptr);
    mWater->draw(&scene());
    EXPECT_TRUE(runs().empty());
}

TEST_F(FlowingWaterTest, theSphereTestPassesAroundTheCameraAndTheClockWraps) {
    ModelDesc d = flowModel(100.0f);
    // The camera at (0, 0, 500) is about 5025 from this centre, within the radius of 6000,
    // although the centre itself lies outside the view.
    d.mSphere[0] = 5000.0f;  // far to the side, but wide enough to hold the camera
    d.mSphere[3] = 6000.0f;
    rModel* model = loadModel("model\\around", d);
    mWater->setModel(model);
    model->release();
    mWater->move();
    mWater->draw(&scene());
    EXPECT_EQ(runs().size(), 1u);
    mWater->mPos = {0.0f, 0.0f, 20000.0f};  // the sphere behind the camera
    mWater->move();
    mWater->draw(&scene());
    EXPECT_TRUE(runs().empty());

    mWater->mFlowSpeed = 30.0f;
    mWater->mFlowTimer = 0.0f;
    for (u32 i = 0; i < 4; ++i)
        mWater->move();
    EXPECT_NEAR(mWater->mFlowTimer, 20.0f, 1e-4f) << "120 wrapped at 100";
    mWater->mWaveHeight = 0.0f;
    // The unit still stands at z = 20000, out of view; what is checked here is the height
    // parameter, not a queued strip.
    mWater->draw(&scene());
    const ZeVector4* height =
        reinterpret_cast<const ZeVector4*>(mTrans.getSlot(mWater->getParam(uFlowingWater::ParamHeight)));
    ASSERT_NE(height, nullptr);
    EXPECT_EQ(height->x + height->y + height->z + height->w, 0.0f) << "no wave height";
}

TEST_F(FlowingWaterTest, aModelWithoutPrimitivesOrWithStridesOfZeroIsSurvived) {
    ModelDesc empty = flowModel(100.0f);
    empty.mPrimitives.clear();
    empty.mBounds.clear();
    ModelDesc flat = flowModel(100.0f);
    // The strides are zeroed alike on all three primitives, so they still match one another and
    // merge into one run.
    for (cModelData::Primitive& primitive : flat.mPrimitives)
        primitive.mStride[0] = primitive.mStride[1] = 0;
    struct Case {
        const char* mWhat;
        const char* mName;
        const ModelDesc& mDesc;
        size_t mRuns;
    } const cases[] = {
        {"no primitives", "model\\empty", empty, 0},
        {"strides of 0", "model\\flat", flat, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        rModel* model = loadModel(c.mName, c.mDesc);
        mWater->setModel(model);
        if (model)
            model->release();
        mWater->move();
        mWater->draw(&scene());
        EXPECT_EQ(runs().size(), c.mRuns);
    }
}
