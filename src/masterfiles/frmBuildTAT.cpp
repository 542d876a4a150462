/*
 * Runs a dialog that shows and stores the result times of one exam. PickExam settles the exam and
 * showTargets loads its times; cmdSave_Click checks the four time boxes, asks for authorisation
 * where required, saves, and resets the form for the next exam. Times stay text all the way from
 * the boxes into TatTargets, so an empty box and a "0" remain different values. A RadError from
 * the search, the reading or the saving is shown, and the window stays open.
 */
#include "frmBuildTAT.h"

#include "ActivityLog.h"
#include "Authorisation.h"
#include "ColorScheme.h"
#include "Components.h"
#include "Departments.h"
#include "Globals.h"
#include "KeyFilters.h"
#include "RadError.h"
#include "TatTargets.h"
#include "Ui.h"
#include "Vb.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

namespace {
QLabel *caption(const QString &text)
{
    auto *l = new QLabel(text);
    // By default a QLabel guesses the format and may render text that looks like markup as rich
    // text.
    l->setTextFormat(Qt::PlainText);
    return l;
}
} // namespace

frmBuildTAT::frmBuildTAT(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBuildTAT"));
    // CustomizeWindowHint drops the default title bar hints, so the close button has to be asked
    // for by name.
    setWindowFlags(
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);

    m_band = new QWidget;
    m_band->setObjectName(QStringLiteral("shpBand"));
    // A plain child widget paints no background of its own; without this the band colour set in
    // Form_Load could stay invisible.
    m_band->setAutoFillBackground(true);
    m_title = caption(QStringLiteral("Build File - Radiology Turn Around Time"));
    m_title->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    (new QHBoxLayout(m_band))->addWidget(m_title);

    m_examId = new QLineEdit;
    m_examId->setObjectName(QStringLiteral("txtExamID"));
    auto *search = new QPushButton(QStringLiteral("..."));
    search->setObjectName(QStringLiteral("cmdSearch"));
    // Keeps Enter in a text box from also clicking this button as the dialog's default.
    search->setAutoDefault(false);
    m_exam = new QLineEdit;
    m_exam->setObjectName(QStringLiteral("txtExam"));
    m_exam->setReadOnly(true);
    auto *exam = new QGridLayout;
    exam->addWidget(caption(QStringLiteral("Exam Code")), 0, 0);
    exam->addWidget(m_examId, 0, 1);
    exam->addWidget(search, 0, 2);
    exam->addWidget(caption(QStringLiteral("Examination")), 1, 0);
    exam->addWidget(m_exam, 1, 1, 1, 2);

    // A length of 0 sets no limit, so hours can run past 99. Minutes take two characters, which
    // lets 99 through but not 100.
    m_outHours = timeBox("txtOutHours", 0);
    m_outMinutes = timeBox("txtOutMinutes", 2);
    m_inHours = timeBox("txtInHours", 0);
    m_inMinutes = timeBox("txtInMinutes", 2);
    m_uncomplicated = caption(QStringLiteral("Uncomplicated"));
    m_uncomplicated->setObjectName(QStringLiteral("lblUncomplicated"));
    auto *times = new QGridLayout;
    times->addWidget(caption(QStringLiteral("Result Availabilty")), 0, 0, 1, 3);
    times->addWidget(caption(QStringLiteral("Hours")), 1, 1, Qt::AlignHCenter);
    times->addWidget(caption(QStringLiteral("Minutes")), 1, 2, Qt::AlignHCenter);
    times->addWidget(m_uncomplicated, 2, 0);
    times->addWidget(m_outHours, 2, 1);
    times->addWidget(m_outMinutes, 2, 2);
    times->addWidget(caption(QStringLiteral("Complicated")), 3, 0);
    times->addWidget(m_inHours, 3, 1);
    times->addWidget(m_inMinutes, 3, 2);

    m_active = new QCheckBox(QStringLiteral("Active"));
    m_active->setObjectName(QStringLiteral("chkStatus"));
    m_active->setChecked(true);
    auto *save = new QPushButton(QStringLiteral("Save"));
    save->setObjectName(QStringLiteral("cmdSave"));
    save->setAutoDefault(false);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_active);
    bottom->addStretch();
    bottom->addWidget(save);

    auto *main = new QVBoxLayout(this);
    main->addWidget(m_band);
    main->addLayout(exam);
    main->addLayout(times);
    main->addLayout(bottom);

    connect(search, &QPushButton::clicked, this, &frmBuildTAT::PickExam);
    connect(m_examId, &QLineEdit::returnPressed, this, &frmBuildTAT::PickExam);
    connect(save, &QPushButton::clicked, this, &frmBuildTAT::cmdSave_Click);
}

