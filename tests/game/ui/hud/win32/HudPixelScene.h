#pragma once
// The cockpit, the scope and the get-ready banner over the starter data the build installs, for both
// renderers' pixel tests: the game's main object on its test clock (without a renderer of its own) over the
// program's data folder, its camera system over the screen, a local player slot whose controller drives a
// soldier, the units on the screen line, and the checks of the pictures they draw.
#include "RenderTestData.h"
#include "VelderTestMain.h"
#include "ZeAllocator.h"
#include "cPlayer.h"
#include "cSprAnm.h"
#include "sApp.h"
#include "sCamera.h"
#include "sRender.h"
#include "sResource.h"
#include "sUnit.h"
#include "uCharacter.h"
#include "uCtrlCamera.h"
#include "uCtrlPlayer.h"
#include "uIdCockpit00.h"
#include "uIdCockpit01.h"
#include "uIdGetReady00.h"
#include "uIdPda00.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hudpixel {

struct Screen {
    s32 w, h;
};
inline std::string screenName(const testing::TestParamInfo<Screen>& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
}

constexpr u32 kClear = 0x808080;  // what both renderers' tests clear the screen to
constexpr u32 kWhite = 0xFFFFFF;
constexpr u32 kGreen = 0x00FF00;
// Colours of the starter layouts: the soldier's life frame, the waiting rings.
constexpr u32 kLifeFrame = 0x283848;
constexpr u32 kOrange = 0xFFA500;

/// A picture read back: 0xRRGGBB words, row by row.
struct Shot {
    s32 mWidth = 0, mHeight = 0;
    std::vector<u32> mRgb;
    u32 at(s32 x, s32 y) const { return mRgb[size_t(y) * size_t(mWidth) + size_t(x)]; }
};

inline s32 channel(u32 rgb, u32 index) { return s32((rgb >> (8 * index)) & 0xFF); }

/// Every channel within 2 of the expected one.
inline bool matches(u32 shown, u32 expected) {
    for (u32 i = 0; i < 3; ++i) {
        if (std::abs(channel(shown, i) - channel(expected, i)) > 2)
            return false;
    }
    return true;
}

/// A rectangle of the 1280 x 720 layout: left, top, width and height.
struct Rect {
    s32 x, y, w, h;
};

/// Allocations of its scope come from the system rather than from the main object's heaps: what the
/// renderer makes for the draws and the pictures outlive them.
class OutsideMainHeaps {
public:
    OutsideMainHeaps()
        : mpDefault(zeGetSlot(ZeHeapSlot::Default)), mpResource(zeGetSlot(ZeHeapSlot::Resource)) {
        zeSetSlot(ZeHeapSlot::Default, nullptr);
        zeSetSlot(ZeHeapSlot::Resource, nullptr);
    }
    ~OutsideMainHeaps() {
        zeSetSlot(ZeHeapSlot::Default, mpDefault);
        zeSetSlot(ZeHeapSlot::Resource, mpResource);
    }
    OutsideMainHeaps(const OutsideMainHeaps&) = delete;
    OutsideMainHeaps& operator=(const OutsideMainHeaps&) = delete;

private:
    ZeAllocator* mpDefault;
    ZeAllocator* mpResource;
};

class HudScene {
public:
    /// The main object over the installed data, its camera system over a `w` x `h` screen.
    HudScene(s32 w, s32 h) : mWidth(w), mHeight(h), mpResources(sResource::spInstance) {
        void* window = sApp::spMainWindow;
        sApp::spMainWindow = nullptr;  // the test's renderer draws
        mpMain = std::make_unique<VelderTestMain>();
        sApp::spMainWindow = window;
        mpMain->mIsUseTurbo = true;
        mpMain->getResource()->setRootDirectory(dataFolder().c_str());
        sCamera::spInstance->setScreenRect({0, 0, w, h});
        sCamera::spInstance->move();
    }
    ~HudScene() {
        // The units' textures go back to the renderer before the main object's heaps do.
        for (cUnit* unit : mUnits) {
            sUnit::spInstance->removeUnit(unit);
            delete unit;
        }
        std::vector<cUnit*>().swap(mUnits);
        mpPlayer.reset();
        mpCamera.reset();
        mpPda.reset();
        mpControl.reset();
        mpChar.reset();
        sRender::spInstance->cleanup();
        mpMain.reset();
        // The test's own resources go back to the resource system that holds them.
        sResource::spInstance = mpResources;
    }
    HudScene(const HudScene&) = delete;
    HudScene& operator=(const HudScene&) = delete;

