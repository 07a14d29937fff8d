/*
 * Manages the setting items and the main object of the application. `createMain` makes the main
 * object, requests the default configuration, fills the items with `readItems` and stores them
 * with `writeItems`; `releaseObjects` stores them again and takes everything down. Items are filed
 * under section bits, and `kSection` maps each bit to the name used in the registry, the
 * configuration and the property lists. `runFrame` advances the main object and then clears the
 * window event flags.
 */
#include "sApp.h"

#include "ZeProperty.h"
#include "ZeRegistry.h"
#include "ZeText.h"
#include "cAppRenderer.h"
#include "rConfig.h"
#include "sAppItem.h"
#include "sMain.h"
#include "sResource.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

ZE_CLASS_DEFINE(sApp, cSystem, System)

sApp* sApp::spInstance = nullptr;
void* sApp::spMainWindow = nullptr;
void* sApp::spInstanceHandle = nullptr;

// The order matters to an item filed under several sections: it is read and written under each,
// and the value read last stands.
const sApp::SectionInfo sApp::kSection[kSectionNum] = {
    {"GAME", SectionGame}, {"GRAPHICS", SectionGraphics}, {"DISPLAY", SectionDisplay},
    {"ETC", SectionEtc},   {"DEVELOP", SectionDevelop},   {"SOUNDS", SectionSounds},
    {"CPU", SectionCpu},   {"JOYPAD", SectionJoypad},
};

namespace {

/// The variant slot of a single section bit.
u32 variantSlot(u16 mask) { return u32(__builtin_ctz(mask)); }

/// A positive decimal number that fills the whole piece; false keeps the old value.
bool parseDimension(const char* begin, const char* end, s32& value) {
    char piece[32];
    const size_t length = size_t(end - begin);
    if (length == 0 || length >= sizeof(piece))
        return false;
    // Copied to give `strtol` a terminated piece, so that the test for a full match can look for
    // the end.
    std::memcpy(piece, begin, length);
    piece[length] = 0;
    char* stop = nullptr;
    errno = 0;
    const long parsed = std::strtol(piece, &stop, 10);
    while (*stop == ' ')
        ++stop;
    if (stop == piece || *stop != 0 || errno == ERANGE || parsed <= 0 || parsed > 0x7FFFFFF8L)
        return false;
    value = s32(parsed);
    return true;
}

}  // namespace

template <class F>
void sApp::forEachItem(u16 mask, F visit) const {
    for (u32 i = 0; i < mItemNum; ++i) {
        if (mpItem[i]->getSection() & mask)
            visit(*mpItem[i]);
    }
}

bool sApp::createMain(const ZeClassInfo* mainClass) {
    ZeObject* created = mainClass->create();
    // The class comes from the caller, so an object that isn't an `sMain` is deleted and `mpMain`
    // stays null, which makes the function return false at the end.
    mpMain = static_cast<sMain*>(ZeClassInfo::dynamicCast(created, &sMain::sClassRecord));
    if (created && !mpMain)
        delete created;
    // The configuration has to be there before `readItems`, which takes its fallbacks from it. The
    // resolution is read after `writeItems`, which may just have stored one.
    mpConfig = rConfig::requestDefault();
    readItems();
    writeItems();
    ZeText resolution;
    gZeRegistry.readString("Resolution", resolution, "DISPLAY", "");
    applyResolution(resolution.c_str(), mScreenSize, mWindowSize);
    placeWindow();
    return mpMain != nullptr;
}

void sApp::releaseObjects() {
    // The items are stored while they still exist. Clearing the pointers and the count below lets
    // a second call find nothing left to release.
    writeItems();
    if (mpConfig && sResource::spInstance)
        sResource::spInstance->release(mpConfig);
    mpConfig = nullptr;
    for (u32 i = 0; i < mItemNum; ++i) {
        delete mpItem[i];
        mpItem[i] = nullptr;
    }
    mItemNum = 0;
    delete mpMain;
    mpMain = nullptr;
}

void sApp::runFrame() {
    // Frames start once the renderer exists.
    cAppRenderer* renderer = cAppRenderer::spInstance;
    if (!renderer)
        return;
    renderer->warmUpShaders();
    if (mpMain)
        mpMain->move();
    // Cleared after `move`, so the main object can see the flags during its frame; while there is
    // no renderer they stay set.
    mInSizeMove = 0;
    mSizeMoveEnded = 0;
    mInMenuLoop = 0;
    mMenuLoopEnded = 0;
    mCursorHitTest = 0;
    mNcButtonDown = 0;
}

void sApp::registerProperties(ZePropertyList& list) {
    cSystem::registerProperties(list);
    using P = ZeProperty;
    for (const SectionInfo& section : kSection) {
        bool grouped = false;
        // The group heading waits for the first item, so a section without items adds none.
        forEachItem(section.mMask, [&](Item& item) {
            if (!grouped)
                list.addGroup(this, section.mpName);
            grouped = true;
            item.registerProperties(list);
        });
    }
    list.addGroup(this, "Windows");
    list.add(P("mBackgroundMove", P::TypeBool, 0, this, &mBackgroundMove));
    list.add(P("mWindowSize", P::TypeSize, P::FlagReadOnly | P::FlagNoWrite, this, &mWindowSize));
    list.add(P("mWindowRect", P::TypeRect, 0, this, &mWindowRect));
}

