/*
 * Builds the report browser's window and turns its buttons into report windows. The constructor
 * makes the widgets once and leaves the panels hidden; Form_Load then places them and records the
 * current department in m_section. From there events do the work: showing and activation refresh
 * the rights, resizing lays out the parts, hovering and clicking open sub-panels or reports. A
 * report button hands a property map to openReportWindow, which opens the named window under a
 * SectionScope on m_section. Captions, panels and rights are tied together by one category index,
 * 0 to 3.
 */
#include "frmReportBrowser.h"

#include "DepartmentOptions.h"
#include "Departments.h"
#include "Globals.h"
#include "RadError.h"
#include "ReportDispatch.h"
#include "ReportFiles.h"
#include "ReportProcedures.h"
#include "ReportRights.h"
#include "Ui.h"
#include "Vb.h"
#include "Windows.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The one place the browser is recorded. A QPointer turns null when its widget is destroyed, so
// instance() cannot hand out a dangling pointer.
QPointer<frmReportBrowser> &openBrowser()
{
    static QPointer<frmReportBrowser> browser;
    return browser;
}

// Takes its four numbers in twips, counted from the parent's corner. Values read back from a
// widget, as in fitPanels, are pixels and must not be passed here.
void placeInBrowser(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(
        Vb::TwipsToPixels(left), Vb::TwipsToPixels(top), Vb::TwipsToPixels(width), Vb::TwipsToPixels(height));
}

// In twips, like the other layout constants here. A button inside a panel is 240 narrower, 3255,
// which leaves 120 on either side.
constexpr int PanelWidth = 3495;
constexpr int BrowserButtonTop = 480;
// Row r has its top at 480 + r * 600: row 3 starts at 2280 and, being 495 high, ends at 2775, 105
// above row 4.
constexpr int ButtonPitch = 600;
// The column of category buttons on the left, and where the report area starts beside it.
constexpr int ButtonColumnWidth = 2475;
// 2475 + 345 = 2820. Form_Resize measures the report area, the description and the width of the
// button column from it.
constexpr int AreaLeft = ButtonColumnWidth + 345;

// The order is the category index: the same number picks the panel in m_panels and the right in
// ApplyRights, so the three must change together.
const char *const CategoryCaptions[4]
    = { "Radiology Reports", "Census  Reports", "Statistical Reports", "Financial Reports" };

// Turns "&Audit Report" into "Audit Report" for the description, where the ampersand would be
// shown as a character instead of underlining a letter.
QString withoutAccessKeys(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

QVariantMap reportCode(const char *c)
{
    return QVariantMap { { QStringLiteral("ReportCode"), QLatin1String(c) } };
}

// With "STATISCALREPORTS", "ReportSubCode" and "2" the map holds two entries, ReportCode and
// ReportSubCode. Passing "ReportCode" as the property would overwrite the code itself.
QVariantMap reportCodeWith(const char *c, const char *property, const QVariant &value)
{
    QVariantMap m = reportCode(c);
    m.insert(QLatin1String(property), value);
    return m;
}
} // namespace

frmReportBrowser::frmReportBrowser(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmReportBrowser"));
    setWindowTitle(QStringLiteral(" "));
    // Replaces a browser recorded earlier, so instance() answers with the newest one made.
    openBrowser() = this;
    // A rule the setup changes for the section shown reaches the next report.
    SectionState::followSavedSettings(this, m_section);
    // m_band, m_reports, m_area and m_description have no value before this, and the event
    // handlers use them unchecked, so nothing that could resize or activate the window may come
    // earlier.
    build();
}

frmReportBrowser *frmReportBrowser::instance()
{
    return openBrowser().data();
}

// The position set here is a starting point: Form_Load moves every panel except the radiology one,
// which keeps it.
QFrame *frmReportBrowser::panel(const char *name, const QString &heading, int height, QWidget *parent)
{
    auto *p = new QFrame(parent);
    p->setObjectName(QLatin1String(name));
    p->setFrameShape(QFrame::Box);
    p->setAutoFillBackground(true);
    placeInBrowser(p, 120, 120, PanelWidth, height);
    auto *title = new QLabel(heading, p);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    placeInBrowser(title, 120, 90, PanelWidth - 240, 300);
    // Hidden explicitly, or Qt would show the panel together with its parent.
    p->hide();
    return p;
}

