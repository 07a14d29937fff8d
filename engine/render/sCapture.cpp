/*
 * Records the screen as frames averaged from several samples. `start` fixes the sizes, pauses the
 * game and sets up buffers and output. Each later `move` reads back a sample, then sets the camera
 * offsets for a coming one. `accumulate` adds pixels into 16-bit sums kept behind `mpAccumStream`,
 * in memory or a temporary file, and `mpRowDone` marks the rows whose sums belong to the current
 * frame. After `mSampleNum` samples `writeFrame` divides the sums and writes the picture, and
 * `stop` undoes the set-up.
 */
#include "sCapture.h"

#include "ZeFile.h"
#include "ZeFileStream.h"
#include "ZeMemory.h"
#include "ZeMemoryStream.h"
#include "ZeProperty.h"
#include "ZeRandom.h"
#include "ZeStreamWriter.h"
#include "cRenderCamera.h"
#include "sMain.h"
#include "sResource.h"
#include "sShader.h"

#include <cmath>
#include <cstdio>
#include <cstring>

ZE_CLASS_DEFINE_ALIGNED(sCapture, cSystem, System, 16)

sCapture* sCapture::spInstance = nullptr;

namespace {

/// Sets the camera's four capture offsets.
void setCameraOffsets(f32 x, f32 y, f32 view, f32 world) {
    if (cRenderCamera* camera = cRenderCamera::spInstance) {
        camera->mAAOffsetX = x;
        camera->mAAOffsetY = y;
        camera->mViewBlurRate = view;
        camera->mWorldBlurRate = world;
    }
}

/// The tile count per axis of the super-sampling modes 3-6; 1 otherwise.
u32 tileCount(u32 scaling) { return scaling >= 3 && scaling <= 6 ? 1u << (scaling - 2) : 1; }

/// The magnitude of a half-float times 255, truncated, at most 255.
u32 halfTo255(u16 half) {
    const u32 exponent = (half >> 10) & 0x1F, mantissa = half & 0x3FF;
    f32 value = 0.0f;
    // Infinity and NaN, exponent 31, count as full brightness.
    if (exponent == 0x1F)
        return 255;
    // Subnormals have no implied leading bit. Normal values do: 0x3800 has exponent 14 and
    // mantissa 0, so 1024 * 2^-11 = 0.5, which ends as 127.
    if (exponent == 0)
        value = std::ldexp(f32(mantissa), -24);
    else
        value = std::ldexp(f32(mantissa | 0x400), s32(exponent) - 25);
    const f32 scaled = value * 255.0f;
    return scaled >= 255.0f ? 255 : u32(scaled);
}

/// How the pixels of a source format add into the sums.
enum class Layout { None, Rgba8, Bgra8, Rgb10A2, Rgba16F };

Layout layoutOf(u32 format) {
#if ZE_DX10
    switch (format) {  // DXGI formats
    case 28:
        return Layout::Rgba8;
    case 24:
        return Layout::Rgb10A2;
    case 10:
        return Layout::Rgba16F;
    }
#else
    switch (format) {  // Direct3D 9 formats
    case 21:
    case 22:
        return Layout::Bgra8;
    case 31:
        return Layout::Rgb10A2;
    case 32:
    case 33:
        return Layout::Rgba8;
    case 113:
        return Layout::Rgba16F;
    }
#endif
    // `accumulate` returns early on `None`, so such a source leaves the sums untouched.
    return Layout::None;
}

// `start` and `freeBuffers` both build the name here, so the file removed is the one opened as
// long as the resource path stays the same.
void tempPath(char* out, u32 size) {
    const char* root = sResource::spInstance ? sResource::spInstance->getResourcePath() : ".";
    std::snprintf(out, size, "%s\\acctemp.bin", root);
}

}  // namespace

sCapture::sCapture() {
    spInstance = this;
    mFileName.assign("capture");
    mFilePath.assign(sResource::spInstance ? sResource::spInstance->getResourcePath() : "");
    if (sMain::spInstance)
        mFps = sMain::spInstance->getFps();
}

