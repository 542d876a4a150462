/*
 * Shows a section's pending ward requests in a grid and passes the chosen one to the in-patient or
 * out-patient request window, or cancels, recognizes or prints it. LoadPendingRequests reads
 * batches and appendLines puts them into the grid, whose hidden columns hold the rest of each
 * record. A click or an arrow key copies the row into the details labels; handing over, cancelling
 * and printing check those labels, so grdRequest_Click has to run before them. Form_Load starts a
 * showing and done ends it through Form_Unload. Section, site and options come from the shared G()
 * globals.
 */
#include "frmNursingRequest.h"

#include "ActivityLog.h"
#include "BusyCursor.h"
#include "ColorScheme.h"
#include "CurrentUser.h"
#include "DepartmentOptions.h"
#include "Departments.h"
#include "Globals.h"
#include "ListWindows.h"
#include "NamedControls.h"
#include "PatientChecks.h"
#include "Pickers.h"
#include "RadError.h"
#include "Report.h"
#include "ReportFiles.h"
#include "ReportProcedures.h"
#include "ReportState.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "WardLine.h"
#include "Windows.h"

#include <QApplication>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace C = WardColumn;

namespace {
const QString OpenText = QStringLiteral("Open Pending Request Form; ");
const QString CloseText = QStringLiteral("Close Pending Request Form; ");
const QString Radiology = QStringLiteral("RADIOLOGY");

// The shown columns and their widths in twips; every other column is hidden.
const QList<std::pair<int, int>> ShownWidths { { 0, 400 }, { 3, 1800 }, { 4, 1800 }, { 7, 3000 },
    { 22, 3000 }, { 26, 800 } };

// The headings an empty list shows over its shown columns, as a loaded list heads them.
QStringList emptyListHeadings()
{
    // Sized to the full column count, so that the shown columns keep the same positions as in a
    // loaded list and ShownWidths fits both.
    QStringList headings(C::Count);
    for (const auto &[col, heading] : { std::pair { 3, "LastName" }, std::pair { 4, "FirstName" },
             std::pair { 7, "Examination" }, std::pair { 22, "Remarks" }, std::pair { 26, "Station" } })
        headings[col] = QLatin1String(heading);
    return headings;
}

// The details panel: caption and field.
const QList<std::pair<const char *, const char *>> DetailFields { { "Patient Name", "lblPatientName" },
    { "Admission # ", "lblAdmNo" }, { "Hospital # ", "lblHospnum" }, { "Birthdate", "txtBdate" },
    { "Age", "lblAge" }, { "Procedure", "lblProcedure" }, { "Req. Remarks", "lblRemarks" },
    { "Reason", "lblReasonRequest" }, { "Chief Complaint", "lblChiefComplaint" },
    { "Brief History", "lblBriefHistory" }, { "Reference #", "lblRequestNum" },
    { "Request/Accession #", "lblFileNum" }, { "Room/Station", "lblRoom" }, { "Sex", "lblGender" },
    { "Date Requested", "txtRequestDate" }, { "Classification", "txtPxClassification" } };

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QLabel *legend(QWidget *parent, const char *name, const QColor &colour)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setFixedSize(16, 16);
    // A label does not paint its palette's Window colour unless it fills its own background;
    // without this the swatch would stay invisible.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, colour);
    l->setPalette(p);
    return l;
}

// The heading of the two panels about the patient's complaint.
QLabel *heading(QWidget *parent)
{
    auto *l = new QLabel(QStringLiteral("Patients Diagnosis and Chief Complaints"), parent);
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    return l;
}

// The reason the ward wrote on the line.
QString lineReason(const QString &admission, const QString &itemId)
{
    // The row is matched by section, patient number and item, not by request number, and the
    // reason comes from the first row. COALESCE turns a NULL reason into empty text, which
    // handOver then treats as missing.
    const Rows r = CurrentConnection().query(
        QStringLiteral("SELECT COALESCE(reason, '') AS Reason, COALESCE(Remarks, '') AS Remarks FROM "
                       "STATION.tbNurseCommunicationFile WHERE RevenueID = ? AND IDNum = ? AND ItemID = ?"),
        { G().gRevenueID, admission, itemId });
    return r.first(u"Reason");
}
} // namespace

frmNursingRequest::frmNursingRequest(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNursingRequest"));
    // Creates the widgets; the requests themselves are not read until Form_Load runs.
    build();
}

// The order of the calls is the order on screen, since each builder appends its part to the same
// layout.
void frmNursingRequest::build()
{
    auto *layout = new QVBoxLayout(this);
    buildBand(layout);
    buildList(layout);
    buildReasonFrames(layout);
    buildCommands(layout);
    buildDetails(layout);
    resize(900, 640);
}

