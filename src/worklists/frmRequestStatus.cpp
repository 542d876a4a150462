/*
 * Lists a section's requests for a date range and patient search, and lets the user print forms,
 * record procedure times and note why an examination has no result. LoadRequestStatus fills the
 * grid in batches, and the other actions read their data from grid cells through cell and state. A
 * click fills the details panel and remembers the row's reference and item for printing. The two
 * entry panels, for times and for the reason, keep their own copy of the line they were opened
 * for. In unified mode a department switch changes the globals that the queries and reports use,
 * then reloads the list.
 */
#include "frmRequestStatus.h"

#include "ActivityLog.h"
#include "BusyCursor.h"
#include "CodeSearchForm.h"
#include "ColorScheme.h"
#include "CurrentUser.h"
#include "DepartmentOptions.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "Globals.h"
#include "ListWindows.h"
#include "Pickers.h"
#include "RadError.h"
#include "ReadableValues.h"
#include "ReportFiles.h"
#include "ReportProcedures.h"
#include "ReportState.h"
#include "ServerDate.h"
#include "Settings.h"
#include "ShownDate.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "UserAction.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

const QString Radiology = QStringLiteral("RADIOLOGY");

// The widths of the shown columns in twips; every other column is hidden.
const QList<std::pair<int, int>> ShownWidths { { 0, 500 }, { 1, 1000 }, { 2, 1000 }, { 3, 3000 }, { 4, 1000 },
    { 5, 2500 }, { 6, 1500 }, { 13, 1350 }, { 14, 1350 } };

// Maps a request's state letter to its text colour: R is cancelled, X processed, Y a draft result
// and V a verified one. Another letter gives an invalid QColor, which appendLines takes as a sign
// to leave the default colour.
QColor stateColour(const QString &state)
{
    if (state == QLatin1String("R"))
        return QColor(0xFF, 0x00, 0x00);
    if (state == QLatin1String("X"))
        return QColor(0x00, 0x00, 0xFF);
    if (state == QLatin1String("Y"))
        return QColor(0xFF, 0x00, 0xFF);
    if (state == QLatin1String("V"))
        return QColor(0x00, 0xC0, 0x00);
    return {};
}

// The department number of the procedure-time rows of the seven sections, by section word;
// empty for another word.
QString procedureDepartment(const QString &sectionWord)
{
    static const QStringList words { QStringLiteral("CTSCAN"), QStringLiteral("XRAY"),
        QStringLiteral("ULTRA"), QStringLiteral("MRI"), QStringLiteral("MAMMO"), QStringLiteral("OBULTRA"),
        QStringLiteral("NUCLEAR") };
    // The number is the word's place in the list plus one, so the order of the list matters: " mri
    // " is trimmed and upper-cased, found at index 3 and gives "4".
    const qsizetype i = words.indexOf(sectionWord.trimmed().toUpper());
    return i < 0 ? QString() : QString::number(i + 1);
}

// The section's own request table, by section word.
QString sectionRequestTable(const QString &sectionWord)
{
    static const QList<std::pair<QString, QString>> tables { { QStringLiteral("XRAY"),
                                                                 QStringLiteral("tbXRRequest") },
        { QStringLiteral("CTSCAN"), QStringLiteral("tbCTRequest") },
        { QStringLiteral("ULTRA"), QStringLiteral("tbULRequest") },
        { QStringLiteral("MAMMO"), QStringLiteral("tbMammoMaster") },
        { QStringLiteral("MRI"), QStringLiteral("tbMRIRequest") },
        { QStringLiteral("OBULTRA"), QStringLiteral("tbOBULRequest") },
        { QStringLiteral("NUCLEAR"), QStringLiteral("tbNucMaster") } };
    // The result is put into the text of an UPDATE statement, where a table name cannot be a bound
    // value. It therefore has to come from this fixed list and never from the section word itself.
    for (const auto &[word, table] : tables) {
        if (word == sectionWord.trimmed().toUpper())
            return table;
    }
    return QStringLiteral("tbrequestmaster");
}

