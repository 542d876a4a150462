/*
 * Lets the user look up a cash assessment by its reference number and post it together with an OR
 * number. open builds the dialog, sets its title and runs it modally. Finishing the number field
 * runs the lookup, which fills the list and enables Save; saving repeats the lookup, asks for
 * authorisation where that is required, then posts and logs. The steps share the list model and
 * the enabled state of the Save button.
 */
#include "frmBackLog.h"

#include "ActivityLog.h"
#include "Authorisation.h"
#include "ColumnLengths.h"
#include "CurrentUser.h"
#include "Departments.h"
#include "Globals.h"
#include "RadError.h"
#include "ReadableValues.h"
#include "RowsModel.h"
#include "SqlConnection.h"
#include "Ui.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace {

const QString AssessmentTable = QStringLiteral("BILLING.tbCashAssessment");
// LIMIT 1 makes this a test of whether the number exists: of several rows with one refnum, only
// that with the lowest AssessID is shown.
const QString AssessmentSql
    = QStringLiteral("SELECT AssessID, HospNum, Name AS PatientName, TransDate, DepartmentID "
                     "FROM BILLING.tbCashAssessment WHERE refnum = ? ORDER BY AssessID LIMIT 1");
const QString PostingProcedure = QStringLiteral("Radiology..spRadio_BackEntry");

// The field names repeat the columns of AssessmentSql, with its alias PatientName, so a change in
// one belongs in the other.
QList<RowsModel::Column> detailColumns()
{
    const auto column = [](const char *field, const char *heading) {
        RowsModel::Column c;
        c.field = QLatin1String(field);
        c.heading = QLatin1String(heading);
        return c;
    };
    return { column("AssessID", "AssessID"), column("HospNum", "HospNum"),
        column("PatientName", "Patient Name"), column("TransDate", "TransDate"),
        column("DepartmentID", "DepartmentID") };
}

QLabel *caption(const QString &text, const char *name)
{
    // Made without a parent; adding it to the dialog's grid gives it one, and the dialog then
    // deletes it.
    auto *l = new QLabel(text);
    l->setObjectName(QLatin1String(name));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QLineEdit *field(const char *name)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    e->setFont(QFont(QStringLiteral("Arial"), 10));
    return e;
}

} // namespace