void frmNursingRequest::buildBand(QVBoxLayout *layout)
{
    m_band = new QFrame(this);
    m_band->setObjectName(QStringLiteral("Shape2"));
    auto *bandLayout = new QVBoxLayout(m_band);
    m_title = DepartmentOptions::makeTitle(QStringLiteral("Pending Requests"), "lblTitle");
    bandLayout->addWidget(m_title);
    auto *options = new QHBoxLayout;
    // The callback's index counts from 1, which is why optDepartment_Click subtracts 1 to reach
    // the button.
    m_departments = DepartmentOptions::make(options, this, [this](int index) { optDepartment_Click(index); });
    bandLayout->addLayout(options);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Search Patient"), m_band));
    m_txtName = new QLineEdit(m_band);
    m_txtName->setObjectName(QStringLiteral("txtName"));
    m_txtName->setToolTip(QStringLiteral("LASTNAME, FIRSTNAME, MIDDLENAME"));
    // Lets eventFilter colour the box on focus and run the search on Enter.
    m_txtName->installEventFilter(this);
    search->addWidget(m_txtName, 1);
    auto *find = button(m_band, "cmdFind", QStringLiteral("&Find"));
    connect(find, &QPushButton::clicked, this, &frmNursingRequest::cmdFind_Click);
    search->addWidget(find);
    bandLayout->addLayout(search);
    layout->addWidget(m_band);
}

void frmNursingRequest::buildList(QVBoxLayout *layout)
{
    m_banner = new QLabel(QStringLiteral("Loading Requests... "), this);
    m_banner->setObjectName(QStringLiteral("cmdStop"));
    m_banner->setAlignment(Qt::AlignCenter);
    // Shown by LoadPendingRequests while the grid is hidden, so one takes the place of the other.
    m_banner->hide();
    layout->addWidget(m_banner);
    auto *hint = new QLabel(QStringLiteral("Double-click on the patient you want to process."), this);
    hint->setObjectName(QStringLiteral("lblInstruction"));
    hint->setStyleSheet(QStringLiteral("color: #0000C0;"));
    layout->addWidget(hint);

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("grdRequest"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    // The table's clicked signals do not report keyboard moves, so eventFilter handles the arrow
    // keys and Enter.
    m_grid->installEventFilter(this);
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) { grdRequest_Click(row); });
    // The first click of a double-click has already emitted cellClicked, so the details labels
    // that handOver checks are filled by now.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int, int) { handOver(); });
    // The table's own sorting stays off, and a click on a heading goes to SortGrid, which first
    // reads the batches still outstanding.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmNursingRequest::SortGrid);
    layoutColumns(emptyListHeadings());
    layout->addWidget(m_grid, 1);
}

void frmNursingRequest::buildReasonFrames(QVBoxLayout *layout)
{
    // The missing-reason frame and the chief-complaint panel, both hidden until needed.
    m_fraMsg = new QFrame(this);
    m_fraMsg->setObjectName(QStringLiteral("fraMsg"));
    m_fraMsg->setStyleSheet(QStringLiteral("QFrame#fraMsg { background: #FFFFC0; }"));
    auto *msg = new QVBoxLayout(m_fraMsg);
    msg->addWidget(heading(m_fraMsg));
    auto *msgText = new QLabel(QStringLiteral("No chief complaint or purpose of request is indicated.  "
                                              "Interpretations can be entered only after this information is "
                                              "provided in the request."),
        m_fraMsg);
    msgText->setObjectName(QStringLiteral("lblMsg"));
    msgText->setWordWrap(true);
    msg->addWidget(msgText);
    m_cmdOK = button(m_fraMsg, "cmdOK", QStringLiteral("OK"));
    connect(m_cmdOK, &QPushButton::clicked, this, &frmNursingRequest::cmdOK_Click);
    msg->addWidget(m_cmdOK, 0, Qt::AlignRight);
    m_fraMsg->hide();
    layout->addWidget(m_fraMsg);

    m_fraBriefHistory = new QFrame(this);
    m_fraBriefHistory->setObjectName(QStringLiteral("fraBriefHistory"));
    m_fraBriefHistory->setStyleSheet(QStringLiteral("QFrame#fraBriefHistory { background: #FFFFC0; }"));
    auto *brief = new QFormLayout(m_fraBriefHistory);
    brief->addRow(heading(m_fraBriefHistory));
    m_txtDiagnosis = new QLineEdit(m_fraBriefHistory);
    m_txtDiagnosis->setObjectName(QStringLiteral("txtDiagnosis"));
    brief->addRow(QStringLiteral("Admission Diagnosis : "), m_txtDiagnosis);
    m_txtComplaint = new QLineEdit(m_fraBriefHistory);
    m_txtComplaint->setObjectName(QStringLiteral("txtComplaint"));
    brief->addRow(QStringLiteral("Reason for the Imaging Request :  "), m_txtComplaint);
    auto *update = button(m_fraBriefHistory, "lblUpdateWoResult", QStringLiteral("Update"));
    update->setFlat(true);
    connect(update, &QPushButton::clicked, this, &frmNursingRequest::lblUpdateWoResult_Click);
    brief->addRow(update);
    m_fraBriefHistory->hide();
    layout->addWidget(m_fraBriefHistory);
}

