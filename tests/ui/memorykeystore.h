// An in-memory key store for tests, installed for the life of the object,
// so no test reaches the user's key store. It can refuse every write.
#pragma once

#include "keystore.h"

#include <QMap>

class MemoryKeyStore : public KeyStore {
public:
    MemoryKeyStore() { KeyStore::setCurrent(this); }
    ~MemoryKeyStore() override { KeyStore::setCurrent(nullptr); }

    bool read(const QString &key, QString *secret, bool *found) override
    {
        ++reads;
        *found = secrets.contains(key);
        if (*found)
            *secret = secrets.value(key);
        return answers;
    }
    bool write(const QString &key, const QString &secret) override
    {
        ++writes;
        if (!answers)
            return false;
        secrets.insert(key, secret);
        return true;
    }

    QMap<QString, QString> secrets;
    // False: behaves as when no key store answers.
    bool answers = true;
    int reads = 0;
    int writes = 0;
};
