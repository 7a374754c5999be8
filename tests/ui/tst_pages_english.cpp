// Every state and settings page built in English shows English: a page text that the catalogue lacks stays
// Russian and is found here, on the device types whose pages together have every row.
#include "devicetyperow.h"
#include "programfixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

#include <cstring>
#include <functional>

namespace {

bool hasCyrillic(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x04ff)
            return true;
    }
    return false;
}

// Texts the English pages show in Russian on purpose, each where it is shown.
struct LeftRussian_t {
    const char *what;
    const char *text;
};
const LeftRussian_t leftRussian[] = {
    // The scenario sensor lists open with the dictionary's Russian name of the operating mode, in both languages.
    {"QComboBox entry", "Режим работы"},
};

bool allowed(const QString &what, const QString &text)
{
    for (const LeftRussian_t &l : leftRussian) {
        if (what == QLatin1String(l.what) && text == QString::fromUtf8(l.text))
            return true;
    }
    return false;
}

// A combo box's own list, whose entries the combo box gives.
bool insideComboBox(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox *>(p))
            return true;
    }
    return false;
}

// Every text a person reads on the page: widget texts, tool tips, list entries and the cells of its views.
void collect(QWidget *page, const QString &where, QStringList &found)
{
    auto add = [&](const QString &what, const QString &text) {
        if (hasCyrillic(text) && !allowed(what, text))
            found << where + QStringLiteral(": ") + what + QStringLiteral(" \"") + text + QLatin1Char('"');
    };
    QList<QWidget *> widgets = page->findChildren<QWidget *>();
    widgets.prepend(page);
    for (QWidget *w : widgets) {
        const QString name = QString::fromLatin1(w->metaObject()->className());
        add(name + QStringLiteral(" tool tip"), w->toolTip());
        if (auto *l = qobject_cast<QLabel *>(w))
            add(name, l->text());
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            add(name, b->text());
        if (auto *g = qobject_cast<QGroupBox *>(w))
            add(name, g->title());
        if (auto *e = qobject_cast<QLineEdit *>(w))
            add(name + QStringLiteral(" placeholder"), e->placeholderText());
        if (auto *s = qobject_cast<QAbstractSpinBox *>(w))
            add(name + QStringLiteral(" special value"), s->specialValueText());
        if (auto *s = qobject_cast<QDoubleSpinBox *>(w)) {
            add(name + QStringLiteral(" prefix"), s->prefix());
            add(name + QStringLiteral(" suffix"), s->suffix());
        }
        if (auto *s = qobject_cast<QSpinBox *>(w)) {
            add(name + QStringLiteral(" prefix"), s->prefix());
            add(name + QStringLiteral(" suffix"), s->suffix());
        }
        if (auto *c = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < c->count(); ++i)
                add(name + QStringLiteral(" entry"), c->itemText(i));
        }
        if (auto *t = qobject_cast<QTabWidget *>(w)) {
            for (int i = 0; i < t->count(); ++i)
                add(name + QStringLiteral(" tab"), t->tabText(i));
        }
        auto *v = qobject_cast<QAbstractItemView *>(w);
        // A tree view's header reads the same model as the tree.
        if (!v || !v->model() || insideComboBox(w) || qobject_cast<QHeaderView *>(w))
            continue;
        const QAbstractItemModel *m = v->model();
        std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
            for (int r = 0; r < m->rowCount(parent); ++r) {
                for (int c = 0; c < m->columnCount(parent); ++c)
                    add(name + QStringLiteral(" cell"), m->index(r, c, parent).data().toString());
                walk(m->index(r, 0, parent));
            }
        };
        walk(QModelIndex());
    }
}

} // namespace

class TstPagesEnglish : public QObject {
    Q_OBJECT
private slots:
    void noRussianOnEnglishPages_data()
    {
        QTest::addColumn<int>("devType");
        for (int type : {36, 57, 59})
            QTest::addRow("%d", type) << type;
    }

    void noRussianOnEnglishPages()
    {
        QFETCH(int, devType);
        ProgramFixture p;
        p.start();
        auto *types = p.get<QComboBox>("DevtypeCombo");
        types->setCurrentIndex(rowOf(uint8_t(devType)));
        QCOMPARE(types->currentData().toInt(), devType);
        p.get<QComboBox>("LanguageCombo")->setCurrentIndex(1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QStringList found;
        int pages = 0;
        auto collectTabs = [&](const char *name) {
            auto *tabs = p.get<QTabWidget>(name);
            if (!tabs) {
                found << QString::fromLatin1(name) + QStringLiteral(" missing");
                return;
            }
            for (int i = 0; i < tabs->count(); ++i) {
                const QString where = QString::fromLatin1(name) + QStringLiteral(" / ") + tabs->tabText(i);
                if (hasCyrillic(tabs->tabText(i)))
                    found << where + QStringLiteral(": tab title");
                collect(tabs->widget(i), where, found);
                ++pages;
            }
        };
        collectTabs("sysSettingsTabs");
        // State values that show each text of the state cells and widgets: off, on, and the codes 2 and 3.
        for (int fill : {0, 1, 2, 3}) {
            std::memset(&System.state, fill, sizeof System.state);
            for (int group = 0; group < 19; ++group)
                p.w->if_State_updated(EStateType(group));
            collectTabs("sysStateTabs");
        }
        QVERIFY(pages > 4 * 4 + 7);
        found.removeDuplicates();
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("\n") + found.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TstPagesEnglish)
#include "tst_pages_english.moc"
