/*
 * Builds the pick lists' shared parts and runs the pickers made from them. The PickList functions
 * make grids, buttons and search rows, and wire Enter, Down and double-click to the functions the
 * window passes in. Long lists are read in batches by row offset until a short batch ends them: a
 * RowsModel pulls its own through a batch source, while other views get a GridBatches object that
 * appends as the user scrolls. The ModFunc pickers chain two modal lists, patient first and then
 * that patient's requests or results, or ask before an exam is repeated.
 */
#include "Pickers.h"

#include "BusyCursor.h"
#include "ColorScheme.h"
#include "Departments.h"
#include "RadError.h"
#include "ReadableValues.h"
#include "Rows.h"
#include "RowsModel.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "UserAction.h"
#include "Vb.h"
#include "frmRequestFile.h"
#include "frmRequestMaster.h"
#include "frmResultsFile.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace {

// The batches of a grid or list of items not read yet: the next one is read when the user
// scrolls within a page of its end. It ends with the list (a short batch, or a database error, whose
// message is shown), and when the grid no longer holds the rows it appended: the list was
// cleared for another.
class GridBatches : public QObject
{
public:
    static constexpr const char *Name = "gridBatches";

    // Create it after the first batch is in the grid, because the row count taken here is what
    // readNext later compares against. `read` is the offset of the next batch. The grid is the
    // parent and deletes this object with itself.
    GridBatches(QAbstractItemView *grid, std::function<Rows(int offset)> batch,
        std::function<void(const Rows &)> append, int read)
        : QObject(grid)
        , m_grid(grid)
        , m_batch(std::move(batch))
        , m_append(std::move(append))
        , m_read(read)
        , m_shown(shownRows())
    {
        setObjectName(QLatin1String(Name));
        connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
            const QScrollBar *bar = m_grid->verticalScrollBar();
            // With a maximum of 500 and a page step of 20, reading starts once the bar reaches
            // 480.
            if (bar->value() >= bar->maximum() - bar->pageStep())
                readNext();
        });
    }

    static GridBatches *of(QAbstractItemView *grid)
    {
        for (QObject *child : grid->children()) {
            // The class has no Q_OBJECT macro, so qobject_cast cannot tell it apart; dynamic_cast
            // can.
            if (auto *batches = dynamic_cast<GridBatches *>(child))
                return batches;
        }
        return nullptr;
    }

    // Appends the next batch; false when the list has ended.
    bool readNext()
    {
        // Appending rows can move the scroll bar and call this again; m_reading turns that inner
        // call away, so no batch is read twice at the same offset.
        if (m_read < 0 || m_reading)
            return false;
        // A row count other than the one left by the last append means the grid was refilled or
        // cleared, and further rows would land in the wrong list.
        if (shownRows() != m_shown) {
            m_read = -1;
            return false;
        }
        m_reading = true;
        try {
            const Rows next = m_batch(m_read);
            // With batches of 100, a second batch of 40 ends the list. If the total is an exact
            // multiple, one more read returns no rows and ends it.
            m_read = next.count() < PickList::BatchRows ? -1 : m_read + next.count();
            if (!next.isEmpty())
                m_append(next);
            m_shown = shownRows();
        } catch (const RadError &e) {
            // Ended before the message is shown, since scrolling while the box is open would
            // otherwise start the failing read again.
            m_read = -1;
            m_reading = false;
            Ui::MsgBox(e.description(), Ui::Critical);
            return false;
        }
        m_reading = false;
        return m_read >= 0;
    }

private:
    int shownRows() const { return m_grid->model()->rowCount(); }

    QAbstractItemView *m_grid;
    std::function<Rows(int offset)> m_batch;
    std::function<void(const Rows &)> m_append;
    int m_read; // rows read so far; -1 once the list has ended
    int m_shown; // the grid's rows after the last append
    bool m_reading = false;
};

