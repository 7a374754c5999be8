// A valid settings set loaded into the block comes out of the connection, transmission and inputs and
// outputs pages byte for byte: built in both languages and reloaded, they change nothing.
#include "csystemdataobj.h"
#include "demoterminal.h"
#include "pagefixture.h"
#include "settings/iosettingspage.h"
#include "settings/serversettingspage.h"
#include "settingsimage.h"
#include "simulatedterminal.h"

#include <QMutex>
#include <QScrollArea>
#include <QTreeView>
#include <QtTest>

class TstSettingsPagesRoundtrip : public QObject {
    Q_OBJECT

    struct Pages {
        // Members are destroyed in reverse order, so the three views go before the widget holder
        // and the model holder.
        QObject models;
        QWidget widgets;
        QTreeView connection;
        QTreeView io;
        QScrollArea transmission;
    };

    // Every page gets the same block, mutex, reload source and data object, so all of them read
    // and write the one System under test.
    void build(Pages &pages, CSystemDataObj &model, QMutex &mutex, ReloadSource &window)
    {
        PageBuildContext ctx;
        ctx.block = &System;
        ctx.mutex = &mutex;
        ctx.modelHolder = &pages.models;
        ctx.widgetHolder = &pages.widgets;
        ctx.window = &window;
        ctx.exchange = &model;
        ServerSettingsPage::build(ctx, &pages.connection, &pages.transmission);
        IoSettingsPage::build(ctx, &pages.io);
    }

private slots:
    void validSetUnchanged_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("60, two SIMs") << 60;
        QTest::newRow("36, CAN") << 36;
        QTest::newRow("45, digital inputs") << 45;
        QTest::newRow("50, voice") << 50;
    }

    void validSetUnchanged()
    {
        QFETCH(int, type);
        CSystemDataObj model;
        QMutex mutex;
        // Language 0 first; the English pass follows after the Russian pages are gone.
        model.setDevTypeAndLanguage(uint8_t(type), 0);
        SimulatedTerminal terminal;
        DemoValues::fillConnection(terminal, uint8_t(type));
        DemoValues::fillIoSettings(terminal, uint8_t(type));
        // No item may be skipped and more than 20 must be applied, so the set really fills the
        // block before the pages see it.
        const SettingsImage::ReadResult read =
                SettingsImage::readItems(System, terminal.baseFile(), 0, SettingsImage::Source::BaseDownload, &mutex);
        QCOMPARE(read.skipped, 0);
        QVERIFY(read.applied > 20);
        // The block's byte image taken before any page exists is the reference for both passes.
        const QByteArray before = SettingsImage::build(System, &mutex);

        ReloadSource window;
        {
            Pages russian;
            build(russian, model, mutex, window);
            // Emitted while the pages are alive, then the scope ends and they are destroyed before
            // the block is compared.
            emit window.update_set_views();
        }
        QCOMPARE(SettingsImage::build(System, &mutex), before);
        // The data object switches to English (1) for the second build.
        model.setDevTypeAndLanguage(uint8_t(type), 1);
        {
            Pages english;
            build(english, model, mutex, window);
            emit window.update_set_views();
        }
        QCOMPARE(SettingsImage::build(System, &mutex), before);
    }
};

QTEST_MAIN(TstSettingsPagesRoundtrip)
#include "tst_settingspages_roundtrip.moc"
