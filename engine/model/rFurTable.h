#pragma once
// The fur table ("fur", a binary object file of version 2): per model name, the parts that carry fur shells
// and the parts those shells replace, with the shells' length, thickness, maps and specular terms. The
// Direct3D 10 program only.
#include "ZeArray.h"
#include "ZeText.h"
#include "ZeVector.h"
#include "cResource.h"

#if ZE_DX10
class rFurTable : public cResource {
    ZE_CLASS(rFurTable, cResource)
public:
    static constexpr u16 kVersion = 2;

    /// One model's entry.
    class FurTable : public ZeObject {
        ZE_CLASS(FurTable, ZeObject)
    public:
        static constexpr u32 kPartNum = 256;

        FurTable() = default;

        void registerProperties(ZePropertyList& list) override;

        /// False for parts beyond the 256 the table holds.
        bool isFurPart(u32 part) const { return hasBit(mFurParts, part); }
        bool isHidePart(u32 part) const { return hasBit(mHideParts, part); }
        /// Sets or clears that part's bit alone; parts beyond 256 are ignored.
        void setFurPart(bool on, u32 part) { setBit(mFurParts, part, on); }
        void setHidePart(bool on, u32 part) { setBit(mHideParts, part, on); }
        u32 getPartNum() const { return kPartNum; }

        ZeText mModelName;
        f32 mLengthMapScale = 16.0f;
        f32 mDirMapScale = 12.0f;
        f32 mDirShift = 0.01f;
        f32 mLengthShift = 0.2f;
        ZeVector3 mSpecColor1{0.3f, 0.3f, 0.3f};
        ZeVector3 mSpecColor2{0.2f, 0.2f, 0.2f};
        f32 mSpecExp1 = 100.0f;
        f32 mSpecExp2 = 10.0f;
        f32 mLength = 10.0f;
        f32 mThick = 1.0f;
        u32 mFurParts[kPartNum / 32] = {};  // part n: bit n % 32 of word n / 32
        u32 mHideParts[kPartNum / 32] = {};
        f32 mLimite = 32.0f;
        f32 mDepthScale = 0.9f;

    private:
        static bool hasBit(const u32 (&bits)[kPartNum / 32], u32 part) {
            return part < kPartNum && (bits[part / 32] >> (part % 32) & 1) != 0;
        }
        static void setBit(u32 (&bits)[kPartNum / 32], u32 part, bool on);
    };

    rFurTable();
    ~rFurTable() override;

    /// The resource's entries, then the group "FurList" with "mFurTable".
    void registerProperties(ZePropertyList& list) override;
    const char* getExtension() const override { return "fur"; }
    /// A binary object file of version 2 read into this table; false for any other file.
    bool load(ZeStream& stream) override;
    /// Deletes every entry.
    void unload() override { mFurTable.clear(); }

    /// The first entry whose whole name equals `name` regardless of case; null when none.
    FurTable* findTable(const char* name) const;
    ZeArray& getTables() { return mFurTable; }

private:
    ZeArray mFurTable;  // owns its FurTable entries
};
#endif
