// Packet types of the terminal protocol and the operations of a request.
#pragma once

#include <cstdint>

enum KelmPacketType_t : uint8_t {
    PKT_REQUEST = 1,
    PKT_ANSWER = 2,
    PKT_FILE_UPLOAD = 3,
    PKT_FILE_UPLOAD_ANSWER = 4,
    PKT_AUTH = 5,
    PKT_AUTH_ANSWER = 6,
    PKT_FILE_DOWNLOAD = 8,
    PKT_FILE_DOWNLOAD_ANSWER = 9,
};

// The op byte of a PKT_REQUEST; any other value is a device command code.
enum KelmRequestOp_t : uint8_t {
    OP_SET_PARAM = 2,
    OP_GET_PARAM = 3,
};
