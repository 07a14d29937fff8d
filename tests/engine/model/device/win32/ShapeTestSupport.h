#pragma once
// The shape resource tests of both programs: a file built from a changed copy of a description, the key
// textures' shared form, and damaged files refused without a trace.
#include "ModelTestSupport.h"
#include "ShapeBuilder.h"
#include "cTransTexture.h"
#include "rShape.h"
#include "sRender.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// The file of a copy of `d` that `change` has changed.
template <class Change>
std::string changedShape(const ShapeDesc& d, Change change) {
    ShapeDesc copy = d;
    change(copy);
    return buildShape(copy);
}

/// The texture of key `k` of `d`: one level of its target's size, of the key's format, managed.
inline void expectKeyTexture(const cTrans::Texture& texture, const ShapeDesc& d, u32 k) {
    const cShapeData::Target& target = d.mTargets[d.mKeys[k].mRecord.mTarget];
    EXPECT_EQ(texture.getWidth(), target.mWidth);
    EXPECT_EQ(texture.getHeight(), target.mHeight);
    EXPECT_EQ(texture.getLevelCount(), 1u);
    EXPECT_EQ(texture.getFormat(), d.mKeys[k].mRecord.mFormat);
    EXPECT_EQ(texture.getFlags(), u32(cTrans::Element::FlagManaged));
}

/// Each damaged file refused by one shape "test\bad", which keeps no target and leaves the renderer's
/// elements as they were.
inline void expectShapesRefused(sRender& render, const std::vector<BadFile>& cases) {
    auto* shape = new rShape();
    shape->setPath("test\\bad");
    const u32 elements = render.getElementNum();
    expectEachRefused(*shape, cases, "rShape: test\\bad", [&] {
        EXPECT_EQ(shape->getTargetNum(), 0u);
        EXPECT_EQ(render.getElementNum(), elements);
    });
    shape->release();
}
