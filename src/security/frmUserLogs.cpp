/*
 * Searches users' log-in rows by code, date range and department, shows the details of one row and
 * prints rows through a report template. open() builds the dialog, runs Form_Load and then shows
 * it modally. The list search and the row lookup use one stored procedure, told apart by its first
 * argument, and both take their dates from the two date boxes and their department from
 * departmentArgument(). Picking a department switches the program's current department, so that
 * choice reaches the search through the global gRevenueID. Printing has its own panel, hidden
 * until asked for.
 */
#include "frmUserLogs.h"

#include "ActivityLog.h"
#include "Clock.h"
#include "ColorScheme.h"
#include "DateBoxes.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "Globals.h"
#include "KeyFilters.h"
#include "RadError.h"
#include "ReadableValues.h"
#include "ReportFiles.h"
#include "ReportProcedures.h"
#include "ReportState.h"
#include "RowsModel.h"
#include "ShownDate.h"
#include "SqlConnection.h"
#include "Ui.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString Template = QStringLiteral("listuserlogs.rpt");
// Takes six values in order: "1" to list rows or "2" to look up one row, then user code, start
// date, end date, log key and department. cmdSearch_Click leaves the log key empty; gridLog_Click
// fills it.
const QString UserLogsSearch = QStringLiteral("Radiology..sp_Radiology_Search_User");

// The key of the log-in row stays hidden; the others show what the procedure lists.
QList<RowsModel::Column> logColumns()
{
    const auto column = [](const char *field, const char *heading, bool hidden = false) {
        RowsModel::Column c;
        c.field = QLatin1String(field);
        c.heading = QLatin1String(heading);
        c.hidden = hidden;
        return c;
    };
    // Fields are read by name later on: gridLog_Click takes LogID from its hidden column, so that
    // column has to stay in the list although it is not shown.
    return { column("LogID", "", true), column("UserID", "User ID"), column("UserName", "User Name"),
        column("LogInDate", "Login Date"), column("LogOutDate", "Logout Date"),
        column("Activities", "Activities") };
}
// The constructor makes this many department buttons and fillDepartmentOptions stops at the same
// number, so an eleventh department gets no button.
constexpr int DepartmentOptions = 10;
// Holds capitals but no small letters; txtSearch_Change turns the text of the box into capitals
// after an edit.
const QString SearchKeys = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789,.-/ ");

void userLogsTrail(const QString &entry)
{
    clsFunction::Update_LogFile(G().gLogUserCode, entry);
}

// Read-only by default, which suits the five detail boxes; the search box and the two date boxes
// pass false. The box has no parent until a layout takes it in.
QLineEdit *box(const char *name, bool readOnly = true)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(readOnly);
    return e;
}

// Qt makes radio buttons with the same parent exclude one another. The department, [ALL] and
// Communication buttons become children of the dialog and the print choices children of m_frPrint,
// so the two sets are chosen independently.
QRadioButton *option(const char *name, const QString &caption)
{
    auto *o = new QRadioButton(caption);
    o->setObjectName(QLatin1String(name));
    return o;
}

