/*
 * Collects a period and the extra criteria a report asks for, then opens the report. The
 * constructor builds the controls with the optional rows hidden; Form_Load fills in the current
 * month and uncovers rows by report code and company flag, so both must be set before it runs. OK
 * checks the dates, gets a plan from ReportCodes, prepares it, plans again with the values chosen
 * and prints. When a plan asks for a staff role, OK only shows the role panel, and clicking a role
 * prints instead. Choices pass through the shared DateRangeState.
 */
#include "frmDateRange.h"

#include "ActivityLog.h"
#include "Clock.h"
#include "ColorScheme.h"
#include "Components.h"
#include "CurrentUser.h"
#include "DateBoxes.h"
#include "Departments.h"
#include "Globals.h"
#include "RadError.h"
#include "ReportDialogLayout.h"
#include "ReportDispatch.h"
#include "ReportFiles.h"
#include "ReportSelection.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"
#include "clsRadiologist.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// Paired by index with RoleCaptions, so the two arrays must change together. The letters do not
// run in alphabetical order: index 1, Technologist, gives C and index 2, Resident, gives B.
const char *const RoleLetters[6] = { "A", "C", "B", "D", "E", "F" };
const char *const RoleCaptions[6]
    = { "Consultant", "Technologist", "Resident", "Typist", "Receptionist", "Referrals" };

// The hourglass from the report's start to its end, whatever way the click ends.
struct WaitPointer
{
    // Qt keeps override cursors on a stack, so each one set needs its own restore; tying the pair
    // to a scope keeps them balanced across early returns and exceptions.
    WaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QApplication::restoreOverrideCursor(); }
};

QLineEdit *dateRangeBox(QWidget *parent, const char *name, int width)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    ReportDialogLayout::atLeast(box, width, 315);
    return box;
}

// A box for a code keeps to the width a code needs; a box for a name takes the rest of its row.
QLineEdit *codeBox(QWidget *parent, const char *name)
{
    QLineEdit *box = dateRangeBox(parent, name, 900);
    ReportDialogLayout::holds(box, 900, QStringLiteral("000000"));
    return box;
}

// The picker button "..." beside a box: as narrow as designed where its text allows.
QPushButton *pickButton(QWidget *parent, const char *name)
{
    auto *button = new QPushButton(QStringLiteral("..."), parent);
    button->setObjectName(QLatin1String(name));
    // The wider of 450 twips and the text plus 8 pixels. At 15 twips to a pixel the designed width
    // is 30, so dots 25 pixels wide in a large font would get 33.
    button->setFixedWidth(
        qMax(Vb::TwipsToPixels(450), button->fontMetrics().horizontalAdvance(button->text()) + 8));
    return button;
}

} // namespace