void frmNursingRequest::buildCommands(QVBoxLayout *layout)
{
    auto *commands = new QFrame(this);
    commands->setObjectName(QStringLiteral("fraCommands"));
    auto *row = new QHBoxLayout(commands);
    // The swatches take their colours from the functions that colour the cells, so legend and rows
    // cannot drift apart.
    row->addWidget(legend(commands, "lblPrinted", WardLine::printedColour()));
    row->addWidget(new QLabel(QStringLiteral("PRINTED"), commands));
    row->addWidget(legend(commands, "lblStat", WardLine::statColour()));
    row->addWidget(new QLabel(QStringLiteral("STAT"), commands));
    row->addWidget(legend(commands, "lblConfined", WardLine::confinedColour()));
    row->addWidget(new QLabel(QStringLiteral("CONFINED PATIENTS"), commands));
    row->addStretch();
    m_cmdAccept = button(commands, "cmdAccept", QStringLiteral("Recognize Credit Memo"));
    // Appears when grdRequest_Click meets a line with item "00", and is hidden again by a click on
    // another kind of line.
    m_cmdAccept->hide();
    connect(m_cmdAccept, &QPushButton::clicked, this, &frmNursingRequest::cmdAccept_Click);
    auto *printList = button(commands, "cmdPrintPending", QStringLiteral("Print &List"));
    connect(printList, &QPushButton::clicked, this, &frmNursingRequest::cmdPrintPending_Click);
    auto *print = button(commands, "cmdPrint", QStringLiteral("P&rint Requestform"));
    connect(print, &QPushButton::clicked, this, &frmNursingRequest::cmdPrint_Click);
    m_cmdCancelRequest = button(commands, "cmdCancelRequest", QStringLiteral("Ca&ncel Request"));
    connect(m_cmdCancelRequest, &QPushButton::clicked, this, &frmNursingRequest::cmdCancelRequest_Click);
    m_cmdProcess = button(commands, "cmdProcess", QStringLiteral("&Process"));
    connect(m_cmdProcess, &QPushButton::clicked, this, &frmNursingRequest::cmdProcess_Click);
    auto *close = button(commands, "cmdClose", QStringLiteral("&Close"));
    connect(close, &QPushButton::clicked, this, &frmNursingRequest::cmdClose_Click);
    for (QPushButton *b : { m_cmdAccept, printList, print, m_cmdCancelRequest, m_cmdProcess, close }) {
        // Push buttons in a QDialog are auto-default, so Enter could press one of these, Cancel
        // Request among them. Turning it off leaves Enter to the event filter.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    layout->addWidget(commands);
}

void frmNursingRequest::buildDetails(QVBoxLayout *layout)
{
    auto *details = new QGroupBox(QStringLiteral("PATIENT INFORMATION"), this);
    details->setObjectName(QStringLiteral("frmICD"));
    auto *grid = new QGridLayout(details);
    // The values take the room; a caption keeps its distance from the value before it.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setHorizontalSpacing(12);
    int i = 0;
    // Places two caption and value pairs on each grid row: for i = 5 the row is 2, the caption
    // goes to column 2 and the value to column 3. The position in DetailFields is also the index
    // in m_details, so the list and the Detail enumerators must keep the same order.
    for (const auto &[caption, name] : DetailFields) {
        auto *value = new QLabel(details);
        value->setObjectName(QLatin1String(name));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_details[size_t(i)] = value;
        grid->addWidget(new QLabel(QLatin1String(caption), details), i / 2, (i % 2) * 2);
        // QByteArray compares the characters; a plain == on two char pointers would compare
        // addresses.
        if (QByteArray(name) == "lblAdmNo") {
            auto *both = new QHBoxLayout;
            both->addWidget(value);
            auto *er = new QLabel(details);
            er->setObjectName(QStringLiteral("lblERNum"));
            // The ER number has no caption of its own and follows the admission number in the same
            // cell, which is why grdRequest_Click puts " / " before it. Its slot lies outside the
            // positions used by DetailFields.
            m_details[ERNum] = er;
            both->addWidget(er, 1);
            grid->addLayout(both, i / 2, (i % 2) * 2 + 1);
        } else {
            grid->addWidget(value, i / 2, (i % 2) * 2 + 1);
        }
        ++i;
    }
    // Never shown: it keeps the clicked line's item code for the reason lookup in handOver.
    auto *itemId = new QLabel(details);
    itemId->setObjectName(QStringLiteral("lblItemID"));
    itemId->hide();
    m_details[ItemID] = itemId;
    layout->addWidget(details);
}

QString frmNursingRequest::detail(const char *name) const
{
    // Looks the label up by object name; an unknown name gives an empty text.
    const QLabel *l = controlNamed(m_details, QLatin1String(name));
    return l ? l->text() : QString();
}

QString frmNursingRequest::cell(int row, int column) const
{
    const QTableWidgetItem *item = m_grid->item(row, column);
    // A row of -1 or a cell without an item gives an empty text, so callers may pass selectedRow()
    // unchecked.
    return item ? item->text() : QString();
}

QStringList frmNursingRequest::line(int row) const
{
    QStringList values;
    // Runs to C::Count, whatever the grid's column count, so the result has a value for each
    // WardColumn position and indexing it with one stays in range.
    for (int col = 0; col < C::Count; ++col)
        values << cell(row, col);
    return values;
}

int frmNursingRequest::selectedRow() const
{
    const QList<QTableWidgetItem *> chosen = m_grid->selectedItems();
    // Selection is by whole rows and one at a time, so the first selected item already tells the
    // row; -1 means none.
    return chosen.isEmpty() ? -1 : chosen.first()->row();
}

void frmNursingRequest::Form_Load()
{
    // Rearms Form_Unload, so each showing of the window logs its own closing.
    m_unloaded = false;
    opening();
}

// Kept apart from Form_Load because cmdAccept_Click runs it again on a window that is already
// open.
void frmNursingRequest::opening()
{
    const Globals &g = G();
    clsFunction::Update_LogFile(g.gLogUserCode, OpenText);
    if (g.gColorScheme) {
        ColorScheme::paintBackground(
            m_band, ColorScheme::read(ColorScheme::BandKey, ColorScheme::DefaultBand));
        ColorScheme::paintText(m_title, ColorScheme::read(ColorScheme::OtherKey, ColorScheme::DefaultOther));
    }
    if (g.gUnifiedSections) {
        DepartmentOptions::fill(m_departments);
        const int position = DepartmentOptions::currentPosition(m_departments);
        // The position counts from 1, and a value below 1 selects nothing. A button that is
        // already checked is left alone; otherwise the click handler is called directly, so that
        // the section is switched along with the button.
        if (position >= 1 && !m_departments[position - 1]->isChecked()) {
            m_departments[position - 1]->setChecked(true);
            optDepartment_Click(position);
        }
    }
    if (G().gAutoLoadPendingRequest)
        LoadPendingRequests();
}

void frmNursingRequest::optDepartment_Click(int index)
{
    // When the switch is not made, list, title and focus stay as they are.
    if (!DepartmentOptions::switchTo(m_departments.at(index - 1)))
        return;
    if (G().gAutoLoadPendingRequest) {
        LoadPendingRequests();
    } else {
        // Without automatic loading the grid is emptied, or the previous section's requests would
        // stand under the new section's title. The headings remain, since clearContents leaves
        // them.
        m_grid->clearContents();
        m_grid->setRowCount(0);
    }
    setWindowTitle(G().gSectionName + QStringLiteral(" PENDING REQUESTS "));
    // During opening the window may not be on screen yet, and the focus is left alone then.
    if (isVisible())
        m_txtName->setFocus();
}

// Replaces the whole list with the requests of the current section that match the search text.
// Hiding the grid and showing it again lie outside the try block's reach, so an error cannot leave
// the banner standing in place of the list.
void frmNursingRequest::LoadPendingRequests()
{
    Globals &g = G();
    BusyCursor busy;
    g.gFromPendingList = QStringLiteral("1");
    m_grid->hide();
    m_banner->show();
    try {
        // Lets the banner be painted before the query blocks the event loop.
        QApplication::processEvents();
        // The first batch at once, the rest as the user scrolls to them.
        const auto batch
            = PickList::procedureBatches(QStringLiteral("RADIOLOGY..spRadio_NurseRequest_AllSecs"),
                { QStringLiteral("0"), g.gRevenueID, m_txtName->text() });
        // Read before the grid is touched: if this throws, the old lines are still there when the
        // grid is shown again.
        const Rows rows = batch(0);
        // With sorting on, a row could move while its cells are being filled, and the rest of its
        // texts would land in another line.
        m_grid->setSortingEnabled(false);
        // This removes the headings too, so both branches below have to call layoutColumns.
        m_grid->clear();
        m_grid->setRowCount(0);
        if (rows.isEmpty()) {
            layoutColumns(emptyListHeadings());
            // handOver tests this state, so Enter or a double-click on an empty list does nothing.
            m_grid->setEnabled(false);
        } else {
            QApplication::processEvents();
            // The empty heading in front is the marker column; it shifts the procedure's columns
            // by one, to where WardColumn expects them.
            layoutColumns(QStringList { QString() } + rows.columns());
            m_grid->setEnabled(true);
        }
        // The rows already read are passed along as the first batch; appendLines receives this one
        // and the later ones.
        PickList::appendInBatches(
            m_grid, batch, [this](const Rows &lines) { appendLines(lines); }, rows);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
    }
    m_grid->show();
    m_banner->hide();
}

void frmNursingRequest::appendLines(const Rows &lines)
{
    // Rows are added below the existing ones, and this index keeps the work, colouring included,
    // to the new batch.
    const int first = m_grid->rowCount();
    m_grid->setRowCount(first + int(lines.count()));
    for (int r = 0; r < lines.count(); ++r) {
        // The marker has no data but still needs an item, because colourRows uses the item of each
        // cell without a null test.
        m_grid->setItem(first + r, 0, new QTableWidgetItem);
        for (int col = 0; col < lines.columns().size(); ++col)
            m_grid->setItem(first + r, col + 1, new QTableWidgetItem(lines.text(r, col)));
        // The result rows have no marker column, so their index is one lower: the item code is
        // grid column 6 but result column 5. The exam cell is missing when the procedure returns
        // too few columns.
        if (QTableWidgetItem *exam = m_grid->item(first + r, C::Exam))
            exam->setText(WardLine::examination(lines.text(r, C::ItemID - 1), exam->text()));
    }
    colourRows(first);
}

void frmNursingRequest::layoutColumns(const QStringList &headings)
{
    // The columns must exist before the labels are set, since labels beyond the column count are
    // dropped.
    m_grid->setColumnCount(int(headings.size()));
    m_grid->setHorizontalHeaderLabels(headings);
    // Every column is hidden but those listed, which take their widths.
    for (int col = 0; col < m_grid->columnCount(); ++col) {
        const auto shown = std::find_if(ShownWidths.cbegin(), ShownWidths.cend(),
            [col](const std::pair<int, int> &w) { return w.first == col; });
        // Set for each column, shown or hidden, so that nothing lingers from an earlier layout.
        m_grid->setColumnHidden(col, shown == ShownWidths.cend());
        if (shown != ShownWidths.cend())
            m_grid->setColumnWidth(col, shown->second / 15);
    }
}

void frmNursingRequest::ChangeColorPrintedStatus()
{
    // Starts at row 0 and so repaints the whole list from the texts the grid holds now.
    colourRows(0);
}

void frmNursingRequest::colourRows(int from)
{
    for (int r = from; r < m_grid->rowCount(); ++r) {
        const QList<QColor> colours = WardLine::cellColours(line(r));
        // Bounded on both sides, as the procedure may return more or fewer columns than WardColumn
        // names.
        for (int col = 0; col < m_grid->columnCount() && col < colours.size(); ++col) {
            // An invalid colour means the cell keeps the grid's own background.
            if (colours.at(col).isValid())
                m_grid->item(r, col)->setBackground(colours.at(col));
        }
    }
}

void frmNursingRequest::cmdFind_Click()
{
    // Asks first only when the name is empty and automatic loading is off, because an empty name
    // reads the section's whole list.
    if (!m_txtName->text().isEmpty() || G().gAutoLoadPendingRequest) {
        LoadPendingRequests();
        return;
    }
    if (Ui::MsgBox(QStringLiteral("You want to load all pending requests?"), Ui::YesNo | Ui::Question,
            Ui::appTitle())
        == Ui::Yes)
        LoadPendingRequests();
    else
        m_txtName->setFocus();
}

void frmNursingRequest::clearDetails()
{
    for (QLabel *l : std::as_const(m_details)) {
        // The classification keeps its text here; grdRequest_Click overwrites it once the
        // patient's class has been read.
        if (l != m_details[PxClassification])
            l->clear();
    }
}

// Fills the details labels from the row and sets which commands apply to it. Called for mouse
// clicks and, through eventFilter, for the arrow keys.
void frmNursingRequest::grdRequest_Click(int row)
{
    if (row < 0 || row >= m_grid->rowCount())
        return;
    const auto set = [this](Detail field, const QString &text) { m_details[field]->setText(text); };
    clearDetails();
    // The labels stay empty for a line without a patient number. The empty request number then
    // stops handOver, cancelling and printing.
    if (cell(row, C::IdNum).isEmpty())
        return;
    set(PatientName,
        cell(row, C::LastName) + QStringLiteral(", ") + cell(row, C::FirstName) + QLatin1Char(' ')
            + cell(row, C::MiddleName));
    set(AdmNo, cell(row, C::IdNum));
    set(ERNum, cell(row, C::ERNum).isEmpty() ? QString() : QStringLiteral(" / ") + cell(row, C::ERNum));
    set(Hospnum, cell(row, C::HospNum));
    set(Bdate, WardLine::mdy(cell(row, C::Birth)));
    set(Age, cell(row, C::Age));
    set(Procedure, cell(row, C::Exam));
    set(Remarks, cell(row, C::Remarks));
    set(RequestNum, cell(row, C::RequestNum));
    set(FileNum, cell(row, C::FileNum));
    set(Room, cell(row, C::Room) + QStringLiteral(" / ") + cell(row, C::Station));
    set(Gender, cell(row, C::Sex));
    set(RequestDate, WardLine::mdy(cell(row, C::RequestDate)));
    set(ItemID, cell(row, C::ItemID));
    const bool creditMemo = cell(row, C::ItemID) == QLatin1String("00");
    m_cmdAccept->setVisible(creditMemo);
    // A credit memo is recognized, not processed. Disabling the button also blocks a double-click
    // and Enter, because handOver tests the button's state.
    m_cmdProcess->setEnabled(!creditMemo);
    const QString admission = m_details[AdmNo]->text();
    if (G().gSiteCode != QLatin1String("ROFA")) {
        try {
            const Rows d = CurrentConnection().callProc(
                QStringLiteral("Radiology..spRadio_GetPatientAdmissionDetails"), { admission });
            if (!d.isEmpty()) {
                set(ChiefComplaint, d.text(0, u"ChiefComplaint"));
                set(BriefHistory, d.text(0, u"BriefHistory"));
            }
        } catch (const RadError &) {
            // The complaint and history are a help, not a condition: the panel goes on without them.
        }
    }
    // Separate from the lookup above, so a failure there does not prevent the class and the reason
    // from being shown. Here an error is reported. Any class other than "P" reads as SERVICE.
    try {
        set(PxClassification,
            ModFunc::GetPatientClass(admission) == QLatin1String("P") ? QStringLiteral("PAY")
                                                                      : QStringLiteral("SERVICE"));
        set(ReasonRequest, lineReason(admission, m_details[ItemID]->text()));
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
    }
}

void frmNursingRequest::SortGrid(int column)
{
    // Every line is sorted, also those the user has not scrolled to yet.
    PickList::readRemainingBatches(m_grid);
    // With nothing selected selectedRow gives -1, so Process does nothing until the user picks a
    // line in the new order.
    m_grid->clearSelection();
    ModFunc::SortGrid2(qint16(column), m_grid);
}

void frmNursingRequest::cmdProcess_Click()
{
    handOver();
}

// The common way into a request window, used by the Process button, a double-click, Enter and the
// complaint update. It checks the line first and then picks the window by patient type.
void frmNursingRequest::handOver()
{
    const int row = selectedRow();
    // The enabled states matter because a double-click or Enter does not pass through the button,
    // which is disabled for credit memos and while the reason message is up.
    if (row < 0 || !m_cmdProcess->isEnabled() || !m_grid->isEnabled())
        return;
    try {
        if (m_details[RequestNum]->text().isEmpty()) {
            Ui::MsgBox(QStringLiteral("Reference number is missing."), Ui::Critical);
            return;
        }
        // Read again from the database instead of from the label, so a reason the ward has added
        // since the click counts.
        const QString reason = lineReason(m_details[AdmNo]->text(), m_details[ItemID]->text());
        // Blanks are trimmed and two characters are the minimum: "-" counts as missing, "CT"
        // passes. The rule applies just where gRequireNurseReason is on.
        if (G().gRequireNurseReason && reason.trimmed().size() < 2) {
            m_fraMsg->show();
            m_cmdOK->setFocus();
            // Keeps the user from going on with the line until cmdOK_Click enables the same three
            // widgets again.
            for (QWidget *w : std::initializer_list<QWidget *> { m_grid, m_cmdProcess, m_cmdCancelRequest })
                w->setEnabled(false);
            return;
        }
        // The first two characters of the request number: "AB1234" gives "AB". Set before the
        // request window opens.
        G().gRequestDepartment = cell(row, C::RequestNum).left(2);
        // Exactly "I" means in-patient; any other type, an empty one included, goes to the
        // out-patient window.
        if (cell(row, C::PatientType) == QLatin1String("I"))
            OpenInPatientEntry(line(row));
        else
            OpenOutPatientEntry(line(row));
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
    }
}

void frmNursingRequest::OpenInPatientEntry(const QStringList &line)
{
    const Rows room = CurrentConnection().query(
        QStringLiteral("SELECT RoomClassID FROM BUILD_FILE.tbCoRoom WHERE RoomID = ?"),
        { line.at(C::Room).trimmed() });
    // Built before the inbox closes, so an error in the lookups goes to handOver's message and
    // leaves the list open.
    const Windows::Properties handOver = WardLine::inPatientHandOver(line, room.first(u"RoomClassID"));
    // Closes the inbox, and logs that, before the request window opens; the new window therefore
    // gets the inbox's parent as its own parent.
    done(QDialog::Accepted);
    Windows::showModal(QStringLiteral("frmInPatient"), handOver, parentWidget());
}

void frmNursingRequest::OpenOutPatientEntry(const QStringList &line)
{
    // Same order as for in-patients: gather everything first, then close, then open. No room class
    // is needed here.
    const Windows::Properties handOver = WardLine::outPatientHandOver(line);
    done(QDialog::Accepted);
    Windows::showModal(QStringLiteral("frmOutPatient"), handOver, parentWidget());
}

void frmNursingRequest::cmdOK_Click()
{
    m_fraMsg->hide();
    // Undoes what handOver disabled. Process was enabled before that, or handOver would have
    // returned earlier, so this cannot release a credit memo.
    for (QWidget *w : std::initializer_list<QWidget *> { m_grid, m_cmdProcess, m_cmdCancelRequest })
        w->setEnabled(true);
}

void frmNursingRequest::cmdCancelRequest_Click()
{
    const int row = selectedRow();
    // Without a chosen line there is nothing to name in the question.
    if (row < 0 || m_details[RequestNum]->text().isEmpty()) {
        Ui::MsgBox(QStringLiteral("There is no Found Nurse Request/Reference Number."), Ui::Critical);
        return;
    }
    if (Ui::MsgBox(QStringLiteral("Do you want to cancel '") + cell(row, C::Exam)
                + QStringLiteral("' of patient '") + cell(row, C::FirstName) + QLatin1Char(' ')
                + cell(row, C::LastName) + QStringLiteral("?'"),
            Ui::YesNo | Ui::Question | 256, QStringLiteral("Request Form Validation"))
        != Ui::Yes)
        return;
    // The signed-in user's employee code, or the log user code when no user object is set.
    const QString employee = G().gCurrentUser ? G().gCurrentUser->employeecode() : G().gLogUserCode;
    // Both updates use these same three keys, so the line and its log-book entry cannot be
    // addressed differently.
    const QString idNum = cell(row, C::IdNum), itemId = cell(row, C::ItemID),
                  requestNum = cell(row, C::RequestNum);
    try {
        // The line and its log-book entry change together: a revocation half written would leave
        // the station's book saying the line is still waiting.
        const SqlConnection &c = CurrentConnection();
        // Both statements run inside one call so that they count as one change; an error in either
        // reaches the catch below.
        c.serialised([&] {
            c.execute(
                QStringLiteral("UPDATE STATION.tbNurseCommunicationFile SET Status = 'R', Revoke_UserID = ? "
                               "WHERE IdNum = ? AND ItemID = ? AND CAST(RequestNum AS TEXT) = ?"),
                { employee, idNum, itemId, requestNum });
            c.execute(QStringLiteral("UPDATE STATION.tbNurseLogBook SET ProcessBy = ? "
                                     "WHERE IdNum = ? AND ItemID = ? AND RequestNum = ?"),
                { employee, idNum, itemId, requestNum });
        });
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
        // Leaves before the success message and the reload, so the line stays in view and can be
        // tried again.
        return;
    }
    Ui::MsgBox(QStringLiteral("Nurse Request Cancelled."));
    LoadPendingRequests();
}

void frmNursingRequest::cmdAccept_Click()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    try {
        // The values are passed by position, so their order must match the procedure's parameters.
        CurrentConnection().callProc(QStringLiteral("RADIOLOGY..spRadio_InNurseUpdate"),
            { cell(row, C::HospNum), cell(row, C::IdNum), cell(row, C::ItemID), G().gRevenueID,
                cell(row, C::RequestNum) });
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
        return;
    }
    Ui::MsgBox(QStringLiteral("Credit memo is successfully recognized!"));
    // Runs the whole opening again, which reads the list anew when automatic loading is on.
    opening();
}

