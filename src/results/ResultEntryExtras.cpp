/*
 * Builds the buttons around a result entry window and connects them to the panels and windows that
 * show versions, earlier results, archive images, films and supplies. Construction creates the
 * panels and buttons, placeButtons puts the buttons into the window's layouts, and load then gives
 * the panels the request and sets which buttons work. The click handlers read patient and request
 * numbers from the window's controls at the moment of the click, while the department and exam
 * code come from the request kept by load. Supplies take two calls: postSupplies returns the
 * postings, and markPosted takes them back afterwards.
 */
#include "ResultEntryExtras.h"

#include "ActivityLog.h"
#include "CurrentUser.h"
#include "Departments.h"
#include "Globals.h"
#include "ImageArchive.h"
#include "RadError.h"
#include "ResultHints.h"
#include "ResultPreviousPanel.h"
#include "ResultSuppliesPanel.h"
#include "ResultVersionsPanel.h"
#include "SectionState.h"
#include "Ui.h"
#include "Vb.h"
#include "WindowFit.h"
#include "Windows.h"

#include <QBoxLayout>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>

namespace {

// These names serve both the exists check in load and the showModal call in the handler, so the
// enabled state and the window opened stay in step.
const QString FilmsUsedWindow = QStringLiteral("frmFilmInventory");
const QString FilmsReleasedWindow = QStringLiteral("frmFilmsReleased");

} // namespace

