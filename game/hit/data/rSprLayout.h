#pragma once
// A screen's sprite layout ("sprmap"): a header and the sprite items a screen draws, each naming a sprite
// of the screen's sprite-animation file with its place, size, rotation, colour, blending and priority
// for the high-definition and the standard-definition display. The twin ("sprmap.xml") is the source.
#include "ZeText.h"
#include "cResource.h"

class sprMapHead : public ZeObject {
    ZE_CLASS(sprMapHead, ZeObject)
public:
    void registerProperties(ZePropertyList& list) override;

    u16 mVersion = 4;
    u8 mSprListId = 0;
    u8 mReserved = 0;  // not published; carried along by the conversion
    u32 mSprNum = 0;   // also the length of the item array
};

class sprMap : public ZeObject {
    ZE_CLASS(sprMap, ZeObject)
public:
    struct Point {
        s32 mX = 0;
        s32 mY = 0;
    };
    struct Size {
        s32 mW = 0;
        s32 mH = 0;
    };

    void registerProperties(ZePropertyList& list) override;
    /// Back to the defaults with an empty text; the colours opaque white.
    void clear();
    /// Copies every field, published or not; the text is shared.
    void copyFrom(const sprMap& item);

    static constexpr u32 kClearColor = 0xFFFFFFFF;  // opaque white, the colour `clear` gives

    u8 mIsDisp = 1;   // drawn only when exactly 1
    u16 mSprId = 0;   // sprite of the sprite-animation file
    u16 mRot = 0;     // 12-bit units
    u16 mRotA = 0;    // spin per update; above 4095 backwards
    u16 mRotNow = 0;  // not published; the spin angle, 0-4095
    u32 mAttrFlag = 0;
    u32 mPrio = 64;
    u16 mSrcAlpha = 4;
    u16 mDstAlpha = 5;
    u16 mOpAlpha = 0;
    u32 mColor = 0x00FFFFFF;      // 0xAARRGGBB; a document that omits it reads this
    u32 mBaseColor = 0x00FFFFFF;  // not published; `mColor` as loaded
    Point mPosHDTV;               // in the 1280 x 720 authoring space
    Point mBasePosHDTV;           // not published; `mPosHDTV` as loaded
    Size mScaleHDTV;              // 8.8
    Size mBaseScaleHDTV;          // not published; `mScaleHDTV` as loaded
    Point mPosNTSC;               // also where the drawing puts the on-screen place
    Size mScaleNTSC;              // also where the drawing puts the on-screen size
    ZeText mSprStr;
};

class rSprLayout : public cResource {
    ZE_CLASS(rSprLayout, cResource)
public:
    static constexpr u16 kVersion = 4;

    rSprLayout();
    ~rSprLayout() override;

    const char* getExtension() const override { return "sprmap"; }
    /// Reads a binary object file; the item count the file gives becomes the header's count.
    bool load(ZeStream& stream) override;
    /// The binary class writes nothing.
    bool save(ZeStream&) override { return true; }
    void unload() override { freeItems(); }
    void registerProperties(ZePropertyList& list) override;

    /// Item `index`, or null without an array or at or past the count.
    sprMap* getItem(u32 index) const;
    u32 getItemNum() const { return mSprMapHead.mSprNum; }
    /// Frees the items, then makes `num` default ones and sets the count; false for 0 or out of memory.
    bool resizeItems(u32 num);

    sprMapHead mSprMapHead;

protected:
    /// Checks the count against the items a load read; frees them and clears the count when they differ.
    bool checkLoaded();

private:
    static void setItemCount(ZeObject* owner, u32 num);
    /// The readers fill the items in place.
    void setItem(const sprMap*, u32) {}
    void freeItems();

    sprMap* mpSprMap = nullptr;  // owned, from the "Resource" heap
    u32 mItemAllocNum = 0;       // items in the array
};

class rSprLayoutXml : public rSprLayout {
    ZE_CLASS(rSprLayoutXml, rSprLayout)
public:
    rSprLayoutXml();

    const char* getExtension() const override { return "sprmap.xml"; }
    /// One default item.
    bool create() override { return resizeItems(1); }
    bool load(ZeStream& stream) override;
    bool save(ZeStream& stream) override;
    /// Writes the binary form; false without items or when the writer fails.
    bool saveNative(ZeStream& stream) override;
};
