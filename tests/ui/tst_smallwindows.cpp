// The configurator settings window and the About box show every text whole
// at their own sizes, in both languages.
#include "aboutdialog.h"
#include "settngsconfiguratorwidget.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTranslator>
#include <QtTest>

// Each test runs once per language row, and init and cleanup bracket every row, so the English
// translator is installed only while an "english" row runs.
class TstSmallWindows : public QObject {
    Q_OBJECT
private slots:
    // Loads the English catalogue from the resources and installs it only for the "english" tag.
    // The Russian rows run with no translator, so the widgets keep their built-in texts, which the
    // About test expects to be Russian.
    void init()
    {
        if (QTest::currentDataTag() == QByteArray("english")) {
            QVERIFY(m_translator.load(QStringLiteral(":/QtLanguage_en.qm")));
            QCoreApplication::installTranslator(&m_translator);
        }
    }
    // Runs after every row, including Russian ones, where removing a translator that was never
    // installed just returns false.
    void cleanup() { QCoreApplication::removeTranslator(&m_translator); }

    void configuratorLabelFits_data() { languages(); }
    void configuratorLabelFits()
    {
        SettngsConfiguratorWidget w;
        // Calling retranslateUi after construction puts the current translator's texts into the
        // label before it is shown and measured.
        w.retranslateUi();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The window size is pinned, so the fit checks below are made at exactly this size.
        QCOMPARE(w.size(), QSize(327, 79));
        auto *label = w.findChild<QLabel *>(QStringLiteral("label"));
        QVERIFY(label->isVisible());
        // The label's rectangle is mapped into window coordinates and must lie wholly inside the
        // window. If it does not, the failure message is the label's text.
        const QRect inWindow(label->mapTo(&w, QPoint(0, 0)), label->size());
        QVERIFY2(w.rect().contains(inWindow), qPrintable(label->text()));
        // The whole text fits the label's box, wrapped or not.
        const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 1000),
                                                               Qt::TextWordWrap, label->text());
        // Both the wrapped width and the wrapped height must fit. The message gives the text, the
        // size it needs and the size the label has.
        QVERIFY2(needed.width() <= label->width() && needed.height() <= label->height(),
                 qPrintable(QStringLiteral("%1: needs %2x%3, has %4x%5").arg(label->text()).arg(needed.width())
                                .arg(needed.height()).arg(label->width()).arg(label->height())));
    }

    void aboutShowsEveryLine_data() { languages(); }
    void aboutShowsEveryLine()
    {
        const bool english = QTest::currentDataTag() == QByteArray("english");
        // The dialog takes 1 for English and 0 for Russian, which follows the row tag.
        AboutDialog d(english ? 1 : 0);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.size(), QSize(389, 235));
        auto *text = d.findChild<QPlainTextEdit *>();
        QVERIFY(text->toPlainText().contains(english ? QStringLiteral("Build date") : QStringLiteral("Дата сборки")));
        // Scroll-bar maxima of 0 mean the text needs no scrolling in either direction, so every
        // line is in view at the pinned size.
        QCOMPARE(text->verticalScrollBar()->maximum(), 0);
        QCOMPARE(text->horizontalScrollBar()->maximum(), 0);
    }

private:
    // Adds one unused int column. The rows differ only by tag, which init and aboutShowsEveryLine
    // read through currentDataTag.
    void languages()
    {
        QTest::addColumn<int>("unused");
        QTest::newRow("russian") << 0;
        QTest::newRow("english") << 1;
    }

    QTranslator m_translator;
};

QTEST_MAIN(TstSmallWindows)
#include "tst_smallwindows.moc"
