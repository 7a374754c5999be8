/*
 * Reads and writes secrets in the platform key store through QtKeychain under one service name.
 * Each job runs to completion in a local event loop that a time-out caps.
 */
#include "systemkeystore.h"

#include <QEventLoop>
#include <QTimer>
#include <qt5keychain/keychain.h>

const QString SystemKeyStore::ServiceName = QStringLiteral("KELM Configurator");

namespace {

// A key store that never answers counts as none.
constexpr int AnswerTimeoutMs = 30000;

// False when the job did not finish.
bool run(QKeychain::Job &job)
{
    // The job is a stack object, so it must not delete itself after finishing.
    job.setAutoDelete(false);
    // No plain-file storage when the platform has no key store.
    job.setInsecureFallback(false);
    bool finished = false;
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    // After 30 s the loop ends with finished still false, so the store counts as absent.
    QTimer::singleShot(AnswerTimeoutMs, &loop, &QEventLoop::quit);
    job.start();
    // finished can already be set during start(); a quit() before exec() would not end a later
    // exec(), so the loop is skipped.
    if (!finished)
        loop.exec();
    return finished;
}

} // namespace

bool SystemKeyStore::read(const QString &key, QString *secret, bool *found)
{
    QKeychain::ReadPasswordJob job(ServiceName);
    job.setKey(key);
    *found = false;
    if (!run(job))
        return false;
    // A missing entry is an answer, not a failure: the result is true with *found false.
    if (job.error() == QKeychain::EntryNotFound)
        return true;
    if (job.error() != QKeychain::NoError)
        return false;
    *found = true;
    *secret = job.textData();
    return true;
}

bool SystemKeyStore::write(const QString &key, const QString &secret)
{
    QKeychain::WritePasswordJob job(ServiceName);
    job.setKey(key);
    job.setTextData(secret);
    return run(job) && job.error() == QKeychain::NoError;
}
