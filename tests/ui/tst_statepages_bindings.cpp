// Every row of the system, navigation, inputs and outputs and GSM network state pages, found by its title, shows
// the value of its own state parameter with its own unit: a distinct value goes into each parameter in turn, so a
// row bound to a neighbouring parameter, with the wrong data type or the wrong unit shows something else.
#include "csystemdataobj.h"
#include "pagefixture.h"
#include "state/gsmstatepage.h"
#include "state/iostatepage.h"
#include "state/navstatepage.h"
#include "state/systemstatepage.h"

#include <QLocale>
#include <QMutex>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QtTest>

#include <cstring>

namespace {

enum Page { SystemPage, NavPage, IoPage, GsmPage };

// How a row shows its value, and so what a test puts into it: display kind and data type.
enum Look {
    Float,        // number, 32-bit float
    U8,           // number, unsigned 8-bit
    U16,          // number, unsigned 16-bit
    U32,          // number, unsigned 32-bit
    TwoTexts,     // one of two texts, 8-bit
    Text,         // 8-bit text of `length` bytes
    DateTime,     // date and time, 32-bit seconds since 1970
    Substitution, // spoofing status, 8-bit code
    AccessTech,   // radio access technology, 8-bit code
    AnalogOut,    // number, the float slot of analogue output `id` (they have no state parameter)
};

// One row of a page, or `count` numbered rows titled title + n + ":  " over the ids id .. id + count - 1.
struct Row_t {
    Page page;
    const char *group; // the group the row is a child of, or null for a top-level row
    const char *title;
    uint16_t id;
    Look look;
    const char *on;  // TwoTexts: shown while the value is non-zero; Text: the length shown
    const char *off; // TwoTexts: shown while the value is zero
    const char *unit;
    int count;
};

const char *const records = "Количество записей в черных ящиках:";
const char *const links = "Состояние соединений:";
const char *const geozones = "Геозоны:";
const char *const fuel = "Датчики уровня топлива:";
const char *const temperature = "Датчики температуры 1-Wire:";
const char *const tamper = "Датчики вскрытия корпуса:";

const Row_t rows[] = {
    {SystemPage, nullptr, "IMEI:", 5, Text, "15", "", "", 0},
    {SystemPage, nullptr, "Версия прошивки:", 2, Text, "49", "", "", 0},
    {SystemPage, nullptr, "Версия прошивки модема:", 3, Text, "35", "", "", 0},
    {SystemPage, nullptr, "Версия прошивки GPS приемника:", 4, Text, "49", "", "", 0},
    {SystemPage, nullptr, "ICCID SIM 1:", 8, Text, "19", "", "", 0},
    {SystemPage, nullptr, "ICCID SIM 2:", 22, Text, "19", "", "", 0},
    {SystemPage, nullptr, "Текущее время:", 10, DateTime, "", "", "UTC", 0},
    {SystemPage, nullptr, "Время с последней перезагрузки:", 9, U32, "", "", "сек.", 0},
    {SystemPage, records, "Сервер 1", 13, U32, "", "", "шт.", 0},
    {SystemPage, records, "Сервер 2", 14, U32, "", "", "шт.", 0},
    {SystemPage, records, "Сервер 3", 15, U32, "", "", "шт.", 0},
    {SystemPage, records, "Сервер 4", 16, U32, "", "", "шт.", 0},
    {SystemPage, links, "Сервер 1", 17, TwoTexts, "на связи", "нет соединения", "", 0},
    {SystemPage, links, "Сервер 2", 18, TwoTexts, "на связи", "нет соединения", "", 0},
    {SystemPage, links, "Сервер 3", 19, TwoTexts, "на связи", "нет соединения", "", 0},
    {SystemPage, links, "Сервер 4", 20, TwoTexts, "на связи", "нет соединения", "", 0},

    {NavPage, nullptr, "Широта:", 101, Float, "", "", "", 0},
    {NavPage, nullptr, "Долгота:", 102, Float, "", "", "", 0},
    {NavPage, nullptr, "Скорость:", 103, Float, "", "", "", 0},
    {NavPage, nullptr, "Курс:", 104, Float, "", "", "°", 0},
    {NavPage, nullptr, "Высота:", 105, Float, "", "", "м.", 0},
    {NavPage, nullptr, "HDOP:", 106, Float, "", "", "", 0},
    {NavPage, nullptr, "PDOP:", 107, Float, "", "", "", 0},
    {NavPage, nullptr, "VDOP:", 108, Float, "", "", "", 0},
    {NavPage, nullptr, "Видимых спутников GPS:", 109, U8, "", "", "шт.", 0},
    {NavPage, nullptr, "Видимых спутников ГЛОНАСС:", 110, U8, "", "", "шт.", 0},
    {NavPage, nullptr, "Используемых спутников:", 112, U8, "", "", "шт.", 0},
    {NavPage, nullptr, "Одометр GPS:", 113, Float, "", "", "км.", 0},
    {NavPage, nullptr, "Датчик движения GPS:", 114, TwoTexts, "движение", "стоянка", "", 0},
    {NavPage, nullptr, "Счетчик поездок:", 115, U32, "", "", "шт.", 0},
    {NavPage, geozones, "Геозона 1", 117, TwoTexts, "внутри", "снаружи", "", 0},
    {NavPage, geozones, "Геозона 2", 118, TwoTexts, "внутри", "снаружи", "", 0},
    {NavPage, geozones, "Геозона 25", 141, TwoTexts, "внутри", "снаружи", "", 0},
    {NavPage, geozones, "Геозона 49", 165, TwoTexts, "внутри", "снаружи", "", 0},
    {NavPage, geozones, "Геозона 50", 166, TwoTexts, "внутри", "снаружи", "", 0},
    {NavPage, nullptr, "Датчик глушения GPS:", 116, TwoTexts, "глушение", "норма", "", 0},
    {NavPage, nullptr, "Датчик подмены GPS сигнала:", 218, Substitution, "", "", "", 0},
    {NavPage, nullptr, "Приёмник активен:", 219, TwoTexts, "да", "нет", "", 0},

    {IoPage, nullptr, "Аналоговый вход ", 1001, Float, "", "", "В", 5},
    {IoPage, nullptr, "Аналоговый выход ", 1, AnalogOut, "", "", "В", 2},
    {IoPage, nullptr, "Цифровой вход ", 1041, TwoTexts, "вкл.", "выкл.", "", 5},
    {IoPage, nullptr, "Цифровой выход ", 1061, TwoTexts, "вкл.", "выкл.", "", 12},
    {IoPage, nullptr, "Импульсный вход ", 1081, U32, "", "", "имп.", 5},
    {IoPage, nullptr, "Частотный вход ", 1101, Float, "", "", "Гц", 5},
    {IoPage, nullptr, "Частотный выход ", 1121, U16, "", "", "Гц", 1},
    {IoPage, fuel, "Датчик уровня топлива ", 1141, Float, "", "", "польз. код", 5},
    {IoPage, temperature, "Датчик температуры ", 1181, Float, "", "", "°C", 10},
    {IoPage, tamper, "Датчик вскрытия ", 1201, TwoTexts, "вскрытие", "норма", "", 2},
    {IoPage, nullptr, "Зажигание:", 1241, TwoTexts, "вкл.", "выкл.", "", 0},
    {IoPage, nullptr, "Текущий ключ 1-Wire:", 1259, Text, "16", "", "", 0},
    {IoPage, nullptr, "Ось акселерометра Х:", 1243, Float, "", "", "g", 0},
    {IoPage, nullptr, "Ось акселерометра Y:", 1244, Float, "", "", "g", 0},
    {IoPage, nullptr, "Ось акселерометра Z:", 1245, Float, "", "", "g", 0},
    {IoPage, nullptr, "Датчик движения акселерометра:", 1249, TwoTexts, "движение", "стоянка", "", 0},
    {IoPage, nullptr, "Датчик температуры внутренний:", 1250, Float, "", "", "°C", 0},
    {IoPage, nullptr, "Тревожная кнопка:", 1251, TwoTexts, "тревога", "норма", "", 0},
    {IoPage, nullptr, "Напряжение бортовой сети:", 1252, Float, "", "", "В", 0},
    {IoPage, nullptr, "Напряжение встроенного аккумулятора:", 1253, Float, "", "", "В", 0},
    {IoPage, nullptr, "Заряд встроенного аккумулятора:", 1255, U8, "", "", "%", 0},
    {IoPage, nullptr, "Датчик авторизации:", 1256, TwoTexts, "пройдена", "не пройдена", "", 0},
    {IoPage, nullptr, "Текущий авторизованный ключ:", 1257, Text, "17", "", "", 0},
    {IoPage, nullptr, "Моточасы:", 1258, Float, "", "", "ч", 0},

    {GsmPage, nullptr, "MCC:", 2001, U16, "", "", "", 0},
    {GsmPage, nullptr, "MNC:", 2002, U16, "", "", "", 0},
    {GsmPage, nullptr, "LAC:", 2003, U32, "", "", "", 0},
    {GsmPage, nullptr, "CELLID:", 2004, U32, "", "", "", 0},
    {GsmPage, nullptr, "Уровень сигнала:", 2005, U8, "", "", "", 0},
    {GsmPage, nullptr, "serving_cells:", 2017, Text, "251", "", "", 0},
    {GsmPage, "Трафик сервер 1:", "Отправлено:", 2008, U32, "", "", "кБ", 0},
    {GsmPage, "Трафик сервер 1:", "Принято:", 2012, U32, "", "", "кБ", 0},
    {GsmPage, "Трафик сервер 2:", "Отправлено:", 2009, U32, "", "", "кБ", 0},
    {GsmPage, "Трафик сервер 2:", "Принято:", 2013, U32, "", "", "кБ", 0},
    {GsmPage, "Трафик сервер 3:", "Отправлено:", 2010, U32, "", "", "кБ", 0},
    {GsmPage, "Трафик сервер 3:", "Принято:", 2014, U32, "", "", "кБ", 0},
    {GsmPage, "Трафик сервер 4:", "Отправлено:", 2011, U32, "", "", "кБ", 0},
    {GsmPage, "Трафик сервер 4:", "Принято:", 2015, U32, "", "", "кБ", 0},
    {GsmPage, nullptr, "Технология доступа:", 2016, AccessTech, "", "", "", 0},
};

// One page row: what the table row gives, with the number filled in for a numbered row.
struct Case_t {
    Page page;
    QString group;
    QString title;
    uint16_t id;
    Look look;
    QString on;
    QString off;
    QString unit;
};

QList<Case_t> cases()
{
    QList<Case_t> out;
    for (const Row_t &r : rows) {
        const QString title = QString::fromUtf8(r.title);
        Case_t c{r.page, QString::fromUtf8(r.group), title, r.id, r.look, QString::fromUtf8(r.on),
                 QString::fromUtf8(r.off), QString::fromUtf8(r.unit)};
        if (r.count == 0) {
            out << c;
            continue;
        }
        for (int n = 1; n <= r.count; ++n) {
            c.title = title + QString::number(n) + QStringLiteral(":  ");
            c.id = uint16_t(r.id + n - 1);
            out << c;
        }
    }
    return out;
}

// The storage of a parameter as the dictionary places it, and its size.
uint8_t *storage(const Case_t &c, int *size)
{
    if (c.look == AnalogOut) {
        *size = sizeof(float);
        return reinterpret_cast<uint8_t *>(&System.state.analog_out[c.id - 1]);
    }
    uint8_t *at = nullptr;
    *size = System.Get_sensor_info_rus(c.id, nullptr, &at, nullptr, nullptr);
    return at;
}

// A value no other row of the pages holds, as bytes.
QByteArray distinct(const Case_t &c, int size)
{
    QByteArray v;
    auto put = [&v](const auto x) { v = QByteArray(reinterpret_cast<const char *>(&x), sizeof x); };
    switch (c.look) {
    case Float:
        put(float(c.id) + 0.25f);
        break;
    case AnalogOut:
        put(float(9000 + c.id) + 0.25f);
        break;
    case U8:
        put(uint8_t(c.id));
        break;
    case U16:
        put(uint16_t(c.id));
        break;
    case U32:
        put(uint32_t(4000000000u + c.id));
        break;
    case TwoTexts:
        put(uint8_t(1));
        break;
    case Text:
        // Every byte of the storage set, no terminating zero: the row shows its length only.
        v = QByteArray::number(c.id) + QByteArray("-abcdefghijklmnopqrstuvwxyz0123456789").repeated(8);
        v.truncate(size);
        break;
    case DateTime:
        put(uint32_t(1000000000u + c.id));
        break;
    case Substitution:
        put(uint8_t(2));
        break;
    case AccessTech:
        put(uint8_t(7));
        break;
    }
    return v;
}

template <typename T>
T read(const QByteArray &v)
{
    T x;
    std::memcpy(&x, v.constData(), sizeof x);
    return x;
}

// What the row shows for that value.
QString shownFor(const Case_t &c, const QByteArray &v)
{
    switch (c.look) {
    case Float:
    case AnalogOut:
        return QString::number(read<float>(v), 'g', 6);
    case U8:
        return QString::number(read<uint8_t>(v));
    case U16:
        return QString::number(read<uint16_t>(v));
    case U32:
        return QString::number(read<uint32_t>(v));
    case TwoTexts:
        return c.on;
    case Text:
        return QString::fromLatin1(v.left(c.on.toInt()));
    case DateTime: {
        // The terminal's clock fields as they are, taken as local time.
        const QDateTime utc = QDateTime::fromSecsSinceEpoch(read<uint32_t>(v), Qt::UTC);
        return QLocale::c().toString(QDateTime(utc.date(), utc.time()), QLocale::ShortFormat);
    }
    case Substitution:
        return QStringLiteral("подмена");
    case AccessTech:
        return QStringLiteral("E-UTRAN");
    }
    return QString();
}

QModelIndex rowNamed(const QAbstractItemModel *m, const QString &title, const QModelIndex &parent = QModelIndex())
{
    for (int r = 0; r < m->rowCount(parent); ++r) {
        if (m->index(r, 0, parent).data().toString() == title)
            return m->index(r, 0, parent);
    }
    return QModelIndex();
}

} // namespace

