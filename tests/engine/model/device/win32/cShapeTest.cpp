/*
 * Checks how the shape blender mixes key weights over time, manages the textures it blends into
 * and records its blend draws. The tests build shape and weight resources in memory, hand them to
 * a blender and call update(), which computes the key weights and swaps the double-buffered
 * textures. They then read the weights back, or call blend() and walk the recorded commands in
 * order. The fixture supplies the device, the shader system and a recording context over memory it
 * owns. The last test leaves the blender out, draws with the blend shaders on the device and
 * compares the pixels with sums computed here.
 */
#include "cShape.h"
#include "ModelTestSupport.h"
#include "RenderTestData.h"
#include "RenderTestDevice.h"
#include "ShapeBuilder.h"
#include "ZeProperty.h"
#include "cTransTechnique.h"
#include "cTransTexture.h"
#include "rShader.h"
#include "rShape.h"
#include "rShapeWeight.h"
#include "sShader.h"
#include "sShaderNames.h"

#include <fstream>
#include <iterator>

namespace {

using W = WeightDesc;

/// `keyNum` curves, key k constant at `value` + k from frame 0, over `frameNum` frames.
rShapeWeight* constantWeights(u32 keyNum, f32 value, u32 frameNum = 10) {
    WeightDesc d;
    d.mFrameNum = frameNum;
    // The highest key id, not a count: two keys have ids 0 and 1, so this is 1. `keyNum` must be
    // at least 1, or the subtraction wraps.
    d.mLastId = keyNum - 1;
    for (u32 k = 0; k < keyNum; ++k) {
        d.mIds.push_back(s32(k));
        // A single step key holds its value over the whole range: with `value` 4, key 0 stays at 4
        // and key 1 at 5.
        d.addCurve(0.0f).mKeys = {W::key(0, kZeKeyStep, value + f32(k))};
    }
    // The caller owns the reference the new resource starts with and must release() it. A failed
    // load is reported, but the resource is still returned.
    auto* weight = new rShapeWeight();
    EXPECT_TRUE(loadBytes(*weight, buildWeight(d)));
    return weight;
}

/// One curve per key rising linearly: the weight at frame f is f / 10.
rShapeWeight* rampWeights(u32 keyNum) {
    WeightDesc d;
    d.mFrameNum = 10;
    d.mLastId = keyNum - 1;
    for (u32 k = 0; k < keyNum; ++k) {
        d.mIds.push_back(s32(k));
        // All keys share the same curve, so the weight of any key tells at which frame the blender
        // sampled.
        d.addCurve(0.0f).mKeys = {W::key(0, kZeKeyLinear, 0.0f), W::key(10, kZeKeyLinear, 1.0f)};
    }
    auto* weight = new rShapeWeight();
    EXPECT_TRUE(loadBytes(*weight, buildWeight(d)));
    return weight;
}

// Fixture whose context() hands `mTrans` raw pointers into the three memory vectors, so nothing
// may resize them while records are still being read.
class ShapeBlender : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        share(640, 480);
        // Created once the device is shared and deleted before the base class tears down, the
        // reverse of the order of creation.
        mpShader = new sShader();
    }
    void TearDown() override {
        // Stays null in tests that do not call loadPackage(); deleting null does nothing.
        delete mpPackage;
        delete mpShader;
        RenderTest::TearDown();
    }

    /// Targets of the given parts and sizes, each with `keysPerTarget` float keys whose texels are all
    /// key number + 1.
    rShape* makeShape(const std::vector<std::pair<u16, u16>>& partsAndSizes, u32 keysPerTarget) {
        ShapeDesc d;
        for (const auto& [part, size] : partsAndSizes) {
            const u16 target = u16(d.mTargets.size());
            // Keys are numbered through the whole shape, so the key count so far is the index of
            // this target's first key. Two targets of two keys start at keys 0 and 2, and their
            // texels hold 1, 2, 3 and 4.
            d.addTarget(part, size, size, u16(keysPerTarget), u16(d.mKeys.size()));
            for (u32 k = 0; k < keysPerTarget; ++k)
                d.addKey(target, DXGI_FORMAT_R32G32B32A32_FLOAT,
                         floatTexels(std::vector<f32>(4u * size * size, f32(d.mKeys.size() + 1))));
        }
        // The test owns this reference and releases it at its end; a blender given the shape takes
        // another.
        auto* shape = new rShape();
        EXPECT_TRUE(loadBytes(*shape, buildShape(d)));
        return shape;
    }
    /// The engine's package, whose "tCvShapeBlend" the blend pass records.
    void loadPackage() {
        std::ifstream file(std::string("Z:") + HV_DATA_FOLDER + "/nativePC/system/shader10.bfx",
                           std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        mpPackage = new rShader();
        // A fatal assertion leaves only this helper, and the calling test runs on. That is why the
        // callers also assert that the technique handle is not null.
        ASSERT_TRUE(loadBytes(*mpPackage, bytes));
    }
    /// The recording context over command memory of its own, in a scene of phase 2.
    cTrans& context() {
        // Each call clears the memory again and resets the scene, so a test calls this once and
        // keeps the returned reference. The size passed for the indices counts u16 elements, while
        // the other two count bytes.
        mMemory.assign(0x40000, 0);
        mVertices.assign(0x4000, 0);
        mIndices.assign(0x100, 0);
        mTrans.setCommandMemory(mMemory.data(), u32(mMemory.size()), mMemory.data(), nullptr,
                                mVertices.data(), 0, u32(mVertices.size()), nullptr, mIndices.data(), 0,
                                u32(mIndices.size()));
        mTrans.resetScene(2, 0);
        return mTrans;
    }
    template <class T>
    const T& record(u32 item) const {
        // `item` is a position in recording order. The cast is unchecked: `T` has to match the
        // record's mType, which the callers compare right after fetching it.
        return *static_cast<const T*>(mTrans.getRecord(mTrans.getItems()[item]));
    }
    /// The value a draw's shader record holds for a parameter its pixel shader binds; 0 when none.
    static uintptr_t pixelValue(const cTrans::ShaderRecord& shaders, u32 parameter) {
        using T = cTrans::Technique;
        const T::Shader* vertex = shaders.mpTechnique->getShader(T::StageVertex, shaders.mCombination);
        const T::Shader* pixel = shaders.mpTechnique->getShader(T::StagePixel, shaders.mCombination);
        // The values of the vertex shader's bindings come first in mpValue and those of the pixel
        // shader follow. With two vertex bindings, pixel binding 1 is found at mpValue[3].
        const u32 base = vertex ? vertex->getBindingNum() : 0;
        for (u32 b = 0; pixel && b < pixel->getBindingNum(); ++b) {
            // The parameter sits in the low 10 bits of a binding word; the bits above must be
            // masked off before comparing.
            if ((pixel->mpBindings[b] & 0x3FF) == parameter)
                return shaders.mpValue[base + b];
        }
        return 0;
    }

    sShader* mpShader = nullptr;
    rShader* mpPackage = nullptr;
    cTrans mTrans;
    std::vector<u8> mMemory;
    std::vector<u8> mVertices;
    std::vector<u16> mIndices;
};

