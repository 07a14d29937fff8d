/*
 * Draws a scope over the aiming point: a ring and a circle on the point itself, with four masks
 * around it. Setup loads the layout, the first frame hides the items and measures how far each
 * mask sits from the ring, update decides whether the items show, and canDraw moves them every
 * draw. The measured distances link the first frame to drawing, so they must be taken before
 * canDraw overwrites the authored positions.
 */
#include "uIdCockpit01.h"

#include "ZeProperty.h"
#include "cPlayer.h"
#include "cTrans.h"
#include "sVelderMain.h"
#include "uCtrlCamera.h"

ZE_CLASS_DEFINE(uIdCockpit01, uSprLayout, Unit)

cResMan uIdCockpit01::sResMan;

namespace {

// Both bits together, for update's single test; canDraw tests them apart because it also looks for
// kNoAim in the system flags.
constexpr u32 kHideBits = 0x8000000 | 0x400000;
constexpr u32 kNoCockpit = 0x400000;
constexpr u32 kNoAim = 0x8000000;
// The order must match the Item enum, since onFirstFrame stores the item found for name i in
// mpItem[i].
constexpr const char* kCockpit01ItemNames[uIdCockpit01::kItemNum] = {"000_scope",       "001_black_top",
                                                                     "002_black_right", "003_black_bottom",
                                                                     "004_black_left",  "005_centercircle"};

// Without the main object this gives 0, so no hide bit counts as set.
u32 cockpit01StatusFlag() {
    const sVelderMain* main = sVelderMain::getInstance();
    return main ? main->mStatusFlag : 0;
}

}  // namespace

uIdCockpit01::uIdCockpit01(cPlayer* player) : mpPlayer(player) { setup(); }

uIdCockpit01::~uIdCockpit01() {
    cPlayer::forgetScreen(this);
    sResMan.release();
}

void uIdCockpit01::registerProperties(ZePropertyList& list) {
    uSprLayout::registerProperties(list);
    // The resource manager is static, so every instance registers the same object.
    list.add(ZeProperty("mResMan", ZeProperty::TypeClass, 0, this, &sResMan));
}

bool uIdCockpit01::setup() {
    if (!sResMan.create(0))
        return false;
    if (!loadLayout(kLayoutNumber))
        return false;
    return uSprLayout::setup();
}

void uIdCockpit01::onFirstFrame() {
    setItemsDisp(false);
    for (u32 i = 0; i < kItemNum; ++i)
        mpItem[i] = findItem(ZeText(kCockpit01ItemNames[i]));
    const uSprMap* scope = mpItem[ItemScope];
    // The circle is not required here, as no distance depends on it. If one of these five is
    // missing, the distances stay 0.
    if (!scope || !mpItem[ItemTop] || !mpItem[ItemRight] || !mpItem[ItemBottom] || !mpItem[ItemLeft])
        return;
    const sprMap::Point& at = scope->mPosHDTV;
    // Each subtraction is ordered so that a mask on its own side gives a positive distance: a ring
    // at y 540 and a top mask at y 200 give 340, which canDraw takes off y again.
    mOffset[OffsetTop][0] = at.mY - mpItem[ItemTop]->mPosHDTV.mY;
    mOffset[OffsetRight][0] = mpItem[ItemRight]->mPosHDTV.mX - at.mX;
    mOffset[OffsetBottom][0] = mpItem[ItemBottom]->mPosHDTV.mY - at.mY;
    mOffset[OffsetLeft][0] = at.mX - mpItem[ItemLeft]->mPosHDTV.mX;
}

void uIdCockpit01::update() {
    uSprLayout::update();
    if (!mpResource || !mpPlayer)
        return;
    const bool visible = !mpPlayer->isPdaOpen() && !(cockpit01StatusFlag() & kHideBits);
    const uCtrlCamera* camera = mpPlayer->getCtrlCam();
    const bool scope = visible && camera && camera->mZoomCtrl.mIsDispScope;
    for (uSprMap* item : mpItem) {
        if (item)
            item->mIsDisp = scope ? 1 : 0;
    }
}

// Each draw: the scope and its circle centred on the screen point of the camera's sight, the four masks at
// their distances around it. With the PDA open or aiming stopped nothing moves, but drawing goes on.
bool uIdCockpit01::canDraw(cTrans* context) {
    if (!mpResource || !mpPlayer)
        return false;
    const sVelderMain* main = sVelderMain::getInstance();
    const u32 system = main ? main->mSystemFlag : 0;
    const u32 status = cockpit01StatusFlag();
    const bool visible =
        !mpPlayer->isPdaOpen() && !(system & kNoAim) && !(status & kNoAim) && !(status & kNoCockpit);
    const uCtrlCamera* camera = mpPlayer->getCtrlCam();
    if (!visible || !camera || !context)
        return true;
    s32 x = 0, y = 0;
    context->worldToScreen(camera->mSightPos, x, y);
    const auto place = [](uSprMap* item, s32 px, s32 py, u32 attr) {
        if (!item)
            return;
        item->mPosHDTV = {px, py};
        // Bits are only added, so the item's other attributes survive.
        item->mAttrFlag |= attr;
    };
    const u32 centred = AttrPixelPos | AttrKeepAspect | AttrNoAspectY;
    place(mpItem[ItemScope], x, y, centred);
    place(mpItem[ItemCircle], x, y, centred);
    const f32 fy = f32(y), fx = f32(x);
    // Vertical distances are scaled and then aspect-corrected, horizontal ones only scaled. The
    // cast drops the fraction.
    place(mpItem[ItemTop], x, s32(fy - correctAspect(scaleY(f32(mOffset[OffsetTop][0])))), AttrPixelPos);
    place(mpItem[ItemBottom], x, s32(fy + correctAspect(scaleY(f32(mOffset[OffsetBottom][0])))),
          AttrPixelPos);
    place(mpItem[ItemRight], s32(fx + scaleX(f32(mOffset[OffsetRight][0]))), y, AttrPixelPos);
    place(mpItem[ItemLeft], s32(fx - scaleX(f32(mOffset[OffsetLeft][0]))), y, AttrPixelPos);
    return true;
}