void frmNursingRequest::cmdPrint_Click()
{
    // May be -1 when nothing is selected; cell then gives empty texts, and the label test below
    // decides whether to go on.
    const int row = selectedRow();
    const QString requestNum = cell(row, C::RequestNum);
    const QString remarks = cell(row, C::Remarks);
    if (m_details[RequestNum]->text().isEmpty()) {
        Ui::MsgBox(QStringLiteral("There is no found Nurse Request/Reference Number."), Ui::Critical);
        return;
    }
    const Globals &g = G();
    try {
        clsFunction::Update_LogFile(g.gLogUserCode, QStringLiteral("Click Print Request Form; "));
        const SqlConnection &c = CurrentConnection();
        // MIN without grouping returns one value, NULL when no line matches. It fetches the number
        // in the column's own type, so the update below can compare it without a cast.
        const QVariant first
            = c.scalar(QStringLiteral("SELECT MIN(RequestNum) FROM STATION.tbNurseCommunicationFile "
                                      "WHERE CAST(RequestNum AS TEXT) = ?"),
                { m_details[RequestNum]->text() });
        if (first.isNull() || first.toString().isEmpty())
            throw RadError(QStringLiteral("No ward request line has the number ")
                + m_details[RequestNum]->text() + QLatin1Char('.'));
        // Marks each line that carries this request number, not just the selected one, and does so
        // before the report opens.
        c.execute(
            QStringLiteral("UPDATE STATION.tbNurseCommunicationFile SET Status = 'P' WHERE RequestNum = ?"),
            { first });
        // This site has its own slip, printed by PrintConsultationSlip, which reports its own
        // errors; other sites go on to the general report below.
        if (g.gSiteCode == QLatin1String("ROFA")) {
            PrintConsultationSlip(m_details[RequestNum]->text());
            return;
        }
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
        return;
    }
    ModFunc::OpenAndPreviewReport(Radiology,
        ReportFiles::templatePath(QStringLiteral("RadioConsultationByIdNum.rpt")),
        QStringLiteral("REQUESTFORM"), false,
        { g.gCompanyName, g.gCompanyAddress, g.gCompanyLine3, g.gRevenueID, requestNum, remarks });
}

