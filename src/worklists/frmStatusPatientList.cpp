/*
 * Shows the patient monitoring window: a set of filters, the list of matching requests and the
 * actions on the listed row. Search turns the filters into a MonitoringQuery and hands its SQL and
 * bound values to MonitoringFill, which fills the MonitoringModel behind the grid and reports
 * progress and its end by signals. Selecting a row opens a result window, and a saved result comes
 * back through ProgramEvents and lists again. Form_Load has to run after the constructor, since it
 * sets the dates, departments, rights and stored preferences that the filters start from.
 * Preferences pass from storage to m_prefs, then to the settings panel and the grid, and back
 * again when the panel is closed.
 */
#include "frmStatusPatientList.h"

#include "ActivityLog.h"
#include "BusyCursor.h"
#include "ColorScheme.h"
#include "CommonDialog.h"
#include "CurrentUser.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "ExamLookups.h"
#include "FloatingPanel.h"
#include "Globals.h"
#include "KeyFilters.h"
#include "ListWindows.h"
#include "ListedSection.h"
#include "MonitoringFill.h"
#include "MonitoringModel.h"
#include "MonitoringOpen.h"
#include "ProgramEvents.h"
#include "RadError.h"
#include "ReadableValues.h"
#include "ReportFiles.h"
#include "ReportProcedures.h"
#include "ResultMailer.h"
#include "RowsModel.h"
#include "ServerDate.h"
#include "SqlConnection.h"
#include "SqlText.h"
#include "Ui.h"
#include "UserAction.h"
#include "UserDoctor.h"
#include "UserRights.h"
#include "Vb.h"
#include "WindowFit.h"
#include "Windows.h"
#include "clsRadiologist.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Holds the list window built last. As a QPointer it turns null by itself when the window is
// destroyed, so instance() cannot return a dangling pointer.
QPointer<frmStatusPatientList> &openList()
{
    static QPointer<frmStatusPatientList> list;
    return list;
}

// Form_Load restores the window's placement under this key and closeEvent saves it under the same
// one, so both must go on using this constant.
const QString PlacementSection = QStringLiteral("frmMonitoringSettings");

QPushButton *button(const QString &caption, const char *name)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, and a focused one would
    // then take the Enter key from cmdSearchPatients, which buildActions makes the default.
    b->setAutoDefault(false);
    return b;
}

QCheckBox *check(const QString &caption, const QString &name)
{
    auto *c = new QCheckBox(caption);
    c->setObjectName(name);
    return c;
}

QRadioButton *option(const QString &caption, const QString &name)
{
    auto *o = new QRadioButton(caption);
    o->setObjectName(name);
    return o;
}

QLineEdit *box(const char *name)
{
    auto *b = new QLineEdit;
    b->setObjectName(QLatin1String(name));
    return b;
}

// The colour number is kept in a property of the label and the style sheet only shows it.
// swatchColour reads the property back, so a swatch has to be painted here before its colour is
// asked for: without the property the answer would be 0.
void paintSwatch(QLabel *swatch, qint32 colour)
{
    swatch->setProperty("colour", colour);
    swatch->setStyleSheet(
        QStringLiteral("background-color: %1; border: 1px solid gray;").arg(Vb::ToColor(colour).name()));
}

qint32 swatchColour(const QLabel *swatch)
{
    return swatch->property("colour").toInt();
}

// A one-line question through the modal-show seam; empty text when cancelled.
QString inputBox(QWidget *parent, const QString &prompt, const QString &title, const QString &defaultText)
{
    // A cancelled question and one accepted with an empty box both give an empty text, so a caller
    // that tests only for emptiness cannot tell them apart.
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("InputBox"));
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    return Ui::ShowModal(&dialog) == QDialog::Accepted ? dialog.textValue() : QString();
}
} // namespace

frmStatusPatientList::frmStatusPatientList(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmStatusPatientList"));
    setWindowTitle(QStringLiteral("Patient Monitoring "));
    Ui::setKind(this, windowTitle());
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    // The widgets must exist before the connection below is made, because its handler uses
    // txtSearch and, through Search, m_fill. A second window built later takes the place of the
    // first in openList().
    build();
    openList() = this;
    // A result saved in result entry: the list shows the request's new state.
    // After a verification it lists the whole department again, after a draft it keeps the search.
    connect(&ProgramEvents::hub(), &ProgramEvents::resultSaved, this, [this](const QString &, bool verified) {
        if (verified) {
            txtSearch->clear();
            txtSearch->setFocus();
        }
        Search();
    });
}

frmStatusPatientList::~frmStatusPatientList()
{
    // Only the window that is still registered takes itself out, so destroying an older list does
    // not hide a newer one from instance(). The pointer is cleared here because a QPointer would
    // turn null only later, in the QObject destructor.
    if (openList() == this)
        openList() = nullptr;
}

// Gives null when no list window exists, so the result has to be tested before use.
frmStatusPatientList *frmStatusPatientList::instance()
{
    return openList().data();
}

void frmStatusPatientList::build()
{
    auto *menuBar = new QMenuBar(this);
    QMenu *file = menuBar->addMenu(QStringLiteral("&File"));
    mnuPrintGrid = file->addAction(QStringLiteral("Print Grid"));
    mnuPrintGrid->setObjectName(QStringLiteral("mnuPrintGrid"));
    // The labels come first: buildSearchFields places them by index and gives them their buddies,
    // so an empty Label4 would be read out of range there.
    buildLabels();
    QFrame *Frame5 = buildDates();
    QFrame *Frame1 = buildStates();
    QGridLayout *fields = buildSearchFields();
    buildSections();
    buildActions();
    buildList();
    buildSettingsPanel();

    auto *filters = new QHBoxLayout;
    filters->addWidget(Frame5);
    filters->addWidget(Frame1);
    filters->addLayout(fields, 1);
    auto *left = new QVBoxLayout;
    left->addLayout(filters);
    left->addWidget(picDept);
    left->addWidget(fraLoading);
    left->addWidget(grdRequest, 1);
    auto *layout = new QHBoxLayout(this);
    // A QDialog has no menu bar area of its own as a QMainWindow has, so the layout carries the
    // menu.
    layout->setMenuBar(menuBar);
    // The boxes and buttons were made without a parent. They become children of the window once
    // their layouts are joined to this one, and the findChildren call further down finds the line
    // edits only after that.
    layout->addLayout(left, 1);
    layout->addWidget(Frame2);
    // On a small screen the filters and the list scroll; the actions beside them stay in reach.
    WindowFit::scrollAllBut(this, layout, 1);
    // The size is given in twips. At 15 twips to a pixel, the usual ratio at 96 dpi, it comes to
    // 1000 by 600 pixels.
    resize(15000 / Vb::TwipsPerPixel, 9000 / Vb::TwipsPerPixel);
    // The list takes what the screen leaves beside the actions for its many columns before it
    // scrolls sideways: measured once the window's layout holds it.
    Ui::keepColumnsInSight(grdRequest);

    // Typed apostrophes become back-quotes in every box; the search boxes light up with the focus.
    for (QLineEdit *b : findChildren<QLineEdit *>())
        b->installEventFilter(this);
    // The double click that changes an order option is caught in eventFilter, as QRadioButton has
    // no signal for it. The options are made in buildSettingsPanel, so this loop has to come after
    // that call.
    for (QRadioButton *o : optOrderByFieldName)
        o->installEventFilter(this);
    // QLabel sends no clicked signal either, so eventFilter takes the release of the mouse over a
    // swatch as the click that opens the colour choice.
    for (QLabel *l : { lblEmailColor, lblImageAvailColor })
        l->installEventFilter(this);
    // F5 and F6 are the window's keys wherever the focus is: seen before the focused box, so that
    // the grid, which has the focus when the list opens, cannot take them for typed text.
    connect(new QShortcut(Qt::Key_F5, this), &QShortcut::activated, this,
        UserAction::guarded([this] { Search(); }));
    connect(new QShortcut(Qt::Key_F6, this), &QShortcut::activated, this,
        UserAction::guarded([this] { cmdSelectPatient_Click(); }));
    connect(
        cmdOKSettings, &QPushButton::clicked, this, UserAction::guarded([this] { cmdOKSettings_Click(); }));
    connect(mnuPrintGrid, &QAction::triggered, this, UserAction::guarded([this] { mnuPrintGrid_Click(); }));
}

