/*
 * Plays a movie clip into a render target. Calls such as play() and stop() only change the unit's
 * status and signal the player where needed; move() finishes each change once the player reports
 * the matching state. While playing, a frame's three planes go from the player into staging
 * memory, wait there until the frame is due, and are then copied into a texture set that draw()
 * puts on a full-target quad. A movie must be set and move() must have reached the opened status
 * before play() has any effect.
 */
#include "uMovie.h"

#include "ZeMemory.h"
#include "ZeProperty.h"
#include "cRenderRelease.h"
#include "cTransTexture.h"
#include "rMovie.h"
#include "rShader.h"
#include "rTexture.h"
#include "sRender.h"
#include "sShader.h"
#include "sSoundN.h"
#include "uMoviePlayer.h"

#include <cstring>
#include <new>

ZE_CLASS_DEFINE(uMovie, cUnit, Unit)

namespace {

using P = ZeProperty;
constexpr u16 kReport = P::FlagReadOnly | P::FlagNoWrite;
constexpr u16 kEvent = P::FlagNoWrite | P::FlagCommand;
constexpr u32 kScreenQuadDecl = 3;
constexpr u32 kLayer = 2;
#if ZE_DX10
constexpr u32 kPlaneFlags = cTrans::Element::FlagManaged;  // with a staging copy
constexpr u32 kBlack = 0;                                  // the clears' colour
constexpr u32 kMarkerColour = 0;
#else
constexpr u32 kPlaneFlags = cTrans::Element::FlagDynamic;  // in the default pool, locked in place
constexpr u32 kBlack = 0xFF000000;
constexpr u32 kMarkerColour = 0xFFFFFFFF;
#endif

// The method is a template argument, so each one yields a plain function that a property can hold.
// The cast relies on the owner being a uMovie, as it is for the properties registered below.
template <void (uMovie::*Method)()>
void event(ZeObject* owner, u32) {
    (static_cast<uMovie*>(owner)->*Method)();
}

template <class T>
void release(T*& resource) {
    cResource::replaceRef(resource);
}

/// Size of a plane of a clip: Y whole, U and V half in both directions.
u32 planeWidth(u32 width, u32 plane) { return plane == 0 ? width : width / 2; }

}  // namespace

uMovie::uMovie() {
    setTransMode(cTrans::Block::PassMain);
    setTransView(15);
    if (sShader* shader = sShader::spInstance) {
        mpShader = shader->loadPackage(kShaderPath);
        mTechnique = shader->getTechnique("CvYUVDecoder");
        const char* const samplers[3] = {"CvYUVDecoderYSampler", "CvYUVDecoderUSampler",
                                         "CvYUVDecoderVSampler"};
        for (u32 plane = 0; plane < 3; ++plane) {
            mSampler[plane] = shader->getParameter(samplers[plane], sShader::TypeSampler, 1);
            sShader::ParameterDesc& desc = shader->getParameterDesc(mSampler[plane]);
            // Clamping keeps filtering at the picture's border from mixing in texels of the
            // opposite edge.
            desc.setAddressU(sShader::AddressClamp);
            desc.setAddressV(sShader::AddressClamp);
        }
    }
}

uMovie::~uMovie() {
    closeMovie();
    // closeMovie() leaves a movie that is still waiting to be opened, so its reference is dropped
    // here.
    release(mpPendingMovie);
    release(mpRenderTarget);
    release(mpShader);
}

