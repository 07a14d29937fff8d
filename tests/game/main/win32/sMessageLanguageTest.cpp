#include "RenderTestData.h"
#include "RenderTestDevice.h"
#include "rTexture.h"
#include "sMessage.h"
#include "sResource.h"
#include "sUnit.h"

namespace {

/// The message system over the program's data folder, where the build installed the English font and
/// character messages, with a device for the font.
class MessageLanguageTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        create(640, 480);
        mpResource = new sResource();
        mpResource->setRootDirectory(dataFolder().c_str());
    }
    void TearDown() override {
        delete mpResource;
        RenderTest::TearDown();
    }

    sResource* mpResource = nullptr;
    sUnit mUnits;
};

TEST_F(MessageLanguageTest, englishSlotsLoadTheFontAndCharacterSetAndLeaveTheMissingSetsUnattached) {
    for (s32 slot : {1, 0, 8, 9, 10}) {
        sMessage message;
        message.mLanguage = slot;
        EXPECT_TRUE(message.loadLanguage());
        ASSERT_NE(message.getFont(), nullptr) << slot;
        EXPECT_EQ(message.getFont()->getWidth(), 128);
        EXPECT_TRUE(message.getSet(0).isLoaded()) << slot;
        EXPECT_FALSE(message.getSet(1).isLoaded()) << "no file";
        EXPECT_TRUE(message.getSet(2).isLoaded()) << "the screens' texts of set 2";
        EXPECT_TRUE(message.hasMessage(0, cMessageSet::charMessage('A')));
        EXPECT_FLOAT_EQ(message.getCharWidth('A'), 0.5f) << "half a cell";
        EXPECT_FLOAT_EQ(message.getCharWidth(' '), 0.5f);
        EXPECT_EQ(message.queueMessage(1, 1, 0), 0);
    }
    // A language whose files the program does not have: every set unattached, the program goes on.
    sMessage message;
    message.mLanguage = 2;
    EXPECT_TRUE(message.loadLanguage());
    EXPECT_EQ(message.getFont(), nullptr);
    EXPECT_FALSE(message.getSet(0).isLoaded());
    EXPECT_FALSE(message.hasMessage(0, 10));
}

}  // namespace