class TstStatePagesBindings : public QObject {
    Q_OBJECT

    CSystemDataObj *model = nullptr;
    QMutex mutex;
    uint8_t connected = 1;

    struct Built : PageHolders {
        QObject handler;
    };

    // The page of the case on a device type that has all its rows.
    void build(Page page, Built &b, QTreeView *view)
    {
        static const uint8_t types[] = {57, 57, 36, 59};
        model->setDevTypeAndLanguage(types[page] == 57 ? 59 : 57, 0);
        model->setDevTypeAndLanguage(types[page], 0);
        if (page == IoPage) {
            DeviceCapabilityCounts &n = System.counts;
            n.analogInCount = n.digitalInCount = n.pulseInCount = n.freqInCount = n.fuelSensorCount = 5;
            n.analogOutCount = 2;
            n.digitalOutCount = 12;
            n.freqOutCount = 1;
            n.extTempSensorCount = 10;
            n.tamperSensorCount = 2;
            for (int k = 1; k <= DeviceFeatureFlags::COUNT; ++k)
                System.features.set(k, 1);
        }
        PageBuildContext ctx = b.context(&mutex);
        ctx.connected = &connected;
        ctx.handler = &b.handler;
        ctx.exchange = model;
        switch (page) {
        case SystemPage:
            SystemStatePage::build(ctx, view);
            break;
        case NavPage:
            NavStatePage::build(ctx, view);
            break;
        case IoPage:
            IoStatePage::build(ctx, view);
            break;
        case GsmPage:
            GsmStatePage::build(ctx, view);
            break;
        }
    }

private slots:
    void initTestCase() { model = new CSystemDataObj(this); }