QLineEdit *frmBuildTAT::timeBox(const char *name, int maxLength)
{
    auto *box = new QLineEdit;
    box->setObjectName(QLatin1String(name));
    box->setAlignment(Qt::AlignCenter);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    // Digits and Backspace only; Enter moves on as Tab does.
    KeyInSetFilter::install(box, ModFunc::DigitChars(), true);
    connect(box, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    return box;
}

void frmBuildTAT::Form_Load()
{
    // With colour schemes off, the widgets keep their default colours.
    if (!ColorScheme::enabled())
        return;
    const ColorScheme scheme = ColorScheme::stored();
    ColorScheme::paintBackground(this, scheme.back);
    ColorScheme::paintBackground(m_band, scheme.band);
    ColorScheme::paintText(m_uncomplicated, scheme.other);
}

void frmBuildTAT::PickExam()
{
    const Globals &g = G();
    try {
        // A search that finds nothing leaves m_picked alone, so the boxes return to the exam
        // picked before and the typed code is replaced.
        if (const auto found
            = SectionExamSearch::pick(g.gCodeSearch.get(), g.gSectionForm, g.gRevenueID, m_examId->text()))
            m_picked = *found;
        m_examId->setText(m_picked.code);
        m_exam->setText(m_picked.name);
        // Has to follow the two assignments, because it reads the targets by the text in m_examId.
        showTargets();
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
    }
}

void frmBuildTAT::showTargets()
{
    const auto targets = TatTargets::read(CurrentConnection(), m_examId->text(), G().gRevenueID);
    // An exam without stored targets shows 0 in all four boxes, so the times of the exam shown
    // before do not linger.
    const TatTargets shown = targets.value_or(
        TatTargets { QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0") });
    m_inHours->setText(shown.inHours);
    m_inMinutes->setText(shown.inMinutes);
    m_outHours->setText(shown.outHours);
    m_outMinutes->setText(shown.outMinutes);
}

void frmBuildTAT::cmdSave_Click()
{
    if (m_examId->text().isEmpty()) {
        Ui::MsgBox(QStringLiteral("No Data to be saved!"), Ui::OKOnly);
        return;
    }
    // Typed times hold digits only; a pasted one that is no count is refused before anything is
    // written. An empty box is kept empty.
    for (QLineEdit *box : { m_outHours, m_outMinutes, m_inHours, m_inMinutes }) {
        // An empty text skips the check; any other has to be a whole number from 0 to 2147483647.
        // The first box that fails gets the focus, and those after it are not looked at.
        const QString bad = box->text().isEmpty()
            ? QString()
            : Vb::WholeNumberRefusal(box->text(), 0, std::numeric_limits<int>::max());
        if (!bad.isEmpty()) {
            Ui::MsgBox(bad, Ui::Exclamation);
            box->setFocus();
            return;
        }
    }
    Globals &g = G();
    // Comes after the check of the times, so a wrong entry is turned back before anyone is asked
    // to authorise it.
    if (g.gLoginIDRequired && !ModFunc::AdminAuthorize())
        return;
    // Filled by position in the struct's order, complicated before uncomplicated. The four times
    // are all QString, so swapped arguments would compile and store times under the wrong heading.
    const TatTargets targets { m_inHours->text(), m_inMinutes->text(), m_outHours->text(),
        m_outMinutes->text(), m_active->isChecked() };
    try {
        targets.save(CurrentConnection(), g.gRevenueID, m_examId->text(), ActivityLog::ActingEmployee(),
            g.gSectionForm);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
        // After a failure everything typed stays in the boxes, so the save can be tried again.
        return;
    }
    Ui::MsgBox(QStringLiteral("Record has been successfully saved. Press OK to continue."), Ui::OKOnly);
    // Reached only after a successful save. The times go back to 0 and the exam is cleared, while
    // the active mark keeps its state for the next exam.
    for (QLineEdit *box : { m_inHours, m_inMinutes, m_outHours, m_outMinutes })
        box->setText(QStringLiteral("0"));
    m_examId->clear();
    m_exam->clear();
    m_examId->setFocus();
}
