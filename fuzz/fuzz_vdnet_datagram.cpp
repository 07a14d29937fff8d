// One datagram received by a machine of the network layer: the LIVE layer's header check and sockets,
// the conversion, the walk and the state's step with its control handler, with portable code and no
// socket of the system. The first byte chooses the machine's state (listening, hosting, joining, a star
// client or a mesh member playing, probing, searching, querying, a host or a client starting a match, a
// joined client), the second the peer whose address the datagram comes from.
#include "FuzzNet.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A datagram is at most 1,024 bytes behind the LIVE layer's header; a few times that covers the rest.
    if (size < 2 || size > 4096)
        return 0;
    FuzzNetMachine& machine = FuzzNetMachine::instance();
    machine.prepare(data[0]);
    machine.receive(data + 2, u32(size - 2), data[1]);
    return 0;
}
