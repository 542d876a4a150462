/*
 * Shows one discharge notice of the current department and lets the user clear the patient under
 * it. The constructor builds the boxes and registers them by object name in m_fields; the other
 * methods reach them through field(). IdNum has to be set before Form_Load, which fills the boxes
 * and decides whether Save stays enabled. From then on saving and viewing the charges read the
 * admission from its box, not from IdNum. Save and Ignore both leave through done(), which logs
 * the exit.
 */
#include "frmClearPatient.h"

#include "ActivityLog.h"
#include "Authorisation.h"
#include "BusyCursor.h"
#include "CurrentUser.h"
#include "Departments.h"
#include "DischargeNotices.h"
#include "ExamLookups.h"
#include "Globals.h"
#include "PatientStatement.h"
#include "Pickers.h"
#include "RadError.h"
#include "ReportFiles.h"
#include "ReportProcedures.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "UserAction.h"
#include "UserRights.h"
#include "Vb.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The right under which the main window opens the discharge notices and this window; its save
// asks for it again.
constexpr int DischargeNoticeRight = 42;

const QString ClearStillPending = QStringLiteral(
    "The patient still have pending requests. Please process the requests before clearing the patient for "
    "discharge.");

// Text that does not parse as an ISO date, an empty one included, comes back unchanged, so a box
// shows what is stored rather than going blank.
QString clearanceDate(const QString &stored)
{
    const QDateTime t = Vb::ParseIso(stored);
    return t.isValid() ? Vb::FormatDateTimeText(t) : stored;
}
} // namespace

frmClearPatient::frmClearPatient(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmClearPatient"));
    auto *body = new QVBoxLayout(this);
    const PickList::Band band = PickList::makeBand(QStringLiteral("Clear Patient for Discharge"));
    body->addWidget(band.band);
    // The patient and the admission stand beside the notice and its clearing, so that the window
    // keeps within a small screen at a large desktop font.
    auto *frames = new QGridLayout;
    body->addLayout(frames);
    // Builds one titled group of captioned boxes and registers each box under its object name.
    // Form_Load uses the result of field() without a null check, so a name changed here must be
    // changed there too.
    const auto frame
        = [this, frames](const QString &title, const QList<std::pair<const char *, const char *>> &boxes) {
              auto *group = new QGroupBox(title);
              auto *grid = new QGridLayout(group);
              int row = 0;
              for (const auto &[name, caption] : boxes) {
                  auto *box = new QLineEdit;
                  box->setObjectName(QLatin1String(name));
                  // The clearing remarks are the one box the user may type in; Form_Load locks it
                  // as well once the notice is cleared.
                  box->setReadOnly(QLatin1String(name) != QLatin1String("txtClearRemarks"));
                  // Wide enough for a date and time in the general form, which reads whole or not at all.
                  box->setMinimumWidth(
                      box->fontMetrics().horizontalAdvance(QStringLiteral("12/31/2026 12:59:59 PM")) + 24);
                  grid->addWidget(new QLabel(QLatin1String(caption)), row, 0);
                  grid->addWidget(box, row++, 1);
                  m_fields.insert(QLatin1String(name), box);
              }
              // The count is read before the group is added and fills the grid column by column:
              // groups 0 and 1 go to rows 0 and 1 of column 0, groups 2 and 3 to rows 0 and 1 of
              // column 1. The order of the frame() calls below therefore sets the layout.
              const int placed = frames->count();
              frames->addWidget(group, placed % 2, placed / 2);
          };
    frame(QStringLiteral("Patient's Name"),
        { { "txtSname", "Last Name" }, { "txtFname", "First Name" }, { "txtMname", "Middle Name" } });
    frame(QStringLiteral("Hospital Information"),
        { { "txtHospNo", "Hospital No." }, { "txtAdmNo", "Admission No." },
            { "txtAdmDate", "Admission Date" }, { "txtRoomNo", "Room" },
            { "txtDoctor", "Attending Doctor" } });
    frame(QStringLiteral("Notice Information"),
        { { "txtNoticeDate", "Notice Date" }, { "txtOrderDate", "Order Date" },
            { "txtDischargeNurse", "Discharge Nurse" }, { "txtRemarks", "Remarks" } });
    frame(QStringLiteral("Clearing Information"),
        { { "txtClearDate", "Cleared Date" }, { "txtClearedBy", "Cleared By" },
            { "txtClearRemarks", "Remarks" } });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *view = new QPushButton(QStringLiteral("&View Charges"));
    view->setObjectName(QStringLiteral("cmdView"));
    m_ignore = new QPushButton(QStringLiteral("&Ignore"));
    m_ignore->setObjectName(QStringLiteral("cmdIgnore"));
    m_save = new QPushButton(QStringLiteral("&Save"));
    m_save->setObjectName(QStringLiteral("cmdSave"));
    // Without this, Enter in the remarks box would press one of these buttons, as a QDialog does
    // with auto-default ones.
    for (QPushButton *b : { view, m_ignore, m_save }) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    body->addLayout(buttons);
    connect(view, &QPushButton::clicked, this, UserAction::guarded(this, &frmClearPatient::cmdView_Click));
    connect(m_ignore, &QPushButton::clicked, this, &frmClearPatient::cmdIgnore_Click);
    connect(m_save, &QPushButton::clicked, this, UserAction::guarded(this, &frmClearPatient::cmdSave_Click));
    PickList::applyColourScheme(this, band);
}

