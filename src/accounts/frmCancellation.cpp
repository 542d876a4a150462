/*
 * Shows a request's patient and examinations and reverses its charges, either for the whole charge
 * slip or for one chosen line. Requestnum must be set before Form_Load, which fills the header,
 * then the lines, and settles whether Proceed Cancel is enabled. The click then checks the remark
 * and the user's rights, and CancelSelected turns grid rows into lines for ChargeReversal. The
 * boxes and the grid are the working data, read back when cancelling. The last name box also
 * serves as a flag: while it holds text, closing the window asks first.
 */
#include "frmCancellation.h"

#include "Authorisation.h"
#include "ChargeReversal.h"
#include "ColorScheme.h"
#include "CurrentUser.h"
#include "Departments.h"
#include "Globals.h"
#include "RadError.h"
#include "ReadableValues.h"
#include "SaveRefusal.h"
#include "ServerDate.h"
#include "SharedFunctions.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "UserRights.h"
#include "Vb.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The date that stands for an account not billed yet; LoadHeader and ClosedAccount both compare
// with it.
const QDate NotBilled(1900, 1, 1);
const QString ExitText = QStringLiteral("Exit Cancellation Form;");

QLineEdit *cancellationBox(QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    // Read-only because CancelSelected reads the slip, admission, hospital and room numbers back
    // from these boxes and must find them as loaded.
    box->setReadOnly(true);
    return box;
}

QString cancellationDate(const QString &iso)
{
    const QDateTime when = Vb::ParseIso(iso);
    // A missing or unreadable date shows as an empty box; 2024-03-05 shows as 03/05/2024.
    return when.isValid() ? when.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

void logActivity(const QString &text)
{
    clsFunction::Update_LogFile(G().gLogUserCode, text);
}

} // namespace

