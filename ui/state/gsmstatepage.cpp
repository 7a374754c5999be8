/*
 * Builds the GSM state tab as a tree model whose parent is ctx.modelHolder. Each row is bound to a
 * state parameter id of ctx.block. The server count is read under ctx.mutex and clamped to
 * MAX_SERVERS. Each server gets a group with sent and received traffic rows and a reset button,
 * which is joined by a built slot name to the matching ctx.handler slot. The access technology row
 * is added only when the exchange reports record 2016 as present.
 */
#include "gsmstatepage.h"

#include "csystem.h"
#include "iobjdataexchange.h"
#include "staterows.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

} // namespace

void GsmStatePage::build(const PageBuildContext &ctx, QTreeView *view)
{
    using K = StateItemDescr_t;
    uint8_t *connected = ctx.connected;
    auto *model = new QStandardItemModel(ctx.modelHolder);
    view->setModel(model);

    // Wraps bind-then-valueRow so each row shares ctx.block, the connected flag and the mutex;
    // only the serving_cells text row passes a length (251), the others keep 0.
    auto row = [&](const QString &title, uint16_t id, int32_t kind, uint8_t dataType, const QString &unit,
                   int16_t length = 0) {
        return StateRows::valueRow(title, StateRows::bound(*ctx.block, id, kind, dataType, connected, length), unit,
                                   ctx.mutex);
    };
    model->appendRow(row(QStringLiteral("MCC:"), 2001, K::KindNumber, 2, QString()));
    model->appendRow(row(QStringLiteral("MNC:"), 2002, K::KindNumber, 2, QString()));
    model->appendRow(row(QStringLiteral("LAC:"), 2003, K::KindNumber, 3, QString()));
    model->appendRow(row(QStringLiteral("CELLID:"), 2004, K::KindNumber, 3, QString()));
    model->appendRow(row(tr("Уровень сигнала:"), 2005, K::KindNumber, 1, QString()));
    model->appendRow(row(tr("serving_cells:"), 2017, K::KindText, 5, QString(), 251));

    int servers = 0;
    {
        QMutexLocker lock(ctx.mutex);
        servers = ctx.block->counts.serverCount;
    }
    // Clamping keeps s within the four servers whose ids and slots exist. For example, s = 1 binds
    // ids 2008 and 2012, and s = 4 binds 2011 and 2015.
    servers = StateRows::clampCount(servers, MAX_SERVERS, "GSM page, servers");
    for (int s = 1; s <= servers; ++s) {
        QList<QStandardItem *> group = StateRows::valueGroupRow(tr("Трафик сервер %1:").arg(s));
        group.first()->appendRow(row(tr("Отправлено:"), uint16_t(2007 + s), K::KindNumber, 3, tr("кБ")));
        group.first()->appendRow(row(tr("Принято:"), uint16_t(2011 + s), K::KindNumber, 3, tr("кБ")));
        const QList<QStandardItem *> buttonRow = StateRows::buttonRow();
        // Leaves the button row only enabled, so its cells cannot be selected or edited under the
        // overlaid button.
        for (QStandardItem *cell : buttonRow)
            cell->setFlags(Qt::ItemIsEnabled);
        group.first()->appendRow(buttonRow);

        QPushButton *reset = StateRows::commandButton(tr("Сбросить"), ctx.widgetHolder);
        // The leading "1" is the code Qt's SLOT macro puts before a slot signature, so s = 2
        // yields the same string as SLOT(on_reset_traffic2()).
        const QByteArray slot = QByteArray("1on_reset_traffic") + QByteArray::number(s) + "()";
        // Queued, so the handler runs from the event loop after the click has returned.
        QObject::connect(reset, SIGNAL(clicked(bool)), ctx.handler, slot.constData(), Qt::QueuedConnection);
        if (ctx.registerButton)
            ctx.registerButton(reset);
        // The group joins the model before the button is placed, so its button cell already
        // belongs to the view's model.
        model->appendRow(group);
        StateRows::placeButton(view, reset, buttonRow.first());
    }

    bool ok = false;
    SensInfo_t record;
    {
        QMutexLocker lock(ctx.mutex);
        ctx.exchange->getSensData(2016, ok, record);
    }
    // The row appears only if the read succeeded and the record is flagged present; otherwise the
    // tab has no access technology row.
    if (ok && record.present != 0)
        model->appendRow(row(tr("Технология доступа:"), 2016, K::KindAccessTech, 1, QString()));

    StateRows::finishView(view, 3);
}