// Reads the leading "yyyy-MM-dd HH:mm:ss" and ignores fractions of a second. Empty or differently
// formed text gives an invalid QDateTime, which the caller must test for.
QDateTime statusStoredDateTime(const QString &text)
{
    return QDateTime::fromString(text.trimmed().left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QLabel *detail(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QLineEdit *readOnlyBox(QWidget *parent, const char *name)
{
    auto *b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(name));
    b->setReadOnly(true);
    return b;
}

// A flat push button styled as a hyperlink, so it keeps the clicked signal and keyboard handling
// of a button.
QPushButton *link(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setFlat(true);
    b->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    return b;
}

} // namespace

// Each build method appends its part to the same layout, so the order of the calls is the order on
// the screen, apart from buildMenu, which adds nothing to it. The loop over the push buttons has
// to come after all of them, or it would miss the buttons made later.
frmRequestStatus::frmRequestStatus(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRequestStatus"));
    setWindowTitle(QStringLiteral("Request Status"));
    auto *layout = new QVBoxLayout(this);
    buildSearch(layout);
    // The callback gets a position counted from 1, which optDepartment_Click converts to a list
    // index.
    m_departments = DepartmentOptions::make(layout, this, [this](int i) { optDepartment_Click(i); });
    buildGrid(layout);
    buildMenu();
    buildDetails(layout);
    buildDateTimeEntry(layout);
    buildNoResultFrame(layout);
    buildButtons(layout);
    // Enter in the search box loads the list once; no button takes it as well.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    resize(1000, 680);
}

void frmRequestStatus::buildSearch(QVBoxLayout *layout)
{
    auto *search = new QHBoxLayout;
    m_txtSearch = new QLineEdit(this);
    m_txtSearch->setObjectName(QStringLiteral("txtSearch"));
    m_txtSearch->setToolTip(QStringLiteral("LASTNAME, FIRSTNAME, MIDDLENAME"));
    // Enter starts the same load as the Search button; the m_loading flag in LoadRequestStatus
    // drops a second request while one is running.
    connect(m_txtSearch, &QLineEdit::returnPressed, this, &frmRequestStatus::LoadRequestStatus);
    m_dtStartDate = new QDateEdit(this);
    m_dtStartDate->setObjectName(QStringLiteral("dtStartDate"));
    m_DTEndDate = new QDateEdit(this);
    m_DTEndDate->setObjectName(QStringLiteral("DTEndDate"));
    for (QDateEdit *d : { m_dtStartDate, m_DTEndDate }) {
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
        d->setToolTip(QStringLiteral("Request Transaction Date"));
    }
    m_Command1 = new QPushButton(QStringLiteral("Search"), this);
    m_Command1->setObjectName(QStringLiteral("Command1"));
    m_Command1->setToolTip(QStringLiteral("Search"));
    m_CmdToday = new QPushButton(QStringLiteral("TODAY"), this);
    m_CmdToday->setObjectName(QStringLiteral("CmdToday"));
    m_cmdYesterday = new QPushButton(QStringLiteral("YESTERDAY"), this);
    m_cmdYesterday->setObjectName(QStringLiteral("cmdYesterday"));
    m_chkAllDates = new QCheckBox(QStringLiteral("All Dates"), this);
    m_chkAllDates->setObjectName(QStringLiteral("chkAllDates"));
    // The check box is never laid out or shown. Form_Load sets it from a stored setting, and the
    // same setting decides whether the search controls are enabled.
    m_chkAllDates->hide();
    search->addWidget(new QLabel(QStringLiteral("Search Patient"), this));
    search->addWidget(m_txtSearch, 1);
    search->addWidget(new QLabel(QStringLiteral("Date Range"), this));
    search->addWidget(m_dtStartDate);
    search->addWidget(new QLabel(QStringLiteral("to"), this));
    search->addWidget(m_DTEndDate);
    search->addWidget(m_Command1);
    search->addWidget(m_CmdToday);
    search->addWidget(m_cmdYesterday);
    layout->addLayout(search);
    // The BusyCursor object lives until the lambda returns, which is exactly as long as the load
    // takes.
    connect(m_Command1, &QPushButton::clicked, this, UserAction::guarded([this] {
        BusyCursor busy;
        LoadRequestStatus();
    }));
    connect(m_CmdToday, &QPushButton::clicked, this, &frmRequestStatus::CmdToday_Click);
    connect(m_cmdYesterday, &QPushButton::clicked, this, &frmRequestStatus::cmdYesterday_Click);
}

void frmRequestStatus::buildGrid(QVBoxLayout *layout)
{
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("grdRequest"));
    Ui::keepColumnsInSight(m_grid);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // With this policy Qt emits customContextMenuRequested instead of handling the menu itself;
    // the handler below decides whether a menu appears.
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->verticalHeader()->hide();
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) { grdRequest_Click(row); });
    // Handles moves by keyboard. A move within one row is ignored, and so is the row -1 that comes
    // when the grid is emptied. While a mouse button is down nothing happens here, because
    // grdRequest_Click does the work for a click.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        // Keys move the panel along without forgetting the row last clicked.
        if (row >= 0 && row != previous && QApplication::mouseButtons() == Qt::NoButton) {
            fillDetails(row);
            m_cmdPrint->setEnabled(state(row) != QLatin1String("R"));
        }
    });
    // The first click of the pair has already made the row current, and PrintChargeSlip works on
    // the current row.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int, int) { PrintChargeSlip(); });
    // The point is in viewport coordinates, which is why rowAt can use it directly and the popup
    // maps it through the viewport. Below the last row rowAt gives -1 and no menu opens.
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        const int row = m_grid->rowAt(at.y());
        if (row >= 0 && grdRequest_MouseDown(row))
            m_menu->popup(m_grid->viewport()->mapToGlobal(at));
    });
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Every request is sorted, also those the user has not scrolled to yet.
        PickList::readRemainingBatches(m_grid);
        // A second click on a column sorted ascending turns it to descending; any other click
        // sorts ascending. Each load resets the indicator to column -1, so the first click after a
        // load sorts ascending.
        const Qt::SortOrder order = m_grid->horizontalHeader()->sortIndicatorSection() == column
                && m_grid->horizontalHeader()->sortIndicatorOrder() == Qt::AscendingOrder
            ? Qt::DescendingOrder
            : Qt::AscendingOrder;
        m_grid->sortItems(column, order);
        m_grid->horizontalHeader()->setSortIndicator(column, order);
    });
    layout->addWidget(m_grid, 1);
}