frmDateRange::frmDateRange(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDateRange"));
    setWindowTitle(QStringLiteral(" "));
    setWindowFlags(
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    build();
}

void frmDateRange::build()
{
    m_band = new QFrame(this);
    m_band->setObjectName(QStringLiteral("Shape2"));
    // A child widget does not paint its palette's background unless this is on, and Form_Load may
    // give the band a colour of its own.
    m_band->setAutoFillBackground(true);
    m_title = new QLabel(QStringLiteral("Date Range Filter"), m_band);
    m_title->setObjectName(QStringLiteral("Label6"));
    QFont bold = m_title->font();
    bold.setBold(true);
    bold.setPointSizeF(11.25);
    m_title->setFont(bold);
    auto *bandLayout = new QHBoxLayout(m_band);
    bandLayout->setContentsMargins(
        Vb::TwipsToPixels(120), Vb::TwipsToPixels(90), Vb::TwipsToPixels(120), Vb::TwipsToPixels(90));
    bandLayout->addWidget(m_title);

    m_datePanel = new QFrame(this);
    m_datePanel->setObjectName(QStringLiteral("Picture1"));
    auto *beginning = new QLabel(QStringLiteral("Beginning Date:"), m_datePanel);
    m_start = dateRangeBox(m_datePanel, "mskRange1", 1500);
    auto *ending = new QLabel(QStringLiteral("Ending Date:"), m_datePanel);
    m_end = dateRangeBox(m_datePanel, "mskRange2", 1500);
    // The mask settles only the shape: text() can be read while a box is incomplete, and
    // 99/99/2024 fits the mask too. Whether the text is a date is decided in mskRange_Validate.
    for (QLineEdit *box : { m_start, m_end }) {
        ReportDialogLayout::holdsDate(box);
        box->setInputMask(QStringLiteral("99/99/9999"));
        box->installEventFilter(this);
    }
    const char *const kinds[3] = { "Inpatient", "Outpatient", "Both" };
    auto *kindRow = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        m_pxType[i] = new QRadioButton(QLatin1String(kinds[i]), m_datePanel);
        m_pxType[i]->setObjectName(QStringLiteral("optPxType%1").arg(i));
        ReportDialogLayout::atLeast(m_pxType[i], 1800, 0);
        kindRow->addWidget(m_pxType[i]);
    }
    kindRow->addStretch();
    auto *companyLabel = new QLabel(QStringLiteral("Company"), m_datePanel);
    // Holds the bare company code that inputs() passes to the report, while the visible name box
    // shows code and name together for the user.
    m_companyId = codeBox(m_datePanel, "txtCompID");
    m_companyId->hide();
    m_companyName = dateRangeBox(m_datePanel, "txtCompName", 3960);
    m_companyName->setReadOnly(true);
    m_companyName->installEventFilter(this);
    auto *searchAccount = pickButton(m_datePanel, "cmdSearchAccount");
    connect(searchAccount, &QPushButton::clicked, this, &frmDateRange::cmdSearchAccount_Click);
    auto *companyRow = new QHBoxLayout;
    companyRow->addWidget(companyLabel);
    companyRow->addWidget(m_companyId);
    companyRow->addWidget(m_companyName, 1);
    companyRow->addWidget(searchAccount);
    auto *dates = new QGridLayout(m_datePanel);
    dates->setContentsMargins(Vb::TwipsToPixels(240), Vb::TwipsToPixels(150), Vb::TwipsToPixels(240), 0);
    dates->addWidget(beginning, 0, 0);
    dates->addWidget(m_start, 0, 1, Qt::AlignLeft);
    dates->addWidget(ending, 1, 0);
    dates->addWidget(m_end, 1, 1, Qt::AlignLeft);
    dates->addLayout(kindRow, 2, 0, 1, 2);
    dates->addLayout(companyRow, 3, 0, 1, 2);
    dates->setColumnStretch(1, 1);

    m_ok = new QPushButton(QStringLiteral("&Ok"), this);
    m_ok->setObjectName(QStringLiteral("cmdOk"));
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Keeps OK and Cancel from becoming the dialog's default button, which Enter would press.
    for (QPushButton *b : { m_ok, m_cancel })
        b->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &frmDateRange::cmdOK_Click);
    connect(m_cancel, &QPushButton::clicked, this, &frmDateRange::cmdCancel_Click);

    m_radiologistRow = new QFrame(this);
    m_radiologistRow->setObjectName(QStringLiteral("fraRadiologist"));
    auto *radiologist = new QLabel(QStringLiteral("Select Radiologist :"), m_radiologistRow);
    m_radioId = codeBox(m_radiologistRow, "txtRadioID");
    m_radioId->installEventFilter(this);
    m_radio = dateRangeBox(m_radiologistRow, "txtRadio", 2700);
    m_radio->setReadOnly(true);
    auto *pick = pickButton(m_radiologistRow, "cmdRadio");
    connect(pick, &QPushButton::clicked, this, &frmDateRange::cmdRadio_Click);
    auto *radiologistLayout = new QHBoxLayout(m_radiologistRow);
    radiologistLayout->setContentsMargins(0, 0, 0, 0);
    radiologistLayout->addWidget(radiologist);
    radiologistLayout->addWidget(m_radioId);
    radiologistLayout->addWidget(m_radio, 1);
    radiologistLayout->addWidget(pick);
    m_radiologistRow->hide();

    const ReportDialogLayout::OptionsPanel roles
        = ReportDialogLayout::optionsPanel(this, QStringLiteral("Options"));
    m_rolePanel = roles.frame;
    m_rolePanel->setObjectName(QStringLiteral("pctPatientType"));
    connect(roles.close, &QPushButton::clicked, this, &frmDateRange::Image2_Click);
    for (int i = 0; i < 6; ++i) {
        m_role[i] = new QRadioButton(QLatin1String(RoleCaptions[i]), m_rolePanel);
        m_role[i]->setObjectName(QStringLiteral("optPatientType%1").arg(i));
        // An auto-exclusive radio button that is checked cannot be unchecked by code, and
        // Form_Activate has to clear all six. optPatientType_Click keeps the choice single by hand
        // instead.
        m_role[i]->setAutoExclusive(false);
        // Fills the grid column by column, three to a column: index 4 goes to row 1, column 1.
        roles.options->addWidget(m_role[i], i % 3, i / 3);
        // The clicked signal comes from the user's click and not from setChecked, so clearing or
        // setting the roles in code does not start a print.
        connect(m_role[i], &QRadioButton::clicked, this, [this, i] { optPatientType_Click(i); });
    }
    ReportDialogLayout::placeOver(m_rolePanel, 0, 480, 4095, 1635);
    m_rolePanel->hide();

    QVBoxLayout *body = ReportDialogLayout::underBand(this, m_band);
    body->addWidget(m_datePanel);
    body->addStretch();
    body->addLayout(ReportDialogLayout::buttonRow({ m_ok, m_cancel }, 1500, Qt::AlignHCenter));
    body->addWidget(m_radiologistRow);
    // The code box is left out of this list on purpose of its role: ShowCompanyRow shows what is
    // listed here, and the bare code has to stay hidden.
    m_companySearch = { m_pxType[0], m_pxType[1], m_pxType[2], companyLabel, m_companyName, searchAccount };
    for (QWidget *w : std::as_const(m_companySearch))
        w->hide();
    ReportDialogLayout::fixSize(this, 6450, 2565);
}

