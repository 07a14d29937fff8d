#pragma once
// The game's main object over a scratch data folder, run frame by frame at a step of 1.0, with keys
// pressed through the keyboard system and the logo units of the logo line watched.
#include "VelderTestMain.h"
#include "ZeClassInfo.h"
#include "ZeTestFolder.h"
#include "aVelderDemo.h"
#include "sAreaManager.h"
#include "sKeyboard.h"
#include "sResource.h"
#include "sUnit.h"
#include "uBrnLogo.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class FrontEndRig {
public:
    static constexpr u32 kEnter = 0x0D;
    static constexpr u32 kEscape = 0x1B;
    static constexpr u32 kNoArea = 6;  // an area index without an area

    FrontEndRig() {
        mpMain = std::make_unique<VelderTestMain>();
        mpMain->mIsUseTurbo = true;
        sResource::spInstance->setRootDirectory(mFolder.path().string().c_str());
    }
    sAreaManager& areas() const { return *sAreaManager::getInstance(); }
    /// No area runs: the flows under test are moved by the test alone.
    void parkAreas() {
        for (u32 i = 0; i < 10 && !(areas().mAreaIdx == kNoArea && !areas().mpArea); ++i) {
            areas().jump(kNoArea);
            frame();
        }
        ASSERT_EQ(areas().mAreaIdx, kNoArea);
    }
    /// `count` frames, each with a move of `flow` after the systems.
    template <class T>
    void run(T& flow, u32 count) {
        for (u32 i = 0; i < count; ++i) {
            frame();
            flow.move();
        }
    }
    /// `key` newly down in the next frame's input.
    void press(u32 key) { mKeys.push_back(key); }
    /// One frame of the main object; the logo on the logo line is noted.
    void frame() {
        sKeyboard* keyboard = sKeyboard::spInstance;
        for (u32 key : mKeys) {
            keyboard->mKey.set(key);
            keyboard->mKey.Trg[key >> 5] |= 1u << (key & 31);
        }
        mKeys.clear();
        mpMain->frame(1.0);
        ++mFrame;
        noteLogo();
    }
    /// The logo of the logo line, or null.
    static uBrnLogo* logo() {
        for (cUnit* unit = sUnit::spInstance->getLine(26).getTop(); unit; unit = unit->getNext()) {
            if (auto* found = zeCast<uBrnLogo>(unit); found && found->isEnable())
                return found;
        }
        return nullptr;
    }

    /// One logo shown: its type and the first and last frames it was seen.
    struct Shown {
        s32 mType = 0;
        u32 mFirst = 0;
        u32 mLast = 0;
    };
    // The main object's heaps hold what the lists below allocate: it goes after them.
    ZeTestFolder mFolder;
    std::unique_ptr<VelderTestMain> mpMain;
    std::vector<Shown> mShown;
    u32 mFrame = 0;

private:
    void noteLogo() {
        uBrnLogo* now = logo();
        // A new logo may take the place of the one killed before it: a new one starts from step 0.
        if (now && (now != mpLast || now->getRno() < mLastRno || now->mType != mShown.back().mType))
            mShown.push_back({now->mType, mFrame, mFrame});
        else if (now)
            mShown.back().mLast = mFrame;
        mpLast = now;
        mLastRno = now ? now->getRno() : 0;
    }

    std::vector<u32> mKeys;
    uBrnLogo* mpLast = nullptr;
    u32 mLastRno = 0;
};

/// The flow of the demo area when it is a T, else null.
template <class T>
T* flowOf(const FrontEndRig& rig) {
    const aVelderDemo* area = rig.areas().getDemoArea();
    return area ? zeCast<T>(area->mpFlow) : nullptr;
}
