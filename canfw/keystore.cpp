/*
 * Picks the store in use: an installed one if any, else one process-wide SystemKeyStore built at
 * first use.
 */
#include "keystore.h"

#include "systemkeystore.h"

namespace {
KeyStore *installed = nullptr;
}

KeyStore &KeyStore::current()
{
    static SystemKeyStore system;
    return installed ? *installed : system;
}

void KeyStore::setCurrent(KeyStore *store)
{
    installed = store;
}