// Runs the choice when Enter is pressed in the grid.
class SearchKeys : public QObject
{
public:
    SearchKeys(QObject *parent, QTableView *grid, std::function<void()> search)
        : QObject(parent)
        , m_grid(grid)
        , m_search(std::move(search))
    {
    }

protected:
    // Watches the search box: Enter runs the search and Down moves into the grid at its first row.
    // Both are swallowed, so neither the box nor the dialog acts on them as well.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_search();
            return true;
        }
        if (key == Qt::Key_Down) {
            RowsView::setCurrentRow(m_grid, 0);
            if (m_grid->isVisible())
                m_grid->setFocus();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTableView *m_grid;
    std::function<void()> m_search;
};

// Installed on a grid, it turns Enter into the choice and swallows the key, so that the view does
// not handle it too. Other keys pass through.
class EnterChooses : public QObject
{
public:
    EnterChooses(QObject *parent, std::function<void()> choose)
        : QObject(parent)
        , m_choose(std::move(choose))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_choose();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_choose;
};

// The patient chosen in the request master list, or nothing when the list was closed.
bool pickPatient(frmRequestMaster &master)
{
    master.Form_Load();
    Ui::ShowModal(&master);
    return master.Valid;
}

// The first row's date column as the original showed a date in text, trimmed.
QString dateText(const Rows &rows, const QString &column)
{
    const QString stored = rows.text(0, column).trimmed();
    const QDateTime when = Vb::ParseIso(stored);
    // Text that does not parse as an ISO date is shown as stored rather than left blank in the
    // question.
    return when.isValid() ? Vb::FormatDateTimeText(when).trimmed() : stored;
}

// The call shared by the two repeat questions, which differ only in procedure and wording. Both
// take an empty answer to mean that there is nothing to ask.
Rows checkStation(const QString &procedure, const QString &registrationNumber, const QString &itemCode,
    const QString &departmentCode)
{
    return CurrentConnection().callProc(
        procedure, { registrationNumber.trimmed(), itemCode.trimmed(), departmentCode.trimmed() });
}

} // namespace

namespace ModFunc {

// Runs two modal lists in turn and answers the code picked in the second. Closing either one gives
// an empty string, which callers must take as no pick.
QString PickResultFile(const QString &searchText)
{
    frmRequestMaster master;
    // Set before pickPatient, which loads and shows the window.
    master.SearchCriteria = searchText;
    master.setWindowTitle(QString());
    if (!pickPatient(master))
        return {};
    frmResultsFile results;
    results.HospNum = master.ResultCode;
    results.PatientName = master.RecordName;
    results.RadCode = master.RadCode;
    results.FormTitle = QString();
    results.Form_Load();
    Ui::ShowModal(&results);
    return results.Valid ? results.ResultCode : QString();
}

QString PickRequest()
{
    frmRequestMaster master;
    if (!pickPatient(master))
        return {};
    frmRequestFile requests;
    requests.HospNum = master.ResultCode;
    requests.PatientName = master.RecordName;
    requests.Form_Load();
    Ui::ShowModal(&requests);
    return requests.Valid ? requests.ResultCode : QString();
}

// True means the user turned the repeat down, not that it was confirmed. False covers both no
// earlier request, where nothing is asked, and OK.
bool ConfirmRepeatNurseExam(
    const QString &registrationNumber, const QString &itemCode, const QString &departmentCode)
{
    const Rows found = checkStation(
        QStringLiteral("STATION..Nurse_CheckExamStatus"), registrationNumber, itemCode, departmentCode);
    if (found.isEmpty())
        return false;
    const QString question = QStringLiteral(" The Item is already requested at ")
        + dateText(found, QStringLiteral("RequestDate")) + QStringLiteral(". Do you want to proceed? ");
    return Ui::MsgBox(question, Ui::OKCancel, QStringLiteral("Message ")) == Ui::Cancel;
}

// The answer has the same sense as in ConfirmRepeatNurseExam: true when the user says No to
// repeating, false when there is nothing to repeat or the answer is Yes.
bool ConfirmRepeatPostedExam(
    const QString &registrationNumber, const QString &itemCode, const QString &departmentCode)
{
    const Rows found = checkStation(
        QStringLiteral("STATION..Nurse_CheckExam_Posted"), registrationNumber, itemCode, departmentCode);
    if (found.isEmpty())
        return false;
    const QString question = QStringLiteral("This Request has been PROCCESSED TODAY AT ")
        + dateText(found, QStringLiteral("processdate")) + QStringLiteral("! Do you wish to REPEAT it ?");
    return Ui::MsgBox(question, Ui::YesNo | Ui::Critical, QStringLiteral("Message ")) == Ui::No;
}

} // namespace ModFunc