sCapture::~sCapture() {
    closeAvi();
    freeBuffers();
    if (spInstance == this)
        spInstance = nullptr;
}

void sCapture::registerProperties(ZePropertyList& list) {
    cSystem::registerProperties(list);
    using P = ZeProperty;
    constexpr u16 kConfig = 0x100;
    list.add(P("mFilePath", P::TypeString, kConfig, this, &mFilePath));
    list.add(P("mFileName", P::TypeString, kConfig, this, &mFileName));
    list.addGroup(this, "Desc");
    list.add(P("mTarget", P::TypeU32, kConfig, this, &mTarget));
    list.add(P("mFormat", P::TypeU32, kConfig, this, &mFormat));
    list.add(P("mScaling", P::TypeU32, kConfig, this, &mScaling));
    list.add(P("mAntiAliasing", P::TypeU32, kConfig, this, &mAntiAliasing));
    list.add(P("mMotionBlur", P::TypeU32, kConfig, this, &mMotionBlur));
    list.add(P("mViewBlurPower", P::TypeF32, kConfig, this, &mViewBlurPower));
    list.add(P("mWorldBlurPower", P::TypeF32, kConfig, this, &mWorldBlurPower));
    list.add(P("mFps", P::TypeF32, kConfig, this, &mFps));
    list.add(P("mUseTempFile", P::TypeBool, kConfig, this, &mUseTempFile));
    list.addGroup(this, "Capture");
    list.add(P("mCurrentFrame", P::TypeU32, P::FlagReadOnly | P::FlagAccessor, this,
               zePropertyGetter<&sCapture::getCurrentFrame>, zePropertySetter<&sCapture::setCurrentFrame>));
    list.add(P("mCaptureFrame", P::TypeS32, 0, this, &mCaptureFrame));
    list.add(P("Start Capture", P::TypeEvent, P::FlagNoWrite | P::FlagCommand, this, &startEvent));
}

// Integer division: with 4 samples per frame, counter 9 lies in frame 2.
u32 sCapture::getCurrentFrame() const { return mSampleNum > 0 ? u32(mSampleCounter / mSampleNum) : 0; }

void sCapture::setCurrentFrame(u32 frame) { mSampleCounter = s32(frame) * mSampleNum; }

// `start` also returns false while a capture is running, so triggering the command a second time
// ends that capture.
void sCapture::startEvent(ZeObject* owner, u32) {
    auto* capture = static_cast<sCapture*>(owner);
    if (!capture->start())
        capture->stop();
}

// `frameNo` is ignored for an AVI, because all its frames share one file.
void sCapture::makeFileName(char* out, u32 size, u32 frameNo) const {
    if (mFormat == FormatAvi)
        std::snprintf(out, size, "%s\\%s%04u.avi", mFilePath.c_str(), mFileName.c_str(), mFileNo);
    else
        std::snprintf(out, size, "%s\\%s%04u-%05u.%s", mFilePath.c_str(), mFileName.c_str(), mFileNo, frameNo,
                      mFormat == FormatBmp ? "bmp" : "tga");
}

