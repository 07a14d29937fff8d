#include "CfgBuilder.h"
#include "ResFixture.h"
#include "ZeProperty.h"
#include "ZeRegistry.h"
#include "sApp.h"
#include "sAppItem.h"
#include "sMain.h"

#include <windows.h>

#include <filesystem>
#include <fstream>

namespace {

/// A main system that registers two items, as systems do while the main object is made.
class ConfigMain : public sMain {
    ZE_CLASS(ConfigMain, sMain)
public:
    ConfigMain() {
        sApp* app = sApp::spInstance;
        app->setSectionVariant("GeForce 8800 GTX", sApp::SectionGraphics);
        app->addItem(ZeProperty("ShadowQuality", ZeProperty::TypeS32, 0, this, &mShadow),
                     sApp::Item::KindInteger, sApp::SectionGraphics)
            ->setRange(0, 5);
        app->addItem(ZeProperty("Deadzone", ZeProperty::TypeS32, 0, this, &mDeadzone),
                     sApp::Item::KindInteger, sApp::SectionJoypad)
            ->setRange(0, 100);
    }

    s32 mShadow = 0;
    s32 mDeadzone = 5;
};

ZE_CLASS_DEFINE(ConfigMain, sMain, Static)

class AppConfigTest : public ResTest {
protected:
    void SetUp() override {
        ResTest::SetUp();
        mPreviousPath = gZeRegistry.getPath();
        gZeRegistry.setPath(ZeRegistry::KindPath, (mRoot + "\\config.ini").c_str());
    }
    // The scratch folder is shared by the resource tests; what this test wrote there goes with it.
    void TearDown() override {
        gZeRegistry.setPath(ZeRegistry::KindPath, mPreviousPath.c_str());
        ResTest::TearDown();
        std::filesystem::remove(mRoot + "\\nativePC\\default.cfg");
        std::filesystem::remove(mRoot + "\\config.ini");
    }

    std::string mPreviousPath;
};

TEST_F(AppConfigTest, itemsTakeTheirDefaultsFromTheConfigurationByVariant) {
    makeManager();
    writeFile("default", "cfg",
              buildConfig({{"GRAPHICS", {"", "Radeon", "GeForce"}, {{"ShadowQuality", "2", "1", "4"}}},
                           {"JOYPAD", {"", "Pad X"}, {{"Deadzone", "10", "20"}}}}));
    std::ofstream(mRoot + "\\config.ini", std::ios::binary) << "[JOYPAD]\r\nDeadzone=30\r\n";

    sApp app;
    ASSERT_TRUE(app.init(L"Config test", L"FwConfigWindow", &ConfigMain::sClassRecord,
                         GetModuleHandleW(nullptr), "", SW_SHOWNORMAL));
    ASSERT_NE(app.getConfig(), nullptr);
    auto* main = static_cast<ConfigMain*>(app.getMain());
    EXPECT_EQ(main->mShadow, 4);     // no stored value: the "GeForce" column
    EXPECT_EQ(main->mDeadzone, 30);  // the stored value wins over the default

    app.setSectionVariant("Pad X", sApp::SectionJoypad);
    app.reapplyJoypadItems();
    EXPECT_EQ(main->mDeadzone, 20);
}

}  // namespace
