#include "FullScreenMovie.h"
#include "GameShared.h"
#include "OnlineShared.h"

#include "rMovie.h"
#include "rTexture.h"
#include "sResource.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uImagePlaneFilter.h"
#include "uMovie.h"

namespace fullscreenmovie {

namespace {

/// The movie left on disk ("wmv") or, without one, read into memory ("mem.wmv").
rMovie* findMovie(const char* name) {
    if (rMovie* movie = velderLoadTyped<rMovieOnDisk>(name))
        return movie;
    return velderLoadTyped<rMovieOnMemory>(name);
}

}  // namespace

void kill(cUnit*& unit) { online::killOwned(unit); }

// The movie plays into a render target that a screen plane shows, at the sound-effect level; both units
// are made or neither, and false leaves both null.
bool open(const char* name, uMovie*& movie, uImagePlaneFilter*& plane) {
    movie = nullptr;
    plane = nullptr;
    sUnit* units = sUnit::spInstance;
    if (!units)
        return false;
    rRenderTargetTexture* target = velderLoadTyped<rRenderTargetTexture>(kTarget);
    rMovie* clip = findMovie(name);
    if (target && clip) {
        movie = new uMovie;
        plane = new uImagePlaneFilter;
    }
    if (movie && plane) {
        const sVelderSound* sound = sVelderSound::spInstance;
        movie->setVolume(sound ? u32(sound->getSeLevel() * 127 / 100) : 127u);
        movie->setMovie(clip);
        movie->setRenderTarget(target);
        movie->setLoop(false);
        plane->mPass = kPlanePass;
        plane->mPriority = kPlanePriority;
        plane->setTexture(target);
        if (!units->addUnit(kLine, movie)) {
            delete movie;
            movie = nullptr;
        }
        if (!units->addUnit(kLine, plane)) {
            delete plane;
            plane = nullptr;
        }
    } else {
        delete movie;
        delete plane;
        movie = nullptr;
        plane = nullptr;
    }
    if (target)
        target->release();
    if (clip)
        clip->release();
    if (movie && plane)
        return true;
    cUnit* unit = movie;
    kill(unit);
    unit = plane;
    kill(unit);
    movie = nullptr;
    plane = nullptr;
    return false;
}

}  // namespace fullscreenmovie