bool sCapture::start() {
    u32 sourceW = 0, sourceH = 0, format = 0;
    if (mIsCapturing || !getSourceInfo(sourceW, sourceH, format))
        return false;
    const u32 k = tileCount(mScaling);
    // Halving each axis puts 2 x 2 source pixels into one output entry, quartering puts 4 x 4.
    // Tiled modes spread their samples over different entries, so they add nothing here.
    const u32 divisor = mScaling == 1 ? 4 : mScaling == 2 ? 16 : 1;
    // The channel sums are 16 bits: refuse settings that would add more than 257 values into one entry.
    const u64 values = u64(mMotionBlur) * mAntiAliasing * divisor;
    // 257 * 255 is 65535, the largest u16. Motion blur 4 with 16 jitter samples at half size gives
    // 256 values and passes; at quarter size it gives 1024 and is refused. Nothing has been
    // changed up to here, whereas a later false return leaves state for `stop` to undo.
    if (mMotionBlur == 0 || mAntiAliasing == 0 || values > kSumMax)
        return false;
    mSourceW = sourceW;
    mSourceH = sourceH;
    mSampleNum = s32(mMotionBlur * mAntiAliasing);
    mOutputW = mScaling == 1 ? sourceW / 2 : mScaling == 2 ? sourceW / 4 : sourceW * k;
    mOutputH = mScaling == 1 ? sourceH / 2 : mScaling == 2 ? sourceH / 4 : sourceH * k;
    // Each tile needs its own full set of samples. With 4 jitter samples, 2 blur steps and mode 3
    // (2 tiles per axis), one output frame takes 4 * 2 * 4 = 32 samples.
    mSampleNum *= s32(k * k);
    // The bias is minus the base-2 logarithm of the tile count: mode 3 gets -1, mode 6 with 16
    // tiles per axis gets -4.
    if (sShader::spInstance)
        sShader::spInstance->setSamplerBias(k > 1 ? -f32(mScaling - 2) : 0.0f);
    setCameraOffsets(0.0f, 0.0f, 0.0f, 0.0f);

    sMain* main = sMain::spInstance;
    // Two calls of `move` pass before the first sample is set up.
    mSampleCounter = -2;
    mIsCapturing = 1;
    // Saved before the pause and frame wait are forced on below, or `stop` would restore the
    // capture's own settings.
    mSavedPause = main && main->isPause() && main->getStepFrame() == 0;
    mSavedFrameWait = main && main->isFrameWait();
    mFileNo = 0;
    mFrameNo = 0;
    char path[ZeFile::kPathMax + 32];
    // Takes the first file number not yet in use. An image sequence is tested by its frame 0
    // alone.
    if (mFormat <= FormatTga) {
        for (;; ++mFileNo) {
            makeFileName(path, sizeof(path), 0);
            if (!ZeFile::exists(path))
                break;
        }
    }
    if (main) {
        main->setFrameWait(true);
        main->setPause(true);
    }

    // Four u16 sums make 8 bytes per output pixel.
    mpRow = static_cast<u8*>(zeAlloc(ZeHeapSlot::Temp, mOutputW * 8 + 8, 16));
    mpRowDone = static_cast<u8*>(zeAlloc(ZeHeapSlot::Temp, mOutputH + 1, 16));
    if (!mpRow || !mpRowDone)
        return false;
    // With all marks clear, the first sample to reach a row starts from zeros, so the accumulator
    // itself needs no clearing.
    std::memset(mpRowDone, 0, mOutputH + 1);
    const u32 accumBytes = mOutputW * mOutputH * 8;
    if (mUseTempFile) {
        char temp[ZeFile::kPathMax + 32];
        tempPath(temp, sizeof(temp));
        mpTempFile = new ZeFile();
        if (!mpTempFile || !mpTempFile->tryOpen(temp, ZeFile::ModeRead | ZeFile::ModeWrite))
            return false;
        mpAccumStream = new ZeFileStream(mpTempFile);
    } else {
        // A 1920 x 1080 output needs 16,588,800 bytes here.
        mpAccum = static_cast<u8*>(zeAlloc(ZeHeapSlot::Temp, accumBytes ? accumBytes : 8, 16));
        if (!mpAccum)
            return false;
        mpAccumStream = new ZeMemoryStream(mpAccum, accumBytes);
    }
    if (!mpAccumStream)
        return false;
    if (mFormat == FormatAvi) {
        makeFileName(path, sizeof(path), 0);
        return openAvi(path);
    }
    if (mFormat <= FormatTga) {
        // The output folder must take files: the first frame's file is made and removed again.
        makeFileName(path, sizeof(path), 0);
        ZeFile probe;
        if (!probe.tryOpen(path, ZeFile::ModeWrite))
            return false;
        probe.close();
        ZeFile::remove(path);
    }
    return true;
}

