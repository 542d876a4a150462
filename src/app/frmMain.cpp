#include "frmMain.h"

#include "ActivityLog.h"
#include "Agent.h"
#include "Authorisation.h"
#include "ClientUpdate.h"
#include "Clock.h"
#include "ColorScheme.h"
#include "Components.h"
#include "CurrentUser.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "Globals.h"
#include "Installation.h"
#include "MainPolling.h"
#include "MainRights.h"
#include "RadError.h"
#include "Settings.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "UserDoctor.h"
#include "UserRights.h"
#include "Vb.h"
#include "frmBackLog.h"
#include "frmColorScheme.h"
#include "frmSetup.h"
#include "frmStandBy.h"
#include "frmUserLogs.h"
#include "frmUserRights.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString CurrentUserProgId = QStringLiteral("KORVAN_User.clsCurrentUser");

// The section title of each section word.
QString sectionTitle(const QString &form)
{
    static const QHash<QString, QString> titles {
        { QStringLiteral("CTSCAN"), QStringLiteral("C.T. SCAN SECTION") },
        { QStringLiteral("XRAY"), QStringLiteral("X-RAY SECTION") },
        { QStringLiteral("ULTRA"), QStringLiteral("ULTRASOUND SECTION") },
        { QStringLiteral("MRI"), QStringLiteral("MRI SECTION") },
        { QStringLiteral("MAMMO"), QStringLiteral("MAMMOGRAPHY SECTION") },
        { QStringLiteral("OBULTRA"), QStringLiteral("OB ULTRASOUND SECTION") },
        { QStringLiteral("NUCLEAR"), QStringLiteral("NUCLEAR SECTION") },
    };
    return titles.value(form);
}

// The department code two client sites use in place of the listed one.
QString siteDepartmentCode(const QString &site, const QString &form)
{
    if (site == QLatin1String("ZIRBEK")) {
        if (form == QLatin1String("MRI"))
            return QStringLiteral("MS");
        if (form == QLatin1String("MAMMO"))
            return QStringLiteral("MG");
        if (form == QLatin1String("OBULTRA"))
            return QStringLiteral("O1");
    }
    if (site == QLatin1String("QVN") && form == QLatin1String("OBULTRA"))
        return QStringLiteral("PG");
    return {};
}

// Places a control by its position and size in twips.
void placeTwips(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(
        Vb::TwipsToPixels(left), Vb::TwipsToPixels(top), Vb::TwipsToPixels(width), Vb::TwipsToPixels(height));
}

int leftOf(const QWidget *w)
{
    return Vb::PixelsToTwips(w->x());
}
int widthOf(const QWidget *w)
{
    return Vb::PixelsToTwips(w->width());
}
int heightOf(const QWidget *w)
{
    return Vb::PixelsToTwips(w->height());
}
void setLeft(QWidget *w, int twips)
{
    w->move(Vb::TwipsToPixels(twips), w->y());
}
void setTop(QWidget *w, int twips)
{
    w->move(w->x(), Vb::TwipsToPixels(twips));
}

// A control refuses a negative width and keeps the one it had.
void setWidth(QWidget *w, int twips)
{
    if (twips >= 0)
        w->resize(Vb::TwipsToPixels(twips), w->height());
}

// The back colour a blinker last gave a control.
QColor backColour(const QWidget *w)
{
    return w->property("backColour").value<QColor>();
}

void setBackColour(QWidget *w, const QColor &colour)
{
    w->setProperty("backColour", colour);
    w->setStyleSheet(QStringLiteral("background-color: %1").arg(colour.name()));
}

const QColor LightGrey(224, 224, 224);

bool settingFlag(const QString &section, const QString &key)
{
    return Vb::CBool(
        Settings::GetSetting(QStringLiteral("KORVANRADIOLOGY"), section, key, QStringLiteral("0")));
}
} // namespace

frmMain::frmMain(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Radiology Information System"));
    buildLayout();
    buildMenus();
    // Of the rights-guarded launchers, only these open windows the program has so far.
    m_rights = std::make_unique<MainRights>(this,
        QSet<QString> {
            QStringLiteral("cmdMain1"), QStringLiteral("cmdUserlogs"), QStringLiteral("btnRequestEntry") });
    ModFunc::setUserRightsApplier([this] { ModFunc::ApplyUserRights(m_rights.get()); });
    connect(findChild<QPushButton *>(QStringLiteral("cmdExit")), &QPushButton::clicked, this,
        &frmMain::cmdExit_Click);
    connect(findChild<QPushButton *>(QStringLiteral("cmdLogOff")), &QPushButton::clicked, this,
        &frmMain::cmdLogOff_Click);
    connect(findChild<QPushButton *>(QStringLiteral("cmdLock")), &QPushButton::clicked, this,
        &frmMain::cmdLock_Click);
    connect(findChild<QPushButton *>(QStringLiteral("cmdUserRights")), &QPushButton::clicked, this,
        &frmMain::cmdUserRights_Click);
    connect(findChild<QPushButton *>(QStringLiteral("cmdUserlogs")), &QPushButton::clicked, this,
        &frmMain::cmdUserlogs_Click);
    connect(findChild<QPushButton *>(QStringLiteral("btnRequestEntry")), &QPushButton::clicked, this,
        &frmMain::btnRequestEntry_Click);
    // Exit is the window's cancel button.
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &frmMain::cmdExit_Click);
    addTimer(QStringLiteral("tmrIdle"), 1000, &frmMain::tmrIdle_Timer);
    addTimer(QStringLiteral("tmrOPDComm"), 60000, &frmMain::tmrOPDComm_Timer);
    addTimer(QStringLiteral("tmrTimer"), 60000, &frmMain::tmrTimer_Timer);
    addTimer(QStringLiteral("tmrNotice"), 60000, &frmMain::tmrNotice_Timer);
    addTimer(QStringLiteral("tmrAppointment"), 60000, &frmMain::tmrAppointment_Timer);
    addTimer(QStringLiteral("tmrLight"), 1000, &frmMain::tmrLight_Timer);
    addTimer(QStringLiteral("tmrLightRequest"), 1000, &frmMain::tmrLightRequest_Timer);
    addTimer(QStringLiteral("TimerLightAppt"), 1000, &frmMain::TimerLightAppt_Timer);
    qApp->installEventFilter(this);
    m_tmrHolidayNotice = new QTimer(this);
    m_tmrHolidayNotice->setObjectName(QStringLiteral("tmrHolidayNotice"));
    m_tmrHolidayNotice->setInterval(1000);
    connect(m_tmrHolidayNotice, &QTimer::timeout, this, [this, step = 0]() mutable {
        static const int shades[] = { 64, 128, 192, 224, 255, 255, 255, 255, 224, 192, 128, 64 };
        const int v = shades[step];
        m_lblHoliday->setStyleSheet(QStringLiteral("background-color: rgb(%1,%1,%1)").arg(v));
        step = (step + 1) % 12;
    });
}