    /// The local player's cockpit over a soldier with `life` of 1000, after its first frame and one update.
    uIdCockpit00& cockpit(f32 life) {
        makePlayer(life);
        auto* cockpit = add(new uIdCockpit00(mpPlayer.get()));
        EXPECT_NE(cockpit->getResource(), nullptr) << "the installed cockpit layout loads";
        EXPECT_NE(cockpit->getSprAnm()->getTexture(), nullptr) << "its texture loads on the device";
        cockpit->move();  // the first frame
        cockpit->move();
        return *cockpit;
    }
    /// The local player's scope, zoomed in with the sight at the world's origin (the screen's centre),
    /// after its first frame and one update.
    uIdCockpit01& scope() {
        makePlayer(1000.0f);
        mpCamera = std::make_unique<uCtrlCamera>();
        mpCamera->setState(cUnit::StateAlive);
        mpCamera->mZoomCtrl.mIsDispScope = true;
        mpPlayer->mpCtrlCam = mpCamera.get();
        auto* scope = add(new uIdCockpit01(mpPlayer.get()));
        EXPECT_NE(scope->getResource(), nullptr) << "the installed scope layout loads";
        scope->move();
        scope->move();
        return *scope;
    }
    /// The banner outside a session, after its first frame.
    uIdGetReady00& banner() {
        auto* banner = add(new uIdGetReady00);
        EXPECT_NE(banner->getResource(), nullptr) << "the installed banner layout loads";
        EXPECT_NE(banner->getSprAnm()->getTexture(), nullptr) << "its texture loads on the device";
        banner->move();
        return *banner;
    }
    /// Moves of the banner until its step is `rno`; false after 1000.
    static bool runTo(uIdGetReady00& banner, s32 rno) {
        for (s32 i = 0; i < 1000 && banner.mGetReadyRno != rno; ++i)
            banner.move();
        return banner.mGetReadyRno == rno;
    }
    /// Draws every unit of the scene.
    void draw(cTrans* context) {
        for (cUnit* unit : mUnits)
            unit->draw(context);
    }

    /// A length of the 1280 x 720 layout on this screen, as the layout draw scales it.
    s32 sx(s32 v) const { return s32(f32(v) * (f32(mWidth) / 1280.0f)); }
    s32 sy(s32 v) const { return s32(f32(v) * (f32(mHeight) / 720.0f)); }

    /// The soldier's life bar reads back green over `shown` of its 192 units, the frame behind over the rest.
    void expectLifeBar(const Shot& shot, s32 shown) const {
        // The starter layout's bar: 192 units from x 40, 12 high from y 664.
        const s32 left = sx(40), top = sy(664), bottom = top + sy(12) - 1;
        const s32 green = sx(shown), full = sx(192);
        for (const s32 y : {top, (top + bottom) / 2, bottom}) {
            for (s32 x = left - 2; x < left + full + 2; ++x) {
                const u32 expected = x >= left && x < left + green ? kGreen : kLifeFrame;
                ASSERT_TRUE(matches(shot.at(x, y), expected))
                    << std::hex << shot.at(x, y) << " at " << std::dec << x << "," << y;
            }
        }
        EXPECT_TRUE(matches(shot.at(left + green / 2, top - 2), kLifeFrame)) << "above the bar";
        EXPECT_TRUE(matches(shot.at(left + green / 2, bottom + 2), kLifeFrame)) << "below the bar";
    }
    /// Every pixel of `after` is lighter than in `before` (or stays white), the empty screen by the flash's
    /// alpha of 143.
    static void expectLighter(const Shot& before, const Shot& after, s32 emptyX, s32 emptyY) {
        ASSERT_EQ(before.mRgb.size(), after.mRgb.size());
        for (s32 y = 0; y < before.mHeight; ++y) {
            for (s32 x = 0; x < before.mWidth; ++x) {
                const u32 a = before.at(x, y), b = after.at(x, y);
                s32 gain = 0;
                for (u32 i = 0; i < 3; ++i) {
                    ASSERT_GE(channel(b, i), channel(a, i))
                        << std::hex << a << " to " << b << " at " << std::dec << x << "," << y;
                    gain += channel(b, i) - channel(a, i);
                }
                if (a != kWhite) {
                    ASSERT_GT(gain, 0) << std::hex << a << " at " << std::dec << x << "," << y;
                }
            }
        }
        // 128 + 127 x 143 / 255.
        EXPECT_TRUE(matches(after.at(emptyX, emptyY), 0xC7C7C7)) << std::hex << after.at(emptyX, emptyY);
    }
    /// Within `area` (and a ring of two pixels around it) only the clear colour and `colour`, which covers
    /// at least `least` pixels, all inside.
    void expectOnlyIn(const Shot& shot, const Rect& area, u32 colour, s32 least) const {
        const s32 left = sx(area.x), top = sy(area.y), right = left + sx(area.w), bottom = top + sy(area.h);
        s32 count = 0;
        for (s32 y = top - 2; y < bottom + 2; ++y) {
            for (s32 x = left - 2; x < right + 2; ++x) {
                const u32 shown = shot.at(x, y);
                const bool inside = x >= left && x < right && y >= top && y < bottom;
                if (inside && matches(shown, colour)) {
                    ++count;
                    continue;
                }
                ASSERT_TRUE(matches(shown, kClear))
                    << std::hex << shown << " at " << std::dec << x << "," << y;
            }
        }
        EXPECT_GE(count, least);
    }

