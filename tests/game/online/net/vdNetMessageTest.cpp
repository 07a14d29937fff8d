/*
 * Checks the message layer byte by byte: the 24-byte header, the payload limits, the packing of
 * queued messages into datagrams and the byte order on the wire. Most tests form a session among
 * simulated machines, queue messages through `with`, which runs a call on that machine's own
 * module, and then let the net tick. What went out is read back from the machine's record of sent
 * datagrams, starting at a count taken just before the tick. The conversion test and the end of
 * the packing test work on plain buffers without a network.
 */
#include "NetMachines.h"

#include <cstring>

using namespace nettest;

namespace {

/// The datagrams a machine sent after `from`, of one kind (first message).
std::vector<const Sent*> sentOfKind(const NetMachine& machine, u8 kind, size_t from = 0) {
    // The pointers refer to the entries of mSent itself, so callers use them before the machine
    // sends more or its record is cleared.
    std::vector<const Sent*> found;
    for (size_t i = from; i < machine.mSent.size(); ++i) {
        if (machine.mSent[i].kind() == kind)
            found.push_back(&machine.mSent[i]);
    }
    return found;
}

}  // namespace

TEST(vdNetMessage, aMessageWithAnEmptyPayloadIs24BytesAndSoIsItsDatagram) {
    NetMachines net(2);
    ASSERT_TRUE(net.formSession(2, 1));
    // Taken after the session has formed, so the datagrams of the join are not counted.
    const size_t before = net[1].mSent.size();
    net[1].with(
        [] { return vdNet::queueReliableControl(vdNet::current(), vdNet::KindKeepAlive, nullptr, 0); });
    net.tick();
    const auto keepAlives = sentOfKind(net[1], vdNet::KindKeepAlive, before);
    ASSERT_EQ(keepAlives.size(), 1u);
    EXPECT_EQ(keepAlives[0]->mBytes.size(), 24u);
    // The third header byte holds the kind with the type flags or-ed in, so a reliable keep-alive
    // differs there from the bare kind.
    EXPECT_EQ(keepAlives[0]->mBytes[2], vdNet::KindKeepAlive | vdNet::kTypeReliable);
}

TEST(vdNetMessage, aThousandByteReliableControlMessageFillsADatagramAlone) {
    NetMachines net(2);
    ASSERT_TRUE(net.formSession(2, 1));
    const std::vector<u8> big(1000, 0x5A);
    NetMachine& client = net[1];
    client.with([&] {
        vdNet::Module& m = vdNet::current();
        // An accepted message answers its payload length and a refused one -1. A keep-alive
        // therefore answers 0, which is success.
        EXPECT_EQ(vdNet::queueReliableControl(m, vdNet::KindSessionDataReply, big.data(), 1000), 1000);
        EXPECT_EQ(vdNet::queueReliableControl(m, vdNet::KindSessionDataReply, big.data(), 1001), -1);
        EXPECT_EQ(vdNet::queueReliableControl(m, vdNet::KindKeepAlive, nullptr, 0), 0);
        EXPECT_EQ(vdNet::queueControl(m, vdNet::KindSessionDataReply, big.data(), 1000, false), -1)
            << "an unreliable control message stays below 1,000 bytes";
        EXPECT_EQ(vdNet::sendReliable(big.data(), 999), 999);
        EXPECT_EQ(vdNet::sendReliable(big.data(), 1000), -1) << "game data stays below 1,000 bytes";
    });
    const size_t before = client.mSent.size();
    net.tick();
    const auto sent = sentOfKind(client, vdNet::KindSessionDataReply, before);
    ASSERT_EQ(sent.size(), 1u);
    // 1,000 bytes of payload and 24 of header make exactly 1,024. The keep-alive's 24 bytes would
    // make 1,048, so it cannot share the datagram.
    EXPECT_EQ(sent[0]->mBytes.size(), 1024u) << "the keep-alive waits for the next datagram";
}

TEST(vdNetMessage, convertingClockSyncTwiceRestoresItExceptTheZeroedHeaderBytes) {
    u8 original[vdNet::kHeaderSize + vdNet::kClockSyncSize];
    // The pattern runs from 0x11 to 0xFF and starts again after 15 bytes. No byte of it is 0, so a
    // byte the conversion clears cannot be mistaken for an untouched one.
    for (u32 i = 0; i < sizeof(original); ++i)
        original[i] = u8(0x11 * (i % 15 + 1));
    vdNetHeader header = vdNetHeader::read(original);
    header.mLength = vdNet::kClockSyncSize;
    header.mType = vdNet::KindClockSync | vdNet::kTypeReliable;
    header.write(original);
    // The payload starts at byte 24. 12.5 has the exact single 0x41480000, checked below, while
    // 0.1 has no exact form and shows that the bits themselves survive.
    vdNet::writeAt<f32>(original + 24, 12.5f);
    vdNet::writeAt<f32>(original + 28, 0.1f);

    u8 wire[sizeof(original)];
    std::memcpy(wire, original, sizeof(wire));
    // Only the copy is converted, and the original stays as the reference for both directions.
    vdNet::convertMessage(wire, vdNet::kClockSyncSize);
    EXPECT_EQ(wire[0], 0);
    EXPECT_EQ(wire[1], vdNet::kClockSyncSize) << "the length is big-endian";
    const u8 twelveAndAHalf[4] = {0x41, 0x48, 0x00, 0x00};
    EXPECT_EQ(std::memcmp(wire + 24, twelveAndAHalf, 4), 0) << "a float travels as a big-endian single";

    vdNet::convertMessage(wire, vdNet::kClockSyncSize);
    for (u32 i = 0; i < sizeof(original); ++i) {
        // Header bytes 8 to 13 and 20 to 23 come out as 0. The others are only reordered, so a
        // second conversion puts them back.
        const bool zeroed = (i >= 8 && i < 14) || (i >= 20 && i < 24);
        EXPECT_EQ(wire[i], zeroed ? 0 : original[i]) << "byte " << i;
    }
}

