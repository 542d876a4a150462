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
#include "RichText.h"
#include "Ui.h"
#include "Vb.h"
#include "Windows.h"

#include <QBoxLayout>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

const QString FilmsUsedWindow = QStringLiteral("frmFilmInventory");
const QString FilmsReleasedWindow = QStringLiteral("frmFilmsReleased");

} // namespace

ResultEntryExtras::ResultEntryExtras(QDialog *window)
    : QObject(window)
    , m_window(window)
{
    setObjectName(QStringLiteral("resultEntryExtras"));
    m_versions = new ResultVersionsPanel(window);
    m_previous = new ResultPreviousPanel(window);
    m_supplies = new ResultSuppliesPanel(window);
    m_hints = new ResultHints::Watcher(window);

    m_bar << m_versions->cmdView();
    m_bar << button("cmdViewImages", "PACS", &ResultEntryExtras::cmdViewImages_Click);
    m_bar << button("cmdPreviousresult", "Prev Results", &ResultEntryExtras::cmdPreviousresult_Click);
    m_bar << button("cmdDraftHistory", "Draft History", &ResultEntryExtras::cmdDraftHistory_Click);
    m_bar << button("cmdFilms", "Films Used", &ResultEntryExtras::cmdFilms_Click);
    m_bar << button("cmdFilmsReleased", "Films Released", &ResultEntryExtras::cmdFilmsReleased_Click);
    // Nothing shows or enables the options button: its panel is reached by no control.
    QPushButton *options = button("cmdOptions", "Show Options", &ResultEntryExtras::cmdOptions_Click);
    options->setEnabled(false);
    options->hide();
    m_bar << options;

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
    m_options->adjustSize();
    m_options->hide();

    m_fraOptions = new QFrame(window);
    m_fraOptions->setObjectName(QStringLiteral("fraOptions"));
    auto *older = new QHBoxLayout(m_fraOptions);
    auto *previous = new QPushButton(QStringLiteral("Prev. Interpretation"), m_fraOptions);
    previous->setObjectName(QStringLiteral("cmdPrevious"));
    previous->setAutoDefault(false);
    connect(previous, &QPushButton::clicked, this, &ResultEntryExtras::cmdPrevious_Click);
    older->addWidget(previous);
    m_fraOptions->hide();

    m_fraPrevious = new QGroupBox(QStringLiteral("Previous Interpretation"), window);
    m_fraPrevious->setObjectName(QStringLiteral("fraPrevious"));
    m_fraPrevious->setAutoFillBackground(true);
    auto *p = new QVBoxLayout(m_fraPrevious);
    auto *text = new QTextEdit(m_fraPrevious);
    text->setObjectName(QStringLiteral("txtPreInterpret"));
    text->setReadOnly(true);
    p->addWidget(text);
    m_fraPrevious->setGeometry(
        Vb::TwipsToPixels(90), Vb::TwipsToPixels(570), Vb::TwipsToPixels(9000), Vb::TwipsToPixels(3000));
    m_fraPrevious->hide();
}

QPushButton *ResultEntryExtras::button(
    const char *name, const char *caption, void (ResultEntryExtras::*handler)())
{
    auto *b = new QPushButton(QLatin1String(caption), m_window);
    b->setObjectName(QLatin1String(name));
    connect(b, &QPushButton::clicked, this, handler);
    return b;
}

void ResultEntryExtras::placeButtons(QBoxLayout *bar, int before)
{
    for (QPushButton *b : std::as_const(m_bar))
        bar->insertWidget(before++, b);
}

QString ResultEntryExtras::text(const char *name) const
{
    const QLineEdit *box = m_window->findChild<QLineEdit *>(QLatin1String(name));
    return box ? box->text() : QString();
}

void ResultEntryExtras::load(const Request &request)
{
    m_request = request;
    const Globals &g = G();
    m_versions->setRequest(request.requestNum, request.sectionForm);
    m_versions->cmdView()->setText(QStringLiteral("Show Versions"));
    m_previous->setDepartment(request.revenueId);
    m_supplies->setSectionForm(request.sectionForm);
    m_window->findChild<QPushButton *>(QStringLiteral("cmdDraftHistory"))->setEnabled(g.gDraftHistory);
    m_window->findChild<QPushButton *>(QStringLiteral("cmdViewImages"))->setEnabled(g.gPacsEnabled);
    // The films windows record what they are given; without them the buttons stay disabled.
    auto *films = m_window->findChild<QPushButton *>(QStringLiteral("cmdFilms"));
    auto *released = m_window->findChild<QPushButton *>(QStringLiteral("cmdFilmsReleased"));
    films->setVisible(g.gShowFilmsReleased);
    released->setVisible(g.gShowFilmsReleased);
    films->setEnabled(Windows::exists(FilmsUsedWindow) && request.sectionForm != QLatin1String("ULTRA"));
    released->setEnabled(Windows::exists(FilmsReleasedWindow));
    m_hints->attach();
    m_versions->LoadVersionList();
    m_supplies->InitSuppliesGrid();
    m_supplies->LoadExamSupplies(request.examCode, request.revenueId, QStringLiteral("S"));
}

