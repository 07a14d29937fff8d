/*
 * Draws a flat list of properties as a nested text menu over the screen, using quads from
 * cToolCanvas. Opening and closing entries in the list mark its pages; findRows picks out the
 * entries that belong directly to the current page, and drawMenu draws the highlight, the path of
 * titles and the rows in that order. valueText turns a property into text, and putText draws it
 * one character cell at a time. Text quads need a successful beginScreen first, which drawText and
 * drawMenu each see to before calling putText.
 */
#include "sToolBase.h"

#include "ZeClassInfo.h"
#include "ZeVector.h"
#include "cToolCanvas.h"

#include <cstdio>
#include <cstring>

ZE_CLASS_DEFINE(sToolBase, cSystem, System)
ZE_CLASS_DEFINE(sTool, sToolBase, System)

sToolBase* sToolBase::spInstance = nullptr;

namespace {

constexpr u32 kTitleColour = 0xFFFF8080;
constexpr u32 kCursorColour = 0xC04040FF;
constexpr u32 kGroupColour = 0xFF40FF40;
constexpr u32 kEventColour = 0xFFA0A0FF;
constexpr u32 kNameColour = 0xFFFFFFFF;
constexpr u32 kReadOnlyColour = 0xFF808080;
constexpr u32 kOutlineColour = 0xFF000000;
constexpr s32 kRowGap = 20;  // pixels from the title line to the first row
constexpr u32 kRowMax = 1024;

// True for an entry that starts a nested page. A group whose name is null or empty starts none.
bool opensLevel(const ZeProperty& entry) {
    return (entry.getType() == ZeProperty::TypeGroup && entry.getName() && entry.getName()[0]) ||
           entry.getType() == ZeProperty::TypePageBegin;
}

bool closesLevel(const ZeProperty& entry) {
    return entry.getType() == ZeProperty::TypePageEnd || entry.getType() == ZeProperty::TypeGroupEnd;
}

}  // namespace

sToolBase::sToolBase() { spInstance = this; }

sToolBase::~sToolBase() {
    mMenuList.clear();
    // A later instance may have taken over the pointer, in which case it is left alone.
    if (spInstance == this)
        spInstance = nullptr;
}

void sToolBase::registerProperties(ZePropertyList& list) {
    cSystem::registerProperties(list);
    using P = ZeProperty;
    constexpr u16 kConfig = 0x100;
    list.addGroup(this, "SysMenu");
    list.add(P("mSysMenuFontW", P::TypeS32, kConfig, this, &mSysMenuFontW));
    list.add(P("mSysMenuFontH", P::TypeS32, kConfig, this, &mSysMenuFontH));
    list.add(P("mSysMenuMargin", P::TypeS32, kConfig, this, &mSysMenuMargin));
    list.add(P("mSysMenuDisp", P::TypeBool, 0, this, &mSysMenuDisp));
    list.addGroupEnd(this);
}

// The font sizes are pixels per character cell, while the margin is a percentage of the screen's
// width and height.
void sToolBase::setLayout(s32 fontW, s32 fontH, s32 margin) {
    mSysMenuFontW = fontW;
    mSysMenuFontH = fontH;
    mSysMenuMargin = margin;
}

void sToolBase::drawText(s32 x, s32 y, const char* text, u32 colour, s32 w, s32 h) {
    if (!text || !mSysMenuDisp)
        return;
    cToolCanvas* canvas = cToolCanvas::spInstance;
    if (!canvas || !canvas->beginScreen(nullptr, true))
        return;
    putText(nullptr, x, y, text, colour, w, h);
}

