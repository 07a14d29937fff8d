// The Direct3D 9 program's mirror as it records on its device: its two targets, the reflected pass cut by
// the user clip plane in the reflected camera's clip space, the clears, the quads as strips of two
// primitives, and the cases in which it draws nothing or only its clear.
#include "RenderExecuteTest.h"
#include "rTexture.h"
#include "sUnit.h"
#include "uCoord.h"
#include "uMirror.h"

#include <d3d9.h>

#include <memory>
#include <vector>

namespace {

using namespace exectest;
using C = cTrans;

// Draws a mirror into a scene and checks the commands it queues rather than pixels. The fixture
// sets up a unit manager, an output texture, a camera and a mirror that has been given the texture
// and moved, so its targets exist before a test begins. record() sorts the queued items by key and
// returns pointers to them, of() picks out the records of one command type, and run() executes the
// queue and waits. A test that depends on executed work, such as the clear that happens once, has
// to call run() between two calls of record().
constexpr u32 kTargetSize = 64;
constexpr u32 kMirrorPass = cTrans::Block::PassReflection;

/// One recorded command of the mirror's sub-scene: its layer, order and type.
struct MirrorStep {
    // Layer and order come from the item's sort key: the order is its low 20 bits, the layer the 4
    // bits above them. Low bits of 0x900001 give layer 9, order 1.
    u32 mLayer, mOrder, mType;
    bool operator==(const MirrorStep&) const = default;
};

// Lets a failed comparison print readable steps. The order is in hex, so the highest one shows as
// fffff, and std::dec restores the base for the type that follows.
std::ostream& operator<<(std::ostream& out, const MirrorStep& s) {
    return out << "{" << s.mLayer << ", " << std::hex << s.mOrder << std::dec << ", " << s.mType << "}";
}

/// A unit drawn in the mirror's pass that records one point of its own, so that the state its draws carry
/// can be read.
class DrawProbe : public cUnit {
    ZE_CLASS(DrawProbe, cUnit)
public:
    DrawProbe() {
        // Ties the unit to the pass kind the mirror draws its units in, so mDrawNum counts how
        // often the reflected pass reached it.
        setTransMode(kMirrorPass);
        setState(StateAlive);
    }
    void draw(cTrans* context) override {
        ++mDrawNum;
        if (sShader::spInstance)
            context->setVertexDecl(sShader::spInstance->getDecl(3));
        context->setTechnique(tCvScreenClear, 0);
        u32 start = 0;
        // A null result skips the point although mDrawNum has already gone up, which is why the
        // test checks the count and the number of draws separately. The vertex is zeroed because
        // its content is of no interest, just the stream state its draw carries.
        if (void* vertex = context->allocVertices(1, start)) {
            std::memset(vertex, 0, 24);
            context->draw(false, C::TopologyPoints, 1, start);
        }
    }
    u32 mDrawNum = 0;
};

/// `p` times `m` as a row vector, without the divide.
ZeVector4 clipOf(const ZeVector3& p, const ZeMatrix& m) {
    // Row 3, the translation, counts once because the point's w is taken as 1. Without the divide
    // the result stays linear in the point, so a plane test on it keeps its sign even behind the
    // camera, where w is negative.
    ZeVector4 out;
    for (u32 c = 0; c < 4; ++c)
        out[c] = p.x * m.m[0][c] + p.y * m.m[1][c] + p.z * m.m[2][c] + m.m[3][c];
    return out;
}

f32 dot4(const ZeVector4& a, const ZeVector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

/// A mirror at z = -10 facing +z, seen by a camera at (0, 0, 100) looking at the origin.
class Mirror9 : public Execute {
protected:
    void SetUp() override {
        // The base set-up comes first because the textures need its device. The mirror gets its
        // output before move() and move3(), after which its targets exist; it stands 110 from the
        // eye, well inside the far plane of 1000.
        Execute::SetUp();
        mpUnits = new sUnit();
        mpOutput = makeOutput(kTargetSize);
        mView.setLookAt({0.0f, 0.0f, 100.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
        mProj.setPerspective(1.0f, 1000.0f, 1.0f, 1.0f);
        mpMirror = std::make_unique<uMirror>();
        mpMirror->mPos = {0.0f, 0.0f, -10.0f};
        mpMirror->mRectSize[0] = mpMirror->mRectSize[1] = 200.0f;
        mpMirror->setRTTex(mpOutput);
        mpMirror->move();
        mpMirror->move3();
    }
    void TearDown() override {
        // Waits first, since commands in flight may still use the mirror's targets and the
        // outputs. The mirror goes before the textures it draws into, and the base tear-down comes
        // last so that everything is released while the device still exists.
        mpRender->waitRender();
        mpMirror.reset();
        delete mpUnits;
        for (rRenderTargetTexture* output : mOutputs)
            output->release();
        Execute::TearDown();
    }
    rRenderTargetTexture* makeOutput(u32 size) {
        auto* output = new rRenderTargetTexture();
        // A failure is reported with EXPECT_TRUE because the fatal ASSERT form cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(output->createTarget(1, rTexture::Kind2D, D3DFMT_A8R8G8B8, size, size, false));
        mOutputs.push_back(output);
        return output;
    }
    /// A scene of pass kind `kind` under the camera, the mirror drawn into it; its commands in key order.
    std::vector<const C::Item*> record(uMirror& mirror, u32 kind = 1) {
        cTrans& trans = begin();
        C::Block& block = trans.getBlock();
        block.setPassKind(kind);
        trans.setCamera(mView, mProj, {0, 0, 320, 320});
        mirror.draw(&trans);
        // Recording order need not be key order, so the items are sorted before they are
        // collected. The pointers lead into the trans's own item array and are not copies.
        trans.sortItems();
        std::vector<const C::Item*> items;
        for (u32 i = 0; i < trans.getTagNum(); ++i)
            items.push_back(&trans.getItems()[i]);
        return items;
    }
    std::vector<const C::Item*> record(u32 kind = 1) { return record(*mpMirror, kind); }
    template <class T>
    const T& as(const C::Item* item) const {
        // The cast is unchecked, so the caller must know what the record is; of() makes sure by
        // comparing type() first.
        return *static_cast<const T*>(mpRender->getTrans(0).getRecord(*item));
    }
    // Reads the first u32 of the record, which relies on a record beginning with its command type.
    u32 type(const C::Item* item) const { return as<u32>(item); }
    /// The records of `type` in key order.
    template <class T>
    std::vector<const T*> of(const std::vector<const C::Item*>& items, u32 command) const {
        std::vector<const T*> out;
        for (const C::Item* item : items) {
            if (type(item) == command)
                out.push_back(&as<T>(item));
        }
        return out;
    }
    /// Executes what was recorded and waits for it.
    void run() {
        execute();
        // Needed where a test then asks for state that executed commands change, such as
        // isCleared().
        mpRender->waitRender();
    }

    sUnit* mpUnits = nullptr;
    rRenderTargetTexture* mpOutput = nullptr;
    // Holds mpOutput too, so TearDown releases that texture through this list and not a second
    // time.
    std::vector<rRenderTargetTexture*> mOutputs;
    ZeMatrix mView, mProj;
    std::unique_ptr<uMirror> mpMirror;
};

D3DSURFACE_DESC mirrorLevelDesc(const C::TextureBase& texture) {
    // Zeroed first, so a GetLevelDesc that fails leaves a width of 0, which matches no expected
    // size.
    D3DSURFACE_DESC desc = {};
    static_cast<IDirect3DTexture9*>(texture.getView())->GetLevelDesc(0, &desc);
    return desc;
}

ZE_CLASS_DEFINE(DrawProbe, cUnit, Unit)

TEST_F(Mirror9, theTargetsAreAPooledHalfFloatTargetAndAnOwnColourTargetOfTheTexturesSize) {
    ASSERT_NE(mpMirror->getTempTarget(), nullptr);
    ASSERT_NE(mpMirror->getBlurTarget(), nullptr);
    struct Case {
        const char* mName;
        const C::Texture* mpTarget;
        // Compared as a D3DFORMAT number: 113 is D3DFMT_A16B16G16R16F, the half-float format, and
        // 21 is D3DFMT_A8R8G8B8.
        u32 mFormat;
    } const cases[] = {{"RTMirror", mpMirror->getTempTarget(), 113}, {"blur", mpMirror->getBlurTarget(), 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        const D3DSURFACE_DESC desc = mirrorLevelDesc(*c.mpTarget);
        EXPECT_EQ(u32(desc.Format), c.mFormat);
        EXPECT_EQ(desc.Width, kTargetSize);
        EXPECT_EQ(desc.Height, kTargetSize);
        EXPECT_EQ(desc.Usage, u32(D3DUSAGE_RENDERTARGET));
        EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
        EXPECT_EQ(c.mpTarget->getLevelCount(), 1u);
    }
    // A second mirror of the size shares "RTMirror"; a texture of a new size makes both targets anew.
    uMirror other;
    other.setRTTex(mpOutput);
    other.move3();
    // The same pointer, not merely an equal description, proves that the target is shared.
    EXPECT_EQ(other.getTempTarget(), mpMirror->getTempTarget());
    EXPECT_NE(other.getBlurTarget(), mpMirror->getBlurTarget());
    mpMirror->setRTTex(makeOutput(32));
    mpMirror->move3();
    EXPECT_EQ(mirrorLevelDesc(*mpMirror->getTempTarget()).Width, 32u);
    EXPECT_EQ(mirrorLevelDesc(*mpMirror->getBlurTarget()).Width, 32u);
    other.setRTTex(nullptr);
}

TEST_F(Mirror9, theReflectedPassDrawsCutByTheMirrorPlaneInTheReflectedCamerasClipSpace) {
    auto* probe = new DrawProbe();
    mpUnits->addUnit(10, probe);
    const std::vector<const C::Item*> items = record();
    ASSERT_EQ(probe->mDrawNum, 1u) << "the units drawn once, in the mirror's pass";
    const std::vector<const C::DrawRecord*> draws = of<C::DrawRecord>(items, C::CommandDraw);
    ASSERT_EQ(draws.size(), 2u) << "the probe's point and the copy";
    // Key order puts the reflected pass ahead of the copy, so index 0 is the probe. The plane is
    // read from the stream its draw refers to, because the block no longer shows it once the
    // mirror has finished.
    const C::Stream& probed = *draws[0]->mpStream;
    ASSERT_EQ(probed.mClip & 1, 1u) << "the user plane is on for the units";
    // The mirror plane z = -10 in the reflected camera's clip space: the reflection z -> -20 - z, then the
    // main camera.
    ZeMatrix reflection = ZeMatrix::identity();
    // With row vectors the offset sits in row 3, so z becomes -z - 20: the plane at -10 maps to
    // itself and 20 goes to -40.
    reflection.m[2][2] = -1.0f;
    reflection.m[3][2] = -20.0f;
    // Row vectors apply the factors from left to right: reflect, view, project.
    const ZeMatrix reflected = reflection * mView * mProj;
    struct Point {
        ZeVector3 mWorld;
        bool mKept;
    } const points[] = {{{0, 0, 20}, true},   {{40, -30, -5}, true},  {{-60, 10, -9}, true},
                        {{0, 0, -30}, false}, {{30, 20, -11}, false}, {{-50, -40, -200}, false}};
    for (const Point& p : points) {
        SCOPED_TRACE(testing::Message() << p.mWorld.x << ", " << p.mWorld.y << ", " << p.mWorld.z);
        // A positive value means kept. The point at z = -200 reflects to 180, behind the eye at
        // 100, and must be cut all the same.
        const f32 side = dot4(probed.mClipPlane, clipOf(p.mWorld, reflected));
        EXPECT_EQ(side > 0.0f, p.mKept) << side;
    }
    // On the plane itself the distance is nothing, scaled by the clip coordinate's w.
    const ZeVector4 onPlane = clipOf({25.0f, -15.0f, -10.0f}, reflected);
    // The value scales with w, about 110 here, so dividing by it keeps the tolerance independent
    // of depth.
    EXPECT_NEAR(dot4(probed.mClipPlane, onPlane) / onPlane.w, 0.0f, 1e-4f);
    EXPECT_EQ(draws[1]->mpStream->mClip & 1, 0u) << "the copy is not cut";
    EXPECT_EQ(mpRender->getTrans(0).getBlock().mStream.mClip & 1, 0u) << "the scene's state is untouched";
}

TEST_F(Mirror9, theVisibleMirrorRecordsItsPassesInOrderWithTheDevicesClearsAndStrips) {
    struct Case {
        f32 mBlur;
        u32 mMSAA;
        std::vector<MirrorStep> mSteps;
    };
    // Orders 0 and 0xFFFFF are the lowest and highest that 20 bits allow, so the two depth-only
    // commands enclose whatever units draw in layer 1. This test adds no unit, and nothing lies
    // between them.
    const std::vector<MirrorStep> plain = {{0, 0, C::CommandRenderTarget},    {1, 0, C::CommandDepthOnly},
                                           {1, 0xFFFFF, C::CommandDepthOnly}, {2, 0, C::CommandClear},
                                           {9, 0, C::CommandRenderTarget},    {9, 0, C::CommandDraw},
                                           {11, 12, C::CommandSubScene}};
    std::vector<MirrorStep> blurred = plain;
    // Goes in before the closing sub-scene record, whose layer 11 sorts after 9. The blur adds two
    // pairs of target and draw at order 1, behind the copy at order 0, which makes three draws
    // instead of one.
    blurred.insert(blurred.end() - 1, {{9, 1, C::CommandRenderTarget},
                                       {9, 1, C::CommandDraw},
                                       {9, 1, C::CommandRenderTarget},
                                       {9, 1, C::CommandDraw}});
    // A blur of 0 or below adds no pass, and an MSAA of 1 or 2 leaves the sequence as it is.
    const Case cases[] = {
        {0.0f, 0, plain}, {-1.0f, 0, plain}, {2.0f, 0, blurred}, {0.0f, 1, plain}, {2.0f, 2, blurred}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "blur " << c.mBlur << ", MSAA " << c.mMSAA);
        mpMirror->mBlur = c.mBlur;
        mpMirror->mMSAA = c.mMSAA;
        const std::vector<const C::Item*> items = record();
        std::vector<MirrorStep> steps;
        for (const C::Item* item : items) {
            // The 5 key bits from bit 24 up name the sub-scene; items of the main scene are
            // dropped. So is a sub-scene record whose mEnd is 0, which leaves the one expected in
            // layer 11.
            if (((item->mKey >> 24) & 0x1F) != C::kSubSceneMain &&
                !(type(item) == C::CommandSubScene && as<C::SubSceneRecord>(item).mEnd == 0))
                steps.push_back({(item->mKey >> 20) & 0xF, item->mKey & 0xFFFFF, type(item)});
        }
        EXPECT_EQ(steps, c.mSteps);
        const std::vector<const C::ClearRecord*> clears = of<C::ClearRecord>(items, C::CommandClear);
        ASSERT_EQ(clears.size(), 1u);
        EXPECT_EQ(clears[0]->mFlags, u32(C::ClearColour | C::ClearDepth | C::ClearStencil));
        EXPECT_EQ(clears[0]->mColour, mpMirror->mClearColor);
        const std::vector<const C::TargetRecord*> targets =
            of<C::TargetRecord>(items, C::CommandRenderTarget);
        // Plain cases set two targets and blurred ones four. The first two are the same in both:
        // the mirror's own target, then the output texture.
        ASSERT_GE(targets.size(), 2u);
        EXPECT_EQ(targets[0]->mpTexture, mpMirror->getTempTarget()->getView());
        EXPECT_EQ(targets[1]->mpTexture, mpOutput->getTexture()->getView());
        EXPECT_EQ(targets[1]->mSampleCount, targets[0]->mSampleCount) << "no multisampling of a texture";
        for (const C::DrawRecord* quad : of<C::DrawRecord>(items, C::CommandDraw)) {
            // The low byte is the topology and the count starts at bit 8, so two primitives
            // contribute 0x200.
            EXPECT_EQ(quad->mTopologyCount, u32(C::TopologyTriangleStrip) | 2u << 8) << "two primitives";
            EXPECT_EQ(quad->mDrawState, 0x07C842A0u);
            EXPECT_EQ(quad->mBlend, 0x01220122u);
        }
        // Finishes this case's commands before the next case records with the same mirror.
        run();
    }
}

TEST_F(Mirror9, aHiddenMirrorClearsItsTextureOnceAndOtherCasesRecordNothing) {
    uCoord parent;
    parent.setState(cUnit::StateAlive);
    parent.setPos({0.0f, 0.0f, 50.0f});
    // No unit manager moves the parent here, so its world matrix is computed by hand before a
    // mirror uses it.
    parent.updateWorldMatrix();
    // The second quaternion is a half turn that swings the glass from facing +z to facing -z, away
    // from the eye.
    const ZeQuaternion front = ZeQuaternion::identity(), back(0.0f, 1.0f, 0.0f, 0.0f);
    ZeMatrix ahead, along;
    ahead.setLookAt({0.0f, 0.0f, 100.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    // Puts the eye at the centre of the glass, looking along +y, so its distance from the mirror
    // plane is 0.
    along.setLookAt({0.0f, 0.0f, -10.0f}, {0.0f, 100.0f, -10.0f}, {0.0f, 0.0f, 1.0f});
    struct Case {
        const char* mName;
        ZeVector3 mPos;
        ZeQuaternion mQuat;
        const ZeMatrix* mpView;
        f32 mDrawDist;
        uCoord* mpParent;
        u32 mKind;
        // mHidden stands for a clear without draws; it is not looked at when mRecords is false.
        bool mHidden, mRecords;
    } const cases[] = {
        {"in view", {0, 0, -10}, front, &ahead, 4000000.0f, nullptr, 1, false, true},
        // Looking along the glass from its plane: in view, but the eye is not in front of it.
        {"the eye in the plane", {0, 0, -10}, front, &along, 4000000.0f, nullptr, 1, true, true},
        {"facing away", {0, 0, -10}, back, &ahead, 4000000.0f, nullptr, 1, true, true},
        {"beyond the draw distance", {0, 0, -10}, front, &ahead, 100.0f, nullptr, 1, true, true},
        // The distance counts from mPos: 100 from the eye, while the world position is 50 away.
        {"the distance from mPos", {0, 0, 0}, front, &ahead, 75.0f, &parent, 1, true, true},
        {"within the distance from mPos", {0, 0, 0}, front, &ahead, 101.0f, &parent, 1, false, true},
        {"in a reflection", {0, 0, -10}, front, &ahead, 4000000.0f, nullptr, kMirrorPass, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        // Made anew for each case, because a mirror remembers that it has cleared its texture. In
        // the case beyond the draw distance, mPos is 110 from the eye against a limit of 100.
        uMirror mirror;
        mirror.mPos = c.mPos;
        mirror.mQuat = c.mQuat;
        mView = *c.mpView;
        mirror.mDrawDist = c.mDrawDist;
        mirror.mpParent = c.mpParent;
        mirror.setRTTex(mpOutput);
        mirror.move();
        mirror.move3();
        const std::vector<const C::Item*> items = record(mirror, c.mKind);
        const std::vector<const C::ClearRecord*> clears = of<C::ClearRecord>(items, C::CommandClear);
        if (!c.mRecords) {
            EXPECT_TRUE(items.empty());
            continue;
        }
        ASSERT_EQ(clears.size(), 1u);
        if (!c.mHidden) {
            EXPECT_FALSE(of<C::DrawRecord>(items, C::CommandDraw).empty());
            continue;
        }
        EXPECT_TRUE(of<C::DrawRecord>(items, C::CommandDraw).empty());
        EXPECT_EQ(clears[0]->mFlags, u32(C::ClearColour)) << "colour only";
        EXPECT_EQ(clears[0]->mColour, mirror.mClearColor);
        EXPECT_EQ(of<C::CallbackRecord>(items, C::CommandCallback).size(), 1u);
        const std::vector<const C::TargetRecord*> targets =
            of<C::TargetRecord>(items, C::CommandRenderTarget);
        ASSERT_EQ(targets.size(), 1u);
        EXPECT_EQ(targets[0]->mpTexture, mpOutput->getTexture()->getView());
        // Once the clear has run, nothing more until the texture is set again.
        run();
        EXPECT_TRUE(mirror.isCleared());
        EXPECT_TRUE(record(mirror).empty());
        run();
        // Setting the same texture again is enough to ask for another clear; the pointer need not
        // change.
        mirror.setRTTex(mpOutput);
        EXPECT_EQ(of<C::ClearRecord>(record(mirror), C::CommandClear).size(), 1u);
        run();
    }
    // Without a texture nothing is made or drawn.
    uMirror bare;
    // Both moves run as usual, so the missing target is down to the missing texture and not to a
    // skipped step.
    bare.move();
    bare.move3();
    EXPECT_EQ(bare.getTempTarget(), nullptr);
    EXPECT_TRUE(record(bare).empty());
}

}  // namespace
