#include "frmBackLog.h"

#include "ActivityLog.h"
#include "Authorisation.h"
#include "CurrentUser.h"
#include "Departments.h"
#include "Globals.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "Ui.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace {

QLabel *caption(const QString &text, const char *name)
{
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
    m_grdDetails = new QTableWidget;
    m_grdDetails->setObjectName(QStringLiteral("grdDetails"));
    m_grdDetails->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdDetails->verticalHeader()->hide();
    m_txtORNum = field("txtORNum");
    auto *line = new QFrame;
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    m_cmdSave = new QPushButton(QStringLiteral("Save Request(s)"));
    m_cmdSave->setObjectName(QStringLiteral("cmdSave"));
    m_cmdSave->setToolTip(QStringLiteral("Proceed saving to request tables"));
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

    connect(m_txtChargeSlip, &QLineEdit::editingFinished, this, [this] { txtChargeSlip_Validate(); });
    connect(m_cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

int frmBackLog::open(QWidget *parent)
{
    frmBackLog window(parent);
    window.Form_Load();
    return Ui::ShowModal(&window);
}

void frmBackLog::Form_Load()
{
    const QString name = G().gCurrentUser ? G().gCurrentUser->employeename() : QString();
    setWindowTitle(QStringLiteral("Cash Assessment Back Log Entry - ") + name);
}

// Shows the assessment and offers Save for it; otherwise says it is unknown and withdraws Save.
bool frmBackLog::findAssessment(const QString &refnum)
{
    Rows found;
    try {
        found = CurrentConnection().query(
            QStringLiteral("SELECT AssessID, HospNum, Name AS PatientName, TransDate, DepartmentID "
                           "FROM BILLING.tbCashAssessment WHERE refnum = ? ORDER BY AssessID LIMIT 1"),
            { refnum });
    } catch (const RadError &e) {
        m_cmdSave->setEnabled(false);
        Ui::MsgBox(e.description());
        return false;
    }
    m_grdDetails->clear();
    m_grdDetails->setRowCount(0);
    if (found.isEmpty()) {
        m_cmdSave->setEnabled(false);
        Ui::MsgBox(QStringLiteral("Reference Number ") + m_txtChargeSlip->text()
            + QStringLiteral(" was not found in cash assessment file."));
        m_txtChargeSlip->setFocus();
        return false;
    }
    QStringList headings = found.columns();
    headings[2] = QStringLiteral("Patient Name");
    m_grdDetails->setColumnCount(int(headings.size()));
    m_grdDetails->setHorizontalHeaderLabels(headings);
    m_grdDetails->setRowCount(1);
    for (int col = 0; col < headings.size(); ++col)
        m_grdDetails->setItem(0, col, new QTableWidgetItem(found.text(0, col)));
    m_cmdSave->setEnabled(true);
    return true;
}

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
    if (!findAssessment(refnum))
        return;
    if (G().gLoginIDRequired && !ModFunc::AdminAuthorize())
        return;
    try {
        CurrentConnection().callProc(QStringLiteral("Radiology..spRadio_BackEntry"), { refnum, orNumber });
        m_cmdSave->setEnabled(false);
        ActivityLog::LogUserUpdate(ActivityLog::ActingEmployee(), G().gSectionForm,
            QStringLiteral("Back Log entry. Chargeslip : ") + refnum);
        clsFunction::Update_LogFile(
            G().gLogUserCode, QStringLiteral("Chargeslipnumber ") + refnum + QStringLiteral("; "));
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
    }
}

void frmBackLog::cmdClose_Click()
{
    reject();
}
