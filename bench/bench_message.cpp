// Times frames of 40 messages of 50 outlined glyphs (2,000 glyphs, 14,000 quads) laid out and recorded
// into the primitive batches, against writing the same number of plain screen quads straight through
// sPrim::Batch::addQuad in the same run.
#include "BenchScratch.h"
#include "ZeMemoryStream.h"
#include "cMessageWriter.h"
#include "cTrans.h"
#include "rMessage.h"
#include "rTexture.h"
#include "sCamera.h"
#include "sMessage.h"
#include "sPrim.h"
#include "sUnit.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr u32 kMessages = 40, kGlyphs = 50, kFrames = 200;
// Assumes the most quads a glyph can take, so the plain loop matches the text only while every
// glyph is drawn with that many.
constexpr u32 kQuads = kMessages * kGlyphs * sMessage::kGlyphQuadMax;
// Packs 4 from bit 24 and 5 from bit 28, giving 0x54000000. Both timed halves use the same word.
constexpr u32 kBlendFlags = 4u << 24 | 5u << 28;

double elapsedMicroseconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

/// Set 0: 40 messages of 50 half-width glyphs of size 118, a colour code in the middle of each.
rMessage* messages() {
    cMessageWriter writer(128, 8, 8, 1);
    for (u32 m = 0; m < kMessages; ++m) {
        writer.beginMessage();
        for (u32 g = 0; g < kGlyphs; ++g) {
            // The code goes in before glyph 25 and replaces none, so the message still has 50
            // glyphs.
            if (g == kGlyphs / 2)
                writer.control(32, {2});
            // Each message starts one glyph later than the one before. The numbers run from 1 to
            // 89 here: message 39, glyph 49 gives 1 + 88.
            writer.glyph(u16(1 + (m + g) % 120), 118, true);
        }
    }
    // Static, so the bytes outlive this call and the local stream. A second call would overwrite
    // the bytes behind the first resource.
    static std::vector<u8> bytes;
    bytes = writer.bytes();
    auto* resource = new rMessage;
    resource->setPath("message\\bench");
    ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
    resource->load(stream);
    return resource;
}

}  // namespace

int main() {
    BenchScratch scratch;
    sUnit units;
    sCamera camera;
    camera.setScreenRect({0, 0, 1280, 720});
    camera.move();
    sPrim prim(0x10000);
    // Declared before trans, which is handed pointers into it, so it is destroyed after trans.
    std::vector<u8> memory(0x800000);
    cTrans trans;
    rTexture font;
    sMessage message;
    if (!message.attachMessageSet(0, messages(), &font)) {
        std::printf("the message set did not attach\n");
        return 1;
    }
    // Runs before each timed half, outside its clock, so that text and plain quads both start from
    // the same command memory and reset batches.
    const auto newFrame = [&] {
        trans.setCommandMemory(memory.data(), u32(memory.size()), memory.data(), nullptr, nullptr, 0, 0,
                               nullptr, nullptr, 0, 0);
        trans.resetScene(2, 0);
        trans.setCamera(ZeMatrix::identity(), ZeMatrix::identity(), {0, 0, 1280, 720});
        prim.resetFrame();
    };
    sMessage::TextStyle style;
    style.mPrimFlags = kBlendFlags;
    double glyphs = 0, quads = 0;
    u32 glyphRecords = 0, quadRecords = 0;
    for (u32 frame = 0; frame < kFrames; ++frame) {
        newFrame();
        auto start = std::chrono::steady_clock::now();
        for (u32 m = 0; m < kMessages; ++m)
            message.drawMessage(&trans, 0, s32(m), {20.0f, 16.0f * f32(m), 16.0f, 16.0f}, style);
        glyphs += elapsedMicroseconds(start);
        // Read before the next newFrame resets prim, and after the clock has been read.
        glyphRecords = prim.getBatch(trans.getIndex()).getCount();

        newFrame();
        start = std::chrono::steady_clock::now();
        // Getting the batch and setting its textures falls inside the plain half's time, as the
        // text half also pays for its own setup.
        sPrim::Batch& batch = *prim.begin(&trans, 10, &message);
        batch.setTextures(&font, nullptr, nullptr);
        const sPrim::Batch::QuadHeader header = {kBlendFlags, 0};
        // Fills rows of 1,280 quads one pixel apart, the rows 16 pixels apart. The integer
        // division picks the row: q = 13,999 lands at x = 1199, y = 160.
        for (u32 q = 0; q < kQuads; ++q)
            batch.addQuad(f32(q % 1280), f32(q / 1280 * 16), 8.0f, 16.0f, 0.0f, 0xFFC0C0C0, header, 16, 0);
        quads += elapsedMicroseconds(start);
        quadRecords = batch.getCount();
    }
    // The counts come from the last frame. The ratio compares like with like only when both counts
    // are equal, which is why they are printed with it.
    std::printf("%u messages of %u outlined glyphs (%u quads recorded): %8.1f us per frame; %u plain quads "
                "through addQuad: %8.1f us per frame; ratio %.2f\n",
                kMessages, kGlyphs, glyphRecords, glyphs / kFrames, quadRecords, quads / kFrames,
                glyphs / quads);
    return 0;
}