QList<ResultSupplies::Posting> ResultEntryExtras::postSupplies(const QString &refNum)
{
    return m_supplies->supplies().PostSuppliesToStockCard(
        refNum, m_request.examCode, text("txtHospitalNo"), text("txtAdmNo"), text("txtRoomNo"));
}

void ResultEntryExtras::markPosted(const QList<ResultSupplies::Posting> &posted)
{
    m_supplies->supplies().markPosted(posted);
    m_supplies->refresh();
}

void ResultEntryExtras::cmdDraftHistory_Click()
{
    Windows::showModal(QStringLiteral("frmResultHistory"),
        { { QStringLiteral("HospNum"), text("txtHospNo") },
            { QStringLiteral("PatientName"), text("txtPatientName") },
            { QStringLiteral("DraftVerified"), QStringLiteral("Draft ") },
            { QStringLiteral("Requestnum"), text("txtTransNo") } },
        m_window);
}

void ResultEntryExtras::cmdPreviousresult_Click()
{
    Windows::show(QStringLiteral("frmPrevious"),
        { { QStringLiteral("HospNum"), text("txtHospNo") },
            { QStringLiteral("PatientName"), text("txtPatientName") } },
        m_window);
}

ImageArchive::StudyRequest ResultEntryExtras::study() const
{
    ImageArchive::StudyRequest study;
    study.requestNum = text("txtTransNum");
    study.revenueId = m_request.revenueId;
    study.hospNum = text("txtHospitalNo");
    study.birthDate = text("txtBirth");
    study.patientName = text("txtPatientName");
    study.radiologistName = text("txtRadio");
    return study;
}

void ResultEntryExtras::cmdViewImages_Click()
{
    ImageArchive::Outcome outcome;
    try {
        outcome = ImageArchive::showImages(
            CurrentConnection(), G().gPACSProvider, study(), text("txtTransNo"), G().gCurrentUser.get());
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
    clsFunction::Update_LogFile(
        G().gLogUserCode, ImageArchive::openedRemark(text("txtHospitalNo"), text("txtTransNo")));
}

void ResultEntryExtras::unloadImages()
{
    auto *pacs = m_window->findChild<QPushButton *>(QStringLiteral("cmdViewImages"));
    if (!pacs->isEnabled() || !ImageArchive::unloadsAtClosing(G().gAutoClosePacs))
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
    const QString request = text("txtTransNo");
    if (request.isEmpty())
        return;
    Windows::showModal(FilmsUsedWindow, { { QStringLiteral("Requestnum"), request } }, m_window);
}

void ResultEntryExtras::cmdFilmsReleased_Click()
{
    Windows::showModal(
        FilmsReleasedWindow, { { QStringLiteral("Requestnum"), text("txtTransNo") } }, m_window);
    m_fraOptions->hide();
}

void ResultEntryExtras::cmdOptions_Click()
{
    QPushButton *options = m_window->findChild<QPushButton *>(QStringLiteral("cmdOptions"));
    if (!m_options->isHidden()) {
        m_options->hide();
        options->setText(QStringLiteral("Show Options"));
        return;
    }
    m_options->move(qMax(0, m_window->width() - m_options->width() - 10),
        qMax(0, options->mapTo(m_window, QPoint()).y() - m_options->height()));
    m_options->show();
    m_options->raise();
    options->setText(QStringLiteral("Hide Options"));
}

void ResultEntryExtras::imgCloseOptions_Click()
{
    m_options->hide();
    m_window->findChild<QPushButton *>(QStringLiteral("cmdOptions"))->setText(QStringLiteral("Show Options"));
}

void ResultEntryExtras::hideOlderOptions()
{
    m_fraOptions->hide();
}

void ResultEntryExtras::cmdPrevious_Click()
{
    m_fraPrevious->setVisible(m_fraPrevious->isHidden());
    if (!m_fraPrevious->isHidden())
        m_fraPrevious->raise();
}

void ResultEntryExtras::setPreviousInterpretation(const QString &rtf)
{
    RichText::load(
        *m_fraPrevious->findChild<QTextEdit *>(QStringLiteral("txtPreInterpret"))->document(), rtf);
}

void ResultEntryExtras::cmdSupplies_Click()
{
    m_supplies->cmdSupplies_Click();
}
