#include "ReadableValues.h"

#include "WindowFit.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace Ui {

namespace {

// Enough rows to find the widest value of a list, few enough for a list of thousands.
constexpr int RowsMeasured = 100;
// About the rows a pick list shows at once: a fit to them is what the user sees first, and the
// painting of the list widens a column for the rows after them (RowsMeasured).
constexpr int RowsFitted = 25;
// The length, in average characters, of a name or a description a list shows on one line.
constexpr int ReadableLength = 40;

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

// The width the column needs to show the values of its first rows.
int valuesWidth(const QAbstractItemView *view, int column)
{
    const QAbstractItemModel *model = view->model();
    int widest = 0;
    for (int row = 0; model && row < qMin(model->rowCount(), RowsMeasured); ++row)
        widest = qMax(widest, readableWidth(view, model->index(row, column)));
    if (const auto *tree = qobject_cast<const QTreeView *>(view); tree && column == 0 && widest > 0)
        widest += tree->indentation();
    return widest;
}

void widenToValues(QAbstractItemView *view, QHeaderView *header)
{
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section) || header->sectionSize(section) < 20)
            continue;
        const int needed = valuesWidth(view, section);
        if (header->sectionSize(section) < needed)
            header->resizeSection(section, needed);
    }
}

// Rows put into a list count its changes, so that a list loaded again with the rows it had, into
// columns set back to their first widths, is measured again too.
int rowChanges(QAbstractItemView *view, const QAbstractItemModel *model)
{
    const char *const Followed = "rowsFollowed";
    const char *const Changes = "rowChanges";
    if (view->property(Followed).toULongLong() != quintptr(model)) {
        view->setProperty(Followed, qulonglong(quintptr(model)));
        const auto changed
            = [view, Changes] { view->setProperty(Changes, view->property(Changes).toInt() + 1); };
        QObject::connect(model, &QAbstractItemModel::rowsInserted, view, changed);
        QObject::connect(model, &QAbstractItemModel::modelReset, view, changed);
    }
    return view->property(Changes).toInt();
}

// A list's columns are measured again when its rows change: checked each time the list paints,
// which follows every change of its rows.
void followView(QAbstractItemView *view)
{
    QHeaderView *header = headingsOf(view);
    const QAbstractItemModel *model = view->model();
    if (!header || !model || header->isHidden())
        return;
    QString measured = QStringLiteral("%1/%2/%3/%4")
                           .arg(quintptr(model))
                           .arg(model->rowCount())
                           .arg(model->columnCount())
                           .arg(rowChanges(view, model));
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

namespace {
// Measures cells' text on one line, with the item style's text margin on either side and the
// table's grid line, which takes the last pixel of each cell.
class TextWidth
{
public:
    explicit TextWidth(const QAbstractItemView *view)
        : m_metrics(view->font())
        , m_margins(2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1))
    {
        const auto *table = qobject_cast<const QTableView *>(view);
        m_gridLine = table && table->showGrid() ? 1 : 0;
    }

    int operator()(const QModelIndex &index) const
    {
        const QString text = index.data().toString();
        const QVariant font = index.data(Qt::FontRole);
        if (font.isValid())
            return QFontMetrics(font.value<QFont>()).horizontalAdvance(text) + m_margins + m_gridLine;
        // A list repeats its values (a surname, a room, an empty cell): each text is laid out once.
        auto advance = m_advances.constFind(text);
        if (advance == m_advances.constEnd())
            advance = m_advances.insert(text, m_metrics.horizontalAdvance(text));
        return *advance + m_margins + m_gridLine;
    }
    int gridLine() const { return m_gridLine; }

private:
    QFontMetrics m_metrics;
    int m_margins;
    int m_gridLine = 0;
    mutable QHash<QString, int> m_advances; // in the view's font, by text
};
} // namespace

