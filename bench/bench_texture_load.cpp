// Times texture loads on the device of each program: a 2048 x 2048 A8R8G8B8 file with 12 levels (red and
// blue swapped on the way to Direct3D 10) and a 2048 x 2048 DXT5 file, each read from a memory stream,
// against reading the same bytes from the same stream into memory in the same run.
#include "BenchResourceLoad.h"
#include "BenchScratch.h"
#include "BenchWindow.h"
#include "ZeRandom.h"
#include "cTextureWriter.h"
#include "rTexture.h"
#include "sApp.h"
#include "sRender.h"

#include <vector>

namespace {

std::vector<u8> file(u32 format, u32 levels) {
    cTextureWriter writer(2, format, 2048, 2048, 1, levels);
    ZeRandom random(7);
    for (u32 level = 0; level < levels; ++level) {
        std::vector<u8> bytes(writer.getLevelBytes(level));
        for (u8& byte : bytes)
            byte = u8(random.next());
        writer.setLevel(0, level, bytes.data(), u32(bytes.size()));
    }
    return writer.bytes();
}

}  // namespace

int main() {
    BenchScratch scratch;
    openBenchWindow();
    sRender render;
    render.resetDevice();
    std::vector<u8> rgba = file(21, 12);
    std::vector<u8> dxt5 = file(rTexture::kDXT5, 12);
    const bool isDone = benchResourceLoad<rTexture>("A8R8G8B8 2048^2, 12 levels", "bench\\texture",
                                                    rgba.data(), u32(rgba.size())) &&
                        benchResourceLoad<rTexture>("DXT5 2048^2, 12 levels", "bench\\texture", dxt5.data(),
                                                    u32(dxt5.size()));
    return isDone ? 0 : 1;
}