// The window becomes the parent, so this object is destroyed with it. The controls are copied as
// pointers, but the section is held by reference and must outlive every click.
ResultEntryExtras::ResultEntryExtras(
    QDialog *window, const ResultEntryControls &controls, const SectionState &section)
    : QObject(window)
    , m_window(window)
    , m_controls(controls)
    , m_section(section)
{
    setObjectName(QStringLiteral("resultEntryExtras"));
    m_versions = new ResultVersionsPanel(window, controls);
    m_previous = new ResultPreviousPanel(window, controls);
    m_supplies = new ResultSuppliesPanel(window);
    ResultHints::Targets hinted;
    hinted.admDiagnosis = controls.admDiagnosis;
    hinted.surgical = controls.surgical;
    hinted.areas = { controls.entry, controls.header };
    hinted.text = controls.interpretation;
    m_hints = new ResultHints::Watcher(window, hinted);

    // The order of appending to m_bar is the left-to-right order in the window's bar. The draft
    // history and films buttons are left out because placeButtons puts them in the lower row.
    m_bar << m_versions->cmdView();
    m_viewImages = button("cmdViewImages", "PACS", &ResultEntryExtras::cmdViewImages_Click);
    m_bar << m_viewImages;
    m_bar << button("cmdPreviousresult", "Prev Results", &ResultEntryExtras::cmdPreviousresult_Click);
    m_draftHistory = button("cmdDraftHistory", "Draft History", &ResultEntryExtras::cmdDraftHistory_Click);
    m_films = button("cmdFilms", "Films Used", &ResultEntryExtras::cmdFilms_Click);
    m_filmsReleased
        = button("cmdFilmsReleased", "Films Released", &ResultEntryExtras::cmdFilmsReleased_Click);
    // Nothing shows or enables the options button: its panel is reached by no control.
    m_cmdOptions = button("cmdOptions", "Show Options", &ResultEntryExtras::cmdOptions_Click);
    m_cmdOptions->setEnabled(false);
    m_cmdOptions->hide();
    m_bar << m_cmdOptions;

    m_options = new QFrame(window);
    m_options->setObjectName(QStringLiteral("pctOptions"));
    m_options->setFrameShape(QFrame::Box);
    m_options->setAutoFillBackground(true);
    auto *o = new QHBoxLayout(m_options);
    o->addWidget(new QLabel(QStringLiteral("Options"), m_options));
    auto *supplies = new QPushButton(QStringLiteral("Supplies"), m_options);
    supplies->setObjectName(QStringLiteral("cmdSupplies"));
    connect(supplies, &QPushButton::clicked, this, &ResultEntryExtras::cmdSupplies_Click);
    o->addWidget(supplies);
    auto *details = new QPushButton(QStringLiteral("Other Details"), m_options);
    details->setObjectName(QStringLiteral("cmdResultDetails"));
    details->setEnabled(false);
    o->addWidget(details);
    auto *close = new QPushButton(QStringLiteral("Close"), m_options);
    close->setObjectName(QStringLiteral("imgCloseOptions"));
    connect(close, &QPushButton::clicked, this, &ResultEntryExtras::imgCloseOptions_Click);
    o->addWidget(close);
    // The frame belongs to no layout of the window, so it takes its size here. cmdOptions_Click
    // relies on that width and height to position it.
    m_options->adjustSize();
    m_options->hide();

    m_fraOptions = new QFrame(window);
    m_fraOptions->setObjectName(QStringLiteral("fraOptions"));
    auto *older = new QHBoxLayout(m_fraOptions);
    m_cmdPrevious = new QPushButton(QStringLiteral("Prev. Interpretation"), m_fraOptions);
    m_cmdPrevious->setObjectName(QStringLiteral("cmdPrevious"));
    // Push buttons in a QDialog are auto-default, so without this the Enter key could trigger the
    // button.
    m_cmdPrevious->setAutoDefault(false);
    connect(m_cmdPrevious, &QPushButton::clicked, this, &ResultEntryExtras::cmdPrevious_Click);
    older->addWidget(m_cmdPrevious);
    m_fraOptions->hide();

    m_fraPrevious = new QGroupBox(QStringLiteral("Previous Interpretation"), window);
    m_fraPrevious->setObjectName(QStringLiteral("fraPrevious"));
    m_fraPrevious->setAutoFillBackground(true);
    auto *p = new QVBoxLayout(m_fraPrevious);
    // Nothing fills the frame yet: it stays empty rather than show a placeholder.
    auto *preInterpret = new QTextEdit(m_fraPrevious);
    preInterpret->setObjectName(QStringLiteral("txtPreInterpret"));
    preInterpret->setReadOnly(true);
    p->addWidget(preInterpret);
    // The position and size are given in twips, 1440 to the inch. At 96 dpi that is 15 to a pixel,
    // which makes the frame 600 by 200 pixels at (6, 38).
    m_fraPrevious->setGeometry(
        Vb::TwipsToPixels(90), Vb::TwipsToPixels(570), Vb::TwipsToPixels(9000), Vb::TwipsToPixels(3000));
    m_fraPrevious->hide();
}

// Creates a button owned by the window and runs its handler through inSection, so the command acts
// under this window's section. A button connected directly to its handler would skip that step.
// Using this object as the connection's context drops the connection when the object is destroyed.
QPushButton *ResultEntryExtras::button(
    const char *name, const char *caption, void (ResultEntryExtras::*handler)())
{
    auto *b = new QPushButton(QLatin1String(caption), m_window);
    b->setObjectName(QLatin1String(name));
    connect(b, &QPushButton::clicked, this, inSection(m_section, [this, handler] { (this->*handler)(); }));
    return b;
}

void ResultEntryExtras::placeButtons(QBoxLayout *bar, int before, QBoxLayout *lower)
{
    // The position advances with each button to keep the order of m_bar: with `before` at 3, the
    // four buttons land at 3, 4, 5 and 6. A fixed position would reverse them.
    for (QPushButton *b : std::as_const(m_bar))
        bar->insertWidget(before++, b);
    for (QPushButton *b : { m_draftHistory, m_filmsReleased, m_films })
        lower->addWidget(b);
}