// The accessors from here to setSearchingByCompany keep nothing in the window. A value left by one
// opener is still there for the next, so an opener that depends on one has to set it each time;
// only the company flag is turned off here, in Form_Unload.
QString frmDateRange::reportCode() const
{
    return dateRangeState().ReportCode;
}
void frmDateRange::setReportCode(const QString &value)
{
    dateRangeState().ReportCode = value;
}
QString frmDateRange::revid() const
{
    return dateRangeState().Revid;
}
void frmDateRange::setRevid(const QString &value)
{
    dateRangeState().Revid = value;
}
QString frmDateRange::patientType() const
{
    return dateRangeState().PatientType;
}
void frmDateRange::setPatientType(const QString &value)
{
    dateRangeState().PatientType = value;
}
QString frmDateRange::reportSubCode() const
{
    return dateRangeState().ReportSubCode;
}
void frmDateRange::setReportSubCode(const QString &value)
{
    dateRangeState().ReportSubCode = value;
}
bool frmDateRange::searchingByCompany() const
{
    return dateRangeState().enableSearchingByCompany;
}
void frmDateRange::setSearchingByCompany(bool value)
{
    dateRangeState().enableSearchingByCompany = value;
}

void frmDateRange::Form_Load()
{
    if (ColorScheme::enabled()) {
        ColorScheme::paintBackground(this, ColorScheme::read(ColorScheme::BackKey, ColorScheme::DefaultBack));
        ColorScheme::paintBackground(
            m_band, ColorScheme::read(ColorScheme::BandKey, ColorScheme::DefaultBand));
        ColorScheme::paintText(m_title, ColorScheme::read(ColorScheme::OtherKey, ColorScheme::DefaultOther));
    }
    const QDate today = Clock::today();
    // Going back by the day of the month less one gives the first: on 17 March it subtracts 16
    // days. A month on and a day back gives the last, 31 March, whatever the month's length and
    // across the year's end.
    const QDate first = today.addDays(1 - today.day());
    m_start->setText(Vb::FormatMDY(first));
    m_end->setText(Vb::FormatMDY(first.addMonths(1).addDays(-1)));
    m_pxType[2]->setChecked(true);
    // The comparison is exact in case, so the code must arrive in capitals for the radiologist row
    // to appear.
    if (dateRangeState().ReportCode == QLatin1String("PROFFEES")) {
        m_radiologistRow->show();
        ReportDialogLayout::fixSize(this, 6450, 3000);
    }
    // Comes after the radiologist row's size, so when both rows are wanted the height asked for
    // last is the company row's 4150, not 3000.
    if (dateRangeState().enableSearchingByCompany)
        ShowCompanyRow();
}

