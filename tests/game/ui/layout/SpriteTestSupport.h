#pragma once
// Sprite data for the screen tests: definitions, layouts and textures written by the project's writers
// into a test data folder, a camera system whose viewport 0 covers a chosen screen, and a texture of a
// given size without a device.
#include "ZeMemoryStream.h"
#include "ZeTestFolder.h"
#include "cSprAnmWriter.h"
#include "rSprLayout.h"
#include "rTexture.h"
#include "sCamera.h"
#include "sResource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

/// A texture that only knows its size.
class SizedTexture : public rTexture {
public:
    SizedTexture(s32 width, s32 height) {
        mWidth = width;
        mHeight = height;
        mInvWidth = 1.0f / f32(width);
        mInvHeight = 1.0f / f32(height);
    }
};

/// One sprite layout item.
struct ItemSpec {
    const char* mpName = "";
    u16 mSprite = 0;
    s32 x = 0, y = 0;
    s32 mScaleW = 256, mScaleH = 256;
    u32 mAttr = 0;
    u32 mColour = 0xFFFFFFFF;
    u32 mPrio = 64;
    u16 mRotA = 0;
};

/// The files of a test data folder under "nativePC", and the systems that read them.
class SpriteData {
public:
    /// Over the resource and camera systems there are (those of a main object), or over systems of its own.
    SpriteData() {
        if (!sResource::spInstance)
            mpResource = std::make_unique<sResource>();
        sResource::spInstance->setRootDirectory(mFolder.path().string().c_str());
        if (!sCamera::spInstance)
            mpCamera = std::make_unique<sCamera>();
        setScreen(1280, 720);
    }
    /// Viewport 0 covers a screen of this size from now on.
    void setScreen(s32 width, s32 height) {
        sCamera::spInstance->setScreenRect({0, 0, width, height});
        sCamera::spInstance->move();
    }
    /// `bytes` as "nativePC\<path>.<extension>".
    void write(const std::string& path, const char* extension, const std::vector<u8>& bytes) {
        std::string name = "nativePC\\" + path + "." + extension;
        for (char& c : name) {
            if (c == '\\')
                c = '/';
        }
        const std::filesystem::path file = mFolder.path() / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    void writeDefinition(const std::string& path, const cSprAnmWriter& writer) {
        write(path, "anm", writer.bytes());
    }
    /// A layout of the items, through the layout's own writer.
    void writeLayout(const std::string& path, const std::vector<ItemSpec>& items) {
        rSprLayoutXml layout;
        ASSERT_TRUE(layout.resizeItems(u32(items.size())));
        for (u32 i = 0; i < items.size(); ++i) {
            const ItemSpec& spec = items[i];
            sprMap& item = *layout.getItem(i);
            item.mSprStr = ZeText(spec.mpName);
            item.mSprId = spec.mSprite;
            item.mPosHDTV = {spec.x, spec.y};
            item.mScaleHDTV = {spec.mScaleW, spec.mScaleH};
            item.mAttrFlag = spec.mAttr;
            item.mColor = spec.mColour;
            item.mPrio = spec.mPrio;
            item.mRotA = spec.mRotA;
        }
        ZeMemoryStream out;
        ASSERT_TRUE(layout.saveNative(out));
        const u8* data = static_cast<const u8*>(out.getBuffer());
        write(path, "sprmap", std::vector<u8>(data, data + out.tell()));
    }

    ZeTestFolder mFolder;
    std::unique_ptr<sResource> mpResource;
    std::unique_ptr<sCamera> mpCamera;
};

/// A definition of one-piece sprites, each `w` x `h` texels at texel (u, v), in a 256 x 256 texture.
struct SpriteCell {
    u16 u, v;
    s16 w, h;
};
inline cSprAnmWriter cellDefinition(const std::vector<SpriteCell>& cells) {
    cSprAnmWriter writer;
    writer.mTextureSizeCode = cSprAnmWriter::textureSizeCode(256, 256);
    writer.addFrame(true);
    for (const SpriteCell& cell : cells) {
        cSprAnmWriter::Piece piece;
        piece.mTexX = cell.u;
        piece.mTexY = cell.v;
        piece.mWidth = cell.w;
        piece.mHeight = cell.h;
        writer.addSprite({piece});
    }
    return writer;
}

/// A definition of no cells and one sprite of a 1 x 1 piece placed at (128, 128): what the screens' items
/// draw in their tests.
inline cSprAnmWriter centreDefinition() {
    cSprAnmWriter writer = cellDefinition({});
    cSprAnmWriter::Piece centre;
    centre.mX = centre.mY = 128;
    centre.mWidth = centre.mHeight = 1;
    writer.addSprite({centre});
    return writer;
}