// The entries use the same handlers as the buttons and the double click. Whether the menu opens,
// and whether it offers the charge slip, is settled by grdRequest_MouseDown just before the popup.
void frmRequestStatus::buildMenu()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("mnuFile"));
    m_mnuRequestFormPrinting = m_menu->addAction(QStringLiteral("Request Form Printing"));
    m_mnuRequestFormPrinting->setObjectName(QStringLiteral("mnuRequestFormPrinting"));
    m_mnuChargeslipPrinting = m_menu->addAction(QStringLiteral("Chargeslip Printing"));
    m_mnuChargeslipPrinting->setObjectName(QStringLiteral("mnuChargeslipPrinting"));
    m_mnuDateandTime = m_menu->addAction(QStringLiteral("Entry of Date and time performed the procedure"));
    m_mnuDateandTime->setObjectName(QStringLiteral("mnuDateandTime"));
    connect(m_mnuRequestFormPrinting, &QAction::triggered, this, &frmRequestStatus::cmdPrint_Click);
    connect(m_mnuChargeslipPrinting, &QAction::triggered, this, &frmRequestStatus::PrintChargeSlip);
    connect(m_mnuDateandTime, &QAction::triggered, this, &frmRequestStatus::mnuDateandTime_Click);
}

void frmRequestStatus::buildDetails(QVBoxLayout *layout)
{
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("frmICD"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(panel);
    m_lblRequestNum = detail(panel, "lblRequestNum");
    m_lblPatientName = detail(panel, "lblPatientName");
    m_lblAdmNo = detail(panel, "lblAdmNo");
    m_lblHospnum = detail(panel, "lblHospnum");
    m_lblProcedure = detail(panel, "lblProcedure");
    m_lblRoom = detail(panel, "lblRoom");
    m_txtBdate = detail(panel, "txtBdate");
    m_lblAge = detail(panel, "lblAge");
    m_lblGender = detail(panel, "lblGender");
    m_lblDoctor = detail(panel, "lblDoctor");
    const QList<std::pair<QString, QLabel *>> fields { { QStringLiteral("Request No. :"), m_lblRequestNum },
        { QStringLiteral("Patient Name"), m_lblPatientName }, { QStringLiteral("Admission # "), m_lblAdmNo },
        { QStringLiteral("Hospital # "), m_lblHospnum }, { QStringLiteral("Procedure"), m_lblProcedure },
        { QStringLiteral("Room"), m_lblRoom }, { QStringLiteral("Birthdate"), m_txtBdate },
        { QStringLiteral("Age"), m_lblAge }, { QStringLiteral("Sex"), m_lblGender },
        { QStringLiteral("Doctor"), m_lblDoctor } };
    for (int i = 0; i < fields.size(); ++i) {
        // Two fields go on each grid row, each as a caption and a value. Field 3 lands on row 1
        // with its caption in column 2 and its value in column 3. The ten fields fill rows 0 to 4,
        // so the links go on row 5; more fields would need them moved down.
        grid->addWidget(new QLabel(fields[i].first, panel), i / 2, (i % 2) * 2);
        grid->addWidget(fields[i].second, i / 2, (i % 2) * 2 + 1);
    }
    auto *lblNoResult = link(panel, "lblNoResult", QStringLiteral("Edit w/o Result"));
    auto *lblOpenAddInfo = link(panel, "lblOpenAddInfo", QStringLiteral("Additional Diagnosis"));
    lblOpenAddInfo->hide();
    connect(lblNoResult, &QPushButton::clicked, this, &frmRequestStatus::lblNoResult_Click);
    grid->addWidget(lblNoResult, 5, 0);
    grid->addWidget(lblOpenAddInfo, 5, 1);
    layout->addWidget(panel);
}

// Builds the panel for the start and end of a procedure, hidden until mnuDateandTime_Click fills
// and shows it. The "report" editors hold the end time and the "begin" editors the start time.
void frmRequestStatus::buildDateTimeEntry(QVBoxLayout *layout)
{
    m_frmDatetime = new QFrame(this);
    m_frmDatetime->setObjectName(QStringLiteral("frmDatetime"));
    m_frmDatetime->setFrameShape(QFrame::Box);
    auto *times = new QGridLayout(m_frmDatetime);
    times->addWidget(new QLabel(QStringLiteral("Entry of Date and Time"), m_frmDatetime), 0, 0, 1, 3);
    m_dtBeginDate = new QDateEdit(m_frmDatetime);
    m_dtBeginDate->setObjectName(QStringLiteral("dtBeginDate"));
    m_dtBeginTime = new QTimeEdit(m_frmDatetime);
    m_dtBeginTime->setObjectName(QStringLiteral("dtBeginTime"));
    m_dtReportDate = new QDateEdit(m_frmDatetime);
    m_dtReportDate->setObjectName(QStringLiteral("dtReportDate"));
    m_dtReportTime = new QTimeEdit(m_frmDatetime);
    m_dtReportTime->setObjectName(QStringLiteral("dtReportTime"));
    for (QDateEdit *d : { m_dtBeginDate, m_dtReportDate })
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    for (QTimeEdit *t : { m_dtBeginTime, m_dtReportTime })
        t->setDisplayFormat(QStringLiteral("hh:mm AP"));
    times->addWidget(new QLabel(QStringLiteral("Start Time"), m_frmDatetime), 1, 0);
    times->addWidget(m_dtBeginDate, 1, 1);
    times->addWidget(m_dtBeginTime, 1, 2);
    times->addWidget(new QLabel(QStringLiteral("End Time"), m_frmDatetime), 2, 0);
    times->addWidget(m_dtReportDate, 2, 1);
    times->addWidget(m_dtReportTime, 2, 2);
    auto *cmdOk = new QPushButton(QStringLiteral("Save"), m_frmDatetime);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    auto *cmdCancel = new QPushButton(QStringLiteral("Cancel"), m_frmDatetime);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    times->addWidget(cmdOk, 3, 1);
    times->addWidget(cmdCancel, 3, 2);
    connect(cmdOk, &QPushButton::clicked, this, &frmRequestStatus::cmdOk_Click);
    // Cancel only hides the panel. The next opening sets the request, patient and times again.
    connect(cmdCancel, &QPushButton::clicked, m_frmDatetime, &QWidget::hide);
    m_frmDatetime->hide();
    layout->addWidget(m_frmDatetime);
}

// Builds the hidden panel for the reason an examination has no result. Its read-only boxes are
// more than display: lblUpdateWoResult_Click takes the reference number back from m_txtRefNum, so
// that box must hold the unchanged cell text.
void frmRequestStatus::buildNoResultFrame(QVBoxLayout *layout)
{
    m_fraNoResult = new QFrame(this);
    m_fraNoResult->setObjectName(QStringLiteral("fraNoResult"));
    m_fraNoResult->setFrameShape(QFrame::Box);
    auto *reason = new QFormLayout(m_fraNoResult);
    reason->addRow(new QLabel(QStringLiteral("Examinations Without Result"), m_fraNoResult));
    m_txtPatientName = readOnlyBox(m_fraNoResult, "txtPatientName");
    m_txtAdmNum = readOnlyBox(m_fraNoResult, "txtAdmNum");
    m_txtHospNum = readOnlyBox(m_fraNoResult, "txtHospNum");
    m_txtProcedure = readOnlyBox(m_fraNoResult, "txtProcedure");
    m_txtRoom = readOnlyBox(m_fraNoResult, "txtRoom");
    m_txtRefNum = readOnlyBox(m_fraNoResult, "txtRefNum");
    m_txtCancelReason = new QPlainTextEdit(m_fraNoResult);
    m_txtCancelReason->setObjectName(QStringLiteral("txtCancelReason"));
    reason->addRow(QStringLiteral("Patient Name"), m_txtPatientName);
    reason->addRow(QStringLiteral("Admission #"), m_txtAdmNum);
    reason->addRow(QStringLiteral("Hospital #"), m_txtHospNum);
    reason->addRow(QStringLiteral("Procedure"), m_txtProcedure);
    reason->addRow(QStringLiteral("Room"), m_txtRoom);
    reason->addRow(QStringLiteral("Slip #"), m_txtRefNum);
    reason->addRow(QStringLiteral("Reason : "), m_txtCancelReason);
    auto *links = new QHBoxLayout;
    auto *update = link(m_fraNoResult, "lblUpdateWoResult", QStringLiteral("Update"));
    auto *cancel = link(m_fraNoResult, "lblCancelNoResult", QStringLiteral("Cancel"));
    links->addWidget(update);
    links->addWidget(cancel);
    reason->addRow(links);
    connect(update, &QPushButton::clicked, this, &frmRequestStatus::lblUpdateWoResult_Click);
    connect(cancel, &QPushButton::clicked, this, &frmRequestStatus::lblCancelNoResult_Click);
    m_fraNoResult->hide();
    layout->addWidget(m_fraNoResult);
}

void frmRequestStatus::buildButtons(QVBoxLayout *layout)
{
    auto *bottom = new QHBoxLayout;
    m_cmdPrint = new QPushButton(QStringLiteral("Print Request"), this);
    m_cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    m_CmdTime = new QPushButton(QStringLiteral("Edit Time of Procedure done"), this);
    m_CmdTime->setObjectName(QStringLiteral("CmdTime"));
    auto *cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Both buttons share their handlers with the context menu, so a change to either handler
    // affects both ways in.
    connect(m_cmdPrint, &QPushButton::clicked, this, &frmRequestStatus::cmdPrint_Click);
    connect(m_CmdTime, &QPushButton::clicked, this, &frmRequestStatus::mnuDateandTime_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    for (const auto &[caption, colour] :
        { std::pair { "Cancelled", "#FF0000" }, std::pair { "Processed", "#0000FF" },
            std::pair { "Draft Results", "#FF00FF" }, std::pair { "Verified Results", "#004000" } }) {
        auto *legend = new QLabel(QLatin1String(caption), this);
        legend->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
        bottom->addWidget(legend);
    }
    bottom->addStretch();
    bottom->addWidget(m_cmdPrint);
    bottom->addWidget(m_CmdTime);
    bottom->addWidget(cmdClose);
    layout->addLayout(bottom);
}

// Gives an empty string for a negative row or a cell without an item, so callers can compare and
// trim the result without testing for null.
QString frmRequestStatus::cell(int row, int column) const
{
    const QTableWidgetItem *item = row >= 0 ? m_grid->item(row, column) : nullptr;
    return item ? item->text() : QString();
}

// Trimmed, so a letter padded with blanks by the database still equals the plain "R" or "Y" it is
// compared with.
QString frmRequestStatus::state(int row) const
{
    return cell(row, State).trimmed();
}

void frmRequestStatus::setDates(const QDate &date)
{
    m_dtStartDate->setDate(date);
    m_DTEndDate->setDate(date);
}

// Sets the dates before the first load, because LoadRequestStatus reads its range from the two
// date editors.
void frmRequestStatus::Form_Load()
{
    const Globals &g = G();
    if (g.gColorScheme)
        ColorScheme::paintBackground(this, ColorScheme::stored().back);
    try {
        setDates(StoredProcs::GetServerDate().date());
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
        // Without the server's date the list still opens, on the workstation's own date.
        setDates(QDate::currentDate());
    }
    if (g.gUnifiedSections) {
        // A non-zero position goes to optDepartment_Click, which loads the list itself after a
        // switch. The direct calls below cover the cases where no department is checked or the
        // sections are not unified, so the list is not loaded twice.
        if (const int position = DepartmentOptions::fillAndCheckCurrent(m_departments))
            optDepartment_Click(position);
        else {
            LoadRequestStatus();
        }
    } else {
        LoadRequestStatus();
    }
    const bool allDates
        = Settings::GetSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("REQUESTSTATUS"),
              QStringLiteral("SEARCHALL"), QStringLiteral("0"))
        == QLatin1String("1");
    m_chkAllDates->setChecked(allDates);
    // This must follow the load, since LoadRequestStatus enables the Search button when it ends
    // and would undo the setting.
    for (QWidget *w : std::initializer_list<QWidget *> {
             m_txtSearch, m_dtStartDate, m_DTEndDate, m_Command1, m_cmdYesterday, m_CmdToday })
        w->setEnabled(!allDates);
}

// Reloads the grid for the current section, dates and search text, replacing all rows. The number
// and names of the columns come from the procedure's result, while the column constants used
// elsewhere assume a fixed order, so a change to the procedure's columns must be matched in those
// constants and in ShownWidths.
void frmRequestStatus::LoadRequestStatus()
{
    // A load asked for while another is running is dropped, not queued.
    if (m_loading)
        return;
    m_loading = true;
    m_Command1->setEnabled(false);
    m_grid->hide();
    Globals &g = G();
    clsFunction::Update_LogFile(g.gLogUserCode, QStringLiteral("Open Pending Request Form; "));
    g.gFromPendingList = QStringLiteral("1");
    try {
        // The first batch at once, the rest as the user scrolls to them.
        const auto batch = PickList::procedureBatches(QStringLiteral("RADIOLOGY..spRadio_RequestStatus"),
            { g.gSectionGType, m_dtStartDate->date().toString(QStringLiteral("MM/dd/yyyy")),
                m_DTEndDate->date().toString(QStringLiteral("MM/dd/yyyy")), m_txtSearch->text() });
        // Read before the grid is cleared, because the column count and headings are taken from
        // this first result.
        const Rows rows = batch(0);
        // With sorting on, QTableWidget may move a row as soon as an item is set, and the
        // remaining cells would land in the wrong row.
        m_grid->setSortingEnabled(false);
        m_grid->clear();
        m_grid->setRowCount(0);
        // Grid column 0 is an extra, untitled column, so result column n is shown in grid column n
        // + 1. The column constants count in grid columns.
        m_grid->setColumnCount(int(rows.columns().size()) + 1);
        m_grid->setHorizontalHeaderLabels(QStringList { QString() } + rows.columns());
        // Section -1 takes the sort arrow away, since new rows come in the procedure's order.
        m_grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        // The rows already read are handed over together with the batch function and the routine
        // that appends further lines.
        PickList::appendInBatches(
            m_grid, batch, [this](const Rows &lines) { appendLines(lines); }, rows);
        // With no rows there is nothing to print or time. The three actions come back when
        // grdRequest_Click selects a row that is not cancelled.
        if (rows.isEmpty()) {
            m_cmdPrint->setEnabled(false);
            m_CmdTime->setEnabled(false);
            m_mnuDateandTime->setEnabled(false);
        }
        m_grid->setEnabled(!rows.isEmpty());
        // All columns are hidden first and the listed ones shown again, so a column added to the
        // result stays out of sight, yet cell can still read it.
        for (int col = 0; col < m_grid->columnCount(); ++col)
            m_grid->setColumnHidden(col, true);
        for (const auto &[col, twips] : ShownWidths) {
            if (col < m_grid->columnCount()) {
                m_grid->setColumnHidden(col, false);
                // At 96 dots per inch a pixel is 15 twips: 3000 becomes 200 pixels and 500 becomes
                // 33, the fraction being dropped.
                m_grid->setColumnWidth(col, twips / 15);
            }
        }
        m_grid->show();
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::OKOnly, QString());
    }
    // Runs after a RadError too, since the handler above does not return. If m_loading stayed
    // true, every later load would be dropped.
    m_Command1->setEnabled(true);
    m_loading = false;
}