frmMain::~frmMain()
{
    ModFunc::setUserRightsApplier({});
}

QPushButton *frmMain::addButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

void frmMain::buildLayout()
{
    auto *central = new QWidget(this);

    // Back to front: the background picture, the fixed picture, the bands and panels.
    m_imgPhoto = new QLabel(central);
    m_imgPhoto->setObjectName(QStringLiteral("imgPhoto"));
    m_imgPhoto->setScaledContents(true);
    placeTwips(m_imgPhoto, 90, 1350, 13320, 7650);

    auto *picture = new QLabel(QStringLiteral("Radiology Information System"), central);
    picture->setObjectName(QStringLiteral("Picture2"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setFrameShape(QFrame::Box);
    picture->setFont(QFont(QStringLiteral("Arial"), 20, QFont::Bold));
    placeTwips(picture, 6570, 4620, 6795, 3075);

    auto *band = new QFrame(central);
    band->setObjectName(QStringLiteral("Frame1"));
    placeTwips(band, 0, 0, 14535, 1320);
    for (const auto &[name, left, width] : { std::tuple { "Shape6", 45, 735 },
             std::tuple { "shpMid", 360, 1065 }, std::tuple { "shapeRight", 13650, 975 } }) {
        auto *shape = new QFrame(band);
        shape->setObjectName(QString::fromLatin1(name));
        shape->setFrameShape(QFrame::StyledPanel);
        placeTwips(shape, left, 45, width, 1245);
    }
    // Two rows of five; the first four are the cmdMain array.
    const QList<std::pair<const char *, const char *>> mainButtons { { "cmdMain0", "&Results" },
        { "cmdMain1", "Re&quest" }, { "cmdMain2", "&Maintenance" }, { "cmdMain3", "Reports" },
        { "btnRequestStat", "Request Status" }, { "cmdScheduledRequests", "Scheduled Exams" },
        { "cmdAppoint", "Appoint- ments" }, { "lblRequest", "Print Requests" },
        { "cmdPendingReq", "Pending Requests" }, { "cmdPrepaid", "Prepaid Requests" } };
    for (int i = 0; i < mainButtons.size(); ++i) {
        QPushButton *b = addButton(
            band, QString::fromLatin1(mainButtons[i].first), QString::fromLatin1(mainButtons[i].second));
        placeTwips(b, 900 + (i % 5) * 2100, 120 + (i / 5) * 540, 2025, 480);
        if (i < 4) {
            b->installEventFilter(this);
            b->setProperty("cmdMainIndex", i);
            connect(b, &QPushButton::clicked, this, [this, i] { cmdMain_Click(i); });
        }
    }
    auto *line = new QFrame(band);
    line->setObjectName(QStringLiteral("Line2"));
    line->setFrameShape(QFrame::VLine);
    placeTwips(line, 5250, 120, 30, 1080);
    int top = 120;
    for (const auto &[name, caption] : { std::pair { "cmdLogOff", "Log &Off (Alt+O)" },
             std::pair { "cmdLock", "Lock (Ctrl+L)" }, std::pair { "cmdExit", "E&xit(Alt+X)" } }) {
        placeTwips(
            addButton(band, QString::fromLatin1(name), QString::fromLatin1(caption)), 12060, top, 1875, 345);
        top += 360;
    }

    m_pctRequest = new QFrame(central);
    m_pctRequest->setObjectName(QStringLiteral("pctRequest"));
    placeTwips(m_pctRequest, 120, 1320, 4215, 4635);
    auto *req = new QVBoxLayout(m_pctRequest);
    for (const auto &[name, caption] :
        { std::pair { "cmdCharge", "HMO Px Trans (F5)" }, std::pair { "btnAssessment", "CASH Px Trans (F6)" },
            std::pair { "btnInRequest", "IPD Request Entry(F4)" },
            std::pair { "btnPHRequest", "&Pharmacy Request (F2)" },
            std::pair { "btnCSRequest", "CSR Request (F3)" } })
        req->addWidget(addButton(m_pctRequest, QString::fromLatin1(name), QString::fromLatin1(caption)));
    auto *films = new QGroupBox(QStringLiteral("Films"), m_pctRequest);
    auto *filmsLayout = new QVBoxLayout(films);
    filmsLayout->addWidget(addButton(films, QStringLiteral("btnBorrow"), QStringLiteral("&Borrow/Return")));
    filmsLayout->addWidget(
        addButton(films, QStringLiteral("btnBorrowedFilmsStatus"), QStringLiteral("&Status")));
    req->addWidget(films);
    req->addStretch();

    m_pctMaintenance = new QFrame(central);
    m_pctMaintenance->setObjectName(QStringLiteral("pctMaintenance"));
    placeTwips(m_pctMaintenance, 4680, 1320, 7605, 7665);
    auto *maint = new QGridLayout(m_pctMaintenance);
    auto *build = new QGroupBox(QStringLiteral("Build File"), m_pctMaintenance);
    build->setObjectName(QStringLiteral("pctBuildFile"));
    auto *buildLayout = new QVBoxLayout(build);
    for (const auto &[name, caption] : { std::pair { "btnFilms", "Films" },
             std::pair { "btnExam", "Exams/Charges" }, std::pair { "btnInterpretation", "Interpretation" },
             std::pair { "btnDefault", "Doctor Tagging" } })
        buildLayout->addWidget(addButton(build, QString::fromLatin1(name), QString::fromLatin1(caption)));
    maint->addWidget(build, 0, 0);
    auto *otherOptions = new QFrame(m_pctMaintenance);
    otherOptions->setObjectName(QStringLiteral("pctOtherOptions"));
    auto *other = new QVBoxLayout(otherOptions);
    for (const auto &[name, caption] : { std::pair { "cmdDeleteResult", "Cancel Result" },
             std::pair { "cmdUserlogs", "User Logs" }, std::pair { "cmdAppointment", "Scheduling" },
             std::pair { "cmdReceivableEntry", "&Receivable Entry" },
             std::pair { "cmdUserRights", "&User Access Rights" },
             std::pair { "cmdCensus", "&Inpatient Census" },
             std::pair { "cmdFileNumbers", "&File Numbers Inquiry" },
             std::pair { "cmdLedger", "Patient's &Ledger" }, std::pair { "cmdSlip", "Slip &Verification" },
             std::pair { "cmdDuplicate", "Charge Slip &Duplicate" },
             std::pair { "cmdWalkInUpdate", "&Walk-in Master File" } })
        other->addWidget(addButton(otherOptions, QString::fromLatin1(name), QString::fromLatin1(caption)));
    maint->addWidget(otherOptions, 0, 1);
    auto *pictures = new QVBoxLayout;
    for (const auto &[name, caption] : { std::pair { "btnRequestEntry", "Manual Posting" },
             std::pair { "btnDischargePatient", "Discharge Notice" },
             std::pair { "btnAdjust", "Film Adjustment" }, std::pair { "btnWaste", "Film Inventory" },
             std::pair { "btnAssessmentStatus", "Assessment Status" },
             std::pair { "btnCancellation", "Request Cancellation" } })
        pictures->addWidget(
            addButton(m_pctMaintenance, QString::fromLatin1(name), QString::fromLatin1(caption)));
    maint->addLayout(pictures, 0, 2);

    m_lblHoliday = new QLabel(QStringLiteral("Holiday Mark-up Enabled"), central);
    m_lblHoliday->setObjectName(QStringLiteral("lblHoliday"));
    m_lblHoliday->setVisible(false);
    placeTwips(m_lblHoliday, 120, 8640, 6000, 360);

    auto *bottom = new QFrame(central);
    bottom->setObjectName(QStringLiteral("fraBottom"));
    placeTwips(bottom, 0, 9120, 16665, 350);
    const auto statusLabel = [bottom](const char *name, int left, int width) {
        auto *l = new QLabel(bottom);
        l->setObjectName(QString::fromLatin1(name));
        placeTwips(l, left, 15, width, 315);
        return l;
    };
    statusLabel("lblCaption", 30, 555);
    m_lblUser = statusLabel("lblUser", 570, 2115);
    m_lblDate = statusLabel("lblDate", 2670, 4335);
    m_lblServer = statusLabel("lblServer", 6990, 3645);
    statusLabel("lblOthers", 10620, 3975);
    setCentralWidget(central);
    resize(Vb::TwipsToPixels(16665), Vb::TwipsToPixels(10370));

    m_pctRequest->hide();
    m_pctMaintenance->hide();

    // Launchers whose windows come with later work stay disabled, and the rights-guarded
    // ones wait for the user's rights.
    const QStringList open { QStringLiteral("cmdMain2"), QStringLiteral("cmdLogOff"),
        QStringLiteral("cmdLock"), QStringLiteral("cmdExit"), QStringLiteral("cmdUserRights") };
    for (QPushButton *b : central->findChildren<QPushButton *>())
        b->setEnabled(open.contains(b->objectName()));
    // The polls show these when there is work waiting; the right to manual posting shows its button.
    for (const char *name : { "cmdPendingReq", "cmdPrepaid", "cmdScheduledRequests", "lblRequest",
             "cmdAppoint", "btnRequestEntry" })
        findChild<QPushButton *>(QLatin1String(name))->hide();
    setBackColour(findChild<QPushButton *>(QStringLiteral("cmdAppoint")), QColor(255, 128, 0));
}

void frmMain::addTimer(const QString &name, int interval, void (frmMain::*tick)())
{
    auto *timer = new QTimer(this);
    timer->setObjectName(name);
    timer->setInterval(interval);
    connect(timer, &QTimer::timeout, this, tick);
    m_timers.append(timer);
}

QAction *frmMain::addItem(
    QMenu *menu, const QString &name, const QString &caption, const QKeySequence &shortcut)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    a->setShortcut(shortcut);
    return a;
}

void frmMain::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFileMaintanance"));
    QList<QAction *> later {
        addItem(file, QStringLiteral("mnuDefault"), QStringLiteral("Default Radiologist")),
        addItem(file, QStringLiteral("mnuPendingRequest"), QStringLiteral("Pending Request"), Qt::Key_F7),
        addItem(file, QStringLiteral("mnuRequestCancellation"), QStringLiteral("Request Cancellation"),
            Qt::Key_F8),
    };
    QAction *lock = addItem(
        file, QStringLiteral("mnuLock"), QStringLiteral("Lock Window"), QKeySequence(Qt::CTRL | Qt::Key_L));
    lock->setCheckable(true);
    // The menu's own click locks without the check mark.
    connect(lock, &QAction::triggered, this, [this, lock] {
        lock->setChecked(false);
        mnuLock_Click();
    });
    later << QList<QAction *> {
        addItem(file, QStringLiteral("mnuRequestForm"), QStringLiteral("Request Form/Chargeslip Duplicate"),
            QKeySequence(Qt::CTRL | Qt::Key_R)),
        addItem(file, QStringLiteral("mnuPatientLedger"), QStringLiteral("Patient Ledger")),
        addItem(file, QStringLiteral("mnuTat"), QStringLiteral("Build Radiology Turn Around Time")),
        addItem(file, QStringLiteral("mnuCancelResult"), QStringLiteral("Cancel Result")),
    };
    QAction *setup
        = addItem(file, QStringLiteral("mnuSetup"), QStringLiteral("Radiology Setup"), Qt::Key_F12);
    connect(setup, &QAction::triggered, this, &frmMain::mnuSetup_Click);
    later << addItem(
        file, QStringLiteral("mnuChangeDefaultDept"), QStringLiteral("Change Default Department"));
    QAction *colorScheme = addItem(file, QStringLiteral("mnuColorScheme"), QStringLiteral("Color Scheme"));
    connect(colorScheme, &QAction::triggered, this, &frmMain::mnuColorScheme_Click);
    later << addItem(file, QStringLiteral("mnuConsolidated"), QStringLiteral("Consolidated Patient Search"));
    QAction *exit = addItem(file, QStringLiteral("mnuExit"), QStringLiteral("E&xit"));
    connect(exit, &QAction::triggered, this, &frmMain::mnuExit_Click);

    QMenu *request = menuBar()->addMenu(QStringLiteral("&Request"));
    request->setObjectName(QStringLiteral("mnuCharging"));
    later << addItem(request, QStringLiteral("mnuAssessment"), QStringLiteral("Assessment Entry"), Qt::Key_F6)
          << addItem(
                 request, QStringLiteral("mnuOutPatient"), QStringLiteral("Out Patient Entry"), Qt::Key_F5)
          << addItem(request, QStringLiteral("mnuInPatient"), QStringLiteral("In Patient Entry"), Qt::Key_F4)
          << addItem(request, QStringLiteral("mnuPharmacyRequest"), QStringLiteral("Pharmacy Request"),
                 Qt::Key_F2)
          << addItem(request, QStringLiteral("mnuCSRRequest"), QStringLiteral("CSR Request"), Qt::Key_F3)
          << addItem(request, QStringLiteral("mnuResultEntry"), QStringLiteral("Result Entry"), Qt::Key_F11);
    request->addSeparator();
    later << addItem(request, QStringLiteral("mnuCreditMemo"), QStringLiteral("Credit Memo"));
    // Their windows come with later work; the rights-guarded ones among them wait for the rights.
    for (QAction *a : later)
        a->setEnabled(false);
}

