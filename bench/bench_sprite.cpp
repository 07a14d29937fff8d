// Times frames of 2,000 items of one sprite layout drawn through drawSprMap (scaled to a 1920 x 1080
// viewport and recorded as sprite quads into the primitive batch), against writing the same number of
// screen quads straight through sPrim::Batch::addQuadCorners in the same run.
#include "BenchScratch.h"
#include "cSprAnm.h"
#include "cSprAnmWriter.h"
#include "cTrans.h"
#include "rTexture.h"
#include "sCamera.h"
#include "sPrim.h"
#include "sResource.h"
#include "sUnit.h"
#include "uSprLayout.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

constexpr u32 kItems = 2000, kFrames = 200, kSprites = 16;

double elapsedMicroseconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

/// A texture that only knows its size.
class SizedTexture : public rTexture {
public:
    // The inverse sizes must stay 1 / size, and the size must match the 256 x 256 code written
    // into the definition.
    SizedTexture() {
        mWidth = mHeight = 256;
        mInvWidth = mInvHeight = 1.0f / 256.0f;
    }
};

/// A definition of 16 one-piece sprites of 16 x 16 texels placed at the texture's centre, written as
/// "nativePC\bench\sprites.anm" under `root`.
void writeDefinition(const ZeTestFolder& root) {
    cSprAnmWriter writer;
    writer.mTextureSizeCode = cSprAnmWriter::textureSizeCode(256, 256);
    writer.addFrame(true);
    for (u32 i = 0; i < kSprites; ++i) {
        cSprAnmWriter::Piece piece;
        // The sprites lie side by side in one strip: the last starts at texel 240 and ends at 256,
        // the texture's full width. More sprites of this width would run past its edge.
        piece.mTexX = u16(16 * i);
        piece.mX = piece.mY = 128;
        piece.mWidth = piece.mHeight = 16;
        writer.addSprite({piece});
    }
    const std::vector<u8> bytes = writer.bytes();
    // An output stream does not create missing folders, so they have to exist before the file is
    // opened.
    std::filesystem::create_directories(root.path() / "nativePC" / "bench");
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before setDefinition reads it. Binary mode keeps the bytes from being altered as line
    // ends.
    std::ofstream(root.path() / "nativePC" / "bench" / "sprites.anm", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace

int main() {
    BenchScratch scratch;
    sUnit units;
    sCamera camera;
    camera.setScreenRect({0, 0, 1920, 1080});
    camera.move();
    sPrim prim(0x10000);
    std::vector<u8> memory(0x1000000);
    cTrans trans;
    SizedTexture texture;
    writeDefinition(scratch.folder());
    sResource resources;
    resources.setRootDirectory(scratch.folder().path().string().c_str());
    cSprAnm drawer;
    // The name leaves out the nativePC folder and the .anm extension of the file written above.
    // The root directory must be set before this call.
    if (!drawer.setDefinition("bench\\sprites", &texture)) {
        std::printf("the definition did not load\n");
        return 1;
    }
    std::vector<uSprMap> items(kItems);
    for (u32 i = 0; i < kItems; ++i) {
        uSprMap& item = items[i];
        item.mSprId = u16(i % kSprites);
        // 80 columns by 25 rows; the last item, 1999, lands at (1264, 576). The plain quads below
        // use steps of 24 and 36, which are these 16 and 24 times 1.5.
        item.mPosHDTV = {s32(i % 80) * 16, s32(i / 80) * 24};
        // The horizontal scale cycles through 256, 384 and 512, so the items do not all take one
        // size.
        item.mScaleHDTV = {256 + s32(i % 3) * 128, 256};
        // Every seventh item keeps its aspect, 286 of the 2000, and every fifth is rotated, 400 of
        // them, so the timed loop mixes several cases.
        item.mAttrFlag = u32(cSprAnm::FlagCentre) | (i % 7 == 0 ? u32(uSprLayout::AttrKeepAspect) : 0u);
        item.mRot = u16(i % 5 == 0 ? 512 : 0);
        item.mPrio = i % 100;
    }
    // Hands the same command memory out from its start again and empties the batches. It runs
    // before each side and outside the timed span, so neither side pays for the reset or adds to
    // the other's records.
    const auto newFrame = [&] {
        trans.setCommandMemory(memory.data(), u32(memory.size()), memory.data(), nullptr, nullptr, 0, 0,
                               nullptr, nullptr, 0, 0);
        trans.resetScene(2, 0);
        trans.setCamera(ZeMatrix::identity(), ZeMatrix::identity(), {0, 0, 1920, 1080});
        prim.resetFrame();
    };
    double sprites = 0, quads = 0;
    u32 spriteRecords = 0, quadRecords = 0;
    uSprLayout owner;
    for (u32 frame = 0; frame < kFrames; ++frame) {
        newFrame();
        auto start = std::chrono::steady_clock::now();
        for (uSprMap& item : items)
            drawSprMap(&trans, &owner, &drawer, &item, 0, nullptr, 0.0f);
        sprites += elapsedMicroseconds(start);
        // The count has to be read before the next newFrame resets the batch. It is printed so
        // that the two sides can be checked for equal numbers of quads.
        spriteRecords = prim.getBatch(trans.getIndex()).getCount();

        newFrame();
        start = std::chrono::steady_clock::now();
        // Opening the batch and setting its texture lie inside the timed span, once per frame.
        sPrim::Batch& batch = *prim.beginSimple(&trans, 2, &owner);
        batch.setTextures(&texture, nullptr, nullptr);
        for (u32 q = 0; q < kItems; ++q) {
            // Quad 1999 starts at (1896, 864) and ends at (1920, 888), so the grid just fills the
            // width of the viewport.
            const f32 x = f32(q % 80) * 24.0f, y = f32(q / 80) * 36.0f;
            // The corners go top left, top right, bottom left, bottom right, not round the edge;
            // the last two numbers of each are texels from 0 to 16.
            const sPrim::Batch::QuadCorner corners[4] = {{x, y, 0xFFFFFFFF, 0, 0},
                                                         {x + 24.0f, y, 0xFFFFFFFF, 16, 0},
                                                         {x, y + 24.0f, 0xFFFFFFFF, 0, 16},
                                                         {x + 24.0f, y + 24.0f, 0xFFFFFFFF, 16, 16}};
            batch.addQuadCorners(corners, sPrim::sDefaultQuadHeader, s32(q % 100));
        }
        quads += elapsedMicroseconds(start);
        quadRecords = batch.getCount();
    }
    // Both times are means over the 200 frames. The ratio is layout items over plain quads, so 300
    // against 100 microseconds prints 3.00.
    std::printf(
        "%u layout items through drawSprMap (%u quads recorded): %8.1f us per frame; %u quads through "
        "addQuadCorners: %8.1f us per frame; ratio %.2f\n",
        kItems, spriteRecords, sprites / kFrames, quadRecords, quads / kFrames, sprites / quads);
    return 0;
}
