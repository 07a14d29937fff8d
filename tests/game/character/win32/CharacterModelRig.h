#pragma once
// A model unit's device beside the game's main object, whose resource system reads the test's folder.
#include "../FighterTestSupport.h"
#include "ModelUnitTestSupport.h"

#include <memory>

class CharacterModelRig : public ModelUnitTest {
protected:
    static constexpr u32 kLine = 12;  // the character line

    void SetUp() override {
        ModelUnitTest::SetUp();
        mpMain.reset(makeCharacterMain());
        mpMain->getResource()->setRootDirectory(mFolder.path().string().c_str());
    }
    void TearDown() override {
        mpMain.reset();
        mpRender->cleanup();
        sResource::spInstance = mpResources;
        ModelUnitTest::TearDown();
        sApp::spMainWindow = nullptr;
    }

    std::unique_ptr<CharacterMain> mpMain;
};