void sCapture::freeBuffers() {
    // The stream goes first because it works on the file or memory released below, and the file is
    // closed before it is removed.
    delete mpAccumStream;
    mpAccumStream = nullptr;
    if (mpTempFile) {
        mpTempFile->close();
        delete mpTempFile;
        mpTempFile = nullptr;
        char temp[ZeFile::kPathMax + 32];
        tempPath(temp, sizeof(temp));
        ZeFile::remove(temp);
    }
    zeFreeAndClear(mpAccum);
    zeFreeAndClear(mpRow);
    zeFreeAndClear(mpRowDone);
}

// Reached from `move` once the last frame is written, and from `startEvent` when `start` fails.
void sCapture::stop() {
    closeAvi();
    mIsCapturing = 0;
    if (sMain* main = sMain::spInstance) {
        main->setFrameWait(mSavedFrameWait != 0);
        main->setPause(mSavedPause != 0);
    }
    setCameraOffsets(0.0f, 0.0f, 0.0f, 0.0f);
    if (sShader::spInstance)
        sShader::spInstance->setSamplerBias(0.0f);
    freeBuffers();
}

void sCapture::move() {
    if (!mIsCapturing)
        return;
    s32 n = mSampleCounter;
    if (n < 0) {
        mSampleCounter = n + 1;
        return;
    }
    const s32 s = mSampleNum;
    const u32 k = tileCount(mScaling);
    // The settings made at counter i are read back at counter i + 2. With 4 samples per frame,
    // counter 5 takes sample 3 and completes the frame.
    if (n >= 2) {
        takeSample();
        if ((n - 2) % s == s - 1)
            writeFrame();
    }

    // The next sample's jitter, tile and blur.
    const u32 d = u32(n % s);
    // Jitter changes fastest, then blur, then the tile. With 4 jitter samples and 2 blur steps, d
    // = 13 gives tile 1, jitter 1, blur step 1. `accumulate` derives the tile by the same
    // division, so the two must change together.
    const u32 g = d / (mAntiAliasing * mMotionBlur), a = d % mAntiAliasing,
              b = (d / mAntiAliasing) % mMotionBlur;
    f32 x = 0.0f, y = 0.0f, cell = 1.0f;
    // Tiles are numbered row by row: with k = 2, tile 3 starts at (0.5, 0.5) and its cell is 0.5
    // wide.
    if (k > 1) {
        x = f32(g % k) / f32(k);
        y = f32(g / k) / f32(k);
        cell = 1.0f / f32(k);
    }
    // Jitter puts one random point in each square of a q by q grid. With 4 samples q is 2, and
    // sample 3 lands in the far half of the cell on both axes.
    if (mAntiAliasing > 1) {
        const u32 q = u32(std::sqrt(f64(mAntiAliasing)));
        const f32 u1 = f32(f64(gZeRandom.next()) * (1.0 / 4294967296.0));
        const f32 u2 = f32(f64(gZeRandom.next()) * (1.0 / 4294967296.0));
        x += cell * (f32(a % q) + u1) / f32(q);
        y += cell * (f32(a / q) + u2) / f32(q);
    }
    // Blur falls to zero over the steps: 4 steps give 0.75, 0.5, 0.25 and 0. A single step gives
    // no blur.
    const f32 blur = 1.0f - f32(b + 1) / f32(mMotionBlur);
    setCameraOffsets(x, y, blur * mViewBlurPower, blur * mWorldBlurPower);

    sMain* main = sMain::spInstance;
    // The game is let go for one call per output frame, when `n` is a non-zero multiple of `s`;
    // otherwise it holds still so the samples show the same moment.
    if (main)
        main->setPause(!(n != 0 && n % s == 0));
    ++n;
    mSampleCounter = n;
    // For one frame of 4 samples, the saved pause returns when `n` reaches 5. At 6 the capture
    // stops, in the same call that took the last sample and wrote the frame.
    if (main && n >= mCaptureFrame * s + 1)
        main->setPause(mSavedPause != 0);
    if (n >= mCaptureFrame * s + 2)
        stop();
}