// Adds one batch below the rows already present: with 50 rows in the grid, 25 new lines fill rows
// 50 to 74. It must not clear or reorder anything, as it is called again for later batches.
void frmRequestStatus::appendLines(const Rows &lines)
{
    const int first = m_grid->rowCount();
    m_grid->setRowCount(first + int(lines.count()));
    for (int r = 0; r < lines.count(); ++r) {
        // State is a grid column and the result has no extra first column, hence the minus one.
        // The colour is worked out once and used for the whole row.
        const QColor colour = stateColour(lines.text(r, State - 1).trimmed());
        for (int col = 0; col < lines.columns().size(); ++col) {
            const QString value = lines.text(r, col);
            const bool date = col + 1 == TransDate || col + 1 == BirthDate;
            // The two date columns get their item from DateCell, the others a plain text item.
            // setItem passes ownership to the table, which deletes the items when it is cleared.
            QTableWidgetItem *item = date ? ModFunc::DateCell(value) : new QTableWidgetItem(value);
            if (colour.isValid())
                item->setForeground(colour);
            m_grid->setItem(first + r, col + 1, item);
        }
    }
}

// Sets both ends of the range to the server's current date and reloads. If the date cannot be
// read, the range and the list stay as they are.
void frmRequestStatus::CmdToday_Click()
{
    try {
        setDates(StoredProcs::GetServerDate().date());
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
        return;
    }
    LoadRequestStatus();
}