void frmStatusPatientList::buildLabels()
{
    for (int i = 0; i <= 6; ++i) {
        // The window is the parent from the start, so that label 1, which goes into no layout, is
        // still owned and destroyed with the window.
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("Label4%1").arg(i));
        Label4.append(label);
    }
    Label4[0]->setText(QStringLiteral("&Patient Name:"));
    // Label 1 is not shown but keeps its place, because the other labels are reached by fixed
    // indexes here, in buildSearchFields and in applySearchFields. Taking it out would shift
    // labels 2 to 6.
    Label4[1]->hide();
    Label4[2]->setText(QStringLiteral("&Radiologist:"));
    Label4[3]->setText(QStringLiteral("Hosp&Num"));
    Label4[4]->setText(QStringLiteral("&Accession"));
    Label4[5]->setText(QStringLiteral("Res&ident:"));
    Label4[6]->setText(QStringLiteral("Exams"));
}

// Builds the date range without setting a date; Form_Load puts both ends on the server's date.
// chkAllDates lies outside the group of the dates, and chkAllDates_Click disables only the two
// dates and their two buttons, so the box can be unticked again.
QFrame *frmStatusPatientList::buildDates()
{
    auto *Frame5 = new QFrame;
    Frame5->setObjectName(QStringLiteral("Frame5"));
    auto *fraDates = new QGroupBox(QStringLiteral("Select Date Range"));
    fraDates->setObjectName(QStringLiteral("fraDates"));
    dtSearchStartDate = new QDateEdit;
    dtSearchStartDate->setObjectName(QStringLiteral("dtSearchStartDate"));
    dtSearchEndDate = new QDateEdit;
    dtSearchEndDate->setObjectName(QStringLiteral("dtSearchEndDate"));
    for (QDateEdit *d : { dtSearchStartDate, dtSearchEndDate }) {
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
    }
    CmdToday = button(QStringLiteral("&Today"), "CmdToday");
    cmdYesterday = button(QStringLiteral("&Yesterday"), "cmdYesterday");
    chkAllDates = check(QStringLiteral("All &Date"), QStringLiteral("chkAllDates"));
    auto *Label9 = new QLabel(QStringLiteral("TransDate :"));
    Label9->setObjectName(QStringLiteral("Label9"));
    auto *dates = new QGridLayout(fraDates);
    dates->addWidget(Label9, 0, 0);
    dates->addWidget(dtSearchStartDate, 0, 1);
    dates->addWidget(dtSearchEndDate, 0, 2);
    dates->addWidget(CmdToday, 1, 1);
    dates->addWidget(cmdYesterday, 1, 2);
    auto *frame5 = new QVBoxLayout(Frame5);
    frame5->setContentsMargins(0, 0, 0, 0);
    frame5->addWidget(fraDates);
    frame5->addWidget(chkAllDates);
    connect(CmdToday, &QPushButton::clicked, this, UserAction::guarded([this] { CmdToday_Click(); }));
    connect(cmdYesterday, &QPushButton::clicked, this, UserAction::guarded([this] { cmdYesterday_Click(); }));
    connect(chkAllDates, &QCheckBox::clicked, this, UserAction::guarded([this] { chkAllDates_Click(); }));
    return Frame5;
}

// The five states share fraExams as their parent, which makes them one exclusive group.
// chkAllExams stands outside that frame, so it remains usable when chkAllExams_Click disables the
// frame.
QFrame *frmStatusPatientList::buildStates()
{
    auto *Frame1 = new QFrame;
    Frame1->setObjectName(QStringLiteral("Frame1"));
    chkAllExams = check(QStringLiteral("All &Exam Status"), QStringLiteral("chkAllExams"));
    // Ticking the box in code sends no clicked signal, so the states are not disabled by this
    // line. Form_Load calls chkAllExams_Click to bring them in line.
    chkAllExams->setChecked(true);
    fraExams = new QGroupBox;
    fraExams->setObjectName(QStringLiteral("fraExams"));
    optPending = option(QStringLiteral("Pending Requests"), QStringLiteral("optPending"));
    optDrafts = option(QStringLiteral("Draft Results"), QStringLiteral("optDrafts"));
    optVerified = option(QStringLiteral("Verified Results"), QStringLiteral("optVerified"));
    optCancelled = option(QStringLiteral("Cancelled Requests"), QStringLiteral("optCancelled"));
    optReleased = option(QStringLiteral("Released"), QStringLiteral("optReleased"));
    auto *states = new QVBoxLayout(fraExams);
    for (QRadioButton *o : { optPending, optDrafts, optVerified, optCancelled, optReleased })
        states->addWidget(o);
    auto *frame1 = new QVBoxLayout(Frame1);
    frame1->setContentsMargins(0, 0, 0, 0);
    frame1->addWidget(chkAllExams);
    frame1->addWidget(fraExams);
    connect(chkAllExams, &QCheckBox::clicked, this, UserAction::guarded([this] { chkAllExams_Click(); }));
    return Frame1;
}

QGridLayout *frmStatusPatientList::buildSearchFields()
{
    txtSearch = box("txtSearch");
    txtHospNum = box("txtHospNum");
    txtAccession = box("txtAccession");
    txtSearchRadID = box("txtSearchRadID");
    txtSearchRadiologistName = box("txtSearchRadiologistName");
    txtSearchRadiologistName->setReadOnly(true);
    txtSearchRadiologistName->setStyleSheet(QStringLiteral("background-color: #C0C0C0;"));
    cmdSearchDoctor = button(QStringLiteral("..."), "cmdSearchDoctor");
    txtResidentID = box("txtResidentID");
    txtResident = box("txtResident");
    txtResident->setReadOnly(true);
    txtResident->setStyleSheet(QStringLiteral("background-color: #C0C0C0;"));
    cmdSearchDoctor2 = button(QStringLiteral("..."), "cmdSearchDoctor2");
    txtExams = box("txtExams");
    cmdSearchExams = button(QStringLiteral("..."), "cmdSearchExams");
    Label4[0]->setBuddy(txtSearch);
    Label4[2]->setBuddy(txtSearchRadID);
    Label4[3]->setBuddy(txtHospNum);
    Label4[4]->setBuddy(txtAccession);
    Label4[5]->setBuddy(txtResidentID);
    auto *fields = new QGridLayout;
    fields->addWidget(Label4[0], 0, 0);
    fields->addWidget(txtSearch, 0, 1, 1, 3);
    fields->addWidget(Label4[3], 1, 0);
    fields->addWidget(txtHospNum, 1, 1);
    fields->addWidget(Label4[4], 1, 2);
    fields->addWidget(txtAccession, 1, 3);
    fields->addWidget(Label4[2], 2, 0);
    fields->addWidget(txtSearchRadID, 2, 1);
    fields->addWidget(txtSearchRadiologistName, 2, 2);
    fields->addWidget(cmdSearchDoctor, 2, 3);
    fields->addWidget(Label4[5], 3, 0);
    fields->addWidget(txtResidentID, 3, 1);
    fields->addWidget(txtResident, 3, 2);
    fields->addWidget(cmdSearchDoctor2, 3, 3);
    fields->addWidget(Label4[6], 4, 0);
    fields->addWidget(txtExams, 4, 1, 1, 2);
    fields->addWidget(cmdSearchExams, 4, 3);
    connect(cmdSearchDoctor, &QPushButton::clicked, this,
        UserAction::guarded([this] { cmdSearchDoctor_Click(); }));
    connect(cmdSearchDoctor2, &QPushButton::clicked, this,
        UserAction::guarded([this] { cmdSearchDoctor2_Click(); }));
    // A changed ID empties the name beside it, so a name cannot stand next to an ID it does not
    // belong to. Code that fills both must therefore set the ID first and the name second; the
    // other way round the name would be wiped. The resident boxes work in the same way.
    connect(txtSearchRadID, &QLineEdit::textChanged, txtSearchRadiologistName, &QLineEdit::clear);
    connect(txtResidentID, &QLineEdit::textChanged, txtResident, &QLineEdit::clear);
    return fields;
}