void sCapture::accumulate(const u8* pixels, u32 pitch, u32 format) {
    const Layout layout = layoutOf(format);
    if (layout == Layout::None || !mpAccumStream || mSourceW == 0 || mSourceH == 0 || mSampleNum <= 0)
        return;
    // Steps are in 1/256 of an output entry: 128 at half size, so two source pixels share an
    // entry, and 512 with two tiles per axis, so every second entry is filled.
    const u32 sx = mOutputW * 256 / mSourceW, sy = mOutputH * 256 / mSourceH;
    // The tile of this sample.
    const u32 k = tileCount(mScaling);
    const u32 g = u32((mSampleCounter - 2) % mSampleNum) / (mAntiAliasing * mMotionBlur);
    // With two tiles per axis, a sample of tile column 1 starts at entry 1 and fills 1, 3, 5 and
    // so on.
    const u32 x0 = (g % k) * 256;
    u32 y = (g / k) * 256;
    const u32 rowBytes = mOutputW * 8;
    auto* row = reinterpret_cast<u16*>(mpRow);
    for (u32 j = 0; j < mSourceH; ++j, y += sy) {
        const u32 r = y >> 8;
        if (r >= mOutputH)
            break;
        mpAccumStream->seek(s32(r * rowBytes), ZeStream::OriginBegin);
        // When scaling down, several source rows fall on the same output row. The later ones read
        // back what the earlier ones wrote, which is why the row is stored after every pass.
        if (mpRowDone[r]) {
            mpAccumStream->read(mpRow, rowBytes);
        } else {
            mpRowDone[r] = 1;
            std::memset(mpRow, 0, rowBytes);
        }
        const u8* source = pixels + j * pitch;
        for (u32 i = 0; i < mSourceW; ++i) {
            const u32 e = (x0 + i * sx) >> 8;
            if (e >= mOutputW)
                break;
            u16* entry = row + e * 4;
            if (layout == Layout::Rgba8) {
                for (u32 c = 0; c < 4; ++c)
                    entry[c] = u16(entry[c] + source[i * 4 + c]);
            } else if (layout == Layout::Bgra8) {
                // The sums are kept in red, green, blue, alpha order whatever the source, and this
                // format stores blue first.
                static constexpr u32 kByte[4] = {2, 1, 0, 3};
                for (u32 c = 0; c < 4; ++c)
                    entry[c] = u16(entry[c] + source[i * 4 + kByte[c]]);
            } else if (layout == Layout::Rgb10A2) {
                u32 word = 0;
                std::memcpy(&word, source + i * 4, 4);
                // Ten bits are scaled down to 0-255 and truncated: 512 becomes 127.
                for (u32 c = 0; c < 3; ++c)
                    entry[c] = u16(entry[c] +
                                   (u32(f32((word >> (10 * c)) & 0x3FF) * (1.0f / 1023.0f) * 255.0f) & 0xFF));
                // Two-bit alpha gives 0, 85, 170 or 255.
                entry[3] = u16(entry[3] + (u32(f32(word >> 30) * (1.0f / 3.0f) * 255.0f) & 0xFF));
            } else {
                u16 half[4];
                std::memcpy(half, source + i * 8, 8);
                for (u32 c = 0; c < 4; ++c)
                    entry[c] = u16(entry[c] + halfTo255(half[c] & 0x7FFF));
            }
        }
        // Reading moved the stream position, so it must be set back before the write.
        mpAccumStream->seek(s32(r * rowBytes), ZeStream::OriginBegin);
        mpAccumStream->write(mpRow, rowBytes);
    }
}

