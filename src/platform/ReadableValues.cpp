#include "ReadableValues.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTableView>
#include <QTreeView>

namespace Ui {

namespace {

// Enough rows to find the widest value of a list, few enough for a list of thousands.
constexpr int RowsMeasured = 100;

// A box the user cannot type in shows the start of a value too long for it, not its end.
void showStart(QLineEdit *box)
{
    if (box->isReadOnly() || !box->isEnabled())
        box->setCursorPosition(0);
}

void followBox(QLineEdit *box)
{
    if (qobject_cast<QAbstractSpinBox *>(box->parentWidget())
        || qobject_cast<QComboBox *>(box->parentWidget()))
        return;
    if (!box->property("valueStartKept").toBool()) {
        box->setProperty("valueStartKept", true);
        QObject::connect(box, &QLineEdit::textChanged, box, [box] { showStart(box); });
    }
    showStart(box);
}

// The width the column needs to show each whole value of its first rows.
int wholeValuesWidth(const QAbstractItemView *view, int column)
{
    const QAbstractItemModel *model = view->model();
    int widest = 0;
    for (int row = 0; model && row < qMin(model->rowCount(), RowsMeasured); ++row) {
        const QModelIndex index = model->index(row, column);
        if (view->indexWidget(index) || !isWholeValue(index.data().toString()))
            continue;
        widest = qMax(widest, view->sizeHintForIndex(index).width());
    }
    if (const auto *tree = qobject_cast<const QTreeView *>(view); tree && column == 0 && widest > 0)
        widest += tree->indentation();
    return widest;
}

void widenToValues(QAbstractItemView *view, QHeaderView *header)
{
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section) || header->sectionSize(section) < 20)
            continue;
        const int needed = wholeValuesWidth(view, section);
        if (header->sectionSize(section) < needed)
            header->resizeSection(section, needed);
    }
}

QHeaderView *headingsOf(QAbstractItemView *view)
{
    if (auto *table = qobject_cast<QTableView *>(view))
        return table->horizontalHeader();
    if (auto *tree = qobject_cast<QTreeView *>(view))
        return tree->header();
    return nullptr;
}

// A list's columns are measured again when its rows change: checked each time the list paints,
// which follows every change of its rows.
void followView(QAbstractItemView *view)
{
    QHeaderView *header = headingsOf(view);
    const QAbstractItemModel *model = view->model();
    if (!header || !model || header->isHidden())
        return;
    QString measured
        = QStringLiteral("%1/%2/%3").arg(quintptr(model)).arg(model->rowCount()).arg(model->columnCount());
    for (int column = 0; column < model->columnCount() && model->rowCount() > 0; ++column)
        measured += QLatin1Char('/') + model->index(0, column).data().toString();
    if (view->property("valuesMeasured").toString() == measured)
        return;
    view->setProperty("valuesMeasured", measured);
    widenToValues(view, header);
}

class ValueKeeper : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *box = qobject_cast<QLineEdit *>(watched))
                followBox(box);
        } else if (event->type() == QEvent::Paint && watched->parent()) {
            auto *view = qobject_cast<QAbstractItemView *>(watched->parent());
            if (view && watched == view->viewport())
                followView(view);
        }
        return false;
    }
};

} // namespace

bool isWholeValue(const QString &text)
{
    static const QRegularExpression value(
        QStringLiteral(R"(^(\d{1,4}[/-]\d{1,2}[/-]\d{1,4}( \d{1,2}:\d{2}(:\d{2})?( ?[AP]M)?)?|\S{1,20})$)"));
    return value.match(text.trimmed()).hasMatch();
}

void keepValuesReadable()
{
    static bool keeping = false;
    if (keeping || !qApp)
        return;
    keeping = true;
    auto *keeper = new ValueKeeper;
    keeper->setParent(qApp);
    qApp->installEventFilter(keeper);
}

} // namespace Ui