// Builds the widgets and connects the two buttons; nothing is read from the database before
// Form_Load.
frmCancellation::frmCancellation(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCancellation"));
    setWindowTitle(QStringLiteral("Request Cancellation"));
    auto *layout = new QVBoxLayout(this);
    m_heading = new QLabel(QStringLiteral("Request Cancellation"), this);
    m_heading->setObjectName(QStringLiteral("Label6"));
    layout->addWidget(m_heading);

    auto *top = new QHBoxLayout;
    auto *name = new QGroupBox(QStringLiteral("Patient's Name"), this);
    auto *nameForm = new QFormLayout(name);
    m_txtSname = cancellationBox(name, "txtSname");
    nameForm->addRow(QStringLiteral("Last Name "), m_txtSname);
    nameForm->addRow(QStringLiteral("First Name  "), m_txtFname = cancellationBox(name, "txtFname"));
    nameForm->addRow(QStringLiteral("Middle Name "), m_txtMname = cancellationBox(name, "txtMname"));
    top->addWidget(name);

    auto *sex = new QGroupBox(QStringLiteral("Sex"), this);
    auto *sexLayout = new QVBoxLayout(sex);
    const char *sexes[] = { "Male", "Female" };
    for (int i = 0; i < 2; ++i) {
        m_sex[i] = new QRadioButton(QLatin1String(sexes[i]), sex);
        m_sex[i]->setObjectName(QStringLiteral("optSex(%1)").arg(i));
        // With auto-exclusion on, Qt would not let the code uncheck the checked button of a group.
        // Off, a sex code other than M or F can leave both clear.
        m_sex[i]->setAutoExclusive(false);
        m_sex[i]->setEnabled(false);
        sexLayout->addWidget(m_sex[i]);
    }
    top->addWidget(sex);
    auto *civil = new QGroupBox(QStringLiteral("Civil Status"), this);
    auto *civilLayout = new QGridLayout(civil);
    // The order matters: LoadHeader uses the stored civil status as an index into these six, so 2
    // is Married.
    const char *states[] = { "Child", "Single", "Married", "Widow/er", "Separated", "Divorced" };
    for (int i = 0; i < 6; ++i) {
        m_civil[i] = new QRadioButton(QLatin1String(states[i]), civil);
        m_civil[i]->setObjectName(QStringLiteral("optCivil(%1)").arg(i));
        m_civil[i]->setAutoExclusive(false);
        m_civil[i]->setEnabled(false);
        // Fills two columns row by row: index 3 goes to row 1, column 1.
        civilLayout->addWidget(m_civil[i], i / 2, i % 2);
    }
    top->addWidget(civil);

    auto *middle = new QHBoxLayout;
    auto *birth = new QGroupBox(this);
    auto *birthForm = new QFormLayout(birth);
    birthForm->addRow(QStringLiteral("Birth Date"), m_txtBirth = cancellationBox(birth, "txtBirth"));
    birthForm->addRow(QStringLiteral("Age"), m_txtAge = cancellationBox(birth, "txtAge"));
    middle->addWidget(birth);
    auto *address = new QGroupBox(QStringLiteral("Address"), this);
    auto *addressForm = new QFormLayout(address);
    addressForm->addRow(
        QStringLiteral("House No./Street"), m_txtHouse = cancellationBox(address, "txtHouse"));
    addressForm->addRow(QStringLiteral("Barangay"), m_txtBarangay = cancellationBox(address, "txtBarangay"));
    addressForm->addRow(QStringLiteral("Province/Town"), m_txtTown = cancellationBox(address, "txtTown"));
    middle->addWidget(address);
    auto *hospital = new QGroupBox(QStringLiteral("Hospital Information"), this);
    auto *hospitalForm = new QFormLayout(hospital);
    hospitalForm->addRow(
        QStringLiteral("Trans. Date"), m_txtTransDate = cancellationBox(hospital, "txtTransDate"));
    hospitalForm->addRow(
        QStringLiteral("Charge Slip No."), m_txtCSlip = cancellationBox(hospital, "txtCSlip"));
    hospitalForm->addRow(QStringLiteral("Admission No."), m_txtAdmNo = cancellationBox(hospital, "txtAdmNo"));
    hospitalForm->addRow(
        QStringLiteral("Hospital No."), m_txtHospNo = cancellationBox(hospital, "txtHospNo"));
    hospitalForm->addRow(QStringLiteral("Room No."), m_txtRoomNo = cancellationBox(hospital, "txtRoomNo"));
    hospitalForm->addRow(
        QStringLiteral("Trans. No."), m_txtTransNo = cancellationBox(hospital, "txtTransNo"));
    // The hospital's six lines stand beside the patient's two rows of frames rather than under
    // them, so that the window leaves the exam list its height.
    auto *patient = new QGridLayout;
    patient->addLayout(top, 0, 0);
    patient->addLayout(middle, 1, 0);
    patient->addWidget(hospital, 0, 1, 2, 1);
    layout->addLayout(patient);

    auto *exams = new QGroupBox(QStringLiteral("Examinations"), this);
    auto *examsLayout = new QVBoxLayout(exams);
    m_hint = new QLabel(QStringLiteral("Click on the item you want to cancel."), exams);
    m_hint->setObjectName(QStringLiteral("Label3"));
    examsLayout->addWidget(m_hint);
    m_grdExams = new QTableWidget(0, 9, exams);
    m_grdExams->setObjectName(QStringLiteral("grdExams"));
    Ui::keepColumnsInSight(m_grdExams);
    // The order of these nine columns is shared with the values array in LoadLines and with the
    // column names CancelSelected passes to cell().
    m_grdExams->setHorizontalHeaderLabels({ "Exam Code", "Description", "Amount", "Films Used",
        "No. of Films", "RevenueID", "RequestNum", "LocationID", "InventoryCode" });
    // The cells must stay as loaded, since the reversal takes its codes and amounts from them.
    m_grdExams->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdExams->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grdExams->setSelectionMode(QAbstractItemView::SingleSelection);
    // The line Proceed Cancel reverses stays in sight among the lines around it, and no more is
    // asked of a small screen, where the window takes the room a larger font needs.
    m_grdExams->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    Ui::showsRows(m_grdExams);
    examsLayout->addWidget(m_grdExams, 1);
    layout->addWidget(exams, 1);

    auto *remarks = new QFormLayout;
    m_txtReason = new QLineEdit(this);
    m_txtReason->setObjectName(QStringLiteral("txtReason"));
    remarks->addRow(QStringLiteral("Remarks"), m_txtReason);
    layout->addLayout(remarks);

    auto *buttons = new QHBoxLayout;
    m_cmdSave = new QPushButton(QStringLiteral("&Proceed Cancel"), this);
    m_cmdSave->setObjectName(QStringLiteral("cmdSave"));
    auto *cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton *b : { m_cmdSave, cmdClose }) {
        // Without this, pressing Enter in the Remarks box could trigger one of the buttons, as
        // auto-default buttons do in a dialog.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(m_cmdSave, &QPushButton::clicked, this, &frmCancellation::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmCancellation::cmdClose_Click);
}