void sCapture::writeFrame() {
    // Counts the values in one entry, not the samples in a frame: 4 jitter samples and 2 blur
    // steps in mode 3 take 32 samples, but each entry receives 8.
    u32 c = mMotionBlur * mAntiAliasing * (mScaling == 1 ? 4 : mScaling == 2 ? 16 : 1);
    c = c ? c : 1;
    const bool isTga = mFormat == FormatTga;
    const u32 pixelBytes = isTga ? 4 : 3;
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored as 16.
    const u32 rowBytes = isTga ? mOutputW * 4 : (mOutputW * 3 + 3) & ~3u;
    // A frame without room for its picture is skipped.
    u8* frame = mFormat <= FormatTga
                    ? static_cast<u8*>(zeAlloc(ZeHeapSlot::Temp, rowBytes * mOutputH + 4, 16))
                    : nullptr;
    if (frame) {
        auto* row = reinterpret_cast<const u16*>(mpRow);
        for (u32 out = 0; out < mOutputH; ++out) {
            const u32 r = mOutputH - 1 - out;  // bottom row first
            mpAccumStream->seek(s32(r * mOutputW * 8), ZeStream::OriginBegin);
            // An unmarked row may still hold sums of the previous frame, so it is replaced by
            // zeros and not read.
            if (mpRowDone[r])
                mpAccumStream->read(mpRow, mOutputW * 8);
            else
                std::memset(mpRow, 0, mOutputW * 8);
            u8* target = frame + out * rowBytes;
            std::memset(target, 0, rowBytes);
            for (u32 x = 0; x < mOutputW; ++x) {
                const u16* sum = row + x * 4;
                // Both file formats store blue first, so red and blue change places.
                target[x * pixelBytes + 0] = u8(sum[2] / c);
                target[x * pixelBytes + 1] = u8(sum[1] / c);
                target[x * pixelBytes + 2] = u8(sum[0] / c);
                if (isTga)
                    target[x * 4 + 3] = u8(sum[3] / c);
            }
        }
        if (mFormat == FormatAvi)
            writeAviFrame(frame, rowBytes * mOutputH);
        else
            writeImage(frame, rowBytes, isTga);
        zeFree(frame);
    }
    // The number also advances when no picture was made, so file numbers keep matching the frames
    // captured.
    ++mFrameNo;
    std::memset(mpRowDone, 0, mOutputH);
}

// Writes the captured frame `mFrameNo` as its own file: an uncompressed 32-bit TGA or a 24-bit BMP, rows
// as given. A file that cannot be opened is skipped.
void sCapture::writeImage(const u8* rows, u32 rowBytes, bool isTga) {
    char path[ZeFile::kPathMax + 32];
    makeFileName(path, sizeof(path), mFrameNo);
    ZeFile file;
    if (!file.tryOpen(path, ZeFile::ModeWrite))
        return;
    ZeFileStream stream(&file);
    {
        // The inner block ends the writer's life before the file beneath it is closed.
        ZeStreamWriter writer(stream, 4096, 1);
        if (isTga) {
            // An 18-byte header: no identifier, no colour map, type 2 for uncompressed true
            // colour. The zero descriptor at its end puts the origin at the bottom left, which
            // matches the row order.
            const u8 head[3] = {0, 0, 2};
            writer.write(head, 3);
            writer.writeU16(0);
            writer.writeU16(0);
            writer.writeU8(0);
            writer.writeU16(0);
            writer.writeU16(0);
            writer.writeU16(u16(mOutputW));
            writer.writeU16(u16(mOutputH));
            writer.writeU8(32);
            writer.writeU8(0);
        } else {
            writer.write("BM", 2);
            // 54 is the 14-byte file header plus the 40-byte info header. The positive height
            // written below means bottom row first.
            writer.writeU32(54 + rowBytes * mOutputH);
            writer.writeU16(0);
            writer.writeU16(0);
            writer.writeU32(54);
            writer.writeU32(40);
            writer.writeS32(s32(mOutputW));
            writer.writeS32(s32(mOutputH));
            writer.writeU16(1);
            writer.writeU16(24);
            // Compression, image size, the two resolutions and the two colour counts, where zero
            // stands for uncompressed and defaults.
            for (u32 i = 0; i < 6; ++i)
                writer.writeU32(0);
        }
        writer.write(rows, rowBytes * mOutputH);
    }
    file.close();
}
