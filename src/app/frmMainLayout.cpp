#include "frmMain.h"

#include "ColorScheme.h"
#include "Departments.h"
#include "Globals.h"
#include "Launchers.h"
#include "MainWidgets.h"
#include "Rows.h"
#include "Settings.h"
#include "SqlConnection.h"
#include "Vb.h"
#include "WindowFit.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include <functional>

// The main window's layout, its resize rules, colour scheme and background picture.

namespace {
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

// The launcher panels' heights as designed, in twips.
constexpr int RequestPanelHeight = 4635;
constexpr int MaintenancePanelHeight = 7665;

// A control refuses a negative width and keeps the one it had.
void setWidth(QWidget *w, int twips)
{
    if (twips >= 0)
        w->resize(Vb::TwipsToPixels(twips), w->height());
}

// The band's launchers, two rows of five; the first four are the cmdMain array.
constexpr std::pair<const char *, const char *> BandLaunchers[] { { "cmdMain0", "&Results" },
    { "cmdMain1", "Re&quest" }, { "cmdMain2", "&Maintenance" }, { "cmdMain3", "Reports" },
    { "btnRequestStat", "Request Status" }, { "cmdScheduledRequests", "Scheduled Exams" },
    { "cmdAppoint", "Appoint- ments" }, { "lblRequest", "Print Requests" },
    { "cmdPendingReq", "Pending Requests" }, { "cmdPrepaid", "Prepaid Requests" } };
constexpr int LauncherColumns = 5;
// The exit panel at the band's right, beyond its divider.
constexpr std::pair<const char *, const char *> ExitButtons[] { { "cmdLogOff", "Log &Off (Alt+O)" },
    { "cmdLock", "Lock (Ctrl+L)" }, { "cmdExit", "E&xit(Alt+X)" } };

// The band as designed, in twips: the room before the first launcher column, a launcher's width
// and the step from one column to the next, the room on either side of the divider, the exit
// panel's width and the room after it, and the least room after it on a narrow band.
constexpr int BandLead = 900;
constexpr int LauncherWidth = 2400;
constexpr int LauncherStep = 2500;
constexpr int DividerRoom = 200;
constexpr int ExitWidth = 1875;
constexpr int ExitMargin = 1100;
constexpr int LeastExitMargin = 120;

// Lays the band out again when its font changes: the captions' widths change with it (on a VNC
// screen the desktop's font reaches the window only after it is made).
class BandFontWatch : public QObject
{
public:
    BandFontWatch(QWidget *band, std::function<void()> relayout)
        : QObject(band)
        , m_relayout(std::move(relayout))
    {
        band->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FontChange)
            m_relayout();
        return false;
    }

private:
    std::function<void()> m_relayout;
};

// The widest caption among `buttons`, as each asks for its room, and at least `least` pixels.
int widestOf(const QList<QWidget *> &buttons, int least)
{
    for (const QWidget *b : buttons)
        least = qMax(least, b->sizeHint().width());
    return least;
}

// The launchers in their five columns, the divider and the exit panel at the right of a band of
// `width` pixels. As designed where the band has the room; on a narrower band (a small screen, a
// raised desktop scale, a large font) the columns narrow to what their captions need, and then
// the room after the exit panel gives way, so that neither the divider nor the exit panel ever
// stands over a launcher. A band too narrow even for that shares what it has among the columns.
void placeBand(int width, const QList<QWidget *> &launchers, const QList<QWidget *> &exits, QWidget *divider)
{
    using Vb::PixelsToTwips;
    using Vb::TwipsToPixels;
    const int band = PixelsToTwips(width);
    const int exitWidth = PixelsToTwips(widestOf(exits, TwipsToPixels(ExitWidth)));
    const int needed = PixelsToTwips(widestOf(launchers, 0));
    const int between = LauncherStep - LauncherWidth;
    const auto columnWidth = [&](int margin) {
        const int room = band - margin - exitWidth - 2 * DividerRoom - BandLead;
        return (room - (LauncherColumns - 1) * between) / LauncherColumns;
    };
    int margin = ExitMargin;
    if (const int missing = needed - columnWidth(margin); missing > 0)
        margin = qMax(LeastExitMargin, margin - missing * LauncherColumns);
    const int column = qMin(LauncherWidth, columnWidth(margin));
    for (int i = 0; i < launchers.size(); ++i) {
        QWidget *b = launchers.at(i);
        b->setGeometry(TwipsToPixels(BandLead + (i % LauncherColumns) * (column + between)), b->y(),
            TwipsToPixels(column), b->height());
    }
    const int exitLeft = TwipsToPixels(band - exitWidth - margin);
    for (QWidget *b : exits)
        b->setGeometry(exitLeft, b->y(), TwipsToPixels(exitWidth), b->height());
    divider->move(TwipsToPixels(PixelsToTwips(exitLeft) - DividerRoom), divider->y());
}

} // namespace

