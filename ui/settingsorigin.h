// SettingsOrigin: where the settings held in the data block came from, and so
// whether they may be written to the terminal now connected.
#pragma once

#include <QString>
#include <cstdint>

class SettingsOrigin {
public:
    // A terminal as the program knows it: its IMEI and serial number, each
    // empty or 0 until it has been received from the terminal.
    struct Identity {
        QString imei;
        uint32_t serial = 0;
    };

    enum class Source { Nothing, Terminal, File };

    Source source() const { return m_source; }

    void forget();
    // Read from the terminal of `connection` (a number that is new at every connect).
    void readFrom(const Identity &terminal, uint64_t connection);
    // Only a load that took at least one setting replaces the origin: after
    // one that took none, the block still holds what it held before.
    void loadedFromFile(int settingsTaken);

    // Settings read from one terminal go to that terminal only; when either
    // side is not identified, only to the connection they were read in.
    // Settings from a file, or none yet, may go anywhere.
    bool mayWriteTo(const Identity &terminal, uint64_t connection) const;

private:
    Source m_source = Source::Nothing;
    Identity m_identity;
    uint64_t m_connection = 0;
};