// Makes nine empty, hidden boxes which LoadSections later fills with departments and shows. The
// object names count from 1 and the list from 0, so chkRevenues4 is chkRevenues.at(3).
void frmStatusPatientList::buildSections()
{
    picDept = new QFrame;
    picDept->setObjectName(QStringLiteral("picDept"));
    auto *sections = new QHBoxLayout(picDept);
    sections->setContentsMargins(0, 0, 0, 0);
    for (int i = 1; i <= 9; ++i) {
        QCheckBox *c = check(QString(), QStringLiteral("chkRevenues%1").arg(i));
        // The first three boxes start ticked even if fewer departments exist. With two departments
        // the third box stays ticked but hidden, and query() passes over it because it has no
        // revenueId property.
        c->setChecked(i <= 3);
        c->hide();
        chkRevenues.append(c);
        sections->addWidget(c);
    }
    sections->addStretch();
}

void frmStatusPatientList::buildActions()
{
    // The actions share one frame so that setBusy can switch them all off with a single call while
    // a search runs.
    Frame2 = new QFrame;
    Frame2->setObjectName(QStringLiteral("Frame2"));
    cmdSearchPatients = button(QStringLiteral("Search (F5)"), "cmdSearchPatients");
    // Enter in a search box presses this button, so it starts a search.
    cmdSearchPatients->setDefault(true);
    cmdSelectPatient = button(QStringLiteral("&Select"), "cmdSelectPatient");
    cmdCancel = button(QStringLiteral("&Close [esc]"), "cmdCancel");
    cmdESend = button(QStringLiteral("Email"), "cmdESend");
    cmdSettings = button(QStringLiteral("Settings"), "cmdSettings");
    auto *Frame4 = new QGroupBox(QStringLiteral("Group Exam"));
    Frame4->setObjectName(QStringLiteral("Frame4"));
    chkStatExams = check(QStringLiteral("Stat"), QStringLiteral("chkStatExams"));
    chkRoutine = check(QStringLiteral("Routine"), QStringLiteral("chkRoutine"));
    auto *group = new QVBoxLayout(Frame4);
    group->addWidget(chkStatExams);
    group->addWidget(chkRoutine);
    chkPEME = check(QStringLiteral("PEME"), QStringLiteral("chkPEME"));
    chkForEmail = check(QStringLiteral("For Email"), QStringLiteral("chkForEmail"));
    // Form_Load shows this box again only when results are e-mailed and the user has the right to
    // send them.
    chkForEmail->hide();
    auto *actions = new QVBoxLayout(Frame2);
    for (QWidget *w : std::initializer_list<QWidget *> {
             cmdSearchPatients, cmdSelectPatient, cmdESend, cmdSettings, Frame4, chkPEME, chkForEmail })
        actions->addWidget(w);
    actions->addStretch();
    actions->addWidget(cmdCancel);
    connect(cmdSearchPatients, &QPushButton::clicked, this, UserAction::guarded([this] { Search(); }));
    connect(cmdSelectPatient, &QPushButton::clicked, this,
        UserAction::guarded([this] { cmdSelectPatient_Click(); }));
    connect(cmdESend, &QPushButton::clicked, this, UserAction::guarded([this] { cmdESend_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdSettings, &QPushButton::clicked, this, [this] { cmdSettings_Click(); });
}

void frmStatusPatientList::buildList()
{
    grdRequest = RowsView::make(QStringLiteral("grdRequest"), this);
    m_model = new MonitoringModel(grdRequest);
    grdRequest->setModel(m_model);
    // The view's own sorting stays off. The header remains clickable, and a click goes through
    // grdRequest_HeaderClick, which picks another column to sort by for the transaction date.
    grdRequest->setSortingEnabled(false);
    grdRequest->horizontalHeader()->setSectionsClickable(true);
    Ui::showsRows(grdRequest);
    m_fill = new MonitoringFill(m_model, this);
    fraLoading = new QFrame;
    fraLoading->setObjectName(QStringLiteral("fraLoading"));
    cmdStop = button(QStringLiteral("Loading... "), "cmdStop");
    cmdStop->setToolTip(QStringLiteral("Stop the search and keep the rows listed so far"));
    prgLoading = new QProgressBar;
    prgLoading->setObjectName(QStringLiteral("prgLoading"));
    auto *loading = new QHBoxLayout(fraLoading);
    loading->addWidget(cmdStop);
    loading->addWidget(prgLoading, 1);
    fraLoading->hide();
    connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStop_Click(); });
    connect(
        grdRequest, &QTableView::doubleClicked, this, UserAction::guarded([this](const QModelIndex &index) {
            if (!index.isValid())
                return;
            BusyCursor busy;
            cmdSelectPatient_Click();
        }));
    connect(grdRequest->horizontalHeader(), &QHeaderView::sectionClicked, this,
        [this](int column) { grdRequest_HeaderClick(column); });
    connect(m_fill, &MonitoringFill::progress, this, [this](int shown, int total) {
        // A QProgressBar whose minimum and maximum are both 0 shows an endless busy bar. With a
        // total of 0 the maximum becomes 1, so the bar stays empty and its text reads "0 of 0".
        prgLoading->setMaximum(qMax(total, 1));
        prgLoading->setValue(shown);
        prgLoading->setFormat(QStringLiteral("%1 of %2").arg(shown).arg(total));
    });
    connect(m_fill, &MonitoringFill::finished, this, [this](bool stopped) { searchFinished(stopped); });
}