void frmMain::Form_Load()
{
    bool creatingUser = false;
    bool beforeSettings = true;
    try {
        creatingUser = true;
        if (Components::createFails(CurrentUserProgId))
            throw RadError(QStringLiteral("ActiveX component can't create object"), CurrentUserProgId);
        G().gCurrentUser = std::make_unique<CurrentUser>();
        creatingUser = false;

        Login();
        if (m_ended)
            return;
        SqlConnection &c = CurrentConnection();
        c.setCommandTimeout(120);
        Installation::LoadInstitutionInfo();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QCoreApplication::processEvents();
        G().gWindowsUserName = Settings::workstationUserName();
        ResetMenuPanels();
        InitComponents();
        if (m_ended)
            return;
        LoadProgramSettings();
        beforeSettings = false;
        Installation::LoadDAVSettings();
        LoadSectionOptions();
        CheckHoliday();
        if (G().gCurrentUser->Connected)
            UserSetup();
        G().gFromPendingList = QStringLiteral("0");
        G().gAppointmentAlert = true;
        if (G().gBGImage)
            GetPhoto();
        ApplyColorScheme();

        QPushButton *cancelResult = findChild<QPushButton *>(QStringLiteral("cmdDeleteResult"));
        if (G().gUserDoctorID.isEmpty())
            cancelResult->setText(QString());
        cancelResult->setEnabled(false);

        const bool pelga = G().gSiteCode == QLatin1String("PELGA");
        findChild<QPushButton *>(QStringLiteral("btnInRequest"))
            ->setText(
                pelga ? QStringLiteral("IPD Request Entry(F4)") : QStringLiteral("InPatient Request (F4)"));
        findChild<QPushButton *>(QStringLiteral("cmdCharge"))
            ->setText(
                pelga ? QStringLiteral("HMO Px Trans (F5)") : QStringLiteral("OutPatient Request (F5)"));
        findChild<QPushButton *>(QStringLiteral("btnAssessment"))
            ->setText(pelga ? QStringLiteral("CASH Px Trans (F6)") : QStringLiteral("Assessment (F6)"));
        QApplication::restoreOverrideCursor();
        CheckTimers();
        SetTimers(true);
    } catch (const RadError &e) {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        QString message = QStringLiteral("MAIN.LOAD: ");
        if (creatingUser)
            message += QStringLiteral("(CurrentUser)");
        message += e.description();
        if (beforeSettings)
            message += QStringLiteral(" SUB:Load_Prog_Settings ");
        failLoad(message);
    }
}

