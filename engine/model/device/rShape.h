#pragma once
// Morph shapes ("shp") as resources: the targets and keys of the file, one device texture per key.
#include "cResource.h"
#include "cShapeData.h"
#include "cTrans.h"

class rShape : public cResource, public cShapeData {
    ZE_CLASS(rShape, cResource)
public:
    rShape();
    ~rShape() override;

    /// The resource's entries, then read-only "mTargetNum" and "mTotalKeyNum".
    void registerProperties(ZePropertyList& list) override;
    const char* getExtension() const override { return "shp"; }
    /// Unloads, then reads the file and fills one texture per key (its target's size, one level, the key's
    /// format, a staging copy) row by row; false as `cShapeData::readShape` says, leaving nothing behind.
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
    bool makeKeyTexture(u32 key, const void* texels) override;
    void readKeyTexels(u32 key, void* texels) override;

private:
    cTrans::Texture** mppKeyTexture = nullptr;  // one per key, from the "Resource" heap
};