QHeaderView *headingsOf(QAbstractItemView *view)
{
    if (auto *table = qobject_cast<QTableView *>(view))
        return table->horizontalHeader();
    if (auto *tree = qobject_cast<QTreeView *>(view))
        return tree->header();
    return nullptr;
}

int oneLineWidth(const QAbstractItemView *view, const QModelIndex &index)
{
    const TextWidth measure(view);
    return qMax(measure(index), view->sizeHintForIndex(index).width() + measure.gridLine());
}

void fitColumnsToValues(QTableView *view)
{
    const QAbstractItemModel *model = view->model();
    QHeaderView *header = view->horizontalHeader();
    const TextWidth measure(view);
    const int rows = model ? qMin(model->rowCount(), RowsFitted) : 0;
    for (int column = 0; model && column < model->columnCount(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        int width = header->sectionSizeHint(column);
        for (int row = 0; row < rows; ++row)
            width = qMax(width, measure(model->index(row, column)));
        view->setColumnWidth(column, width);
    }
}

int readableWidth(const QAbstractItemView *view, const QModelIndex &index)
{
    if (view->indexWidget(index))
        return 0;
    const QString text = index.data().toString();
    const int needed = oneLineWidth(view, index);
    if (isWholeValue(text))
        return needed;
    // A name or a short description reads whole; a long text is left to wrap.
    return needed <= view->fontMetrics().averageCharWidth() * ReadableLength ? needed : 0;
}

bool isWholeValue(const QString &text)
{
    static const QRegularExpression value(
        QStringLiteral(R"(^(\d{1,4}[/-]\d{1,2}[/-]\d{1,4}( \d{1,2}:\d{2}(:\d{2})?( ?[AP]M)?)?|\S{1,20})$)"));
    return value.match(text.trimmed()).hasMatch();
}

namespace {

class ValueWidth : public QObject
{
public:
    ValueWidth(QWidget *box, const QString &sample)
        : QObject(box)
        , m_box(box)
        , m_sample(sample)
    {
        box->installEventFilter(this);
        fit();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FontChange)
            fit();
        return false;
    }

private:
    void fit()
    {
        const int sample = m_box->fontMetrics().horizontalAdvance(m_sample);
        if (auto *text = qobject_cast<QLabel *>(m_box)) {
            m_box->setMinimumWidth(sample + 2 * (text->frameWidth() + text->margin()) + 6);
            return;
        }
        // The text, its margins and the box's frame on either side.
        auto *box = static_cast<QLineEdit *>(m_box);
        const QMargins margins = box->textMargins() + box->contentsMargins();
        m_box->setMinimumWidth(sample + margins.left() + margins.right()
            + 2 * m_box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 6);
    }

    QWidget *m_box;
    QString m_sample;
};

} // namespace

void holdsValue(QLineEdit *box, const QString &sample)
{
    new ValueWidth(box, sample);
}

void holdsValue(QLabel *text, const QString &sample)
{
    new ValueWidth(text, sample);
}

namespace {

// A list's least height for its rows, measured again when its font changes and when its columns
// come: headings without columns measure no height.
class RowsHeight : public QObject
{
public:
    RowsHeight(QAbstractItemView *view, int rows)
        : QObject(view)
        , m_view(view)
        , m_rows(rows)
    {
        view->installEventFilter(this);
        if (QHeaderView *header = headingsOf(view))
            connect(header, &QHeaderView::sectionCountChanged, this, [this] { fit(); });
        fit();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            fit();
        return false;
    }

private:
    void fit()
    {
        const auto *table = qobject_cast<const QTableView *>(m_view);
        const int row = table ? table->verticalHeader()->defaultSectionSize()
                              : qMax(m_view->sizeHintForRow(0), m_view->fontMetrics().height() + 4);
        QHeaderView *header = headingsOf(m_view);
        const int headings = header && !header->isHidden() ? header->sizeHint().height() : 0;
        m_view->setMinimumHeight(headings + m_rows * row + m_view->horizontalScrollBar()->sizeHint().height()
            + 2 * m_view->frameWidth());
    }