// The patient-type options and the company row lie below the two date rows of the date panel,
// uncovered only for a report that searches by company.
void frmDateRange::ShowCompanyRow()
{
    for (QWidget *w : std::as_const(m_companySearch))
        w->show();
    ReportDialogLayout::fixSize(this, 6450, 4150);
}

// Runs at each activation, not just the first, so coming back from a message or a report leaves no
// role marked from the print before.
void frmDateRange::Form_Activate()
{
    for (QRadioButton *role : m_role)
        role->setChecked(false);
}

void frmDateRange::changeEvent(QEvent *event)
{
    // Qt sends this event on losing activation as well as on gaining it; the second test lets only
    // the gain through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
    QDialog::changeEvent(event);
}

// Leaving a box, OK and Cancel share this check. OK and Cancel stop their click on false; a loss
// of focus cannot be refused, so there setFocus is what brings the user back.
bool frmDateRange::mskRange_Validate(QLineEdit *box)
{
    if (DateBoxes::parse(box->text()))
        return true;
    Ui::MsgBox(QStringLiteral("Invalid date ") + box->text() + QStringLiteral("."), Ui::Critical);
    box->setFocus();
    return false;
}

bool frmDateRange::eventFilter(QObject *watched, QEvent *event)
{
    const bool dateBox = watched == m_start || watched == m_end;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Enter acts like Tab in a date box. Returning true ends the key here, so the dialog does
        // not act on it as well.
        if (dateBox && enter) {
            focusNextChild();
            return true;
        }
        // Enter does what the picker button does; the text typed in the box is not passed to the
        // search.
        if (watched == m_radioId && enter) {
            cmdRadio_Click();
            return true;
        }
        // The box is read-only, so its keys are handled here: Backspace clears, either Enter key
        // searches. Tab and Backtab go on to Qt so that the focus can still leave; the other keys
        // end here.
        if (watched == m_companyName) {
            txtCompName_KeyPress(enter ? int(Qt::Key_Return) : key);
            return key != Qt::Key_Tab && key != Qt::Key_Backtab;
        }
    }
    // A box left for Cancel is checked by Cancel's click, which then stays; Esc never checks.
    if (dateBox && event->type() == QEvent::FocusIn)
        m_leftForCancel = nullptr;
    // A window that is already hidden no longer checks its boxes, so closing does not raise a
    // message.
    if (dateBox && event->type() == QEvent::FocusOut && isVisible()) {
        auto *box = static_cast<QLineEdit *>(watched);
        // The focus has already moved when FocusOut arrives, so this is the widget that gained it.
        // It is null or in another window when the user switches programs or a message opens, and
        // the box is then left unchecked.
        QWidget *next = QApplication::focusWidget();
        if (next == m_cancel)
            m_leftForCancel = box;
        else if (next && window() == next->window())
            mskRange_Validate(box);
    }
    return QDialog::eventFilter(watched, event);
}

void frmDateRange::cmdRadio_Click()
{
    try {
        clsRadiologist radiologist;
        // A false result leaves both boxes as they were, so an earlier choice survives.
        if (!radiologist.Validate(QString()))
            return;
        m_radioId->setText(radiologist.DoctorID);
        m_radio->setText(radiologist.FirstName + QLatin1Char(' ') + radiologist.LastName);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::OKOnly);
    }
}

void frmDateRange::cmdSearchAccount_Click()
{
    // Without a search object the click does nothing, whereas the doctor pick in prepare answers
    // the same case with a message.
    CodeSearch *search = G().gCodeSearch.get();
    if (!search)
        return;
    try {
        search->SearchMode = true;
        if (!search->SearchListing(QString(), CodeSearchMode::Companies))
            return;
        m_companyId->setText(search->CompanyRecord.ResultCode);
        m_companyName->setText(
            search->CompanyRecord.ResultCode + QStringLiteral(" : ") + search->CompanyRecord.Company);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::OKOnly);
    }
}

void frmDateRange::txtCompName_KeyPress(int key)
{
    // Both boxes are cleared together, so the hidden code cannot outlast the name the user saw and
    // still filter the report.
    if (key == Qt::Key_Backspace) {
        m_companyId->clear();
        m_companyName->clear();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        cmdSearchAccount_Click();
    }
}

