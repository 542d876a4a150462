/*
 * Lists a department's cash assessment lines in a grid and lets the user reprint a slip, revoke an
 * assessment or print the day's list. The constructor builds and connects the window; Form_Load
 * afterwards marks the current department and switches to it. The search box, the check box and a
 * finished revoke lead to LoadList, which takes the filter from the widgets and the department
 * from G().gRevenueID. Reprint and revoke work on the grid's current row, read through
 * currentText. m_reprintName carries the patient's name from cmdReprint_Click to
 * PrintAssessmentSlip.
 */
#include "frmAssessStatus.h"

#include "ActivityLog.h"
#include "AssessmentSave.h"
#include "AssessmentStatus.h"
#include "Authorisation.h"
#include "BusyCursor.h"
#include "Clock.h"
#include "ColorScheme.h"
#include "CurrentUser.h"
#include "DepartmentOptions.h"
#include "Departments.h"
#include "Globals.h"
#include "Pickers.h"
#include "RadError.h"
#include "ReadableValues.h"
#include "ReportFiles.h"
#include "ReportProcedures.h"
#include "RowsModel.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "UserAction.h"
#include "UserRights.h"
#include "Vb.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString SearchTextMissing = QStringLiteral("Please enter a search text.");
}

frmAssessStatus::frmAssessStatus(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAssessStatus"));
    setWindowTitle(QStringLiteral("Assessment Status"));
    auto *outer = new QVBoxLayout(this);
    auto *menu = new QMenuBar(this);
    QMenu *report = menu->addMenu(QStringLiteral("Report"));
    report->setObjectName(QStringLiteral("mnuReport"));
    QAction *printList = report->addAction(QStringLiteral("Print List"));
    printList->setObjectName(QStringLiteral("MnuPrintList"));
    connect(printList, &QAction::triggered, this,
        UserAction::guarded(this, &frmAssessStatus::MnuPrintList_Click));
    outer->setMenuBar(menu);
    outer->addWidget(DepartmentOptions::makeTitle(QStringLiteral("Assessment Status"), "Label6"));
    auto *departments = new QHBoxLayout;
    // The handler takes a position counted from 1, as optDepartment_Click expects, while
    // m_departments itself is indexed from 0.
    m_departments = DepartmentOptions::make(departments, this, [this](int i) { optDepartment_Click(i); });
    departments->addStretch();
    outer->addLayout(departments);

    auto *search = new QHBoxLayout;
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("txtLastname"));
    // Enter in this box is caught by eventFilter, which starts the search.
    m_search->installEventFilter(this);
    m_optLastName = new QRadioButton(QStringLiteral("&Last Name"), this);
    m_optLastName->setObjectName(QStringLiteral("optLastName"));
    m_optLastName->setChecked(true);
    m_optHospNum = new QRadioButton(QStringLiteral("&HospNum"), this);
    m_optHospNum->setObjectName(QStringLiteral("optHospNum"));
    // Their own group: the department options share the window and would clear them.
    auto *searchBy = new QButtonGroup(this);
    searchBy->addButton(m_optLastName);
    searchBy->addButton(m_optHospNum);
    m_previous = new QCheckBox(QStringLiteral("&Show Previous Assessments"), this);
    m_previous->setObjectName(QStringLiteral("chkShowPrevious"));
    // clicked, unlike toggled, is not emitted when code calls setChecked, so ticking the box from
    // code neither queries nor shows the message about a missing search text.
    connect(m_previous, &QCheckBox::clicked, this,
        UserAction::guarded(this, &frmAssessStatus::chkShowPrevious_Click));
    search->addWidget(m_search, 1);
    search->addWidget(new QLabel(QStringLiteral("(Lastname, FirstName, MiddleName)"), this));
    search->addWidget(m_optLastName);
    search->addWidget(m_optHospNum);
    search->addWidget(m_previous);
    outer->addLayout(search);

    outer->addWidget(new QLabel(QStringLiteral("Double-click on the grid you want to be reprint"), this));
    m_grid = RowsView::make(QStringLiteral("grdTable"), this);
    RowsModel *model = RowsView::model(m_grid);
    const auto money
        = [](const Rows &rows, int row) { return Vb::FormatMoney(rows.value(row, u"Amount").toDouble()); };
    // Gives the text shown under Status. With RecordStatus empty, the first ten characters of
    // Status are read as an ISO date: "2024-03-05 10:20:00" is cut to "2024-03-05" and then
    // formatted by FormatMDY. With RecordStatus filled, Status is shown as it came.
    const auto status = [](const Rows &rows, int row) {
        const QString s = rows.text(row, u"Status");
        // An unpaid line shows its date.
        return rows.text(row, u"RecordStatus").isEmpty()
            ? Vb::FormatMDY(QDate::fromString(s.left(10), Qt::ISODate))
            : s;
    };
    // The first string of an entry is the field name, and currentText asks for fields by these
    // same names. TransNum and RevenueID have width 0 but must stay in the rows, because
    // cmdRevoke_Click passes both on.
    model->setColumns({
        { QStringLiteral("TransNum"), {}, {}, 0, true },
        { QStringLiteral("Patient Name"), {}, {}, 4000 },
        { QStringLiteral("Code"), {}, {}, 0, true },
        { QStringLiteral("Description"), {}, {}, 3000 },
        { QStringLiteral("Assess #"), {}, {}, 1250 },
        { QStringLiteral("Amount"), {}, money, 1000, false, Qt::AlignRight | Qt::AlignVCenter },
        { QStringLiteral("Status"), {}, status, 1000 },
        { QStringLiteral("RevenueID"), {}, {}, 0, true },
        { QStringLiteral("Trans. Date"), {}, {}, 2000 },
        { QStringLiteral("IDNum"), {}, {}, 1000 },
        { QStringLiteral("ORNumber"), {}, {}, 1500 },
    });
    // The colour is chosen from the same text the Status column shows, so a change to the status
    // lambda also changes what coloursOf receives. The lambda is captured by value because the
    // model goes on using it after the constructor has returned.
    model->setRowColours([status](const Rows &rows, int row) {
        const AssessmentStatus::Colours c = AssessmentStatus::coloursOf(status(rows, row));
        return RowsModel::RowColours { c.text, c.back };
    });
    model->applyLayout(m_grid);
    m_grid->setSortingEnabled(true);
    outer->addWidget(m_grid, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const std::pair<const char *, const char *> names[]
        = { { "cmdReprint", "&Print Charge Slip" }, { "cmdRevoke", "&Revoke" }, { "cmdClose", "&Close" } };
    QList<QPushButton *> made;
    for (const auto &[name, caption] : names) {
        auto *b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed
        // elsewhere in the window could then set off a reprint or a revoke.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        made << b;
    }
    connect(made.at(0), &QPushButton::clicked, this,
        UserAction::guarded(this, &frmAssessStatus::cmdReprint_Click));
    connect(made.at(1), &QPushButton::clicked, this,
        UserAction::guarded(this, &frmAssessStatus::cmdRevoke_Click));
    connect(made.at(2), &QPushButton::clicked, this, &frmAssessStatus::cmdClose_Click);
    outer->addLayout(buttons);
    resize(1100, 600);
    // The assessments show every column before the list scrolls sideways.
    Ui::keepColumnsInSight(m_grid);
}

