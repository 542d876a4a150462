#include "frmReport.h"

#include "ActivityLog.h"
#include "Departments.h"
#include "Globals.h"
#include "RadError.h"
#include "ReportPrinter.h"
#include "ReportRelease.h"
#include "ReportViewer.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

const QString ViewResultOnly = QStringLiteral("VIEWRESULTONLY");
const QString PrintResult = QStringLiteral("PRINTRESULT");
const QString StoredAsSaved
    = QStringLiteral("The result stays stored as it was saved (a verification included)");
const QString OnlyTheMarkIsMissing = QStringLiteral(": only its release mark is missing. ");
const QString LogInAndPrintAgain = QStringLiteral(
    "Log Off and log in again, then open the result and print it from there: that print marks it released.");

// Places and sizes as designed, in twips.
constexpr int ButtonTop = 180;
constexpr int ButtonWidth = 1530;
constexpr int ButtonHeight = 1080;
constexpr int CloseLeft = 210;
constexpr int PrintLeft = 1860;

QPushButton *pictureButton(
    QWidget *parent, const char *name, const QString &caption, const QIcon &icon, int left)
{
    auto *b = new QPushButton(icon, caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setIconSize(QSize(32, 32));
    b->setGeometry(Vb::TwipsToPixels(left), Vb::TwipsToPixels(ButtonTop), Vb::TwipsToPixels(ButtonWidth),
        Vb::TwipsToPixels(ButtonHeight));
    return b;
}

} // namespace

frmReport::frmReport(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReport"));
    setWindowTitle(QStringLiteral("Report Window"));
    // No control box: the window closes through Close, Esc or the viewer.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_close = pictureButton(this, "cmdClose", QStringLiteral("&Close"),
        style()->standardIcon(QStyle::SP_DialogCloseButton), CloseLeft);
    m_print = pictureButton(this, "cmdPrint", QStringLiteral("&Print"),
        QIcon::fromTheme(QStringLiteral("document-print"), style()->standardIcon(QStyle::SP_FileIcon)),
        PrintLeft);
    // The window's font is the buttons'; the viewer keeps the program's.
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(14.25);
    m_close->setFont(font);
    m_print->setFont(font);
    m_viewer = new ReportViewer(this);
    m_viewer->setGeometry(
        Vb::TwipsToPixels(210), Vb::TwipsToPixels(1350), Vb::TwipsToPixels(9375), Vb::TwipsToPixels(5595));
    m_close->setAutoDefault(false);
    m_print->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &frmReport::cmdClose_Click);
    connect(m_print, &QPushButton::clicked, this, &frmReport::cmdPrint_Click);
    connect(m_viewer, &ReportViewer::printRequested, this, &frmReport::crvReport_PrintButtonClicked);
    // Maximised where the desktop can maximise; elsewhere as large as the screen, so that a whole
    // page width shows.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        resize(screen->availableGeometry().size());
    setWindowState(Qt::WindowMaximized);
}

void frmReport::Form_Load()
{
    m_loaded = true;
    if (TypeReport == ViewResultOnly)
        m_print->setEnabled(false);
}

void frmReport::showEvent(QShowEvent *event)
{
    if (!m_loaded)
        Form_Load();
    QDialog::showEvent(event);
}

void frmReport::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmReport::Form_Resize()
{
    const int left = Vb::PixelsToTwips(m_close->x());
    const int top = Vb::PixelsToTwips(m_close->y()) + ButtonHeight + 100;
    const int width = Vb::PixelsToTwips(this->width()) - left;
    const int height = Vb::PixelsToTwips(this->height()) - ButtonHeight - 300;
    // A window smaller than the button band leaves the viewer where it was.
    if (width < 0 || height < 0)
        return;
    m_viewer->setGeometry(
        Vb::TwipsToPixels(left), Vb::TwipsToPixels(top), Vb::TwipsToPixels(width), Vb::TwipsToPixels(height));
}

void frmReport::cmdPrint_Click()
{
    if (!m_print->isEnabled())
        return;
    if (TypeReport == PrintResult)
        printReleasing();
    else
        m_viewer->PrintReport();
}

void frmReport::printReleasing()
{
    // The page goes to the printer outside every unit of work, so that no wait for the print
    // service holds the database; only once a printer that runs has it are the release mark and its
    // audit row written, together. A draft prints without a release.
    bool verified = false;
    try {
        verified = StoredProcs::IsResultVerifiedIn(Requestnum, HospNum, REsultTable);
    } catch (const ConnectionLost &) {
        Ui::MsgBox(QStringLiteral("The connection to the database was lost before this result was printed. ")
                + StoredAsSaved + QStringLiteral(": only its print and its release mark are missing. ")
                + LogInAndPrintAgain,
            Ui::Critical, Ui::appTitle());
        return;
    } catch (const RadError &e) {
        // Nothing of the release is stored; the page prints all the same.
        Ui::MsgBox(StoredProcs::NotReleasedText(e), Ui::Information, Ui::appTitle());
    }
    const ReportPrinter::Handover handed = ReportPrinter::HandOver(m_viewer->document(), 1);
    ReportPrinter::Tell(handed);
    if (!verified || !handed.taken)
        return;
    try {
        CurrentConnection().serialised([&] {
            // The verification may have been undone on another workstation while the page printed.
            if (!StoredProcs::IsResultVerifiedIn(Requestnum, HospNum, REsultTable))
                return;
            StoredProcs::MarkReleased(Requestnum, HospNum, REsultTable);
            ActivityLog::LogUserUpdate(UserID, Form,
                QStringLiteral("RELEASED VERIFIED RESULT{") + Requestnum + QStringLiteral("}; HOSPNUM:")
                    + HospNum + QStringLiteral(" ;IDNUM:") + IdNum);
        });
    } catch (const ConnectionLost &) {
        Ui::MsgBox(QStringLiteral("The page was printed, but the connection to the database was lost before "
                                  "the result was marked released. ")
                + StoredAsSaved + OnlyTheMarkIsMissing + LogInAndPrintAgain,
            Ui::Critical, Ui::appTitle());
    } catch (const RadError &e) {
        Ui::MsgBox(QStringLiteral("The page was printed, but the result could not be marked released. ")
                + StoredAsSaved + OnlyTheMarkIsMissing
                + QStringLiteral("To mark it, print the result again once the database answers: that print "
                                 "marks it released.\n\nWhat stopped the mark: ")
                + e.description(),
            Ui::Exclamation, Ui::appTitle());
    }
}

void frmReport::crvReport_PrintButtonClicked()
{
    // Printing from the viewer is the same print as the Print button, release and all.
    if (TypeReport != ViewResultOnly)
        cmdPrint_Click();
    cmdClose_Click();
}

void frmReport::cmdClose_Click()
{
    reject();
}

void frmReport::done(int result)
{
    if (!m_unloaded) {
        m_unloaded = true;
        Form_Unload();
    }
    QDialog::done(result);
}

void frmReport::Form_Unload()
{
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Exit Verification of Result; "));
}
