/*
 * Reads a state parameter from the device block through a pointer resolved once, in the
 * constructor. A missing id or storage that is too narrow leaves the reader unbound, and then
 * every read returns 0.
 */
#include "statevalue.h"

#include "csystem.h"

#include <QtEndian>

#include <cstring>

StateValue::StateValue(CSystem *block, uint16_t id, uint8_t width)
{
    if (!block)
        return;
    uint8_t *storage = nullptr;
    const uint8_t size = block->Get_sensor_info_rus(id, nullptr, &storage, nullptr, nullptr);
    // For example, asking for width 4 over a 1-byte storage leaves the reader unbound.
    if (size >= width && storage)
        m_storage = storage;
}

uint8_t StateValue::u8() const
{
    return m_storage ? m_storage[0] : 0;
}

uint32_t StateValue::u32() const
{
    return m_storage ? qFromLittleEndian<uint32_t>(m_storage) : 0;
}

float StateValue::f32() const
{
    if (!m_storage)
        return 0.0f;
    const uint32_t bits = qFromLittleEndian<uint32_t>(m_storage);
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}