void frmNursingRequest::PrintConsultationSlip(const QString &requestNum)
{
    const Globals &g = G();
    try {
        // This form is always the one in Reports: a customised copy does not replace it.
        gCurrentReport = Report::open(ReportFiles::templatePath(QStringLiteral("RadioConsultation.rpt")));
        // The tables must point to the Radiology database before the report is shown, or it would
        // read from where its template was made.
        for (ReportTable &table : gCurrentReport->Tables())
            ModFunc::RepointReportTable(table, Radiology);
        // The form's fields are matched by name; the request number's with or without its "@".
        for (ReportParameter &field : gCurrentReport->ParameterFields()) {
            // Upper case makes the match independent of how the template spells its names. A field
            // with any other name gets no value here.
            const QString name = field.Name().toUpper();
            if (name == QLatin1String("HOSPNAME"))
                field.AddCurrentValue(g.gCompanyName);
            else if (name == QLatin1String("HOSPADDRESS"))
                field.AddCurrentValue(g.gCompanyAddress);
            else if (name == QLatin1String("HOSPTITLE"))
                field.AddCurrentValue(g.gCompanyLine3);
            else if (name == QLatin1String("@REQUESTNUM") || name == QLatin1String("REQUESTNUM"))
                field.AddCurrentValue(requestNum.trimmed());
        }
        gReportOpened = true;
        ModFunc::ShowReport(false, QStringLiteral("Request Form "), false, 1, QString(), QString(), QString(),
            QString(), QString());
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
    }
    // Reached after success and failure alike, so the shared report does not outlive this call.
    gCurrentReport.reset();
}

