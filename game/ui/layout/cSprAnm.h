#pragma once
// The sprite drawer: a sprite definition cuts a texture into pieces and groups them into numbered sprites,
// which the drawer turns into screen quads at a place, scale, turn, colour and blend key, or warps into
// four corners.
#include "ZeObject.h"

class cTrans;
class cUnit;
class rSprAnm;
class rTexture;

class cSprAnm : public ZeObject {
    ZE_CLASS(cSprAnm, ZeObject)
public:
    static constexpr u32 kDefaultSlotNum = 32;
    static constexpr u32 kHeaderSize = 8;
    static constexpr u32 kFrameSize = 8;
    static constexpr u32 kPieceSize = 20;

    /// Draw flags: the `attrFlag` word of a sprite item.
    enum Flag : u32 {
        FlagCentre = 0x4,     // piece places relative to the texture's centre
        FlagReverse = 0x8,    // pieces last to first
        FlagSubPixel = 0x10,  // the position in 1/16 pixels
        FlagNoInset = 0x40,   // no quarter-texel inset; the key gets KeyNoInset instead
    };
    static constexpr u32 kKeyNoInset = 0x400;

    /// One piece as the definition stores it, unpacked.
    struct Piece {
        s32 mTexX = 0, mTexY = 0;  // texels, 12-bit
        s32 mX = 0, mY = 0;        // place in the sprite, 12-bit
        s32 mWidth = 0, mHeight = 0;
        s32 mScaleX = 0, mScaleY = 0;  // 4.12; negative mirrors
    };
    /// One quad of a drawn piece: corners top left, top right, bottom left, bottom right in pixels, their
    /// texture places in 1/16 texels, and the primitive key the piece is drawn with.
    struct PieceQuad {
        f32 mX[4] = {};
        f32 mY[4] = {};
        s32 mU[4] = {};
        s32 mV[4] = {};
        u32 mKey = 0;
    };
    /// Where the pieces of a draw go, in drawing order.
    class QuadSink {
    public:
        virtual ~QuadSink() = default;
        virtual void addPiece(const PieceQuad& quad) = 0;
    };

    /// A bound sprite definition: the resource's data read in place through index tables.
    class Definition {
    public:
        Definition() = default;
        /// Releases the resource and frees the tables.
        virtual ~Definition();
        Definition(const Definition&) = delete;
        Definition& operator=(const Definition&) = delete;

        /// Takes the resource's reference (the previous definition is released first) and parses its data:
        /// false, and not ready, when the header, the frame table or a sprite's pieces run past the data.
        bool bind(rSprAnm* resource);
        void release();
        bool isReady() const { return mReady[1] != 0; }

        u32 getSpriteNum() const { return isReady() ? mSpriteNum : 0; }
        u32 getFrameNum() const { return mFrameNum; }
        u32 getSequenceNum() const { return mSequenceNum; }
        /// Frame records of sequence `index`; 0 past the sequences.
        u32 getSequenceFrameNum(u32 index) const {
            return index < mSequenceNum ? mpSequenceFrameNum[index] : 0;
        }
        u32 getSequenceStart(u32 index) const { return index < mSequenceNum ? mpSequenceStart[index] : 0; }
        /// Pieces of a sprite; 0 for a sprite the definition lacks.
        u32 getPieceNum(u32 sprite) const { return sprite < getSpriteNum() ? mpPieceNum[sprite] : 0; }
        Piece getPiece(u32 sprite, u32 piece) const;

        /// The texture's size by its size code: width 32 x (1 + bits 2-6 + 32 x bit 12), height
        /// 32 x (1 + bits 7-11).
        static void textureSize(u32 code, s32& width, s32& height);
        /// 1 with the sprite's bounds (one piece for a valid piece index, else all; relative to the
        /// texture's centre with FlagCentre) as (top << 16 | left) and (height << 16 | width); 0 with a zero
        /// rectangle when not ready or the sprite is missing.
        s32 getBounds(u32 (&out)[2], u32 sprite, u32 flags, s32 piece) const;
        /// The quads of sprite `sprite` drawn at (x, y) with the 8.8 scales, the turn (4096 a turn) and the
        /// key; 0 when the sprite is missing, 1 otherwise.
        s32 layoutSprite(QuadSink& sink, u32 sprite, u32 flags, s32 x, s32 y, s32 scaleW, s32 scaleH,
                         u16 angle, u32 key) const;
        /// The quads of the sprite warped into four corners (top left, top right, bottom left, bottom
        /// right, pixels); 0 when the sprite is missing, 1 otherwise.
        s32 layoutSpriteQuad(QuadSink& sink, u32 sprite, u32 flags, const f32 (&x)[4], const f32 (&y)[4],
                             u32 key) const;

    private:
        const u8* pieceBytes(u32 sprite, u32 piece) const;
        /// The texture rectangle of a piece in 1/16 texels with the inset, and the piece's key.
        static void pieceTexels(const Piece& piece, u32 flags, u32& key, s32& u, s32& v, s32& w, s32& h);

        const u8* mpData = nullptr;  // the resource's data block
        u32 mDataSize = 0;
        rSprAnm* mpResource = nullptr;  // one reference
        u32 mTextureSizeCode = 0;
        u32 mSpriteNum = 0;
        u32 mFrameNum = 0;
        u32* mpSequenceStart = nullptr;  // frame index of each sequence's first record
        u32* mpFirstPiece = nullptr;     // byte offset of each sprite's first piece
        u32* mpPieceNum = nullptr;
        u16* mpSequenceFrameNum = nullptr;
        u16 mSequenceNum = 0;
        u32 mReady[2] = {};
    };

    /// Sprite slots: kept for the animations that play sprites; cleared at construction.
    struct Slot {
        u8 mState = 0;
    };

    /// `slotNum` 0 means 32.
    explicit cSprAnm(u32 slotNum = 0);
    /// Frees the slots, releases an owned texture, destroys the definition.
    ~cSprAnm() override;

    /// Loads the texture and the definition at once; false when either fails.
    bool load(const char* definition, const char* texture);
    /// Keeps `texture` (even null) and binds the definition of that path; false for a null texture or a
    /// definition that does not load or parse.
    bool setDefinition(const char* definition, rTexture* texture);

    s32 getBounds(u32 (&out)[2], u32 sprite, u32 flags, s32 piece) const {
        return mDefinition.getBounds(out, sprite, flags, piece);
    }
    /// Sprite `sprite` as screen quads into the context's primitive batch (kind 2, owner `owner`): 1 when
    /// the sprite exists, else 0; nothing without a texture.
    s32 draw(cTrans* context, const cUnit* owner, u32 sprite, u32 flags, s32 x, s32 y, s32 scaleW, s32 scaleH,
             u16 angle, u32 colour, u32 key, s32 priority, f32 depth);
    /// The sprite warped into four corners (top left, top right, bottom left, bottom right; pixels).
    s32 drawQuad(cTrans* context, const cUnit* owner, u32 sprite, u32 flags, const f32 (&x)[4],
                 const f32 (&y)[4], u32 colour, u32 key, s32 priority, f32 depth);

    const Definition& getDefinition() const { return mDefinition; }
    rTexture* getTexture() const { return mpTexture; }
    u32 getSlotNum() const { return mSlotNum; }

private:
    bool mIsTextureOwned = false;
    bool mIsSecondFlag = false;  // cleared whenever a definition is bound
    Definition mDefinition;
    rTexture* mpTexture = nullptr;
    Slot* mpSlot = nullptr;  // mSlotNum slots from the "Unit" heap
    u32 mSlotNum = 0;
};
