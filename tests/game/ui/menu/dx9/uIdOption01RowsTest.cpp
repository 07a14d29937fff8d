/*
 * Checks how a settings row number is turned into the application item it edits, with a table of
 * 27 rows and none for fur. Six items are registered under a temporary config path, then findItem
 * is asked for rows by number. It must match the whole name as well as the section, and give null
 * for a row without an item or past the end.
 */
#include "ZeRegistry.h"
#include "ZeTestFolder.h"
#include "sAppItem.h"
#include "uIdOption01.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class Owner : public ZeObject {
public:
    s32 mValue[6] = {};
};

}  // namespace

TEST(PcSettingsRows, withoutTheFurRowTheLaterIdsMoveUpAndFindOnlyTheirGroupsItems) {
    static_assert(uIdOption01::kRowNum == 27);
    EXPECT_EQ(uIdOption01::kLimitBreakRow, 22u);
    EXPECT_EQ(uIdOption01::kSeVolumeRow, 23u);
    EXPECT_EQ(uIdOption01::kBgmVolumeRow, 24u);
    EXPECT_EQ(uIdOption01::kScrollMax, 12);
    ZeTestFolder folder;
    // The registry is global, so its path is kept here and put back at the end; later tests in the
    // process would otherwise use this test's folder.
    const std::string previous = gZeRegistry.getPath();
    gZeRegistry.setPath(ZeRegistry::KindPath, folder.file("config.ini").c_str());
    {
        // The inner scope destroys the app before the owner, whose values its items point at, and
        // both before the path is put back.
        Owner owner;
        auto app = std::make_unique<sApp>();
        using P = ZeProperty;
        using I = sApp::Item;
        // A graphics item of the sound row's name first, a longer name, then the sound items.
        app->addItem(P("SeVoiceNum", P::TypeS32, 0, &owner, &owner.mValue[0]), I::KindInteger,
                     sApp::SectionGraphics)
            ->setRange(0, 9);
        app->addItem(P("ReverbQualityHigh", P::TypeS32, 0, &owner, &owner.mValue[1]), I::KindInteger,
                     sApp::SectionSounds)
            ->setRange(0, 9);
        app->addItem(P("FurQuality", P::TypeS32, 0, &owner, &owner.mValue[2]), I::KindInteger,
                     sApp::SectionGraphics)
            ->setRange(0, 9);
        I* voices = app->addItem(P("SeVoiceNum", P::TypeS32, 0, &owner, &owner.mValue[3]), I::KindInteger,
                                 sApp::SectionSounds);
        I* reverb = app->addItem(P("ReverbQuality", P::TypeS32, 0, &owner, &owner.mValue[4]), I::KindInteger,
                                 sApp::SectionSounds);
        I* filter = app->addItem(P("FilterQuality", P::TypeS32, 0, &owner, &owner.mValue[5]), I::KindInteger,
                                 sApp::SectionGraphics);
        EXPECT_EQ(uIdOption01::findItem(21u), filter);
        EXPECT_EQ(uIdOption01::findItem(22u), nullptr) << "the limit-break row";
        EXPECT_EQ(uIdOption01::findItem(25u), voices);
        EXPECT_EQ(uIdOption01::findItem(26u), reverb);
        // A row without a registered item gives null, so null passes here; a row fails only by
        // finding FurQuality, which was registered above to make that possible.
        for (u32 row = 0; row < uIdOption01::kRowNum; ++row) {
            const sApp::Item* item = uIdOption01::findItem(row);
            EXPECT_TRUE(!item || std::string(item->getName()) != "FurQuality") << row;
        }
        EXPECT_EQ(uIdOption01::findItem(27u), nullptr) << "past the table";
    }
    gZeRegistry.setPath(ZeRegistry::KindPath, previous.c_str());
}
