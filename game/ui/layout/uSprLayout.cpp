/*
 * Loads a numbered sprite layout, copies its items into an owned working array and draws those
 * copies scaled to camera viewport 0. loadLayout has to run before buildItems, because the items
 * are copied from the resource it holds; setupLayout runs the two in that order. From then on move
 * advances the spinning items through update, and draw hands each item to drawSprMap, which works
 * out the final rectangle. In mode 0 that function writes the rectangle back into the item's NTSC
 * fields, so drawing alters the working copies.
 */
#include "uSprLayout.h"

#include "ZeError.h"
#include "ZeProperty.h"
#include "cSprAnm.h"
#include "sCamera.h"
#include "sMessage.h"
#include "sPrim.h"
#include "sResource.h"
#include "sVelderMain.h"
#include "sVelderPad.h"

#include <cstring>
#include <new>

ZE_CLASS_DEFINE_EX(uSprLayout, cUnit, Unit, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE_ALIGNED(uSprMap, sprMap, Unit, 32)

namespace {

/// The item array's head: the count, padded so that the items keep the block's 32-byte alignment.
struct ItemBlock {
    // Read by freeItems, so the number of destructor calls matches what was built.
    u32 mCount;
    u8 mPad[28];
};
// blockOf steps back exactly one head from the first item, so a different size would also move the
// items off their 32-byte boundary.
static_assert(sizeof(ItemBlock) == 32);

// Valid only for the array made by buildItems; the pointer must not be null.
ItemBlock* blockOf(uSprMap* items) { return reinterpret_cast<ItemBlock*>(items) - 1; }

// 0 selects the HDTV fields and is also the answer before sVelderMain exists; any other value
// selects the NTSC fields.
u8 displayMode() {
    const sVelderMain* main = sVelderMain::getInstance();
    return main ? main->mHdTvMode : 0;
}

/// Width and height of the item's sprite and its top-left corner, relative to its position; false
/// without a drawer or for a sprite the definition lacks.
bool spriteBounds(const cSprAnm* drawer, const sprMap& item, s32& left, s32& top, u32& width, u32& height) {
    u32 bounds[2];
    if (!drawer || !drawer->getBounds(bounds, item.mSprId, cSprAnm::FlagCentre, -1))
        return false;
    // The first word packs two signed halves, the second two unsigned ones: 0xFFF0FFE0 gives left
    // -32 and top -16.
    left = s16(bounds[0] & 0xFFFF);
    top = s16(bounds[0] >> 16);
    width = bounds[1] & 0xFFFF;
    height = bounds[1] >> 16;
    return true;
}

/// trunc(v) keeping its low 16 bits as a signed value.
s32 truncate16(f32 v) { return s16(s32(v)); }

}  // namespace

u32 modulateColor(u32 a, u32 b) {
    u32 out = 0;
    for (u32 i = 0; i < 4; ++i) {
        const u32 shift = 8 * i;
        // Because of the shift by 8, 0xFF is not neutral: 0xFF x 0xFF gives 0xFE, and 0x80 x 0xFF
        // gives 0x7F.
        out |= ((((a >> shift) & 0xFF) * ((b >> shift) & 0xFF)) >> 8) << shift;
    }
    return out;
}

uSprLayout::uSprLayout() {
    mpSprAnm = new cSprAnm(kSpriteSlotNum);
    setTransMode(1);
}

uSprLayout::~uSprLayout() {
    freeItems();
    delete mpSprAnm;
    mpSprAnm = nullptr;
    cResource::replaceRef(mpResource);
}

void uSprLayout::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mpResource", P::TypeClassRef, 0, this, &mpResource));
    // The array is reached by index through getDataItem, which answers null from mDataNum on.
    list.add(P("mpData", P::TypeClassRef, P::FlagArray, this, zePropertyGetter<&uSprLayout::getDataItem>,
               nullptr, zePropertyCountGetter<&uSprLayout::getDataCount>));
    list.add(P("mpSprAnm", P::TypeClassRef, 0, this, &mpSprAnm));
}

void uSprLayout::requestKill() {
    const u32 state = getState();
    if (!isFix() && state != StateDying && state != StateKillRequested)
        setState(StateKillRequested);
}

void uSprLayout::move() {
    // A screen without its layout ends, as a unit whose data is missing does, so no owner waits on it.
    if (!mpResource) {
        kill();
        return;
    }
    const u32 first = getRnoByte(0);
    if (first == 0) {
        // Byte 0 is set after the hook returns, so a value the hook stores there is overwritten,
        // while bytes 1 and 2 keep what it sets. update first runs on the following move.
        onFirstFrame();
        setRnoByte(0, 1);
    } else if (first == 1) {
        update();
    }
}