// Places the button by its row and does not check that the panel is high enough for it. The
// statistical panel's row 9 ends at 6375 in a height of 6945.
QPushButton *frmReportBrowser::reportButton(QFrame *panel, const char *name, const QString &caption, int row)
{
    auto *b = new QPushButton(caption, panel);
    b->setObjectName(QLatin1String(name));
    placeInBrowser(b, 120, BrowserButtonTop + row * ButtonPitch, PanelWidth - 240, 495);
    return b;
}

// The lambda keeps its own copy of the properties, so a click finds them long after the caller's
// map is gone. The button is returned for callers that must reach it later, as ApplyRights does
// through m_mnuCen.
QPushButton *frmReportBrowser::asksDateRange(
    QFrame *panel, const char *name, const QString &caption, int row, const QVariantMap &properties)
{
    QPushButton *button = reportButton(panel, name, caption, row);
    connect(button, &QPushButton::clicked, this,
        [this, properties] { openReportWindow(QStringLiteral("frmDateRange"), properties); });
    return button;
}

void frmReportBrowser::asksDailyReport(
    QFrame *panel, const char *name, const QString &caption, int row, const QString &kind)
{
    connect(reportButton(panel, name, caption, row), &QPushButton::clicked, this, [this, kind] {
        openReportWindow(QStringLiteral("frmDaily"), { { QStringLiteral("DailyReportKind"), kind } });
    });
}

// buildArea has to run before the at() calls, since it fills m_panels and m_subPanels, and the add
// methods come last because they put their buttons into finished panels.
void frmReportBrowser::build()
{
    buildBand();
    buildCategories();
    buildArea();
    QFrame *radiology = m_panels.at(0), *census = m_panels.at(1), *statistical = m_panels.at(2),
           *financial = m_panels.at(3);
    QFrame *tat = m_subPanels.at(0), *assessment = m_subPanels.at(1), *others = m_subPanels.at(2);
    addRadiologyReports(radiology, financial);
    addCensusReports(census, tat);
    addStatisticalReports(statistical, others, assessment);
}

void frmReportBrowser::buildBand()
{
    m_band = new QFrame(this);
    m_band->setObjectName(QStringLiteral("Shape6"));
    m_band->setAutoFillBackground(true);
    QPalette grey = m_band->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    m_band->setPalette(grey);
    auto *bandLayout = new QVBoxLayout(m_band);
    bandLayout->addWidget(DepartmentOptions::makeTitle(QStringLiteral("Report Browser"), "lblTitle"));
    m_departments = DepartmentOptions::make(bandLayout, this, [this](int i) { optDepartment_Click(i); });
}

void frmReportBrowser::buildCategories()
{
    m_reports = new QWidget(this);
    m_reports->setObjectName(QStringLiteral("pctReports"));
    // The tops run 120, 1440, 2760 and 4080; the last button ends at 5115, clear of Close at 5760.
    for (int i = 0; i < 4; ++i) {
        // The category's caption on its button: a blank button says nothing of where it leads.
        auto *b = new QPushButton(QString::fromLatin1(CategoryCaptions[i]).simplified(), m_reports);
        b->setObjectName(QStringLiteral("btnMenu1%1").arg(i));
        // Keeps the caption as stored, while simplified() has closed the double space of "Census
        // Reports" on the button's face.
        b->setAccessibleName(QLatin1String(CategoryCaptions[i]));
        placeInBrowser(b, 150, 120 + i * 1320, ButtonColumnWidth, 1035);
        connect(b, &QPushButton::clicked, this, [this, i] { ShowCategory(i); });
        m_categories.append(b);
    }
    auto *close = new QPushButton(QStringLiteral("&Close"), m_reports);
    close->setObjectName(QStringLiteral("cmdClose"));
    placeInBrowser(close, 150, 5760, ButtonColumnWidth, 495);
    connect(close, &QPushButton::clicked, this, &frmReportBrowser::cmdClose_Click);
}