// Rows and columns count from 1 here while the table widget counts from 0: cell(1, 1) reads
// item(0, 0). A cell without an item reads as empty.
QString frmCancellation::cell(int row, int column) const
{
    const QTableWidgetItem *item = m_grdExams->item(row - 1, column - 1);
    return item ? item->text() : QString();
}

// True cancels the whole slip, false one line. The global is read again at each call, so it must
// keep its value while the window is open, or lines loaded in one mode would be cancelled in the
// other.
bool frmCancellation::perChargeSlip() const
{
    return G().gCancelRequestBy;
}

// Returns false only for a closed account. A RadError while loading is shown and disables Proceed
// Cancel, but the window still opens so that what was loaded can be seen.
bool frmCancellation::Form_Load()
{
    logActivity(QStringLiteral("Open Cancellation Form;"));
    m_billed = false;
    if (G().gColorScheme) {
        const ColorScheme scheme = ColorScheme::stored();
        ColorScheme::paintText(m_heading, scheme.other);
    }
    try {
        LoadHeader(Requestnum);
        // The transaction number is filled only when LoadHeader found the request, so an empty box
        // means there are no lines to look for.
        if (!m_txtTransNo->text().isEmpty())
            LoadLines();
        // Must come after both loads: it needs the admission number, and CheckCancelRight may
        // enable again the button that LoadHeader disabled for a billed patient. Without a "Y" the
        // button stays as the loads left it.
        if (CanCancelBilled(m_txtAdmNo->text().trimmed()))
            CheckCancelRight();
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
        m_cmdSave->setEnabled(false);
    }
    if (ClosedAccount()) {
        Ui::MsgBox(
            QStringLiteral("Cannot cancel this request. The patient's account was already closed. Please "
                           "contact Billing Department for further instructions."),
            Ui::Critical);
        // An empty last name lets the window close without the question about abandoning the
        // entry.
        m_txtSname->clear();
        return false;
    }
    return true;
}