QPushButton *frmMain::addButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    m_buttons.insert(name, b);
    remember(b);
    return b;
}

void frmMain::remember(QWidget *w)
{
    m_named.widgets.insert(w->objectName(), w);
}

void frmMain::buildLayout()
{
    auto *central = new QWidget(this);
    // Back to front: the background picture, the fixed picture, the bands and panels.
    buildPictures(central);
    buildBand(central);
    buildRequestPanel(central);
    buildMaintenancePanel(central);
    m_lblHoliday = new QLabel(QStringLiteral("Holiday Mark-up Enabled"), central);
    m_lblHoliday->setObjectName(QStringLiteral("lblHoliday"));
    m_lblHoliday->setVisible(false);
    placeTwips(m_lblHoliday, 120, 8640, 6000, 360);
    buildStatusBar(central);
    setCentralWidget(central);
    // As designed, or what a smaller screen (or a larger desktop scale) has room for.
    resize(QSize(Vb::TwipsToPixels(16665), Vb::TwipsToPixels(10370)).boundedTo(WindowFit::room(this)));

    // The launcher panels open over the picture in the middle and hide it where they stand.
    for (QFrame *panel : { m_pctRequest, m_pctMaintenance })
        panel->setAutoFillBackground(true);
    m_pctRequest->hide();
    m_pctMaintenance->hide();

    // The polls show these when there is work waiting; the right to manual posting shows its button.
    for (const char *name : { "cmdPendingReq", "cmdPrepaid", "cmdScheduledRequests", "lblRequest",
             "cmdAppoint", "btnRequestEntry" })
        button(name)->hide();
    MainWidgets::setBackColour(button("cmdAppoint"), QColor(255, 128, 0));
}

// The background picture and the fixed picture in the middle.
void frmMain::buildPictures(QWidget *central)
{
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
    remember(picture);
}

// The band at the top: the main launchers, and Log Off, Lock and Exit.
void frmMain::buildBand(QWidget *central)
{
    auto *band = new QFrame(central);
    band->setObjectName(QStringLiteral("Frame1"));
    placeTwips(band, 0, 0, 14535, 1320);
    remember(band);
    for (const auto &[name, left, width] : { std::tuple { "Shape6", 45, 735 },
             std::tuple { "shpMid", 360, 1065 }, std::tuple { "shapeRight", 13650, 975 } }) {
        auto *shape = new QFrame(band);
        shape->setObjectName(QString::fromLatin1(name));
        shape->setFrameShape(QFrame::StyledPanel);
        placeTwips(shape, left, 45, width, 1245);
        remember(shape);
    }
    for (int i = 0; i < int(std::size(BandLaunchers)); ++i) {
        QPushButton *b = addButton(
            band, QString::fromLatin1(BandLaunchers[i].first), QString::fromLatin1(BandLaunchers[i].second));
        placeTwips(b, BandLead + (i % LauncherColumns) * LauncherStep, 120 + (i / LauncherColumns) * 540,
            LauncherWidth, 480);
        // The cmdMain array opens its hover panels (its clicks are launchers).
        if (i < 4) {
            b->installEventFilter(this);
            b->setProperty("cmdMainIndex", i);
        }
    }
    auto *line = new QFrame(band);
    line->setObjectName(QStringLiteral("Line2"));
    line->setFrameShape(QFrame::VLine);
    placeTwips(line, 5250, 120, 30, 1080);
    remember(line);
    int top = 120;
    for (const auto &[name, caption] : ExitButtons) {
        placeTwips(addButton(band, QString::fromLatin1(name), QString::fromLatin1(caption)), 12060, top,
            ExitWidth, 345);
        top += 360;
    }
    new BandFontWatch(band, [this] { Form_Resize(); });
}