// Prints at once, without another OK. The letter must be in the shared state first, because
// inputs() reads it from there: index 3, Typist, stores D. The index must lie between 0 and 5, and
// the panel is not hidden here.
void frmDateRange::optPatientType_Click(int index)
{
    for (int i = 0; i < 6; ++i)
        m_role[i]->setChecked(i == index);
    dateRangeState().SelectedCode = QLatin1String(RoleLetters[index]);
    PrintStatisticalPerUser();
}

void frmDateRange::Image2_Click()
{
    m_rolePanel->hide();
}

void frmDateRange::cmdCancel_Click()
{
    // Takes the mark and clears it in one step, so it serves one click. A null mark means no date
    // box was left for Cancel, and the window closes without a check.
    QLineEdit *left = std::exchange(m_leftForCancel, nullptr);
    if (left && !mskRange_Validate(left))
        return;
    reject();
}

// Accepting, rejecting and closing a visible QDialog all end in done, so the unload work hangs
// here. The flag is set before the call and limits that work to once in the object's life.
void frmDateRange::done(int result)
{
    if (!m_unloaded) {
        m_unloaded = true;
        Form_Unload();
    }
    QDialog::done(result);
}

void frmDateRange::Form_Unload()
{
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Exit Verification of Result; "));
    // The flag is shared, so leaving it on would uncover the company row in the next window whose
    // opener had not asked for it.
    dateRangeState().enableSearchingByCompany = false;
}

// Takes a copy of the boxes, the globals and the shared state as they are now. Later changes to
// the state do not reach the copy, which is why prepare writes its choices back into it.
ReportCodes::Inputs frmDateRange::inputs() const
{
    const Globals &g = G();
    const DateRangeState &s = dateRangeState();
    ReportCodes::Inputs in;
    in.start = m_start->text();
    in.end = m_end->text();
    in.company = g.gCompanyName;
    in.address = g.gCompanyAddress;
    in.revenue = g.gRevenueID;
    in.section = g.gSectionName;
    in.form = g.gSectionForm;
    // With no current user, the code and the name both go out as empty strings.
    in.user = g.gCurrentUser ? g.gCurrentUser->employeecode() : QString();
    in.userName = g.gCurrentUser ? g.gCurrentUser->employeename() : QString();
    in.subCode = s.ReportSubCode;
    in.patientType = s.PatientType;
    in.revid = s.Revid;
    in.selectedCode = s.SelectedCode;
    in.companyId = m_companyId->text();
    in.radiologistId = m_radioId->text();
    in.site = g.gSiteCode;
    // OK stores a new title only after this copy is made, so the state still holds the title from
    // before.
    in.previousTitle = s.ReportTitle;
    return in;
}

void frmDateRange::cmdOK_Click()
{
    DateRangeState &s = dateRangeState();
    // Both boxes must hold dates before the comparison below dereferences what parse returns. The
    // first one refused ends the click, so the user sees one message at a time.
    for (QLineEdit *box : { m_start, m_end }) {
        if (!mskRange_Validate(box))
            return;
    }
    try {
        // A blank section type counts as 0 and is never passed to the conversion.
        s.SectionType = G().gSectionGType.trimmed().isEmpty() ? 0 : Vb::CInt(G().gSectionGType);
        // Equal dates pass, so a period of a single day is allowed.
        if (*DateBoxes::parse(m_start->text()) > *DateBoxes::parse(m_end->text())) {
            Ui::MsgBox(QStringLiteral("The ending date must be equal or greater than ending date."),
                Ui::OKOnly | Ui::Exclamation);
            return;
        }
        // Starts after the date checks, so their messages appear with the normal pointer. Being
        // inside the try, it is also gone before the catch shows its message.
        const WaitPointer wait;
        ReportCodes::Inputs in = inputs();
        std::optional<ReportCodes::Plan> plan = ReportCodes::plan(s.ReportCode, in);
        if (!plan)
            return;
        // Nothing is prepared or printed on this way. The panel lies over the date rows, so it is
        // raised, and optPatientType_Click carries on from there.
        if (plan->way == ReportCodes::Way::RolePanel) {
            m_rolePanel->show();
            m_rolePanel->raise();
            return;
        }
        if (!prepare(*plan, in))
            return;
        // The first plan was made before the user picked anything. Planning again lets a doctor
        // chosen in prepare, now in in.selectedCode, reach the report.
        plan = ReportCodes::plan(s.ReportCode, in);
        s.ReportTitle = plan->title;
        // The month is named from the ending date, which matters when the period spans two months.
        if (s.ReportCode.toUpper() == QLatin1String("MONTH"))
            s.ReportMonth = ReportCodes::monthName(in.end);
        print(*plan);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::OKOnly);
    }
}