void frmCancellation::LoadHeader(const QString &requestnum)
{
    const Globals &g = G();
    // Requestnum may hold several requests joined by "|"; the header comes from the first, so
    // "501|502" loads 501.
    const Rows r = CurrentConnection().callProc(QStringLiteral("RADIOLOGY..spRadio_LoadRequest"),
        { g.gSectionGType, requestnum.section(u'|', 0, 0) });
    // Leaves the boxes untouched, which Form_Load notices by the empty transaction number.
    if (r.isEmpty())
        return;
    m_txtSname->setText(r.first(u"LastName"));
    m_txtFname->setText(r.first(u"FirstName"));
    m_txtMname->setText(r.first(u"MiddleName"));
    const QString birth = r.first(u"BirthDate");
    m_txtBirth->setText(cancellationDate(birth));
    const QDate born = Vb::ParseIso(birth).date();
    // Age in whole years of 365 days, counted to the server's date: 7300 days show as 20. Without
    // a valid birth date the box stays empty.
    m_txtAge->setText(
        born.isValid() ? QString::number(born.daysTo(StoredProcs::GetServerDate().date()) / 365) : QString());
    m_txtHouse->setText(r.first(u"HouseStreet"));
    m_txtBarangay->setText(r.first(u"Barangay"));
    m_txtTown->setText(r.first(u"Town") + r.first(u"Province"));
    m_txtTransDate->setText(cancellationDate(r.first(u"TransDate")));
    m_txtCSlip->setText(r.first(u"RefNum"));
    m_txtAdmNo->setText(r.first(u"IdNum"));
    m_txtHospNo->setText(r.first(u"HospNum"));
    m_txtRoomNo->setText(r.first(u"RoomID"));
    m_txtTransNo->setText(r.first(u"Requestnum"));

    // A slip number starting with OR is held as not billed whatever its billing date, so
    // ClosedAccount is false for it.
    m_billingDate = r.first(u"RefNum").startsWith(QLatin1String("OR"))
        ? NotBilled
        : Vb::ParseIso(r.first(u"BillingDate")).date();
    // A null OpenLateCharge is not false: only an account closed to late charges counts as billed.
    const bool lateChargesClosed = !r.isNull(0, u"OpenLateCharge") && !Vb::CBool(r.first(u"OpenLateCharge"));
    // The date is read anew, without the exception for OR slips made above. A missing date counts
    // as billed here; only the 1900 date does not.
    const QDate billedOn = Vb::ParseIso(r.first(u"BillingDate")).date();
    if (lateChargesClosed && (!billedOn.isValid() || billedOn != NotBilled)) {
        m_billed = true;
        Ui::MsgBox(QStringLiteral("Cannot cancel request if patient is already billed."), Ui::Information);
        m_cmdSave->setEnabled(false);
    }

    const QString sexCode = r.first(u"Sex").trimmed();
    m_sex[0]->setChecked(sexCode == QLatin1String("M"));
    m_sex[1]->setChecked(sexCode == QLatin1String("F"));
    const QString civil = r.first(u"CivilStatus").trimmed();
    // An empty status counts as 1, Single. A number outside 0 to 5 matches no button and leaves
    // all six clear.
    const int civilIndex = civil.isEmpty() ? 1 : int(Vb::Val(civil));
    for (int i = 0; i < 6; ++i)
        m_civil[i]->setChecked(i == civilIndex);
}

void frmCancellation::LoadLines()
{
    const Globals &g = G();
    const QString procedure = perChargeSlip() ? QStringLiteral("RADIOLOGY..spRadio_LoadRequest_ByRefNum")
                                              : QStringLiteral("RADIOLOGY..spRadio_LoadRequest_Byitem");
    // Per item, the requests the search found (one slip's, joined by "|") are listed.
    const QString key = perChargeSlip() ? m_txtCSlip->text() : Requestnum;
    m_heading->setText(perChargeSlip() ? QStringLiteral("Request Cancellation - Per Chargeslip")
                                       : QStringLiteral("Request Cancellation - Per Item"));
    // The hint to click an item would mislead for a whole slip, where every line is cancelled
    // whichever one is selected.
    m_hint->setVisible(!perChargeSlip());
    const Rows rows = CurrentConnection().callProc(procedure, { g.gSectionGType, key });
    // m_linesLoaded is not set on this path, so CheckCancelRight cannot enable the button again
    // for an empty list.
    if (rows.isEmpty()) {
        Ui::MsgBox(QStringLiteral("There was a problem loading request detail(s). (") + procedure
                + QStringLiteral(" '") + g.gSectionGType + QStringLiteral("','") + key + QStringLiteral("')"),
            Ui::Critical, Ui::appTitle());
        m_cmdSave->setEnabled(false);
        return;
    }
    m_grdExams->setRowCount(rows.count());
    for (int i = 0; i < rows.count(); ++i) {
        // In the order of the grid's headings. The two film columns are not filled from the
        // result, but their empty places keep the later columns where CancelSelected looks for
        // them.
        const QString values[] = { rows.text(i, u"Code"), rows.text(i, u"Description"),
            Vb::FormatMoney(rows.value(i, u"Amount").toDouble()), QString(), QString(),
            rows.text(i, u"RevenueID"), rows.text(i, u"Requestnum"), rows.text(i, u"LocationID"),
            rows.text(i, u"InventoryCode") };
        for (int column = 0; column < 9; ++column)
            m_grdExams->setItem(i, column, new QTableWidgetItem(values[column]));
        // The quantity the line was charged with, for the stock it returns.
        m_grdExams->item(i, 0)->setData(Qt::UserRole, rows.text(i, u"Quantity"));
    }
    // Selects the first line, so a cancellation per item has a current row from the start; with
    // none, currentRow() would be -1.
    m_grdExams->setCurrentCell(0, 0);
    m_linesLoaded = true;
}