void frmMain::failLoad(const QString &message)
{
    Ui::MsgBox(message, Ui::OKOnly);
    Form_Unload();
}

void frmMain::Login()
{
    CurrentUser &user = *G().gCurrentUser;
    user.PasswordDeptCode = QStringLiteral("IMG");
    user.hwndParentForm = this;
    user.ShowMain();
    if (!user.Connected) {
        Form_Unload();
        return;
    }
    G().gEnableDefaultDepartment
        = settingFlag(QStringLiteral("FRMMAIN"), QStringLiteral("ENABLEDEFAULTDEPARTMENT"));
    ModFunc::LoadDepartments(true);
    if (G().gNoDepartment) {
        Ui::MsgBox(ModFunc::NoDepartmentMessage(), Ui::Information, Ui::appTitle());
        Form_Unload();
        return;
    }
    ModFunc::MakeDepartmentCurrent(1);
    if (ModFunc::IsDefaultDepartment(G().gSectionName))
        Ui::MsgBox(ModFunc::NoDepartmentMessage() + QStringLiteral("\r\n\r\nDefault department activated."),
            Ui::Information, Ui::appTitle());
    UserSetup();
}

void frmMain::UserSetup()
{
    Globals &g = G();
    CurrentUser &user = *g.gCurrentUser;
    g.gLogUserCode = user.employeecode();
    m_lblUser->setText(QStringLiteral(" User : ") + user.Initial());
    m_lblDate->setText(QStringLiteral(" Today is ") + Vb::LongDate(Clock::today()));
    const bool showServer
        = Settings::GetSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("MAINFORM"),
              QStringLiteral("SHOWSERVERNAME"), QStringLiteral("0"))
        == QLatin1String("1");
    m_lblServer->setText(showServer ? QStringLiteral("Connected to : ") + user.ServerName() : QString());

    // The database hands out the log-in row's sequence number.
    CurrentConnection().callProc(QStringLiteral("Radiology..SP_Radiology_UserLogin"),
        { QString(), g.gLogUserCode, QStringLiteral("LogIn:"), Vb::FormatDateTimeText(Clock::now()),
            QString() });
    LoadAccessFlags();
    ModFunc::ApplyUserRights();
    QString code;
    StoredProcs::LoadUserDoctor(code);

    const QString app = QStringLiteral("KORVANRADIOLOGY");
    g.gAutoLoadPendingRequest
        = settingFlag(QStringLiteral("PENDINGNURSEREQUEST"), QStringLiteral("AUTOLOADPENDINGREQUEST"));
    g.gSearchByExam = settingFlag(QStringLiteral("FRMSTATUSPATIENTLIST"), QStringLiteral("SEARCHBYEXAM"));
    g.gAutoClosePacs = Settings::GetSetting(
        app, QStringLiteral("FRMRESULTENTRY"), QStringLiteral("AUTOCLOSEPACS"), QStringLiteral("0"));
    g.gProcessRequestByItem
        = settingFlag(QStringLiteral("FRMNURSINGREQUEST"), QStringLiteral("PROCESSREQUESTBYITEM"));
}

