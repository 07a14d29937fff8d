// The shader system's graphics settings items, in both renderers' tests.
#include "RenderTestDevice.h"
#include "ZeProperty.h"
#include "sApp.h"
#include "sAppItem.h"
#include "sShader.h"
#include "sShaderNames.h"

#include <memory>
#include <string>
#include <tuple>

namespace {

/// The settings items of a shader system made while an application object exists.
class GraphicsItems : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        create(640, 480);
    }
    // Members are destroyed in reverse order, so letting a Setup go out of scope would end the
    // shader system before the application. Tests therefore call `destroy` themselves, which takes
    // them down the other way round.
    struct Setup {
        std::unique_ptr<sApp> mApp;
        std::unique_ptr<sShader> mShader;
    };
    // The application has to come first: the shader system's items are made only if an application
    // object exists when it is constructed.
    Setup make() {
        Setup setup;
        setup.mApp = std::make_unique<sApp>();
        setup.mShader = std::make_unique<sShader>();
        return setup;
    }
    /// The application goes first: it writes the items from the shader system that still exists. The
    /// window belongs to the tests, not to the application.
    static void destroy(Setup& setup) {
        // The static window pointer is null just while the application is destroyed and is put
        // back afterwards, so the next application in the same test finds the same window.
        void* window = sApp::spMainWindow;
        sApp::spMainWindow = nullptr;
        setup.mApp.reset();
        sApp::spMainWindow = window;
        setup.mShader.reset();
    }
    // Looks an item up by its exact name. An unknown name fails the test but still returns item 0,
    // so that the caller has a valid reference; this needs a list that isn't empty.
    static sApp::Item& item(const Setup& setup, const char* name) {
        for (u32 i = 0; i < setup.mApp->getItemNum(); ++i) {
            if (std::string(setup.mApp->getItem(i)->getName()) == name)
                return *setup.mApp->getItem(i);
        }
        ADD_FAILURE() << name;
        return *setup.mApp->getItem(0);
    }
};

TEST_F(GraphicsItems, nineChoiceItemsInTheGraphicsSection) {
    Setup setup = make();
    struct Expected {
        const char* mName;
        u32 mChoices;
        u8 mExtra;
        const char* mFirstChoice;
    };
    // The rows are in the order of the application's item list, since the loop below compares them
    // by index. A new or moved item has to be entered at the same place here.
    const Expected expected[] = {{"TextureFilter", 5, 0, "BILINEAR"}, {"TextureDetail", 3, 1, "LOW"},
                                 {"ShadowQuality", 5, 0, "NONE"},     {"ShadowResolution", 3, 0, "LOW"},
                                 {"ObjectDetail", 2, 0, "LOW"},       {"MotionBlurQuality", 5, 0, "NONE"},
                                 {"Lighting", 3, 0, "LOW"},           {"FilterQuality", 3, 0, "LOW"},
                                 {"FurQuality", 2, 0, "NONE"}};
    // Asserted, not expected: with fewer items the loop would ask for indexes past the end of the
    // list.
    ASSERT_EQ(setup.mApp->getItemNum(), std::size(expected));
    for (u32 i = 0; i < std::size(expected); ++i) {
        const sApp::Item& entry = *setup.mApp->getItem(i);
        EXPECT_STREQ(entry.getName(), expected[i].mName);
        EXPECT_EQ(entry.getKind(), sApp::Item::KindChoice);
        EXPECT_EQ(entry.getSection(), sApp::SectionGraphics);
        EXPECT_EQ(entry.getExtra(), expected[i].mExtra) << expected[i].mName;
        EXPECT_EQ(entry.getChoiceCount(), expected[i].mChoices) << expected[i].mName;
        EXPECT_STREQ(entry.getChoice(0).mpName, expected[i].mFirstChoice);
    }

    sApp::Item& lighting = item(setup, "Lighting");
    EXPECT_EQ(lighting.getInteger(), 2);
    // The light count doubles with each level: 0 gives 1, 1 gives 2 and 2 gives 4. Both arguments
    // of `getLightCount` have to give the same count.
    for (const auto& [level, count] : {std::pair{0, 1u}, {1, 2u}, {2, 4u}}) {
        lighting.setInteger(level);
        EXPECT_EQ(setup.mShader->getLightCount(0), count);
        EXPECT_EQ(setup.mShader->getLightCount(1), count);
        EXPECT_EQ(lighting.getInteger(), level);
    }
    lighting.setInteger(1);
    const ZeProperty& property = lighting.getProperty();
    // Writes 3 through the property, past the levels 0 to 2, to show that the setter behind the
    // item ignores it: level 1 and its two lights stay.
    const_cast<ZeProperty&>(property).setU32(3);
    EXPECT_EQ(setup.mShader->getLightCount(0), 2u) << "3 changes nothing";
    EXPECT_EQ(lighting.getInteger(), 1);

    item(setup, "TextureFilter").setInteger(0);
    EXPECT_EQ(setup.mShader->getTextureFilter(), 0u);
    // The setting must also reach the samplers: filter 0 shows up as a linear minification filter
    // in the albedo map's parameter description.
    EXPECT_EQ(setup.mShader->getParameterDesc(CvSamplerAlbedoMap).getMinFilter(), u32(sShader::FilterLinear));
    destroy(setup);
}

