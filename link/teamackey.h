// The one 128-bit key of the TEA CBC-MAC: a program setting with a built-in
// default that the preferences may replace. No other code holds a copy, and the
// key is never logged or shown.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

class TeaMacKey {
public:
    using Words = std::array<uint32_t, 4>;

    // Name of the setting in the preferences: 32 hexadecimal digits, k0 first.
    static constexpr const char *settingName = "tea_mac_key";

    static Words value();
    static Words defaultValue();
    static void setValue(const Words &key);
    // Takes a key from its setting text; anything but 32 hex digits is refused
    // and leaves the key as it was.
    static bool setFromText(const QString &text);
    static void resetToDefault();
};
