// The shape blender in the Direct3D 9 program: float render targets of the exact target size, the previous
// set by attribute bit 0x4, the "ShapeBlend" sub-scenes as this program records them, and a blend on the
// Wine device read back from its float target.
#include "ModelTestSupport.h"
#include "RenderExecuteTest.h"
#include "ShapeBuilder.h"
#include "cShape.h"
#include "cTransTechnique.h"
#include "cTransVertexDecl.h"
#include "rShape.h"
#include "rShapeWeight.h"

#include <d3d9.h>

#include <array>
#include <cstring>

using namespace exectest;

namespace {

using W = WeightDesc;

/// Key weights of a step curve each: `weights[k]` for key k.
rShapeWeight* stepWeights(const std::vector<f32>& weights) {
    // The ids run from 0 to the key count less one, so `weights` must hold at least one value: an
    // empty list would wrap `mLastId` to 0xFFFFFFFF.
    WeightDesc d;
    d.mFrameNum = 10;
    d.mLastId = u32(weights.size()) - 1;
    for (u32 k = 0; k < weights.size(); ++k) {
        d.mIds.push_back(s32(k));
        // A curve of one step key has nothing to blend towards, so the weight stays the same
        // however far an update advances.
        d.addCurve(0.0f).mKeys = {W::key(0, kZeKeyStep, weights[k])};
    }
    auto* weight = new rShapeWeight();
    // EXPECT and not ASSERT: a failing ASSERT returns without a value, which a function returning
    // a pointer cannot do. The caller releases the result.
    EXPECT_TRUE(loadBytes(*weight, buildWeight(d)));
    return weight;
}

/// Targets of the given parts, sizes and key counts; key n's texels are all n + 1, or `texels` for every
/// key when given.
rShape* makeShape(const std::vector<std::array<u16, 3>>& targets, const std::vector<f32>& texels = {}) {
    ShapeDesc d;
    for (const auto& [part, size, keys] : targets) {
        // Both indices are taken before anything is appended: the target's own index, and the
        // number of keys so far as the index of its first key. Targets of 3, 1, 2 and 16 keys thus
        // start at keys 0, 3, 4 and 6.
        const u16 target = u16(d.mTargets.size());
        d.addTarget(part, size, size, keys, u16(d.mKeys.size()));
        for (u32 k = 0; k < keys; ++k) {
            // Four floats a texel, so a 2 x 2 key holds 16. The fill value counts keys over the
            // whole file, not within the target. `texels`, when given, has to fit the size of each
            // target in the list.
            const std::vector<f32> fill(4u * size * size, f32(d.mKeys.size() + 1));
            d.addKey(target, D3DFMT_A32B32G32R32F, floatTexels(texels.empty() ? fill : texels));
        }
    }
    auto* shape = new rShape();
    EXPECT_TRUE(loadBytes(*shape, buildShape(d)));
    return shape;
}

// Gives the tests two views of a blend: the records it left in the command list, checked without
// drawing, and the texels the device wrote, read back after execution.
class ShapeBlender9 : public Execute {
protected:
    /// The value a draw's shaders took for a parameter of its pixel shader; 0 when none.
    static uintptr_t pixelValue(const cTrans::ShaderRecord& shaders, u32 parameter) {
        using T = cTrans::Technique;
        const T::Shader* vertex = shaders.mpTechnique->getShaderAt(T::StageVertex, shaders.mVertex);
        const T::Shader* pixel = shaders.mpTechnique->getShaderAt(T::StagePixel, shaders.mPixel);
        // The value array holds the vertex shader's references first and the pixel shader's after
        // them. With two vertex references, pixel reference 3 is value 5; without a vertex shader
        // the pixel values start at 0.
        const u32 base = vertex ? vertex->getReferenceNum() : 0;
        for (u32 r = 0; pixel && r < pixel->getReferenceNum(); ++r) {
            // The parameter is in the low 16 bits of a reference; the upper bits have to be masked
            // off or the comparison would miss.
            if ((pixel->mpReferences[r] & 0xFFFF) == parameter)
                return shaders.mpValue[base + r];
        }
        return 0;
    }
    // The record of the list's item at this index. The cast is unchecked, so a test compares
    // `mType` before it relies on the fields of a particular kind of record.
    template <class T>
    const T& record(const cTrans& trans, u32 item) const {
        return *static_cast<const T*>(trans.getRecord(trans.getItems()[item]));
    }
    /// A float target's texels, read back through a system-memory copy.
    std::vector<f32> floats(const cTrans::Texture& texture) {
        // GetSurfaceLevel adds a reference to the surface, which is released below; a reference
        // left over would keep the target alive and make a later device reset fail.
        IDirect3DSurface9* surface = nullptr;
        static_cast<IDirect3DTexture9*>(texture.getView())->GetSurfaceLevel(0, &surface);
        IDirect3DSurface9* copy = nullptr;
        // GetRenderTargetData copies only into a system-memory surface of the same size and
        // format, hence the float format and the texture's own dimensions here.
        device()->CreateOffscreenPlainSurface(texture.getWidth(), texture.getHeight(), D3DFMT_A32B32G32R32F,
                                              D3DPOOL_SYSTEMMEM, &copy, nullptr);
        std::vector<f32> out;
        D3DLOCKED_RECT locked = {};
        // A failure at any step leaves the result empty, which the caller notices by its size.
        if (surface && copy && device()->GetRenderTargetData(surface, copy) == D3D_OK &&
            copy->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
            for (u32 y = 0; y < texture.getHeight(); ++y) {
                const auto* row =
                    reinterpret_cast<const f32*>(static_cast<const u8*>(locked.pBits) + y * locked.Pitch);
                // Rows are found by the pitch, which may be larger than the 16 bytes a texel times
                // the width; only the texels themselves are copied.
                out.insert(out.end(), row, row + 4 * texture.getWidth());
            }
            copy->UnlockRect();
        }
        if (copy)
            copy->Release();
        if (surface)
            surface->Release();
        return out;
    }
};

// Sizes 5 and 3 are not powers of two, so a target rounded up to 8 or 4 would be noticed.
TEST_F(ShapeBlender9, targetsAreFloatRenderTargetsOfTheExactSizeAndBitFourMakesThePreviousSet) {
    cShape blender;
    rShape* shape = makeShape({{3, 5, 1}, {7, 3, 1}});
    // Counted after the shape is loaded, so its key textures are part of the baseline and the
    // differences below are the blender's targets alone. The last count must therefore come before
    // the shape is released.
    const u32 elements = mpRender->getElementNum();
    blender.setShape(shape);
    EXPECT_EQ(mpRender->getElementNum(), elements + 2);
    cTrans::Texture* target = blender.getShapeMap(3);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getFormat(), u32(D3DFMT_A32B32G32R32F));
    EXPECT_EQ(target->getFlags(), u32(cTrans::Element::FlagRenderTarget));
    EXPECT_EQ(target->getClearColor(), 0xFF000000u);
    EXPECT_EQ(target->getSurfaceSize().w, 5u);
    EXPECT_EQ(target->getSurfaceSize().h, 5u);

