/*
 * Builds the expansion block state tab. Input and output counts are read under the mutex and
 * clamped, and one row is appended per expansion board link, analog, digital, pulse and frequency
 * input, and digital output. Each value cell is bound to a dictionary id through StateRows. Output
 * rows also get an on/off button pair wired to handler slots whose names are built from the output
 * number. The view repaints rows when the window emits state_upd.
 */
#include "extblockstatepage.h"

#include "csystem.h"
#include "pagestyle.h"
#include "staterows.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QMutexLocker>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

// For example, numbered("Цифровой вход ", 3) gives the translated prefix followed by "3:  ".
QString numbered(const char *prefix, int n)
{
    return tr(prefix) + QString::number(n) + QStringLiteral(":  ");
}

} // namespace

void ExtBlockStatePage::build(const PageBuildContext &ctx)
{
    using K = StateItemDescr_t;
    uint8_t *connected = ctx.connected;

    auto *model = new QStandardItemModel(ctx.modelHolder);
    auto *view = new QTreeView(ctx.widgetHolder);
    view->setStyle(PageStyle::fusion());
    // The window's state_upd is forwarded to the view's dataChanged, so bound cells repaint.
    QObject::connect(ctx.window, SIGNAL(state_upd(QModelIndex,QModelIndex,QVector<int>)), view,
                     SLOT(dataChanged(QModelIndex,QModelIndex,QVector<int>)));

    auto *page = new QWidget(ctx.widgetHolder);
    auto *layout = new QGridLayout(page);
    layout->setContentsMargins(9, 9, 9, 9);
    layout->addWidget(view);
    ctx.addStateTab(page, tr("Блок расширения"), StateExtBlock);

    view->setModel(model);

    int inputs = 0;
    int outputs = 0;
    {
        // The counts are read under the block's mutex and used after it is released.
        QMutexLocker lock(ctx.mutex);
        inputs = ctx.block->counts.extBoardInCount;
        outputs = ctx.block->counts.extBoardOutCount;
    }
    // Clamped to the array bounds, so a bad count from the terminal cannot make more rows than
    // there is storage for.
    inputs = StateRows::clampCount(inputs, MAX_INPUTS, "expansion block page, inputs");
    outputs = StateRows::clampCount(outputs, MAX_OUTPUTS, "expansion block page, outputs");

    auto row = [&](const QString &title, const StateItemDescr_t &d, const QString &unit) {
        return StateRows::valueRow(title, d, unit, ctx.mutex);
    };
    // Number cells with the given data type; all rows share the connected flag, so they can show
    // the disconnected state.
    auto number = [&](uint16_t id, uint8_t dataType) {
        return StateRows::bound(*ctx.block, id, K::KindNumber, dataType, connected);
    };
    // Digital cells read one byte and show on or off rather than the number.
    auto onOff = [&](uint16_t id) {
        StateItemDescr_t d = StateRows::bound(*ctx.block, id, K::KindTwoTexts, 1, connected);
        d.text1 = tr("вкл.");
        d.text2 = tr("выкл.");
        return d;
    };

    model->appendRow(row(tr("Плата расширения") + QStringLiteral(":"),
                         StateRows::bound(*ctx.block, 1260, K::KindLink, 1, connected), QString()));
    // The input count applies to every input kind. Input n is bound to 1260 + n analog, 1320 + n
    // digital, 1300 + n pulse and 1280 + n frequency; input 2, for example, gives 1262, 1322, 1302
    // and 1282.
    for (int n = 1; n <= inputs; ++n)
        model->appendRow(row(numbered("Аналоговый вход ", n), number(uint16_t(1260 + n), 4), tr("В")));
    for (int n = 1; n <= inputs; ++n)
        model->appendRow(row(numbered("Цифровой вход ", n), onOff(uint16_t(1320 + n)), QString()));
    for (int n = 1; n <= inputs; ++n)
        model->appendRow(row(numbered("Импульсные вход ", n), number(uint16_t(1300 + n), 3), tr("имп.")));
    for (int n = 1; n <= inputs; ++n)
        model->appendRow(row(numbered("Частотный вход ", n), number(uint16_t(1280 + n), 4), tr("Гц")));

    // Output n is bound to id 1340 + n; its last cell is replaced by an empty one that carries the
    // button pair.
    for (int n = 1; n <= outputs; ++n) {
        QList<QStandardItem *> cells = row(numbered("Цифровой выход ", n), onOff(uint16_t(1340 + n)), QString());
        delete cells.takeLast();
        auto *buttonCell = new QStandardItem();
        buttonCell->setFlags(Qt::ItemIsEnabled);
        cells.append(buttonCell);
        model->appendRow(cells);

        QPushButton *on = nullptr;
        QPushButton *off = nullptr;
        QWidget *pair = StateRows::buttonPair(ctx.widgetHolder, true, &on, &off);
        // Slot names are built at run time; the leading "1" is the marker SLOT() itself adds. For
        // n = 2 they are on_set_ext_digital_output_2() and on_reset_ext_digital_output_2(), and a
        // name the handler lacks fails only with a run-time warning.
        const QByteArray number = QByteArray::number(n);
        QObject::connect(on, SIGNAL(clicked(bool)), ctx.handler,
                         QByteArray("1on_set_ext_digital_output_" + number + "()").constData(), Qt::QueuedConnection);
        QObject::connect(off, SIGNAL(clicked(bool)), ctx.handler,
                         QByteArray("1on_reset_ext_digital_output_" + number + "()").constData(),
                         Qt::QueuedConnection);
        // Optional hook; when set, both buttons are handed over for the window to manage.
        if (ctx.registerButton) {
            ctx.registerButton(on);
            ctx.registerButton(off);
        }
        // Puts the button pair inside the view over the empty cell.
        StateRows::placeWidget(view, pair, buttonCell);
    }

    view->header()->hide();
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setFrameShape(QFrame::NoFrame);
    for (int s = 0; s < 3; ++s)
        view->header()->setSectionResizeMode(s, QHeaderView::ResizeToContents);
    // Without a stretched last section the button column keeps its content width.
    view->header()->setStretchLastSection(false);
    view->setAutoScroll(false);
}