void frmRequestStatus::cmdYesterday_Click()
{
    try {
        // Counted back from the server's date, not the workstation's; addDays crosses month and
        // year ends, so 1 January gives 31 December.
        setDates(StoredProcs::GetServerDate().date().addDays(-1));
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
        return;
    }
    LoadRequestStatus();
}

// The position counts from 1, hence the minus one. The switch must come first, because the title
// and the query both read the section from the globals. If switchTo returns false, the title and
// list are left alone.
void frmRequestStatus::optDepartment_Click(int index)
{
    if (!DepartmentOptions::switchTo(m_departments.at(index - 1)))
        return;
    setWindowTitle(G().gSectionName + QStringLiteral(" REQUESTS STATUS"));
    LoadRequestStatus();
}

// Copies the row's cells into the panel and looks up the doctor's name. It runs for clicks and for
// keyboard moves between rows, so each move onto a row with a doctor costs one query.
void frmRequestStatus::fillDetails(int row)
{
    m_lblPatientName->setText(cell(row, PatientName));
    m_lblAdmNo->setText(cell(row, IdNum));
    m_lblRoom->setText(cell(row, Room));
    m_lblHospnum->setText(cell(row, HospNum));
    m_txtBdate->setText(Vb::ShownDateTime(cell(row, BirthDate)));
    m_lblAge->setText(cell(row, Age));
    m_lblGender->setText(cell(row, Sex));
    m_lblProcedure->setText(cell(row, Procedure));
    m_lblRequestNum->setText(cell(row, RequestNum));
    // The grid holds the doctor's ID, not the name. Without an ID no query is made.
    const QString doctor = cell(row, Doctor).trimmed();
    if (doctor.isEmpty())
        return;
    try {
        const Rows found = CurrentConnection().query(
            QStringLiteral(
                "SELECT FirstName, MiddleName, LastName FROM BUILD_FILE.tbCoDoctor WHERE DoctorID = ?"),
            { doctor });
        if (!found.isEmpty())
            m_lblDoctor->setText(QStringLiteral("DR. ") + found.text(0, u"FirstName") + QLatin1Char(' ')
                + found.text(0, u"MiddleName") + QLatin1Char(' ') + found.text(0, u"LastName"));
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
    }
}

