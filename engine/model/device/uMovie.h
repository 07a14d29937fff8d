#pragma once
// The movie unit: plays a movie into a render target texture. A player decodes on its own thread
// (uMoviePlayer.h) through the sample seam (uMovieReader.h, with the system's media reader in
// win32/uMovieWmReader.h and the read stream in win32/uMovieStream.h); the unit paces the frames, copies
// each due one into one of three sets of plane textures and turns the planes into colour in its draw.
#include "cTrans.h"
#include "cUnit.h"

class rMovie;
class rRenderTargetTexture;
class rShader;

class uMovie : public cUnit {
    ZE_CLASS(uMovie, cUnit)
public:
    class Stream;
    class Reader;
    class WmReader;
    class Player;
    class PlayerThread;

    /// What the reader tells of a clip.
    struct ClipDesc {
        u32 mVideoWidth = 0;
        u32 mVideoHeight = 0;
        f32 mVideoFrameRate = 0.0f;
        u32 mAudioChannels = 0;
        u32 mAudioSampleRate = 0;
        u32 mAudioBitsPerSample = 0;
        f32 mClipDuration = 0.0f;  // seconds
    };
    enum Status : u32 {
        StatusIdle = 0,
        StatusOpen = 1,
        StatusOpening = 2,
        StatusOpened = 3,
        StatusPlaying = 4,
        StatusPausing = 5,
        StatusPaused = 6,
        StatusStopping = 7,
        StatusStopped = 8,
        StatusShutDown = 9,
    };
    static constexpr const char* kShaderPath = "system\\cvshader\\CvYUVDecoder";
    static constexpr u32 kTextureSetNum = 3;
    static constexpr u32 kFetchMax = 8;
    static constexpr u32 kPlaneFormat = ZE_DX10 ? 0x41 : 50;  // one 8-bit channel: A8 or D3DFMT_L8
    static constexpr u32 kBlend = 0x01220122;
    static constexpr u32 kDrawState = 0x07C842A0;

    /// The decoder shader and its technique and samplers; draw pass 1 in every view.
    uMovie();
    /// Closes the movie and releases the pending movie, the render target and the shader.
    ~uMovie() override;

    void registerProperties(ZePropertyList& list) override;
    /// The state's step: opening, taking the ready clip, playing, and closing after a player failure.
    void move() override;
    /// The current picture into the render target, in a sub-scene of its own.
    void draw(cTrans* context) override;

    /// In states 0, 3 and 8: the movie (with a reference; null allowed) opens at the next move.
    void setMovie(rMovie* movie);
    rMovie* getMovie() const { return mpMovie; }
    void setRenderTarget(rRenderTargetTexture* target);
    rRenderTargetTexture* getRenderTarget() const { return mpRenderTarget; }
    /// 0 to 127; reaches the movie voice at once with a player.
    void setVolume(u32 volume);
    u32 getVolume() const { return mVolume; }
    void setLoop(bool loop) { mLoop = loop; }
    u32 getStatus() const { return mStatus; }
    /// The player's state, 0 without a player.
    u32 getPlayerStatus() const;
    void setPlayerStatus(u32) {}

    // Events.
    void play();
    void pause();
    void stop();
    void shutDown();

    Player* getPlayer() const { return mpPlayer; }
    cTrans::Texture* getFrameTexture(u32 set, u32 plane) const { return mpFrameTexture[set][plane]; }
    const ClipDesc& getDesc() const { return mDesc; }

    bool mLoop = false;
    bool mAudioEnable = true;
    u32 mDrawFrame = ~0u;
    u32 mStatus = StatusIdle;
    u32 mPresentationMode = 0;

private:
    void closeMovie();
    void startPlayer();
    void createFrameTextures();
    void releaseFrames();
    void updatePlaying();
    /// The staged frame (or zero planes) into the next texture set.
    void upload();

    u32 mVolume = 127;
    rShader* mpShader = nullptr;
    u32 mTechnique = 0;
    u32 mSampler[3] = {};  // Y, U, V
    rMovie* mpMovie = nullptr;
    rMovie* mpPendingMovie = nullptr;
    rRenderTargetTexture* mpRenderTarget = nullptr;
    Player* mpPlayer = nullptr;
    ClipDesc mDesc;
    cTrans::Texture* mpFrameTexture[kTextureSetNum][3] = {};
    u32 mFetchTime = ~0u;
    s32 mWait = -1;
    u32 mPauseStart = 0;
    u8* mpStaging[3] = {};  // "Unit" heap, 32-byte aligned
    u32 mCurrentSet = 0;
    u8 mIsFrameShown = 0;
    u8 mIsFrameStaged = 0;
};