void uMovie::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    using U = uMovie;
    list.addGroup(this, "Attribute");
    list.add(P("mPresentationMode", P::TypeU32, 0, this, &mPresentationMode));
    list.add(P("mLoop", P::TypeBool, 0, this, &mLoop));
    list.add(P("mAudioEnable", P::TypeBool, 0, this, &mAudioEnable));
    list.addGroupEnd(this);
    list.addResource(this, "Movie", zePropertyGetter<&U::getMovie>, zePropertySetter<&U::setMovie>);
    list.addResource(this, "mpRenderTarget", zePropertyGetter<&U::getRenderTarget>,
                     zePropertySetter<&U::setRenderTarget>);
    list.addGroup(this, "VideoDesc");
    list.add(P("mVideoWidth", P::TypeU32, kReport, this, &mDesc.mVideoWidth));
    list.add(P("mVideoHeight", P::TypeU32, kReport, this, &mDesc.mVideoHeight));
    list.add(P("mVideoFrameRate", P::TypeF32, kReport, this, &mDesc.mVideoFrameRate));
    list.addGroupEnd(this);
    list.addGroup(this, "AudioDesc");
    list.add(P("mAudioChannels", P::TypeU32, kReport, this, &mDesc.mAudioChannels));
    list.add(P("mAudioSampleRate", P::TypeU32, kReport, this, &mDesc.mAudioSampleRate));
    list.add(P("mAudioBitsPerSample", P::TypeU32, kReport, this, &mDesc.mAudioBitsPerSample));
    list.addGroupEnd(this);
    list.add(P("mDrawFrame", P::TypeU32, kReport, this, &mDrawFrame));
    list.add(P("mClipDuration", P::TypeF32, kReport, this, &mDesc.mClipDuration));
    list.add(P("mStatus", P::TypeU32, kReport, this, &mStatus));
    list.addGroup(this, "Control");
    list.add(P("Play", P::TypeEvent, kEvent, this, &event<&U::play>));
    list.add(P("Pause", P::TypeEvent, kEvent, this, &event<&U::pause>));
    list.add(P("Stop", P::TypeEvent, kEvent, this, &event<&U::stop>));
    list.add(P("ShutDown", P::TypeEvent, kEvent, this, &event<&U::shutDown>));
    list.add(P("Volume", P::TypeU32, P::FlagAccessor, this, zePropertyGetter<&U::getVolume>,
               zePropertySetter<&U::setVolume>));
    list.addGroupEnd(this);
    list.addGroup(this, "Debug");
    list.add(P("PlayerStatus", P::TypeU32, P::FlagAccessor | kReport, this,
               zePropertyGetter<&U::getPlayerStatus>, zePropertySetter<&U::setPlayerStatus>));
    list.addGroupEnd(this);
}

void uMovie::setMovie(rMovie* movie) {
    // A request in any other status is dropped, also while an earlier one still waits for move().
    // A null movie is accepted and makes move() close the current one.
    if (mStatus != StatusIdle && mStatus != StatusOpened && mStatus != StatusStopped)
        return;
    // The pending movie has a reference of its own, so setting the current movie again survives
    // closeMovie() releasing the old reference.
    if (movie)
        movie->addRef();
    release(mpPendingMovie);
    mpPendingMovie = movie;
    mStatus = StatusOpen;
}

void uMovie::setRenderTarget(rRenderTargetTexture* target) {
    // Referenced before the old one is released: if both are the same target, its count cannot
    // reach zero in between.
    if (target)
        target->addRef();
    release(mpRenderTarget);
    mpRenderTarget = target;
}

void uMovie::setVolume(u32 volume) {
    // Kept even without a player; move() passes it on when a player becomes ready.
    mVolume = volume;
    if (mpPlayer)
        mpPlayer->setVolume(s32(volume));
}

// Zero stands for having no player.
u32 uMovie::getPlayerStatus() const { return mpPlayer ? u32(mpPlayer->getState()) : 0; }

void uMovie::releaseFrames() {
    for (auto& set : mpFrameTexture) {
        for (cTrans::Texture*& texture : set) {
            releaseElement(texture);
        }
    }
    for (u8*& plane : mpStaging) {
        zeFreeAndClear(plane);
    }
}

// Stops and deletes the player (waiting for its thread), drops the movie and the frame textures, and
// leaves the unit idle with no frame drawn.
void uMovie::closeMovie() {
    if (mpPlayer) {
        // The player goes before the movie, which it was started with, and before the staging
        // planes it fills.
        mpPlayer->terminate();
        delete mpPlayer;
        mpPlayer = nullptr;
    }
    release(mpMovie);
    mStatus = StatusIdle;
    mDesc = ClipDesc();
    // The value ~0u marks that no frame was drawn; play() sets the count to 0.
    mDrawFrame = ~0u;
    releaseFrames();
}

