/*
 * Credits one line of a charge slip and prints the credit memo or refund slip for it. Form_Load
 * fills the boxes and has LoadChargeSlip fill the grid, whose current row is the line that both
 * saving and printing work on. cmdSave_Click either just opens the print panel, for slips with
 * certain prefixes, or checks, authorises and reverses the line before opening it. After a
 * reversal the grid is loaded again, and cmdPrint_Click then reads its request and description
 * from the row current at that moment.
 */
#include "frmCreditMemo.h"

#include "Authorisation.h"
#include "ChargeReversal.h"
#include "ChargeSave.h"
#include "CurrentUser.h"
#include "Departments.h"
#include "Globals.h"
#include "RadError.h"
#include "ReadableValues.h"
#include "ReportFiles.h"
#include "ReportProcedures.h"
#include "SaveRefusal.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "UserRights.h"
#include "Vb.h"
#include "WindowFit.h"
#include "clsPatientInfo.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Grid columns, counted from 1 because column 0 is the fixed one. They follow the field order of
// spRadio_LoadChargeSlip, since LoadChargeSlip puts field n into column n + 1; a change in the
// procedure's field order has to be matched here and in the widths there.
enum CreditColumn {
    LineRequest = 1,
    LineCode,
    LineDescription,
    LineQuantity,
    LineAmount,
    LineRevenue,
    LineLocation,
    LineInventory
};

// The boxes made here are read-only because cmdSave_Click and cmdPrint_Click take the slip,
// admission and hospital numbers back from them.
QLineEdit *creditMemoBox(QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    return box;
}

} // namespace

