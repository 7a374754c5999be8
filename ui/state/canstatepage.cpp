/*
 * Builds a CAN state tab from the entry of the kinds table that kindNumber selects. It makes a
 * model and a tree view, adds the page as a state tab, and then appends one row per dictionary id
 * in the kind's inclusive range. Each row pairs a name with a State_item bound to that id's
 * storage. The view is reset on each state_updated signal so that it repaints the values.
 */
#include "canstatepage.h"

#include "csystem.h"
#include "pagestyle.h"
#include "state_item.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTextCodec>
#include <QTreeView>

#include <cstring>

namespace {

// Indexed by kind number minus one; id ranges are inclusive, and the last field picks yes/no text
// over numbers.
const CanStatePage::Kind_t kinds[] = {
    {QT_TRANSLATE_NOOP("MainWindow", "CAN числовые"), StateCanNumeric, 2101, 2136, false},
    {QT_TRANSLATE_NOOP("MainWindow", "CAN приборы"), StateCanDevices, 2151, 2174, true},
    {QT_TRANSLATE_NOOP("MainWindow", "CAN охрана"), StateCanSecurity, 2201, 2222, true},
    {QT_TRANSLATE_NOOP("MainWindow", "CAN спецтехника"), StateCanSpecial, 2251, 2303, true},
};

// The dictionary's names fill at most this many bytes.
const size_t NAME_SIZE = 128;

QString tr(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

} // namespace

const CanStatePage::Kind_t *CanStatePage::kind(uint8_t kind)
{
    // Kind 0 or above 4 gives nullptr; kind 2, for example, gives the second entry, the dashboard
    // range 2151 to 2174.
    if (kind < 1 || kind > 4)
        return nullptr;
    return &kinds[kind - 1];
}

void CanStatePage::build(const PageBuildContext &ctx, uint8_t kindNumber)
{
    const Kind_t *k = kind(kindNumber);
    if (!k)
        return;

    auto *model = new QStandardItemModel(ctx.modelHolder);
    auto *view = new QTreeView(ctx.widgetHolder);
    view->setStyle(PageStyle::fusion());
    // Values are read from storage when painted, so resetting the view on each state update shows
    // the new ones.
    QObject::connect(ctx.window, SIGNAL(state_updated()), view, SLOT(reset()));

    auto *page = new QWidget(ctx.widgetHolder);
    auto *layout = new QGridLayout(page);
    layout->setContentsMargins(9, 9, 9, 9);
    layout->addWidget(view);
    ctx.addStateTab(page, tr(k->title), k->group);

    const QString yes = tr("Да");
    const QString no = tr("Нет");
    // A 32-bit counter, so the inclusive loop could not wrap even at an id of 65535.
    for (uint32_t id = k->firstId; id <= k->lastId; ++id) {
        const char *name = nullptr;
        uint8_t *storage = nullptr;
        uint8_t type = 0;
        // Language 0 takes the Russian names, any other value the English ones; a size of 0 means
        // the dictionary lacks the id.
        const uint8_t size = ctx.language == 0
                ? ctx.block->Get_sensor_info_rus(uint16_t(id), &name, &storage, &type, nullptr)
                : ctx.block->Get_sensor_info_eng(uint16_t(id), &name, &storage, &type, nullptr);
        if (size == 0 || !storage)
            continue;

        StateItemDescr_t d;
        // Flag kinds show the Yes/No texts for the value; the others show it as a number.
        d.kind = k->flags ? StateItemDescr_t::KindTwoTexts : StateItemDescr_t::KindNumber;
        if (k->flags) {
            d.text1 = yes;
            d.text2 = no;
        }
        d.value = storage;
        d.connected = ctx.connected;
        d.text3 = QStringLiteral("---");
        d.length = size;
        d.data_type = type;
        d.storage_size = size;

        // strnlen stops at NAME_SIZE when a name has no terminator within it; the codec converts
        // the bytes.
        const QString title = name ? ctx.nameCodec->toUnicode(name, int(strnlen(name, NAME_SIZE))) : QString();
        QList<QStandardItem *> row{new State_item(title), new State_item(d, ctx.mutex)};
        for (QStandardItem *cell : row)
            cell->setFlags(Qt::ItemIsEnabled);
        model->appendRow(row);
    }

    view->setModel(model);
    view->header()->hide();
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setFrameShape(QFrame::NoFrame);
    view->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    view->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    view->header()->resizeSections(QHeaderView::ResizeToContents);
}
