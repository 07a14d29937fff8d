#pragma once
// Screen capture: the rendered frames as a BMP or TGA sequence or an AVI file, each output frame the
// average of several samples taken while the game holds still, with sub-pixel jitter, camera blur and
// down-scaling or tiled super-sampling.
#include "ZeText.h"
#include "cSystem.h"

class ZeFile;
class ZeStream;

class sCapture : public cSystem {
    ZE_CLASS(sCapture, cSystem)
public:
    enum Format : u32 { FormatAvi, FormatBmp, FormatTga };
    /// The most values one 16-bit channel sum may take without overflowing.
    static constexpr u32 kSumMax = 257;

    sCapture();
    ~sCapture() override;

    void registerProperties(ZePropertyList& list) override;
    /// One sample of the frame just drawn while capturing; called right after the frame end.
    void move() override;

    /// Pauses the game and prepares the buffers and the output; false (with nothing kept) when the back
    /// buffer is missing, the settings would overflow the sums, there is no room for the buffers, the
    /// output cannot be written or the AVI set-up fails or is cancelled (then `stop` undoes what was
    /// done).
    bool start();
    /// Closes the output, frees the buffers and gives the game back its pause and timing.
    void stop();
    /// The name of an output file ("%s\%s%04d.avi", "%s\%s%04d-%05d.bmp" or "...tga").
    void makeFileName(char* out, u32 size, u32 frameNo) const;

    bool isCapturing() const { return mIsCapturing != 0; }
    u32 getOutputWidth() const { return mOutputW; }
    u32 getOutputHeight() const { return mOutputH; }
    s32 getSampleNum() const { return mSampleNum; }
    s32 getSampleCounter() const { return mSampleCounter; }
    u32 getFileNo() const { return mFileNo; }
    void setFilePath(const char* path) { mFilePath.assign(path); }
    void setFormat(u32 format) { mFormat = format; }
    /// 4: the renderer's scene texture (Direct3D 9); else the back buffer.
    void setTarget(u32 target) { mTarget = target; }
    void setScaling(u32 scaling) { mScaling = scaling; }
    void setAntiAliasing(u32 samples) { mAntiAliasing = samples; }
    void setMotionBlur(u32 samples) { mMotionBlur = samples; }
    void setCaptureFrame(s32 frames) { mCaptureFrame = frames; }
    void setUseTempFile(bool on) { mUseTempFile = on; }
    void setFps(f32 fps) { mFps = fps; }
    u32 getCurrentFrame() const;
    void setCurrentFrame(u32 frame);

    /// The capture system; set by the constructor, cleared by the destructor.
    static sCapture* spInstance;

    /// Adds the sample just taken (rows of the source size `pitch` bytes apart, in the device's `format`)
    /// into the sums, from the corner of its tile in steps of the output/source ratio; formats other than
    /// the 8-bit, 10-bit and half-float colour formats add nothing.
    void accumulate(const u8* pixels, u32 pitch, u32 format);

private:
    /// Averages the accumulator into the next output frame and clears the row marks.
    void writeFrame();
    void writeImage(const u8* rows, u32 rowBytes, bool isTga);
    void freeBuffers();
    /// The tool menu's action: `start`, and `stop` when it fails.
    static void startEvent(ZeObject* owner, u32);

    // The device and Video for Windows parts.
    /// The size and device format of what is captured; false without it.
    bool getSourceInfo(u32& width, u32& height, u32& format) const;
    /// Copies what is captured into memory the processor reads and accumulates it.
    void takeSample();
    bool openAvi(const char* path);
    bool writeAviFrame(const u8* frame, u32 bytes);
    void closeAvi();

    void* mpRawStream = nullptr;
    void* mpCompressedStream = nullptr;
    void* mpCompVars = nullptr;  // the compressor choice, while the AVI is open
    void* mpAviFile = nullptr;
    bool mIsAviInit = false;
    ZeText mFilePath;
    ZeText mFileName;
    u32 mFormat = FormatAvi;
    f32 mFps = 60.0f;
    u32 mScaling = 0;
    u32 mAntiAliasing = 1;
    u32 mMotionBlur = 1;
    f32 mViewBlurPower = 0.0f;
    f32 mWorldBlurPower = 0.5f;
    bool mUseTempFile = false;
    u8 mIsCapturing = 0;
    s32 mCaptureFrame = 1;
    s32 mSampleCounter = 0;
    s32 mSampleNum = 1;
    u8 mSavedFrameWait = 0;
    u32 mFileNo = 0;
    u32 mTarget = 4;
    u8 mSavedPause = 0;
    u32 mFrameNo = 0;
    u32 mSourceW = 0, mSourceH = 0;
    u32 mOutputW = 0, mOutputH = 0;
    u8* mpRow = nullptr;
    u8* mpAccum = nullptr;
    ZeFile* mpTempFile = nullptr;
    ZeStream* mpAccumStream = nullptr;
    u8* mpRowDone = nullptr;
};
