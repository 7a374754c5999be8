// The result of finding and opening a terminal: 0 means the link is ready.
#pragma once

#include <cstdint>

enum EKelm_connect_to_dev_res : uint8_t {
    EKelm_connect_ok = 0,
    EKelm_connect_error = 1,
    EKelm_connect_not_found = 2,
    EKelm_connect_busy = 3,
    EKelm_connect_unknown = 0xFF,
};
