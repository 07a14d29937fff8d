/*
 * Tests the thermograph filter first by its recorded commands and then by the pixels of a
 * submitted frame. When the filter draws, it has the live characters draw themselves into its own
 * target, in a sub-scene with a switch slot on, and then lays that image over the view through a
 * ramp texture. The test characters read the same slot while drawing, which tells a thermal draw
 * from a normal one. They therefore need the slot's number from an existing filter before anything
 * is drawn.
 */
#include "uThermographFilter.h"
#include "../ThermographScene.h"
#include "FilterTestContext.h"
#include "ZeProperty.h"
#include "cTransBuffer.h"
#include "cTransTexture.h"
#include "rShader.h"
#include "rTexture.h"
#include "sShaderNames.h"
#include "sVelderUnit.h"
#include "uCharacter.h"

#include <cstring>

namespace {

/// What a unit saw of the context when it was drawn.
struct DrawLog {
    // Counts the draws; the other fields are overwritten by each draw and describe the last one.
    u32 mDraws = 0;
    uintptr_t mSwitch = 0;
    u32 mDepth = 0;
    u32 mKey = 0;
};

// Counts as a character for the filter but records no commands of its own, so the records a test
// finds after the filter's draw come from the filter.
class HotCharacter : public uCharacter {
    ZE_CLASS(HotCharacter, uCharacter)
public:
    void draw(cTrans* context) override {
        ++mLog.mDraws;
        mLog.mSwitch = context->getSlot(mSwitchSlot);
        mLog.mDepth = context->getBlockDepth();
        mLog.mKey = context->getKey();
    }
    DrawLog mLog;
    // Must be set from the filter's getEnableSlot() before a draw; until then the log would show
    // slot 0.
    u32 mSwitchSlot = 0;
};

// The counterexample: alive and in the same draw mode as the characters, but of a class the filter
// has to pass over.
class PlainUnit : public cUnit {
    ZE_CLASS(PlainUnit, cUnit)
public:
    void draw(cTrans*) override { ++mDraws; }
    u32 mDraws = 0;
};

ZE_CLASS_DEFINE(HotCharacter, uCharacter, Unit)
ZE_CLASS_DEFINE(PlainUnit, cUnit, Unit)

/// The filter over the data folder's files, with a character, a character outside view 0 and a plain
/// unit alive on their lines.
class ThermographTest : public FilterTest {
protected:
    void SetUp() override {
        FilterTest::SetUp();
        mpUnits = new sVelderUnit;
        mpFilter = new uThermographFilter;
        for (HotCharacter* character : {mpCharacter, mpHidden}) {
            character->setTransMode(1);
            // The slot number can be asked for only once the filter exists, so the filter is
            // created before this loop.
            character->mSwitchSlot = mpFilter->getEnableSlot();
        }
        // 0xE is binary 1110: bit 0 is clear, which takes the unit out of view 0 and leaves it in
        // views 1 to 3.
        mpHidden->setTransView(0xE);
        mpPlain->setTransMode(1);
        mpUnits->addUnit(12, mpCharacter);
        mpUnits->addUnit(12, mpHidden);
        mpUnits->addUnit(13, mpPlain);
        // Lets the manager run one frame after the units were added, so that each test starts with
        // them alive.
        mpUnits->move();
        mpColour = new cTrans::Texture(1280, 720, 1, 28, cTrans::Element::FlagRenderTarget, 0xFF000000);
    }
    void TearDown() override {
        // The filter may be gone already: the test that deletes it leaves null here. The three
        // units are not deleted here, as they were handed to the manager in SetUp().
        delete mpFilter;
        delete mpUnits;
        mpRender->releaseElement(mpColour);
        FilterTest::TearDown();
    }
    /// A scene on the colour texture seen through a camera of its own.
    cTrans& startScene() {
        cTrans& trans = start();
        // The filter records nothing while the block has no scene texture, so each test that
        // expects a pass depends on this line.
        trans.getBlock().mpSceneTexture = mpColour;
        mView.setLookAt({0.0f, 100.0f, -500.0f}, {0.0f, 100.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
        mProj.setPerspective(10.0f, 10000.0f, 0.8f, 16.0f / 9.0f);
        trans.setCamera(mView, mProj, {0, 0, 1280, 720});
        // Keeps the key from bit 24 up and replaces the rest: 9 in bits 20 to 23 and 77 below,
        // together 0x90004D. The 77 is there to be replaced: the filter's own pass has to carry 1
        // in its place.
        trans.setKey((trans.getKey() & ~0xFFFFFFu) | 9u << 20 | 77);
        return trans;
    }

    sVelderUnit* mpUnits = nullptr;
    uThermographFilter* mpFilter = nullptr;
    HotCharacter* mpCharacter = new HotCharacter;
    HotCharacter* mpHidden = new HotCharacter;
    PlainUnit* mpPlain = new PlainUnit;
    cTrans::Texture* mpColour = nullptr;
    ZeMatrix mView;
    ZeMatrix mProj;
};

TEST_F(ThermographTest, loadsItsShaderRampAndTargetAndLetsThemGoWithTheFilter) {
    uThermographFilter& filter = *mpFilter;
    EXPECT_EQ(filter.mPass, 5);
    EXPECT_EQ(filter.mPriority, 1u);
    rShader* shader = filter.getShader();
    rTexture* ramp = filter.getRamp();
    rRenderTargetTexture* target = filter.getTarget();
    ASSERT_NE(shader, nullptr);
    ASSERT_NE(ramp, nullptr);
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(shader->isLoaded());
    const s32 technique = mpShader->lookupTechnique(sShader::hashName("CvFilterThermograph"));
    ASSERT_GE(technique, 0);
    EXPECT_NE(mpShader->getTechniqueHandle(u32(technique)), nullptr);
    EXPECT_GE(mpShader->lookupParameter(sShader::hashName("CvSamplerThermoMap")), 0);
    EXPECT_GE(mpShader->lookupParameter(sShader::hashName("CvSamplerThermoSrcMap")), 0);
    EXPECT_EQ(s32(filter.getEnableSlot()),
              mpShader->lookupParameter(sShader::hashName("gCvThermographEnable")));
    EXPECT_EQ(ramp->getWidth(), 256);
    EXPECT_EQ(ramp->getHeight(), 1);
    ASSERT_NE(target->getTexture(), nullptr);
    EXPECT_EQ(s32(target->getTexture()->getWidth()), mpRender->getBackBufferSize().w)
        << "the back buffer's size";
    EXPECT_EQ(s32(target->getTexture()->getHeight()), mpRender->getBackBufferSize().h);

    ZePropertyList list;
    filter.registerProperties(list);
    const u32 num = list.count();
    // Also guards the two lines below, where num - 2 would wrap around for a shorter list.
    ASSERT_GE(num, 2u);
    // The filter's own two resources are looked up from the end, so properties registered ahead of
    // them do not shift the test.
    EXPECT_STREQ(list.at(num - 2)->getName(), "mpThermo");
    EXPECT_STREQ(list.at(num - 1)->getName(), "mpRTTex");
    EXPECT_EQ(list.at(num - 1)->getPointer(), target);
    ASSERT_NE(list.find("DisplayLevel"), nullptr);

    // The extra references keep the three resources alive past the filter, so their counts can
    // still be read after it is deleted.
    for (cResource* resource :
         {static_cast<cResource*>(shader), static_cast<cResource*>(ramp), static_cast<cResource*>(target)})
        resource->addRef();
    const s32 held[3] = {shader->getRefCount(), ramp->getRefCount(), target->getRefCount()};
    delete mpFilter;
    // Keeps TearDown() from deleting the filter a second time.
    mpFilter = nullptr;
    EXPECT_EQ(shader->getRefCount(), held[0] - 1);
    EXPECT_EQ(ramp->getRefCount(), held[1] - 1);
    EXPECT_EQ(target->getRefCount(), held[2] - 1);
    for (cResource* resource :
         {static_cast<cResource*>(shader), static_cast<cResource*>(ramp), static_cast<cResource*>(target)})
        resource->release();
}

TEST_F(ThermographTest, drawsTheCharactersWithTheSwitchOnThenTheImageThroughTheRampOverTheView) {
    cTrans& trans = startScene();
    // The first record the filter will write has this index; the loop further down starts from it
    // and so skips what the scene setup recorded.
    const u32 before = trans.getTagNum();
    const s32 subScenes = cTrans::getSubSceneCounter();
    const u32 sceneKey = trans.getKey();
    mpFilter->draw(&trans);

    // The thermal pass: the character inside a new sub-scene with the switch on; nobody else.
    EXPECT_EQ(mpCharacter->mLog.mDraws, 1u);
    // The log was written during the draw. The slot is off again by the time the filter returns,
    // so looking at the context afterwards could not show this.
    EXPECT_EQ(mpCharacter->mLog.mSwitch, 1u);
    EXPECT_EQ(mpCharacter->mLog.mDepth, 1u);
    // The sub-scene counter runs downwards, and the number taken, one less than before, appears in
    // bits 24 to 28 of the key.
    EXPECT_EQ((mpCharacter->mLog.mKey >> 24) & 0x1F, u32(subScenes - 1));
    EXPECT_EQ((mpCharacter->mLog.mKey >> 20) & 0xF, 2u);
    EXPECT_EQ(mpCharacter->mLog.mKey & 0xFFFFF, 0u);
    EXPECT_EQ(mpHidden->mLog.mDraws, 0u) << "not drawn in view 0";
    EXPECT_EQ(mpPlain->mDraws, 0u) << "neither a character nor a stage-script model";
    EXPECT_EQ(cTrans::getSubSceneCounter(), subScenes - 1);

    // Its records: the sub-scene, the target, the clear to opaque black.
    bool isCleared = false;
    u32 targets = 0;
    for (u32 i = before; i < trans.getTagNum(); ++i) {
        // A record begins with its type, so it can be read as a plain u32 before the full record
        // type is chosen.
        const u32 type = record<u32>(i);
        if (type == cTrans::CommandClear) {
            const auto& clear = record<cTrans::ClearRecord>(i);
            EXPECT_EQ(clear.mFlags, 5u);
            EXPECT_EQ(clear.mColour, 0xFF000000u);
            EXPECT_FLOAT_EQ(clear.mDepth, 1.0f);
            EXPECT_EQ(clear.mStencil, 0u);
            isCleared = true;
        } else if (type == cTrans::CommandRenderTarget) {
            const auto& target = record<cTrans::TargetRecord>(i);
            // The increment comes after the comparison, so only the first target record takes this
            // branch, and the count stands at 2 after the second.
            if (targets++ == 0) {
                EXPECT_EQ(target.mViewNum, 1u) << "the render-target texture first";
                EXPECT_EQ(s32(target.mWidth), mpRender->getBackBufferSize().w);
                EXPECT_EQ(s32(target.mHeight), mpRender->getBackBufferSize().h);
            } else {
                EXPECT_EQ(target.mViewNum, 0u) << "then the main colour target again";
                EXPECT_EQ(target.mWidth, 1280u);
            }
        }
    }
    EXPECT_TRUE(isCleared);
    EXPECT_EQ(targets, 2u);

    // The state afterwards: the scene's block, camera, viewport and sub-scene, the switch off.
    const cTrans::Block& block = trans.getBlock();
    EXPECT_EQ(trans.getBlockDepth(), 0u);
    EXPECT_EQ(trans.getSlot(mpFilter->getEnableSlot()), 0u);
    // Compared byte for byte: the scene's matrices have to come back exactly, not merely within a
    // rounding error.
    EXPECT_EQ(std::memcmp(&block.mView, &mView, sizeof(ZeMatrix)), 0);
    EXPECT_EQ(std::memcmp(&block.mProj, &mProj, sizeof(ZeMatrix)), 0);
    EXPECT_EQ(block.mViewportRect, (cTrans::Rect{0, 0, 1280, 720}));
    // Only the part from bit 24 up is compared, because the filter's pass sets its own value below
    // it.
    EXPECT_EQ(trans.getKey() >> 24, sceneKey >> 24);

    // The last record: the screen pass through the ramp, at the filter's place.
    const u32 last = trans.getTagNum() - 1;
    const auto& pass = record<cTrans::DrawRecord>(last);
    EXPECT_EQ(pass.mType, cTrans::CommandDraw);
    EXPECT_EQ(pass.mDrawState, 0x07C842A0u);
    EXPECT_EQ(pass.mBlend, 0x01220122u);
    EXPECT_EQ(pass.mpViewport->mRect[0], (cTrans::Rect{0, 0, 1280, 720}));
    // The 9 from startScene() stays, while 77 has given way to 1, the filter's mPriority: 0x900001
    // in all.
    EXPECT_EQ(trans.getItems()[last].mKey & 0xFFFFFF, 9u << 20 | 1);
    EXPECT_EQ(s32(trans.getTechnique()), mpShader->lookupTechnique(sShader::hashName("CvFilterThermograph")));
    const u32 srcMap = u32(mpShader->lookupParameter(sShader::hashName("CvSamplerThermoSrcMap")));
    const u32 rampMap = u32(mpShader->lookupParameter(sShader::hashName("CvSamplerThermoMap")));
    // Texture slots hold the view's pointer as an integer. The source has to be the target the
    // characters were just drawn into, not the scene's colour texture.
    EXPECT_EQ(trans.getSlot(srcMap),
              reinterpret_cast<uintptr_t>(mpFilter->getTarget()->getTexture()->getView()));
    EXPECT_EQ(trans.getSlot(rampMap),
              reinterpret_cast<uintptr_t>(mpFilter->getRamp()->getTexture()->getView()));
}

TEST_F(ThermographTest, drawsNothingInsideItsOwnPassOrWithoutAColourTarget) {
    cTrans& trans = startScene();
    const u32 before = trans.getTagNum();
    const s32 subScenes = cTrans::getSubSceneCounter();
    // Puts the context in the state a unit sees inside the thermal pass. Without this check the
    // filter could start a second pass within its first.
    trans.setBool(mpFilter->getEnableSlot(), true);
    mpFilter->draw(&trans);
    EXPECT_EQ(trans.getTagNum(), before) << "the switch is on";
    // Switched off again, so that the missing colour target is the only reason left for the second
    // call to record nothing.
    trans.setBool(mpFilter->getEnableSlot(), false);
    trans.getBlock().mpSceneTexture = nullptr;
    mpFilter->draw(&trans);
    EXPECT_EQ(trans.getTagNum(), before) << "no colour target";
    EXPECT_EQ(mpCharacter->mLog.mDraws, 0u);
    // Neither refused call may use up a sub-scene number, since the counter is shared by all
    // contexts.
    EXPECT_EQ(cTrans::getSubSceneCounter(), subScenes);
}

constexpr u32 kNoDepth = 0x03C80040;  // colour writes, no culling, no depth test
constexpr u32 kHeat = 0xFFFF0000;     // what a character's shader gives with the switch on

/// A character that draws a flat quad over its rectangle: its heat with the switch on, else its colour.
class QuadCharacter : public uCharacter {
    ZE_CLASS(QuadCharacter, uCharacter)
public:
    void draw(cTrans* context) override {
        // Read while the commands are recorded, so one unit gives two results in a frame: its own
        // colour when the unit manager draws it and kHeat when the filter does.
        const bool hot = context->getSlot(mSwitchSlot) != 0;
        context->setTechnique(tCvScreenClear, 0);
        const f32 unit[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        sRender::spInstance->drawQuad(*context, mRect, unit, 1.0f, 1.0f, hot ? kHeat : 0xFF0000FF, -0.5f,
                                      -0.5f, kNoDepth);
    }
    cTrans::Rect mRect;
    u32 mSwitchSlot = 0;
};

/// A unit of the stage that draws a green quad over its rectangle.
class ThermoQuadUnit : public cUnit {
    ZE_CLASS(ThermoQuadUnit, cUnit)
public:
    void draw(cTrans* context) override {
        context->setTechnique(tCvScreenClear, 0);
        const f32 unit[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        // Pays no attention to the switch: if the filter drew this unit too, its green would end
        // up in the thermal image and change the picture.
        sRender::spInstance->drawQuad(*context, mRect, unit, 1.0f, 1.0f, 0xFF00FF00, -0.5f, -0.5f, kNoDepth);
    }
    cTrans::Rect mRect;
};

ZE_CLASS_DEFINE(QuadCharacter, uCharacter, Unit)
ZE_CLASS_DEFINE(ThermoQuadUnit, cUnit, Unit)

/// The filter in a frame that the renderer submits: a recording context over the device's dynamic
/// buffers, the main colour target in 8-bit RGBA.
class ThermographFrameTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        set("GRAPHICS", "HDR", "LOW");
        create(640, 480);
        reset();
        // The resource and shader systems come before the filter, which loads its files and looks
        // up its parameters through them. TearDown() deletes them in the reverse order.
        mpResource = new sResource();
        mpResource->setRootDirectory(dataFolder().c_str());
        mpShader = new sShader();
        mpUnits = new sVelderUnit;
        mpFilter = new uThermographFilter;
        mpVertices = new cTrans::VertexBuffer();
        mpVertices->create(0x10000, cTrans::Element::FlagDynamic);
        mpIndices = new cTrans::IndexBuffer();
        mpIndices->create(0x1000, cTrans::Element::FlagDynamic);
        mMemory.assign(0x40000, 0);
    }
    void TearDown() override {
        mpRender->releaseElement(mpVertices);
        mpRender->releaseElement(mpIndices);
        delete mpFilter;
        delete mpUnits;
        delete mpShader;
        delete mpResource;
        RenderTest::TearDown();
    }
    /// A scene over the main colour target, cleared grey, with a camera over the whole screen.
    cTrans& begin() {
        mTrans.clearCommands();
        // Both buffers stay locked while commands are recorded, and submit() unlocks them, so each
        // begin() needs one submit() before the next.
        mTrans.setCommandMemory(mMemory.data(), u32(mMemory.size()), mMemory.data(), mpVertices,
                                mpVertices->lock(), 0, 0x10000, mpIndices, mpIndices->lock(), 0, 0x800);
        mTrans.resetScene(2, 0);
        thermotest::targetScreen(mTrans, *mpRender);
        return mTrans;
    }
    /// Sorts, merges and submits what was recorded; the main colour target's pixels as R | G << 8 | B << 16.
    std::vector<u32> submit() {
        // The device cannot draw from a buffer that is still mapped, so both are unlocked before
        // anything is rendered.
        mpVertices->unlock();
        mpIndices->unlock();
        mTrans.sortItems();
        cTrans* contexts[1] = {&mTrans};
        mpRender->mergeSortList(mpRender->getFrameParity() ^ 1, contexts, 1);
        mpRender->render();
        mTrans.clearCommands();
        const sRender::Size size = mpRender->getBackBufferSize();
        ID3D10Resource* resource = nullptr;
        mpRender->getOffScreenTarget()->GetResource(&resource);
        // Four bytes a pixel holds only for the 8-bit RGBA target, which is why SetUp() sets the
        // HDR option to LOW.
        const std::vector<u8> bytes = readBack(resource, 0, u32(size.w) * 4, u32(size.h));
        // GetResource() added a reference, which has to be given back once the pixels have been
        // copied.
        resource->Release();
        std::vector<u32> out(bytes.size() / 4);
        // On this little-endian platform the first byte of a pixel, red, becomes the lowest byte
        // of its word.
        std::memcpy(out.data(), bytes.data(), out.size() * 4);
        return out;
    }

    sResource* mpResource = nullptr;
    sShader* mpShader = nullptr;
    sVelderUnit* mpUnits = nullptr;
    uThermographFilter* mpFilter = nullptr;
    cTrans::VertexBuffer* mpVertices = nullptr;
    cTrans::IndexBuffer* mpIndices = nullptr;
    std::vector<u8> mMemory;
    cTrans mTrans;
};

TEST_F(ThermographFrameTest, onlyTheCharactersShowTheHotEndOfTheRamp) {
    const sRender::Size size = mpRender->getBackBufferSize();
    thermotest::addQuads(*mpUnits, *mpFilter, new QuadCharacter, new ThermoQuadUnit);

    cTrans& trans = begin();
    // The scene as the unit manager draws it, then the filter in its stage.
    mpUnits->draw(&trans, 0, 1);
    mpFilter->draw(&trans);
    const std::vector<u32> image = submit();
    // Has to stop the test on a mismatch, since the lookup below indexes the image without a range
    // check.
    ASSERT_EQ(image.size(), size_t(size.w) * size_t(size.h));
    // White and black.
    EXPECT_EQ(thermotest::rampMismatches(
                  size, 0xFFFFFFFFu, 0xFF000000u,
                  [&](s32 x, s32 y) { return image[size_t(y) * size_t(size.w) + size_t(x)]; }),
              0u);
}

}  // namespace