frmCreditMemo::frmCreditMemo(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmCreditMemo"));
    setWindowTitle(QStringLiteral("Credit Memo/ Refund Slip"));
    auto *layout = new QVBoxLayout(this);
    // The frameless window has no title bar to show the window title, so the same words stand in a
    // label.
    layout->addWidget(new QLabel(QStringLiteral("Credit Memo/ Refund Slip"), this));

    auto *top = new QHBoxLayout;
    auto *hospital = new QGroupBox(QStringLiteral("Hospital Information"), this);
    auto *hospitalForm = new QFormLayout(hospital);
    // The assignment inside the call both keeps the box in its member and hands it to the form
    // row.
    hospitalForm->addRow(QStringLiteral("Hospital No."), m_txtHospNo = creditMemoBox(hospital, "txtHospNo"));
    hospitalForm->addRow(QStringLiteral("Admission No."), m_txtAdmNo = creditMemoBox(hospital, "txtAdmNo"));
    hospitalForm->addRow(QStringLiteral("Charge Slip No."), m_txtCSlip = creditMemoBox(hospital, "txtCSlip"));
    hospitalForm->addRow(
        QStringLiteral("Trans. Date"), m_txtTransDate = creditMemoBox(hospital, "txtTransDate"));
    top->addWidget(hospital);
    auto *name = new QGroupBox(QStringLiteral("Patient's Name"), this);
    auto *nameForm = new QFormLayout(name);
    nameForm->addRow(QStringLiteral("Last Name"), m_txtSname = creditMemoBox(name, "txtSname"));
    nameForm->addRow(QStringLiteral("First Name"), m_txtFname = creditMemoBox(name, "txtFname"));
    nameForm->addRow(QStringLiteral("Middle Name"), m_txtMname = creditMemoBox(name, "txtMname"));
    top->addWidget(name);
    layout->addLayout(top);

    auto *requests = new QGroupBox(QStringLiteral("Requests"), this);
    auto *requestsLayout = new QVBoxLayout(requests);
    requestsLayout->addWidget(
        new QLabel(QStringLiteral("Click on the examination you want to cancel."), requests));
    m_grdExams = new QTableWidget(0, 0, requests);
    m_grdExams->setObjectName(QStringLiteral("grdExams"));
    m_grdExams->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdExams->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One line is credited at a time, the current row being the choice.
    m_grdExams->setSelectionMode(QAbstractItemView::SingleSelection);
    // The slip's lines stay readable with the remarks shown below them.
    Ui::showsRows(m_grdExams, 5);
    requestsLayout->addWidget(m_grdExams);

    m_fmeCM = new QGroupBox(requests);
    m_fmeCM->setObjectName(QStringLiteral("FmeCM"));
    auto *panel = new QHBoxLayout(m_fmeCM);
    panel->addWidget(new QLabel(QStringLiteral("REMARKS :"), m_fmeCM));
    m_txtRemarks = new QLineEdit(m_fmeCM);
    m_txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    panel->addWidget(m_txtRemarks);
    const char *types[] = { "Credit Memo", "Refund Slip" };
    // The two buttons share a parent, so Qt keeps them exclusive, and cmdPrint_Click needs to test
    // only the first.
    for (int i = 0; i < 2; ++i) {
        m_optType[i] = new QRadioButton(QLatin1String(types[i]), m_fmeCM);
        m_optType[i]->setObjectName(QStringLiteral("optType(%1)").arg(i));
        panel->addWidget(m_optType[i]);
    }
    m_optType[0]->setChecked(true);
    auto *cmdPrint = new QPushButton(QStringLiteral("&Print"), m_fmeCM);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    panel->addWidget(cmdPrint);
    // Hidden until cmdSave_Click shows it, so printing is not offered before that button has been
    // used.
    m_fmeCM->hide();
    requestsLayout->addWidget(m_fmeCM);
    layout->addWidget(requests);

    auto *buttons = new QHBoxLayout;
    auto *cmdSave = new QPushButton(QStringLiteral("Issue &Credit Memo"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    auto *cmdClose = new QPushButton(QStringLiteral("E&xit"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Keeps Enter in the remarks box from pressing one of these buttons.
    for (QPushButton *b : { cmdSave, cmdClose, cmdPrint }) {
        b->setAutoDefault(false);
    }
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    // On a small screen the form scrolls rather than squeezing the slip's lines; the buttons stay.
    WindowFit::scrollAllBut(this, layout, 1);
    connect(cmdSave, &QPushButton::clicked, this, &frmCreditMemo::cmdSave_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmCreditMemo::cmdPrint_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmCreditMemo::cmdClose_Click);
}

// Rows count from 1 while columns use the CreditColumn values as they stand: cell(1, LineCode)
// reads the widget's item (0, 2). A row or column without an item gives an empty string.
QString frmCreditMemo::cell(int row, int column) const
{
    const QTableWidgetItem *item = m_grdExams->item(row - 1, column);
    return item ? item->text() : QString();
}

// HospNum, IdNum, RefNum and TransDate must be set by the caller beforehand. A patient who is not
// found leaves the name boxes empty and the slip is still loaded; an error in the search skips the
// slip, and the grid stays empty.
void frmCreditMemo::Form_Load()
{
    m_txtHospNo->setText(HospNum);
    m_txtAdmNo->setText(IdNum);
    m_txtCSlip->setText(RefNum);
    m_txtTransDate->setText(TransDate);
    try {
        clsPatientInfo patient;
        if (patient.Search(HospNum)) {
            m_txtSname->setText(patient.LastName());
            m_txtFname->setText(patient.FirstName());
            m_txtMname->setText(patient.MiddleName());
        }
        LoadChargeSlip();
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
    }
}

// Runs at opening and again after a credit. It lets a RadError through, and both callers show it
// themselves.
void frmCreditMemo::LoadChargeSlip()
{
    // Taken before the grid is emptied, so the same position can be made current again; with no
    // current row (-1) it becomes 0.
    const int current = std::max(0, m_grdExams->currentRow());
    const Rows rows = CurrentConnection().callProc(
        QStringLiteral("RADIOLOGY..spRadio_LoadChargeSlip"), { G().gRevenueID, RefNum });
    m_grdExams->clear();
    // Column 0 is the grid's fixed column; the procedure's fields follow it.
    m_grdExams->setColumnCount(int(rows.columns().size()) + 1);
    m_grdExams->setHorizontalHeaderLabels(QStringList { QString() } + rows.columns());
    // The amount is kept in the grid as formatted money text, and cell() hands that text on to the
    // reversal.
    m_grdExams->setRowCount(rows.count());
    for (int row = 0; row < rows.count(); ++row)
        for (int column = 0; column < rows.columns().size(); ++column)
            m_grdExams->setItem(row, column + 1,
                new QTableWidgetItem(column + 1 == LineAmount
                        ? Vb::FormatMoney(rows.value(row, column).toDouble())
                        : rows.text(row, column)));
    // Widths in twips (1440 to the inch) for columns 0 to 9, zero meaning hidden. The request,
    // revenue, location and inventory columns are hidden but still filled, because cmdSave_Click
    // reads them through cell(). A column past the tenth keeps its default width and stays
    // visible.
    const int widths[] = { 200, 0, 1500, 3750, 1500, 1500, 0, 0, 0, 0 };
    for (int column = 0; column < m_grdExams->columnCount() && column < 10; ++column) {
        m_grdExams->setColumnHidden(column, widths[column] == 0);
        m_grdExams->setColumnWidth(column, Vb::TwipsToPixels(widths[column]));
    }
    // The window is as wide as the shown columns: the amount to be credited is never behind the
    // scroll bar.
    m_grdExams->setMinimumWidth(m_grdExams->verticalHeader()->sizeHint().width()
        + m_grdExams->horizontalHeader()->length() + m_grdExams->verticalScrollBar()->sizeHint().width()
        + 2 * m_grdExams->frameWidth());
    // Restores the position, not the particular line: if row 2 was current and two lines remain,
    // min(2, 1) makes row 1 current. An empty slip leaves no current row, which cmdSave_Click and
    // printParameters both test for.
    if (rows.count() > 0)
        m_grdExams->setCurrentCell(std::min(current, rows.count() - 1), LineCode);
}

// True only when the department's own request row has SwFin "Y". An empty or non-numeric request
// number returns false without a query, and a request that is not found counts as unfinished too,
// so such lines go on to the further checks.
bool frmCreditMemo::IsRequestFinished(const QString &requestNum) const
{
    bool numbered = false;
    const qint64 number = requestNum.trimmed().toLongLong(&numbered);
    if (!numbered)
        return false;
    const Rows r = CurrentConnection().query(
        QStringLiteral(
            "SELECT SwFin FROM RADIOLOGY.tbRadiologyRequests WHERE RequestNum = ? AND RevenueID = ?"),
        { number, G().gRevenueID });
    return !r.isEmpty() && r.text(0, u"SwFin") == QLatin1String("Y");
}

// Tests that need no user input come first and the authorisation last, so nobody is asked to
// authorise a line that would be refused anyway. Every early return leaves the charges as they
// are.
void frmCreditMemo::cmdSave_Click()
{
    const QString slip = m_txtCSlip->text();
    const QString prefix = slip.trimmed().left(2);
    // Slips whose number starts with these capitals, such as "OR123", go straight to the print
    // panel: no line is checked, authorised or reversed for them.
    if (prefix == QLatin1String("OR") || prefix == QLatin1String("CC")) {
        m_fmeCM->show();
        return;
    }
    // With no current row Qt gives -1, which becomes 0 here and is caught by the test below.
    const int row = m_grdExams->currentRow() + 1;
    if (row < 1) {
        Ui::MsgBox(QStringLiteral("The charge slip has no line to credit."), Ui::Information,
            QStringLiteral("Message"));
        return;
    }
    // Copied out of the grid once, so the checks, the reversal and the audit entry all work on the
    // same line.
    const ChargeReversal::Line line { cell(row, LineRequest).trimmed(), cell(row, LineCode),
        cell(row, LineRevenue), cell(row, LineAmount), cell(row, LineQuantity), cell(row, LineLocation),
        cell(row, LineInventory) };
    try {
        if (IsRequestFinished(line.requestNum)) {
            Ui::MsgBox(QStringLiteral("Cannot issue credit memo on procedures with request."),
                Ui::Information, QStringLiteral("Message"));
            return;
        }
        ChargeReversal::Context x = ChargeReversal::forCurrentDepartment(
            slip, m_txtAdmNo->text(), m_txtHospNo->text(), QString(), QStringLiteral("CREDIT MEMO"));
        // Asked of a temporary reversal before the acting user is known; all reasons are shown
        // together, one to a line.
        const QStringList refused = ChargeReversal(CurrentConnection(), x).refusals({ line });
        if (!refused.isEmpty()) {
            Ui::MsgBox(refused.join(u'\n'), Ui::Information, QStringLiteral("Message"));
            return;
        }
        // A credit is authorised as a cancellation is, and recorded in the audit.
        if (!ModFunc::RightHeldNow(15) || (G().gLoginIDRequired && !ModFunc::AdminAuthorize()))
            return;
        // Read after the authorisation, and the reversal that writes is built only afterwards, so
        // that it is given a context with the acting user filled in.
        x.actingUser = ChargeSave::actingUser();
        const ChargeReversal reversal(CurrentConnection(), x);
        // The callback holds the locals by reference, so it may run only while this method is
        // still active.
        reversal.reverse({ line }, [&] {
            CurrentConnection().callProc(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"),
                { x.actingUser, G().gSectionForm,
                    QStringLiteral("CREDIT MEMO; IDNUM:") + x.idNum + QStringLiteral("CSNO.:") + slip
                        + QStringLiteral("; REQUESTNUM:") + line.requestNum });
        });
    } catch (const RadError &e) {
        Ui::MsgBox(SaveRefusal::text(QStringLiteral("The credit memo was not issued."),
                       QStringLiteral("Nothing of it was written."), e),
            Ui::Critical, Ui::appTitle());
        return;
    }
    Ui::MsgBox(QStringLiteral("Charge slip cancellation completed."), Ui::Information);
    m_fmeCM->show();
    // A try of its own: the credit has already gone through, and a failed reload must not be
    // reported as a memo that was not issued.
    try {
        LoadChargeSlip();
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
    }
}

// The report receives these values by position, and both templates get the same list, so the order
// must not change on one side alone. cmdPrint_Click also relies on the request number being first.
// Without a current row the request and the description are empty.
QVariantList frmCreditMemo::printParameters(const QString &title) const
{
    const Globals &g = G();
    const int row = m_grdExams->currentRow() + 1;
    // The line is printed by the name the grid shows it under (a doctor's fee as "PROF. FEE: DR. …").
    return { row >= 1 ? cell(row, LineRequest).trimmed() : QString(), g.gRevenueID, m_txtRemarks->text(),
        g.gCompanyName, g.gCompanyAddress, title, g.gCurrentUser ? g.gCurrentUser->employeename() : QString(),
        row >= 1 ? cell(row, LineDescription) : QString() };
}

// Prints from the grid and the remarks as they stand and writes no charge, so it can be repeated,
// or run once as a memo and once as a refund slip.
void frmCreditMemo::cmdPrint_Click()
{
    const bool memo = m_optType[0]->isChecked();
    const QString title = memo ? QStringLiteral("Credit Memo") : QStringLiteral("Refund Slip");
    const QVariantList parameters = printParameters(title);
    // There is no memo number of its own: a memo is its charge slip's line, named by its request.
    ReportPrinter::Follow follow;
    follow.of = QStringLiteral(" of charge slip %1, request %2, hospital number %3")
                    .arg(m_txtCSlip->text().trimmed(), parameters.value(0).toString(),
                        m_txtHospNo->text().trimmed());
    ModFunc::OpenAndPreviewReport(QStringLiteral("RADIOLOGY"),
        ReportFiles::templatePath(memo ? QStringLiteral("CreditMemo.rpt") : QStringLiteral("RefundSlip.rpt")),
        QStringLiteral("Credit Memo"), false, parameters, follow);
}

// Closes with the accepted result whether or not a memo was issued, so a caller cannot tell the
// two apart by the dialog's result.
void frmCreditMemo::cmdClose_Click()
{
    accept();
}