// Selects a row for the actions that follow. The panel and the remembered values are emptied
// before the row is checked, so a row outside the grid leaves nothing selected from before.
void frmRequestStatus::grdRequest_Click(int row)
{
    for (QLabel *l : { m_lblRequestNum, m_lblPatientName, m_lblAdmNo, m_lblHospnum, m_lblProcedure, m_lblRoom,
             m_txtBdate, m_lblAge, m_lblGender, m_lblDoctor })
        l->clear();
    m_rememberedRefNum.clear();
    m_rememberedItemID.clear();
    if (row < 0 || row >= m_grid->rowCount())
        return;
    // The click has already made this row current, so only the column changes here and the
    // currentCellChanged handler does not fill the panel a second time.
    m_grid->setCurrentCell(row, HospNum);
    fillDetails(row);
    // cmdPrint_Click passes these two on to some of its reports, to name the single charged item.
    m_rememberedRefNum = cell(row, RefNum);
    m_rememberedItemID = cell(row, ItemID);
    // Any state but cancelled turns the actions back on, including after an empty list has
    // disabled them.
    if (state(row) != QLatin1String("R")) {
        m_cmdPrint->setEnabled(true);
        m_CmdTime->setEnabled(true);
        m_mnuDateandTime->setEnabled(true);
    } else {
        m_cmdPrint->setEnabled(false);
    }
}

// Prepares the menu for a row and returns whether it may open. A cancelled request gets no menu
// and no printing.
bool frmRequestStatus::grdRequest_MouseDown(int row)
{
    m_mnuChargeslipPrinting->setVisible(false);
    if (state(row) == QLatin1String("R")) {
        m_cmdPrint->setEnabled(false);
        return false;
    }
    // A reference number starting with "OR" marks a cash transaction. For "OR1234" the charge slip
    // entry is shown only if gPrintCSlipCashOnRequest is set; other references always have it.
    const bool cash = cell(row, RefNum).trimmed().startsWith(QLatin1String("OR"));
    m_mnuChargeslipPrinting->setVisible(!cash || G().gPrintCSlipCashOnRequest);
    m_cmdPrint->setEnabled(true);
    return true;
}