frmBackLog::frmBackLog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBackLog"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    m_txtChargeSlip = field("txtChargeSlip");
    m_txtChargeSlip->setToolTip(QStringLiteral("LASTNAME, FIRSTNAME, MIDDLENAME"));
    auto *cmdFind = new QToolButton;
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdFind->setToolTip(QStringLiteral("Search Assessment Requests"));
    cmdFind->setText(QStringLiteral("..."));
    ColumnLengths::limit(m_txtChargeSlip, AssessmentTable, QStringLiteral("RefNum"));
    m_grdDetails = RowsView::make(QStringLiteral("grdDetails"));
    m_details = RowsView::model(m_grdDetails);
    m_details->setColumns(detailColumns());
    m_txtORNum = field("txtORNum");
    ColumnLengths::limit(m_txtORNum, AssessmentTable, QStringLiteral("ORNumber"));
    auto *line = new QFrame;
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    m_cmdSave = new QPushButton(QStringLiteral("Save Request(s)"));
    m_cmdSave->setObjectName(QStringLiteral("cmdSave"));
    m_cmdSave->setToolTip(QStringLiteral("Proceed saving to request tables"));
    // Stays off until findAssessment has found a row.
    m_cmdSave->setEnabled(false);
    auto *cmdClose = new QPushButton(QStringLiteral("Cancel"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    auto *orCaption = caption(QStringLiteral("Manual OR Number:"), "lblLabel2");
    orCaption->setForegroundRole(QPalette::Highlight);
    auto *grid = new QGridLayout(this);
    grid->addWidget(caption(QStringLiteral("Assessment Number:"), "lblLabel0"), 0, 0);
    grid->addWidget(m_txtChargeSlip, 0, 1);
    grid->addWidget(cmdFind, 0, 2);
    grid->addWidget(m_grdDetails, 1, 0, 1, 3);
    grid->addWidget(orCaption, 2, 0);
    grid->addWidget(m_txtORNum, 2, 1);
    grid->addWidget(line, 3, 0, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdSave);
    buttons->addWidget(cmdClose);
    grid->addLayout(buttons, 4, 0, 1, 3);
    resize(537, 441);
    // The slip's lines show every column before the list scrolls sideways.
    Ui::keepColumnsInSight(m_grdDetails);

    // The signal comes on Enter as well as on loss of focus, so the lookup also runs when the user
    // moves on to another field.
    connect(m_txtChargeSlip, &QLineEdit::editingFinished, this, [this] { txtChargeSlip_Validate(); });
    connect(m_cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

// The dialog lives on the stack and is gone once ShowModal returns. A successful save does not
// close it, so the user can enter the next assessment in the same window.
int frmBackLog::open(QWidget *parent)
{
    frmBackLog window(parent);
    window.Form_Load();
    return Ui::ShowModal(&window);
}

void frmBackLog::Form_Load()
{
    // With no current user the title simply ends after the dash.
    const QString name = G().gCurrentUser ? G().gCurrentUser->employeename() : QString();
    setWindowTitle(QStringLiteral("Cash Assessment Back Log Entry - ") + name);
}

// Shows the assessment and offers Save for it; otherwise says it is unknown and withdraws Save.
bool frmBackLog::findAssessment(const QString &refnum)
{
    Rows found;
    try {
        found = CurrentConnection().query(AssessmentSql, { refnum });
    } catch (const RadError &e) {
        m_cmdSave->setEnabled(false);
        Ui::MsgBox(e.description());
        return false;
    }
    // Cleared only once the query has answered: after a database error the earlier rows stay
    // listed, but Save is off.
    m_details->clear();
    if (found.isEmpty()) {
        m_cmdSave->setEnabled(false);
        Ui::MsgBox(QStringLiteral("Reference Number ") + m_txtChargeSlip->text()
            + QStringLiteral(" was not found in cash assessment file."));
        m_txtChargeSlip->setFocus();
        return false;
    }
    m_details->setRows(found);
    m_cmdSave->setEnabled(true);
    return true;
}

// An empty or blank field is passed over without a message and leaves the list and Save as they
// were, which is why cmdSave_Click checks for an empty number itself.
void frmBackLog::txtChargeSlip_Validate()
{
    const QString refnum = m_txtChargeSlip->text().trimmed();
    if (!refnum.isEmpty())
        findAssessment(refnum);
}

void frmBackLog::cmdSave_Click()
{
    const QString refnum = m_txtChargeSlip->text().trimmed();
    const QString orNumber = m_txtORNum->text().trimmed();
    if (orNumber.isEmpty()) {
        Ui::MsgBox(QStringLiteral("OR Number is required!"), Ui::Information);
        return;
    }
    if (refnum.isEmpty()) {
        Ui::MsgBox(QStringLiteral("Charge slip number is required!"), Ui::Information);
        return;
    }
    // Looked up again because the field's text is read afresh here: the rows on show and the
    // number posted are then the same. On failure findAssessment has already told the user why.
    if (!findAssessment(refnum))
        return;
    // AdminAuthorize is called only when gLoginIDRequired is set. A refusal ends here with nothing
    // posted and Save still enabled for another try.
    if (G().gLoginIDRequired && !ModFunc::AdminAuthorize())
        return;
    // The posting and its audit row are stored together or not at all.
    try {
        const SqlConnection &c = CurrentConnection();
        // Both calls belong inside this block; moving the activity entry out would let a posting
        // stand without it. A RadError from either skips the lines below and is reported by the
        // catch.
        c.serialised([&] {
            c.callProc(PostingProcedure, { refnum, orNumber });
            ActivityLog::LogUserUpdate(ActivityLog::ActingEmployee(), G().gSectionForm,
                QStringLiteral("Back Log entry. Chargeslip : ") + refnum);
        });
        // Reached only when the block did not throw. It keeps a second press from posting the same
        // number again; a new successful lookup enables Save once more.
        m_cmdSave->setEnabled(false);
        clsFunction::Update_LogFile(
            G().gLogUserCode, QStringLiteral("Chargeslipnumber ") + refnum + QStringLiteral("; "));
    } catch (const RadError &e) {
        Ui::MsgBox(QStringLiteral("The back-log entry was not saved. ") + e.description());
    }
}

void frmBackLog::cmdClose_Click()
{
    reject();
}
