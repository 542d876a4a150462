/*
 * Builds and runs the dialog that records the handing over of one request's films. The constructor
 * lays out the widgets, then Form_Load, which relies on Requestnum being set beforehand, fills
 * them from the server's clock, the stored row and the current user. Save gathers the widgets into
 * a single FilmRecords::saveRelease call and sets Valid only when that call did not throw.
 * Accepting and rejecting both end in done, which writes the exit entry to the activity log.
 */
#include "frmFilmsReleased.h"

#include "ActivityLog.h"
#include "Authorisation.h"
#include "CurrentUser.h"
#include "Departments.h"
#include "FilmRecords.h"
#include "Globals.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"
#include "Windows.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <tuple>

namespace {
// Shared by cmdClose_Click and done, so both write the same wording to the log.
const QString ReleasedExit = QStringLiteral("Exit Film Released Form; ");

QLabel *releasedLabel(const char *name, const QString &text)
{
    // Plain text is forced because the labels later show names from the database, and a QLabel
    // left to detect the format could take text that looks like markup for rich text.
    auto *l = new QLabel(text);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    return l;
}

// Enter in the technologist's code box opens the pick list.
class ReleasedEnterFilter : public QObject
{
public:
    // The window is both the QObject parent, which deletes the filter with the dialog, and the
    // target of the call, so m_window stays valid as long as the filter lives.
    ReleasedEnterFilter(frmFilmsReleased *window)
        : QObject(window)
        , m_window(window)
    {
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        // Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter, so both are
        // tested. Other keys return false and reach the box as usual.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        m_window->txtRadCode_KeyPress();
        // Returning true consumes the key press, so neither the line edit nor the dialog handles
        // the same Enter again.
        return true;
    }

private:
    frmFilmsReleased *m_window;
};
} // namespace