void frmNursingRequest::cmdPrintPending_Click()
{
    // Uses the same leading "0" and section code as LoadPendingRequests but not the search text,
    // so the printed list is not narrowed by a typed name.
    ModFunc::OpenAndPreviewReport(Radiology, ReportFiles::templatePath(QStringLiteral("PrintAllPending.rpt")),
        QString(), false, { QStringLiteral("0"), G().gRevenueID });
}

void frmNursingRequest::lblUpdateWoResult_Click()
{
    const QString complaint = m_txtComplaint->text().trimmed();
    // The complaint is what is stored: an empty one would wipe the patient's recorded complaint.
    if (complaint.isEmpty()) {
        Ui::MsgBox(
            QStringLiteral("No Entry inputed for Patient's Admission Diagnosis and ChiefComplaint. These are "
                           "requirements for diagnostic findings of the radiologist. Please provide to "
                           "continue."));
        return;
    }
    const QString admission = m_details[AdmNo]->text();
    try {
        // The kind of number selects the table: "1234" updates the in-patient history, "1234A" the
        // out-patient one. The column is named differently in the two.
        CurrentConnection().execute(WardLine::isAdmission(admission)
                ? QStringLiteral(
                    "UPDATE PATIENT_DATA.tbPatientHistory SET ChiefComplaint = ? WHERE IDNum = ?")
                : QStringLiteral(
                    "UPDATE PATIENT_DATA.tbOutPatientHistory SET ChiefComplaints = ? WHERE IDNum = ?"),
            { complaint, admission });
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
        // On failure the panel stays open with the typed text, and the request is not handed over.
        return;
    }
    m_fraBriefHistory->hide();
    // Must come before handOver, which returns at once while Process is disabled.
    m_cmdProcess->setEnabled(true);
    m_cmdCancelRequest->setEnabled(true);
    handOver();
}

