/*
 * Lets the user pick a patient's registration and prints one of two reports for it.
 * cmdSearch_Click writes the chosen hospital and admission numbers into two read-only boxes, and
 * these boxes are the form's state: loadPatientDetails and both print methods read the numbers
 * back from them. cmdView_Click checks that both are filled, then lets the payment check box
 * decide between the statement of account and the radiology ledger. The statement leaves this
 * window open, while the ledger closes it before its viewer appears.
 */
#include "frmLedger.h"

#include "BusyCursor.h"
#include "CurrentUser.h"
#include "DepartmentOptions.h"
#include "Departments.h"
#include "Globals.h"
#include "PatientStatement.h"
#include "Pickers.h"
#include "RadError.h"
#include "RadioLedger.h"
#include "Report.h"
#include "ReportFiles.h"
#include "ReportProcedures.h"
#include "ReportState.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "UserAction.h"
#include "Windows.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QString LedgerTitle = QStringLiteral("Vizivadur Erovidezevo zaz Iviroreviv Uvirer");
}

frmLedger::frmLedger(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLedger"));
    setWindowTitle(QStringLiteral(" "));
    auto *body = new QVBoxLayout(this);
    const PickList::Band band = PickList::makeBand(QStringLiteral("Patient's Ledger"));
    body->addWidget(band.band);
    auto *departments = new QHBoxLayout;
    m_departments = DepartmentOptions::make(departments, this, [this](int i) { optDepartment_Click(i); });
    departments->addStretch();
    body->addLayout(departments);

    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("HospNum/Last Name:")));
    auto *searchBox = new QLineEdit;
    searchBox->setObjectName(QStringLiteral("txtSearch"));
    searchBox->installEventFilter(this);
    // Each box is filed under its object name, and box() finds it by that text. An unknown name
    // gives a null pointer, so a renamed box must be renamed in every call as well.
    m_boxes.insert(QStringLiteral("txtSearch"), searchBox);
    search->addWidget(searchBox, 1);
    auto *find = new QPushButton(QStringLiteral("&Search"));
    find->setObjectName(QStringLiteral("cmdSearch"));
    find->setAutoDefault(false);
    search->addWidget(find);
    body->addLayout(search);
    connect(find, &QPushButton::clicked, this, UserAction::guarded(this, &frmLedger::cmdSearch_Click));

    auto *details = new QGroupBox(QStringLiteral("PATIENT DETAILS"));
    auto *grid = new QGridLayout(details);
    const std::pair<const char *, const char *> fields[] = { { "txtHospNum", "Hospital No.:" },
        { "txtIDNum", "Adm. No:" }, { "txtLastName", "Name:" }, { "txtCompany", "Company.:" },
        { "txtRoom", "Room.:" }, { "txtRoomRate", "Room Rate:" }, { "txtAdmTime", "Adm Time:" } };
    int row = 0;
    for (const auto &[name, caption] : fields) {
        auto *b = new QLineEdit;
        b->setObjectName(QLatin1String(name));
        // Nothing can be typed here: the two numbers come from the patient list and the other
        // values from the statement header, so they belong to a registration that was picked.
        b->setReadOnly(true);
        m_boxes.insert(QLatin1String(name), b);
        grid->addWidget(new QLabel(QLatin1String(caption)), row, 0);
        // The row moves on only here, after the caption was placed, so the caption and its box
        // share a row.
        grid->addWidget(b, row++, 1);
    }
    body->addWidget(details);

    m_previous = new QCheckBox(QStringLiteral("Include P&revious Transactions"));
    m_previous->setObjectName(QStringLiteral("Check1"));
    m_payment = new QCheckBox(QStringLiteral("Include &Payment"));
    m_payment->setObjectName(QStringLiteral("chkPayment"));
    body->addWidget(m_previous);
    body->addWidget(m_payment);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *view = new QPushButton(QStringLiteral("&View Ledger"));
    view->setObjectName(QStringLiteral("cmdView"));
    auto *close = new QPushButton(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton *b : { view, close }) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    body->addLayout(buttons);
    connect(view, &QPushButton::clicked, this, UserAction::guarded(this, &frmLedger::cmdView_Click));
    connect(close, &QPushButton::clicked, this, &frmLedger::cmdClose_Click);
    PickList::applyColourScheme(nullptr, band);
}

void frmLedger::Form_Load()
{
    // Without unified sections there is no department to choose, and the options are left
    // unfilled.
    if (!G().gUnifiedSections)
        return;
    UserAction::run([this] {
        const int position = DepartmentOptions::fillAndCheckCurrent(m_departments);
        // Done after the fill, so a tooltip set while filling does not remain.
        for (QRadioButton *option : std::as_const(m_departments))
            option->setToolTip(QString());
        if (position >= 1)
            optDepartment_Click(position);
    });
}

// Changes the current department but not the patient shown. The radiology ledger reads
// G().gRevenueID when it is printed, so a switch made after the search still counts. Positions
// start at 1: with three options, 0 and 4 are ignored.
void frmLedger::optDepartment_Click(int index)
{
    if (index < 1 || index > m_departments.size())
        return;
    DepartmentOptions::switchTo(m_departments.at(index - 1));
}