void frmMain::LoadAccessFlags()
{
    Globals &g = G();
    const Rows r = CurrentConnection().callProc(
        QStringLiteral("Radiology..Sp_RadioAccess"), { QStringLiteral("2"), g.gWindowsUserName });
    // A workstation that was never registered gets no access: registration is what grants it.
    g.gRightResultEntry = !r.isEmpty() && r.text(0, u"ResultEntry") == QLatin1String("1");
    g.gRightCharging = !r.isEmpty() && r.text(0, u"Charging") == QLatin1String("1");
    g.gRightPrevResults = !r.isEmpty() && r.text(0, u"PrevResults") == QLatin1String("1");
}

void frmMain::InitComponents()
{
    Globals &g = G();
    QString failure;
    try {
        failure = QStringLiteral("prjListDrugs.dll is not properly registered.");
        g.gListDrugs = CreateObject<ListDrugs>();
        failure = QStringLiteral("Drug.dll is not properly registered.");
        g.gDrugSearch = CreateObject<DrugSearch>();
        failure = QStringLiteral("RadioSearch.dll is not properly registered.");
        g.gLoadingRadioSearch = true;
        g.gRadioSearch = CreateObject<RadioSearch>();
        g.gLoadingRadioSearch = false;
        failure = QStringLiteral("ICD10.dll is not properly registered.");
        g.gICDSearch = CreateObject<ICDSearch>();
        failure = QStringLiteral("RadioUser.dll is not properly registered.");
        g.gUserCheck = CreateObject<UserCheck>();

        failure.clear();
        SqlConnection *connection = &CurrentConnection();
        g.gPatientSearch = CreateObject<PatientSearch>();
        if (!g.gPatientSearch->InitConnection(connection, QString()))
            return;
        g.gICDSearch->setActiveConnection(connection);

        failure = QStringLiteral("Cannot Find Agent Resources (Merl_Bonz.Acs)");
        delete m_agent;
        m_agent = new Agent(this);
        const QDir folder(Settings::programFolder());
        m_agent->load(QStringLiteral("merlin"), folder.filePath(QStringLiteral("merlin.acs")));
        m_agent->load(QStringLiteral("Bonzi"), folder.filePath(QStringLiteral("Bonzi.acs")));

        failure = QStringLiteral("Problem in ListDrugs.Initconnection");
        if (!g.gListDrugs->InitConnection(connection)) {
            Ui::MsgBox(QStringLiteral("Cannot load supplies list."), Ui::Critical);
            Form_Unload();
            return;
        }
        failure = QStringLiteral("Problem in DrugInfo.Initconnection");
        if (!g.gDrugSearch->InitConnect(connection)) {
            Ui::MsgBox(QStringLiteral("Cannot load supplies information."), Ui::Critical);
            Form_Unload();
            return;
        }
        failure = QStringLiteral("RadioSearch.dll is not properly registered.");
        g.gLoadingRadioSearch = true;
        g.gRadioSearch->Initialize_Classes();
        g.gRadioSearch->InitConnection(connection);
        g.gRadioSearch->Hospital = g.gCompanyName;
        g.gRadioSearch->RevenueID = g.gRevenueID;
        g.gLoadingRadioSearch = false;

        failure = QStringLiteral("Problem in Createing Object CodeSeachForm");
        g.gCodeSearch = CreateObject<CodeSearch>();
        g.gCodeSearch->MTS_Server.clear();
        g.gCodeSearch->SearchMode = true;
        g.gCodeSearch->CompanyName = g.gCompanyName;
        g.gCodeSearch->Initialize_Classes();
        g.gCodeSearch->setConnection(connection);
    } catch (const RadError &e) {
        Ui::MsgBox(failure.isEmpty() ? e.description() : failure, Ui::OKOnly);
        Form_Unload();
    }
}

void frmMain::LoadProgramSettings()
{
    const Rows row = StoredProcs::ReadDepartmentSettings(G().gRevenueID);
    if (row.count() == 1) {
        StoredProcs::ApplySettingsRow(row, false);
    } else if (row.isEmpty()) {
        Ui::MsgBox(QStringLiteral("Settings for Revenue Code has not yet been set."), Ui::Information);
        frmSetup::open(this);
    }
    G().gEnableRadioPF = true;
    G().gDiscountEnabled = false;
}

void frmMain::LoadSectionOptions()
{
    Globals &g = G();
    const QString title = sectionTitle(g.gSectionForm);
    if (!title.isEmpty())
        g.gSectionName = title;
    SetMainCaption();
    const QString siteCode = siteDepartmentCode(g.gSiteCode, g.gSectionForm);
    if (!siteCode.isEmpty())
        g.gRevenueID = siteCode;
    findChild<QPushButton *>(QStringLiteral("cmdPendingReq"))->hide();
    findChild<QAction *>(QStringLiteral("mnuPendingRequest"))->setEnabled(false);
}

void frmMain::SetMainCaption()
{
    QString caption = QStringLiteral("Radiology Information System - ") + G().gCompanyName;
    if (!G().gUnifiedSections)
        caption += QStringLiteral(" : ") + G().gSectionName;
    caption
        += QStringLiteral(" v.%1.%2.%3").arg(RIS_VERSION_MAJOR).arg(RIS_VERSION_MINOR).arg(RIS_VERSION_PATCH);
    setWindowTitle(caption);
}

void frmMain::CheckHoliday()
{
    SqlConnection &c = CurrentConnection();
    const Rows r = c.callProc(QStringLiteral("Radiology..CheckIfHoliday"));
    m_holidayCheckedOn = c.serverNow().date();
    // A day that is no holiday clears the mark of the day before.
    if (r.isEmpty()) {
        G().gHolidayToday = false;
        m_lblHoliday->setVisible(false);
        m_tmrHolidayNotice->stop();
        return;
    }
    if (r.count() != 1)
        return;
    G().gHolidayToday = true;
    m_lblHoliday->setText(QStringLiteral("Today is ") + r.text(0, u"HolidayName") + QStringLiteral("."));
    m_lblHoliday->setVisible(true);
    m_tmrHolidayNotice->start();
}