// The request is stored first because study and postSupplies read it later. The panels get their
// request, department and section before their lists are loaded. An exception from a later step
// leaves the new request and any button states already set in place.
void ResultEntryExtras::load(const Request &request)
{
    m_request = request;
    const Globals &g = G();
    m_versions->setRequest(request.requestNum, request.sectionForm);
    m_versions->cmdView()->setText(QStringLiteral("Show Versions"));
    m_previous->setDepartment(request.revenueId);
    m_supplies->setSectionForm(request.sectionForm);
    m_draftHistory->setEnabled(g.gDraftHistory);
    m_viewImages->setEnabled(g.gPacsEnabled);
    // The films windows record what they are given; without them the buttons stay disabled.
    m_films->setVisible(g.gShowFilmsReleased);
    m_filmsReleased->setVisible(g.gShowFilmsReleased);
    // Visibility follows the setting, while enabling depends on the window existing. For the
    // section form "ULTRA", Films Used is disabled even when its window exists, but Films Released
    // is unaffected. The comparison is case-sensitive.
    m_films->setEnabled(Windows::exists(FilmsUsedWindow) && request.sectionForm != QLatin1String("ULTRA"));
    m_filmsReleased->setEnabled(Windows::exists(FilmsReleasedWindow));
    m_hints->attach();
    m_versions->LoadVersionList();
    m_supplies->InitSuppliesGrid();
    m_supplies->LoadExamSupplies(request.examCode, request.revenueId, QStringLiteral("S"));
}

// The exam code is the one given to load, but the patient's numbers are read from the controls
// now, so they must still show the same request. Keep the returned list for markPosted.
QList<ResultSupplies::Posting> ResultEntryExtras::postSupplies(const QString &refNum)
{
    return m_supplies->supplies().PostSuppliesToStockCard(refNum, m_request.examCode,
        m_controls.hospitalNo->text(), m_controls.admNo->text(), m_controls.roomNo->text());
}

// Call this only after the caller's transaction has succeeded; after a rollback, skip it so that
// the supplies are not marked. The refresh brings the panel in line with the new marks.
void ResultEntryExtras::markPosted(const QList<ResultSupplies::Posting> &posted)
{
    m_supplies->supplies().markPosted(posted);
    m_supplies->refresh();
}

void ResultEntryExtras::cmdDraftHistory_Click()
{
    // The trailing space in "Draft " is part of the value passed to the window.
    Windows::showModal(QStringLiteral("frmResultHistory"),
        { { QStringLiteral("HospNum"), m_controls.hospNo->text() },
            { QStringLiteral("PatientName"), m_controls.patientName->text() },
            { QStringLiteral("DraftVerified"), QStringLiteral("Draft ") },
            { QStringLiteral("Requestnum"), m_controls.transNo->text() } },
        m_window);
}

void ResultEntryExtras::cmdPreviousresult_Click()
{
    showPreviousResults(m_controls.hospNo->text(), m_controls.patientName->text());
}

void ResultEntryExtras::showPreviousResults(const QString &hospNum, const QString &patientName)
{
    static QPointer<QWidget> viewer;
    // The pointer is shared by all result windows and becomes null when the viewer is destroyed,
    // so a destroyed viewer is never reused. Only the hospital number decides a match; a different
    // patient name with the same number just brings the existing viewer forward.
    if (viewer && viewer->property("HospNum").toString() == hospNum) {
        WindowFit::bringToFront(viewer);
        return;
    }
    // Another patient's results are never shown under this one's: the viewer is made anew.
    delete viewer.data();
    viewer = Windows::show(QStringLiteral("frmPrevious"),
        { { QStringLiteral("HospNum"), hospNum }, { QStringLiteral("PatientName"), patientName } });
}

// Both opening and unloading images use this description, so they name the same study as long as
// the controls have not changed in between. The request number comes from transNum and the
// hospital number from hospitalNo, not from transNo and hospNo, which the history commands use.
ImageArchive::StudyRequest ResultEntryExtras::study() const
{
    ImageArchive::StudyRequest study;
    study.requestNum = m_controls.transNum->text();
    study.revenueId = m_request.revenueId;
    study.hospNum = m_controls.hospitalNo->text();
    study.birthDate = m_controls.birth->text();
    study.patientName = m_controls.patientName->text();
    study.radiologistName = m_controls.radio->text();
    return study;
}