    blender.setAttr(cShape::AttrDoubleBuffer);
    EXPECT_EQ(mpRender->getElementNum(), elements + 4);
    EXPECT_EQ(blender.getPrevShapeMap(3), nullptr) << "nothing until the next update swaps the sets";
    // The update swaps the two sets: the texture that was current before it is now the previous
    // one, the same object and not a copy.
    blender.update(0.0f);
    ASSERT_NE(blender.getPrevShapeMap(3), nullptr);
    EXPECT_EQ(blender.getPrevShapeMap(3), target);
    blender.setAttr(0);
    EXPECT_EQ(mpRender->getElementNum(), elements + 2);
    blender.setShape(nullptr);
    EXPECT_EQ(mpRender->getElementNum(), elements);
    shape->release();
}

TEST_F(ShapeBlender9, theBlendPassRecordsDisplayedTargetsAsThisProgramDrawsThem) {
    cShape blender;
    // Part 1: three weighted keys; part 2: hidden; part 3: keys of weight 0; part 4: sixteen weighted keys.
    rShape* shape = makeShape({{1, 2, 3}, {2, 2, 1}, {3, 2, 2}, {4, 2, 16}});
    // The keys are numbered through the file: part 1 has 0 to 2, part 2 has 3, part 3 has 4 and 5,
    // part 4 has 6 to 21.
    blender.setShape(shape);
    std::vector<f32> weights;
    // Apart from the zeros of part 3, each key has a weight of its own (key 6 has 6.5), so a
    // weight given to the wrong key shows up.
    for (u32 k = 0; k < shape->getTotalKeyNum(); ++k)
        weights.push_back(k == 4 || k == 5 ? 0.0f : 0.5f + f32(k));
    rShapeWeight* weight = stepWeights(weights);
    blender.getWeightNode(0).setWeight(weight);
    u32 partsDisp[16] = {};
    // Bit n of the first word displays part n. Bit 2 stays clear, which hides part 2.
    partsDisp[0] = 1u << 1 | 1u << 3 | 1u << 4;
    blender.setOwner(nullptr, partsDisp);

    cTrans& trans = begin();
    blender.update(0.0f);
    // Read before the blend, which lowers the counter by one for each displayed target and gives
    // the lowest number to the first. From 100 the sub-scenes are 97, 98 and 99, and the counter
    // ends at 97.
    const s32 counter = cTrans::getSubSceneCounter();
    blender.blend(trans);
    EXPECT_EQ(cTrans::getSubSceneCounter(), counter - 3) << "one number per displayed target";
    EXPECT_EQ(blender.getState() & cShape::StateUnrendered, 0u);
    // Part 4 has sixteen weighted keys but a draw takes fifteen: keys 6 to 20. Key 21 is left out
    // although its weight is the largest, so the choice goes by order and not by weight.
    struct Expected {
        u16 mPart;
        u32 mFirstKey, mTaken;  // keys drawn; 0: only cleared
    } const expected[] = {{1, 0, 3}, {3, 4, 0}, {4, 6, 15}};
    // Walks the list in recorded order: five records for a target that is drawn, four for part 3,
    // which has no draw, 14 in all. The count after the loop shows that the hidden part recorded
    // nothing.
    u32 item = 0;
    for (u32 i = 0; i < 3; ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(testing::Message() << "part " << e.mPart);
        const auto& begin = record<cTrans::SubSceneRecord>(trans, item++);
        ASSERT_EQ(begin.mType, u32(cTrans::CommandSubScene));
        EXPECT_EQ(begin.mNumber, u32(counter - 3) + i);
        EXPECT_STREQ(begin.mpName, "ShapeBlend");
        const auto& target = record<cTrans::TargetRecord>(trans, item++);
        ASSERT_EQ(target.mType, u32(cTrans::CommandRenderTarget));
        EXPECT_EQ(target.mpTexture, blender.getShapeMap(e.mPart)->getView());
        EXPECT_EQ(target.mDepthFormat, -1);
        const auto& clear = record<cTrans::ClearRecord>(trans, item++);
        ASSERT_EQ(clear.mType, u32(cTrans::CommandClear));
        EXPECT_EQ(clear.mFlags, u32(cTrans::ClearColour));
        EXPECT_EQ(clear.mColour, 0xFF000000u);
        if (e.mTaken) {
            const auto& draw = record<cTrans::DrawRecord>(trans, item++);
            ASSERT_EQ(draw.mType, u32(cTrans::CommandDraw));
            // The topology is in the low byte and the primitive count above it; a strip of two
            // triangles covers the target.
            EXPECT_EQ(draw.mTopologyCount, u32(cTrans::TopologyTriangleStrip) | 2u << 8) << "two primitives";
            EXPECT_EQ(draw.mBlend, 0x01220122u);
            EXPECT_EQ(draw.mDrawState, 0x07C842A0u);
            const u32* words = draw.mpStream->mpDecl->getWords();
            const u32 screen32[] = {0x8C00, 0x34C30, 0x38840, 0xB8860, 0};
            // The closing 0 is compared too, so a declaration with further elements would not
            // match.
            EXPECT_EQ(std::memcmp(words, screen32, sizeof(screen32)), 0) << "the 32-byte screen declaration";
            EXPECT_EQ(draw.mpStream->mSource[0].mStride, 32u);
            cTrans::Technique* technique = mpShader->getTechniqueHandle(tCvShapeBlend);
            ASSERT_NE(technique, nullptr);
            ASSERT_EQ(draw.mpShader->mpTechnique, technique);
            // Combination n - 1 is the shader for n keys: 2 for part 1 and 14 for part 4.
            EXPECT_EQ(draw.mpShader->mPixel,
                      cTrans::Technique::pixelIndex(technique->getCombination(e.mTaken - 1)));
            const u32 samplers[15] = {ShapeSampler0,  ShapeSampler1,  ShapeSampler2,  ShapeSampler3,
                                      ShapeSampler4,  ShapeSampler5,  ShapeSampler6,  ShapeSampler7,
                                      ShapeSampler8,  ShapeSampler9,  ShapeSampler10, ShapeSampler11,
                                      ShapeSampler12, ShapeSampler13, ShapeSampler14};
            for (u32 n = 0; n < e.mTaken; ++n) {
                EXPECT_EQ(pixelValue(*draw.mpShader, samplers[n]),
                          uintptr_t(shape->getKeyTexture(e.mFirstKey + n)->getView()))
                    << "key " << n;
            }
            // For an array parameter the value is the address of a RefArray, and 0 means that the
            // pixel shader has no such reference; it must be checked before it is followed.
            const auto* quant =
                reinterpret_cast<const sShader::RefArray*>(pixelValue(*draw.mpShader, gCvShapeQuant));
            ASSERT_NE(quant, nullptr);
            ASSERT_EQ(quant->mCount, e.mTaken);
            for (u32 n = 0; n < e.mTaken; ++n) {
                // Exact comparison is fine here, since halves of this size have exact float
                // values.
                EXPECT_EQ(quant->mpData[n].w, 0.5f + f32(e.mFirstKey + n)) << "key " << n;
                EXPECT_EQ(quant->mpData[n].x, 0.0f);
            }
        }
        const auto& end = record<cTrans::SubSceneRecord>(trans, item++);
        EXPECT_EQ(end.mEnd, 1u);
    }
    EXPECT_EQ(trans.getTagNum(), item);
    // The list is recorded but not executed in this test, so the test unlocks this half's dynamic
    // buffers itself.
    mpRender->getDynamicVertexBuffer(mHalf)->unlock();
    mpRender->getDynamicIndexBuffer(mHalf)->unlock();
    blender.setShape(nullptr);
    weight->release();
    shape->release();
}