// The panels are children of m_area, so their positions count from its corner and it clips them.
// The description belongs to the window itself, which is why Form_Resize places it separately.
void frmReportBrowser::buildArea()
{
    m_area = new QFrame(this);
    m_area->setObjectName(QStringLiteral("Picture1"));
    m_area->setAutoFillBackground(true);
    QPalette dark = m_area->palette();
    dark.setColor(QPalette::Window, Vb::ToColor(0x404040));
    // The area's background is painted with Window, the description's text field with Base and
    // Text, so one palette serves both.
    dark.setColor(QPalette::Base, Vb::ToColor(0x404040));
    dark.setColor(QPalette::Text, Qt::white);
    m_area->setPalette(dark);
    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QStringLiteral("txtDescription"));
    m_description->setReadOnly(true);
    m_description->setPalette(dark);

    QFrame *radiology = panel("mnuOtherReports", QStringLiteral("Radiology Reports"), 5415, m_area);
    QFrame *census = panel("pctDailyCensus", QStringLiteral("Census Reports"), 2535, m_area);
    QFrame *statistical = panel("pctRadiologyReport", QStringLiteral("Statistical Reports"), 6945, m_area);
    QFrame *financial = panel("pctFinancialReport", QStringLiteral("Financial Reports"), 2370, m_area);
    m_panels = { radiology, census, statistical, financial };
    QFrame *tat = panel("pctTAT", QStringLiteral("Turn-Around Time"), 1980, m_area);
    QFrame *assessment = panel("pctAssessmentReport", QStringLiteral("Assessment Reports"), 2040, m_area);
    QFrame *others = panel("pctStatisticalReports", QStringLiteral("Statistical Reports"), 4020, m_area);
    // Other methods address the sub-panels by these positions: 0 is turn-around time, 1
    // assessment, 2 the other statistical reports. A new one belongs at the end.
    m_subPanels = { tat, assessment, others };
}

// The first number is the report's key in m_radReports, the last only its row: index 17 stands in
// row 6, at 4080, above index 10 in row 7. ApplyRights and Form_Activate look buttons up by key
// without a null check, so the keys they name must stay in this table.
void frmReportBrowser::addRadiologyReports(QFrame *radiology, QFrame *financial)
{
    // The Radiology and Financial panels' buttons: the index decides the hover text and the action.
    const QList<std::tuple<int, QFrame *, const char *, int>> radReports { { 0, radiology, "List of Exams",
                                                                               0 },
        { 1, radiology, "Film Transactions", 1 }, { 2, radiology, "Logbook", 2 },
        { 5, radiology, "Turn Around Time...", 3 }, { 7, radiology, "Radiologist Patient List", 4 },
        { 3, radiology, "Adjustment/Cancellation Report", 5 }, { 17, radiology, "Efficiency Report", 6 },
        { 10, radiology, "Reports From Old Module", 7 }, { 12, financial, "&Assessment Reports...", 0 },
        { 13, financial, "&Audit Report", 1 }, { 14, financial, "&Income Report", 2 } };
    for (const auto &[index, owner, caption, row] : radReports) {
        // The temporary byte array lasts until the end of this statement, and reportButton has
        // copied the name into the object by then.
        QPushButton *b = reportButton(owner,
            QStringLiteral("cmdRadReport%1").arg(index).toLatin1().constData(), QLatin1String(caption), row);
        // Lets eventFilter see the pointer enter the button; without it the button would write no
        // description.
        b->installEventFilter(this);
        // The initializer copies the structured binding, which a lambda cannot capture by its
        // plain name before C++20, and the copy outlives the loop.
        connect(b, &QPushButton::clicked, this, [this, i = index] { cmdRadReport_Click(i); });
        m_radReports.insert(index, b);
    }
}

// The turn-around buttons are not reached from the census panel: their sub-panel opens from report
// button 5 of the radiology panel.
void frmReportBrowser::addCensusReports(QFrame *census, QFrame *tat)
{
    asksDateRange(tat, "mnuTatSummary", QStringLiteral("&Summary"), 0,
        { { QStringLiteral("ReportCode"), QStringLiteral("TURN AROUND TIME - SUMMARY") },
            { QStringLiteral("Revid"), QStringLiteral("XR") },
            { QStringLiteral("PatientType"), QStringLiteral("I") } });
    asksDateRange(tat, "mnuTatDetailed", QStringLiteral("&Detailed"), 1,
        { { QStringLiteral("ReportCode"), QStringLiteral("TURN AROUND TIME - DETAILED") },
            { QStringLiteral("Revid"), QStringLiteral("XR") },
            { QStringLiteral("PatientType"), QStringLiteral("I") } });

    asksDailyReport(census, "cmdInDaily", QStringLiteral("In-Patient Daily Census"), 0, QStringLiteral("IN"));
    asksDailyReport(
        census, "cmdOutDaily", QStringLiteral("Out-Patient Daily Census"), 1, QStringLiteral("OUT"));
    // Kept in a member because ApplyRights enables this button separately by the census right.
    m_mnuCen = asksDateRange(census, "mnuCen", QStringLiteral("Census Report"), 2, reportCode("CENSUS"));
}