void frmNursingRequest::cmdClose_Click()
{
    done(QDialog::Rejected);
}

void frmNursingRequest::Form_Unload()
{
    // Keeps the closing from being logged twice within one showing; Form_Load resets the flag.
    if (m_unloaded)
        return;
    m_unloaded = true;
    clsFunction::Update_LogFile(G().gLogUserCode, CloseText);
}

// QDialog's accept, reject and window close all end here, so the closing is logged whichever way
// the window goes away.
void frmNursingRequest::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

bool frmNursingRequest::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_txtName) {
        if (event->type() == QEvent::FocusIn)
            m_txtName->setStyleSheet(QStringLiteral("background: #FFFFC0;"));
        else if (event->type() == QEvent::FocusOut)
            m_txtName->setStyleSheet(QStringLiteral("background: #FFFFFF;"));
        else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Return is the main key and Enter the keypad's. Returning true consumes the key;
            // otherwise the dialog could also press its default button.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                cmdFind_Click();
                return true;
            }
        }
    } else if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            handOver();
            return true;
        }
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // Up on row 0 gives -1 and is ignored; with no current row, Down gives 0 and picks the
            // first line.
            const int row = m_grid->currentRow() + (key == Qt::Key_Up ? -1 : 1);
            if (row >= 0 && row < m_grid->rowCount()) {
                m_grid->selectRow(row);
                // Moving by key does not emit cellClicked, so the details are refreshed here;
                // without this they would describe the previous line.
                grdRequest_Click(row);
            }
            // Consumed at the first and last row as well, so the table does not make a second move
            // of its own.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmNursingRequest::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        cmdClose_Click();
        // Returns because QDialog also closes on Escape and would reject the window a second time.
        return;
    }
    QDialog::keyPressEvent(event);
}
