/*
 * Checks how sApp settings items travel between an object's fields and a settings file. The
 * fixture points the global registry at config.ini in a test folder, and addItems registers seven
 * items over the fields of one SettingsOwner. A test then fills the file, calls readItems or
 * changes an item directly, and looks at the fields. Destroying the sApp writes the items back, so
 * tests that check the written text close its scope before calling readConfig.
 */
#include "sAppItem.h"
#include "FwTestMain.h"
#include "ZeRegistry.h"
#include "ZeTestFolder.h"
#include "sApp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// An object with one field of each kind an item can publish.
class SettingsOwner : public ZeObject {
public:
    s32 mQuality = 2;
    s32 mFlags = 0x1;
    f32 mVolume = 0.5f;
    s32 mCount = 3;
    u8 mIsEnabled = 1;
    s32 mLocked = 7;
    s32 mShared = 10;
    // Read by the Locked item's enable callback at each attempt to change it; false keeps mLocked
    // as it is.
    bool mAllowLocked = false;
};

// A null name ends the table and is not counted. The number is the value stored in the field, not
// the position: High stores 3 from index 2.
const sApp::Item::Choice kQuality[] = {{"Low", 1}, {"Middle", 2}, {"High", 3}, {nullptr, 0}};
const sApp::Item::Choice kFlags[] = {{"Shadow", 0x1}, {"Bloom", 0x2}, {"Fog", 0x4}, {nullptr, 0}};

class SettingsFixture : public ::testing::Test {
protected:
    // The registry is global and outlives the test, so the former path is kept for TearDown to put
    // back. TearDown runs before the members are destroyed, so mFolder still exists at that point.
    void SetUp() override {
        mPreviousPath = gZeRegistry.getPath();
        gZeRegistry.setPath(ZeRegistry::KindPath, mFolder.file("config.ini").c_str());
    }
    void TearDown() override { gZeRegistry.setPath(ZeRegistry::KindPath, mPreviousPath.c_str()); }