    void rowShowsItsOwnParameter_data()
    {
        QTest::addColumn<int>("index");
        const char *pages[] = {"system", "navigation", "inputs and outputs", "GSM"};
        const QList<Case_t> all = cases();
        for (int i = 0; i < all.size(); ++i) {
            const Case_t &c = all.at(i);
            const QString group = c.group.isEmpty() ? QString() : c.group + QStringLiteral(" / ");
            QTest::addRow("%s: %s%s", pages[c.page], qPrintable(group), qPrintable(c.title.trimmed())) << i;
        }
    }

    void rowShowsItsOwnParameter()
    {
        QFETCH(int, index);
        const QList<Case_t> all = cases();
        const Case_t &c = all.at(index);

        Built b;
        QTreeView view;
        build(c.page, b, &view);
        const QAbstractItemModel *m = view.model();
        QVERIFY(m);
        auto *delegate = qobject_cast<QStyledItemDelegate *>(view.itemDelegate());
        QVERIFY(delegate);

        QModelIndex parent;
        if (!c.group.isEmpty()) {
            parent = rowNamed(m, c.group);
            QVERIFY2(parent.isValid(), qPrintable(QStringLiteral("no group ") + c.group));
        }
        const QModelIndex title = rowNamed(m, c.title, parent);
        QVERIFY2(title.isValid(), qPrintable(QStringLiteral("no row ") + c.title));
        const QModelIndex value = m->index(title.row(), 1, parent);
        auto shown = [&]() { return delegate->displayText(value.data(), QLocale::c()); };
        QCOMPARE(m->index(title.row(), 2, parent).data().toString(), c.unit);

        // Each other row of the page holds its own value, this one nothing.
        std::memset(&System.state, 0, sizeof System.state);
        for (const Case_t &other : all) {
            int size = 0;
            uint8_t *at = storage(other, &size);
            if (other.page == c.page && at && !(other.id == c.id && other.look == c.look)) {
                const QByteArray v = distinct(other, size);
                std::memcpy(at, v.constData(), size_t(v.size()));
            }
        }
        int size = 0;
        uint8_t *at = storage(c, &size);
        QVERIFY2(at && size > 0, "the parameter has no storage");
        if (c.look == TwoTexts)
            QCOMPARE(shown(), c.off);

        // Then this one its own value, the others nothing.
        std::memset(&System.state, 0, sizeof System.state);
        const QByteArray v = distinct(c, size);
        std::memcpy(at, v.constData(), size_t(v.size()));
        QCOMPARE(shown(), shownFor(c, v));
        QVERIFY(mutex.tryLock());
        mutex.unlock();
    }
};

QTEST_MAIN(TstStatePagesBindings)
#include "tst_statepages_bindings.moc"