// The request panel: the request entries and the films.
void frmMain::buildRequestPanel(QWidget *central)
{
    m_pctRequest = new QFrame(central);
    m_pctRequest->setObjectName(QStringLiteral("pctRequest"));
    placeTwips(m_pctRequest, 120, 1320, 4215, RequestPanelHeight);
    remember(m_pctRequest);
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
}

// The maintenance panel: the build files, the other options and the pictures' launchers.
void frmMain::buildMaintenancePanel(QWidget *central)
{
    m_pctMaintenance = new QFrame(central);
    m_pctMaintenance->setObjectName(QStringLiteral("pctMaintenance"));
    placeTwips(m_pctMaintenance, 4680, 1320, 9000, MaintenancePanelHeight);
    remember(m_pctMaintenance);
    auto *maint = new QGridLayout(m_pctMaintenance);
    auto *build = new QGroupBox(QStringLiteral("Build File"), m_pctMaintenance);
    build->setObjectName(QStringLiteral("pctBuildFile"));
    remember(build);
    auto *buildLayout = new QVBoxLayout(build);
    for (const auto &[name, caption] : { std::pair { "btnFilms", "Films" },
             std::pair { "btnExam", "Exams/Charges" }, std::pair { "btnInterpretation", "Interpretation" },
             std::pair { "btnDefault", "Doctor Tagging" } })
        buildLayout->addWidget(addButton(build, QString::fromLatin1(name), QString::fromLatin1(caption)));
    maint->addWidget(build, 0, 0);
    auto *otherOptions = new QFrame(m_pctMaintenance);
    otherOptions->setObjectName(QStringLiteral("pctOtherOptions"));
    remember(otherOptions);
    auto *other = new QVBoxLayout(otherOptions);
    // Twelve buttons in the panel's height.
    other->setSpacing(2);
    other->setContentsMargins(4, 4, 4, 4);
    for (const auto &[name, caption] : { std::pair { "cmdDeleteResult", "Cancel Result" },
             std::pair { "cmdUserlogs", "User Logs" }, std::pair { "cmdAppointment", "Scheduling" },
             std::pair { "cmdReceivableEntry", "Receivable En&try" },
             std::pair { "cmdUserRights", "&User Access Rights" },
             std::pair { "cmdCensus", "&Inpatient Census" },
             std::pair { "cmdFileNumbers", "File &Numbers Inquiry" },
             std::pair { "cmdLedger", "Patient's &Ledger" }, std::pair { "cmdSlip", "Slip &Verification" },
             std::pair { "cmdDuplicate", "Charge Slip &Duplicate" },
             std::pair { "cmdWalkInUpdate", "&Walk-in Master File" },
             std::pair { "Command1", "Admitted ER" } })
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
}

// The status bar at the bottom: the labels side by side, each starting where the one before ends.
void frmMain::buildStatusBar(QWidget *central)
{
    auto *bottom = new QFrame(central);
    bottom->setObjectName(QStringLiteral("fraBottom"));
    placeTwips(bottom, 0, 9120, 16665, 350);
    remember(bottom);
    const auto statusLabel = [this, bottom](const char *name, int left, int width) {
        auto *l = new QLabel(bottom);
        l->setObjectName(QString::fromLatin1(name));
        placeTwips(l, left, 15, width, 315);
        remember(l);
        return l;
    };
    statusLabel("lblCaption", 30, 555);
    m_lblUser = statusLabel("lblUser", 585, 2115);
    m_lblDate = statusLabel("lblDate", 2700, 5100);
    m_lblServer = statusLabel("lblServer", 7800, 3645);
    statusLabel("lblOthers", 11445, 3975);
}

QAction *frmMain::addItem(
    QMenu *menu, const QString &name, const QString &caption, const QKeySequence &shortcut)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    a->setShortcut(shortcut);
    m_named.items.insert(name, a);
    return a;
}