void uMovie::startPlayer() {
    // Without room for the player the unit finds it closed and closes the movie.
    mpPlayer = new Player();
    // Loop and audio settings are handed over here, so a later change to either member takes
    // effect with the next player started.
    if (mpPlayer)
        mpPlayer->start(mLoop, mAudioEnable, mpMovie);
}

void uMovie::createFrameTextures() {
    // Needs the clip's description in place. A 640x480 clip takes 307200 bytes for Y and 320x240 =
    // 76800 each for U and V; halves round down. There is one staging frame for all the texture
    // sets, and its rows are packed without padding.
    const u32 w = mDesc.mVideoWidth, h = mDesc.mVideoHeight;
    for (auto& set : mpFrameTexture) {
        for (u32 plane = 0; plane < 3; ++plane)
            set[plane] = new cTrans::Texture(planeWidth(w, plane), planeWidth(h, plane), 1, kPlaneFormat,
                                             kPlaneFlags, kBlack);
    }
    for (u32 plane = 0; plane < 3; ++plane)
        mpStaging[plane] =
            static_cast<u8*>(zeAlloc(ZeHeapSlot::Unit, planeWidth(w, plane) * planeWidth(h, plane), 32));
}

// Each frame: follows the player's state from the unit's status (a pending movie is opened, textures are
// made once the player is ready). A player that has closed closes the movie whatever the status.
void uMovie::move() {
    // Read once, so the whole step works from one state. Having no player counts as closed.
    const s32 player = mpPlayer ? mpPlayer->getState() : Player::StateClosed;
    switch (mStatus) {
    case StatusOpen:
        // Closing also sets the status to idle, which is where the unit stays if the pending movie
        // is null.
        closeMovie();
        // The reference moves over with the pointer, so no count changes.
        mpMovie = mpPendingMovie;
        mpPendingMovie = nullptr;
        if (mpMovie) {
            startPlayer();
            mStatus = StatusOpening;
        }
        break;
    case StatusOpening:
        // The player closed before it became ready, so opening has failed.
        if (player == Player::StateClosed) {
            closeMovie();
        } else if (player == Player::StateReady) {
            mStatus = StatusOpened;
            // The description must be copied first, because the textures take their sizes from it.
            mDesc = mpPlayer->getDesc();
            createFrameTextures();
            mpPlayer->setVolume(s32(mVolume));
        }
        break;
    case StatusPlaying:
        if (player == Player::StateClosed)
            closeMovie();
        else
            updatePlaying();
        break;
    case StatusPausing:
        if (player == Player::StateClosed)
            closeMovie();
        else if (player == Player::StatePaused)
            mStatus = StatusPaused;
        break;
    // A stopped player returns to the ready state, the same one that follows opening, which is why
    // play() treats opened and stopped alike.
    case StatusStopping:
        if (player == Player::StateClosed)
            closeMovie();
        else if (player == Player::StateReady)
            mStatus = StatusStopped;
        break;
    // Nothing is in progress here except a shutdown, which ends when the player reports closed.
    case StatusOpened:
    case StatusPaused:
    case StatusStopped:
    case StatusShutDown:
        if (player == Player::StateClosed)
            closeMovie();
        break;
    default:
        break;
    }
}

// Copies the staged frame (black when none is staged) into the next texture set in turn; the draw frame
// counts only staged frames.
void uMovie::upload() {
    // Advances before writing, so that draw(), which reads the same index, shows the set filled
    // here.
    mCurrentSet = (mCurrentSet + 1) % kTextureSetNum;
    const u32 w = mDesc.mVideoWidth, h = mDesc.mVideoHeight;
    for (u32 plane = 0; plane < 3; ++plane) {
        cTrans::Texture* texture = mpFrameTexture[mCurrentSet][plane];
        u32 pitch = 0;
        auto* rows = texture ? static_cast<u8*>(texture->lock(pitch)) : nullptr;
        // A plane that cannot be locked is skipped and the others are still written.
        if (!rows)
            continue;
        const u32 width = planeWidth(w, plane), height = planeWidth(h, plane);
        // Goes row by row because the pitch may exceed the width: with width 320 and pitch 512,
        // row 2 is read at 640 and written at 1024.
        for (u32 y = 0; y < height; ++y) {
            if (mIsFrameStaged && mpStaging[plane])
                std::memcpy(rows + y * pitch, mpStaging[plane] + y * width, width);
            else
                std::memset(rows + y * pitch, 0, width);
        }
        texture->unlock();
    }
    if (mIsFrameStaged) {
        // Counts up from the 0 set by play(), so the first picture is frame 1.
        ++mDrawFrame;
        mIsFrameShown = 1;
    }
}