QPushButton *userLogsButton(const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

frmUserLogs::frmUserLogs(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUserLogs"));
    setWindowTitle(QStringLiteral("User Logs Viewer"));

    m_txtSearch = box("txtSearch", false);
    m_txtStartDate = box("txtStartDate", false);
    m_txtEndDate = box("txtEndDate", false);
    // With this mask text() returns the slashes even from an unfilled box: an empty date reads as
    // "//", and isEmpty() would not detect it.
    for (QLineEdit *date : { m_txtStartDate, m_txtEndDate })
        date->setInputMask(QStringLiteral("99/99/9999"));
    auto *cmdSearch = userLogsButton("cmdSearch", QStringLiteral("SEARCH"));
    m_optAllDept = option("optAllDept", QStringLiteral("[ALL]"));
    m_optCommu = option("optCommu", QStringLiteral("Communication"));
    for (int i = 1; i <= DepartmentOptions; ++i) {
        // The temporary byte array lives until the end of this statement, and option() has copied
        // the name into a QString by then.
        auto *o = option(QStringLiteral("optDepartment%1").arg(i).toLatin1().constData(), QString());
        // Stays hidden and without a caption until fillDepartmentOptions gives it a department.
        o->hide();
        connect(o, &QRadioButton::clicked, this, [this, i] { optDepartment_Click(i); });
        m_optDepartments.append(o);
    }
    m_gridLog = RowsView::make(QStringLiteral("gridLog"));
    m_list = RowsView::model(m_gridLog);
    m_list->setColumns(logColumns());
    m_list->applyLayout(m_gridLog);
    Ui::keepColumnsInSight(m_gridLog);
    Ui::showsRows(m_gridLog);
    m_txtUserID = box("txtUserID");
    m_txtName = box("txtName");
    m_txtLogin = box("txtLogin");
    m_txtLogout = box("txtLogout");
    m_txtActivities = box("txtActivities");

    m_frPrint = new QGroupBox(QStringLiteral("PRINTING OPTIONS"));
    m_frPrint->setObjectName(QStringLiteral("frPrint"));
    m_optSelect = option("optSelect", QStringLiteral("Print Selected User Log"));
    m_optAll = option("optAll", QStringLiteral("Print All User's Logs"));
    m_optUser = option("optUser", QStringLiteral("Print User's Logs w/ date"));
    auto *cmdPrint1 = userLogsButton("cmdPrint1", QStringLiteral("PRINT"));
    auto *cmdCancel = userLogsButton("cmdCancel", QStringLiteral("CANCEL"));
    auto *printBox = new QVBoxLayout(m_frPrint);
    for (QWidget *w :
        std::initializer_list<QWidget *> { m_optSelect, m_optAll, m_optUser, cmdPrint1, cmdCancel })
        printBox->addWidget(w);
    m_frPrint->hide();

    auto *criteria = new QHBoxLayout;
    criteria->addWidget(new QLabel(QStringLiteral("USER I.D.")));
    criteria->addWidget(m_txtSearch);
    criteria->addWidget(new QLabel(QStringLiteral("DATE RANGE")));
    criteria->addWidget(m_txtStartDate);
    criteria->addWidget(m_txtEndDate);
    criteria->addWidget(cmdSearch);
    auto *departments = new QHBoxLayout;
    departments->addWidget(m_optAllDept);
    for (QRadioButton *o : m_optDepartments)
        departments->addWidget(o);
    departments->addWidget(m_optCommu);
    departments->addStretch();
    auto *details = new QFormLayout;
    details->addRow(QStringLiteral("User ID"), m_txtUserID);
    details->addRow(QStringLiteral("User Name"), m_txtName);
    details->addRow(QStringLiteral("Login Date"), m_txtLogin);
    m_logoutLabel = new QLabel(QStringLiteral("Logout Date"));
    m_logoutLabel->setObjectName(QStringLiteral("lblLogout"));
    details->addRow(m_logoutLabel, m_txtLogout);
    details->addRow(QStringLiteral("Activities"), m_txtActivities);
    auto *cmdClear = userLogsButton("cmdClear", QStringLiteral("CLEAR"));
    auto *cmdPrint = userLogsButton("cmdPrint", QStringLiteral("PRINT"));
    auto *cmdClose = userLogsButton("cmdClose", QStringLiteral("CANCEL"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClear);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(criteria);
    layout->addLayout(departments);
    layout->addWidget(
        new QLabel(QStringLiteral("To view details of the user logs, click on the item below.")));
    layout->addWidget(m_gridLog, 1);
    // The printing options beside the details rather than below them, so that they take no row
    // of the list.
    auto *lower = new QHBoxLayout;
    lower->addLayout(details, 1);
    lower->addWidget(m_frPrint);
    layout->addLayout(lower);
    layout->addLayout(buttons);

    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    KeyInSetFilter::install(m_txtSearch, SearchKeys);
    m_txtSearch->installEventFilter(this);
    // textEdited fires for the user's typing but not for setText(), so the setText() inside
    // txtSearch_Change does not call the handler again.
    connect(m_txtSearch, &QLineEdit::textEdited, this, [this] { txtSearch_Change(); });
    m_gridLog->horizontalHeader()->setSectionsClickable(true);
    connect(m_gridLog->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        // A click on the column already sorted upwards turns it downwards; a click on another
        // column starts upwards. Two clicks on User Name sort it ascending, then descending.
        const Qt::SortOrder order = m_gridLog->horizontalHeader()->sortIndicatorSection() == col
                && m_gridLog->horizontalHeader()->sortIndicatorOrder() == Qt::AscendingOrder
            ? Qt::DescendingOrder
            : Qt::AscendingOrder;
        m_list->sort(col, order);
        m_gridLog->horizontalHeader()->setSortIndicator(col, order);
    });
    // Both signals are needed: clicked fills the boxes again when the current row is clicked after
    // CLEAR, and currentRowChanged follows the arrow keys. An invalid index has row -1, for which
    // gridLog_Click leaves the boxes blank.
    connect(m_gridLog, &QTableView::clicked, this, [this](const QModelIndex &i) { gridLog_Click(i.row()); });
    connect(m_gridLog->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) { gridLog_Click(current.row()); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdPrint1, &QPushButton::clicked, this, [this] { cmdPrint1_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

// The window lives on the stack, so it is gone once the result of ShowModal is returned. Form_Load
// comes first so that dates and departments are set before the user sees them.
int frmUserLogs::open(QWidget *parent)
{
    frmUserLogs window(parent);
    window.Form_Load();
    return Ui::ShowModal(&window);
}

void frmUserLogs::Form_Load()
{
    if (ColorScheme::enabled()) {
        const ColorScheme scheme = ColorScheme::stored();
        ColorScheme::paintBackground(this, scheme.back);
        ColorScheme::paintText(m_logoutLabel, scheme.other);
    }
    // Without gUnifiedSections the department buttons stay hidden, and departmentArgument() uses
    // the current gRevenueID unless [ALL] or Communication is checked.
    if (G().gUnifiedSections)
        fillDepartmentOptions();
    userLogsTrail(QStringLiteral("Open User Logs;"));
    Form_Activate();
}

// Runs from Form_Load and again on a WindowActivate event, so both boxes return to today when the
// window becomes active again. The format fits the input mask: 5 March 2024 becomes 03/05/2024.
void frmUserLogs::Form_Activate()
{
    const QString today = Clock::now().date().toString(QStringLiteral("MM/dd/yyyy"));
    m_txtStartDate->setText(today);
    m_txtEndDate->setText(today);
}

void frmUserLogs::fillDepartmentOptions()
{
    ModFunc::LoadDepartments(true);
    const Globals &g = G();
    // value(i) gives an empty string past the end of the list, so the loop needs no length check
    // and ends at the first empty ID. With three departments it stops at i = 3, and buttons 4 to
    // 10 stay hidden.
    for (int i = 0; i < DepartmentOptions && !g.gDeptRevenueIDs.value(i).isEmpty(); ++i) {
        QRadioButton *o = m_optDepartments.at(i);
        o->setText(g.gDeptRevenueIDs.at(i));
        o->setToolTip(g.gDeptSectionNames.value(i));
        o->show();
    }
    // indexOf() gives -1 if the current department is not listed, and then no button is checked.
    const int current = int(g.gDeptRevenueIDs.indexOf(g.gRevenueID));
    if (current >= 0 && current < DepartmentOptions) {
        // setChecked() does not emit clicked, so the handler is called by hand. List index 0 is
        // option 1.
        m_optDepartments.at(current)->setChecked(true);
        optDepartment_Click(current + 1);
    }
}

void frmUserLogs::optDepartment_Click(int index)
{
    // The caption is the revenue ID itself, as set by fillDepartmentOptions. For an index out of
    // range, such as 0 or 11, value() returns a null pointer and the method ends at the check
    // below.
    const QString revenueId
        = m_optDepartments.value(index - 1) ? m_optDepartments.at(index - 1)->text() : QString();
    if (revenueId.isEmpty())
        return;
    try {
        // The settings are loaded when SwitchDepartment returns true, for the gRevenueID in force
        // after that call. The list is not searched again here.
        if (StoredProcs::SwitchDepartment(revenueId))
            StoredProcs::LoadDepartmentSettings(G().gRevenueID);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
    }
}

bool frmUserLogs::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QDialog::event(event);
}

// A user code neither begins with a comma or a blank nor holds two commas.
bool frmUserLogs::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_txtSearch && event->type() == QEvent::KeyPress) {
        // The filter sees the key before the box does, so text is the content without the new
        // character. With "A,B" in the box another comma is swallowed by returning true, while a
        // letter goes on to the box.
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        const QString text = m_txtSearch->text();
        if ((text.isEmpty() && (typed == QLatin1String(",") || typed == QLatin1String(" ")))
            || (typed == QLatin1String(",") && text.contains(QLatin1Char(','))))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

QString frmUserLogs::departmentArgument() const
{
    // Communication sends a fixed word and [ALL] an empty value. Otherwise the current department
    // is sent, read from gRevenueID and not from the checked button, so this also works with no
    // button checked.
    if (m_optCommu->isChecked())
        return QStringLiteral("COMMU_MOD");
    if (m_optAllDept->isChecked())
        return QString();
    return G().gRevenueID;
}

bool frmUserLogs::datesGiven()
{
    // The end date is not read when the start date fails, so the user deals with one box at a
    // time.
    return DateBoxes::read(m_txtStartDate, windowTitle()) && DateBoxes::read(m_txtEndDate, windowTitle());
}

void frmUserLogs::cmdSearch_Click()
{
    // Cleared before the checks, so that a refused date or a failed call leaves an empty list and
    // not the rows of an earlier search.
    m_list->clear();
    if (!datesGiven())
        return;
    try {
        m_list->setRows(CurrentConnection().callProc(UserLogsSearch,
            { QStringLiteral("1"), m_txtSearch->text().trimmed(), m_txtStartDate->text(),
                m_txtEndDate->text(), QString(), departmentArgument() }));
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
    }
}

void frmUserLogs::txtSearch_Change()
{
    // setText() puts the cursor at the end, which would disturb typing in the middle. Typing b
    // between A and C gives "AbC" with the cursor at 2; after setText("ABC") it is at 3 and is put
    // back to 2.
    const int cursor = m_txtSearch->cursorPosition();
    m_txtSearch->setText(m_txtSearch->text().toUpper());
    m_txtSearch->setCursorPosition(cursor);
    cmdSearch_Click();
    if (m_list->rowCount() == 0)
        return;
    // Once row 0 becomes current, the currentRowChanged connection fills the detail boxes, so
    // gridLog_Click is not called from here.
    RowsView::setCurrentRow(m_gridLog, 0, 1);
    m_gridLog->selectRow(0);
    m_gridLog->scrollToTop();
}

// The details follow the row shown, whatever the grid's sort order.
void frmUserLogs::gridLog_Click(int gridRow)
{
    // Blanked first, so that a row out of range, a failed call or an empty answer leaves no
    // details of another row on show.
    cmdClear_Click();
    if (gridRow < 0 || gridRow >= m_list->rowCount())
        return;
    const auto field
        = [this, gridRow](const char *name) { return m_list->text(gridRow, QString::fromLatin1(name)); };
    Rows checked;
    try {
        // Looks the row up by its own user and log key, with the dates and department as they
        // stand now. The answer only confirms that the row is found; the boxes are filled from the
        // list.
        checked = CurrentConnection().callProc(UserLogsSearch,
            { QStringLiteral("2"), field("UserID").trimmed(), m_txtStartDate->text(), m_txtEndDate->text(),
                field("LogID").trimmed(), departmentArgument() });
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
        return;
    }
    if (checked.isEmpty())
        return;
    m_txtUserID->setText(field("UserID"));
    m_txtName->setText(field("UserName"));
    // The boxes show the dates as the list above them does.
    m_txtLogin->setText(Vb::ShownDateTime(field("LogInDate")));
    m_txtLogout->setText(Vb::ShownDateTime(field("LogOutDate")));
    m_txtActivities->setText(field("Activities"));
}

// The search criteria and the list stay as they are, so the same row can be clicked again.
void frmUserLogs::cmdClear_Click()
{
    for (QLineEdit *e : { m_txtUserID, m_txtName, m_txtLogin, m_txtLogout, m_txtActivities })
        e->clear();
}

// Prints nothing yet: the panel's own PRINT button leads to cmdPrint1_Click.
void frmUserLogs::cmdPrint_Click()
{
    m_frPrint->show();
}

void frmUserLogs::cmdCancel_Click()
{
    m_frPrint->hide();
}

// The values go by position. Each caller passes eight: listing type, user, start date, end date,
// Communication mark, an empty value, company name and address.
void frmUserLogs::printList(const QVariantList &parameters)
{
    const QString path = ReportFiles::templatePath(Template);
    ModFunc::OpenAndPrintReport(path, QStringLiteral("Radiology"), parameters);
    // Whether the report opened is read from the global gReportOpened, not from a return value; if
    // it did not, ShowReport is skipped.
    if (gReportOpened) {
        ModFunc::ShowReport(false, QStringLiteral("User Logs"), false, 1, QString(), QString(), QString(),
            QString(), QString());
    }
}

void frmUserLogs::cmdPrint1_Click()
{
    userLogsTrail(QStringLiteral(" Print User Logs;"));
    // The report is given COMMU where the search procedure is given COMMU_MOD, so
    // departmentArgument() cannot stand in here.
    const QString kind = m_optCommu->isChecked() ? QStringLiteral("COMMU") : QString();
    const QString company = G().gCompanyName;
    const QString address = G().gCompanyAddress;
    // The panel closes after any of the three choices, even if a message was shown in place of a
    // report. With none chosen, the trail entry above is written and the panel stays open.
    if (m_optSelect->isChecked()) {
        // The selected row's employee, over the dates shown.
        const int row = RowsView::currentRow(m_gridLog);
        const QString user
            = row >= 0 && row < m_list->rowCount() ? m_list->text(row, u"UserID").trimmed() : QString();
        if (user.isEmpty()) {
            Ui::MsgBox(QStringLiteral("Please select the user log to print."), Ui::OKOnly,
                QStringLiteral("Message"));
            m_gridLog->setFocus();
        } else if (datesGiven()) {
            userLogsTrail(QStringLiteral("Click print User Logs;"));
            printList({ QStringLiteral("1"), user, m_txtStartDate->text(), m_txtEndDate->text(), kind,
                QString(), company, address });
        }
        m_frPrint->hide();
    } else if (m_optAll->isChecked()) {
        // Sends no dates, so the date boxes are not checked; the text of the search box still goes
        // along as the user.
        userLogsTrail(QStringLiteral("Click print ALL User Logs;"));
        printList({ QStringLiteral("3"), m_txtSearch->text(), QString(), QString(), kind, QString(), company,
            address });
        m_frPrint->hide();
    } else if (m_optUser->isChecked()) {
        // This choice takes the user from the search box and not from the selected row, so it
        // needs no search result.
        if (m_txtSearch->text().isEmpty()) {
            Ui::MsgBox(QStringLiteral("Cannot Print Your Request because the User ID is blank."), Ui::OKOnly,
                QStringLiteral("Message"));
            m_txtSearch->setFocus();
        } else if (datesGiven()) {
            userLogsTrail(QStringLiteral("Click print User Logs;"));
            printList({ QStringLiteral("1"), m_txtSearch->text(), m_txtStartDate->text(),
                m_txtEndDate->text(), kind, QString(), company, address });
        }
        m_frPrint->hide();
    }
}

// The trail entry belongs to this button: Esc reaches reject() without passing through here.
void frmUserLogs::cmdClose_Click()
{
    userLogsTrail(QStringLiteral(" Cancel;"));
    reject();
}