    QAbstractItemView *m_view;
    int m_rows;
};

} // namespace

void showsRows(QAbstractItemView *view, int rows)
{
    new RowsHeight(view, rows);
}

namespace {
// The layout an item holds: its own, its widget's, or that of the form a scrolled area holds.
QLayout *innerLayout(QLayoutItem *item)
{
    if (QLayout *inner = item->layout())
        return inner;
    QWidget *w = item->widget();
    if (const auto *area = qobject_cast<const QScrollArea *>(w); area && area->widget())
        w = area->widget();
    return w ? w->layout() : nullptr;
}

// Drops what the layout and every layout within it keep of their sizes: a control's new least
// width reaches the layouts of a window only once the window shows.
void measureAfresh(QLayout *layout)
{
    layout->invalidate();
    for (int i = 0; i < layout->count(); ++i) {
        if (QLayout *inner = innerLayout(layout->itemAt(i)))
            measureAfresh(inner);
    }
}

// The item that holds the control in the layout or in a layout within it; null when none does.
QLayoutItem *itemOf(QLayout *layout, const QWidget *control)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == control)
            return item;
        QLayout *inner = innerLayout(item);
        if (QLayoutItem *found = inner ? itemOf(inner, control) : nullptr)
            return found;
    }
    return nullptr;
}

} // namespace

// The widest the list may grow: its window, so widened, still within the screen. What the window
// holds beside the list (margins, frames, controls on the list's row) is what its layout asks for
// beyond the list's own width, least or asked for; that is known before the window shows, so that
// the window takes its width before it is placed.
int widestInSight(const QAbstractItemView *view)
{
    const QScreen *screen = view->screen();
    if (!screen)
        return QWIDGETSIZE_MAX;
    const int room = screen->availableGeometry().width();
    const QWidget *window = view->window();
    QLayout *layout = window->layout();
    if (window == view || !layout)
        return room * 9 / 10;
    measureAfresh(layout);
    // Both measures as the layout keeps them: the list's item beside the whole.
    const QLayoutItem *list = itemOf(layout, view);
    if (!list)
        return room * 9 / 10;
    int beside = qMax(0,
        qMax(layout->totalMinimumSize().width() - list->minimumSize().width(),
            layout->totalSizeHint().width() - list->sizeHint().width()));
    // Once shown, what stands beside the list is what the window holds beyond its width: the
    // measures above count a wider control above or below the list as standing beside it.
    if (window->isVisible() && view->isVisible() && view->width() < window->width())
        beside = qMin(beside, window->width() - view->width());
    // The layout's measures may lag a width set while the window is hidden: a twentieth of the
    // screen is kept for the window's frame whatever they say.
    return room - qMax(window->frameGeometry().width() - window->width(), room / 20) - beside;
}