TEST_F(ShapeBlender9, thePassDoesNothingWhenNotAskedFor) {
    cShape blender;
    rShape* shape = makeShape({{1, 2, 1}});
    blender.setShape(shape);
    rShapeWeight* weight = stepWeights({1.0f});
    blender.getWeightNode(0).setWeight(weight);
    u32 partsDisp[16] = {~0u};
    blender.setOwner(nullptr, partsDisp);
    cTrans& trans = begin();
    struct Case {
        const char* mName;
        u16 mAttr;
        bool mIsBlended;  // once since the update
    } const cases[] = {
        {"no advance", cShape::AttrNoAdvance, false},
        {"disabled", cShape::AttrDisabled, false},
        {"blended already", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        // Clearing the attributes and updating again makes a blend due once more, so no case
        // depends on what the one before it left.
        blender.setAttr(0);
        blender.update(0.0f);
        if (c.mIsBlended)
            blender.blend(trans);
        // Set after the update, so that it is the blend that meets the attribute. State and item
        // count are read after this, and a change in either can only come from the second call.
        blender.setAttr(c.mAttr);
        const u16 state = blender.getState();
        const u32 items = trans.getTagNum();
        blender.blend(trans);
        EXPECT_EQ(trans.getTagNum(), items);
        EXPECT_EQ(blender.getState(), state);
    }
    mpRender->getDynamicVertexBuffer(mHalf)->unlock();
    mpRender->getDynamicIndexBuffer(mHalf)->unlock();
    blender.setShape(nullptr);
    weight->release();
    shape->release();
}

TEST_F(ShapeBlender9, twoKeysBlendIntoTheFloatTargetByTheirWeightsOnTheDevice) {
    constexpr u32 kSize = 4;
    std::vector<f32> first(4 * kSize * kSize), second(4 * kSize * kSize);
    for (u32 i = 0; i < first.size(); ++i) {
        // The 64 values of each key differ from one another and mostly lie outside 0 to 1, so a
        // swapped row or channel, or a target that clamps, would show. Value 10 blends 5 and 90 to
        // 0.25 * 5 + 0.75 * 90 = 68.75.
        first[i] = f32(i) * 0.5f;
        second[i] = 100.0f - f32(i);
    }
    ShapeDesc d;
    d.addTarget(0, kSize, kSize, 2, 0);
    d.addKey(0, D3DFMT_A32B32G32R32F, floatTexels(first));
    d.addKey(0, D3DFMT_A32B32G32R32F, floatTexels(second));
    auto* shape = new rShape();
    ASSERT_TRUE(loadBytes(*shape, buildShape(d)));
    cShape blender;
    rShapeWeight* weight = stepWeights({0.25f, 0.75f});
    // The weights are set before the shape here, the other way round from the tests above, and the
    // keys have them before any update has run.
    blender.getWeightNode(0).setWeight(weight);
    blender.setShape(shape);
    u32 partsDisp[16] = {~0u};
    blender.setOwner(nullptr, partsDisp);
    EXPECT_EQ(blender.getKeyWeight(0), 0.25f) << "the first weights are the keys' own";
    EXPECT_EQ(blender.getKeyWeight(1), 0.75f);

    cTrans& trans = begin();
    blender.update(0.0f);
    blender.blend(trans);
    // The blend only records; the target holds the result once the list has been executed, so it
    // is read back after this.
    execute();
    const std::vector<f32> result = floats(*blender.getShapeMap(0));
    ASSERT_EQ(result.size(), first.size());
    // The largest result is 75, where neighbouring floats are about 7.6e-6 apart: the tolerance
    // allows one such step and not two.
    for (u32 i = 0; i < result.size(); ++i)
        EXPECT_NEAR(result[i], 0.25f * first[i] + 0.75f * second[i], 1e-5f)
            << "texel " << i / 4 << ", " << i % 4;
    blender.setShape(nullptr);
    weight->release();
    shape->release();
}

}  // namespace