void frmMain::ResetMenuPanels()
{
    m_hoverIndex = -1;
    m_pctMaintenance->move(Vb::TwipsToPixels(2520), m_pctMaintenance->y());
}

void frmMain::cmdMain_Click(int index)
{
    m_pctRequest->hide();
    m_pctMaintenance->hide();
    if (index == 1)
        m_pctRequest->show();
    else if (index == 2)
        m_pctMaintenance->show();
}

void frmMain::cmdMain_MouseMove(int index)
{
    if (index == m_hoverIndex)
        return;
    m_hoverIndex = index;
    cmdMain_Click(index);
}

void frmMain::mnuSetup_Click()
{
    if (G().gCurrentUser && G().gCurrentUser->CheckUserSettings())
        frmSetup::open(this);
    else
        Ui::MsgBox(QStringLiteral("System Settings Access Denied!"), Ui::Critical, Ui::appTitle());
}

// User logs and user rights are for users who may change system settings.
void frmMain::cmdUserlogs_Click()
{
    if (G().gCurrentUser && G().gCurrentUser->CheckUserSettings())
        frmUserLogs::open(this);
    else
        Ui::MsgBox(QStringLiteral("Access Denied!"), Ui::Exclamation, Ui::appTitle());
}

void frmMain::cmdUserRights_Click()
{
    if (G().gCurrentUser && G().gCurrentUser->CheckUserSettings())
        frmUserRights::open(this);
    else
        Ui::MsgBox(QStringLiteral("Access Denied!"), Ui::Exclamation, Ui::appTitle());
}

void frmMain::btnRequestEntry_Click()
{
    frmBackLog::open(this);
}

void frmMain::mnuColorScheme_Click()
{
    frmColorScheme::open(this);
}

void frmMain::mnuExit_Click()
{
    close();
}

void frmMain::cmdExit_Click()
{
    if (Ui::MsgBox(QStringLiteral("Want to Exit Program?"), Ui::YesNo | Ui::Question, Ui::appTitle())
        != Ui::Yes)
        return;
    bool exit = true;
    Logout(exit);
}

void frmMain::cmdLogOff_Click()
{
    bool exit = false;
    Logout(exit);
}

void frmMain::Logout(bool &exit)
{
    SetTimers(false);
    if (exit) {
        // Ends at once: the log-in row keeps no exit remark and no log-out.
        ModFunc::RunClientUpdate();
        m_unloaded = true;
        endProgram();
        return;
    }
    ModFunc::DisableAllRights(m_rights.get());
    Globals &g = G();
    g.gCurrentUser->SQLConnection().Close();
    g.gCurrentUser->Connected = false;
    g.gCurrentUser = std::make_unique<CurrentUser>();
    g.gUserDoctorID.clear();
    g.gUserDoctorName.clear();
    try {
        Login();
        if (m_ended)
            return;
        // The new user works with the new connection and the new department's settings.
        SqlConnection &c = CurrentConnection();
        c.setCommandTimeout(120);
        handOverConnection(&c);
        LoadProgramSettings();
        LoadSectionOptions();
        CheckHoliday();
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
        Form_Unload();
        return;
    }
    if (g.gCurrentUser->Connected) {
        SetTimers(true);
        CheckTimers();
    }
}

void frmMain::handOverConnection(SqlConnection *connection)
{
    Globals &g = G();
    if (g.gListDrugs)
        g.gListDrugs->InitConnection(connection);
    if (g.gDrugSearch)
        g.gDrugSearch->InitConnect(connection);
    if (g.gRadioSearch)
        g.gRadioSearch->InitConnection(connection);
    if (g.gICDSearch)
        g.gICDSearch->setActiveConnection(connection);
    if (g.gUserCheck)
        g.gUserCheck->setConnection(connection);
    if (g.gPatientSearch)
        g.gPatientSearch->InitConnection(connection, QString());
    if (g.gCodeSearch)
        g.gCodeSearch->setConnection(connection);
}

void frmMain::cmdLock_Click()
{
    AutoLock();
}

void frmMain::AutoLock()
{
    findChild<QAction *>(QStringLiteral("mnuLock"))->setChecked(true);
    mnuLock_Click();
}

void frmMain::mnuLock_Click()
{
    SetTimers(false);
    showStandBy();
}

void frmMain::showStandBy()
{
    frmStandBy standBy(this);
    const int outcome = Ui::ShowModal(&standBy);
    findChild<QAction *>(QStringLiteral("mnuLock"))->setChecked(false);
    if (outcome == frmStandBy::Unlocked) {
        noteInput();
        CheckTimers();
        SetTimers(true);
    } else if (outcome == frmStandBy::LogOut) {
        cmdLogOff_Click();
    } else if (outcome == frmStandBy::ExitProgram) {
        // Ends at once, as the Exit button does, without the update.
        m_unloaded = true;
        endProgram();
    }
}

void frmMain::noteInput()
{
    m_idle.noteInput(Clock::now());
}

void frmMain::tmrIdle_Timer()
{
    const IdleLock::Tick t = m_idle.tick(Clock::now());
    if (!t.counting)
        return;
    QWidget *caption = control("lblCaption");
    static_cast<QLabel *>(caption)->setText(QLocale().toString(t.idleSeconds));
    caption->repaint();
    if (t.lock)
        AutoLock();
}

void frmMain::SetTimers(bool enabled)
{
    for (QTimer *timer : std::as_const(m_timers)) {
        if (enabled)
            timer->start();
        else
            timer->stop();
    }
}

void frmMain::CheckTimers()
{
    tmrTimer_Timer();
    tmrNotice_Timer();
    tmrOPDComm_Timer();
}