void uMovie::updatePlaying() {
    const u32 now = Player::now();
    // Waits while the time since the fetch is within the frame's wait. A frame fetched at 1000
    // with a wait of 33 is held up to 1033 and goes on at 1034. A wait of -1 holds nothing back,
    // and the unsigned difference survives a wrap of the clock.
    if (mWait >= s32(now - mFetchTime))
        return;
    // The frame staged by an earlier call is due now. On the first call after play() nothing is
    // staged, so the set is zeroed and not shown.
    if (mFetchTime != ~0u)
        upload();
    mWait = -1;
    // The player writes straight into the staging planes, so each fetch overwrites the one before.
    // This is why upload() must come first.
    Player::Frame frame = {0, mpStaging[0], mpStaging[1], mpStaging[2]};
    // Skips late frames to catch up. Dues of -40, -7 and 26 drop two frames and keep the third
    // with a wait of 26. If all the tries are late, the last one stays staged and goes up on the
    // next call.
    for (u32 i = 0; i < kFetchMax; ++i) {
        if (!mpPlayer->getFrame(frame)) {
            // No frame: the clip has ended once the clock passed the last sample of a finished stream.
            ZeScopedLock lock(mpPlayer->getLock());
            // The lock is held so that the state, the end mark and the times belong to one moment.
            const bool isEnd = mpPlayer->getState() == Player::StatePlaying && mpPlayer->isEndOfStream() &&
                               now - mpPlayer->getStartTime() >= mpPlayer->getLastSampleEnd();
            if (isEnd) {
                mpPlayer->stop();
                mStatus = StatusStopping;
            }
            // With ~0u the next pass does not upload again.
            mFetchTime = ~0u;
            mWait = -1;
            return;
        }
        // Any presentation mode but 0 ignores the due time: the wait is 0, so the first frame
        // fetched is taken and none are skipped.
        mWait = mPresentationMode == 0 ? frame.mDue : 0;
        mFetchTime = now;
        mIsFrameStaged = 1;
        if (mWait >= 0)
            return;
    }
}

// From opened or stopped the movie plays from its first frame; from paused the wait for the next frame
// grows by the time spent paused. Other statuses are left alone.
void uMovie::play() {
    if (!mpMovie || !mpPlayer)
        return;
    if (mStatus == StatusOpened || mStatus == StatusStopped) {
        // The player is not called here; frames are asked for by updatePlaying() from the next
        // move() on.
        mWait = -1;
        mDrawFrame = 0;
        mFetchTime = Player::now();
        mIsFrameShown = 0;
        // Clearing both flags keeps a picture left from an earlier run from being uploaded or
        // drawn.
        mIsFrameStaged = 0;
        mStatus = StatusPlaying;
    } else if (mStatus == StatusPaused) {
        // The fetch time stays as it was, so the pause is added to the wait: 20 left standing over
        // a pause of 500 becomes 520.
        mWait += s32(Player::now() - mPauseStart);
        mStatus = StatusPlaying;
    }
}

void uMovie::pause() {
    if (!mpMovie || !mpPlayer || mStatus != StatusPlaying)
        return;
    // Frames stop being fetched at once, while the paused status follows only when the player
    // confirms it. Until then play() and stop() do nothing.
    mStatus = StatusPausing;
    mpPlayer->pause();
    mPauseStart = Player::now();
}