// Builds the preferences panel, hidden at first. Its widgets hold choices that are not yet saved:
// regSettings fills them from storage, and panelPreferences reads them back when
// cmdOKSettings_Click saves.
void frmStatusPatientList::buildSettingsPanel()
{
    fraMonitoringSettings
        = new QGroupBox(QStringLiteral("         Monitoring List Settings and Preferences"), this);
    fraMonitoringSettings->setObjectName(QStringLiteral("fraMonitoringSettings"));
    chkAutoLoad = check(QStringLiteral("Auto list requests"), QStringLiteral("chkAutoLoad"));
    chkEmail = check(QStringLiteral("Enable Email Color Coding"), QStringLiteral("chkEmail"));
    chkImageAvail = check(QStringLiteral("With Image Color"), QStringLiteral("chkImageAvail"));
    lblEmailColor = new QLabel(QStringLiteral("    "));
    lblEmailColor->setObjectName(QStringLiteral("lblEmailColor"));
    lblImageAvailColor = new QLabel(QStringLiteral("    "));
    lblImageAvailColor->setObjectName(QStringLiteral("lblImageAvailColor"));
    // Gives both swatches a stored colour from the start, so that swatchColour has something to
    // read before regSettings paints the preferred colours.
    paintSwatch(lblEmailColor, MonitoringPreferences::DefaultColour);
    paintSwatch(lblImageAvailColor, MonitoringPreferences::DefaultColour);

    auto *colours = new QGridLayout;
    colours->addWidget(chkAutoLoad, 0, 0, 1, 3);
    colours->addWidget(chkEmail, 1, 0);
    colours->addWidget(lblEmailColor, 1, 1);
    colours->addWidget(new QLabel(QStringLiteral("- Color")), 1, 2);
    colours->addWidget(chkImageAvail, 2, 0);
    colours->addWidget(lblImageAvailColor, 2, 1);
    colours->addWidget(new QLabel(QStringLiteral("- Color")), 2, 2);

    auto *shown = new QGroupBox(QStringLiteral("Show columns - LIST"));
    auto *shownLayout = new QGridLayout(shown);
    // In the order of MonitoringModel::Optional.
    const std::pair<const char *, const char *> boxes[] = { { "chkTransDate", "TransDate" },
        { "chkHospNum", "Hosp #" }, { "chkRegNum", "Adm. #" }, { "chkPatient", "Patient" },
        { "chkProcedure", "Procedure" }, { "chkRoomID", "RoomID" }, { "chkAge", "Age" }, { "chkSex", "Sex" },
        { "chkRequest", "Request #" }, { "chkSection", "Section" }, { "chkRadtech", "Encoded By" },
        { "chkVerifiedBy", "Verified By" }, { "chkTimeVerfied", "Time Verified" } };
    for (const auto &[name, caption] : boxes) {
        QCheckBox *c = check(QLatin1String(caption), QLatin1String(name));
        // The size of columnBoxes before the append is the index of this box, which gives three
        // boxes to a row. Index 4, the fifth box, goes to row 1, column 1, and the last one, index
        // 12, stands alone in row 4.
        shownLayout->addWidget(c, int(columnBoxes.size()) / 3, int(columnBoxes.size()) % 3);
        columnBoxes.append(c);
    }

    auto *rows = new QGroupBox(QStringLiteral("Row Result"));
    // The options of these two frames side by side, so that the panel leaves the list a row at a
    // larger desktop font too.
    auto *rowsLayout = new QHBoxLayout(rows);
    mnuSelectAll = option(QStringLiteral("ALL"), QStringLiteral("mnuSelectAll"));
    mnuTop100 = option(QStringLiteral("Top 100"), QStringLiteral("mnuTop100"));
    mnuTop200 = option(QStringLiteral("Top 200"), QStringLiteral("mnuTop200"));
    for (QRadioButton *o : { mnuSelectAll, mnuTop100, mnuTop200 })
        rowsLayout->addWidget(o);

    auto *order = new QGroupBox(QStringLiteral("Order By - LIST"));
    auto *orderLayout = new QGridLayout(order);
    // Radio buttons with the same parent exclude one another. The fields and the direction
    // therefore get a widget each; placed directly in the same group box, choosing "Descending"
    // would clear the chosen field.
    auto *fieldsBox = new QWidget;
    auto *fieldsLayout = new QVBoxLayout(fieldsBox);
    fieldsLayout->setContentsMargins(0, 0, 0, 0);
    // These captions are data as well as labels: query() passes the text of the checked option on
    // as the order fields. Rewording a caption changes the order of the list.
    optOrderByFieldName = { option(QStringLiteral(" Transdate "), QStringLiteral("optOrderByFieldName0")),
        option(QStringLiteral(" Lastname, FirstName, Middlename "), QStringLiteral("optOrderByFieldName1")) };
    for (QRadioButton *o : optOrderByFieldName)
        fieldsLayout->addWidget(o);
    auto *directionBox = new QWidget;
    auto *directionLayout = new QVBoxLayout(directionBox);
    directionLayout->setContentsMargins(0, 0, 0, 0);
    optOrderBy = { option(QStringLiteral("Ascending"), QStringLiteral("optOrderBy0")),
        option(QStringLiteral("Descending"), QStringLiteral("optOrderBy1")) };
    for (QRadioButton *o : optOrderBy)
        directionLayout->addWidget(o);
    orderLayout->addWidget(fieldsBox, 0, 0);
    orderLayout->addWidget(directionBox, 0, 1);

    auto *searchFields = new QGroupBox(QStringLiteral("Show Search Fields"));
    auto *searchLayout = new QHBoxLayout(searchFields);
    mnuHospNum = check(QStringLiteral("Hosp Num"), QStringLiteral("mnuHospNum"));
    mnuResidentDoctor = check(QStringLiteral("Resident"), QStringLiteral("mnuResidentDoctor"));
    mnuAccession = check(QStringLiteral("Accession"), QStringLiteral("mnuAccession"));
    for (QCheckBox *c : { mnuHospNum, mnuResidentDoctor, mnuAccession })
        searchLayout->addWidget(c);

    // Despite its "x" this button does not drop the changes: cmdOKSettings_Click saves the panel,
    // hides it and searches again.
    cmdOKSettings = button(QStringLiteral("x"), "cmdOKSettings");
    auto *panel = new QGridLayout(fraMonitoringSettings);
    panel->addLayout(colours, 0, 0);
    panel->addWidget(shown, 0, 1, 2, 1);
    panel->addWidget(rows, 1, 0);
    panel->addWidget(order, 2, 0);
    panel->addWidget(searchFields, 2, 1);
    panel->addWidget(cmdOKSettings, 0, 2, Qt::AlignTop | Qt::AlignRight);
    // Over the list's lower part rather than below it, so that the list keeps its rows.
    new FloatingPanel(fraMonitoringSettings, nullptr);
    fraMonitoringSettings->hide();
}

// Prepares the window for the current user: colours, placement, dates, departments and rights, in
// that order, and the stored preferences at the end. Everything query() reads has to be set before
// regSettings, because that call may already start a search.
void frmStatusPatientList::Form_Load()
{
    Globals &g = G();
    if (ColorScheme::enabled()) {
        const ColorScheme scheme = ColorScheme::stored();
        ColorScheme::paintBackground(this, scheme.back);
        for (QWidget *w : findChildren<QGroupBox *>())
            ColorScheme::paintText(w, scheme.other);
        for (QLabel *l : Label4)
            ColorScheme::paintText(l, scheme.other);
    }
    ModFunc::RestoreFormPlacement(this, PlacementSection);
    setDates(StoredProcs::GetServerDate().date());

    if (g.gResultUpdateOnlyByRadiologist) {
        StoredProcs::ClearUserGlobals();
        QString me;
        StoredProcs::LoadUserDoctor(me);
        if (!g.gUserDoctorID.isEmpty()) {
            // The ID goes in before the name, since a change of the ID clears the name box.
            txtSearchRadID->setText(g.gUserDoctorID);
            txtSearchRadiologistName->setText(g.gUserDoctorName);
        }
    }

    // Only the column choice is read at this point, so that the grid has its layout early.
    // regSettings later replaces the whole of m_prefs with the stored preferences.
    m_prefs.columns = MonitoringPreferences::readColumns();
    for (int i = 0; i < columnBoxes.size(); ++i)
        columnBoxes.at(i)->setChecked(m_prefs.columns[i]);
    InitGridColumns();

    LoadSections();
    picDept->setVisible(g.gUnifiedSections);
    if (!chkRevenues.first()->property("revenueId").toString().isEmpty())
        chkRevenues.first()->setChecked(true);
    g.gSortColumn = -1;

    m_loaded = true;
    mnuPrintGrid->setEnabled(UserRights().gRightPrintGrid);
    if (g.gEmailResults) {
        cmdESend->setEnabled(UserRights().gRightEmailResult);
        chkForEmail->setVisible(UserRights().gRightEmailResult);
    } else {
        // Without e-mailed results the button keeps its place but is disabled and blank, and
        // chkForEmail stays hidden as it was built.
        cmdESend->setEnabled(false);
        cmdESend->setText(QString());
    }
    chkPEME->setVisible(g.gPEMEFilter);
    // Needed because the box was ticked in code, which runs no click handler: this disables the
    // five states and clears "Pending Requests".
    chkAllExams_Click();
    // The preferences last: with auto listing they search, with every state.
    regSettings();
}