// An uncleared notice leaves Save enabled and the remarks open. A cleared one, a missing one and a
// failed read each disable Save, so nothing can be cleared from boxes that were not filled from an
// open notice.
void frmClearPatient::Form_Load()
{
    const Globals &g = G();
    try {
        const Rows r = DischargeNotices::notice(CurrentConnection(), IdNum, g.gRevenueID);
        if (!r.isEmpty()) {
            // Pairs of box name and result column for the values shown just as they are stored;
            // the dates follow separately because they are reformatted.
            const std::pair<const char *, const char16_t *> plain[] = { { "txtSname", u"LastName" },
                { "txtFname", u"FirstName" }, { "txtMname", u"MiddleName" }, { "txtHospNo", u"HospNum" },
                { "txtAdmNo", u"IdNum" }, { "txtRoomNo", u"RoomID" }, { "txtDoctor", u"Doctor" },
                { "txtDischargeNurse", u"DischargeNurse" }, { "txtRemarks", u"Remarks" } };
            for (const auto &[name, column] : plain)
                field(QLatin1String(name))->setText(r.text(0, column));
            field(QStringLiteral("txtAdmDate"))->setText(clearanceDate(r.text(0, u"AdmDate")));
            field(QStringLiteral("txtNoticeDate"))->setText(clearanceDate(r.text(0, u"NoticeDate")));
            field(QStringLiteral("txtOrderDate"))->setText(clearanceDate(r.text(0, u"OrderedDate")));
            // Reads as "(code) name", or stays empty when there is no current user. It is only a
            // proposal for the Cleared By box: the save takes its employee from
            // ActivityLog::ActingEmployee(), not from this text.
            const QString user = g.gCurrentUser ? QStringLiteral("(") + g.gCurrentUser->employeecode()
                    + QStringLiteral(") ") + g.gCurrentUser->employeename()
                                                : QString();
            // A null ClearDate is what marks the notice as still open; a UserID already stored on
            // it takes precedence over the current user.
            if (r.isNull(0, u"ClearDate")) {
                field(QStringLiteral("txtClearDate"))->setText(QStringLiteral("For clearing"));
                field(QStringLiteral("txtClearedBy"))
                    ->setText(r.isNull(0, u"UserID") ? user : r.text(0, u"UserID"));
            } else {
                field(QStringLiteral("txtClearDate"))->setText(clearanceDate(r.text(0, u"ClearDate")));
                field(QStringLiteral("txtClearedBy"))->setText(r.text(0, u"UserID"));
                field(QStringLiteral("txtClearRemarks"))
                    ->setText(Vb::FromBackQuote(r.text(0, u"ClearRemarks")));
                field(QStringLiteral("txtClearRemarks"))->setReadOnly(true);
                m_save->setEnabled(false);
                // Only the caption changes; the button still runs cmdIgnore_Click.
                m_ignore->setText(QStringLiteral("&Close"));
            }
        } else {
            // Nothing to clear: the notice is gone (cleared and removed, or another department's).
            m_save->setEnabled(false);
        }
    } catch (const RadError &e) {
        // The window still opens after a failed read, so Save has to be switched off here.
        m_save->setEnabled(false);
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
    }
    setWindowTitle(QStringLiteral("Charges under ") + g.gSectionForm + QStringLiteral(" department."));
    clsFunction::Update_LogFile(g.gLogUserCode, QStringLiteral("Open Clear Patient Form; "));
}