void frmMain::tmrTimer_Timer()
{
    Globals &g = G();
    try {
        SqlConnection &c = CurrentConnection();
        auto *pending = findChild<QPushButton *>(QStringLiteral("cmdPendingReq"));
        auto *pendingItem = findChild<QAction *>(QStringLiteral("mnuPendingRequest"));
        QTimer *light = findChild<QTimer *>(QStringLiteral("tmrLight"));
        const std::optional<bool> waiting = MainPolling::pendingRequests(c, g.gUnifiedSections, g.gRevenueID);
        if (!waiting) {
            light->stop();
            pending->hide();
            pendingItem->setEnabled(false);
            hideCharacter(QStringLiteral("Bonzi"));
        } else if (*waiting && m_rights->holds(25)) {
            // The user's right, not the menu item's state, decides: an empty answer before
            // must not keep the button away for good.
            light->start();
            pending->show();
            m_rights->restore(QStringLiteral("mnuPendingRequest"));
            const bool speak = Settings::GetSetting(QStringLiteral("KORVANRADIOLOGY"),
                                   QStringLiteral("DISABLENOTICEMERLINBONZI"), QStringLiteral("ISENABLED"),
                                   QStringLiteral("0"))
                == QLatin1String("1");
            if (speak && g.gBonziEnabled)
                AnnouncePendingRequest();
            else
                hideCharacter(QStringLiteral("Bonzi"));
        }
        if (g.gAllowPrepaidRequest) {
            auto *prepaid = findChild<QPushButton *>(QStringLiteral("cmdPrepaid"));
            prepaid->hide();
            prepaid->setVisible(MainPolling::prepaidRequestsWaiting(c));
        }
        auto *scheduled = findChild<QPushButton *>(QStringLiteral("cmdScheduledRequests"));
        scheduled->hide();
        const QDateTime serverNow = c.serverNow();
        scheduled->setVisible(MainPolling::examsScheduledToday(c, g.gRevenueID, serverNow.date()));
        if (MainPolling::holidayRecheckDue(serverNow, m_holidayCheckedOn))
            CheckHoliday();
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::OKOnly, Ui::appTitle());
    }
}

void frmMain::tmrNotice_Timer()
{
    QTimer *notice = findChild<QTimer *>(QStringLiteral("tmrNotice"));
    const bool running = notice->isActive();
    notice->stop();
    int count = 0;
    try {
        count = MainPolling::dischargeNotices(CurrentConnection(), G().gRevenueID);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::OKOnly, Ui::appTitle());
    }
    const bool speak
        = Settings::GetSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("DISABLENOTICEMERLINBONZI"),
              QStringLiteral("ISENABLED"), QStringLiteral("0"))
        == QLatin1String("1");
    if (count > 0 && speak && G().gMerlinEnabled)
        AnnounceDischargeNotice();
    else
        hideCharacter(QStringLiteral("merlin"));
    if (running)
        notice->start();
}

void frmMain::tmrOPDComm_Timer()
{
    if (!G().gAllowOPDRequest)
        return;
    try {
        CheckOPDCommunication();
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::OKOnly, Ui::appTitle());
    }
}

void frmMain::CheckOPDCommunication()
{
    auto *request = findChild<QPushButton *>(QStringLiteral("lblRequest"));
    QTimer *blinker = findChild<QTimer *>(QStringLiteral("tmrLightRequest"));
    if (MainPolling::unprintedRequestSlips(CurrentConnection(), G().gRevenueID)) {
        request->show();
        blinker->start();
    } else {
        request->hide();
        blinker->stop();
    }
}

void frmMain::tmrAppointment_Timer()
{
    auto *appoint = findChild<QPushButton *>(QStringLiteral("cmdAppoint"));
    QTimer *blinker = findChild<QTimer *>(QStringLiteral("TimerLightAppt"));
    bool booked = false;
    try {
        booked = MainPolling::appointmentsToday(CurrentConnection(), G().gRevenueID);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::OKOnly, Ui::appTitle());
        return;
    }
    if (booked) {
        blinker->start();
        appoint->show();
    } else {
        blinker->stop();
        appoint->hide();
    }
}

void frmMain::hideCharacter(const QString &characterId)
{
    if (AgentCharacter *character = m_agent ? m_agent->character(characterId) : nullptr)
        character->Hide();
}

void frmMain::AnnouncePendingRequest()
{
    AgentCharacter *bonzi = m_agent ? m_agent->character(QStringLiteral("Bonzi")) : nullptr;
    if (!bonzi)
        return;
    const QString pending = QStringLiteral("You have a pending request!");
    const QString check = QStringLiteral("Check your pending request list!");
    bonzi->Play(QStringLiteral("Wave"));
    bonzi->Hide();
    bonzi->MoveTo(640, 125);
    bonzi->Show();
    bonzi->Play(QStringLiteral("MailCheckFull"));
    bonzi->Speak(pending);
    bonzi->Play(QStringLiteral("MailNext"));
    bonzi->Speak(pending);
    bonzi->Speak(pending);
    bonzi->Play(QStringLiteral("MailReturn"));
    bonzi->Play(QStringLiteral("GetAttention"));
    for (const QString &words : { pending, check, pending, check })
        bonzi->Speak(words);
    bonzi->IdleOn();
}

void frmMain::AnnounceDischargeNotice()
{
    AgentCharacter *merlin = m_agent ? m_agent->character(QStringLiteral("merlin")) : nullptr;
    if (!merlin)
        return;
    merlin->Show();
    merlin->setBalloonStyle(1);
    merlin->MoveTo(330, 1);
    merlin->Play(QStringLiteral("announce"));
    merlin->Speak(QStringLiteral("You have a discharge notice!"));
    merlin->Speak(QStringLiteral("Double Click on the wizard."));
    merlin->setBalloonVisible(false);
    merlin->Play(QStringLiteral("idle1_1"));
}

void frmMain::tmrLight_Timer()
{
    for (const char *name : { "cmdPendingReq", "cmdScheduledRequests" }) {
        QWidget *w = control(name);
        setBackColour(w, backColour(w) == LightGrey ? QColor(Qt::white) : LightGrey);
    }
}

void frmMain::tmrLightRequest_Timer()
{
    m_requestBlink = (m_requestBlink + 1) % 4;
    setBackColour(control("lblRequest"), m_requestBlink % 2 == 0 ? LightGrey : QColor(Qt::white));
}

void frmMain::TimerLightAppt_Timer()
{
    static const QList<QColor> cycle { QColor(255, 128, 0), QColor(255, 192, 128), QColor(255, 192, 192),
        QColor(255, 128, 128) };
    QWidget *appoint = control("cmdAppoint");
    const qsizetype at = cycle.indexOf(backColour(appoint));
    if (at >= 0)
        setBackColour(appoint, cycle.at((at + 1) % cycle.size()));
}