// The log entry is written only when showImages neither throws nor refuses the address. Both
// failures end in a message to the user and leave no entry.
void ResultEntryExtras::cmdViewImages_Click()
{
    ImageArchive::Outcome outcome;
    try {
        outcome = ImageArchive::showImages(CurrentConnection(), G().gPACSProvider, study(),
            m_controls.transNo->text(), G().gCurrentUser.get());
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::OKOnly);
        return;
    }
    if (outcome == ImageArchive::Outcome::Refused) {
        Ui::MsgBox(
            QStringLiteral("The image archive gave an address that is not a web address (http or https). "
                           "It was not opened."),
            Ui::Critical);
        return;
    }
    clsFunction::Update_LogFile(G().gLogUserCode,
        ImageArchive::openedRemark(m_controls.hospitalNo->text(), m_controls.transNo->text()));
}

void ResultEntryExtras::unloadImages()
{
    // The button's enabled state stands for the archive setting applied by load. Qt also reports a
    // button as disabled while its window is disabled, so calling this then would skip the
    // unloading.
    if (!m_viewImages->isEnabled() || !ImageArchive::unloadsAtClosing(G().gAutoClosePacs))
        return;
    ImageArchive::unloadImages(CurrentConnection(), G().gPACSProvider, study());
}

void ResultEntryExtras::cmdFilms_Click()
{
    FilmAdjustOrWaste = 2;
    AdjustFilms();
    m_fraOptions->hide();
}

void ResultEntryExtras::AdjustFilms()
{
    // Films Used: the films window records the films used and spoiled of the request itself.
    const QString request = m_controls.transNo->text();
    // Without a request number there is nothing to record films against, so no window opens.
    if (request.isEmpty())
        return;
    Windows::showModal(FilmsUsedWindow, { { QStringLiteral("Requestnum"), request } }, m_window);
}

void ResultEntryExtras::cmdFilmsReleased_Click()
{
    Windows::showModal(
        FilmsReleasedWindow, { { QStringLiteral("Requestnum"), m_controls.transNo->text() } }, m_window);
    m_fraOptions->hide();
}

void ResultEntryExtras::cmdOptions_Click()
{
    QPushButton *options = m_cmdOptions;
    // isHidden tells whether the frame itself was hidden, regardless of whether the window is on
    // screen.
    if (!m_options->isHidden()) {
        m_options->hide();
        options->setText(QStringLiteral("Show Options"));
        return;
    }
    // Places the frame just above the button, 10 pixels from the window's right edge. In a window
    // 800 wide, a frame 300 wide starts at 490; in one 250 wide the result would be negative, so
    // it is held at 0.
    m_options->move(qMax(0, m_window->width() - m_options->width() - 10),
        qMax(0, options->mapTo(m_window, QPoint()).y() - m_options->height()));
    m_options->show();
    m_options->raise();
    options->setText(QStringLiteral("Hide Options"));
}

void ResultEntryExtras::imgCloseOptions_Click()
{
    m_options->hide();
    // The caption has to change along with the frame, as in cmdOptions_Click, or the button would
    // offer to hide a frame that is already closed.
    m_cmdOptions->setText(QStringLiteral("Show Options"));
}

void ResultEntryExtras::hideOlderOptions()
{
    m_fraOptions->hide();
}

void ResultEntryExtras::cmdPrevious_Click()
{
    // Passing the hidden state to setVisible toggles the frame. It lies outside the window's
    // layouts, so it is raised to appear above the controls it overlaps.
    m_fraPrevious->setVisible(m_fraPrevious->isHidden());
    if (!m_fraPrevious->isHidden())
        m_fraPrevious->raise();
}

void ResultEntryExtras::cmdSupplies_Click()
{
    m_supplies->cmdSupplies_Click();
}
