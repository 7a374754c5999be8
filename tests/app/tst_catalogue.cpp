// The English catalogue: every entry of the committed source is finished,
// and the compiled catalogue is embedded where the program loads it from.
#include <QFile>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

// Checks the committed source catalogue for unfinished entries and the compiled catalogue in the
// resources.
class TstCatalogue : public QObject {
    Q_OBJECT
private slots:
    // Walks the source catalogue's XML. A translation counts as unfinished if it carries any type
    // attribute or has empty text, and it is reported as "context: source".
    void everyEntryIsFinished()
    {
        QFile f(QStringLiteral(KELM_CATALOGUE_TS));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&f);
        QString context;
        QString source;
        QStringList unfinished;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            // A context's name element comes before its messages, so `context` holds the name of
            // the enclosing context when a translation is met.
            if (xml.name() == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                const QString type = xml.attributes().value(QStringLiteral("type")).toString();
                const QString text = xml.readElementText();
                if (!type.isEmpty() || text.isEmpty())
                    unfinished << context + QStringLiteral(": ") + source;
            }
        }
        // A malformed catalogue fails here instead of passing with a partial list.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY2(unfinished.isEmpty(), qPrintable(unfinished.join(QLatin1Char('\n'))));
    }

    void compiledCatalogueIsEmbedded()
    {
        // The program loads this resource path; the test checks that the file exists and that
        // QTranslator accepts it.
        QVERIFY(QFile::exists(QStringLiteral(":/QtLanguage_en.qm")));
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/QtLanguage_en.qm")));
    }
};

QTEST_GUILESS_MAIN(TstCatalogue)
#include "tst_catalogue.moc"