// The three modality buttons share one report code and differ only in ReportSubCode, 1 to 3. In
// the others panel the sub-code does not simply follow the row: Receptionist is row 0 with
// sub-code 1, Technologist row 2 with sub-code 2, because the releasing staff's report, with a
// code of its own, takes row 1.
void frmReportBrowser::addStatisticalReports(QFrame *statistical, QFrame *others, QFrame *assessment)
{
    asksDateRange(statistical, "cmdProcedureReport", QStringLiteral("&Procedure Summary Report"), 0,
        reportCode("procedure"));
    asksDateRange(statistical, "cmdMosProcReport", QStringLiteral("Revenues Summary Report"), 1,
        reportCode("STATISTICALMODALITY"));
    asksDateRange(statistical, "cmdStatiscalReports", QStringLiteral("Modality( Admission Type )"), 2,
        reportCodeWith("STATISCALREPORTS", "ReportSubCode", QStringLiteral("1")));
    asksDateRange(statistical, "Command1", QStringLiteral("Modality( Classification )"), 3,
        reportCodeWith("STATISCALREPORTS", "ReportSubCode", QStringLiteral("2")));
    asksDateRange(statistical, "Command2", QStringLiteral("Modality( Account Type )"), 4,
        reportCodeWith("STATISCALREPORTS", "ReportSubCode", QStringLiteral("3")));
    asksDateRange(
        statistical, "cmdStatisticalbyDoc", QStringLiteral("By Referring Doctor"), 5, reportCode("statdoc"));
    asksDateRange(
        statistical, "cmdStatistical", QStringLiteral("Medicine and Supplies Report"), 6, reportCode("stat"));
    asksDateRange(statistical, "cmdTopTen", QStringLiteral("Top 10 &Doctors"), 7, reportCode("SUMMARY"));
    asksDateRange(statistical, "cmdToptenDoc", QStringLiteral("&Top 10 Doctors by Specialty"), 8,
        reportCode("BYSPECIALTY"));
    // Opens a sub-panel instead of a report window; a second click closes it.
    connect(
        reportButton(statistical, "cmdStatisticalReports", QStringLiteral("Other Statistical Reports >"), 9),
        &QPushButton::clicked, this, [this, others] { toggleSubPanel(others); });

    asksDateRange(others, "cmdReceptionist", QStringLiteral("Receptionist"), 0,
        reportCodeWith("OTHERSTATISCALREPORTS", "ReportSubCode", QStringLiteral("1")));
    asksDateRange(
        others, "cmdReleased", QStringLiteral("Result Releasing Staff"), 1, reportCode("RESULTRELEASING"));
    asksDateRange(others, "cmdTechnologist", QStringLiteral("Technologist"), 2,
        reportCodeWith("OTHERSTATISCALREPORTS", "ReportSubCode", QStringLiteral("2")));
    asksDateRange(others, "cmdResident", QStringLiteral("Resident/Draft"), 3,
        reportCodeWith("OTHERSTATISCALREPORTS", "ReportSubCode", QStringLiteral("3")));
    asksDateRange(others, "cmdConsultant", QStringLiteral("Consultant/Radiologist"), 4,
        reportCodeWith("OTHERSTATISCALREPORTS", "ReportSubCode", QStringLiteral("4")));

    asksDateRange(
        assessment, "cmdPaid", QStringLiteral("&Paid Assessment Report"), 0, reportCode("PAIDASSESSMENT"));
    asksDateRange(assessment, "cmdUnpaid", QStringLiteral("&Unpaid Assessment Report"), 1,
        reportCode("UNPAIDASSESSMENT"));
}

