/*
 * Runs the file-number box and its three buttons for a host window. A number gets into the box by
 * typing, from the patient list or as a proposal from the department's counter, and m_proposal and
 * m_affixes remember the last proposal. Saving takes one of two paths: an unchanged proposal is
 * claimed from the counter, while any other number is first checked against other patients and
 * then stored. The handlers open a SectionScope before they use the current department, so the
 * numbers belong to the window's own section.
 */
#include "FileNumberFrame.h"

#include "Departments.h"
#include "Globals.h"
#include "PatientChecks.h"
#include "RadioSearch.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "UserAction.h"
#include "clsRadioSearch.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

FileNumberFrame::FileNumberFrame(const Options &options, std::function<Patient()> patient, QWidget *parent)
    : QGroupBox(QStringLiteral("File Number"), parent)
    , m_options(options)
    , m_patient(std::move(patient))
{
    auto *row = new QHBoxLayout(this);
    if (!options.boxLabel.isEmpty())
        row->addWidget(new QLabel(options.boxLabel, this));
    m_box = new QLineEdit(this);
    m_box->setObjectName(options.boxName);
    // The frame watches the box for loss of focus, which starts the check of a typed number.
    m_box->installEventFilter(this);
    row->addWidget(m_box, 1);
    const auto button = [&](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    m_pick = button(options.pickName, QStringLiteral("..."));
    m_new = button(options.newName, QStringLiteral("*New"));
    m_save = button(options.saveName, QStringLiteral("Save"));
    connect(
        m_pick, &QPushButton::clicked, this, UserAction::guarded(this, &FileNumberFrame::cmdFileNum_Click));
    connect(
        m_new, &QPushButton::clicked, this, UserAction::guarded(this, &FileNumberFrame::CmdNewFileNo_Click));
    connect(m_save, &QPushButton::clicked, this,
        UserAction::guarded(this, &FileNumberFrame::cmdSaveFileNum_Click));
}

QString FileNumberFrame::number() const
{
    return m_box->text();
}

void FileNumberFrame::setNumber(const QString &number)
{
    m_box->setText(number);
}

bool FileNumberFrame::holdsProposal() const
{
    // Editing the box ends the proposal without clearing m_proposal: with "A42" proposed, "A42 "
    // still matches after trimming but "A43" does not.
    return !m_proposal.isEmpty() && number().trimmed() == m_proposal;
}

SectionState FileNumberFrame::section() const
{
    return m_options.section ? *m_options.section : SectionState();
}

FileNumbers::Holder FileNumberFrame::holder() const
{
    const Patient p = m_patient();
    return { p.hospNum, p.lastName, p.firstName, p.middleName };
}

bool FileNumberFrame::eventFilter(QObject *watched, QEvent *event)
{
    // The check can show a message box, which moves the focus again. m_validating keeps such a
    // FocusOut from starting a second check inside the first.
    if (watched == m_box && event->type() == QEvent::FocusOut && m_options.checkTypedNumber && !m_validating)
        UserAction::run([this] { txtFileNumber_Validate(); });
    // The event is passed on and not consumed, since the line edit needs its own FocusOut
    // handling.
    return QGroupBox::eventFilter(watched, event);
}

void FileNumberFrame::cmdFileNum_Click()
{
    const SectionScope own(section());
    clsRadioSearch &search = gSearchFacade();
    search.setRevenueID(FileNumbers::lookupDepartment());
    // The listing may close without a choice, so both its result and the record are tested before
    // the number is taken.
    if (search.PatientListing(m_patient().lastName, RadioSearching::FileNum, true) && search.FileNum()) {
        setNumber(search.FileNum()->FileNum);
        m_box->setFocus();
    }
    // The shared search answers for the program's section again.
    search.setRevenueID(SectionState::program().revenueId());
}

// A number that another patient holds: the clerk takes a computer-generated one or none.
// False when the box was emptied.
bool FileNumberFrame::resolveClash()
{
    clsRadioSearch &search = gSearchFacade();
    const QString hospNum = m_patient().hospNum.trimmed();
    // Besides answering, this leaves the found record in the search object, and the clash question
    // below reads the holder from there. A number held by this same patient is no clash.
    const auto heldByOther = [&](QString number) {
        return search.FileNumFound(number) && search.FileNum() && search.FileNum()->HospNum != hospNum;
    };
    if (!heldByOther(number()))
        return true;
    if (Ui::MsgBox(FileNumbers::clashQuestion(*search.FileNum()), Ui::YesNo | Ui::Question) != Ui::Yes) {
        setNumber(QString());
        return false;
    }
    // The offered number must itself be free.
    QString offer
        = FileNumbers::controlProposal(FileNumbers::controlNumber(CurrentConnection(), G().gRevenueID));
    // Each pass moves on by one: if "0000000042" is held by another patient, "0000000043" is tried
    // next.
    for (int i = 0; i < 1000 && heldByOther(offer); ++i)
        offer = FileNumbers::controlProposal(offer);
    setNumber(offer);
    return true;
}

bool FileNumberFrame::txtFileNumber_Validate()
{
    if (number().isEmpty())
        return true;
    const SectionScope own(section());
    // Back to false also when the check fails on the database.
    const QScopedValueRollback validating(m_validating, true);
    const QString before = number();
    resolveClash();
    // The texts are compared because resolveClash also returns true when it has replaced the
    // number, and a replaced number must count as changed.
    return number() == before;
}

void FileNumberFrame::CmdNewFileNo_Click()
{
    const SectionScope own(section());
    const Globals &g = G();
    const auto counter = FileNumbers::readCounter(CurrentConnection(), g.gRevenueID);
    if (!counter) {
        // Without a counter there is nothing to propose. The old proposal is dropped too, so it
        // cannot match the box later.
        m_proposal.clear();
        setNumber(QString());
    } else {
        const Patient p = m_patient();
        const bool hmo = m_options.hmoSuffix && StoredProcs::IsHMOByClass(p.hmoRegistration);
        const bool charity
            = m_options.charitySuffix && StoredProcs::IsCharityPatient(p.charityRegistration.trimmed());
        // The affixes are kept with the proposal because a later claim sends them to the server,
        // which builds the number anew.
        m_affixes = { m_options.lead ? m_options.lead() : QString(),
            FileNumbers::suffixFor(hmo, g.gHMOFileNum, charity, g.gParvisaFileNum) };
        m_proposal = FileNumbers::nextNumber(*counter, m_affixes);
        setNumber(m_proposal);
    }
    ConfirmNewFileNumber();
}

void FileNumberFrame::ConfirmNewFileNumber()
{
    const SectionScope own(section());
    const QString text = number();
    // A number in the box, proposed or typed, needs no question. A single blank counts as empty
    // here.
    if (!text.isEmpty() && text != QLatin1String(" ")) {
        m_new->setEnabled(m_options.keepNewEnabled);
        m_save->setEnabled(true);
        return;
    }
    if (Ui::MsgBox(FileNumbers::generateQuestion(), Ui::YesNo | Ui::Question | 256 /* No the default */,
            QStringLiteral("Confirmation"))
        == Ui::Yes) {
        CmdNewFileNo_Click();
        m_new->setEnabled(false);
        m_save->setEnabled(true);
        m_box->setVisible(true);
        m_box->setFocus();
    } else {
        Ui::MsgBox(FileNumbers::cancelledText());
        m_new->setEnabled(true);
        m_save->setEnabled(true);
    }
}

std::optional<QString> FileNumberFrame::claimPending(const SqlConnection &c) const
{
    if (!holdsProposal())
        return std::nullopt;
    const SectionScope own(section());
    // The affixes are sent, not the number shown, so the stored number can differ from the
    // proposal if the counter has moved on since.
    return FileNumbers::claimNext(c, FileNumbers::lookupDepartment(), G().gRevenueID, m_affixes, holder());
}

void FileNumberFrame::cmdSaveFileNum_Click()
{
    // A box of blanks is no number either.
    if (number().trimmed().isEmpty()) {
        Ui::MsgBox(FileNumbers::noNumberText());
        return;
    }
    const SectionScope own(section());
    const SqlConnection &c = CurrentConnection();
    // An empty answer means that the box holds no unchanged proposal or that the department keeps
    // no counter. Both cases go on to the path for typed numbers.
    if (const auto claimed = claimPending(c)) {
        setNumber(*claimed);
    } else {
        // A typed or picked number: never one that another patient holds.
        if (!resolveClash())
            return;
        if (m_options.typedNumberAdvances)
            FileNumbers::storeAndAdvance(
                c, FileNumbers::lookupDepartment(), G().gRevenueID, number(), holder());
        else
            FileNumbers::store(c, FileNumbers::lookupDepartment(), number(), holder());
    }
    // Clearing the proposal keeps a second Save of the same box from claiming a further number.
    m_proposal.clear();
    Ui::MsgBox(FileNumbers::savedText());
}