// The checks run from the silent to the interactive: the right, then pending requests, then the
// authorisation prompt, so nobody is asked to authorise a clearance that pending requests would
// stop. A failed check or a RadError leaves the window open with the remarks as typed.
void frmClearPatient::cmdSave_Click()
{
    const QString admission = field(QStringLiteral("txtAdmNo"))->text();
    const Globals &g = G();
    try {
        if (!ModFunc::RightHeldNow(DischargeNoticeRight))
            return;
        if (ModFunc::LoadPendingRequestPatient(admission)) {
            Ui::MsgBox(ClearStillPending, Ui::Information, Ui::appTitle());
            return;
        }
        if (g.gLoginIDRequired && !ModFunc::AdminAuthorize())
            return;
        {
            // The inner block ends the busy cursor before a message box appears, both on success
            // and when an exception unwinds to the catch below.
            BusyCursor busy;
            DischargeNotices::clear(CurrentConnection(), admission, g.gRevenueID,
                ActivityLog::ActingEmployee(), field(QStringLiteral("txtClearRemarks"))->text(),
                g.gSectionForm);
        }
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
        return;
    }
    // Reached only when the clearing has raised no error, so the log holds no line for a refused
    // or failed save.
    clsFunction::Update_LogFile(g.gLogUserCode,
        QStringLiteral("Click Save discharge clearance of ")
            + field(QStringLiteral("txtHospNo"))->text().trimmed() + QStringLiteral("; "));
    Ui::MsgBox(QStringLiteral("Patient has been cleared for discharge."), Ui::Information, Ui::appTitle());
    accept();
}

void frmClearPatient::cmdIgnore_Click()
{
    // The exit is written once, when the window unloads.
    reject();
}

void frmClearPatient::cmdView_Click()
{
    try {
        ShowLedger();
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
    }
}

// Leaves a RadError to cmdView_Click, which shows it. OpenReport has to come first: ShowReport is
// given no template and shows the one opened before it.
void frmClearPatient::ShowLedger()
{
    const QString admission = field(QStringLiteral("txtAdmNo"))->text();
    const PatientStatement header
        = PatientStatement::read(CurrentConnection(), field(QStringLiteral("txtHospNo"))->text(), admission);
    ModFunc::OpenReport(ReportFiles::templatePath(QStringLiteral("PatientLedger.rpt")),
        QStringLiteral("Radiology"), header.patientLedgerParameters(admission));
    ModFunc::ShowReport(false, QStringLiteral("Patient Ledger"), false, 1, QString(), QString(), QString(),
        QString(), QString());
}

// QDialog brings accept(), reject(), Escape and the closing of a visible window here, which makes
// it the one place to log the exit. The flag keeps a second call from writing the line again.
void frmClearPatient::done(int result)
{
    if (!m_unloaded) {
        m_unloaded = true;
        clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Exit Clear Patient Form; "));
    }
    QDialog::done(result);
}