// Has to run after construction and before a report is opened, because m_section first receives
// the program's current department here.
void frmReportBrowser::Form_Load()
{
    setWindowState(windowState() | Qt::WindowMaximized);
    placeInBrowser(m_panels.at(1), 120, 120, PanelWidth, 2535);
    placeInBrowser(m_panels.at(2), 120, 120, PanelWidth, 6945);
    placeInBrowser(m_panels.at(3), 120, 1500, PanelWidth, 2370);
    // The 3720 is 120 + 3495 + 105, the place beside a panel of normal width. fitPanels works the
    // left edge out again from the real width and keeps only the top given here.
    placeInBrowser(m_subPanels.at(1), 3720, 1600, PanelWidth, 2040);
    placeInBrowser(m_subPanels.at(0), 3720, 2910, PanelWidth, 1980);
    placeInBrowser(m_subPanels.at(2), 3720, 3000, PanelWidth, 4020);
    // Must follow the placements above, which set the widths back to PanelWidth.
    fitPanels();
    CurrentCategory = -1;
    m_section = SectionState::current();
    ApplyRights();
}

// Runs on load, on each show and on each activation, so changed rights take hold without
// rebuilding the window.
void frmReportBrowser::ApplyRights()
{
    const ReportRightFlags &r = ReportRights();
    // In category order; the statistical reports go by the radiology right.
    const bool rights[4] = { r.radiology, r.census, r.radiology, r.financial };
    for (int i = 0; i < 4; ++i)
        m_categories.at(i)->setEnabled(rights[i]);
    for (int index : { 0, 2, 3, 5, 7 })
        m_radReports.value(index)->setEnabled(r.radiology);
    m_mnuCen->setEnabled(r.census);
    // A panel whose category the user no longer holds is closed.
    if (CurrentCategory >= 0 && !rights[CurrentCategory]) {
        HideAllPanels();
        // Without the reset, ShowCategory would take the next click on this category for a repeat
        // and leave its panel closed.
        CurrentCategory = -1;
    }
}

// A spontaneous event comes from the window system, such as a restore from minimized, and leaves
// the browser's department alone. An empty m_section means Form_Load has not set it yet. The
// rights are applied in either case.
void frmReportBrowser::showEvent(QShowEvent *event)
{
    // Opened again, the browser works in the department the program works in now.
    if (!event->spontaneous() && !m_section.isEmpty()) {
        m_section = SectionState::current();
        showOwnSection();
    }
    ApplyRights();
    QWidget::showEvent(event);
}

