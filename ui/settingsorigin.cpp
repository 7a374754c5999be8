#include "settingsorigin.h"

void SettingsOrigin::forget()
{
    *this = SettingsOrigin();
}

void SettingsOrigin::readFrom(const Identity &terminal, uint64_t connection)
{
    m_source = Source::Terminal;
    m_identity = terminal;
    m_connection = connection;
}

void SettingsOrigin::loadedFromFile(int settingsTaken)
{
    if (settingsTaken <= 0)
        return;
    m_source = Source::File;
    m_identity = Identity();
    m_connection = 0;
}

bool SettingsOrigin::mayWriteTo(const Identity &terminal, uint64_t connection) const
{
    if (m_source != Source::Terminal)
        return true;
    const bool readImei = !m_identity.imei.isEmpty();
    const bool readSerial = m_identity.serial != 0;
    // What identified the settings' terminal must be known of this one too,
    // else only the connection they were read in can tell.
    const bool comparable = (readImei || readSerial) && (!readImei || !terminal.imei.isEmpty())
                            && (!readSerial || terminal.serial != 0);
    if (!comparable)
        return connection != 0 && connection == m_connection;
    return (!readImei || m_identity.imei == terminal.imei) && (!readSerial || m_identity.serial == terminal.serial);
}