// Only builds the window: the labels keep their placeholder texts until Form_Load replaces them.
// The widgets are created without a parent and pass to the dialog or their group box through the
// layouts, which then see to their deletion.
frmFilmsReleased::frmFilmsReleased(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFilmsReleased"));
    setWindowTitle(QStringLiteral("Film Inventory "));
    m_band = PickList::makeBand(QStringLiteral("Films Released"));
    auto *body = new QVBoxLayout(this);
    body->addWidget(m_band.band);

    auto *patient = new QGroupBox(QStringLiteral("Patient Info"));
    auto *names = new QHBoxLayout(patient);
    names->addWidget(m_lblLastName = releasedLabel("lblLastName", QStringLiteral("LAST NAME")));
    names->addWidget(m_lblFirstName = releasedLabel("lblFirstName", QStringLiteral("FIRST NAME")));
    names->addWidget(m_lblMiddleName = releasedLabel("lblMiddleName", QStringLiteral("MIDDLE NAME")));
    body->addWidget(patient);

    auto *file = new QGroupBox(QStringLiteral("File Info"));
    auto *fileLayout = new QGridLayout(file);
    int column = 0;
    // Each entry pairs the address of a label member with its object name and caption. The loop
    // creates the label through that address and puts the caption in row 0 and the value in row 1
    // of the same column, so Hospital # lands in column 1.
    const std::tuple<QLabel **, const char *, const char *> numbers[]
        = { { &m_lblRequest, "lblRequest", "Request #" }, { &m_lblHospital, "lblHospital", "Hospital #" },
              { &m_lblAdmission, "lblAdmission", "Admission #" } };
    for (const auto &[label, name, caption] : numbers) {
        *label = releasedLabel(name, QStringLiteral("99999"));
        fileLayout->addWidget(new QLabel(QLatin1String(caption)), 0, column);
        fileLayout->addWidget(*label, 1, column++);
    }
    body->addWidget(file);

    auto *by = new QGroupBox(QStringLiteral("Released by"));
    auto *byLayout = new QGridLayout(by);
    m_radCode = new QLineEdit;
    m_radCode->setObjectName(QStringLiteral("txtRadCode"));
    m_radTech = releasedLabel("lblRadTech", QStringLiteral("Rad. Tech"));
    byLayout->addWidget(m_radCode, 0, 0);
    byLayout->addWidget(m_radTech, 0, 1);
    byLayout->addWidget(
        m_lblChargeSlip = releasedLabel("lblChargeSlip", QStringLiteral("99999")), 1, 0, 1, 2);
    body->addWidget(by);
    // RadTech follows the code box, not the name label beside it. The setText calls in Form_Load
    // also fire this signal, so RadTech is filled without any typing.
    connect(m_radCode, &QLineEdit::textChanged, this, [this](const QString &text) { RadTech = text; });
    m_radCode->installEventFilter(new ReleasedEnterFilter(this));

    auto *when = new QGroupBox(QStringLiteral("Films Released"));
    auto *whenLayout = new QHBoxLayout(when);
    m_date = new QDateEdit;
    m_date->setObjectName(QStringLiteral("dtFilmsDate"));
    m_date->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    m_date->setCalendarPopup(true);
    m_time = new QTimeEdit;
    m_time->setObjectName(QStringLiteral("dtFilmsTime"));
    m_time->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
    whenLayout->addWidget(m_date);
    whenLayout->addWidget(m_time);
    body->addWidget(when);

    auto *received = new QGroupBox(QStringLiteral("Received by"));
    m_receivedBy = new QLineEdit;
    m_receivedBy->setObjectName(QStringLiteral("txtReceivedBy"));
    (new QVBoxLayout(received))->addWidget(m_receivedBy);
    body->addWidget(received);

    auto *kind = new QGroupBox(QStringLiteral("Procedure Type"));
    auto *kindLayout = new QHBoxLayout(kind);
    m_filmOnly = new QCheckBox(QStringLiteral("Film Only"));
    m_filmOnly->setObjectName(QStringLiteral("chkFilmOnly"));
    m_resultOnly = new QCheckBox(QStringLiteral("Result Only"));
    m_resultOnly->setObjectName(QStringLiteral("chkResultOnly"));
    m_filmResult = new QCheckBox(QStringLiteral("Film and Result"));
    m_filmResult->setObjectName(QStringLiteral("chkFilmResult"));
    for (QCheckBox *box : { m_filmOnly, m_resultOnly, m_filmResult })
        kindLayout->addWidget(box);
    body->addWidget(kind);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_save = new QPushButton(QStringLiteral("&Save"));
    m_save->setObjectName(QStringLiteral("cmdSave"));
    // Without this, a push button in a QDialog is an auto-default button, and Enter in one of the
    // boxes could click it.
    m_save->setAutoDefault(false);
    auto *close = new QPushButton(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setAutoDefault(false);
    buttons->addWidget(m_save);
    buttons->addWidget(close);
    body->addLayout(buttons);
    connect(m_save, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(close, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

// Call after Requestnum is set and before the dialog is shown. The constructor does not call it.
void frmFilmsReleased::Form_Load()
{
    const Globals &g = G();
    PickList::applyColourScheme(this, m_band);
    clsFunction::Update_LogFile(g.gLogUserCode, QStringLiteral("Open Film Released Form; "));
    const QString employee = g.gCurrentUser ? g.gCurrentUser->employeecode() : QString();
    const QString employeeName = g.gCurrentUser ? g.gCurrentUser->employeename() : QString();
    // Declared outside the try block because an empty result, whether from a blank request number
    // or from no matching row, is handled after it.
    Rows r;
    try {
        const SqlConnection &c = CurrentConnection();
        // The date and time start from the server's clock, so a wrong workstation clock does not
        // reach the record. A stored release time replaces them further down.
        const QDateTime now = c.serverNow();
        m_date->setDate(now.date());
        m_time->setTime(now.time());
        if (!Requestnum.trimmed().isEmpty())
            r = c.callProc(QStringLiteral("RADIOLOGY..spRadio_LoadRequest_Waste"),
                { g.gSectionGType, Requestnum.trimmed() });
    } catch (const RadError &e) {
        // After a failed read the fields do not show what is stored, so Save is disabled to keep
        // them from overwriting it.
        m_save->setEnabled(false);
        Ui::MsgBox(e.description(), Ui::Critical);
        return;
    }
    // With nothing stored to show, the current employee is offered as the releasing person and the
    // server's date and time stay in place.
    if (r.isEmpty()) {
        m_radCode->setText(employee);
        m_radTech->setText(employeeName);
        return;
    }
    // Every section keeps its release the same way.
    m_lblHospital->setText(r.first(u"HospNum"));
    m_lblRequest->setText(r.first(u"Requestnum"));
    m_lblAdmission->setText(r.first(u"IdNum"));
    m_lblLastName->setText(r.first(u"LastName"));
    m_lblFirstName->setText(r.first(u"FirstName"));
    m_lblMiddleName->setText(r.first(u"MiddleName"));
    // An empty or unreadable stored value gives an invalid date, and the server's time set above
    // then stays.
    if (const QDateTime released = Vb::ParseIso(r.first(u"FilmsReleased")); released.isValid()) {
        m_date->setDate(released.date());
        m_time->setTime(released.time());
    }
    const QString code = r.first(u"filmsusercode");
    // A stored user code wins over the current employee, so reopening a release made by someone
    // else does not change who released it. The name below follows the same rule on its own field.
    m_radCode->setText(code.isEmpty() ? employee : code);
    const QString name = r.first(u"filmsuser");
    m_radTech->setText(name.isEmpty() ? employeeName : name);
    m_receivedBy->setText(Vb::FromBackQuote(r.first(u"FilmsReceivedBy")));
    // Only the exact text "1" ticks a box. An empty or any other value leaves it clear.
    m_filmOnly->setChecked(r.first(u"FilmOnly") == QLatin1String("1"));
    m_resultOnly->setChecked(r.first(u"ResultOnly") == QLatin1String("1"));
    m_filmResult->setChecked(r.first(u"FilmResult") == QLatin1String("1"));
    m_lblChargeSlip->setText(r.first(u"RefNum"));
    // A release once recorded keeps its date and time.
    const bool recorded = !m_receivedBy->text().isEmpty();
    // What counts as recorded is a receiver's name in the loaded row, not a stored date. This is
    // decided once at load, so typing a receiver afterwards does not lock the fields.
    m_date->setEnabled(!recorded);
    m_time->setEnabled(!recorded);
}

// Opens the technologist search as a modal window over this one, starting from the trimmed text of
// the code box.
void frmFilmsReleased::txtRadCode_KeyPress()
{
    Windows::showModal(QStringLiteral("frmSearchRadTech"),
        { { QStringLiteral("SearchText"), m_radCode->text().trimmed() } }, this);
}

void frmFilmsReleased::cmdSave_Click()
{
    const Globals &g = G();
    // Authorisation is asked for only when the program's settings require a login. A refusal
    // leaves the dialog open with its entries intact.
    if (g.gLoginIDRequired && !ModFunc::AdminAuthorize())
        return;
    // The C locale keeps the AM/PM marker the same whatever the workstation's language. A time of
    // 14:05:09 is sent as "02:05:09 PM" after the date.
    const QString releasedAt = Vb::FormatMDY(m_date->date()) + QLatin1Char(' ')
        + QLocale::c().toString(m_time->time(), QStringLiteral("hh:mm:ss AP"));
    try {
        FilmRecords::saveRelease(CurrentConnection(),
            { g.gSectionGType, Requestnum.trimmed(), releasedAt, m_radCode->text(), m_receivedBy->text(),
                m_filmOnly->isChecked(), m_resultOnly->isChecked(), m_filmResult->isChecked() });
    } catch (const RadError &e) {
        // On a failure the dialog stays open and Valid is not set, so the user can try again
        // without retyping.
        Ui::MsgBox(e.description(), Ui::Critical);
        return;
    }
    // Set before accept, because the caller may read it as soon as the dialog has closed.
    Valid = true;
    clsFunction::Update_LogFile(g.gLogUserCode, QStringLiteral("Click Save and Exit Film Released Form; "));
    accept();
}

void frmFilmsReleased::cmdClose_Click()
{
    clsFunction::Update_LogFile(G().gLogUserCode, ReleasedExit);
    Valid = false;
    reject();
}

// Save, Close, Escape and the title bar's close button all come through here, so the exit is
// logged even when cmdClose_Click did not run.
void frmFilmsReleased::done(int result)
{
    clsFunction::Update_LogFile(G().gLogUserCode, ReleasedExit);
    QDialog::done(result);
}