// Works in pixels and in two passes: the first finds the widest size hint among the direct
// children of the panels, the second gives that width to them all. The width is worked out afresh
// each time, so a smaller font narrows the panels again, while the children's heights only grow.
void frmReportBrowser::fitPanels()
{
    const QList<QFrame *> all = m_panels + m_subPanels;
    // Every panel as wide as the widest report caption at the font in use needs, and no narrower
    // than the form's panels.
    int width = Vb::TwipsToPixels(PanelWidth - 240);
    for (const QFrame *p : all) {
        for (const QWidget *w : p->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            width = qMax(width, w->sizeHint().width());
    }
    const int margin = Vb::TwipsToPixels(120);
    for (QFrame *p : all) {
        for (QWidget *w : p->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            w->resize(width, qMax(w->height(), w->sizeHint().height()));
        // The children start one margin in from the left, so the panel needs the margin twice:
        // 3255 + 240 gives the usual 3495 twips when no caption is wider.
        p->resize(width + 2 * margin, p->height());
    }
    // The sub-panels open beside the panel of their category.
    const int besides = m_panels.at(0)->geometry().right() + Vb::TwipsToPixels(105);
    for (QFrame *p : std::as_const(m_subPanels))
        p->move(besides, p->y());
}

void frmReportBrowser::changeEvent(QEvent *event)
{
    // ActivationChange arrives on losing the activation as well as on gaining it; only the gain
    // matters here.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
    // A font that reaches the browser after it was made (as on a screen whose font is settled
    // late) widens the panels again, once the buttons have it too.
    if (event->type() == QEvent::FontChange)
        QMetaObject::invokeMethod(this, &frmReportBrowser::fitPanels, Qt::QueuedConnection);
    QWidget::changeEvent(event);
}

// Button 10 has the last row of the radiology panel, so hiding it leaves no gap between the
// others.
void frmReportBrowser::Form_Activate()
{
    ApplyRights();
    if (G().gSiteCode != QLatin1String("ROFA"))
        m_radReports.value(10)->hide();
}

void frmReportBrowser::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

// The window's pixels are turned into twips first, so that the layout constants can be subtracted.
// A window of 15000 by 9000 twips gives a report area of 11780 by 5715.
void frmReportBrowser::Form_Resize()
{
    const int width = Vb::PixelsToTwips(this->width());
    const int height = Vb::PixelsToTwips(this->height());
    constexpr int DescriptionHeight = 1455;
    // A window smaller than its parts keeps the parts that would not fit as they were.
    const int areaWidth = width - AreaLeft - 400;
    // The area ends at height - 2055 and the description begins at height - 1955, which keeps 100
    // twips between them.
    const int areaHeight = height - 1230 - DescriptionHeight - 600;
    if (areaWidth > 0 && areaHeight > 0)
        placeInBrowser(m_area, AreaLeft, 1230, areaWidth, areaHeight);
    if (height - 1260 - 500 > 0)
        placeInBrowser(m_reports, 0, 1260, AreaLeft - 45, height - 1260 - 500);
    if (width - AreaLeft - 30 - 500 > 0 && height - DescriptionHeight - 500 > 0)
        placeInBrowser(m_description, AreaLeft + 30, height - DescriptionHeight - 500,
            width - AreaLeft - 30 - 500, DescriptionHeight);
    placeInBrowser(m_band, 0, 0, width, 1185);
    showOwnSection();
    // Replaces the blank title set by the constructor and picks up gCompanyName anew at each
    // resize.
    setWindowTitle(G().gCompanyName + QStringLiteral(" - ") + QStringLiteral(" Report Browser"));
}

// The scope comes before the globals are read, so that the options are filled for the browser's
// department and not for one another window made current. With gUnifiedSections off, the options
// are left untouched.
void frmReportBrowser::showOwnSection()
{
    const SectionScope own(m_section);
    if (!G().gUnifiedSections)
        return;
    try {
        DepartmentOptions::fillAndCheckCurrent(m_departments);
    } catch (const RadError &) {
        // The row of departments stays as it was; the reports still work.
    }
}

void frmReportBrowser::openReportWindow(const QString &name, const QVariantMap &properties)
{
    // Needs a name: an unnamed temporary would end at once, while this one lasts until showModal
    // returns.
    const SectionScope own(m_section);
    Windows::showModal(name, properties, this);
}

// A click on the category already open changes nothing, so its sub-panel and description stay. The
// index must be 0 to 3, as at() requires.
void frmReportBrowser::ShowCategory(int index)
{
    if (index == CurrentCategory)
        return;
    CurrentCategory = index;
    HideAllPanels();
    m_panels.at(index)->show();
}

// Leaves CurrentCategory as it is; the callers set it to match what they show next.
void frmReportBrowser::HideAllPanels()
{
    for (QFrame *p : std::as_const(m_panels))
        p->hide();
    HideSubPanels();
    m_description->clear();
}

void frmReportBrowser::HideSubPanels()
{
    for (QFrame *p : std::as_const(m_subPanels))
        p->hide();
}

// isHidden() tells the sub-panel's own state, whether or not the window is on screen. Closing the
// others first keeps one open at a time.
void frmReportBrowser::toggleSubPanel(QFrame *subPanel)
{
    if (!subPanel->isHidden()) {
        subPanel->hide();
        return;
    }
    HideSubPanels();
    subPanel->show();
    subPanel->raise();
}

// Runs when the pointer enters a button, not on each move. Indexes 5 and 12 open a sub-panel, 7
// leaves the sub-panels as they are, and the rest close them. The text begins with the caption, so
// a report without a description shows that alone. The index must be a key of m_radReports, as its
// button is used unchecked.
void frmReportBrowser::cmdRadReport_MouseMove(int index)
{
    QString text = withoutAccessKeys(m_radReports.value(index)->text()) + QStringLiteral("\r\n");
    if (index == 5) {
        text += QStringLiteral(
                    "Number of 'On time' and 'Late' requests are grouped per Examination and Patient Type.")
            + QStringLiteral("\r\n")
            + QStringLiteral(
                "Build file for Turn Around Report is included and which are needed to compute number "
                "of on time requests and late results.");
        // Stays open when the pointer leaves the button, so that the sub-panel's own buttons can
        // be reached.
        m_subPanels.at(0)->show();
        m_subPanels.at(0)->raise();
    } else if (index == 7) {
        text += QStringLiteral("Determines which patient has already paid charges by separating the list of "
                               "patients that has partial, full payment or has never made payments yet. Also "
                               "discounts have been deducted from original price of items.")
            + QStringLiteral("\r\n")
            + QStringLiteral("Generate results are filtered by radiologists and given date range.");
    } else if (index == 12) {
        m_subPanels.at(1)->show();
        m_subPanels.at(1)->raise();
    } else {
        HideSubPanels();
    }
    m_description->setPlainText(text);
}

// Finds the button's index by searching m_radReports for the watched object. The event is passed
// on, so the button still reacts to the pointer itself.
bool frmReportBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter) {
        for (auto it = m_radReports.cbegin(); it != m_radReports.cend(); ++it) {
            if (it.value() == watched)
                cmdRadReport_MouseMove(it.key());
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Indexes 5 and 12 show the same sub-panels as hovering does, which makes them reachable from the
// keyboard too. An index without a case does nothing.
void frmReportBrowser::cmdRadReport_Click(int index)
{
    auto dateRange = [this](const QVariantMap &properties) {
        openReportWindow(QStringLiteral("frmDateRange"), properties);
    };
    const QString code = QStringLiteral("ReportCode");
    switch (index) {
    case 0:
        PrintListOfExams();
        break;
    case 1:
        dateRange({ { code, QStringLiteral("MONTH") } });
        break;
    case 2:
        dateRange(
            { { code, QStringLiteral("RADLOGBOOK") }, { QStringLiteral("enableSearchingByCompany"), true } });
        break;
    case 3:
        dateRange({ { code, QStringLiteral("ADJUSTMENT") } });
        break;
    case 5:
        HideSubPanels();
        m_subPanels.at(0)->show();
        m_subPanels.at(0)->raise();
        break;
    case 7:
        dateRange({ { code, QStringLiteral("RadiologistPatientList") } });
        break;
    case 10:
        openReportWindow(QStringLiteral("frmMammoRep"), {});
        break;
    case 12:
        HideSubPanels();
        m_subPanels.at(1)->show();
        m_subPanels.at(1)->raise();
        break;
    case 13:
        dateRange({ { code, QStringLiteral("audit") } });
        break;
    case 14:
        dateRange({ { code, QStringLiteral("income") } });
        break;
    case 17:
        dateRange({ { code, QStringLiteral("efficiency") } });
        break;
    default:
        break;
    }
}

// Prints without asking for dates, and gives up quietly here when the template is not ready. The
// scope precedes the reading of the globals, so the section, address and company handed over
// belong to the browser's department. A RadError from either call ends in a message box.
void frmReportBrowser::PrintListOfExams()
{
    const QString name = QStringLiteral("ListExams.rpt");
    if (!ReportDispatch::templateReady(name))
        return;
    const SectionScope own(m_section);
    const Globals &g = G();
    try {
        ModFunc::OpenReport(ReportFiles::templatePath(name), QStringLiteral("BUILD_FILE"),
            { g.gSectionName, g.gCompanyAddress, g.gRevenueID, QStringLiteral("0"), g.gCompanyName });
        ModFunc::ShowReport(false, QStringLiteral("LIST OF ASSESSMENTS"), false, 1, QString(), QString(),
            QString(), QString(), QString());
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::OKOnly | Ui::Critical);
    }
}

// The index counts from 1: option 1 is m_departments[0]. Only a successful switch updates
// m_section, and it is read after the switch, when the new department is current. A false result
// and a RadError both go on to the last line, but only the error shows a message here.
void frmReportBrowser::optDepartment_Click(int index)
{
    try {
        if (DepartmentOptions::switchTo(m_departments.value(index - 1))) {
            m_section = SectionState::current();
            return;
        }
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
    }
    // A refused switch leaves the browser in its department, and the options say so.
    showOwnSection();
}

// Hides the window without destroying it, so instance() still finds it and CurrentCategory and the
// open panel survive until the next show.
void frmReportBrowser::cmdClose_Click()
{
    hide();
}