// Covers the order of work inside update(): the nodes are sampled at their current frames, mixed
// by their share of the summed rates, and only then advanced.
TEST_F(ShapeBlender, twoNodesMixByTheirRatesBeforeTheirFramesAdvance) {
    cShape blender;
    EXPECT_EQ(blender.getState(), cShape::StateUnrendered);
    rShape* shape = makeShape({{0, 2}}, 2);
    blender.setShape(shape);
    rShapeWeight* four = constantWeights(2, 4.0f);
    rShapeWeight* eight = constantWeights(2, 8.0f);
    cShape::WeightNode& a = blender.getWeightNode(0);
    cShape::WeightNode& b = blender.getWeightNode(1);
    a.setWeight(four);
    b.setWeight(eight);
    b.mInterRate = 3.0f;
    EXPECT_TRUE(a.isUsable() && b.isUsable());
    EXPECT_EQ(a.mFrameMax, 10.0f);
    blender.update(1.0f);
    // The untouched rate of `a` counts as 1, so the rates 1 and 3 give shares of 0.25 and 0.75.
    // Key 0 becomes 1 + 6 = 7 and key 1 becomes 1.25 + 6.75 = 8.
    EXPECT_EQ(blender.getKeyWeight(0), 0.25f * 4.0f + 0.75f * 8.0f);
    EXPECT_EQ(blender.getKeyWeight(1), 0.25f * 5.0f + 0.75f * 9.0f);
    // update() draws nothing, so the blender still counts as unrendered. The mask leaves other
    // state bits out of the comparison.
    EXPECT_EQ(blender.getState() & cShape::StateUnrendered, cShape::StateUnrendered);

    // The weights are those of the frames before the step.
    rShapeWeight* ramp = rampWeights(2);
    a.setWeight(ramp);
    // With its resource gone the second node drops out, and the first one alone makes up the whole
    // weight.
    b.setWeight(nullptr);
    EXPECT_FALSE(b.isUsable());
    a.setFrame(2.0f);
    blender.update(3.0f);
    // Sampled at frame 2, giving 2 / 10; the step of 3 then moves the frame to 5. Sampling after
    // the step would give 0.5.
    EXPECT_FLOAT_EQ(blender.getKeyWeight(0), 0.2f);
    EXPECT_EQ(a.getFrame(), 5.0f);

    // Paused: a zero step still recomputes, any other step changes nothing.
    blender.setPause(true);
    a.setFrame(6.0f);
    blender.update(0.0f);
    EXPECT_FLOAT_EQ(blender.getKeyWeight(0), 0.6f);
    EXPECT_EQ(a.getFrame(), 6.0f);
    // Frame 9 would give 0.9 if the weights were computed again. They stay at 0.6, so the paused
    // blender ignored the step.
    a.setFrame(9.0f);
    blender.update(1.0f);
    EXPECT_FLOAT_EQ(blender.getKeyWeight(0), 0.6f);
    EXPECT_EQ(a.getFrame(), 9.0f);
    blender.setPause(false);

    // A resource with fewer curves than the shape has keys makes its node unusable.
    rShapeWeight* short_ = constantWeights(1, 4.0f);
    // One curve against the shape's two keys: key 1 would have no curve to read, so the whole node
    // is refused, not just that key.
    b.setWeight(short_);
    EXPECT_FALSE(b.isUsable());
    a.setFrame(5.0f);
    blender.update(0.0f);
    EXPECT_FLOAT_EQ(blender.getKeyWeight(1), 0.5f) << "the unusable node takes no share";
    for (rShapeWeight* weight : {four, eight, ramp, short_})
        weight->release();
    // Drops only the test's own reference; the blender holds another one from setShape() until it
    // is destroyed at the end of the scope.
    shape->release();
}

