/*
 * Asks for a day and opens the daily report whose kind is kept program-wide in gDailyReportKind,
 * which has to be set before OK. OK and the account options both end in print, which checks the
 * date, gathers the inputs and lets DailyReports::plan decide what follows. The plan may bring up
 * the account panel, whose choice calls print again with a letter. Otherwise it can name a server
 * procedure, a question for the user and a template, which open then shows by the plan's route.
 */
#include "frmDaily.h"

#include "CurrentUser.h"
#include "DateBoxes.h"
#include "Departments.h"
#include "Globals.h"
#include "RadError.h"
#include "ReportCodes.h"
#include "ReportDialogLayout.h"
#include "ReportDispatch.h"
#include "ReportFiles.h"
#include "ReportProcedures.h"
#include "ReportSelection.h"
#include "ServerDate.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Indexed by the option's position, so the order must match the captions in the constructor: HMO
// sends A, PDAF B and Corporate Accounts C.
const char *const AccountLetters[3] = { "A", "B", "C" };

} // namespace

frmDaily::frmDaily(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDaily"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto *band = new QLabel(QStringLiteral("Date Range Filter"), this);
    band->setObjectName(QStringLiteral("Label6"));
    QFont bold = band->font();
    bold.setBold(true);
    band->setFont(bold);
    ReportDialogLayout::atLeast(band, 0, 360);
    auto *label = new QLabel(QStringLiteral("Enter Date (mm/dd/yyyy)"), this);
    m_date = new QLineEdit(this);
    m_date->setObjectName(QStringLiteral("mskRange1"));
    // With a mask the text keeps its slashes even when nothing is typed, so an isEmpty test would
    // not find an empty box.
    m_date->setInputMask(QStringLiteral("99/99/9999"));
    ReportDialogLayout::holdsDate(m_date);
    auto *group = new QFrame(this);
    auto *byStation = new QCheckBox(QStringLiteral("By Station/Doctor"), group);
    byStation->setObjectName(QStringLiteral("chkGroup"));
    group->hide();
    auto *ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(ok, &QPushButton::clicked, this, &frmDaily::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &frmDaily::cmdCancel_Click);

    const ReportDialogLayout::OptionsPanel accounts
        = ReportDialogLayout::optionsPanel(this, QStringLiteral("Account Options"));
    m_accounts = accounts.frame;
    m_accounts->setObjectName(QStringLiteral("pctPatientType"));
    connect(accounts.close, &QPushButton::clicked, this, &frmDaily::Image2_Click);
    const char *const captions[3] = { "HMO", "PDAF", "Corporate Accounts" };
    for (int i = 0; i < 3; ++i) {
        m_account[i] = new QRadioButton(QLatin1String(captions[i]), m_accounts);
        m_account[i]->setObjectName(QStringLiteral("optPatientType%1").arg(i));
        // Qt does not let the checked button of an exclusive group be unchecked, and Form_Activate
        // has to clear all three. optPatientType_Click keeps the choice single instead.
        m_account[i]->setAutoExclusive(false);
        accounts.options->addWidget(m_account[i], i, 0);
        // clicked comes from the user only, so the setChecked calls in this class do not start a
        // report.
        connect(m_account[i], &QRadioButton::clicked, this, [this, i] { optPatientType_Click(i); });
    }
    m_accounts->hide();

    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(label);
    dateRow->addWidget(m_date);
    dateRow->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(
        Vb::TwipsToPixels(120), Vb::TwipsToPixels(90), Vb::TwipsToPixels(120), Vb::TwipsToPixels(120));
    layout->addWidget(band);
    layout->addStretch(1);
    layout->addLayout(dateRow);
    layout->addStretch(2);
    layout->addLayout(ReportDialogLayout::buttonRow({ ok, cancel }, 1300, Qt::AlignHCenter));
    ReportDialogLayout::fixSize(this, 4665, 2730);
}

QString frmDaily::dailyReportKind() const
{
    return gDailyReportKind();
}

void frmDaily::setDailyReportKind(const QString &kind)
{
    gDailyReportKind() = kind;
}

void frmDaily::Form_Load()
{
    try {
        // If the server gives no date, the message is shown and the window stays usable with a
        // date typed by hand.
        m_date->setText(StoredProcs::GetServerDate().toString(QStringLiteral("MM/dd/yyyy")));
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::OKOnly | Ui::Critical);
    }
    ReportDialogLayout::placeOver(m_accounts, 270, 690, 4100, 1500);
}

void frmDaily::Form_Activate()
{
    // Runs at each return to the window, also after a message box or report has closed, so no
    // earlier account choice appears to be still in force.
    for (QRadioButton *option : m_account)
        option->setChecked(false);
}

