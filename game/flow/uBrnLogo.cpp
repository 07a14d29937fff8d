/*
 * Runs one start-up logo, either a texture or a movie, as a step machine in the routine word that
 * move advances. The texture logo turns elapsed time into mBright, which draw uses as the quad's
 * alpha. The movie logo leaves the picture to the movie unit and its plane and only follows their
 * status. Both report through mEnded, which becomes 1 on the move after the last step. The skip
 * test only reads input; no step here acts on it.
 */
#include "uBrnLogo.h"
#include "FlowShared.h"
#include "GameShared.h"

#include "FullScreenMovie.h"
#include "ZeProperty.h"
#include "rTexture.h"
#include "sPad.h"
#include "sPrim.h"
#include "sResource.h"
#include "sShader.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "uImagePlaneFilter.h"
#include "uMovie.h"
#include "uSprLayout.h"

ZE_CLASS_DEFINE(uBrnLogo, cUnit, Unit)

namespace {

constexpr u32 kSkipKeys[] = {0x0D, 0x20, 0x1B};
constexpr u8 kMovieFirstWait = 10;
constexpr u8 kMovieSkipWait = 30;
constexpr u8 kNotSkippable = 2;

enum LogoStep : u32 { LogoStepStart, LogoStepWait, LogoStepIn, LogoStepHold, LogoStepOut, LogoStepEnd };
// MovieEnd has no case of its own in moveMovie; it falls to the default, which sets mEnded.
enum MovieStep : u32 { MovieOpen, MovieStart, MoviePlay, MovieStop, MovieEnd = 5 };

}  // namespace

bool isSkipPressed() {
    // A missing pad object does not end the test; the logical actions and the keys are still
    // tried.
    if (sPad* pad = sPad::spInstance; pad && (pad->getPad(0).mButtons.Trg & flow::kSkipButtons))
        return true;
    const sVelderPad* pad = sVelderPad::spVelderInstance;
    if (!pad)
        return false;
    if (pad->isActionOn(0) || pad->isActionOn(1))
        return true;
    for (u32 key : kSkipKeys) {
        if (pad->isKeyTriggered(key))
            return true;
    }
    return false;
}

uBrnLogo::uBrnLogo(s32 type) : mType(type) {
    setTransMode(1);
    if (type == TypeRating) {
        const sVelderMain* main = sVelderMain::getInstance();
        // Without a main object the system counts as 2, which has no texture. Such a logo still
        // runs through all its steps but draws nothing.
        if (const char* name = ratingTexture(main ? main->getRatingSystem() : 2))
            mpTex = velderLoadTyped<rTexture>(name);
    } else if (type == TypeMovie) {
        mIsMovie = true;
        mEnded = kNotSkippable;
    } else if (type >= 0 && type < TypeNum) {
        // The range test guards the table. Its null entry for the rating logo is not reached, as
        // that type is handled above.
        mpTex = velderLoadTyped<rTexture>(kTexture[type]);
    }
}

uBrnLogo::~uBrnLogo() { cResource::replaceRef(mpTex); }

const char* uBrnLogo::ratingTexture(s32 rating) {
    return rating == 0 || rating == 1 ? kRatingTexture[rating] : nullptr;
}

void uBrnLogo::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mRno", P::TypeU32, 0, this, zePropertyGetter<&uBrnLogo::getRnoWord>,
               zePropertySetter<&uBrnLogo::setRnoWord>));
    list.addResource(this, "mpTex", &mpTex);
    list.add(P("mTimer", P::TypeF32, 0, this, &mTimer));
    list.add(P("mBright", P::TypeU8, 0, this, &mBright));
}

void uBrnLogo::move() {
    if (mIsMovie)
        moveMovie();
    else
        moveTexture();
}

// Each frame of a texture logo: a wait on the clear colour, a fade in over `kFadeTime` frames, the hold,
// the fade out, then `mEnded`.
void uBrnLogo::moveTexture() {
    // Time is counted in frame units. With a step of 1, one move starts the logo, then wait, fade
    // in, hold and fade out take 14 + 14 + 59 + 14 moves, and mEnded is set on move 103, or on
    // move 73 for TypeLast with its hold of 29.
    const f32 step = sVelderMain::getStepDelta();
    switch (getRno()) {
    case LogoStepStart:
        mTimer = 0.0f;
        setRno(LogoStepWait);
        if (sShader* shader = sShader::spInstance)
            shader->setClearColor(kClearColor);
        break;
    case LogoStepWait:
        mTimer += step;
        if (mTimer >= kWaitTime) {
            mTimer = 0.0f;
            setRno(LogoStepIn);
        }
        break;
    case LogoStepIn:
        mTimer += step;
        if (mTimer < kFadeTime) {
            // The fraction is cut off: at timer 7 of 14, 127.5 becomes 127. Full brightness is set
            // by the other branch, when the time is up.
            mBright = u8(s32(mTimer * 255.0f / kFadeTime));
        } else {
            mTimer = 0.0f;
            setRno(LogoStepHold);
            mBright = 255;
        }
        break;
    case LogoStepHold:
        mTimer += step;
        mBright = 255;
        if (mTimer >= holdTime()) {
            mTimer = 0.0f;
            setRno(LogoStepOut);
        }
        break;
    case LogoStepOut:
        mTimer += step;
        if (mTimer < kFadeTime) {
            // Mirrors the fade in: at timer 7 this gives 255 - 127 = 128.
            mBright = u8(255 - s32(mTimer * 255.0f / kFadeTime));
        } else {
            mTimer = 0.0f;
            setRno(LogoStepEnd);
            mBright = 0;
        }
        break;
    default:
        mEnded = 1;
        mBright = 0;
        break;
    }
}

