// StateValue: a state parameter's storage in the device data block, found
// through the dictionary and read only when it holds the width asked for.
#pragma once

#include <cstdint>

struct CSystem;

class StateValue {
public:
    StateValue() = default;
    // Unbound (reads give 0) when the dictionary lacks the id or its
    // storage is narrower than `width` bytes.
    StateValue(CSystem *block, uint16_t id, uint8_t width);

    bool isBound() const { return m_storage != nullptr; }
    // The caller holds the data mutex.
    uint8_t u8() const;
    uint32_t u32() const;
    float f32() const;

private:
    const uint8_t *m_storage = nullptr;
};