void uMovie::stop() {
    // Refused while pausing, since that change is still in progress.
    if (!mpMovie || !mpPlayer || (mStatus != StatusPlaying && mStatus != StatusPaused))
        return;
    mStatus = StatusStopping;
    mpPlayer->stop();
}

void uMovie::shutDown() {
    // Allowed from any other status, even during opening; move() then releases everything once the
    // player has closed.
    if (mStatus == StatusIdle || mStatus == StatusShutDown || !mpMovie || !mpPlayer)
        return;
    mStatus = StatusShutDown;
    mpPlayer->requestShutDown();
}

void uMovie::draw(cTrans* context) {
    cTrans::TextureBase* target = mpRenderTarget ? mpRenderTarget->getTexture() : nullptr;
    if (!context || !target)
        return;
    cTrans& trans = *context;
    // When this fails the function leaves before endSubScene(), so begin and end stay paired.
    if (!trans.beginSubScene(cTrans::allocSubScene(1), cTrans::Block::PassMain, "Movie", kMarkerColour))
        return;
    const s32 w = s32(u16(target->getWidth())), h = s32(u16(target->getHeight()));
    cTrans::Block& block = trans.getBlock();
    block.mTargetWidth = w;
    block.mTargetHeight = h;
    // With identity matrices the quad's corners can be given directly in clip space, from -1 to 1.
    trans.setCamera(ZeMatrix::identity(), ZeMatrix::identity(), {0, 0, w, h});
    trans.setKeyPassOrder(kLayer, 0);
#if ZE_DX10
    // A colour texture cannot be bound as a depth target; the quad needs none (its depth test is off).
    trans.setRenderTarget(target, nullptr, 0, 0, 0, -1, -1);
#else
    // The target with the renderer's shared depth-stencil surface.
    trans.setRenderTarget(target, target, 0, 0, 0, -1, -1);
#endif
    // There are three outcomes: a playing clip with a picture is drawn, an unfinished or finished
    // pause and a clip still awaiting its first picture leave the target as it was, and the
    // remaining statuses clear it.
    const bool isPlaying = mpMovie && mStatus == StatusPlaying;
    if (isPlaying && mIsFrameShown) {
        trans.addClear(nullptr, cTrans::ClearColour | cTrans::ClearDepth, kBlack, 1.0f, 0);
        trans.setTechnique(mTechnique, 0);
        block.mBlend = kBlend;
        block.mDrawState = kDrawState;
        for (u32 plane = 0; plane < 3; ++plane)
            trans.setTexture(mSampler[plane], mpFrameTexture[mCurrentSet][plane]);
        if (sShader::spInstance)
            trans.setVertexDecl(sShader::spInstance->getDecl(kScreenQuadDecl));
        u32 start = 0;
        // If no vertices can be had, the target is left with just the clear.
        if (auto* v = static_cast<f32*>(trans.allocVertices(4, start))) {
            // Each corner is x, y, z, u, v in strip order. Clip space points up and texture rows
            // run down, so y = 1 pairs with v = 0.
            const f32 corners[4][5] = {
                {-1, 1, 0, 0, 0}, {-1, -1, 0, 0, 1}, {1, 1, 0, 1, 0}, {1, -1, 0, 1, 1}};
            for (u32 i = 0; i < 4; ++i) {
                // A vertex takes six 4-byte slots: three for the position, one zeroed, two for the
                // texture coordinates. The stride has to match the declaration set above.
                f32* vertex = v + i * 6;
                vertex[0] = corners[i][0];
                vertex[1] = corners[i][1];
                vertex[2] = corners[i][2];
                std::memset(&vertex[3], 0, 4);
                vertex[4] = corners[i][3];
                vertex[5] = corners[i][4];
            }
            trans.draw(false, cTrans::TopologyTriangleStrip, cTrans::kQuadCount, start);
        }
    } else if (!isPlaying && mStatus != StatusPausing && mStatus != StatusPaused) {
        trans.addClear(nullptr, cTrans::ClearColour | cTrans::ClearDepth, kBlack, 1.0f, 0);
    }
    trans.endSubScene();
}