void frmMain::lblHoliday_DblClick()
{
    if (Ui::MsgBox(QStringLiteral("Do you want to disable Holiday Mark-up?"), Ui::Question | Ui::YesNo,
            Ui::appTitle())
        != Ui::Yes)
        return;
    G().gHolidayToday = false;
    m_lblHoliday->setVisible(false);
    m_tmrHolidayNotice->stop();
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        noteInput();
        break;
    default:
        break;
    }
    if (watched == m_lblHoliday && event->type() == QEvent::MouseButtonDblClick) {
        lblHoliday_DblClick();
        return true;
    }
    if (event->type() == QEvent::Enter) {
        const QVariant index = watched->property("cmdMainIndex");
        if (index.isValid())
            cmdMain_MouseMove(index.toInt());
    }
    return QMainWindow::eventFilter(watched, event);
}

bool frmMain::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QMainWindow::event(event);
}

void frmMain::keyPressEvent(QKeyEvent *event)
{
    // Ctrl+Shift+L covers the window at once, without stopping the polls first.
    if (event->key() == Qt::Key_L && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
        showStandBy();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void frmMain::Form_Activate()
{
    ApplyColorScheme();
}

QWidget *frmMain::control(const char *name) const
{
    return findChild<QWidget *>(QLatin1String(name));
}

void frmMain::Form_Resize()
{
    // The window's outer size, in twips.
    const int width = Vb::PixelsToTwips(frameGeometry().width());
    const int height = Vb::PixelsToTwips(frameGeometry().height());
    QWidget *bottom = control("fraBottom");
    setTop(bottom, height - heightOf(bottom) - 900);
    setWidth(bottom, width);
    setWidth(control("lblOthers"),
        width
            - (widthOf(control("lblUser")) + widthOf(control("lblCaption")) + widthOf(control("lblServer"))
                + widthOf(control("lblDate"))));
    QWidget *band = control("Frame1");
    setWidth(band, width);
    QWidget *shapeRight = control("shapeRight");
    setLeft(shapeRight, widthOf(band) - widthOf(shapeRight) - 200);
    QWidget *shpMid = control("shpMid");
    setWidth(shpMid, widthOf(band) - leftOf(shpMid) - 500);
    QWidget *picture = control("Picture2");
    setTop(picture, height / 2 - heightOf(picture) / 2);
    setLeft(picture, width / 2 - widthOf(picture) / 2);
    for (const char *name : { "cmdLogOff", "cmdLock", "cmdExit" })
        setLeft(control(name), widthOf(band) - widthOf(control("cmdLock")) - 1100);
    setLeft(control("Line2"), leftOf(control("cmdLogOff")) - 200);
}

void frmMain::ApplyColorScheme()
{
    if (!ColorScheme::enabled())
        return;
    const qint32 back = ColorScheme::read(ColorScheme::BackKey, ColorScheme::DefaultBack);
    ColorScheme::paintBackground(centralWidget(), back);
    for (const char *name : { "Frame1", "pctMaintenance", "pctRequest" })
        ColorScheme::paintBackground(control(name), back);

    // Controls the window does not hold are passed over.
    const qint32 band = ColorScheme::read(ColorScheme::BandKey, ColorScheme::DefaultBand);
    for (const char *name : { "shpMid", "Shape6", "shapeRight", "Shape1", "Shape5", "Shape3", "Shape2",
             "Shape7", "Shape4", "Frame2", "pctOtherOptions", "pctBuildFile", "lblUser", "lblCaption",
             "lblDate", "lblServer", "lblOthers" }) {
        if (QWidget *w = control(name))
            ColorScheme::paintBackground(w, band);
    }
    const qint32 other = ColorScheme::read(ColorScheme::OtherKey, ColorScheme::DefaultOther);
    for (const char *name :
        { "lblverse", "lblSay", "lblUser", "lblCaption", "lblDate", "lblServer", "lblOthers" }) {
        if (QWidget *w = control(name))
            ColorScheme::paintText(w, other);
    }
    static const QRegularExpression labelArray(QStringLiteral("^Label1\\d+$"));
    for (QLabel *label : findChildren<QLabel *>(labelArray))
        ColorScheme::paintText(label, other);
}

void frmMain::GetPhoto()
{
    // The site code names the local copy; a code that is not a plain name gets no copy.
    const QString site = G().gSiteCode;
    const bool named = site.isEmpty() || SqlConnection::isPlainIdentifier(site);
    const QString path = QDir(Settings::programFolder())
                             .filePath(QStringLiteral("MainMenu") + site + QStringLiteral(".jpg"));
    QPixmap picture;
    if (named && QFileInfo::exists(path) && picture.load(path)) {
        m_imgPhoto->setPixmap(picture);
        return;
    }
    const Rows row = CurrentConnection().callProc(
        QStringLiteral("Radiology..Radiology_SaveBGImage"), { QStringLiteral("1") });
    if (row.isEmpty() || row.isNull(0, u"BGImage"))
        return;
    const QByteArray bytes = row.value(0, u"BGImage").toByteArray();
    if (named) {
        // A copy that cannot be written only costs the next start a database read.
        QSaveFile copy(path);
        if (copy.open(QIODevice::WriteOnly) && copy.write(bytes) == bytes.size())
            copy.commit();
    }
    if (picture.loadFromData(bytes))
        m_imgPhoto->setPixmap(picture);
}

void frmMain::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    event->accept();
}

void frmMain::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    Globals &g = G();
    if (g.gCurrentUser) {
        CurrentUser &user = *g.gCurrentUser;
        if (user.Connected) {
            clsFunction::Update_LogFile(g.gLogUserCode, QStringLiteral("Exit REprogram;"));
            try {
                user.SQLConnection().callProc(
                    QStringLiteral("Radiology..SP_Radiology_UserLogin_Update"), { g.gLogUserCode });
            } catch (const RadError &) {
                // The program ends all the same.
            }
        }
        if (user.Connected)
            ModFunc::RunClientUpdate();
        if (user.SQLConnection().State() != 0)
            user.SQLConnection().Close();
        StoredProcs::ClearUserGlobals();
    }
    endProgram();
}

void frmMain::endProgram()
{
    SetTimers(false);
    m_ended = true;
    hide();
    QCoreApplication::exit(0);
}