TEST_F(ShapeBlender, nodesWrapOrStopAtTheEnds) {
    cShape blender;
    rShape* shape = makeShape({{0, 2}}, 1);
    blender.setShape(shape);
    rShapeWeight* ramp = rampWeights(1);
    cShape::WeightNode& node = blender.getWeightNode(0);
    node.setWeight(ramp);
    // The new frame is the old one plus speed times step, and an overshoot is not carried over: 9
    // + 2 = 11 wraps to 0, not 1, and 1 - 2 = -1 wraps to 10. With AttrStop the frame is held at
    // the end it passed, 10 or 0, and the node is marked as stopped.
    struct Case {
        const char* mName;
        u16 mAttr;
        f32 mSpeed, mFrame, mStep, mExpected;
        bool mIsStopped;
    } const cases[] = {
        {"wrap forward", 0, 1.0f, 9.0f, 2.0f, 0.0f, false},
        {"wrap backward", 0, -1.0f, 1.0f, 2.0f, 10.0f, false},
        {"stop forward", cShape::WeightNode::AttrStop, 1.0f, 9.0f, 2.0f, 10.0f, true},
        {"stop backward", cShape::WeightNode::AttrStop, -2.0f, 1.0f, 1.0f, 0.0f, true},
        {"inside", cShape::WeightNode::AttrStop, 1.0f, 2.0f, 3.0f, 5.0f, false},
        {"no advance", cShape::WeightNode::AttrNoAdvance, 1.0f, 2.0f, 3.0f, 2.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        node.mAttr = c.mAttr;
        node.mSpeed = c.mSpeed;
        // All cases share one node, so the flag left by a stopping case is cleared before the next
        // one runs.
        node.mState &= u16(~cShape::WeightNode::StateStopped);
        node.setFrame(c.mFrame);
        blender.update(c.mStep);
        EXPECT_EQ(node.getFrame(), c.mExpected);
        EXPECT_EQ((node.mState & cShape::WeightNode::StateStopped) != 0, c.mIsStopped);
    }
    // The blender's own no-advance attribute holds every node.
    node.mAttr = 0;
    node.mSpeed = 1.0f;
    node.setFrame(3.0f);
    blender.setAttr(cShape::AttrNoAdvance);
    blender.update(2.0f);
    // Without the attribute the step would have moved the frame to 3 + 1 x 2 = 5.
    EXPECT_EQ(node.getFrame(), 3.0f);
    ramp->release();
    shape->release();
}

// Follows the textures through their life: made by setShape(), doubled by AttrDoubleBuffer,
// exchanged by each update() and given back when the attribute or the shape goes.
TEST_F(ShapeBlender, targetTexturesAndDoubleBufferingFollowTheShape) {
    cShape blender;
    rShape* shape = makeShape({{3, 4}, {600, 2}}, 1);
    blender.setShape(shape);
    // One reference is the test's, the other the blender's.
    EXPECT_EQ(shape->getRefCount(), 2);
    cTrans::Texture* current = blender.getShapeMap(3);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->getWidth(), 4u);
    EXPECT_EQ(current->getLevelCount(), 1u);
    EXPECT_EQ(current->getFormat(), u32(cShape::kTargetFormat));
    EXPECT_EQ(current->getFlags(), u32(cTrans::Element::FlagRenderTarget));
    EXPECT_EQ(blender.getShapeMap(600), nullptr) << "parts from 512 on get no mask bit";
    EXPECT_EQ(blender.getShapeMap(4), nullptr);
    EXPECT_EQ(blender.getPrevShapeMap(3), nullptr);

    // Switched on: the previous textures exist but are handed out only after the next swap.
    blender.setAttr(cShape::AttrDoubleBuffer);
    // The new previous texture holds no earlier result yet, so it is flagged invalid and withheld
    // until an update() has swapped the pair.
    EXPECT_EQ(blender.getState() & cShape::StatePrevInvalid, cShape::StatePrevInvalid);
    EXPECT_EQ(blender.getPrevShapeMap(3), nullptr);
    blender.update(1.0f);
    // The swap makes the texture that was current the previous one. Only two textures take turns,
    // so the second update() below brings the first one back as current.
    EXPECT_EQ(blender.getPrevShapeMap(3), current);
    cTrans::Texture* swapped = blender.getShapeMap(3);
    EXPECT_NE(swapped, current);
    blender.update(1.0f);
    EXPECT_EQ(blender.getShapeMap(3), current);
    EXPECT_EQ(blender.getPrevShapeMap(3), swapped);

    // A new shape in double-buffer mode: previous textures of its sizes, after the next swap.
    rShape* other = makeShape({{3, 8}}, 1);
    blender.setShape(other);
    // Taking a new shape gives up the blender's reference to the old one.
    EXPECT_EQ(shape->getRefCount(), 1);
    EXPECT_EQ(blender.getPrevShapeMap(3), nullptr);
    blender.update(1.0f);
    ASSERT_NE(blender.getPrevShapeMap(3), nullptr);
    EXPECT_EQ(blender.getPrevShapeMap(3)->getWidth(), 8u);
    EXPECT_EQ(blender.getShapeMap(3)->getWidth(), 8u);

    // Disabling only hides the textures from both getters; they are kept, as the element counts
    // below show.
    blender.setAttr(cShape::AttrDoubleBuffer | cShape::AttrDisabled);
    EXPECT_EQ(blender.getShapeMap(3), nullptr);
    EXPECT_EQ(blender.getPrevShapeMap(3), nullptr);
    // Taken while the blender still has two textures for part 3. Clearing the attributes removes
    // the previous one, and unsetting the shape removes the current one.
    const u32 elements = mpRender->getElementNum();
    blender.setAttr(0);
    EXPECT_EQ(mpRender->getElementNum(), elements - 1) << "switched off: the previous textures go";
    blender.setShape(nullptr);
    EXPECT_EQ(mpRender->getElementNum(), elements - 2);
    EXPECT_EQ(other->getRefCount(), 1);

    ZePropertyList list;
    blender.registerProperties(list);
    ZeProperty* attr = list.findTyped("mAttr", ZeProperty::TypeU16);
    ASSERT_NE(attr, nullptr);
    // A write through the property has to reach the blender's own attribute word.
    attr->setU16(cShape::AttrDisabled);
    EXPECT_EQ(blender.getAttr(), cShape::AttrDisabled);
    EXPECT_NE(list.findTyped("mWeightList", ZeProperty::TypeClass), nullptr);
    EXPECT_EQ(list.findTyped("mState", ZeProperty::TypeU16)->getFlags(), ZeProperty::FlagReadOnly);
    shape->release();
    other->release();
}

