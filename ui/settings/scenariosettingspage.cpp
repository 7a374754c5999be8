#include "scenariosettingspage.h"

#include "csystem.h"
#include "scenario_widget.h"
#include "state/pagestyle.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMutexLocker>
#include <QStandardItemModel>
#include <QTreeView>

#include <algorithm>

namespace {

// The frames' column: as wide as the frames want while the page has the room, else as wide as
// the page, but never narrower than the frames' controls can shrink to (the view scrolls past
// that), so each row's action button stays in sight at the window's usual sizes.
class FrameColumnFit : public QObject {
public:
    FrameColumnFit(QTreeView *view, int wanted, int least, QObject *owner)
        : QObject(owner), m_view(view), m_wanted(wanted), m_least(std::min(least, wanted))
    {
        view->viewport()->installEventFilter(this);
        fit();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            fit();
        return false;
    }

private:
    void fit()
    {
        const int room = m_view->viewport()->width() - m_view->header()->sectionSize(0);
        m_view->header()->resizeSection(1, std::max(m_least, std::min(room, m_wanted)));
    }

    QTreeView *m_view;
    int m_wanted;
    int m_least;
};

// When the row is short of room the sensor lists give up to two thirds of their width (their
// popups still show whole names); the value boxes keep the room of their widest values.
void letShrink(QFrame *frame)
{
    for (const char *name : {"sensor1", "sensor2"}) {
        if (auto *list = frame->findChild<QComboBox *>(QLatin1String(name)))
            list->setMinimumWidth(list->sizeHint().width() / 3);
    }
}

} // namespace

void ScenarioSettingsPage::build(const PageBuildContext &ctx, QTreeView *view)
{
    int count = 0;
    {
        QMutexLocker lock(ctx.mutex);
        count = ctx.block->counts.scenarioCount;
    }

    auto *model = new QStandardItemModel(ctx.modelHolder);
    view->setModel(model);

    // One sensor list for every editor of the page; the model holder drops it with the page.
    QStandardItemModel *sensors =
            count > 0 ? scenario_widget::sensorModel(ctx.mutex, ctx.block, ctx.exchange, ctx.language, ctx.modelHolder)
                      : nullptr;
    int least = 0;
    for (int n = 0; n < count; ++n) {
        auto *number = new QLabel(QStringLiteral("<b>%1</b>").arg(n + 1), ctx.widgetHolder);
        auto *editor = new scenario_widget(ctx.mutex, ctx.block, ctx.exchange, ctx.language, uint8_t(n),
                                           ctx.widgetHolder, sensors);
        QObject::connect(ctx.window, SIGNAL(update_set_views()), editor, SLOT(Get_data()));
        model->appendRow({new QStandardItem, new QStandardItem});
        // The frame takes over the editor's layout and with it the editor's controls;
        // the editor object stays behind and keeps driving them.
        auto *frame = new QFrame(ctx.widgetHolder);
        frame->setLayout(editor->layout());
        frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
        letShrink(frame);
        least = std::max(least, frame->minimumSizeHint().width());
        view->setIndexWidget(model->index(n, 0), number);
        view->setIndexWidget(model->index(n, 1), frame);
    }

    view->setStyle(PageStyle::fusion());
    view->header()->resizeSections(QHeaderView::ResizeToContents);
    view->header()->resizeSection(0, 50);
    if (count > 0)
        new FrameColumnFit(view, view->header()->sectionSize(1), least, ctx.modelHolder);
}