// Draws in fixed cells w pixels apart, on one line without wrapping. The caller must have begun
// the screen with beginScreen.
void sToolBase::putText(cTrans*, s32 x, s32 y, const char* text, u32 colour, s32 w, s32 h) {
    cToolCanvas* canvas = cToolCanvas::spInstance;
    if (!text || !mSysMenuDisp || !canvas)
        return;
    for (const char* c = text; *c; ++c, x += w) {
        // The cast to u8 keeps bytes above 127 from turning negative. They are skipped like spaces
        // and control codes, but the position still moves on by one cell.
        const u32 code = u8(*c);
        if (code < 33 || code > 127)
            continue;
        // The font sheet holds 16 glyphs of 8 by 8 texels per row, starting at code 32. 'A' is 65,
        // so glyph 33, in column 1 of row 2, at texel (8, 16).
        const u32 glyph = code - 32;
        const u16 texels[4] = {u16(glyph % 16 * 8), u16(glyph / 16 * 8), 8, 8};
        const s32 outline[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        // Four copies, each shifted by one pixel, form the outline. They are added before the
        // glyph itself so that it lies on top.
        for (const auto& offset : outline) {
            const f32 rect[4] = {f32(x + offset[0]), f32(y + offset[1]), f32(w), f32(h)};
            canvas->addScreenQuad(rect, kOutlineColour, 0xFF, texels);
        }
        const f32 rect[4] = {f32(x), f32(y), f32(w), f32(h)};
        canvas->addScreenQuad(rect, colour, 0xFF, texels);
    }
}

// An array shows its name and index range instead of a value; events show no value.
u32 sToolBase::valueText(const ZeProperty& entry, char* out, u32 size) {
    using P = ZeProperty;
    // The text starts empty so that the cases which write nothing, such as events, leave a valid
    // string. The return value is a colour for the value, or 0 to leave the choice to the caller.
    out[0] = '\0';
    // Tested before the type, so an array of any type shows its range. Three elements give "name
    // [0/2]".
    if (entry.isArray()) {
        const u32 count = entry.getCount();
        if (count == 0)
            std::snprintf(out, size, "%s [None]", entry.getName());
        else
            std::snprintf(out, size, "%s [%d/%d]", entry.getName(), 0, s32(count - 1));
        return 0;
    }
    switch (entry.getType()) {
    case P::TypeClass:
    case P::TypeClassRef: {
        const ZeObject* object = entry.getObject();
        std::snprintf(out, size, "%s", object ? object->getClassInfo()->getName() : "null");
        return kGroupColour;
    }
    case P::TypeBool:
        std::snprintf(out, size, "%s", entry.getU8() ? "ON" : "OFF");
        break;
    case P::TypeU8:
    case P::TypeU16:
    case P::TypeU32:
    case P::TypeS8:
    case P::TypeS16:
    case P::TypeS32:
        std::snprintf(out, size, "%d", entry.getInteger());
        break;
    case P::TypeU64:
    case P::TypeS64:
        std::snprintf(out, size, "%lld", static_cast<long long>(entry.getU64()));
        break;
    case P::TypeF32:
        std::snprintf(out, size, "%f", double(entry.getF32()));
        break;
    case P::TypeString:
    case P::TypeCString: {
        const char* text = entry.getText();
        std::snprintf(out, size, "%s", text ? text : "");
        break;
    }
    case P::TypePoint:
    case P::TypeSize: {
        s32 v[2] = {};
        entry.getValue(v);
        std::snprintf(out, size, "(%d,%d)", v[0], v[1]);
        break;
    }
    case P::TypeRect: {
        s32 v[4] = {};
        entry.getValue(v);
        std::snprintf(out, size, "(%d,%d,%d,%d)", v[0], v[1], v[2], v[3]);
        break;
    }
    case P::TypeVector3:
    case P::TypeFloat3: {
        const ZeVector4 v = entry.getVector4();
        std::snprintf(out, size, "(%.4f,%.4f,%.4f)", double(v.x), double(v.y), double(v.z));
        break;
    }
    case P::TypeVector4:
    case P::TypeQuaternion:
    case P::TypeFloat4: {
        const ZeVector4 v = entry.getVector4();
        std::snprintf(out, size, "(%.4f,%.4f,%.4f,%.4f)", double(v.x), double(v.y), double(v.z), double(v.w));
        break;
    }
    case P::TypeFloat2: {
        const ZeVector4 v = entry.getVector4();
        std::snprintf(out, size, "(%.4f,%.4f)", double(v.x), double(v.y));
        break;
    }
    case P::TypeEvent:
    case P::TypeEvent32:
        return kEventColour;
    default:
        // A custom type shows the name of its handler, not the value it holds.
        if (entry.getType() >= P::TypeCustom && entry.getType() < P::TypeNameNum) {
            const ZePropertyCustomType* handler = entry.getCustomType();
            std::snprintf(out, size, "%s", handler ? handler->getName() : "None");
        }
        break;
    }
    return 0;
}

// Fills rows with indices into mMenuList and returns their number, dropping any past max. In a
// root list of group A, x, y, group end and z, the rows are 0 and 4; x and y lie one level deeper
// and belong to A's own page.
u32 sToolBase::findRows(u32 level, u32* rows, u32 max) const {
    // The page's entries start after its opening entry (the root: the whole list) and end where it
    // closes; its rows are the entries at its own nesting.
    const Level& shown = mLevel[level];
    u32 start = 0;
    if (shown.mpTitle) {
        for (; start < mMenuList.count(); ++start) {
            const ZeProperty& entry = *mMenuList.at(start);
            // Names are compared as pointers, so mpTitle must be the very pointer the entry
            // returns. If none matches, start reaches the end of the list and the page has no
            // rows.
            if (opensLevel(entry) && entry.getName() == shown.mpTitle) {
                ++start;
                break;
            }
        }
    }
    u32 num = 0;
    u32 nesting = shown.mNesting;
    for (u32 i = start; i < mMenuList.count(); ++i) {
        const ZeProperty& entry = *mMenuList.at(i);
        if (closesLevel(entry)) {
            // A closing entry at the page's own nesting ends the page; a deeper one just leaves a
            // nested page.
            if (nesting == shown.mNesting)
                break;
            --nesting;
            continue;
        }
        // Recorded before the nesting is raised, so that an opening entry is itself a row of the
        // page around it.
        if (nesting == shown.mNesting && num < max)
            rows[num++] = i;
        if (opensLevel(entry))
            ++nesting;
    }
    return num;
}

void sToolBase::drawMenu(cTrans* context) {
    cToolCanvas* canvas = cToolCanvas::spInstance;
    if (!mIsOpen || !canvas)
        return;
    const s32 w = canvas->getScreenWidth(), h = canvas->getScreenHeight();
    const s32 fw = mSysMenuFontW, fh = mSysMenuFontH;
    // A margin of 5 on a 1280 by 720 screen puts the menu at (64, 36).
    const s32 left = w * mSysMenuMargin / 100, top = h * mSysMenuMargin / 100;
    char text[256];

    // The highlight first, under the text.
    Level& level = mLevel[mDepth];
    u32 rows[kRowMax];
    const u32 rowNum = findRows(mDepth, rows, kRowMax);
    // A reference into the level, so the scroll position lasts from one draw to the next. The
    // modulo keeps the index inside the array.
    u32& scroll = level.mScroll[level.mNesting % kLevelNum];
    // With a height of 720, a top of 36 and a font height of 16, (720 - 36 - 20) / 16 gives 41
    // full rows. A font height of zero or less gives 0 and avoids the division.
    const s32 visible = fh > 0 ? (h - top - kRowGap) / fh : 0;
    // Scrolls by at most one row per draw, so after a long cursor jump the view catches up over
    // several draws. The scroll cannot drop below zero, since a cursor below it means it is at
    // least 1.
    if (level.mCursor < scroll)
        --scroll;
    else if (visible > 0 && s32(level.mCursor) >= s32(scroll) + visible)
        ++scroll;
    // Signed arithmetic, because the cursor may still be above the first visible row while the
    // view catches up.
    const s32 cursorY = top + kRowGap + (s32(level.mCursor) - s32(scroll)) * fh;
    // On an empty page, or with the cursor past the last row, no highlight is drawn.
    if (level.mCursor < rowNum && canvas->beginScreen(context, false)) {
        const f32 rect[4] = {f32(left), f32(cursorY), f32(kValueColumn * fw), f32(fh)};
        const u16 none[4] = {};
        canvas->addScreenQuad(rect, kCursorColour, 0, none);
    }
    if (!canvas->beginScreen(context, true))
        return;

    // The title line.
    s32 x = left;
    // Builds the path from the root to the current page, such as "SysMenu>Group>List[2]", moving
    // right by one cell per character.
    for (u32 l = 0; l <= mDepth && l < kLevelNum; ++l) {
        if (l > 0) {
            putText(context, x, top, ">", kTitleColour, fw, fh);
            x += fw;
        }
        const Level& titled = mLevel[l];
        if (!titled.mpTitle)
            std::snprintf(text, sizeof(text), "SysMenu");
        else if (titled.mArrayIndex >= 0)
            std::snprintf(text, sizeof(text), "%s[%d]", titled.mpTitle, titled.mArrayIndex);
        else
            std::snprintf(text, sizeof(text), "%s", titled.mpTitle);
        putText(context, x, top, text, kTitleColour, fw, fh);
        x += s32(std::strlen(text)) * fw;
    }

    // The rows.
    for (u32 row = scroll; row < rowNum; ++row) {
        const s32 y = top + kRowGap + s32(row - scroll) * fh;
        // Rows that would not fit wholly on the screen are left out.
        if (y < 0 || y + fh > h)
            continue;
        if (row == level.mCursor)
            putText(context, left - fw, y, ">", kNameColour, fw, fh);
        const ZeProperty& entry = *mMenuList.at(rows[row]);
        const char* name = entry.getName() ? entry.getName() : "";
        // Groups and pages show their name alone, so valueText is not called for them.
        if (opensLevel(entry)) {
            putText(context, left, y, name, kGroupColour, fw, fh);
            continue;
        }
        const u32 colour = valueText(entry, text, sizeof(text));
        const bool isEvent =
            entry.getType() == ZeProperty::TypeEvent || entry.getType() == ZeProperty::TypeEvent32;
        // For an array, valueText has already put the name into the text, so it is drawn in the
        // name column and nothing goes in the value column.
        if (entry.isArray()) {
            putText(context, left, y, text, kNameColour, fw, fh);
            continue;
        }
        // The event colour takes precedence over the read-only one.
        putText(context, left, y, name,
                isEvent                                         ? kEventColour
                : (entry.getFlags() & ZeProperty::FlagReadOnly) ? kReadOnlyColour
                                                                : kNameColour,
                fw, fh);
        if (!isEvent)
            putText(context, left + s32(kValueColumn) * fw, y, text, colour ? colour : kNameColour, fw, fh);
    }
}