// Runs the one step the plan names. Picks go into the shared state and, at the end, into the
// inputs for the second plan; a false return comes after a message and leaves the inputs' codes
// untouched.
bool frmDateRange::prepare(const ReportCodes::Plan &plan, ReportCodes::Inputs &in)
{
    DateRangeState &s = dateRangeState();
    switch (plan.preparation) {
    case ReportCodes::Preparation::None:
        break;
    case ReportCodes::Preparation::DoctorPick: {
        CodeSearch *search = G().gCodeSearch.get();
        if (search)
            search->SearchMode = true;
        // A missing search object and a search that returns false end the same way, with the
        // message and no report.
        if (!search || !search->SearchListing(QString(), CodeSearchMode::Doctors)) {
            Ui::MsgBox(QStringLiteral("Invalid Doctor Code."), Ui::Information);
            return false;
        }
        s.SelectedCode = search->DoctorRecord.ResultCode;
        break;
    }
    case ReportCodes::Preparation::RadiologistPick: {
        clsRadiologist radiologist;
        // Unlike the doctor pick, this one goes on without a choice: the code becomes empty,
        // replacing an earlier one, and the report is still printed.
        s.SelectedCode = radiologist.Validate(QString()) ? radiologist.DoctorID : QString();
        break;
    }
    case ReportCodes::Preparation::RadiologistCheck:
        // Only blankness is tested; the code itself is not looked up here. The question about exam
        // requests comes after it, so it is not asked in vain.
        if (m_radioId->text().trimmed().isEmpty()) {
            Ui::MsgBox(QStringLiteral("Provide criteria for Radiologist field."), Ui::OKOnly);
            m_radioId->setFocus();
            return false;
        }
        in.includeExamRequests = Ui::MsgBox(QStringLiteral("Do you want to include patients exam requests?"),
                                     Ui::YesNo | Ui::Exclamation)
            == Ui::Yes;
        break;
    case ReportCodes::Preparation::PatientKind:
        s.PatientType = m_pxType[0]->isChecked() ? QStringLiteral("I")
            : m_pxType[1]->isChecked()           ? QStringLiteral("O")
                                                 : QStringLiteral("A");
        break;
    case ReportCodes::Preparation::WorkingTable:
        // The user's code stands between the two dates in the argument list, so the order is
        // beginning, user, ending.
        CurrentConnection().callProc(QStringLiteral("RADIOLOGY..spRadio_InOutDailyRep_Waste"),
            { ReportCodes::monthDayYear(in.start), in.user, ReportCodes::monthDayYear(in.end) });
        break;
    }
    // Brings the copy level with the state after the cases above. A plan that picked nothing gets
    // back the values already there.
    in.selectedCode = s.SelectedCode;
    in.patientType = s.PatientType;
    return true;
}

void frmDateRange::print(const ReportCodes::Plan &plan)
{
    DateRangeState &s = dateRangeState();
    s.ReportPath = ReportFiles::templatePath(plan.templateName);
    // The callback lets the opener close this window through reject, which also runs the unload
    // work. This way returns before the template check below.
    if (plan.way == ReportCodes::Way::NamedModeless) {
        ReportDispatch::openModeless(plan, [this] { reject(); });
        return;
    }
    // The template is tested here only when the opener does not do it itself; the plan also says
    // whether a missing one is passed over silently.
    if (!plan.openerChecksTemplate
        && !ReportDispatch::templateReady(plan.templateName, plan.silentWhenMissing))
        return;
    ReportDispatch::open(plan);
}

// Goes straight to print, with no report-code lookup or preparation. The inputs are read afresh,
// so the dates are those in the boxes when the role is clicked. It has its own catch because the
// click does not come through cmdOK_Click.
void frmDateRange::PrintStatisticalPerUser()
{
    try {
        print(ReportCodes::statisticalPerUser(inputs()));
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::OKOnly);
    }
}