// Each frame of the movie logo; it becomes skippable (`mEnded` 0) only after `kMovieSkipWait` frames of
// play, and ends when the movie stops or cannot open.
void uBrnLogo::moveMovie() {
    switch (getRno()) {
    case MovieOpen:
        fullscreenmovie::open(kMovie, mpMovie, mpPlane);
        setRno(MovieStart);
        mWait = kMovieFirstWait;
        break;
    case MovieStart:
        // A movie that could not be opened shows up here as a unit that is not live, and the logo
        // ends instead of waiting for a status that never comes.
        if (!isLive(mpMovie)) {
            endMovie();
        } else if (mpMovie->getStatus() == uMovie::StatusOpened) {
            mpMovie->play();
            mWait = kMovieSkipWait;
            setRno(MoviePlay);
        }
        break;
    case MoviePlay:
        // Counts moves, not frame units. Until it reaches 0 the status is not looked at either, so
        // a movie that stops early is noticed only afterwards.
        if (mWait > 0) {
            --mWait;
            break;
        }
        // mEnded thus goes from 2 to 0 while the movie can be skipped, and to 1 once the end step
        // has run.
        mEnded = 0;
        if (!isLive(mpMovie)) {
            endMovie();
        } else if (mpMovie->getStatus() == uMovie::StatusStopped) {
            // Shutting down takes its own step: the units are killed only when the movie reports
            // idle or is no longer live.
            mpMovie->shutDown();
            setRno(MovieStop);
        }
        break;
    case MovieStop:
        if (!isLive(mpMovie) || mpMovie->getStatus() == uMovie::StatusIdle)
            endMovie();
        break;
    default:
        mEnded = 1;
        break;
    }
}

void uBrnLogo::endMovie() {
    cUnit* unit = mpMovie;
    fullscreenmovie::kill(unit);
    unit = mpPlane;
    fullscreenmovie::kill(unit);
    // Cleared so that a later kill of the logo does not pass on units that are already gone.
    mpMovie = nullptr;
    mpPlane = nullptr;
    setRno(MovieEnd);
}

void uBrnLogo::kill() {
    cUnit::kill();
    // A fixed logo keeps its movie and plane.
    if (isFix())
        return;
    cUnit* unit = mpMovie;
    fullscreenmovie::kill(unit);
    unit = mpPlane;
    fullscreenmovie::kill(unit);
    mpMovie = nullptr;
    mpPlane = nullptr;
}

void uBrnLogo::quadRect(s32 width, s32 height, s32 viewWidth, s32 viewHeight, f32 (&rect)[4]) {
    // The corner is cut to a whole pixel before scaling. A 512 x 256 texture lands at (384, 232);
    // in a 1920 x 1080 viewport both scales are 1.5, which gives (576, 348) and 768 x 384. Each
    // axis has its own scale, so a viewport of another shape stretches the logo.
    rect[0] = f32(s32(640.0f - f32(width) / 2.0f));
    rect[1] = f32(s32(360.0f - f32(height) / 2.0f));
    rect[2] = f32(width);
    rect[3] = f32(height);
    if (viewWidth != 1280) {
        const f32 scale = f32(viewWidth) / 1280.0f;
        rect[0] *= scale;
        rect[2] *= scale;
    }
    if (viewHeight != 720) {
        const f32 scale = f32(viewHeight) / 720.0f;
        rect[1] *= scale;
        rect[3] *= scale;
    }
}

void uBrnLogo::draw(cTrans* context) {
    sPrim* prim = sPrim::spInstance;
    // In movie mode the plane shows the picture, so nothing is drawn here.
    if (mIsMovie || !context || !prim || !mpTex)
        return;
    s32 viewWidth = 0, viewHeight = 0;
    uSprLayout::viewportSize(viewWidth, viewHeight);
    f32 rect[4];
    quadRect(mpTex->getWidth(), mpTex->getHeight(), viewWidth, viewHeight, rect);
    sPrim::Batch* batch = prim->beginSimple(context, 2, this);
    batch->setTextures(mpTex, nullptr, nullptr);
    const sPrim::Batch::QuadRect quad = {rect[0], rect[1], rect[2], rect[3]};
    const sPrim::Batch::TexelRect texels = {0, 0, u16(mpTex->getWidth()), u16(mpTex->getHeight())};
    // The brightness goes into the top byte as alpha over white: 127 gives 0x7FFFFFFF.
    batch->addQuadRect(quad, u32(mBright) << 24 | 0x00FFFFFF, 0, texels, 0, sPrim::sDefaultQuadHeader, -1, 0);
    batch->setTextures(nullptr, nullptr, nullptr);
}