    s32 mWidth, mHeight;
    std::unique_ptr<VelderTestMain> mpMain;

private:
    /// The local player's slot: its controller drives a soldier with `life` of 1000.
    void makePlayer(f32 life) {
        mpChar = std::make_unique<uCharacter>();
        mpChar->setState(cUnit::StateAlive);
        mpChar->mGroup = uCharacter::GroupHuman;
        mpChar->mId = 0;
        mpChar->mLifeMax = 1000.0f;
        mpChar->mLife = life;
        mpChar->mEnergy = 1000.0f;
        mpControl = std::make_unique<uCtrlPlayer>();
        mpControl->setState(cUnit::StateAlive);
        mpControl->mpChar = mpChar.get();
        mpPda = std::make_unique<uIdPda00>();
        mpPlayer = std::make_unique<cPlayer>();
        mpPlayer->mpCtrlPl = mpControl.get();
        mpPlayer->mpPda = mpPda.get();
    }
    template <class T>
    T* add(T* unit) {
        sUnit::spInstance->addUnit(cPlayer::kScreenLine, unit);
        unit->setState(cUnit::StateAlive);
        mUnits.push_back(unit);
        return unit;
    }

    sResource* mpResources;
    std::vector<cUnit*> mUnits;
    std::unique_ptr<uCharacter> mpChar;
    std::unique_ptr<uCtrlPlayer> mpControl;
    std::unique_ptr<uCtrlCamera> mpCamera;
    std::unique_ptr<uIdPda00> mpPda;
    std::unique_ptr<cPlayer> mpPlayer;
};

/// One frame of the scene drawn and read back.
using Draw = std::function<Shot()>;

inline void halfLifeCase(HudScene& scene, const Draw& draw) {
    scene.cockpit(500.0f);
    scene.expectLifeBar(draw(), 96);
}

inline void flashCase(HudScene& scene, const Draw& draw) {
    uIdCockpit00& cockpit = scene.cockpit(500.0f);
    const Shot before = draw();
    cockpit.mFlashTimer = 11;  // as the character sets it
    HudScene::expectLighter(before, draw(), scene.sx(200), scene.sy(200));
}

/// The masks black around the ring and the ring open, each in its place around the sight.
inline void scopeCase(HudScene& scene, const Draw& draw) {
    scene.scope();
    const Shot shot = draw();
    const struct {
        s32 x, y;
        bool isMask;
        const char* what;
    } kPoints[] = {{340, 360, true, "left of the ring"},    {940, 360, true, "right of the ring"},
                   {640, 60, true, "above the ring"},       {640, 660, true, "below the ring"},
                   {440, 360, false, "inside on the left"}, {840, 360, false, "inside on the right"},
                   {640, 160, false, "inside at the top"},  {640, 560, false, "inside at the bottom"}};
    for (const auto& p : kPoints) {
        const u32 shown = shot.at(scene.sx(p.x), scene.sy(p.y));
        EXPECT_EQ(shown == 0, p.isMask) << p.what << ": " << std::hex << shown;
    }
}

/// The waiting rings in orange, GET READY in white at its height, then GO in white.
inline void bannerCase(HudScene& scene, const Draw& draw) {
    uIdGetReady00& banner = scene.banner();
    banner.move();
    ASSERT_EQ(banner.mGetReadyRno, 1);
    const Shot waiting = draw();
    for (const s32 x : {596, 632, 668})
        scene.expectOnlyIn(waiting, {x, 412, 16, 16}, kOrange, scene.sx(16) * scene.sy(16));
    banner.mGetReadyRno = 2;
    ASSERT_TRUE(HudScene::runTo(banner, 4)) << "GET READY at full alpha and height";
    scene.expectOnlyIn(draw(), {384, 268, 512, 64}, kWhite, 200);
    ASSERT_TRUE(HudScene::runTo(banner, 8)) << "GO at its layout size";
    EXPECT_EQ(banner.mStatus, 1);
    const Shot go = draw();
    s32 white = 0;
    for (s32 y = scene.sy(296); y < scene.sy(424); ++y) {
        for (s32 x = scene.sx(448); x < scene.sx(832); ++x)
            white += matches(go.at(x, y), kWhite) ? 1 : 0;
    }
    EXPECT_GE(white, 200) << "the GO label";
}

}  // namespace hudpixel
