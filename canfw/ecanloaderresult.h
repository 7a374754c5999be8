// Result of one firmware fetch from the CAN firmware server.
#pragma once

enum ECanLoaderResult {
    CAN_LOADER_OK = 1,
    CAN_LOADER_AUTH_ERROR = 2,
    CAN_LOADER_ID_ERROR = 3,
    CAN_LOADER_CONNECTION_ERROR = 4,
    // Never returned by the client; the caller still has a text for it.
    CAN_LOADER_NO_UPDATE = 5,
    CAN_LOADER_MEMORY_ERROR = 6,
    CAN_LOADER_CANCELLED = 7,
};