TEST(vdNetMessage, queuedPayloadsOf600_300And100GoOutAsDatagramsOf948And124) {
    NetMachines net(2);
    ASSERT_TRUE(net.formSession(2, 1));
    NetMachine& client = net[1];
    const std::vector<u8> data(600, 1);
    client.with([&] {
        EXPECT_EQ(vdNet::sendUnreliable(data.data(), 600), 600);
        EXPECT_EQ(vdNet::sendUnreliable(data.data(), 300), 300);
        EXPECT_EQ(vdNet::sendUnreliable(data.data(), 100), 100);
    });
    const size_t before = client.mSent.size();
    net.run(0.1f);
    const auto sent = sentOfKind(client, vdNet::KindGameData, before);
    ASSERT_EQ(sent.size(), 2u);
    // With headers the messages take 624, 324 and 124 bytes. The first two make 948, and adding
    // the third would give 1,072, over the limit of 1,024, so it goes out alone.
    EXPECT_EQ(sent[0]->mBytes.size(), 948u);
    EXPECT_EQ(sent[1]->mBytes.size(), 124u);
    // The receiver splits the datagrams into messages again, each still with its header: 600 + 24
    // = 624.
    ASSERT_EQ(net[0].mReceived.size(), 3u);
    EXPECT_EQ(net[0].mReceived[0].size(), 624u);
    EXPECT_EQ(net[0].mReceived[0][3], 1) << "the sender's index, stamped by the client";

    // The packing on its own: messages without a sender get the own index.
    std::vector<u8> queue = message(vdNet::KindGameData, vdNet::kNoIndex, std::vector<u8>(1000));
    const auto second = message(vdNet::KindGameData, vdNet::kNoIndex, {});
    queue.insert(queue.end(), second.begin(), second.end());
    // The first message fills the 1,024 bytes by itself, so the 24 bytes of the second stay in the
    // queue unstamped.
    EXPECT_EQ(vdNet::nextDatagram(queue.data(), u32(queue.size()), 3), 1024u);
    EXPECT_EQ(queue[3], 3);
    EXPECT_EQ(queue[1024 + 3], vdNet::kNoIndex) << "only the messages taken are stamped";
    EXPECT_EQ(vdNet::nextDatagram(queue.data() + 1024, 24, -1), 24u);
    EXPECT_EQ(queue[1024 + 3], vdNet::kNoIndex) << "a machine without an index stamps nothing";
    EXPECT_EQ(vdNet::nextDatagram(queue.data(), 0, 3), 0u);
    // The first message needs 1,024 bytes but the queue is said to hold 1,000. Nothing is taken,
    // rather than a part of a message.
    EXPECT_EQ(vdNet::nextDatagram(queue.data(), 1000, 3), 0u) << "a first message that does not fit";
}

TEST(vdNetMessage, aSearchReplyCarriesTheHostAddressAtPayload43) {
    NetMachines net(2);
    NetMachine& host = net[0];
    host.with([] {
        vdNet::setSearchFilter(7);
        u8 id[8];
        EXPECT_EQ(vdNet::createSession(id, 4, nullptr, 0), 0);
    });
    net.tick();
    u8 request[vdNet::kSearchReplySize] = {1, 2, 3, 4, 5, 6, 7, 8};  // with room for the reply
    // The same value as the host's filter, placed behind the 8 nonce bytes.
    vdNet::writeAt<u32>(request + 8, 7);
    net[1].with([&] {
        vdNet::setState(vdNet::current(), vdNet::StateListening);
        vdNet::queueControl(vdNet::current(), vdNet::KindSearchRequest, request, sizeof(request), true);
    });
    const size_t before = host.mSent.size();
    net.run(0.1f);
    const auto replies = sentOfKind(host, vdNet::KindSearchReply, before);
    ASSERT_EQ(replies.size(), 1u);
    const std::vector<u8>& bytes = replies[0]->mBytes;
    ASSERT_EQ(bytes.size(), 24u + vdNet::kSearchReplySize);
    EXPECT_EQ(bytes[2], vdNet::KindSearchReply | vdNet::kTypeBroadcast);
    FwLiveAddress address;
    host.live().getTitleAddress(address);
    // The offsets count from the payload, so the address begins at byte 24 + 43 = 67 of the
    // datagram.
    EXPECT_EQ(std::memcmp(bytes.data() + 24 + 43, address.mBytes, 36), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 24 + 8, request, 8), 0) << "the nonce is echoed";
    EXPECT_EQ(bytes[24 + 16], 4) << "maximum members";
    EXPECT_EQ(bytes[24 + 17], 1) << "member count";
}