void uSprLayout::draw(cTrans* context) {
    if (!mpResource || !canDraw(context))
        return;
    const u8 mode = displayMode();
    for (u32 i = 0; i < mDataNum; ++i)
        drawSprMap(context, this, mpSprAnm, mpData + i, mode, nullptr, 0.0f);
    drawExtra(context);
}

bool uSprLayout::setup() { return buildItems(); }

bool uSprLayout::canDraw(cTrans*) { return true; }

void uSprLayout::drawExtra(cTrans*) {}

void uSprLayout::onFirstFrame() {}

void uSprLayout::update() {
    if (!mpResource || !mpData)
        return;
    for (u32 i = 0; i < mDataNum; ++i) {
        uSprMap& item = mpData[i];
        if (item.mIsDisp != 1 || item.mRotA == 0)
            continue;
        // Angles wrap at 4096. Values up to 4095 step forward, larger ones backward: 0xFFEF gives
        // -16, and from angle 8 the mask turns -8 into 4088.
        const s32 step = item.mRotA <= 4095 ? s32(item.mRotA) : -s32((0xFFFF - item.mRotA) & 0xFFF);
        item.mRotNow = u16((s32(item.mRotNow) + step) & 0xFFF);
        // A spinning sprite gets its height corrected for the display while its y stays put. The
        // bits remain set after the spin stops.
        item.mAttrFlag |= AttrKeepAspect | AttrNoAspectY;
    }
}

bool uSprLayout::loadLayout(u32 number) {
    const u32 language = sMessage::spInstance ? sMessage::spInstance->getLanguage() : 0;
    const SprLayoutPaths* table = sprLayoutPathTable(language);
    if (!table || !mpSprAnm)
        return false;
    // The number is the index of the row's first path among the table's paths.
    const auto path = [table](u32 index) -> const char* {
        // The number is cut to a byte and can reach 255, while the table has 114 paths (38 x 3).
        // For number 6 the paths 6, 7 and 8 are the three of row 2.
        if (index >= kSprLayoutRowNum * 3)
            return "";
        const SprLayoutPaths& row = table[index / 3];
        return index % 3 == 0 ? row.mpDefinition : index % 3 == 1 ? row.mpTexture : row.mpLayout;
    };
    const u32 first = number & 0xFF;
    mpSprAnm->load(path(first), path(first + 1));
    // The working items are not touched here: they still hold the previous layout's copies until
    // buildItems runs.
    if (mpResource)
        mpResource->release();
    const char* layout = path(first + 2);
    cResource* loaded = velderLoadOptional(&rSprLayout::sClassRecord, layout, sResource::RequestLoad);
    mpResource = zeCast<rSprLayout>(loaded);
    // A resource of another class is not kept in mpResource, so the destructor would never give
    // its reference back; it is released here.
    if (loaded && !mpResource)
        loaded->release();
    if (!mpResource) {
        debugPrintf("sprite layout %u \"%s\": missing, the screen ends\n", unsigned(first), layout);
        return false;
    }
    return true;
}

bool uSprLayout::setupLayout(u32 number) {
    loadLayout(number);
    // The qualified call skips any override of setup in a derived screen. A missing layout file
    // still yields false, since mpResource is then null.
    return uSprLayout::setup();
}

bool uSprLayout::buildItems() {
    if (!mpResource)
        return false;
    // Makes a rebuild possible without leaking, but pointers obtained from getItem or findItem
    // before it are dead afterwards. If the allocation below fails, the unit is left with no
    // items.
    freeItems();
    const u16 num = u16(mpResource->getItemNum());
    // An empty array is the count alone, from the "Resource" heap.
    const ZeHeapSlot slot = num ? ZeHeapSlot::Unit : ZeHeapSlot::Resource;
    auto* block = static_cast<ItemBlock*>(zeAlloc(slot, sizeof(ItemBlock) + u32(num) * sizeof(uSprMap), 32));
    if (!block)
        return false;
    block->mCount = num;
    auto* items = reinterpret_cast<uSprMap*>(block + 1);
    for (u32 i = 0; i < num; ++i) {
        uSprMap* item = new (items + i) uSprMap;
        // Without a source item the entry keeps the cleared state from its constructor.
        if (const sprMap* from = mpResource->getItem(i))
            item->copyFrom(*from);
        // Keeps the layout's starting position, scale and colour beside the live values, which can
        // then change without losing them.
        item->mBasePosHDTV = item->mPosHDTV;
        item->mBaseScaleHDTV = item->mScaleHDTV;
        item->mBaseColor = item->mColor;
    }
    mpData = items;
    mDataNum = num;
    return true;
}