RowsModel *frmAssessStatus::list() const
{
    return RowsView::model(m_grid);
}

void frmAssessStatus::Form_Load()
{
    // Position 0 skips the switch; a position from 1 up is handled as if the user had clicked that
    // department.
    if (const int position = DepartmentOptions::fillAndCheckCurrent(m_departments))
        optDepartment_Click(position);
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Open Assessment Status; "));
}

// Positions count from 1, so index 1 picks m_departments.at(0). Anything below 1 or above the
// list's size is ignored, which keeps at() within its range.
void frmAssessStatus::optDepartment_Click(int index)
{
    if (index < 1 || index > m_departments.size())
        return;
    DepartmentOptions::switchTo(m_departments.at(index - 1));
}

void frmAssessStatus::LoadList()
{
    BusyCursor busy;
    // Every day's lines of a common name run to thousands: the list reads a batch at a time, more
    // as the user scrolls.
    const SqlConnection &c = CurrentConnection();
    // The search text and both options are copied into the lambda, so batches read later, while
    // the user scrolls, still belong to the search that began the list even if the box has been
    // edited since. The connection is held by reference and has to outlive the list's reading.
    const auto batch
        = [&c, revenueId = G().gRevenueID, filter = m_search->text(), byHospNum = m_optHospNum->isChecked(),
              previous = m_previous->isChecked()](int offset) {
              return AssessmentStatus::list(c, revenueId, filter, byHospNum, previous,
                  AssessmentStatus::Batch { PickList::BatchRows, offset });
          };
    // The first batch, at offset 0, is read here at once; the lambda goes along so that the
    // following ones can be fetched with higher offsets.
    PickList::showInBatches(list(), batch, batch(0));
}

void frmAssessStatus::txtLastname_Enter()
{
    // An empty box is refused just when previous assessments are wanted too, since that would ask
    // for every patient's old lines. Without the tick, an empty box is passed on as an empty
    // filter.
    if (m_search->text().trimmed().isEmpty() && m_previous->isChecked()) {
        Ui::MsgBox(SearchTextMissing, Ui::Critical, QStringLiteral("MESSAGE"));
        return;
    }
    LoadList();
}

void frmAssessStatus::chkShowPrevious_Click()
{
    // Here the text is required whether the box has just been ticked or cleared. After the message
    // the list keeps its rows and the box keeps its new state.
    if (m_search->text().trimmed().isEmpty()) {
        Ui::MsgBox(SearchTextMissing, Ui::Information);
        return;
    }
    LoadList();
}