bool frmCancellation::CanCancelBilled(const QString &idNum) const
{
    const Rows r
        = CurrentConnection().callProc(QStringLiteral("RADIOLOGY.DBO.fn_LabCanCancelBilled"), { idNum });
    // No row, or an answer other than "Y" after trimming, means no.
    return !r.isEmpty() && r.text(0, 0).trimmed() == QLatin1String("Y");
}

void frmCancellation::CheckCancelRight()
{
    // Disabled first, so that the button stays off if the look-up of the rights throws.
    m_cmdSave->setEnabled(false);
    const Globals &g = G();
    const QString code = g.gCurrentUser ? g.gCurrentUser->employeecode().trimmed() : QString();
    UserRights().gUserSectionID = ModFunc::GetUserSection(code);
    // Right 29 alone is not enough: the lines must be loaded too, or there would be nothing to
    // reverse.
    if (ModFunc::SavedUserRights(code).contains(QStringLiteral("29")) && m_linesLoaded)
        m_cmdSave->setEnabled(true);
}

// True only when the billing date is the server's current date: billed on 5 March, it is true on 5
// March and false on 6 March. An invalid date, as when no header was loaded, and the 1900 date
// both give false.
bool frmCancellation::ClosedAccount() const
{
    return m_billingDate.isValid() && m_billingDate != NotBilled
        && m_billingDate == StoredProcs::GetServerDate().date();
}

void frmCancellation::cmdSave_Click()
{
    const QString reason = m_txtReason->text();
    if (reason.isEmpty() || reason == QLatin1String(" ")) {
        Ui::MsgBox(QStringLiteral("Please Input a valid reason/remark before cancellation"));
        m_txtReason->setFocus();
        return;
    }
    // Evaluated from left to right: the administrator is asked only when the user holds right 15
    // and gLoginIDRequired is set. If either check fails, the window stays open with the entry as
    // it was.
    if (!ModFunc::RightHeldNow(15) || (G().gLoginIDRequired && !ModFunc::AdminAuthorize()))
        return;
    CancelSelected();
}