// Walks the recorded items one by one. A displayed target gives a sub-scene start, a render
// target, a clear, a draw if any of its weights is not zero, and a sub-scene end. `item` must
// advance once per record, since the later checks rely on its position.
TEST_F(ShapeBlender, theBlendPassRecordsOneWeightedDrawPerDisplayedTarget) {
    loadPackage();
    cShape blender;
    // Part 1: three keys with weights; part 2: hidden; part 3: every weight 0; part 4: sixteen keys.
    ShapeDesc d;
    // The targets' first keys are therefore 0, 3, 4 and 6, with 22 keys in all.
    const u16 parts[4] = {1, 2, 3, 4}, keys[4] = {3, 1, 2, 16};
    for (u32 t = 0; t < 4; ++t) {
        d.addTarget(parts[t], 2, 2, keys[t], u16(d.mKeys.size()));
        for (u32 k = 0; k < keys[t]; ++k)
            d.addKey(u16(t), DXGI_FORMAT_R32G32B32A32_FLOAT, floatTexels(std::vector<f32>(16, f32(k + 1))));
    }
    auto* shape = new rShape();
    ASSERT_TRUE(loadBytes(*shape, buildShape(d)));
    blender.setShape(shape);
    // Key weights: 0.5 + key for the first target's keys and the last target's, 0 for the third's.
    WeightDesc w;
    w.mFrameNum = 10;
    w.mLastId = shape->getTotalKeyNum() - 1;
    for (u32 k = 0; k < shape->getTotalKeyNum(); ++k) {
        // Keys 4 and 5 are the two keys of part 3, after three keys of part 1 and one of part 2.
        // No other key gets a zero weight, as 0.5 + k is at least 0.5.
        const bool isZero = k == 4 || k == 5;
        w.mIds.push_back(s32(k));
        w.addCurve(0.0f).mKeys = {W::key(0, kZeKeyStep, isZero ? 0.0f : 0.5f + f32(k))};
    }
    auto* weight = new rShapeWeight();
    ASSERT_TRUE(loadBytes(*weight, buildWeight(w)));
    blender.getWeightNode(0).setWeight(weight);
    // One bit per part, 16 words of 32 bits for parts 0 to 511. Bit 2 is left out, which hides
    // part 2.
    u32 partsDisp[16] = {};
    partsDisp[0] = 1u << 1 | 1u << 3 | 1u << 4;
    blender.setOwner(nullptr, partsDisp);

    cTrans& trans = context();
    // Computes the key weights at frame 0 without moving the frame. It also has to precede
    // blend(), which records once per update().
    blender.update(0.0f);
    const s32 counter = cTrans::getSubSceneCounter();
    blender.blend(trans);
    EXPECT_EQ(cTrans::getSubSceneCounter(), counter - 3) << "one number per displayed target";
    // The counter runs downwards, but the three numbers taken are used upwards: counter - 3 for
    // the first displayed target and counter - 1 for the last.
    const u32 first = u32(counter - 3);

    cTrans::Technique* technique = mpShader->getTechniqueHandle(tCvShapeBlend);
    ASSERT_NE(technique, nullptr);
    // mTarget is an index into `parts`, not a part number, and the hidden target 1 is missing.
    // Target 2 has only zero weights, so it is cleared but not drawn. Target 3 has 16 keys, of
    // which the first 15 are taken, one for each shape sampler.
    struct Expected {
        u32 mTarget;
        u32 mTaken;  // keys drawn; 0: only cleared
    } const expected[] = {{0, 3}, {2, 0}, {3, 15}};
    u32 item = 0;
    for (u32 i = 0; i < 3; ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(testing::Message() << "target " << e.mTarget);
        const auto& begin = record<cTrans::SubSceneRecord>(item++);
        EXPECT_EQ(begin.mType, u32(cTrans::CommandSubScene));
        EXPECT_EQ(begin.mEnd, 0u);
        EXPECT_EQ(begin.mNumber, first + i);
        EXPECT_STREQ(begin.mpName, "ShapeBlend");
        const auto& target = record<cTrans::TargetRecord>(item++);
        ASSERT_EQ(target.mType, u32(cTrans::CommandRenderTarget));
        cTrans::Texture* texture = blender.getShapeMap(parts[e.mTarget]);
        EXPECT_EQ(target.mpView[0], texture->getTargetView(0, 0));
        EXPECT_EQ(target.mDepthFormat, -1);
        const auto& clear = record<cTrans::ClearRecord>(item++);
        ASSERT_EQ(clear.mType, u32(cTrans::CommandClear));
        EXPECT_EQ(clear.mFlags, u32(cTrans::ClearColour));
        EXPECT_EQ(clear.mColour, 0xFF000000u);
        EXPECT_EQ(clear.mDepth, 1.0f);
        EXPECT_EQ(clear.mStencil, 0u);
        if (e.mTaken) {
            const auto& draw = record<cTrans::DrawRecord>(item++);
            ASSERT_EQ(draw.mType, u32(cTrans::CommandDraw));
            // The low byte holds the topology and the bits from 8 up the vertex count, here 4.
            EXPECT_EQ(draw.mTopologyCount, u32(cTrans::TopologyTriangleStrip) | 4u << 8);
            EXPECT_EQ(draw.mBlend, 0x01220122u);
            EXPECT_EQ(draw.mDrawState, 0x07C842A0u);
            EXPECT_EQ(draw.mpViewport->mRect[0], (cTrans::Rect{0, 0, 2, 2}));
            EXPECT_EQ(draw.mpShader->mpTechnique, technique);
            // There is one combination per number of keys, counted from 0: three keys use
            // combination 2, fifteen use 14.
            EXPECT_EQ(draw.mpShader->mCombination, technique->getCombination(e.mTaken - 1));
            const u32 samplers[15] = {ShapeSampler0,  ShapeSampler1,  ShapeSampler2,  ShapeSampler3,
                                      ShapeSampler4,  ShapeSampler5,  ShapeSampler6,  ShapeSampler7,
                                      ShapeSampler8,  ShapeSampler9,  ShapeSampler10, ShapeSampler11,
                                      ShapeSampler12, ShapeSampler13, ShapeSampler14};
            // Textures and weights are numbered through the whole shape. Key n of target 3 is key
            // 6 + n, so its first weight is 6.5.
            const u32 firstKey = d.mTargets[e.mTarget].mFirstKey;
            for (u32 n = 0; n < e.mTaken; ++n) {
                EXPECT_EQ(pixelValue(*draw.mpShader, samplers[n]),
                          uintptr_t(shape->getKeyTexture(firstKey + n)->getView()))
                    << "key " << n;
            }
            // For this parameter the stored value is the address of an array of vectors, with the
            // weight of each key in x.
            const auto* weights =
                reinterpret_cast<const sShader::RefArray*>(pixelValue(*draw.mpShader, gCvShapeQuant));
            ASSERT_NE(weights, nullptr);
            ASSERT_EQ(weights->mCount, e.mTaken);
            for (u32 n = 0; n < e.mTaken; ++n)
                EXPECT_EQ(weights->mpData[n].x, 0.5f + f32(firstKey + n)) << "key " << n;
            // The quad: positions (+-1, +-1, 0, 0), texture coordinates over the texel centres.
            const auto* quad = reinterpret_cast<const f32*>(mVertices.data() + draw.mBaseVertex * 32);
            // For a target 2 texels wide these are 0.25 and 1.25: a span of exactly 1, shifted by
            // half a texel. The vertices run top left, bottom left, top right, bottom right, the
            // order a strip of two triangles needs, at 32 bytes each.
            const f32 lo = 0.5f / 2.0f, hi = 2.5f / 2.0f;
            const f32 vertices[4][8] = {{-1, 1, 0, 0, lo, lo, 0, 0},
                                        {-1, -1, 0, 0, lo, hi, 0, 1},
                                        {1, 1, 0, 0, hi, lo, 1, 0},
                                        {1, -1, 0, 0, hi, hi, 1, 1}};
            EXPECT_EQ(std::memcmp(quad, vertices, sizeof(vertices)), 0);
        }
        const auto& end = record<cTrans::SubSceneRecord>(item++);
        EXPECT_EQ(end.mType, u32(cTrans::CommandSubScene));
        EXPECT_EQ(end.mEnd, 1u);
    }
    // 5 + 4 + 5 = 14 items, so nothing was recorded beyond those checked above, and none was
    // dropped for lack of memory.
    EXPECT_EQ(trans.getTagNum(), item);
    EXPECT_EQ(trans.getDroppedNum(), 0u);

    // Once per update; never while the weights do not advance or the blender is off.
    blender.blend(trans);
    EXPECT_EQ(trans.getTagNum(), item);
    for (u16 attr : {u16(cShape::AttrNoAdvance), u16(cShape::AttrDisabled)}) {
        // The update runs with no attribute set, so blend() would be due again; only the attribute
        // set after it can hold the pass back.
        blender.setAttr(0);
        blender.update(0.0f);
        blender.setAttr(attr);
        blender.blend(trans);
        EXPECT_EQ(trans.getTagNum(), item) << attr;
    }
    blender.setShape(nullptr);
    weight->release();
    shape->release();
}