// Gives box i the department at index i of the global lists. The first empty ID ends the loop, and
// the boxes after it stay hidden and without a revenueId, which query() takes as not chosen.
void frmStatusPatientList::LoadSections()
{
    ModFunc::LoadDepartments(true);
    const Globals &g = G();
    for (int i = 0; i < chkRevenues.size(); ++i) {
        QCheckBox *c = chkRevenues.at(i);
        const QString id = i < g.gDeptRevenueIDs.size() ? g.gDeptRevenueIDs.at(i) : QString();
        if (id.isEmpty())
            break;
        c->setText(id);
        c->setProperty("revenueId", id);
        c->setToolTip(i < g.gDeptSectionNames.size() ? g.gDeptSectionNames.at(i) : QString());
        c->show();
    }
    // The current department's box; a department past the ninth has none.
    const int position = ModFunc::FindUserDepartment(g.gSectionGType, true);
    // The position counts from 1 and the list from 0, so position 4 ticks chkRevenues.at(3). A
    // position of 0 ticks nothing.
    if (position >= 1 && position <= chkRevenues.size())
        chkRevenues.at(position - 1)->setChecked(true);
}

void frmStatusPatientList::InitGridColumns()
{
    // Starts from the display the model already has and changes only what the preferences decide,
    // so the server date set by Search is kept.
    MonitoringModel::Display d = m_model->display();
    d.shown = m_prefs.columns;
    d.imageColouring = m_prefs.imageColouring;
    d.imageColour = Vb::ToColor(m_prefs.imageColour);
    d.emailColouring = m_prefs.emailColouring;
    d.emailColour = Vb::ToColor(m_prefs.emailColour);
    d.emailResults = G().gEmailResults;
    m_model->setDisplay(d);
    m_model->applyLayout(grdRequest);
}

// Hides or shows the optional search fields. The first three follow the preferences, while the
// exam field follows the global setting. Hiding a box does not empty it and query() reads hidden
// boxes too, which is why cmdOKSettings_Click clears the ones that are taken away.
void frmStatusPatientList::applySearchFields()
{
    Label4[3]->setVisible(m_prefs.showHospNum);
    txtHospNum->setVisible(m_prefs.showHospNum);
    for (QWidget *w :
        std::initializer_list<QWidget *> { Label4[5], txtResidentID, txtResident, cmdSearchDoctor2 })
        w->setVisible(m_prefs.showResident);
    Label4[4]->setVisible(m_prefs.showAccession);
    txtAccession->setVisible(m_prefs.showAccession);
    for (QWidget *w : std::initializer_list<QWidget *> { Label4[6], txtExams, cmdSearchExams })
        w->setVisible(G().gSearchByExam);
}

// Reads the stored preferences afresh and spreads them over m_prefs, the panel, the search fields
// and the grid. Choices in the panel that were not saved are not in storage, so a caller that
// wants to keep them must write them first.
void frmStatusPatientList::regSettings()
{
    m_prefs = MonitoringPreferences::read();
    mnuHospNum->setChecked(m_prefs.showHospNum);
    mnuResidentDoctor->setChecked(m_prefs.showResident);
    mnuAccession->setChecked(m_prefs.showAccession);
    applySearchFields();
    // Without a stored limit the panel offers "Top 100" while the list takes 200 rows.
    if (m_prefs.selectAllStored && m_prefs.selectAll == QLatin1String("A"))
        mnuSelectAll->setChecked(true);
    else if (!m_prefs.selectAllStored || m_prefs.selectAll == QLatin1String("B"))
        mnuTop100->setChecked(true);
    else
        mnuTop200->setChecked(true);
    // The field number is used as an index into the two order options, so it must be 0 or 1. Those
    // are the only values panelPreferences gives it.
    optOrderByFieldName.at(m_prefs.orderField)->setChecked(true);
    optOrderBy.at(m_prefs.ascending ? 0 : 1)->setChecked(true);
    if (m_prefs.emailColouring)
        chkEmail->setChecked(true);
    if (m_prefs.imageColouring)
        chkImageAvail->setChecked(true);
    paintSwatch(lblEmailColor, m_prefs.emailColour);
    paintSwatch(lblImageAvailColor, m_prefs.imageColour);
    InitGridColumns();
    // The automatic search has to come last, because query() reads the order options set above.
    if (m_prefs.autoLoad) {
        chkAutoLoad->setChecked(true);
        Search();
    }
}

// Collects the filters from the widgets, the globals and the user's rights without changing
// anything. The server date is left out: Search and mnuPrintGrid_Click fill it in themselves.
MonitoringQuery frmStatusPatientList::query() const
{
    const Globals &g = G();
    MonitoringQuery q;
    q.allDates = chkAllDates->isChecked();
    q.startDate = dtSearchStartDate->date();
    q.endDate = dtSearchEndDate->date();
    q.allStates = chkAllExams->isChecked();
    if (optDrafts->isChecked())
        q.state = MonitoringQuery::State::Drafts;
    else if (optVerified->isChecked())
        q.state = MonitoringQuery::State::Verified;
    else if (optCancelled->isChecked())
        q.state = MonitoringQuery::State::Cancelled;
    else if (optReleased->isChecked())
        q.state = MonitoringQuery::State::Released;
    else if (optPending->isChecked())
        q.state = MonitoringQuery::State::Pending;
    else
        q.allStates = true; // no state chosen: every state
    q.patientText = txtSearch->text();
    q.hospNum = txtHospNum->text();
    q.residentId = txtResidentID->text();
    q.accession = txtAccession->text();
    q.radiologistId = txtSearchRadID->text();
    q.peme = chkPEME->isChecked();
    if (g.gUnifiedSections) {
        for (const QCheckBox *c : chkRevenues) {
            // A box without a department is skipped even when ticked, as happens with the first
            // three boxes where there are fewer than three departments.
            const QString id = c->property("revenueId").toString();
            if (!id.isEmpty() && c->isChecked())
                q.sections << id;
        }
    } else {
        q.sections << g.gRevenueID;
    }
    q.stat = chkStatExams->isChecked();
    q.routine = chkRoutine->isChecked();
    q.forEmail = chkForEmail->isChecked();
    q.exams = txtExams->text();
    q.trackOngoing = g.gTrackResultOngoing;
    q.useProcedureDate = g.gUseProcedureDate;
    q.emailResults = g.gEmailResults;
    q.pemeFilter = g.gPEMEFilter;
    q.searchByExam = g.gSearchByExam;
    // Both the global setting and the user's own right must be missing before the list is limited
    // to current work. One of them is enough to lift the limit.
    q.currentWorkOnly = !g.gRightPrevResults && !UserRights().gRightPastResults;
    q.siteCode = g.gSiteCode;
    // The row limit comes from the saved preferences, so a newly chosen "Top 200" counts only
    // after the panel has been closed with its button. The order below is read straight from the
    // panel and counts at the next search.
    q.limit = MonitoringQuery::limitFor(m_prefs.selectAll);
    for (int i = 0; i < optOrderByFieldName.size(); ++i) {
        if (optOrderByFieldName.at(i)->isChecked()) {
            q.orderFields = optOrderByFieldName.at(i)->text();
            break;
        }
    }
    q.ascending = optOrderBy.at(0)->isChecked();
    return q;
}