TEST_F(GraphicsItems, valuesRoundTripThroughTheSettingsFileAndGarbageKeepsTheDefaults) {
    Setup setup = make();
    // Each value differs from the item's default listed at the end of this test, so a read that
    // did nothing could not pass.
    const std::pair<const char*, s32> values[] = {
        {"TextureFilter", 4},    {"TextureDetail", 1}, {"ShadowQuality", 4},
        {"ShadowResolution", 2}, {"ObjectDetail", 0},  {"MotionBlurQuality", 3},
        {"Lighting", 0},         {"FilterQuality", 2}, {"FurQuality", 1}};
    for (const auto& [name, value] : values)
        item(setup, name).setInteger(value);
    // Destroying the application is what writes the items, so the registry can be checked only
    // after this call.
    destroy(setup);
    ZeText text;
    // Choices are stored under their names, not their numbers: 4 is written as ANISOTROPIC16X.
    gZeRegistry.readString("TextureFilter", text, "GRAPHICS", "");
    EXPECT_STREQ(text.c_str(), "ANISOTROPIC16X");
    gZeRegistry.readString("Lighting", text, "GRAPHICS", "");
    EXPECT_STREQ(text.c_str(), "LOW");

    setup = make();
    // The new objects start from their defaults; the stored names turn back into values with this
    // call.
    setup.mApp->readItems();
    for (const auto& [name, value] : values)
        EXPECT_EQ(item(setup, name).getInteger(), value) << name;
    // The values must arrive in the shader system as well as in the items: Lighting 0 gives one
    // light, and TextureDetail 1 is returned for an arbitrary path.
    EXPECT_EQ(setup.mShader->getLightCount(0), 1u);
    EXPECT_EQ(setup.mShader->getTextureDetail("any\\path"), 1u);
    destroy(setup);

    // This has to follow `destroy`, which would otherwise write the items' own names over the
    // bogus ones.
    for (const auto& [name, value] : values)
        set("GRAPHICS", name, "Bogus");
    setup = make();
    setup.mApp->readItems();
    // In the order of `values`, not of the item list. A name that matches no choice leaves the
    // item at its starting value.
    const s32 defaults[] = {2, 0, 2, 1, 1, 1, 2, 1, 0};
    for (u32 i = 0; i < std::size(values); ++i)
        EXPECT_EQ(item(setup, values[i].first).getInteger(), defaults[i]) << values[i].first;
    destroy(setup);
}

TEST_F(GraphicsItems, smallVideoMemoryStartsWithLowShadowResolutionAndTextureDetail) {
    ZePropertyList list;
    mpRender->registerProperties(list);
    ZeProperty* memory = list.find("VideoMemory");
    ASSERT_NE(memory, nullptr);
    for (const auto& [megabytes, resolution, detail] : {std::tuple{256u, 1u, 0u}, {128u, 0u, 2u}}) {
        // The shift turns megabytes into bytes: 256 << 20 is 0x10000000. The property writes
        // straight into the renderer's caps, as the next line confirms.
        memory->setU32(megabytes << 20);
        ASSERT_EQ(mpRender->getCaps().mVideoMemory, megabytes << 20);
        // A new shader system for each size, because the memory decides the values it starts with.
        // At 256 MB it starts with resolution 1 and detail 0, at 128 MB with 0 and 2.
        sShader shader;
        EXPECT_EQ(shader.getShadowResolution(), resolution) << megabytes;
        EXPECT_EQ(shader.getTextureDetailSetting(), detail) << megabytes;
    }
}

}  // namespace