namespace PickList {

QTableView *makeGrid(QWidget *window)
{
    return RowsView::make(QStringLiteral("grdList"), window);
}

QPushButton *makeButton(const QString &caption, const char *name)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(QLatin1String(name));
    // In a dialog a push button is auto-default and would be clicked by Enter; switching that off
    // leaves Enter to the key filters of the search box and the grid.
    button->setAutoDefault(false);
    return button;
}

void fill(QTableView *grid, const Rows &rows)
{
    RowsView::model(grid)->setRows(rows);
    RowsView::setCurrentRow(grid, 0);
}

void showInBatches(RowsModel *model, std::function<Rows(int offset)> batch, const Rows &first)
{
    model->setRows(first);
    // A short first batch is already the whole list, so no source is set for more.
    if (first.count() < BatchRows)
        return;
    // The next batch starts after the rows read so far.
    auto read = std::make_shared<int>(BatchRows);
    // The offset sits behind a shared pointer because std::function may copy the lambda; all
    // copies then advance the same offset. Once it is -1, every further call answers no rows
    // without asking the database.
    model->setBatchSource([batch = std::move(batch), read]() -> Rows {
        if (*read < 0)
            return {};
        try {
            const Rows next = batch(*read);
            *read = next.count() < BatchRows ? -1 : *read + next.count();
            return next;
        } catch (const RadError &e) {
            *read = -1;
            Ui::MsgBox(e.description(), Ui::Critical);
            return {};
        }
    });
}

void appendInBatches(QAbstractItemView *grid, std::function<Rows(int offset)> batch,
    std::function<void(const Rows &)> append, const Rows &first)
{
    // The reader of the previous list goes first, so that it cannot react to the scroll bar while
    // the new rows are appended. Deleting null is harmless when there was none.
    delete GridBatches::of(grid);
    if (!first.isEmpty())
        append(first);
    // Built only after the first append, so that its starting row count includes those rows, and
    // only when a full batch suggests there are more.
    if (first.count() >= BatchRows)
        new GridBatches(grid, std::move(batch), std::move(append), int(first.count()));
}

// Brings in the rest of the list at once, for work that needs all of its rows. It does nothing for
// a grid without a GridBatches, which includes grids filled through showInBatches.
void readRemainingBatches(QAbstractItemView *grid)
{
    GridBatches *batches = GridBatches::of(grid);
    if (!batches)
        return;
    BusyCursor busy;
    while (batches->readNext()) { }
    delete batches;
}

std::function<Rows(int offset)> procedureBatches(const QString &procedure, const QStringList &arguments)
{
    // The procedure must take the batch size and the offset as its last two arguments, in that
    // order. The connection is looked up again for each batch, not kept from the time this
    // function was called.
    return [procedure, arguments](int offset) {
        return CurrentConnection().callProc(
            procedure, arguments + QStringList { QString::number(BatchRows), QString::number(offset) });
    };
}

int fillInBatches(QTableView *grid, const QString &procedure, const QStringList &arguments, EmptyBatch empty)
{
    return fillInBatches(grid, CurrentConnection(), procedure, arguments, empty);
}

// Answers the number of rows in the first batch, not the total: 100 may stand for a longer list
// when batches hold 100.
int fillInBatches(QTableView *grid, const SqlConnection &connection, const QString &procedure,
    const QStringList &arguments, EmptyBatch empty)
{
    // The connection is captured by reference and used again whenever a later batch is read, so it
    // must outlive the grid's use of this list.
    const auto batch = [&connection, procedure, arguments](int offset) {
        return connection.callProc(
            procedure, arguments + QStringList { QString::number(BatchRows), QString::number(offset) });
    };
    const Rows first = batch(0);
    // With KeepWhenEmpty a search that finds nothing leaves the earlier rows and current row in
    // place; otherwise the grid is emptied.
    if (first.isEmpty() && empty == KeepWhenEmpty)
        return 0;
    showInBatches(RowsView::model(grid), batch, first);
    RowsView::setCurrentRow(grid, 0);
    return first.count();
}