bool frmStatusPatientList::isSearching() const
{
    return m_fill->isRunning();
}

// Starts a search and returns; the rows arrive through m_fill and searchFinished ends the busy
// state. The server's date is fetched once and given to both the query and the model's display, so
// the two cannot work with different days around midnight.
void frmStatusPatientList::Search()
{
    setBusy(true);
    try {
        MonitoringQuery q = query();
        q.serverDate = StoredProcs::GetServerDate().date();
        MonitoringModel::Display d = m_model->display();
        d.serverDate = q.serverDate;
        m_model->setDisplay(d);
        m_model->applyLayout(grdRequest);
        m_fill->start(CurrentConnection(), q.sql(), q.binds());
    } catch (const RadError &e) {
        // When the date, the query or the start fails, the busy state is lifted here. Otherwise
        // the actions would stay disabled and the progress bar would stay in view.
        setBusy(false);
        UserAction::showError(e);
    }
}

// Switches the window between searching and idle. Frame2 also holds the Close button, so during a
// search that button is disabled, but Escape still closes the window through keyPressEvent.
void frmStatusPatientList::setBusy(bool busy)
{
    // Stop, F5 and the filters stay at hand while the list fills.
    Frame2->setEnabled(!busy);
    fraLoading->setVisible(busy);
    if (busy) {
        prgLoading->setValue(0);
        setCursor(Qt::BusyCursor);
    } else {
        unsetCursor();
    }
}

// Runs at the end of a fill and treats a stopped one like a complete one: the rows listed so far
// remain. While the window is closing it does nothing, because closeEvent stops the fill itself.
// An empty list leaves the grid disabled.
void frmStatusPatientList::searchFinished(bool)
{
    if (m_closing)
        return;
    setBusy(false);
    grdRequest->setEnabled(m_model->rowCount() > 0);
}

void frmStatusPatientList::cmdStop_Click()
{
    // Only asks the fill to stop. The busy state is ended by searchFinished when the fill reports
    // that it has finished.
    m_fill->stop();
}

void frmStatusPatientList::setDates(const QDate &date)
{
    dtSearchStartDate->setDate(date);
    dtSearchEndDate->setDate(date);
}

void frmStatusPatientList::CmdToday_Click()
{
    // The day comes from the server, so a wrong clock on the workstation does not shift the list.
    setDates(StoredProcs::GetServerDate().date());
    Search();
}

void frmStatusPatientList::cmdYesterday_Click()
{
    // addDays crosses month ends by itself: on 03/01/2024 this gives 02/29/2024.
    setDates(StoredProcs::GetServerDate().date().addDays(-1));
    Search();
}

// Disables the dates while all dates are wanted. They keep their values, so unticking the box
// brings back the earlier range. No search is started here.
void frmStatusPatientList::chkAllDates_Click()
{
    const bool on = !chkAllDates->isChecked();
    for (QWidget *w :
        std::initializer_list<QWidget *> { dtSearchStartDate, dtSearchEndDate, CmdToday, cmdYesterday })
        w->setEnabled(on);
}

void frmStatusPatientList::chkAllExams_Click()
{
    const bool all = chkAllExams->isChecked();
    fraExams->setEnabled(!all);
    if (all) {
        // Qt refuses to uncheck the checked button of an exclusive group, so the exclusivity is
        // lifted for the moment of the change. Only "Pending Requests" is cleared: another state
        // chosen earlier stays checked in the disabled frame, so code reading these options has to
        // look at chkAllExams first, as mnuPrintGrid_Click does.
        optPending->setAutoExclusive(false);
        optPending->setChecked(false);
        optPending->setAutoExclusive(true);
    } else {
        // Starts from a definite state. With none checked query() would go on asking for every
        // state although the box is unticked.
        optPending->setChecked(true);
    }
}

void frmStatusPatientList::cmdSearchDoctor_Click()
{
    // FindRadiologist validates whatever the ID box holds, so clearing it first makes the button
    // start a new choice instead of checking the old ID again. The name goes with it through
    // textChanged.
    txtSearchRadID->clear();
    FindRadiologist();
}

void frmStatusPatientList::FindRadiologist()
{
    try {
        clsRadiologist doctor;
        if (doctor.Validate(txtSearchRadID->text())) {
            // The ID is set before the name because a changed ID clears the name box. When the
            // check fails both boxes are emptied, so an unknown ID does not stay behind as a
            // filter.
            txtSearchRadID->setText(doctor.DoctorID);
            txtSearchRadiologistName->setText(
                QStringLiteral("Dr. ") + doctor.FirstName + QLatin1Char(' ') + doctor.LastName);
        } else {
            txtSearchRadID->clear();
            txtSearchRadiologistName->clear();
        }
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
    }
}

void frmStatusPatientList::cmdSearchDoctor2_Click()
{
    // Both boxes are emptied before the choice, so if no resident is chosen the list is no longer
    // limited to one.
    txtResidentID->clear();
    txtResident->clear();
    try {
        clsRadiologist doctor;
        if (doctor.ValidateResident(QString())) {
            txtResidentID->setText(doctor.DoctorID);
            txtResident->setText(doctor.FirstName + QLatin1Char(' ') + doctor.LastName);
        }
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
    }
}

// The listed request's verified result, e-mailed to the patient; nothing while a search fills
// the list.
void frmStatusPatientList::cmdESend_Click()
{
    const int row = RowsView::currentRow(grdRequest);
    if (isSearching() || row < 0)
        return;
    const auto cell = [this, row](MonitoringModel::Col column) { return m_model->cell(row, column); };
    // The values are matched to the fields only by their order in this list, so a column added or
    // moved here has to be changed in ResultMailer as well.
    ResultMailer::EmailListedResult({ cell(MonitoringModel::State), cell(MonitoringModel::AdmNo),
        cell(MonitoringModel::HospNo), cell(MonitoringModel::Accession), cell(MonitoringModel::Section),
        cell(MonitoringModel::IsReleased), cell(MonitoringModel::IsRequestEmail) });
}

