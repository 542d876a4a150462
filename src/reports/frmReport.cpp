#include "frmReport.h"

#include "ActivityLog.h"
#include "Globals.h"
#include "PrintedRelease.h"
#include "ReportPrinter.h"
#include "ReportViewer.h"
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
    // A print's end is told over the preview it was printed from.
    Ui::markOnlyRead(this);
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
    if (TypeReport == PrintResult) {
        printReleasing();
        return;
    }
    // A preview of a request's page is named in the news by its request, as a result's page is.
    if (m_viewer->follow().of.isEmpty() && !Requestnum.trimmed().isEmpty()) {
        ReportPrinter::Follow named = m_viewer->follow();
        named.of = ReportPrinter::ofRequest(Requestnum, HospNum);
        m_viewer->setFollow(named);
    }
    m_viewer->PrintReport();
}

void frmReport::printReleasing()
{
    PrintedRelease::print(
        m_viewer->document(), { Requestnum, HospNum, REsultTable, UserID, Form, IdNum, {} });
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