// Widths are given per column from the left: 1500 twips become 100 pixels, while 0 or 1 hides the
// column. Columns past the end of the list are left as they are.
void setColumnWidths(QTableView *grid, const QList<int> &twips)
{
    constexpr int TwipsPerPixel = 15;
    for (int c = 0; c < twips.size(); ++c) {
        grid->setColumnHidden(c, twips.at(c) <= 1);
        if (twips.at(c) > 1)
            grid->setColumnWidth(c, twips.at(c) / TwipsPerPixel);
    }
}

// The band has no parent yet; the layout the caller adds it to takes it over, and the label goes
// with it.
Band makeBand(const QString &title)
{
    auto *band = new QFrame;
    band->setObjectName(QStringLiteral("Shape2"));
    // Without this a plain child widget does not paint the window colour of its palette, and the
    // grey would not show.
    band->setAutoFillBackground(true);
    QPalette grey = band->palette();
    grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    band->setPalette(grey);
    auto *label = new QLabel(title);
    label->setObjectName(QStringLiteral("Label6"));
    QPalette white = label->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(white);
    QFont bold = label->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 3);
    label->setFont(bold);
    auto *layout = new QHBoxLayout(band);
    layout->addStretch();
    layout->addWidget(label);
    return { band, label };
}

void applyColourScheme(QWidget *window, const Band &band)
{
    // With the scheme switched off the colours set by makeBand stay. A null window paints the band
    // alone.
    if (!ColorScheme::enabled())
        return;
    const ColorScheme scheme = ColorScheme::stored();
    if (window)
        ColorScheme::paintBackground(window, scheme.back);
    ColorScheme::paintBackground(band.band, scheme.band);
    ColorScheme::paintText(band.title, scheme.other);
}

void emphasizeCurrentCell(QTableView *grid)
{
    grid->setStyleSheet(QStringLiteral("QTableView::item:focus { background-color: palette(tooltip-base); "
                                       "color: palette(window-text); }"));
}

void upperCaseTyping(QLineEdit *box)
{
    // textEdited fires for typing but not for setText, so the correction below does not call this
    // again, and text set by code keeps its case.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString &typed) {
        const QString upper = typed.toUpper();
        if (upper == typed)
            return;
        // setText puts the cursor at the end; restoring it lets the user go on typing in the
        // middle of a word.
        const int at = box->cursorPosition();
        box->setText(upper);
        box->setCursorPosition(at);
    });
}

void onSearchKeys(QLineEdit *box, QTableView *grid, const std::function<void()> &search)
{
    box->installEventFilter(new SearchKeys(box, grid, UserAction::guarded(search)));
}

// The event filter belongs to the grid, while the double-click connection ends with whichever of
// grid and window goes first.
void onChoose(QTableView *grid, QWidget *window, const std::function<void()> &choose)
{
    QObject::connect(grid, &QTableView::doubleClicked, window, UserAction::guarded(choose));
    grid->installEventFilter(new EnterChooses(grid, UserAction::guarded(choose)));
}

SelectClose makeSelectClose(QWidget *window, QTableView *grid, const std::function<void()> &select,
    const std::function<void()> &close, const QString &closeCaption, const char *closeName)
{
    const SelectClose buttons { makeButton(QStringLiteral("&Select"), "cmdSelect"),
        makeButton(closeCaption, closeName) };
    QObject::connect(buttons.select, &QPushButton::clicked, window, UserAction::guarded(select));
    QObject::connect(buttons.close, &QPushButton::clicked, window, [close] { close(); });
    // A double-click or Enter bypasses the button, so its enabled state is tested here; disabling
    // Select therefore blocks every way of choosing.
    onChoose(grid, window, [button = buttons.select, select] {
        if (button->isEnabled())
            select();
    });
    return buttons;
}