    void writeConfig(const std::string& text) {
        // Binary mode keeps the CR LF pairs and junk bytes exactly as given. The stream closes on
        // return, so an application started afterwards sees the whole text.
        std::ofstream file(mFolder.file("config.ini"), std::ios::binary);
        file << text;
    }
    std::string readConfig() {
        std::ifstream file(mFolder.file("config.ini"), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    /// Registers one item of each kind over the owner's fields.
    void addItems(sApp& app) {
        using P = ZeProperty;
        using I = sApp::Item;
        // Registration order sets the index used with getItem: Quality 0, Effects 1, Enabled 4,
        // Locked 5. An item inserted before them would shift those lookups.
        app.addItem(P("Quality", P::TypeS32, 0, &mOwner, &mOwner.mQuality), I::KindChoice,
                    sApp::SectionGraphics)
            ->setChoices(kQuality);
        app.addItem(P("Effects", P::TypeS32, 0, &mOwner, &mOwner.mFlags), I::KindFlagChoice,
                    sApp::SectionGraphics)
            ->setChoices(kFlags);
        app.addItem(P("Volume", P::TypeF32, 0, &mOwner, &mOwner.mVolume), I::KindFloat, sApp::SectionSounds)
            ->setRange(0.0f, 1.0f);
        app.addItem(P("Count", P::TypeS32, 0, &mOwner, &mOwner.mCount), I::KindInteger, sApp::SectionGame)
            ->setRange(1, 4);
        app.addItem(P("Enabled", P::TypeBool, 0, &mOwner, &mOwner.mIsEnabled), I::KindOnOff,
                    sApp::SectionEtc);
        app.addItem(P("Locked", P::TypeS32, 0, &mOwner, &mOwner.mLocked), I::KindInteger,
                    sApp::SectionDevelop,
                    [](ZeObject* owner) { return static_cast<SettingsOwner*>(owner)->mAllowLocked; })
            ->setRange(0, 100);
        // Two sections share this item, so its one field is read from and written to both.
        app.addItem(P("Shared", P::TypeS32, 0, &mOwner, &mOwner.mShared), I::KindInteger,
                    sApp::SectionGraphics | sApp::SectionDisplay)
            ->setRange(0, 100);
    }

    ZeTestFolder mFolder;
    std::string mPreviousPath;
    SettingsOwner mOwner;
};

TEST_F(SettingsFixture, itemsRoundTripThroughTheSettingsFile) {
    // Lower-case "high" and "off" show that matching ignores case. There is no DEVELOP section, so
    // Locked keeps its 7 and is still written.
    writeConfig("[GRAPHICS]\r\nQuality=high\r\nEffects=Bloom\r\nShared=20\r\n[SOUNDS]\r\nVolume=0.25\r\n"
                "[GAME]\r\nCount=4\r\n[ETC]\r\nEnabled=off\r\n[DISPLAY]\r\nShared=30\r\n");
    {
        sApp app;
        addItems(app);
        app.readItems();
        EXPECT_EQ(mOwner.mQuality, 3);
        EXPECT_EQ(mOwner.mFlags, 0x2);
        EXPECT_FLOAT_EQ(mOwner.mVolume, 0.25f);
        EXPECT_EQ(mOwner.mCount, 4);
        EXPECT_EQ(mOwner.mIsEnabled, 0);
        EXPECT_EQ(mOwner.mShared, 30);  // "DISPLAY" is read after "GRAPHICS"
        // Changed after reading, so the expected text has to come from the fields as the
        // application is destroyed: 0x5 is 0x1 plus 0x4, written as "Shadow | Fog".
        mOwner.mFlags = 0x5;
        mOwner.mIsEnabled = 1;
    }
    const std::string written = readConfig();
    for (const char* line :
         {"Quality=High", "Effects=Shadow | Fog", "Volume=0.250000", "Count=4", "Enabled=ON", "Locked=7"}) {
        EXPECT_NE(written.find(line), std::string::npos) << line << "\n" << written;
    }
    EXPECT_NE(written.find("[GRAPHICS]\r\nQuality=High\r\nEffects=Shadow | Fog\r\nShared=30"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("[DISPLAY]\r\nShared=30"), std::string::npos) << written;
}

TEST_F(SettingsFixture, valuesAnItemCannotTakeLeaveItsValue) {
    // Numbers out of range are refused, not clamped: 1.5 does not become 1.0, nor 9 become 4.
    // Locked=50 lies within 0 to 100, so it is the enable callback that refuses it. The joined
    // flag text matches no single flag name and leaves 0x4.
    writeConfig("[GRAPHICS]\r\nQuality=Ultra\r\nEffects=Shadow | Bloom\r\n[SOUNDS]\r\nVolume=1.5\r\n"
                "[GAME]\r\nCount=9\r\n[DEVELOP]\r\nLocked=50\r\n");
    mOwner.mFlags = 0x4;
    {
        sApp app;
        addItems(app);
        app.readItems();
        EXPECT_EQ(mOwner.mQuality, 2);
        EXPECT_EQ(mOwner.mFlags, 0x4);
        EXPECT_FLOAT_EQ(mOwner.mVolume, 0.5f);
        EXPECT_EQ(mOwner.mCount, 3);
        EXPECT_EQ(mOwner.mLocked, 7);
        mOwner.mQuality = 9;  // matches no choice
    }
    const std::string written = readConfig();
    EXPECT_NE(written.find("Count=3"), std::string::npos) << written;
    EXPECT_NE(written.find("Quality=Unknown"), std::string::npos) << written;
    EXPECT_NE(written.find("Locked=7"), std::string::npos) << written;
}

TEST_F(SettingsFixture, onOffItemsReadWordsAndNumbers) {
    struct Case {
        const char* text;
        u8 expected;
    };
    const Case cases[] = {{"true", 1}, {"On", 1}, {"1", 1},     {"42", 1}, {"FALSE", 0},
                          {"off", 0},  {"0", 0},  {"maybe", 1}, {"", 1}};
    sApp app;
    addItems(app);
    sApp::Item* item = app.getItem(4);
    ASSERT_STREQ(item->getName(), "Enabled");
    for (const Case& c : cases) {
        // Starting from 1 makes an expected 0 prove that the word was read, while an unknown word
        // such as "maybe" has to leave the 1 alone.
        mOwner.mIsEnabled = 1;
        item->fromText(c.text);
        EXPECT_EQ(mOwner.mIsEnabled, c.expected) << c.text;
        char text[sApp::Item::kTextMax];
        item->toText(text, sizeof(text));
        EXPECT_STREQ(text, c.expected ? "ON" : "OFF");
    }
}

TEST_F(SettingsFixture, theEnableCallbackGuardsEveryWayOfChanging) {
    sApp app;
    addItems(app);
    sApp::Item* item = app.getItem(5);
    ASSERT_STREQ(item->getName(), "Locked");
    item->fromText("20");
    item->setInteger(30);
    ZePropertyList list;
    item->registerProperties(list);
    ASSERT_EQ(list.count(), 1u);
    list.at(0)->setInteger(40);
    EXPECT_EQ(mOwner.mLocked, 7);
    EXPECT_EQ(list.at(0)->getFlags(), ZeProperty::FlagNoWrite | ZeProperty::FlagAccessor);

    // The same property object now accepts the 40 it refused before, so the callback is asked at
    // the time of the change, not once at registration.
    mOwner.mAllowLocked = true;
    list.at(0)->setInteger(40);
    EXPECT_EQ(mOwner.mLocked, 40);
}

TEST_F(SettingsFixture, choiceMasksLimitTheChoices) {
    sApp app;
    addItems(app);
    sApp::Item* quality = app.getItem(0);
    sApp::Item* effects = app.getItem(1);
    // For a single choice the mask has one bit per value, so bit 1 allows value 1. For flags the
    // mask is built from the flag values themselves: 0x1 | 0x2 = 0x3.
    quality->setChoiceMask([](ZeObject*) { return u32(1u << 1); });  // only "Low"
    effects->setChoiceMask([](ZeObject*) { return u32(0x3); });      // "Shadow" and "Bloom"
    EXPECT_TRUE(quality->isAllowed(1));
    EXPECT_FALSE(quality->isAllowed(3));
    EXPECT_FALSE(quality->isAllowed(5));
    EXPECT_TRUE(effects->isAllowed(0x2));
    EXPECT_FALSE(effects->isAllowed(0x4));
    // The name matches, but bit 3 of the mask is clear, so the field keeps 2. Setting the mask did
    // not change that 2 either, although bit 2 is clear too.
    quality->fromText("HIGH");
    EXPECT_EQ(mOwner.mQuality, 2);
    quality->fromText("low");
    EXPECT_EQ(mOwner.mQuality, 1);
    EXPECT_EQ(quality->getChoiceCount(), 3u);
    EXPECT_STREQ(quality->getChoiceName(), "Low");
}

TEST_F(SettingsFixture, aGarbageSettingsFileLeavesEveryDefault) {
    static const char kJunk[] = "\x01\xfe\x00\x01[GRAPHICS\x00\r\n=\r\n\x80\x81\x82[GAME]\r\n"
                                "Count=99999999999999999999\r\n[SOUNDS]\r\nVolume=1e999\r\n[GRAPHICS]\r\n"
                                "Quality=\x01\x02\r\nShared=-1e3\r\n";
    // The length is passed because the text holds zero bytes, where a plain C string would end;
    // the minus one drops the literal's closing zero.
    std::string junk(kJunk, sizeof(kJunk) - 1);
    junk.append(5000, '\xAB');
    junk += "\r\n[ETC]\r\nEnabled=" + std::string(3000, 'x') + "\r\n";
    junk += "[DISPLAY]\r\nShared=42\r\n";  // sound values after the junk are still read
    writeConfig(junk);
    sApp app;
    addItems(app);
    app.readItems();
    EXPECT_EQ(mOwner.mQuality, 2);
    EXPECT_EQ(mOwner.mFlags, 0x1);
    EXPECT_FLOAT_EQ(mOwner.mVolume, 0.5f);
    EXPECT_EQ(mOwner.mCount, 3);
    EXPECT_EQ(mOwner.mIsEnabled, 1);
    EXPECT_EQ(mOwner.mShared, 42);
}

TEST_F(SettingsFixture, theTableHoldsAtMost256Items) {
    s32 value = 0;  // outlives the application, which writes its items when it goes
    sApp app;
    const ZeProperty property("Value", ZeProperty::TypeS32, 0, &mOwner, &value);
    for (u32 i = 0; i < sApp::kItemMax; ++i)
        ASSERT_NE(app.addItem(property, sApp::Item::KindInteger, sApp::SectionGame), nullptr) << i;
    EXPECT_EQ(app.addItem(property, sApp::Item::KindInteger, sApp::SectionGame), nullptr);
    EXPECT_EQ(app.getItemNum(), sApp::kItemMax);
}

TEST_F(SettingsFixture, anItemAddedAfterReadingIsOnlyWritten) {
    writeConfig("[GAME]\r\nCount=1\r\n");
    {
        sApp app;
        // readItems reaches the items registered so far, and here there are none. Count=1 lies
        // within 1 to 4, so the order of calls alone keeps the 3.
        app.readItems();
        addItems(app);
        EXPECT_EQ(mOwner.mCount, 3);
    }
    EXPECT_NE(readConfig().find("Count=3"), std::string::npos);
}

TEST_F(SettingsFixture, theMainSystemRegistersJobThreadWithTheProcessorVariant) {
    writeConfig("[CPU]\r\nJobThread=1\r\n");
    // The main system outlives the application, whose last write reads the item.
    std::unique_ptr<FwTestMain> owner;
    sApp app;
    // The constructor registers JobThread with the running application, so app has to exist first.
    // The pointer is declared before app, to be destroyed after it, and filled here.
    owner = std::make_unique<FwTestMain>();
    FwTestMain& main = *owner;
    ASSERT_EQ(app.getItemNum(), 1u);
    sApp::Item* item = app.getItem(0);
    EXPECT_STREQ(item->getName(), "JobThread");
    EXPECT_EQ(item->getSection(), sApp::SectionCpu);
    char variant[sApp::kVariantMax];
    main.makeCpuVariant(variant, sizeof(variant));
    EXPECT_STREQ(app.getSectionVariant(sApp::SectionCpu), variant);
    app.readItems();
    EXPECT_EQ(main.getJobThreadNum(), 1u);
    // One above the processor count is refused and the 1 stays: with eight logical processors the
    // text is "9", and the result is not cut to 8.
    item->fromText(std::to_string(main.getCPULogicalProcessorNum() + 1).c_str());
    EXPECT_EQ(main.getJobThreadNum(), 1u);
}

TEST_F(SettingsFixture, theConfigPageHoldsOnePagePerSectionWithItems) {
    sApp app;
    addItems(app);
    ZePropertyList list;
    app.registerSystemMenu(list);
    std::string pages;
    for (u32 i = 0; i < list.count(); ++i) {
        const ZeProperty* entry = list.at(i);
        if (entry->getType() == ZeProperty::TypePageBegin)
            pages += std::string("<") + entry->getName();
        else if (entry->getType() == ZeProperty::TypePageEnd)
            pages += ">";
    }
    // Sections do not follow registration order, and CPU, which has no item here, gets no page.
    // Quality has a page of its own inside GRAPHICS, while the flag item Effects has none.
    EXPECT_EQ(pages, "<Config<GAME><GRAPHICS<Quality>><DISPLAY><ETC><DEVELOP><SOUNDS>>");
}

}  // namespace