namespace {

// Keeps a list as wide as its shown columns: measured again when a column is resized, added or
// headed anew, and when the list's font changes.
class ColumnsInSight : public QObject
{
public:
    ColumnsInSight(QAbstractItemView *view, QHeaderView *header)
        : QObject(view)
        , m_view(view)
        , m_header(header)
    {
        connect(header, &QHeaderView::sectionResized, this, &ColumnsInSight::fitAfterResize);
        connect(header, &QHeaderView::sectionCountChanged, this, &ColumnsInSight::fit);
        if (view->model())
            connect(view->model(), &QAbstractItemModel::headerDataChanged, this, &ColumnsInSight::fit);
        view->installEventFilter(this);
        fit();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A window that grew with the list after it was placed is moved back within the screen.
        if (watched != m_view) {
            if (event->type() == QEvent::Resize && m_view->window()->isVisible())
                WindowFit::pullOntoScreen(m_view->window());
            return false;
        }
        // A width set while the list was hidden reaches the layouts that hold it once it shows.
        if (event->type() == QEvent::Show && m_window != m_view->window()) {
            if (m_window)
                m_window->removeEventFilter(this);
            m_window = m_view->window();
            m_window->installEventFilter(this);
        }
        if (event->type() == QEvent::FontChange || event->type() == QEvent::Show)
            fit();
        return false;
    }

private:
    // A shown list's header tells of its stretched last column while it still resizes the
    // columns: that column's new width is measured once the header is done, a turn of the event
    // loop later.
    void fitAfterResize(int column)
    {
        if (!m_view->isVisible() || !m_header->stretchLastSection() || column != lastShownColumn()) {
            fit();
        } else if (!m_fitQueued) {
            m_fitQueued = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_fitQueued = false;
                    fit();
                },
                Qt::QueuedConnection);
        }
    }

    int lastShownColumn() const
    {
        int last = -1;
        for (int c = 0; c < m_header->count(); ++c) {
            if (!m_header->isSectionHidden(c)
                && (last < 0 || m_header->visualIndex(c) > m_header->visualIndex(last)))
                last = c;
        }
        return last;
    }

    // A last column that stretches over the list's room is as wide as the list: it is measured by
    // its heading, its values and the width the header keeps it at however narrow the list, the
    // width it had when it became the last column or was last given. That width shows once the
    // column reaches past the edge with room to stretch into.
    int stretchedWidth(int last)
    {
        if (last != m_keptColumn) {
            m_keptColumn = last;
            m_kept = 0;
        }
        const int position = m_header->sectionPosition(last);
        const int edge = m_view->viewport()->width();
        if (m_view->isVisible() && position < edge && position + m_header->sectionSize(last) > edge)
            m_kept = m_header->sectionSize(last);
        return std::max({ m_header->sectionSizeHint(last), m_view->sizeHintForColumn(last), m_kept });
    }

    void fit()
    {
        QHeaderView *header = m_header;
        const int last = lastShownColumn();
        const bool stretched = last >= 0 && header->stretchLastSection();
        // The header stretches its last column a turn of the event loop after the list resizes:
        // stretched now, the column is not measured at the width it had before.
        if (stretched && m_view->isVisible())
            QMetaObject::invokeMethod(header, "resizeSections");
        const int lastWidth = stretched ? stretchedWidth(last) : 0;
        int width = 2 * m_view->frameWidth() + m_view->verticalScrollBar()->sizeHint().width();
        if (const auto *table = qobject_cast<const QTableView *>(m_view);
            table && !table->verticalHeader()->isHidden())
            width += table->verticalHeader()->width();
        for (int c = 0; c < header->count(); ++c) {
            if (!header->isSectionHidden(c))
                width += stretched && c == last ? lastWidth : header->sectionSize(c);
        }
        // Once laid out, columns that still reach past the edge (a grid line) are measured by the
        // list itself.
        const int edge = m_view->viewport()->width();
        const int length = stretched ? header->sectionPosition(last) + lastWidth : header->length();
        if (m_view->isVisible() && length > edge)
            width = qMax(width, m_view->width() - edge + length);
        m_view->setMinimumWidth(qMin(width, widestInSight(m_view)));
        // Every widget that holds the list measures it again at once: one without a layout of its
        // own (a tab widget) would pass the new width on to the window a turn of the event loop
        // later for each widget it holds the list in.
        for (QWidget *w = m_view; w && !w->isWindow(); w = w->parentWidget())
            w->updateGeometry();
        if (m_view->window()->isVisible())
            WindowFit::pullOntoScreen(m_view->window());
    }

    QAbstractItemView *m_view;
    QHeaderView *m_header;
    QPointer<QWidget> m_window; // the window it follows to keep it on the screen
    bool m_fitQueued = false;
    int m_keptColumn = -1; // the stretched last column and the width the header keeps it at
    int m_kept = 0;
};

} // namespace

void keepColumnsInSight(QAbstractItemView *view)
{
    if (QHeaderView *header = headingsOf(view))
        new ColumnsInSight(view, header);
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