QString frmAssessStatus::currentText(const char *field) const
{
    // Without a current row the result is an empty string, which the reprint and revoke handlers
    // take as nothing chosen and return.
    const int row = RowsView::currentRow(m_grid);
    return row < 0 ? QString() : list()->text(row, QString::fromLatin1(field));
}

void frmAssessStatus::cmdRevoke_Click()
{
    // The user's right is tested first, so someone without it is not asked for an administrator.
    // The administrator's approval is asked for just where gLoginIDRequired is set.
    if (!ModFunc::RightHeldNow(29) || (G().gLoginIDRequired && !ModFunc::AdminAuthorize()))
        return;
    const QString number = currentText("Assess #").trimmed();
    if (number.isEmpty())
        return;
    const SqlConnection &c = CurrentConnection();
    // Whether a revoke is allowed is asked over the connection rather than judged from the status
    // in the grid, which may have been loaded some time ago. It comes before the question, so the
    // user is not asked to confirm something that is then refused.
    if (!AssessmentStatus::canRevoke(c, number)) {
        Ui::MsgBox(QStringLiteral("You cannot revoke this Assessment."), Ui::Information, Ui::appTitle());
        return;
    }
    if (Ui::MsgBox(QStringLiteral("Are you sure to revoke assessment?"), Ui::Critical | Ui::YesNo, QString())
        != Ui::Yes)
        return;
    AssessmentStatus::revoke(c, currentText("TransNum"), currentText("Assess #"), currentText("RevenueID"));
    Ui::MsgBox(QStringLiteral("Assessment has been revoked."), Ui::Information);
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Click Revoke; "));
    // Reading the list again replaces the rows loaded before the revoke, using the search as it
    // now stands in the widgets.
    LoadList();
}

void frmAssessStatus::cmdReprint_Click()
{
    const QString number = currentText("Assess #");
    if (number.isEmpty())
        return;
    // Kept before either printing path starts, because PrintAssessmentSlip takes the patient's
    // name from here and not from the grid.
    m_reprintName = currentText("Patient Name");
    const Globals &g = G();
    // With gClientForm set, the reprint is recorded through the stored procedure and the log, then
    // ChargeSlip.rpt is opened with the assessment number, CASH and the department. Otherwise
    // AssessmentForms::Reprint does the work from the number and the row's IDNum. A missing
    // current user is recorded with an empty employee code.
    if (g.gClientForm) {
        CurrentConnection().callProc(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"),
            { g.gCurrentUser ? g.gCurrentUser->employeecode() : QString(), g.gSectionForm,
                QStringLiteral("REPRINT ASSESSMENT SLIP; REFNUM:") + number });
        clsFunction::Update_LogFile(g.gLogUserCode, QStringLiteral("Click Reprint; "));
        ModFunc::OpenAndPreviewReport(QStringLiteral("RADIOLOGY"),
            ReportFiles::templatePath(QStringLiteral("ChargeSlip.rpt")), QStringLiteral("CHARGESLIP"), false,
            { number, QStringLiteral("CASH"), g.gRevenueID });
        return;
    }
    AssessmentForms::Reprint(number, currentText("IDNum"));
}

// Joins two sources: the hospital number and doctor are looked up by the assessment number, the
// name is the one left by the last cmdReprint_Click. Called before any reprint, it gives a slip
// with an empty name, and the number should belong to the row last reprinted.
void frmAssessStatus::PrintAssessmentSlip(const QString &number)
{
    const AssessmentStatus::Patient patient = AssessmentStatus::patientOf(CurrentConnection(), number);
    AssessmentForms::Slip slip;
    slip.number = number;
    slip.patient = m_reprintName;
    slip.userId = G().gCurrentUser ? G().gCurrentUser->employeecode() : QString();
    slip.hospNum = patient.hospNum;
    slip.doctor = patient.doctor;
    AssessmentForms::PrintAssessmentSlip(slip, false);
}

void frmAssessStatus::MnuPrintList_Click()
{
    const Globals &g = G();
    // Today is passed as both start and end, so the report's range is a single day. The search
    // text and options of the window are not passed to it.
    const QString today = Clock::today().toString(QStringLiteral("MM/dd/yyyy"));
    ModFunc::OpenReport(ReportFiles::templatePath(QStringLiteral("ReportAssessmentAll.RPT")),
        QStringLiteral("RADIOLOGY"),
        { QStringLiteral("A"), today, today, g.gRevenueID, g.gCompanyName, g.gCompanyAddress });
    ModFunc::ShowReport(false, QStringLiteral("LIST OF ASSESSMENTS"), false, 1, QString(), QString(),
        QString(), QString(), QString());
}

void frmAssessStatus::cmdClose_Click()
{
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Exit Assessment Status; "));
    reject();
}

bool frmAssessStatus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the number pad. Returning true ends
        // the key press here, so the dialog does not also use it to press a default button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            UserAction::run([this] { txtLastname_Enter(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