TEST_F(ShapeBlender, theBlendTechniqueSumsItsKeysAtEveryTexel) {
    // The technique's shaders drawn straight on the device as the blend pass records them: three keys of
    // distinct texels, a 5 x 3 target, the blender's quad.
    loadPackage();
    cTrans::Technique* technique = mpShader->getTechniqueHandle(tCvShapeBlend);
    ASSERT_NE(technique, nullptr);
    // Width and height differ, so that a mix-up of rows and columns shows in the result.
    constexpr u32 kW = 5, kH = 3, kKeys = 3;
    // The negative weight pushes sums below 0, which a target that clamps its values would lose.
    // Component 0 of the first texel is 0 x 0.5 + 100 x -2 + 200 x 0.25 = -150.
    const f32 weights[kKeys] = {0.5f, -2.0f, 0.25f};
    ShapeDesc d;
    d.addTarget(0, kW, kH, kKeys, 0);
    std::vector<f32> texels[kKeys];
    for (u32 k = 0; k < kKeys; ++k) {
        for (u32 i = 0; i < 4 * kW * kH; ++i)
            texels[k].push_back(f32(i) * 0.5f + f32(k * 100));
        d.addKey(0, DXGI_FORMAT_R32G32B32A32_FLOAT, floatTexels(texels[k]));
    }
    auto* shape = new rShape();
    ASSERT_TRUE(loadBytes(*shape, buildShape(d)));
    auto* target =
        new cTrans::Texture(kW, kH, 1, cShape::kTargetFormat, cTrans::Element::FlagRenderTarget, 0);

    using T = cTrans::Technique;
    const u32 word = technique->getCombination(kKeys - 1);
    const T::Shader* vertex = technique->getShader(T::StageVertex, word);
    const T::Shader* pixel = technique->getShader(T::StagePixel, word);
    ASSERT_TRUE(vertex && pixel);
    ID3D10VertexShader* vs = nullptr;
    ID3D10PixelShader* ps = nullptr;
    ASSERT_EQ(device()->CreateVertexShader(vertex->mpCode, vertex->mCodeSize, &vs), S_OK);
    ASSERT_EQ(device()->CreatePixelShader(pixel->mpCode, pixel->mCodeSize, &ps), S_OK);
    // A vertex is eight floats: the position in the first 16 bytes, the texture coordinates in the
    // next 16.
    const D3D10_INPUT_ELEMENT_DESC elements[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, 16, D3D10_INPUT_PER_VERTEX_DATA, 0}};
    ID3D10InputLayout* layout = nullptr;
    ASSERT_EQ(device()->CreateInputLayout(elements, 2, vertex->mpCode, vertex->mCodeSize, &layout), S_OK);
    const f32 lo = 0.5f / kW, hi = (kW + 0.5f) / kW, lv = 0.5f / kH, hv = (kH + 0.5f) / kH;
    const f32 quad[4][8] = {{-1, 1, 0, 0, lo, lv, 0, 0},
                            {-1, -1, 0, 0, lo, hv, 0, 1},
                            {1, 1, 0, 0, hi, lv, 1, 0},
                            {1, -1, 0, 0, hi, hv, 1, 1}};
    D3D10_BUFFER_DESC vbDesc = {sizeof(quad), D3D10_USAGE_DEFAULT, D3D10_BIND_VERTEX_BUFFER, 0, 0};
    D3D10_SUBRESOURCE_DATA vbData = {quad, 0, 0};
    ID3D10Buffer* vb = nullptr;
    ASSERT_EQ(device()->CreateBuffer(&vbDesc, &vbData, &vb), S_OK);
    // "$Globals" with the weights in the x of registers 20 to 22.
    std::vector<f32> globals(sShader::kGlobalsSize / 4, 0.0f);
    // A register is four floats wide, so the weights land in floats 80, 84 and 88.
    for (u32 k = 0; k < kKeys; ++k)
        globals[(20 + k) * 4] = weights[k];
    D3D10_BUFFER_DESC cbDesc = {sShader::kGlobalsSize, D3D10_USAGE_DEFAULT, D3D10_BIND_CONSTANT_BUFFER, 0, 0};
    D3D10_SUBRESOURCE_DATA cbData = {globals.data(), 0, 0};
    ID3D10Buffer* cb = nullptr;
    ASSERT_EQ(device()->CreateBuffer(&cbDesc, &cbData, &cb), S_OK);
    // Point filtering with clamping makes every pixel read one unmixed texel per key, so the
    // expected sum needs no interpolation.
    D3D10_SAMPLER_DESC samplerDesc = {};
    samplerDesc.Filter = D3D10_FILTER_MIN_MAG_MIP_POINT;
    samplerDesc.AddressU = samplerDesc.AddressV = samplerDesc.AddressW = D3D10_TEXTURE_ADDRESS_CLAMP;
    samplerDesc.MaxLOD = D3D10_FLOAT32_MAX;
    ID3D10SamplerState* sampler = nullptr;
    ASSERT_EQ(device()->CreateSamplerState(&samplerDesc, &sampler), S_OK);
    // The zeroed description is not valid by itself, as fill and cull mode have no value 0.
    // Without culling, the quad is drawn whatever its winding.
    D3D10_RASTERIZER_DESC rasterizerDesc = {};
    rasterizerDesc.FillMode = D3D10_FILL_SOLID;
    rasterizerDesc.CullMode = D3D10_CULL_NONE;
    rasterizerDesc.DepthClipEnable = TRUE;
    ID3D10RasterizerState* rasterizer = nullptr;
    ASSERT_EQ(device()->CreateRasterizerState(&rasterizerDesc, &rasterizer), S_OK);

    ID3D10RenderTargetView* view = target->getTargetView(0, 0);
    device()->OMSetRenderTargets(1, &view, nullptr);
    const D3D10_VIEWPORT viewport = {0, 0, kW, kH, 0.0f, 1.0f};
    device()->RSSetViewports(1, &viewport);
    device()->RSSetState(rasterizer);
    const UINT stride = 32, offset = 0;
    device()->IASetVertexBuffers(0, 1, &vb, &stride, &offset);
    device()->IASetInputLayout(layout);
    device()->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    device()->VSSetShader(vs);
    device()->PSSetShader(ps);
    device()->VSSetConstantBuffers(0, 1, &cb);
    device()->PSSetConstantBuffers(0, 1, &cb);
    ID3D10ShaderResourceView* keys[kKeys];
    ID3D10SamplerState* samplers[kKeys];
    // Key k is bound at slot k, matching the order of the weights in the registers.
    for (u32 k = 0; k < kKeys; ++k) {
        keys[k] = shape->getKeyTexture(k)->getView();
        samplers[k] = sampler;
    }
    device()->PSSetShaderResources(0, kKeys, keys);
    device()->PSSetSamplers(0, kKeys, samplers);
    const FLOAT black[4] = {0, 0, 0, 1};
    device()->ClearRenderTargetView(view, black);
    device()->Draw(4, 0);
    // Unbinds everything, so the target is no longer an output when it is read back and the
    // objects below can go.
    device()->ClearState();

    // A texel is four floats, or 16 bytes, giving rows of 80 bytes and 240 bytes in all.
    const std::vector<u8> bytes = readBack(target->getTexture(0), 0, kW * 16, kH);
    ASSERT_EQ(bytes.size(), kW * kH * 16u);
    std::vector<f32> result(kW * kH * 4);
    std::memcpy(result.data(), bytes.data(), bytes.size());
    for (u32 i = 0; i < 4 * kW * kH; ++i) {
        f32 sum = 0.0f;
        for (u32 k = 0; k < kKeys; ++k)
            sum += texels[k][i] * weights[k];
        EXPECT_FLOAT_EQ(result[i], sum) << "texel " << i / 4 << " component " << i % 4;
    }
    for (IUnknown* object : std::initializer_list<IUnknown*>{vs, ps, layout, vb, cb, sampler, rasterizer})
        object->Release();
    // The target is a render element without an owner, so it goes back through the render system;
    // the views taken from it and from the keys are not released here.
    mpRender->releaseElement(target);
    shape->release();
}

}  // namespace