void frmMain::buildMenus()
{
    // What each item does, and whether it is enabled, is its row of the launcher table.
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFileMaintanance"));
    addItem(file, QStringLiteral("mnuDefault"), QStringLiteral("Default Radiologist"));
    addItem(file, QStringLiteral("mnuPendingRequest"), QStringLiteral("Pending Request"), Qt::Key_F7);
    addItem(
        file, QStringLiteral("mnuRequestCancellation"), QStringLiteral("Request Cancellation"), Qt::Key_F8);
    addItem(
        file, QStringLiteral("mnuLock"), QStringLiteral("Lock Window"), QKeySequence(Qt::CTRL | Qt::Key_L))
        ->setCheckable(true);
    addItem(file, QStringLiteral("mnuRequestForm"), QStringLiteral("Request Form/Chargeslip Duplicate"),
        QKeySequence(Qt::CTRL | Qt::Key_R));
    addItem(file, QStringLiteral("mnuPatientLedger"), QStringLiteral("Patient Ledger"));
    addItem(file, QStringLiteral("mnuTat"), QStringLiteral("Build Radiology Turn Around Time"));
    addItem(file, QStringLiteral("mnuCancelResult"), QStringLiteral("Cancel Result"));
    addItem(file, QStringLiteral("mnuSetup"), QStringLiteral("Radiology Setup"), Qt::Key_F12);
    addItem(file, QStringLiteral("mnuChangeDefaultDept"), QStringLiteral("Change Default Department"));
    addItem(file, QStringLiteral("mnuColorScheme"), QStringLiteral("Color Scheme"));
    addItem(file, QStringLiteral("mnuConsolidated"), QStringLiteral("Consolidated Patient Search"));
    addItem(file, QStringLiteral("mnuExit"), QStringLiteral("E&xit"));

    QMenu *request = menuBar()->addMenu(QStringLiteral("&Request"));
    request->setObjectName(QStringLiteral("mnuCharging"));
    addItem(request, QStringLiteral("mnuAssessment"), QStringLiteral("Assessment Entry"), Qt::Key_F6);
    m_mnuOutPatient
        = addItem(request, QStringLiteral("mnuOutPatient"), QStringLiteral("Out Patient Entry"), Qt::Key_F5);
    addItem(request, QStringLiteral("mnuInPatient"), QStringLiteral("In Patient Entry"), Qt::Key_F4);
    addItem(request, QStringLiteral("mnuPharmacyRequest"), QStringLiteral("Pharmacy Request"), Qt::Key_F2);
    addItem(request, QStringLiteral("mnuCSRRequest"), QStringLiteral("CSR Request"), Qt::Key_F3);
    addItem(request, QStringLiteral("mnuResultEntry"), QStringLiteral("Result Entry"), Qt::Key_F11);
    request->addSeparator();
    addItem(request, QStringLiteral("mnuCreditMemo"), QStringLiteral("Credit Memo"));

    // Kept in the window but never shown, so none of its items can be chosen.
    QMenu *options = menuBar()->addMenu(QStringLiteral("Options"));
    options->setObjectName(QStringLiteral("mnuOptions"));
    options->menuAction()->setVisible(false);
    QMenu *oldReports = options->addMenu(QStringLiteral("Old Reports"));
    oldReports->setObjectName(QStringLiteral("mnuOldReports"));
    for (const OldReport &r : Launchers::oldReports()) {
        if (r.window)
            addItem(oldReports, QLatin1String(r.item), QLatin1String(r.caption));
        else
            oldReports->addSeparator()->setObjectName(QLatin1String(r.item));
    }
    options->addSeparator()->setObjectName(QStringLiteral("mnuSep02"));
    addItem(options, QStringLiteral("mnuPFStat"), QStringLiteral("Professional Fee Status"));
}

void frmMain::Form_Activate()
{
    ApplyColorScheme();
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
    // The band reaches under the window's frame; its buttons keep to the part the window shows.
    QList<QWidget *> launchers, exits;
    for (const auto &[name, caption] : BandLaunchers)
        launchers << control(name);
    for (const auto &[name, caption] : ExitButtons)
        exits << control(name);
    placeBand(qMin(band->width(), this->width()), launchers, exits, control("Line2"));
    // A launcher panel ends above the status bar: as tall as designed where there is room, as its
    // buttons need at the least.
    for (const auto &[panel, designed] : { std::pair { m_pctRequest, RequestPanelHeight },
             std::pair { m_pctMaintenance, MaintenancePanelHeight } }) {
        const int room = bottom->y() - panel->y();
        panel->resize(
            panel->width(), qMax(panel->minimumSizeHint().height(), qMin(Vb::TwipsToPixels(designed), room)));
    }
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
