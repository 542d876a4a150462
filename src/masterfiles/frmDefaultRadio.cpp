/*
 * Shows the radiologist stored for the department in G().gRevenueID and lets the user replace it.
 * Form_Load fills the four boxes from the database; after that only the last name can be typed,
 * and leaving it for another field runs lookUp, which refills all four from the doctor search.
 * m_knownLastName keeps the name that came with the code on show, so cmdOk_Click can recognise a
 * typed name that was not looked up. Accepting and rejecting both end in done, which logs the
 * exit.
 */
#include "frmDefaultRadio.h"

#include "ActivityLog.h"
#include "Authorisation.h"
#include "CodeSearchForm.h"
#include "ColorScheme.h"
#include "Components.h"
#include "DefaultRadiologist.h"
#include "Departments.h"
#include "Globals.h"
#include "RadError.h"
#include "Ui.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString NameMismatch = QStringLiteral(
    "The last name does not belong to the doctor's code. Leave the Last Name box to look the doctor up.");
} // namespace

frmDefaultRadio::frmDefaultRadio(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDefaultRadio"));
    setWindowTitle(QStringLiteral("Default Radiologist"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);

    m_band = new QWidget;
    m_band->setObjectName(QStringLiteral("shpBand"));
    m_band->setAutoFillBackground(true);
    QPalette band = m_band->palette();
    band.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    m_band->setPalette(band);
    m_title = new QLabel(QStringLiteral("Default Radiologist"));
    m_title->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    QPalette white = m_title->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    m_title->setPalette(white);
    (new QHBoxLayout(m_band))->addWidget(m_title);

    // Code, first name and middle name are read-only, so they change only through a load or a
    // lookup and a code cannot be typed by hand.
    m_code = edit("txtCode", true);
    m_lastName = edit("txtSname", false);
    m_firstName = edit("txtFname", true);
    m_middleName = edit("txtMname", true);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Doctors Code"), m_code);
    form->addRow(QStringLiteral("Last Name"), m_lastName);
    form->addRow(QStringLiteral("First Name"), m_firstName);
    form->addRow(QStringLiteral("Middle Name"), m_middleName);

    m_save = new QPushButton(QStringLiteral("&Save"));
    m_save->setObjectName(QStringLiteral("cmdOk"));
    m_close = new QPushButton(QStringLiteral("&Close"));
    m_close->setObjectName(QStringLiteral("cmdClose"));
    // In a QDialog, Enter in a text box presses an auto-default button. With that off, Enter in
    // the last-name box only moves the focus and does not save.
    m_save->setAutoDefault(false);
    m_close->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);

    // The widgets were created without a parent; this layout, installed on the dialog, hands them
    // over to it, and the dialog deletes them.
    auto *main = new QVBoxLayout(this);
    main->addWidget(m_band);
    main->addLayout(form);
    main->addLayout(buttons);

    // Every typed letter is upper case; Enter moves on as Tab does.
    connect(m_lastName, &QLineEdit::textEdited, m_lastName, [this](const QString &text) {
        // setText puts the cursor at the end, so its place is kept for edits in the middle of a
        // name. setText does not emit textEdited, so this handler does not call itself.
        const int at = m_lastName->cursorPosition();
        m_lastName->setText(text.toUpper());
        m_lastName->setCursorPosition(at);
    });
    connect(m_lastName, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    m_lastName->installEventFilter(this);
    connect(m_save, &QPushButton::clicked, this, &frmDefaultRadio::cmdOk_Click);
    connect(m_close, &QPushButton::clicked, this, &frmDefaultRadio::cmdClose_Click);
}

QLineEdit *frmDefaultRadio::edit(const char *name, bool readOnly)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(readOnly);
    return e;
}

// Watches the last-name box without swallowing the event: the base class still gets it, so the box
// handles its own loss of focus. The focus widget read here is the one being entered; it is null
// when the focus goes to no widget of the application.
bool frmDefaultRadio::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lastName && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        QWidget *next = QApplication::focusWidget();
        // Only a move to another field of the window looks the doctor up; the buttons do not.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && next && next != m_save
            && next != m_close && isAncestorOf(next))
            txtSname_LostFocus();
    }
    return QDialog::eventFilter(watched, event);
}

bool frmDefaultRadio::Form_Load()
{
    if (ColorScheme::enabled()) {
        const ColorScheme scheme = ColorScheme::stored();
        ColorScheme::paintBackground(m_band, scheme.band);
        ColorScheme::paintText(m_title, scheme.other);
    }
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Open Default Radiologist form; "));
    try {
        if (const auto row = DefaultRadiologist::read(CurrentConnection(), G().gRevenueID)) {
            m_code->setText(row->code);
            m_lastName->setText(row->lastName);
            m_firstName->setText(row->firstName);
            m_middleName->setText(row->middleName);
        }
        // This is taken from the box and not from the row, so it also holds when the department
        // has no row yet.
        m_knownLastName = m_lastName->text();
        return true;
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
        return false;
    }
}

// The search leaves its result in the shared search object, from which all four boxes and
// m_knownLastName are set together. On every false return the boxes stay as they were.
bool frmDefaultRadio::lookUp()
{
    clsCodeSearch *search = G().gCodeSearch.get();
    if (!search || m_lastName->text().isEmpty())
        return false;
    try {
        if (!search->SearchListing(m_lastName->text(), CodeSearchMode::Doctors))
            return false;
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
        return false;
    }
    const DoctorRecord &d = search->DoctorRecord;
    m_code->setText(d.ResultCode);
    m_lastName->setText(d.LastName);
    m_firstName->setText(d.FirstName);
    m_middleName->setText(d.MiddleName);
    m_knownLastName = d.LastName;
    return true;
}

void frmDefaultRadio::txtSname_LostFocus()
{
    lookUp();
}

void frmDefaultRadio::cmdOk_Click()
{
    // A last name typed without the lookup would be stored under another doctor's code.
    if (m_lastName->text() != m_knownLastName && !lookUp()) {
        // With REYES loaded and REYE typed, the names differ and the search runs here. If it finds
        // a doctor, the same click goes on to save that doctor; if not, or if the box was emptied,
        // the save stops.
        Ui::MsgBox(NameMismatch, Ui::Information, Ui::appTitle());
        m_lastName->setFocus();
        return;
    }
    Globals &g = G();
    if (g.gLoginIDRequired && !ModFunc::AdminAuthorize())
        return;
    const DefaultRadiologist choice { m_code->text(), m_lastName->text(), m_firstName->text(),
        m_middleName->text() };
    // The dialog closes only after the save has returned. A RadError leaves it open with the boxes
    // unchanged, so the user can try again.
    try {
        choice.save(CurrentConnection(), g.gRevenueID, ActivityLog::ActingEmployee(), g.gSectionForm);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
        return;
    }
    clsFunction::Update_LogFile(g.gLogUserCode, QStringLiteral("Click Save; "));
    accept();
}

void frmDefaultRadio::cmdClose_Click()
{
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Close Default Radiologist form; "));
    reject();
}

void frmDefaultRadio::done(int result)
{
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Exit Default Radiologist form; "));
    QDialog::done(result);
}