// Prints the request form of the current row. The site code selects the report template and, with
// it, the parameters, whose order differs from one template to the next.
void frmRequestStatus::cmdPrint_Click()
{
    const int row = m_grid->currentRow();
    if (row < 0)
        return;
    Globals &g = G();
    try {
        // In unified mode the row may belong to another department. The switch has to be done
        // before the report is opened, because the revenue ID and company lines passed to it are
        // read from the globals; a failed switch ends the printing.
        if (g.gUnifiedSections && cell(row, RevenueID) != g.gRevenueID) {
            if (!StoredProcs::SwitchDepartment(cell(row, RevenueID)))
                return;
            StoredProcs::LoadDepartmentSettings(g.gRevenueID);
        }
        clsFunction::Update_LogFile(g.gLogUserCode, QStringLiteral("Click Print Request Form; "));
        const QString refNum = cell(row, RefNum);
        const QString user = g.gCurrentUser ? g.gCurrentUser->employeename() : QString();
        const QString hospNum = m_lblHospnum->text();
        const QString site = g.gSiteCode.trimmed().toUpper();
        if (site == QLatin1String("ZIRBEK")) {
            ModFunc::OpenReport(ReportFiles::templatePath(QStringLiteral("RadioConsultation_Version2.rpt")),
                Radiology,
                { refNum, g.gRevenueID, g.gCompanyName, g.gCompanyAddress, g.gCompanyLine3, user, hospNum });
        } else if (site == QLatin1String("ROFA")) {
            ModFunc::OpenReport(ReportFiles::templatePath(QStringLiteral("RadioNurseRequest.rpt")), Radiology,
                { g.gRevenueID, m_rememberedRefNum, m_rememberedItemID });
        } else {
            // The form for every site without a branch of its own. The last parameter is the item
            // ID when gRequestPrintDetail is set and empty otherwise.
            ModFunc::OpenReport(ReportFiles::templatePath(QStringLiteral("RadioConsultationCharged.rpt")),
                Radiology,
                { refNum, g.gRevenueID, g.gCompanyName, g.gCompanyAddress, g.gCompanyLine3, user.toUpper(),
                    hospNum, g.gRequestPrintDetail ? m_rememberedItemID : QString() });
            // Subreports are prepared only once the main report has opened.
            if (gReportOpened && g.gShowPatientPhoto)
                ModFunc::PrepareSubreport(
                    QStringLiteral("PatientPhoto"), QStringLiteral("Patient_data"), { hospNum });
        }
        // This site has no branch above, so it uses the general form and gets these two subreports
        // in addition.
        if (gReportOpened && site == QLatin1String("BQA")) {
            for (const QString &name : { QStringLiteral("ItemCharged"), QStringLiteral("ItemCharged2") })
                ModFunc::PrepareSubreport(name, Radiology, { refNum, g.gRevenueID, hospNum });
        }
        ModFunc::ShowReport(false, QStringLiteral("Exam Request Form"), false, 1, QString(), QString(),
            QString(), QString(), QString());
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
    }
}

// Previews the charge slip of the current row. A double click comes here without passing
// grdRequest_MouseDown, so the rules for cancelled and cash transactions are checked again instead
// of relying on the menu.
void frmRequestStatus::PrintChargeSlip()
{
    const int row = m_grid->currentRow();
    if (row < 0)
        return;
    Globals &g = G();
    try {
        const QString refNum = cell(row, RefNum);
        // The report takes its revenue ID and company lines from the globals, so they must match
        // the row's department first.
        if (cell(row, RevenueID) != g.gRevenueID) {
            if (!StoredProcs::SwitchDepartment(cell(row, RevenueID)))
                return;
            StoredProcs::LoadDepartmentSettings(g.gRevenueID);
        }
        if (state(row) == QLatin1String("R")) {
            Ui::MsgBox(QStringLiteral("Can't print cancelled transaction!"));
            return;
        }
        // The same "OR" test that hides the menu entry, here answered with a message.
        if (!g.gPrintCSlipCashOnRequest && refNum.trimmed().startsWith(QLatin1String("OR"))) {
            Ui::MsgBox(QStringLiteral("Can't print chargeslip for cash basis!"));
            return;
        }
        clsFunction::Update_LogFile(
            g.gLogUserCode, QStringLiteral("Click Print Request Form from Communication; "));
        ModFunc::OpenAndPreviewReport(Radiology,
            ReportFiles::templatePath(QStringLiteral("ChargeSlip_NewFormat.rpt")),
            QStringLiteral("Exam Charge Slip"), false,
            { refNum, m_lblAdmNo->text().trimmed(), g.gRevenueID, g.gCompanyAddress, g.gCompanyName,
                g.gCurrentUser ? g.gCurrentUser->employeename() : QString(), QStringLiteral("0") });
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
    }
}

// Opens the time panel for the current row, showing the stored times if there are any and the
// server's present time otherwise. If the stored times cannot be read, the panel is not opened.
void frmRequestStatus::mnuDateandTime_Click()
{
    const int row = m_grid->currentRow();
    if (row < 0)
        return;
    // The panel keeps the request and patient it was opened for, whatever row is current at Save.
    m_timesRequest = cell(row, RequestNum).trimmed();
    m_timesHospNum = cell(row, HospNum).trimmed();
    // Read back under the department's group number, as the times are saved.
    const QString department
        = procedureDepartment(G().gSectionForm).isEmpty() ? QString() : G().gSectionGType;
    try {
        if (!department.isEmpty()) {
            // The request number is bound as a number, so leading zeros do not matter: "000123"
            // looks for 123.
            const Rows stored = CurrentConnection().query(
                QStringLiteral("SELECT DateandTime, StartDate FROM RADIOLOGY.tbRadioDateofProcedureDone "
                               "WHERE RequestNum = ? AND deptid = ?"),
                { m_timesRequest.toLongLong(), department });
            // One reading of the server's clock serves as the default for both ends, so they
            // cannot differ by the time between two calls.
            const QDateTime now = StoredProcs::GetServerDate();
            QDateTime end = now;
            QDateTime start = now;
            if (!stored.isEmpty()) {
                // DateandTime holds the end of the procedure and StartDate its beginning. Each is
                // replaced on its own, so a row with only a start keeps it and shows the present
                // time as the end.
                end = statusStoredDateTime(stored.text(0, u"DateandTime"));
                start = statusStoredDateTime(stored.text(0, u"StartDate"));
                // A time never recorded shows the present one.
                if (!end.isValid())
                    end = now;
                if (!start.isValid())
                    start = now;
            }
            m_dtReportDate->setDate(end.date());
            m_dtReportTime->setTime(end.time());
            m_dtBeginDate->setDate(start.date());
            m_dtBeginTime->setTime(start.time());
        }
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
        return;
    }
    m_frmDatetime->show();
}