// Opens the current row for result entry; the button, F6 and a double click all lead here. The
// checks run from the cheapest to the one that changes state: a row, a request number, not
// cancelled, no refusal by the user, and only then the switch of department.
void frmStatusPatientList::cmdSelectPatient_Click()
{
    Globals &g = G();
    const int row = RowsView::currentRow(grdRequest);
    if (row < 0) {
        Ui::MsgBox(QStringLiteral("No data selected."), Ui::Information);
        return;
    }
    const QString requestNum = m_model->cell(row, MonitoringModel::Accession);
    // The global is set before the test, so a row without a request number empties it and opens
    // nothing.
    g.gSelectedRequestNums = requestNum;
    if (requestNum.isEmpty())
        return;
    const QString state = m_model->cell(row, MonitoringModel::State);
    // In the list "R" means a cancelled request. The letters mnuPrintGrid_Click sends to the
    // report are a different set: there "C" is cancelled and "R" is released.
    if (state.trimmed() == QLatin1String("R")) {
        Ui::MsgBox(QStringLiteral("This Request is Cancelled."), Ui::Information);
        return;
    }
    const QString hospNum = m_model->cell(row, MonitoringModel::HospNo);
    const QString department = m_model->cell(row, MonitoringModel::Section);

    // The question is asked only when tracking is on and ongoingHolder returns this user's own
    // code. With any other answer the opening goes on without a question.
    if (g.gTrackResultOngoing
        && MonitoringOpen::ongoingHolder(requestNum, hospNum, department, g.gLogUserCode) == g.gLogUserCode
        && Ui::MsgBox(QStringLiteral("There was a current result entry ongoing.\nYou want to update?"),
               Ui::YesNo | Ui::Information, Ui::appTitle())
            == Ui::No)
        return;

    // A result is never opened under another department's rules: a switch that fails opens
    // nothing (and marks nothing).
    g.gSelectedRevenueID = department;
    if (!ListedSection::makeCurrent(department, QStringLiteral("opened")))
        return;

    // Each selection decides by its own exam: a look-up that finds no exam leaves no form type of
    // an earlier one.
    clsLoadExam exam;
    // A failed look-up is not reported. If the result code is still empty afterwards, the request
    // opens in frmResultEntry.
    try {
        exam.LoadExam_OtherDEtails(m_model->cell(row, MonitoringModel::ItemCode), g.gRevenueID);
    } catch (const RadError &) {
    }
    QWidget *opened = nullptr;
    if (!exam.ResultCode.trimmed().isEmpty()) {
        // An exam with a result form of its own goes to the result-entry component of that form.
        opened
            = MonitoringOpen::openResultForm(exam.ResultCode.trimmed(), g.gRevenueID, g.gSelectedRequestNums);
    } else {
        const QString listed = m_model->cell(row, MonitoringModel::ProcedureDate);
        QString procedureDate = listed;
        // The listed date is taken as yyyyMMdd and turned into MM/dd/yyyy: "20240315" gives "03",
        // "15" and "2024", so "03/15/2024". When the procedure date is not in use, the text is
        // passed on as listed.
        if (g.gUseProcedureDate && !listed.isEmpty())
            procedureDate
                = listed.mid(4, 2) + QLatin1Char('/') + listed.mid(6, 2) + QLatin1Char('/') + listed.left(4);
        opened = Windows::show(QStringLiteral("frmResultEntry"),
            { { QStringLiteral("Requestnum"), g.gSelectedRequestNums },
                { QStringLiteral("RevenueID"), g.gSelectedRevenueID }, { QStringLiteral("HospNum"), hospNum },
                { QStringLiteral("RequestStatus"), state },
                { QStringLiteral("ProcedureDate"), procedureDate } });
    }
    // Kept so that closeEvent can ask about unsaved text. The list holds QPointers, so a window
    // destroyed later becomes null, and a null from a failed opening is passed over by
    // resultsWithTypedText.
    m_results << opened;
    // Only a window that opened marks its request as being entered: one that could not load has
    // said why, and leaves the request (and another user's mark) as it was.
    if (opened && g.gTrackResultOngoing)
        MonitoringOpen::markOngoing(requestNum, hospNum, department, g.gLogUserCode);
}

void frmStatusPatientList::cmdSettings_Click()
{
    // Reads storage again before the panel appears, so it shows what was last saved. With auto
    // listing on, this also starts a search.
    regSettings();
    fraMonitoringSettings->show();
}

MonitoringPreferences frmStatusPatientList::panelPreferences() const
{
    // Starts from a copy of m_prefs, so anything the panel has no widget for keeps its value.
    MonitoringPreferences p = m_prefs;
    p.showHospNum = mnuHospNum->isChecked();
    p.showResident = mnuResidentDoctor->isChecked();
    p.showAccession = mnuAccession->isChecked();
    // The letters stand for the three row limits: "A" for all, "B" for the top 100 and "C" for the
    // top 200. regSettings takes everything but "A" and "B" as the last one, so a new limit needs
    // a change in both places.
    p.selectAll = mnuSelectAll->isChecked() ? QStringLiteral("A")
        : mnuTop100->isChecked()            ? QStringLiteral("B")
                                            : QStringLiteral("C");
    p.selectAllStored = true;
    p.orderField = optOrderByFieldName.at(0)->isChecked() ? 0 : 1;
    p.ascending = optOrderBy.at(0)->isChecked();
    for (int i = 0; i < columnBoxes.size(); ++i)
        p.columns[i] = columnBoxes.at(i)->isChecked();
    p.emailColouring = chkEmail->isChecked();
    p.emailColour = swatchColour(lblEmailColor);
    p.imageColouring = chkImageAvail->isChecked();
    p.imageColour = swatchColour(lblImageAvailColor);
    p.autoLoad = chkAutoLoad->isChecked();
    return p;
}

void frmStatusPatientList::cmdOKSettings_Click()
{
    const MonitoringPreferences p = panelPreferences();
    // A search field taken away filters no more.
    if (!p.showHospNum)
        txtHospNum->clear();
    if (!p.showResident)
        txtResidentID->clear();
    if (!p.showAccession)
        txtAccession->clear();
    // The preferences must be written before regSettings runs below, because it reads storage
    // again and would otherwise bring back the old choices.
    p.write();
    m_prefs = p;
    InitGridColumns();
    fraMonitoringSettings->hide();
    regSettings();
    Search();
}

// A cancelled colour choice leaves the swatch as it is. A new colour shows in the swatch at once,
// but reaches the list only when cmdOKSettings_Click saves the panel.
void frmStatusPatientList::lblColor_Click(QLabel *swatch)
{
    const std::optional<QColor> chosen = CommonDialog::ShowColor(this);
    if (chosen)
        paintSwatch(swatch, Vb::FromColor(*chosen));
}

// Lets a user who passes CheckUserSettings replace the fields behind an order option.
// panelPreferences keeps only the number of the option, so the typed list lasts no longer than
// this window.
void frmStatusPatientList::optOrderByFieldName_DblClick(int index)
{
    if (!G().gCurrentUser || !G().gCurrentUser->CheckUserSettings())
        return;
    const QString fields
        = inputBox(this, QStringLiteral("DB Field Name(s), separate by comma."), Ui::appTitle(), {});
    // The text becomes the option's caption, which query() passes on as the order fields. Field
    // names in an ORDER BY cannot be bound as values, so only a list that passes this check is
    // taken over.
    if (!MonitoringQuery::isValidOrderList(fields)) {
        Ui::MsgBox(QStringLiteral("The list can be ordered only by these fields: ")
                + MonitoringQuery::orderableFields().join(QStringLiteral(", ")) + QLatin1Char('.'),
            Ui::Exclamation, Ui::appTitle());
        return;
    }
    optOrderByFieldName.at(index)->setText(fields);
}