PatientList makePatientList(QDialog *window, const QString &frameTitle, const std::function<void()> &select,
    const std::function<void()> &close)
{
    QTableView *grid = makeGrid(window);
    const auto [selectButton, closeButton] = makeSelectClose(window, grid, select, close);
    PatientList list { new QLabel(QStringLiteral("Patient's Name")), grid, selectButton };
    list.name->setObjectName(QStringLiteral("lblName"));
    // Replaces the name that makeGrid gave, so style rules and lookups by object name must use
    // this one.
    list.grid->setObjectName(QStringLiteral("grdTable"));
    // A patient's requests or results: the window grows to show the last column whole.
    Ui::keepColumnsInSight(list.grid);
    // Changing the flags hides a window that is already visible, so this belongs to construction,
    // before the window is shown.
    window->setWindowFlags(window->windowFlags() & ~Qt::WindowMinMaxButtonsHint);
    auto *layout = new QVBoxLayout(window);
    layout->addWidget(list.name);
    auto *frame = new QGroupBox(frameTitle);
    auto *inFrame = new QVBoxLayout(frame);
    inFrame->addWidget(list.grid);
    layout->addWidget(frame, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(list.select);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);
    window->resize(600, 400);
    return list;
}

// Lays out band, search row, grid and buttons from top to bottom. `load` runs on Enter in the
// search box and `select` on a choice in the grid; nothing is loaded here, so the window makes its
// own first read.
SearchList makeSearchList(QDialog *window, const SearchListLayout &layout, const std::function<void()> &load,
    const std::function<void()> &select, const std::function<void()> &close)
{
    QTableView *grid = RowsView::make(QStringLiteral("grdTable"), window);
    const SelectClose buttons = makeSelectClose(window, grid, select, close);
    // The two null members are the label and the check box. They stay null when the layout asks
    // for neither, so callers must test them before use.
    SearchList list { makeBand(layout.bandTitle), new QComboBox, new QLineEdit, nullptr, nullptr, grid,
        buttons.select, buttons.close, new QHBoxLayout };
    window->setWindowFlags(window->windowFlags() & ~Qt::WindowMinMaxButtonsHint);
    list.searchBy->setObjectName(QStringLiteral("cmbSearch"));
    list.searchBy->addItems(layout.searchBy);
    list.search->setObjectName(QStringLiteral("txtSearch"));

    auto *column = new QVBoxLayout(window);
    column->addWidget(list.band.band);
    auto *searchRow = new QHBoxLayout;
    if (layout.label != SearchListLayout::NoLabel) {
        list.label = new QLabel(QStringLiteral("Search"));
        list.label->setObjectName(QLatin1String(layout.labelName));
    }
    if (layout.label == SearchListLayout::LabelFirst)
        searchRow->addWidget(list.label);
    searchRow->addWidget(list.searchBy);
    if (layout.label == SearchListLayout::LabelAfterSearchBy)
        searchRow->addWidget(list.label);
    searchRow->addWidget(list.search, 1);
    if (!layout.currentCaption.isEmpty()) {
        list.current = new QCheckBox(layout.currentCaption);
        list.current->setObjectName(QStringLiteral("chkCurrent"));
        list.current->setChecked(true);
        searchRow->addWidget(list.current);
    }
    column->addLayout(searchRow);
    if (layout.gridFrame.isEmpty()) {
        column->addWidget(list.grid, 1);
    } else {
        auto *frame = new QGroupBox(layout.gridFrame);
        auto *inFrame = new QVBoxLayout(frame);
        inFrame->addWidget(list.grid);
        column->addWidget(frame, 1);
    }
    list.buttons->addStretch();
    list.buttons->addWidget(list.select);
    list.buttons->addWidget(list.close);
    // The button row is handed back as well, and from here on the window's layout owns it.
    column->addLayout(list.buttons);

    upperCaseTyping(list.search);
    onSearchKeys(list.search, list.grid, load);
    return list;
}

// The code is read from the model's first column, so it is found even when setColumnWidths has
// hidden that column. The result is empty when no row is current or the grid's model is not a
// RowsModel.
QString chosenCode(const QTableView *grid)
{
    const auto *model = qobject_cast<const RowsModel *>(grid->model());
    const int row = RowsView::currentRow(grid);
    if (!model || row < 0 || model->columnCount() == 0)
        return {};
    return model->index(row, 0).data().toString().trimmed();
}

} // namespace PickList
