// SystemKeyStore: the platform's key store through QtKeychain, never its
// plain-file fallback. Each call waits for its job in a local event loop.
#pragma once

#include "keystore.h"

class SystemKeyStore : public KeyStore {
public:
    static const QString ServiceName;

    bool read(const QString &key, QString *secret, bool *found) override;
    bool write(const QString &key, const QString &secret) override;
};