// Prints from the filters as they stand now, not from the rows in the grid, so the print can
// differ from the list if a filter was changed after the last search. The variable words gathers
// the same filters as readable text for the report.
void frmStatusPatientList::mnuPrintGrid_Click()
{
    const Globals &g = G();
    MonitoringQuery q = query();
    // The server is asked for its date only when the print is limited to current work, the one
    // case in which the date is used below.
    if (q.currentWorkOnly)
        q.serverDate = StoredProcs::GetServerDate().date();
    QStringList words;
    QString start;
    QString end;
    if (!q.allDates) {
        start = q.startDate.toString(Qt::ISODate);
        // The end passed to the report is the day after the last one, while the readable text
        // names the last day itself. For 03/01/2024 to 03/05/2024 the report gets 2024-03-01 and
        // 2024-03-06.
        end = q.endDate.addDays(1).toString(Qt::ISODate);
        words << QStringLiteral("Transaction date %1 to %2")
                     .arg(Vb::FormatMDY(q.startDate), Vb::FormatMDY(q.endDate));
    }
    QString state;
    if (!chkAllExams->isChecked()) {
        const std::pair<QRadioButton *, const char *> states[] = { { optPending, "X" }, { optDrafts, "Y" },
            { optVerified, "V" }, { optCancelled, "C" }, { optReleased, "R" } };
        for (const auto &[o, letter] : states) {
            if (o->isChecked()) {
                state = QLatin1String(letter);
                words << o->text();
            }
        }
    }
    // The printed list takes the patient box as a name, whatever it holds.
    const QStringList name = txtSearch->text().trimmed().split(QLatin1Char(','));
    // Text before the first comma is the last name and text after it the first name: "Smith, Ann"
    // gives "Smith" and "Ann". Without a comma the whole text is the last name, and value(1)
    // returns an empty first name instead of failing.
    const QString last = txtSearch->text().trimmed().isEmpty() ? QString() : name.value(0).trimmed();
    const QString first = name.value(1).trimmed();
    if (!last.isEmpty())
        words << QStringLiteral("Patient %1").arg(txtSearch->text().trimmed());
    const QString hosp = txtHospNum->text().trimmed();
    if (!hosp.isEmpty())
        words << QStringLiteral("Hosp No %1").arg(hosp);
    if (!txtSearchRadID->text().isEmpty())
        words << QStringLiteral("Radiologist %1").arg(txtSearchRadID->text());
    QString priority;
    // Only a single ticked box sets a priority. Both or neither mean the same, no limit, so the
    // text stays empty.
    if (chkStatExams->isChecked() != chkRoutine->isChecked())
        priority = chkStatExams->isChecked() ? QStringLiteral("S") : QStringLiteral("R");
    if (!priority.isEmpty())
        words << (priority == QLatin1String("S") ? QStringLiteral("Stat") : QStringLiteral("Routine"));
    words << QStringLiteral("Sections %1").arg(q.sections.join(QStringLiteral(", ")));
    QStringList exams;
    if (g.gSearchByExam) {
        for (const QString &code : txtExams->text().split(QLatin1Char(','))) {
            QString c = code.trimmed();
            // Takes one pair of quotes off a code, so 'A1', B2 becomes A1 and B2. The length test
            // keeps a lone quote from counting as both the opening and the closing one. Empty
            // entries, as after a trailing comma, are dropped.
            if (c.size() >= 2 && c.startsWith(QLatin1Char('\'')) && c.endsWith(QLatin1Char('\'')))
                c = c.mid(1, c.size() - 2);
            if (!c.isEmpty())
                exams << c;
        }
    }

    const QString title = inputBox(this, QStringLiteral("Report Title "),
        QStringLiteral("Patients Monitoring Print List"), QStringLiteral("Report Title"));
    BusyCursor busy;
    // The report receives its values by position, so their order here has to match the template. A
    // name gets a trailing % to match from its beginning, but an empty name is passed as empty and
    // not as a bare %. The last two values enclose the server's day and are empty unless the print
    // is limited to current work.
    ModFunc::OpenReport(ReportFiles::templatePath(QStringLiteral("DAVPatientsMonitoringList.rpt")),
        QStringLiteral("RADIOLOGY"),
        { g.gCompanyName, g.gCompanyAddress, title, words.join(QStringLiteral("; ")), start, end, state,
            last.isEmpty() ? QString() : SqlText::likeLiteral(last) + QLatin1Char('%'),
            first.isEmpty() ? QString() : SqlText::likeLiteral(first) + QLatin1Char('%'), hosp,
            txtResidentID->text(), txtAccession->text(), txtSearchRadID->text(),
            optPending->isChecked() && !chkAllExams->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
            q.sections.join(QLatin1Char(',')), exams.join(QLatin1Char(',')), priority,
            optOrderByFieldName.at(0)->isChecked() ? QStringLiteral("0") : QStringLiteral("1"),
            q.ascending ? QStringLiteral("A") : QStringLiteral("D"),
            q.currentWorkOnly ? q.serverDate.toString(Qt::ISODate) : QString(),
            q.currentWorkOnly ? q.serverDate.addDays(1).toString(Qt::ISODate) : QString() });
    // The busy cursor would otherwise last until the method returns, and so stay on while
    // ShowReport runs.
    busy.release();
    ModFunc::ShowReport(
        false, QStringLiteral("Patients Monitoring Print List"), false, 1, {}, {}, {}, {}, {});
}

void frmStatusPatientList::grdRequest_HeaderClick(int column)
{
    // A click on the transaction date sorts by the SortingDate column instead of the date as
    // listed. The other columns are sorted by their own contents.
    ModFunc::SortGrid2(
        qint16(column == MonitoringModel::TransDate ? MonitoringModel::SortingDate : column), grdRequest);
}

void frmStatusPatientList::cmdCancel_Click()
{
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Exit Retrieve and Inquiry Result Form; "));
    // Goes through closeEvent, which can still refuse when a result window holds unsaved text.
    close();
}

QList<QDialog *> frmStatusPatientList::resultsWithTypedText() const
{
    // Picks the result windows that are still open, visible and carry a true "Unsaved" property. A
    // window without that property counts as having nothing to lose.
    QList<QDialog *> typed;
    for (const QPointer<QWidget> &w : m_results) {
        if (auto *dialog = qobject_cast<QDialog *>(w.data());
            dialog && dialog->isVisible() && dialog->property("Unsaved").toBool())
            typed << dialog;
    }
    return typed;
}

void frmStatusPatientList::closeEvent(QCloseEvent *event)
{
    // The result windows opened from the list go with it: typed text is not lost unasked, and
    // text the user lets go here is not asked about again by its own window.
    const QList<QDialog *> typed = resultsWithTypedText();
    // Asked over the result the question is about, not over the list that hides it.
    if (!typed.isEmpty())
        WindowFit::bringToFront(typed.constFirst());
    if (!typed.isEmpty() && !Ui::abandonEntry()) {
        event->ignore();
        return;
    }
    for (QDialog *result : typed)
        result->reject();
    // Set before the fill is stopped, so that a finished signal sent by the stop finds the window
    // closing and searchFinished leaves the widgets alone. The placement too is saved only once
    // the closing can no longer be refused.
    m_closing = true;
    m_fill->stop();
    ModFunc::SaveFormPlacement(this, PlacementSection);
    QDialog::closeEvent(event);
}

void frmStatusPatientList::keyPressEvent(QKeyEvent *event)
{
    // QDialog would answer Escape with reject(). Handling the key here sends it the same way as
    // the Close button, with the log entry and the question about unsaved text.
    if (event->key() == Qt::Key_Escape) {
        cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmStatusPatientList::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *b = qobject_cast<QLineEdit *>(watched)) {
        // Only typed apostrophes are replaced; pasted text keeps its own. Returning true holds the
        // key back, as the box would otherwise add the apostrophe after the back-quote.
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->text() == QLatin1String("'")) {
            b->insert(QStringLiteral("`"));
            return true;
        }
        if (event->type() == QEvent::FocusIn && !b->isReadOnly()) {
            ModFunc::SelectAllText(b);
            ModFunc::HighlightField(b);
        } else if (event->type() == QEvent::FocusOut && !b->isReadOnly()) {
            ModFunc::UnhighlightField(b);
            if (b == txtResidentID && !txtSearchRadID->text().isEmpty())
                FindRadiologist();
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        // For anything but a radio button the cast gives null, which is not in the list, so the
        // index is -1 and a double click in a text box goes on to select a word as usual.
        const int index = optOrderByFieldName.indexOf(qobject_cast<QRadioButton *>(watched));
        if (index >= 0) {
            optOrderByFieldName_DblClick(index);
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease
        && (watched == lblEmailColor || watched == lblImageAvailColor)) {
        lblColor_Click(static_cast<QLabel *>(watched));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
