/*
 * Feeds a table view from query rows that stay in the order they came, while a separate list of
 * row indexes decides which one is shown where. Sorting permutes only that list, so a shown row
 * must be translated before its data is read. A second list caches which data column each shown
 * column reads and is rebuilt whenever either side's columns change. Setting rows whole drops the
 * batch source, so a source is set after them. The view helpers apply widths and hidden flags
 * again on every model reset.
 */
#include "RowsModel.h"

#include "ShownDate.h"
#include "Vb.h"

#include <QHash>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

namespace {
// The heading a person reads over a column shown as it comes, in place of the stored name of the
// fields the lists share.
QString rowsModelHeading(const QString &field)
{
    // Keys must be lower case, since the field is lowered before the lookup; a field not listed is
    // its own heading.
    static const QHash<QString, QString> headings {
        { QStringLiteral("idnum"), QStringLiteral("Admission #") },
        { QStringLiteral("hospnum"), QStringLiteral("Hospital #") },
        { QStringLiteral("lastname"), QStringLiteral("Last Name") },
        { QStringLiteral("firstname"), QStringLiteral("First Name") },
        { QStringLiteral("middlename"), QStringLiteral("Middle Name") },
        { QStringLiteral("birthdate"), QStringLiteral("Birth Date") },
        { QStringLiteral("admdate"), QStringLiteral("Admission Date") },
        { QStringLiteral("billingdate"), QStringLiteral("Billing Date") },
        { QStringLiteral("filenum"), QStringLiteral("File #") },
        { QStringLiteral("requestnum"), QStringLiteral("Request #") },
        { QStringLiteral("roomid"), QStringLiteral("Room") },
        { QStringLiteral("transdate"), QStringLiteral("Date") },
    };
    return headings.value(field.toLower(), field);
}
} // namespace

RowsModel::RowsModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void RowsModel::setColumns(QList<Column> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    // Columns given here survive later setRows calls; only an empty list lets the rows supply
    // their own again.
    m_ownColumns = false;
    // The old sort column may mean another field now. The rows keep their present order until the
    // next sort.
    m_sortColumn = -1;
    m_markColumn = -1;
    m_fieldIndex.clear();
    for (int c = 0; c < m_columns.size(); ++c)
        m_fieldIndex.append(m_rows.columnIndex(m_columns.at(c).field));
    endResetModel();
}

void RowsModel::setRowColours(std::function<RowColours(const Rows &, int)> colours)
{
    beginResetModel();
    m_colours = std::move(colours);
    endResetModel();
}

void RowsModel::setRows(const Rows &rows)
{
    beginResetModel();
    m_rows = rows;
    m_next = {};
    m_exhausted = true;
    // Columns taken from earlier rows are replaced along with them, while columns set by the
    // caller stay.
    if (m_columns.isEmpty() || m_ownColumns) {
        m_columns.clear();
        for (const QString &name : rows.columns())
            m_columns.append({ name, QString(), {}, 0, false, Qt::AlignLeft | Qt::AlignVCenter });
        // Rows without columns leave this false, but the empty list still lets the next rows
        // supply them.
        m_ownColumns = !m_columns.isEmpty();
    }
    m_fieldIndex.clear();
    for (const Column &c : m_columns)
        m_fieldIndex.append(m_rows.columnIndex(c.field));
    m_order.clear();
    for (int r = 0; r < m_rows.count(); ++r)
        m_order.append(r);
    // The sort last asked for outlives a replacement of the rows.
    if (m_sortColumn >= 0)
        resort();
    endResetModel();
}