void frmDaily::changeEvent(QEvent *event)
{
    // The event comes both when the window gains and when it loses activation; only the gain
    // counts.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
    QDialog::changeEvent(event);
}

void frmDaily::cmdOK_Click()
{
    // No account letter is known yet. For a kind that needs one, the plan's route is the account
    // panel.
    print(QString());
}

void frmDaily::cmdCancel_Click()
{
    reject();
}

void frmDaily::optPatientType_Click(int index)
{
    // Checks the clicked option and clears the other two, since the buttons are not exclusive by
    // themselves.
    for (int i = 0; i < 3; ++i)
        m_account[i]->setChecked(i == index);
    print(QLatin1String(AccountLetters[index]));
}

void frmDaily::Image2_Click()
{
    m_accounts->hide();
}

void frmDaily::print(const QString &accountLetter)
{
    // A day that is no date is said at once; nothing runs on the server for it.
    const std::optional<QDate> day = DateBoxes::parse(m_date->text());
    if (!day) {
        Ui::MsgBox(QStringLiteral("Invalid date ") + m_date->text() + QStringLiteral("."), Ui::Critical);
        m_date->setFocus();
        return;
    }
    const Globals &g = G();
    DailyReports::Inputs in;
    // The inputs carry both the text as typed and the parsed day in one fixed format.
    in.typed = m_date->text();
    in.day = Vb::FormatMDY(*day);
    in.gType = g.gSectionGType;
    in.revenue = g.gRevenueID;
    // With no current user, the code and name stay empty and the null pointer is not followed.
    in.user = g.gCurrentUser ? g.gCurrentUser->employeecode() : QString();
    in.userName = g.gCurrentUser ? g.gCurrentUser->employeename() : QString();
    in.company = g.gCompanyName;
    in.address = g.gCompanyAddress;
    in.accountLetter = accountLetter;
    try {
        DailyReports::Plan plan = DailyReports::plan(gDailyReportKind(), in);
        // This pass ends here with nothing run on the server. The user's choice on the panel
        // enters print again, with the date read afresh and a letter set.
        if (plan.route == DailyReports::Route::AccountPanel) {
            m_accounts->show();
            m_accounts->raise();
            return;
        }
        if (!plan.procedure.isEmpty()) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // The destructor puts the cursor back at the end of this block, also when callProc
            // throws, so neither the question below nor the error message appears under a wait
            // cursor.
            struct Restore
            {
                ~Restore() { QApplication::restoreOverrideCursor(); }
            } restore;
            CurrentConnection().callProc(plan.procedure, plan.procedureArguments);
        }
        if (plan.asksExamRequests) {
            in.includeExamRequests
                = Ui::MsgBox(QStringLiteral("Do you want to include patients exam requests?"),
                      Ui::YesNo | Ui::Exclamation)
                == Ui::Yes;
            // The answer can change the plan, so it is worked out again from the same inputs. The
            // server procedure has already run for the first plan and is not called for this one.
            plan = DailyReports::plan(gDailyReportKind(), in);
        }
        // Only plans that ask for the check are held back here; the others leave a missing
        // template to the opening call.
        if (plan.checkTemplate && !ReportDispatch::templateReady(plan.templateName))
            return;
        open(plan);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::OKOnly | Ui::Critical);
    }
}

void frmDaily::open(const DailyReports::Plan &plan)
{
    const QString path = ReportFiles::templatePath(plan.templateName);
    switch (plan.route) {
    case DailyReports::Route::OpenThenShow:
        // No check is needed between the two calls: OpenReport reports its own failure, and
        // ShowReport does nothing when the last open failed.
        ModFunc::OpenReport(path, plan.database, plan.parameters);
        ModFunc::ShowReport(
            false, plan.caption, false, 1, QString(), QString(), QString(), QString(), QString());
        break;
    case DailyReports::Route::OpenAndPreview:
        ModFunc::OpenAndPreviewReport(plan.database, path, plan.caption, false, plan.parameters);
        break;
    case DailyReports::Route::ByName: {
        // This route passes the parameters together with their names, and names are matched
        // without regard to case, whereas the other two routes fill the template's fields by
        // position.
        ReportCodes::Plan named;
        named.templateName = plan.templateName;
        named.database = plan.database;
        named.parameters = plan.parameters;
        named.parameterNames = plan.parameterNames;
        ReportDispatch::openByName(named, Qt::CaseInsensitive);
        ReportDispatch::showCurrentModal(plan.caption);
        break;
    }
    // print returns for this route before it calls open; the case is listed so that the switch
    // covers the route too.
    case DailyReports::Route::AccountPanel:
        break;
    }
}
