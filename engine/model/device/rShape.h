#pragma once
// Morph shapes ("shp") as resources: the targets and keys of the file, one device texture per key.
#include "cResource.h"
#include "cShapeData.h"
#include "cTrans.h"

class rShape : public cResource, public cShapeData {
    ZE_CLASS(rShape, cResource)
public:
    static constexpr u32 kClearColour = 0xFF000000;  // the key textures' and blend targets' fill

    rShape();
    ~rShape() override;

    /// The resource's entries, then read-only "mTargetNum" and "mTotalKeyNum".
    void registerProperties(ZePropertyList& list) override;
    const char* getExtension() const override { return "shp"; }
    /// Unloads, then reads the file and fills one managed texture per key (its target's size, one level, the
    /// key's format) row by row at the texture's pitch; false as `cShapeData::readShape` says, leaving
    /// nothing behind.
    bool load(ZeStream& stream) override;
    /// The file again, each key's texels read back from its texture.
    bool save(ZeStream& stream) override;
    /// Releases the key textures and frees the tables; nothing while the renderer does not exist.
    void unload() override;

    /// Key `key`'s texture; null past the keys.
    cTrans::Texture* getKeyTexture(u32 key) const {
        return key < mTotalKeyNum ? mppKeyTexture[key] : nullptr;
    }

protected:
    const char* whyNotLoadable() const override;
    bool isFormatUsable(u32 format) const override;
#if !ZE_DX10
    /// At most the packed rows of level 0 of the key's texture: the file's formats are the device's.
    bool isKeySizeValid(u32 format, u32 width, u32 height, u32 size) const override;
#endif
    bool makeKeyTexture(u32 key, const void* texels) override;
    void readKeyTexels(u32 key, void* texels) override;

private:
    /// Bytes of one packed row of a key's texels in its texture's level 0.
    static u32 keyRowBytes(const Key& key, const cTrans::Texture& texture);

    cTrans::Texture** mppKeyTexture = nullptr;  // one per key, from the "Resource" heap
};