void uSprLayout::freeItems() {
    if (!mpData)
        return;
    ItemBlock* block = blockOf(mpData);
    // The items were made by placement new, so they are destroyed one by one; the memory is then
    // freed from the head, the address the allocation returned.
    for (u32 i = 0; i < block->mCount; ++i)
        mpData[i].~uSprMap();
    zeFree(block);
    mpData = nullptr;
    mDataNum = 0;
}

u32 uSprLayout::getItemNum() const { return mpResource ? mpResource->getItemNum() : 0; }

uSprMap* uSprLayout::getItem(u32 index) const {
    // The two counts can differ, for instance after loadLayout has taken a new layout and before
    // buildItems has copied it, so the index must fit both.
    if (!mpResource || !mpData || index >= mpResource->getItemNum() || index >= mDataNum)
        return nullptr;
    return mpData + index;
}

void uSprLayout::setItemDisp(u32 index, bool disp) {
    if (uSprMap* item = getItem(index))
        item->mIsDisp = disp ? 1 : 0;
}

void uSprLayout::setItemsDisp(bool disp) {
    // mDataNum is 0 whenever mpData is null, so no separate null test is needed.
    for (u32 i = 0; i < mDataNum; ++i)
        mpData[i].mIsDisp = disp ? 1 : 0;
}

s32 uSprLayout::findItemIndex(ZeText name) const {
    if (!mpData)
        return -1;
    for (u32 i = 0; i < mDataNum; ++i) {
        const ZeText& text = mpData[i].mSprStr;
        // A shared record settles the match without comparing text; otherwise both names must be
        // non-empty and agree byte for byte.
        if (text.record() == name.record())
            return s32(i);
        if (!text.isEmpty() && !name.isEmpty() && text.length() == name.length() &&
            std::memcmp(text.c_str(), name.c_str(), text.length()) == 0)
            return s32(i);
    }
    return -1;
}

uSprMap* uSprLayout::findItem(ZeText name) const {
    const s32 index = findItemIndex(name);
    return index < 0 ? nullptr : mpData + index;
}

void uSprLayout::showNamed(const char* name, bool shown) {
    if (uSprMap* item = findItem(ZeText(name)))
        item->mIsDisp = shown ? 1 : 0;
}

bool uSprLayout::drawItem(cTrans* context, const sprMap* item, u8 mode) {
    if (!mpResource)
        return false;
    // In mode 0 drawSprMap writes to the item, so the const pointer must refer to an object that
    // is not itself const.
    return drawSprMap(context, this, mpSprAnm, const_cast<sprMap*>(item), mode, nullptr, 0.0f);
}

bool uSprLayout::getItemSize(const sprMap* item, u32& width, u32& height) const {
    s32 left, top;
    u32 w, h;
    if (!item || !spriteBounds(mpSprAnm, *item, left, top, w, h))
        return false;
    const sprMap::Size& scale = displayMode() ? item->mScaleNTSC : item->mScaleHDTV;
    // Scales are fixed point with 256 as 1.0: a width of 100 at scale 384 gives 38400 >> 8 = 150.
    width = u32(s32(w) * scale.mW) >> 8;
    height = u32(s32(h) * scale.mH) >> 8;
    return true;
}

bool uSprLayout::getItemPos(const sprMap* item, s32& x, s32& y, bool screen) const {
    s32 left, top;
    u32 w, h;
    if (!item || !spriteBounds(mpSprAnm, *item, left, top, w, h))
        return false;
    const bool ntsc = displayMode() != 0;
    const sprMap::Point& pos = ntsc ? item->mPosNTSC : item->mPosHDTV;
    const sprMap::Size& scale = ntsc ? item->mScaleNTSC : item->mScaleHDTV;
    // The corner offset is scaled before it is added: left -32 at scale 128 is -16, so an item at
    // 400 starts at 384. Fractions are cut toward zero.
    x = pos.mX + truncate16(f32(left) * f32(scale.mW) / 256.0f);
    y = pos.mY + truncate16(f32(top) * f32(scale.mH) / 256.0f);
    if (screen) {
        x = s32(scaleX(f32(x)));
        y = s32(scaleY(f32(y)));
    }
    return true;
}

bool uSprLayout::isCursorOnItem(const sprMap* item) const {
    const sVelderPad* pad = sVelderPad::spVelderInstance;
    s32 x, y;
    u32 width, height;
    // Asks for the corner in authoring units, because the scaling follows below in floating point;
    // asking for screen pixels would scale it twice.
    if (!pad || !getItemPos(item, x, y, false) || !getItemSize(item, width, height))
        return false;
    const f32 left = scaleX(f32(x)), top = scaleY(f32(y));
    const f32 right = left + scaleX(f32(width)), bottom = top + scaleY(f32(height));
    const f32 mx = f32(pad->mMousePos[0]), my = f32(pad->mMousePos[1]);
    return mx >= left && mx <= right && my >= top && my <= bottom;
}