// Gathers and checks everything before the first write: the rows, the confirmation for a billed
// patient, the slip and request numbers, then the refusals. Each early return leaves the window
// open with its data, so the user can correct the entry and try again.
void frmCancellation::CancelSelected()
{
    QList<int> rows;
    if (perChargeSlip()) {
        // Row numbers count from 1 to suit cell(), so a grid of three lines gives 1, 2 and 3.
        for (int row = 1; row <= m_grdExams->rowCount(); ++row)
            rows << row;
    } else {
        const int row = m_grdExams->currentRow() + 1;
        // No selection gives row 0 and is refused here. A row is taken as empty only when both its
        // department and its exam code are blank.
        if (row < 1
            || (cell(row, RevenueID).trimmed().isEmpty() && cell(row, ExamCode).trimmed().isEmpty())) {
            Ui::MsgBox(
                QStringLiteral("The row being selected/ highlighted has no data. Please check your grid."),
                Ui::Critical);
            return;
        }
        rows << row;
    }
    // A billed patient gets here only if CheckCancelRight enabled the button again, hence the
    // extra question; No returns with nothing changed.
    if (m_billed
        && Ui::MsgBox(QStringLiteral("Are you sure you want to cancel charges? Patient is already billed?"),
               Ui::YesNo | Ui::Question | 256, QStringLiteral("Message"))
            == Ui::No)
        return;

    const QString slip = m_txtCSlip->text();
    // The list of rows can be empty for a whole slip when the grid has no lines. The slip number
    // is needed because the reversal is built on it.
    if (rows.isEmpty() || slip.trimmed().isEmpty()) {
        Ui::MsgBox(QStringLiteral(
            "There was a problem retrieving; Request number / Chargeslip. Cannot Proceed Cancellation."));
        return;
    }
    QList<ChargeReversal::Line> lines;
    for (int row : rows) {
        // One line without a request number stops the whole cancellation, so a slip is not
        // reversed in part.
        if (cell(row, RequestNum).trimmed().isEmpty() || slip.trimmed().isEmpty()) {
            Ui::MsgBox(QStringLiteral(
                "There was a problem retrieving; Request number / Chargeslip. Cannot Proceed Cancellation."));
            return;
        }
        // The quantity is not a column: LoadLines stored it as user data on the row's first item,
        // which is reached with the widget's own count from 0, hence row - 1.
        lines.append({ cell(row, RequestNum).trimmed(), cell(row, ExamCode), cell(row, RevenueID),
            cell(row, Amount), m_grdExams->item(row - 1, 0)->data(Qt::UserRole).toString(),
            cell(row, LocationID), cell(row, InventoryCode) });
    }

    try {
        const ChargeReversal reversal(CurrentConnection(),
            ChargeReversal::forCurrentDepartment(
                slip, m_txtAdmNo->text(), m_txtHospNo->text(), m_txtRoomNo->text(), m_txtReason->text()));
        // All lines are put to the check before any is reversed; a single refusal cancels nothing,
        // and the message lists every reason returned.
        const QStringList refused = reversal.refusals(lines);
        if (!refused.isEmpty()) {
            Ui::MsgBox(QStringLiteral("Nothing was cancelled:\n") + refused.join(u'\n'), Ui::Critical,
                Ui::appTitle());
            return;
        }
        // Marking the request rows is handed over as a step for reverse to run, not called after
        // it, so an error in it is reported by the same catch as one in the reversal.
        reversal.reverse(lines, [&] { reversal.markRequestRows(lines); });
    } catch (const RadError &e) {
        Ui::MsgBox(SaveRefusal::text(QStringLiteral("The cancellation was not saved."),
                       QStringLiteral("Nothing of it was written."), e),
            Ui::Critical, Ui::appTitle());
        return;
    }
    // Logged only once the reversal has returned without an error.
    logActivity(QStringLiteral("Click Save Cancelled exam of ") + m_txtHospNo->text().trimmed()
        + QStringLiteral("; "));
    // The entry is finished, so the flag that closeEvent reads is emptied before the window goes
    // away.
    m_txtSname->clear();
    Ui::MsgBox(QStringLiteral("Record Successfully Cancelled."), Ui::Information);
    accept();
}

// Goes through close() rather than reject(), so closeEvent can still ask and keep the window open.
void frmCancellation::cmdClose_Click()
{
    logActivity(ExitText);
    close();
}

void frmCancellation::closeEvent(QCloseEvent *event)
{
    // The question is asked only while a last name is shown; with no request loaded, or after a
    // cancellation, the window closes at once.
    const bool keep = !m_txtSname->text().isEmpty()
        && Ui::MsgBox(QStringLiteral("Abandon current entry?"), Ui::YesNo | Ui::Question) == Ui::No;
    logActivity(ExitText);
    if (keep) {
        // An ignored close event keeps the dialog open with its data.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