// Enter in the search box does the work of the Search button and is then swallowed, so the dialog
// does not act on it as well; other keys pass on.
bool frmLedger::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == box(QStringLiteral("txtSearch")) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            UserAction::guarded(this, &frmLedger::cmdSearch_Click)();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmLedger::cmdSearch_Click()
{
    // The patient list is opened by name, and its settings and results travel as named values. The
    // names here, and HospNumber, Idnumber and isCancel below, have to match those of that window.
    const Windows::Outcome list = Windows::showModal(QStringLiteral("frmPatientList"),
        { { QStringLiteral("ListOption"), 3 }, { QStringLiteral("SearchField"), 3 },
            { QStringLiteral("SearchString"), box(QStringLiteral("txtSearch"))->text() },
            { QStringLiteral("ComboBoxEnable"), true } },
        this);
    // A list closed without a choice leaves the patient shown as it was.
    if (!list.shown || !list.Valid || list.value(QStringLiteral("isCancel")).toBool())
        return;
    // Both numbers must be in their boxes before loadPatientDetails, which takes no arguments and
    // reads them from there.
    box(QStringLiteral("txtHospNum"))->setText(list.value(QStringLiteral("HospNumber")).toString());
    box(QStringLiteral("txtIDNum"))->setText(list.value(QStringLiteral("Idnumber")).toString());
    loadPatientDetails();
}

void frmLedger::loadPatientDetails()
{
    try {
        const PatientStatement header = PatientStatement::read(CurrentConnection(),
            box(QStringLiteral("txtHospNum"))->text(), box(QStringLiteral("txtIDNum"))->text());
        if (!header.found)
            return;
        box(QStringLiteral("txtLastName"))->setText(header.PatientName);
        box(QStringLiteral("txtCompany"))->setText(header.company);
        box(QStringLiteral("txtRoom"))->setText(header.RoomID);
        box(QStringLiteral("txtRoomRate"))->setText(header.RoomRate);
        box(QStringLiteral("txtAdmTime"))->setText(header.AdmTime);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
    }
}

// Neither report starts without both numbers. The print methods let a RadError through, and it is
// caught here for both of them.
void frmLedger::cmdView_Click()
{
    if (box(QStringLiteral("txtIDNum"))->text().isEmpty()) {
        Ui::MsgBox(QStringLiteral(
                       "There was a problem retrieving patient's registration number. Unable to continue."),
            Ui::Information, LedgerTitle);
        return;
    }
    if (box(QStringLiteral("txtHospNum"))->text().isEmpty()) {
        Ui::MsgBox(
            QStringLiteral("There was a problem retrieving patient's hospital number. Unable to continue."),
            Ui::Information, LedgerTitle);
        return;
    }
    try {
        if (m_payment->isChecked())
            PrintStatementOfAccount();
        else
            PrintRadiologyLedger();
    } catch (const RadError &e) {
        // The error may come after a report was opened, so the shared report state is reset before
        // the message and the next report does not begin with a half-prepared one.
        resetReportState();
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
    }
}

void frmLedger::PrintStatementOfAccount()
{
    const QString idNum = box(QStringLiteral("txtIDNum"))->text();
    PatientStatement header;
    {
        // The busy cursor covers only the reading of the header; its block ends before the report
        // is opened.
        BusyCursor busy;
        header
            = PatientStatement::read(CurrentConnection(), box(QStringLiteral("txtHospNum"))->text(), idNum);
    }
    ModFunc::OpenReport(
        ReportFiles::templatePath(QStringLiteral("StatementOfAccountPatientsLedgerByDepartment.rpt")),
        QStringLiteral("BILLING"), header.statementParameters(idNum));
    // The main report has to be open before its subreports are prepared. Each of the two takes a
    // single parameter, the admission number without surrounding spaces.
    for (const char *sub : { "HospitalBill", "MedicalFee" })
        ModFunc::PrepareSubreport(QLatin1String(sub), QStringLiteral("BILLING"), { idNum.trimmed() });
    ModFunc::ShowReport(false, QStringLiteral("Patient Ledger"), false, 1, QString(), QString(), QString(),
        QString(), QString());
}

void frmLedger::PrintRadiologyLedger()
{
    const QString idNum = box(QStringLiteral("txtIDNum"))->text();
    const Globals &g = G();
    {
        BusyCursor busy;
        const SqlConnection &c = CurrentConnection();
        const PatientStatement header
            = PatientStatement::read(c, box(QStringLiteral("txtHospNum"))->text(), idNum);
        // Runs before the report is opened, and its result is not read here. The last argument is
        // the employee code, or empty text when there is no current user.
        c.callProc(QStringLiteral("RADIOLOGY..spRadio_Ledger"),
            { PatientStatement::patientType(idNum), idNum, g.gRevenueID,
                g.gCurrentUser ? g.gCurrentUser->employeecode() : QString() });
        const QString file = QDir(ReportFiles::reportsFolder()).filePath(QStringLiteral("RadioLedger.rpt"));
        // Checked before the report is opened and before accept(), so a missing template leaves
        // the ledger window open with its patient.
        if (!ModFunc::FileExists(file)) {
            Ui::MsgBox(QStringLiteral("RadioLedger.rpt not exists. Please contact IT Department."),
                Ui::Critical, Ui::appTitle());
            return;
        }
        // The report is held in the shared gCurrentReport, because ShowReportModeless is not given
        // a report as an argument. Its tables are pointed at the RADIOLOGY database before the
        // parameters are set.
        gCurrentReport = Report::open(file);
        for (ReportTable &table : gCurrentReport->Tables())
            ModFunc::RepointReportTable(table, QStringLiteral("RADIOLOGY"));
        RadioLedger::setParameters(*gCurrentReport, header, idNum);
    }
    // The viewer stays open beside the program after the ledger window closes.
    QWidget *owner = parentWidget();
    // Placed after the early return, so the window closes only once the report is open and has its
    // parameters.
    accept();
    ModFunc::ShowReportModeless(QStringLiteral("PATIENT'S LEDGER"), false, owner);
}

void frmLedger::cmdClose_Click()
{
    reject();
}