void sApp::registerSystemMenu(ZePropertyList& list) {
    list.addPage(this, "Config", 0);
    for (const SectionInfo& section : kSection) {
        bool paged = false;
        forEachItem(section.mMask, [&](Item& item) {
            if (!paged)
                list.addPage(this, section.mpName, 0);
            paged = true;
            item.registerMenu(list);
        });
        if (paged)
            list.addPageEnd(this, 0);
    }
    list.addPageEnd(this, 0);
}

sApp::Item* sApp::addItem(const ZeProperty& property, u8 kind, u16 section, bool (*enable)(ZeObject* owner),
                          u8 extra) {
    if (mItemNum >= kItemMax)
        return nullptr;
    Item* item = new Item(property, kind, section, enable, extra);
    // The application owns the item from here on and deletes it in `releaseObjects`.
    if (item)
        mpItem[mItemNum++] = item;
    return item;
}

void sApp::readItems() {
    for (const SectionInfo& section : kSection) {
        const char* variant = getSectionVariant(section.mMask);
        forEachItem(section.mMask, [&](Item& item) {
            char fallback[Item::kTextMax];
            // The fallback handed to the registry is the configuration's value for the section's
            // variant or, failing that, the item's present value as text.
            if (!findConfigValue(section.mpName, item.getName(), variant, fallback, sizeof(fallback)))
                item.toText(fallback, sizeof(fallback));
            ZeText stored;
            gZeRegistry.readString(item.getName(), stored, section.mpName, fallback);
            item.fromText(stored.c_str());
        });
    }
}

void sApp::writeItems() const {
    // One replacement of the file for every item, and none when it holds them all already.
    ZeRegistry::Writer writer(gZeRegistry);
    for (const SectionInfo& section : kSection) {
        forEachItem(section.mMask, [&](const Item& item) {
            char text[Item::kTextMax];
            item.toText(text, sizeof(text));
            writer.writeString(item.getName(), text, section.mpName);
        });
    }
    writer.commit();
}

void sApp::setSectionVariant(const char* text, u16 mask) {
    for (const SectionInfo& section : kSection) {
        // `mask` may name several sections; null text clears their variants, and longer text is
        // cut to `kVariantMax - 1` characters.
        if (mask & section.mMask)
            std::snprintf(mSectionVariant[variantSlot(section.mMask)], kVariantMax, "%s", text ? text : "");
    }
}

const char* sApp::getSectionVariant(u16 section) const {
    // Zero is handled apart because counting the trailing zeros of 0 is undefined. A mask of 8
    // gives slot 3; with several bits the lowest counts.
    return section ? mSectionVariant[variantSlot(section) % kSectionNum] : "";
}

void sApp::applyConfigDefault(Item& item) {
    char found[Item::kTextMax] = {};
    bool any = false;
    for (const SectionInfo& section : kSection) {
        char value[Item::kTextMax];
        if ((item.getSection() & section.mMask) &&
            findConfigValue(section.mpName, item.getName(), getSectionVariant(section.mMask), value,
                            sizeof(value))) {
            // A later section overwrites an earlier one, and an item without a configured value is
            // left alone.
            std::memcpy(found, value, sizeof(found));
            any = true;
        }
    }
    if (any)
        item.fromText(found);
}

void sApp::reapplyJoypadItems() {
    forEachItem(SectionJoypad, [&](Item& item) { applyConfigDefault(item); });
}

void sApp::applyResolution(const char* text, const Size& screen, Size& size) {
    if (!text || !*text || strcasecmp(text, "Unknown") == 0)
        return;
    const char* split = std::strchr(text, 'x');
    const char* widthEnd = split ? split : text + std::strlen(text);
    // A half that doesn't parse keeps its old value, and "800" sets the width alone.
    parseDimension(text, widthEnd, size.mWidth);
    if (split)
        parseDimension(split + 1, split + 1 + std::strlen(split + 1), size.mHeight);
    // "2560x1440" on a 1920x1080 screen becomes 1920 wide and 1920 / 16 * 9 = 1080 high, the
    // parsed height being dropped. The height test comes second, so it also covers the height
    // computed here.
    if (size.mWidth > screen.mWidth) {
        size.mWidth = sApp::roundUp8(screen.mWidth);
        size.mHeight = sApp::roundUp8(size.mWidth / 16 * 9);
    }
    if (size.mHeight > screen.mHeight)
        size.mHeight = sApp::roundUp8(screen.mHeight);
}

bool sApp::findConfigValue(const char* section, const char* key, const char* variant, char* value,
                           u32 size) const {
    const char* found = mpConfig ? mpConfig->getValue(section, key, variant) : nullptr;
    if (!found)
        return false;
    // Copied, and cut to `size`, so the caller's text does not depend on the configuration staying
    // loaded. When nothing is found `value` is left untouched.
    std::snprintf(value, size, "%s", found);
    return true;
}
