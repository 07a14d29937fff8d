#pragma once
// A session system that keeps a host-order copy of every game message handed to `sendPacket`, and network
// layer modules that show a session in play without sockets.
#include "cNetGameMessage.h"
#include "sVelderNetwork.h"
#include "vdNetModule.h"

#include <memory>
#include <vector>

namespace netmessage {

/// `m` shows a session in play of `count` members, this machine `me` and the host `host`; every other
/// member is connected.
inline void showSession(vdNet::Module& m, u32 count, s32 me, s32 host) {
    m.mState = vdNet::StatePlaying;
    m.mNetMode = 1;
    m.mMemberCount = s32(count);
    m.mUsedSlots = s32(count);
    m.mMaxMembers = 16;
    m.mMyIndex = me;
    m.mHostIndex = host;
    for (u32 i = 0; i < vdNet::kPeerMax; ++i)
        m.mPeer[i].mState = i < count && s32(i) != me ? 1 : 0;
}

/// A module of its own showing a two-member session (host 0) while it lives; not nested with another.
class ShownSession {
public:
    explicit ShownSession(s32 me) : mpModule(std::make_unique<vdNet::Module>()), mScope(*mpModule) {
        showSession(*mpModule, 2, me, 0);
    }
    vdNet::Module& module() { return *mpModule; }

private:
    std::unique_ptr<vdNet::Module> mpModule;
    vdNet::ScopedModule mScope;
};

/// The session system online and synchronised as machine `myIndex`; what `sendPacket` is handed is kept,
/// and passed on to the send queue only while `mIsForwarding` is set.
class RecordingNetwork : public sVelderNetwork {
public:
    explicit RecordingNetwork(s32 myIndex) {
        mNetFlags = NetFlagOnline;
        mLastId = myIndex;
        mIsSynchronized = true;
    }
    bool sendPacket(u8* message, bool reliable) override {
        mSent.emplace_back(message, message + cNetGameMessage::kSize);
        return !mIsForwarding || sVelderNetwork::sendPacket(message, reliable);
    }
    u32 getSentNum() const { return u32(mSent.size()); }
    const u8* getSent(u32 index) const { return mSent[index].data(); }
    void clearSent() { mSent.clear(); }

    bool mIsForwarding = false;

private:
    std::vector<std::vector<u8>> mSent;
};

}  // namespace netmessage