void RowsModel::appendRows(const Rows &batch)
{
    // With no columns held there is nothing to match the batch against, so it becomes the whole
    // list. setRows would drop the batch source, which is therefore put aside and restored for the
    // next fetch.
    if (m_rows.columns().isEmpty() && m_rows.isEmpty()) {
        const auto next = std::move(m_next);
        const bool exhausted = m_exhausted;
        setRows(batch);
        m_next = next;
        m_exhausted = exhausted;
        return;
    }
    if (batch.isEmpty())
        return;
    // The announced range is inclusive: with 100 rows held, a batch of 50 is announced as 100 to
    // 149.
    const int first = int(m_order.size());
    beginInsertRows({}, first, first + batch.count() - 1);
    const int base = m_rows.count();
    // Where each of the model's columns lies in the batch, looked up once for the whole batch.
    QList<int> from;
    for (const QString &name : m_rows.columns())
        from.append(batch.columnIndex(name));
    const QList<QVariantList> &data = batch.data();
    for (int r = 0; r < batch.count(); ++r) {
        QVariantList row;
        row.reserve(from.size());
        // Values are matched by column name, so the batch may order its columns differently; a
        // column it lacks gives a null value.
        for (const int c : std::as_const(from))
            row.append(c < 0 ? QVariant() : data.at(r).value(c));
        m_rows.append(std::move(row));
        m_order.append(base + r);
    }
    endInsertRows();
    // The batch is first inserted at the end, as announced to the view, and only then sorted in as
    // a separate layout change.
    if (m_sortColumn >= 0) {
        emit layoutAboutToBeChanged();
        resort();
        emit layoutChanged();
    }
}

void RowsModel::clear()
{
    beginResetModel();
    // Keeping the column names keeps the cached field indexes valid.
    m_rows = Rows(m_rows.columns());
    m_order.clear();
    m_next = {};
    m_exhausted = true;
    endResetModel();
}

void RowsModel::setBatchSource(std::function<Rows()> next)
{
    m_next = std::move(next);
    m_exhausted = !m_next;
}

bool RowsModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_exhausted;
}

void RowsModel::fetchMore(const QModelIndex &parent)
{
    // Also keeps an empty source from being called, which would throw.
    if (!canFetchMore(parent))
        return;
    const Rows batch = m_next();
    // Only an empty batch ends the fetching, not a short one; the source is then released with
    // whatever it captured.
    if (batch.isEmpty()) {
        m_exhausted = true;
        m_next = {};
        return;
    }
    appendRows(batch);
}

int RowsModel::sourceRow(int shownRow) const
{
    return shownRow >= 0 && shownRow < m_order.size() ? m_order.at(shownRow) : -1;
}

QString RowsModel::text(int shownRow, QStringView field) const
{
    // Any column of the rows can be read here, whether shown or not.
    const int row = sourceRow(shownRow);
    const int column = m_rows.columnIndex(field);
    return row < 0 || column < 0 ? QString() : m_rows.text(row, column);
}

int RowsModel::columnOf(QStringView field) const
{
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_columns.at(c).field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

int RowsModel::fieldIndex(int column) const
{
    return column >= 0 && column < m_fieldIndex.size() ? m_fieldIndex.at(column) : -1;
}

QString RowsModel::sortingText(int sourceRow, int column) const
{
    // A formatter wins over the field, so a formatted column sorts by the text it shows.
    const Column &c = m_columns.at(column);
    if (c.format)
        return c.format(m_rows, sourceRow);
    const int field = fieldIndex(column);
    return field < 0 ? QString() : m_rows.text(sourceRow, field);
}

QString RowsModel::shownText(int sourceRow, int column) const
{
    // A stored date shows in the windows' one form; it sorts by the stored value.
    return m_columns.at(column).format ? sortingText(sourceRow, column)
                                       : Vb::ShownDateTime(sortingText(sourceRow, column));
}

int RowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_order.size());
}

int RowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RowsModel::data(const QModelIndex &index, int role) const
{
    // The range is checked too, as an index kept from before a reset may point past the present
    // rows.
    if (!index.isValid() || index.row() >= m_order.size() || index.column() >= m_columns.size())
        return {};
    const int row = m_order.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return m_storedText ? Vb::FromBackQuote(shownText(row, index.column()))
                            : shownText(row, index.column());
    case ValueRole: {
        const int field = fieldIndex(index.column());
        // Gives the value unformatted and with its back-quotes; a column without a field in the
        // rows has none.
        return field < 0 ? QVariant() : m_rows.value(row, field);
    }
    case SourceRowRole:
        return row;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_columns.at(index.column()).alignment);
    case Qt::ForegroundRole:
    case Qt::BackgroundRole: {
        if (!m_colours)
            return {};
        // Runs for every cell and both colour roles at each repaint, so the function should be
        // quick.
        const RowColours colours = m_colours(m_rows, row);
        const QColor &colour = role == Qt::ForegroundRole ? colours.text : colours.back;
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    default:
        return {};
    }
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const Column &c = m_columns.at(section);
    // Only a null heading falls back to the field's; an empty but non-null one stays blank.
    const QString heading = c.heading.isNull() ? rowsModelHeading(c.field) : c.heading;
    return section == m_markColumn ? m_mark + heading : heading;
}

bool RowsModel::lessThan(const QString &a, const QString &b)
{
    // "9" comes before "10", and both before "A1". An empty text is no number, so blanks sort
    // among the texts, after the numbers when ascending.
    bool aNumber = false;
    bool bNumber = false;
    const double x = a.trimmed().toDouble(&aNumber);
    const double y = b.trimmed().toDouble(&bNumber);
    if (aNumber && bNumber)
        return x < y;
    if (aNumber != bNumber)
        return aNumber;
    return a < b;
}

void RowsModel::resort()
{
    const int column = m_sortColumn;
    const bool ascending = m_sortOrder == Qt::AscendingOrder;
    // The keys are built once per row, indexed by data row, so a formatter does not run again for
    // each comparison.
    QList<QString> keys(m_rows.count());
    for (int r = 0; r < m_rows.count(); ++r)
        keys[r] = sortingText(r, column);
    // Starts from the present order, so sorting by first name and then by last name leaves equal
    // last names ordered by first name. Descending swaps the arguments instead of reversing the
    // result, which keeps equal rows in order there too.
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        return ascending ? lessThan(keys.at(a), keys.at(b)) : lessThan(keys.at(b), keys.at(a));
    });
}

void RowsModel::sort(int column, Qt::SortOrder order)
{
    // An invalid column, such as -1, leaves the order as it is.
    if (column < 0 || column >= m_columns.size())
        return;
    emit layoutAboutToBeChanged();
    m_sortColumn = column;
    m_sortOrder = order;
    resort();
    emit layoutChanged();
}

void RowsModel::setHeadingMark(int column, const QString &mark)
{
    m_markColumn = column;
    m_mark = mark;
    // All headings are announced, because the mark also disappears from the column that had it
    // before.
    if (!m_columns.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
}

void RowsModel::applyLayout(QTableView *view) const
{
    for (int c = 0; c < m_columns.size(); ++c) {
        const Column &column = m_columns.at(c);
        view->setColumnHidden(c, column.hidden);
        if (column.widthTwips > 0)
            view->setColumnWidth(c, Vb::TwipsToPixels(column.widthTwips));
    }
}

namespace RowsView {

QTableView *make(const QString &objectName, QWidget *parent)
{
    auto *view = new QTableView(parent);
    view->setObjectName(objectName);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->hide();
    // Attaches the model at once, so setCurrentRow can rely on the view having one.
    model(view);
    return view;
}

// The view takes the columns' widths and hidden flags again whenever the list is replaced, as
// a reset of the model resets the view's columns.
RowsModel *model(QTableView *view)
{
    auto *m = qobject_cast<RowsModel *>(view->model());
    if (!m) {
        m = new RowsModel(view);
        view->setModel(m);
        // With the view as context, the connection ends when the view is destroyed.
        QObject::connect(m, &QAbstractItemModel::modelReset, view, [m, view] { m->applyLayout(view); });
    }
    return m;
}

int currentRow(const QTableView *view)
{
    const QModelIndex current = view->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void setCurrentRow(QTableView *view, int row, int column)
{
    // The row is a shown one, not a data row index; out of range, the current cell stays where it
    // is.
    if (row < 0 || row >= view->model()->rowCount())
        return;
    view->setCurrentIndex(view->model()->index(row, column));
}

} // namespace RowsView
