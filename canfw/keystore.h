// KeyStore: where the program keeps secrets between runs (the system's key
// store in the program), behind a seam so tests never touch the user's.
#pragma once

#include <QString>

class KeyStore {
public:
    virtual ~KeyStore() = default;

    // False when no key store answered; otherwise *found tells whether it
    // holds a secret under the key.
    virtual bool read(const QString &key, QString *secret, bool *found) = 0;
    // False when the secret could not be stored.
    virtual bool write(const QString &key, const QString &secret) = 0;

    // The store in use: the system's unless a test installed another.
    static KeyStore &current();
    // Installs a store (not owned); nullptr goes back to the system's.
    static void setCurrent(KeyStore *store);
};