void uSprLayout::viewportSize(s32& width, s32& height) {
    // Stays 0 x 0 without a camera, which is why code dividing by the height tests it for 0 first.
    width = height = 0;
    if (sCamera* camera = sCamera::spInstance) {
        const cRenderViewport::Rect& region = camera->getViewport(0).mRegion;
        width = region.right - region.left;
        height = region.bottom - region.top;
    }
}

f32 uSprLayout::scaleX(f32 x) {
    if (!sCamera::spInstance)
        return 0.0f;
    s32 width, height;
    viewportSize(width, height);
    // On a viewport 1920 wide, 100 becomes 150.
    return width == 1280 ? x : f32(width) * (1.0f / 1280.0f) * x;
}

f32 uSprLayout::scaleY(f32 y) {
    if (!sCamera::spInstance)
        return 0.0f;
    s32 width, height;
    viewportSize(width, height);
    return height == 720 ? y : f32(height) * (1.0f / 720.0f) * y;
}

f32 uSprLayout::correctAspect(f32 value) {
    s32 width, height;
    viewportSize(width, height);
    // The division comes first and drops the remainder: 1366 gives 85 x 9 = 765. On 1280 x 960 the
    // result is 720, so a value of 100 becomes 75.
    const s32 q = width / 16 * 9;
    if (height == q || height == 0)
        return value;
    return value * f32(q) / f32(height);
}

// Mode 0 draws from the high-definition fields and keeps the screen rectangle in the standard-definition
// ones. An item placed in pixels is sized to the viewport but keeps its place; a keep-aspect item keeps its
// shape on a viewport that is not 16:9.
bool drawSprMap(cTrans* context, const cUnit* unit, cSprAnm* drawer, sprMap* item, u8 mode,
                const uSprLayout::Offset* offset, f32 depth) {
    if (!item || item->mIsDisp != 1)
        return false;
    s32 w = mode ? item->mScaleNTSC.mW : item->mScaleHDTV.mW;
    s32 h = mode ? item->mScaleNTSC.mH : item->mScaleHDTV.mH;
    // Tested before the offset is applied, so an item that the offset shrinks to nothing still
    // goes on to the drawer.
    if (w == 0 || h == 0)
        return false;
    s32 x = mode ? item->mPosNTSC.mX : item->mPosHDTV.mX;
    s32 y = mode ? item->mPosNTSC.mY : item->mPosHDTV.mY;
    // The offset is in authoring units and is scaled with the item below: x 100 with scale 2 and
    // shift 30 becomes 230.
    if (offset) {
        w = s32(f32(w) * offset->mScaleX);
        h = s32(f32(h) * offset->mScaleY);
        x = s32(f32(x) * offset->mScaleX + offset->mX);
        y = s32(f32(y) * offset->mScaleY + offset->mY);
    }
    s32 vw, vh;
    uSprLayout::viewportSize(vw, vh);
    const bool pixels = (item->mAttrFlag & uSprLayout::AttrPixelPos) != 0;
    if (vw != 1280) {
        const f32 f = f32(vw) * (1.0f / 1280.0f);
        w = s32(f32(w) * f);
        if (!pixels)
            x = s32(f32(x) * f);
    }
    if (vh != 720) {
        const f32 f = f32(vh) * (1.0f / 720.0f);
        h = s32(f32(h) * f);
        if (!pixels)
            y = s32(f32(y) * f);
    }
    // Works on the height already scaled to the viewport. On 1280 x 960 a scale of 256 first
    // becomes 341, then 255 after the factor 0.75; each step truncates, hence the lost unit.
    if ((item->mAttrFlag & uSprLayout::AttrKeepAspect) && vh != 0) {
        const s32 q = vw / 16 * 9;
        if (vh != q) {
            const f32 r = f32(q) / f32(vh);
            h = s32(f32(h) * r);
            if (!pixels && !(item->mAttrFlag & uSprLayout::AttrNoAspectY))
                y = s32(f32(y) * r);
        }
    }
    // Other modes read these fields as their input, so only mode 0 may store the result in them.
    if (mode == 0) {
        item->mPosNTSC = {x, y};
        item->mScaleNTSC = {w, h};
    }
    const u32 key = sPrim::setPrimFlags(0, item->mSrcAlpha, item->mDstAlpha, item->mOpAlpha,
                                        depth != 0.0f ? 0x10u << 8 : 0);
    // The item's fixed angle and its accumulated spin are added here. Without a drawer nothing is
    // drawn, yet the rectangle above is stored and the result is true.
    if (drawer)
        drawer->draw(context, unit, item->mSprId, item->mAttrFlag, x, y, w, h,
                     u16(item->mRotNow + item->mRot), item->mColor, key, s32(item->mPrio), depth);
    return true;
}