// Saves the times for the request remembered when the panel was opened. On a database error the
// panel stays open with the entered times, so they can be saved again.
void frmRequestStatus::cmdOk_Click()
{
    // Without a request number there is nothing to save to, so the panel just closes.
    if (m_timesRequest.isEmpty()) {
        m_frmDatetime->hide();
        return;
    }
    // Joins a date and a time into one text on a 12-hour clock: 5 March 2024 at 14:07 gives
    // "03/05/2024 02:07 PM".
    const auto when = [](const QDateEdit *date, const QTimeEdit *time) {
        return date->date().toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char(' ')
            + time->time().toString(QStringLiteral("hh:mm AP"));
    };
    try {
        // The end time is passed before the start time; exchanging the two would store them the
        // wrong way round.
        CurrentConnection().callProc(QStringLiteral("Radiology..sp_saveDateandtimeofProcedure"),
            { m_timesRequest, G().gSectionGType, m_timesHospNum, when(m_dtReportDate, m_dtReportTime),
                when(m_dtBeginDate, m_dtBeginTime) });
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
        return;
    }
    m_frmDatetime->hide();
}

// Opens the reason panel for the current row, unless the row has a draft result, state Y. The
// stored reason is read before anything is shown, so a failed query leaves the panel as it was.
void frmRequestStatus::lblNoResult_Click()
{
    const int row = m_grid->currentRow();
    if (row < 0 || state(row) == QLatin1String("Y"))
        return;
    try {
        // Reference, item and revenue ID together identify the line, since one reference number
        // can cover several items. COALESCE turns a missing reason into empty text.
        const Rows found = CurrentConnection().query(
            QStringLiteral(
                "SELECT COALESCE(CancelReason, '') AS CancelReason FROM RADIOLOGY.tbRadiologyRequests "
                "WHERE RefNum = ? AND ItemID = ? AND RevenueID = ?"),
            { cell(row, RefNum), cell(row, ItemID), G().gRevenueID });
        if (!found.isEmpty())
            m_txtCancelReason->setPlainText(found.text(0, u"CancelReason"));
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
        return;
    }
    m_txtPatientName->setText(cell(row, PatientName));
    m_txtAdmNum->setText(cell(row, IdNum));
    m_txtRoom->setText(cell(row, Room));
    m_txtHospNum->setText(cell(row, HospNum));
    m_txtProcedure->setText(cell(row, Procedure));
    m_txtRefNum->setText(cell(row, RefNum));
    // Item and revenue ID are kept apart from the grid, so selecting another row while the panel
    // is open does not change which item is written.
    m_reasonItem = cell(row, ItemID);
    m_reasonRevenue = G().gRevenueID;
    m_fraNoResult->show();
}

void frmRequestStatus::lblUpdateWoResult_Click()
{
    // The line the panel was opened for; the reason goes to the section's table and to the
    // all-sections row it is read back from.
    const QString refNum = m_txtRefNum->text();
    const QString reason = m_txtCancelReason->toPlainText();
    try {
        const SqlConnection &c = CurrentConnection();
        // Both updates run in one serialised block and carry the same reason. A RadError from
        // either goes to the handler below, which leaves the panel open with the typed text.
        c.serialised([&] {
            // Only the table name is put into the statement; the values are bound. The section's
            // table calls the item Code, while the shared table calls it ItemID.
            c.execute(QStringLiteral("UPDATE RADIOLOGY.%1 SET CancelReason = ? WHERE RefNum = ? AND Code = ?")
                          .arg(sectionRequestTable(G().gSectionForm)),
                { reason, refNum, m_reasonItem });
            c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadiologyRequests SET CancelReason = ? "
                                     "WHERE RefNum = ? AND ItemID = ? AND RevenueID = ?"),
                { reason, refNum, m_reasonItem, m_reasonRevenue });
        });
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
        return;
    }
    // After a successful save the panel is closed and emptied in the same way as on Cancel.
    lblCancelNoResult_Click();
}

// Serves both the Cancel link and the end of a successful update. It writes nothing to the
// database; it hides the panel and empties it, so the next line opened does not start with this
// one's reason or item.
void frmRequestStatus::lblCancelNoResult_Click()
{
    m_fraNoResult->hide();
    for (QLineEdit *b :
        { m_txtPatientName, m_txtAdmNum, m_txtHospNum, m_txtProcedure, m_txtRoom, m_txtRefNum })
        b->clear();
    m_txtCancelReason->clear();
    m_reasonItem.clear();
}
