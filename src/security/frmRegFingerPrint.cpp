/*
 * Registers one finger of an employee. Form_Load opens the reader and creates the enrolment
 * object, so it must run before the buttons are used. The enrolment's signals drive the pictures,
 * dots and texts, with m_count as the shared index of the sample awaited, and the finished
 * template waits in m_template. cmdSave_Click stores it only after the code, the finger, the
 * administrator where required, the template and the employee's own password have been checked, in
 * that order. It then starts the next enrolment.
 */
#include "frmRegFingerPrint.h"

#include "Authorisation.h"
#include "CurrentUser.h"
#include "FingerprintReader.h"
#include "Fingerprints.h"
#include "Globals.h"
#include "RadError.h"
#include "Ui.h"
#include "frmDeletePassword.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The order must match fingerCodes, because a caption's position becomes its button's id and that
// id picks the code. Position 6 is "Right Index" here and "RI" there.
const QStringList FingerCaptions { QStringLiteral("Left Thumb"), QStringLiteral("Left Index"),
    QStringLiteral("Left Middle"), QStringLiteral("Left Ring"), QStringLiteral("Left Pinkie"),
    QStringLiteral("Right Thumb"), QStringLiteral("Right Index"), QStringLiteral("Right Middle"),
    QStringLiteral("Right Ring"), QStringLiteral("Right Pinkie") };

// Indexed by the quality number that op_SampleQuality receives, so the order of these texts is
// part of their meaning.
const QStringList QualityTexts { QStringLiteral("Good"), QStringLiteral("No quality info"),
    QStringLiteral("Too light"), QStringLiteral("Too dark"), QStringLiteral("Too noisy"),
    QStringLiteral("Low contrast"), QStringLiteral("Not enough features"),
    QStringLiteral("No central region") };

// Turns auto-default off, so that Enter in the code box or the user grid does not also press a
// button of the dialog.
QPushButton *fingerprintButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// Sets both text roles, since styles differ in the one they use for a button's caption. The
// palette is copied, changed and set back, which leaves its other colours alone.
void paintCaption(QRadioButton *option, const QColor &colour)
{
    QPalette p = option->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::ButtonText, colour);
    option->setPalette(p);
}

} // namespace

// The codes under which fingers are stored, left hand at 0 to 4 and right hand at 5 to 9. The list
// is a local static, built on the first call, so the returned reference stays valid.
const QStringList &frmRegFingerPrint::fingerCodes()
{
    static const QStringList codes { QStringLiteral("LT"), QStringLiteral("LI"), QStringLiteral("LM"),
        QStringLiteral("LR"), QStringLiteral("LP"), QStringLiteral("RT"), QStringLiteral("RI"),
        QStringLiteral("RM"), QStringLiteral("RR"), QStringLiteral("RP") };
    return codes;
}

// Builds the widgets and connects the buttons. The reader and the enrolment object come later, in
// Form_Load.
frmRegFingerPrint::frmRegFingerPrint(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRegFingerPrint"));
    setWindowTitle(QStringLiteral("Finger Print Scanning"));

    m_employee = new QGroupBox(QStringLiteral("Employee Information"), this);
    m_employee->setObjectName(QStringLiteral("fraEmployee"));
    m_radioId = new QLineEdit(m_employee);
    m_radioId->setObjectName(QStringLiteral("txtRadioID"));
    // Lets eventFilter turn Enter in this box into a search for users.
    m_radioId->installEventFilter(this);
    m_radio = new QLineEdit(m_employee);
    m_radio->setObjectName(QStringLiteral("txtRadio"));
    auto *pick = fingerprintButton(m_employee, "cmdRadio", QStringLiteral("..."));
    connect(pick, &QPushButton::clicked, this, &frmRegFingerPrint::cmdRadio_Click);
    m_finger = new QLineEdit(m_employee);
    m_finger->setObjectName(QStringLiteral("txtFinger"));
    // Read-only, so the box holds either nothing or a code set by optFinger_Click. cmdSave_Click
    // relies on this when it stores the text as the finger.
    m_finger->setReadOnly(true);
    auto *employeeGrid = new QGridLayout(m_employee);
    employeeGrid->addWidget(new QLabel(QStringLiteral("Radiologist"), m_employee), 0, 0);
    employeeGrid->addWidget(m_radioId, 0, 1);
    employeeGrid->addWidget(pick, 0, 2);
    employeeGrid->addWidget(m_radio, 0, 3, 1, 2);
    employeeGrid->addWidget(new QLabel(QStringLiteral("Fingers :"), m_employee), 1, 0);
    auto *group = new QButtonGroup(this);
    for (int i = 0; i < FingerCaptions.size(); ++i) {
        auto *option = new QRadioButton(FingerCaptions.at(i), m_employee);
        option->setObjectName(QStringLiteral("optFinger%1").arg(i));
        // The loop index becomes the button's id, which idClicked later hands to optFinger_Click.
        group->addButton(option, i);
        m_fingers.append(option);
        // Sets the hands side by side, five rows each. Index 7, "Right Middle", goes to row 2 + 7
        // % 5 = 4 and column 1 + 7 / 5 = 2.
        employeeGrid->addWidget(option, 2 + i % 5, 1 + i / 5);
    }
    connect(group, &QButtonGroup::idClicked, this, &frmRegFingerPrint::optFinger_Click);
    employeeGrid->addWidget(m_finger, 2, 3);

    m_users = new QGroupBox(this);
    m_users->setObjectName(QStringLiteral("fmeUsers"));
    m_grid = new QTableWidget(0, 4, m_users);
    m_grid->setObjectName(QStringLiteral("grdUsers"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->installEventFilter(this);
    // The signal also carries the column, which the lambda leaves out: a double click anywhere in
    // the row picks that user.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row) { grdUsers_DblClick(row); });
    (new QVBoxLayout(m_users))->addWidget(m_grid);
    // The list takes up room only while a user is being picked; cmdRadio_Click shows it and
    // grdUsers_DblClick hides it.
    m_users->hide();

    auto *samples = new QGridLayout;
    // One picture and one dot for each sample the enrolment needs. Both lists are indexed by
    // m_count, so they must keep the same length and order.
    for (int i = 0; i < FingerprintEnrolment::SamplesNeeded; ++i) {
        auto *picture = new QLabel(this);
        picture->setObjectName(QStringLiteral("picSample%1").arg(i));
        picture->setFixedSize(80, 100);
        picture->setFrameShape(QFrame::Box);
        auto *dot = new QLabel(QStringLiteral("\u25CF"), this);
        dot->setObjectName(QStringLiteral("dot%1").arg(i));
        dot->setAlignment(Qt::AlignCenter);
        samples->addWidget(picture, 0, i);
        samples->addWidget(dot, 1, i);
        m_pictures.append(picture);
        m_dots.append(dot);
    }

    // Makes an empty, named label for the status area; the handlers fill in the text later.
    auto label = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    m_messages = label("lblMessages");
    m_events = label("lblEvents");
    m_quality = label("lblQuality");
    m_templateId = label("lblTemplateID");
    auto *status = new QGridLayout;
    status->addWidget(m_messages, 0, 0, 1, 2);
    status->addWidget(new QLabel(QStringLiteral("Events :"), this), 1, 0);
    status->addWidget(m_events, 1, 1);
    status->addWidget(new QLabel(QStringLiteral("Quality :"), this), 2, 0);
    status->addWidget(m_quality, 2, 1);
    status->addWidget(new QLabel(QStringLiteral("Template ID :"), this), 3, 0);
    status->addWidget(m_templateId, 3, 1);

    auto *buttons = new QHBoxLayout;
    auto *newButton = fingerprintButton(this, "cmdNew", QStringLiteral("New"));
    auto *save = fingerprintButton(this, "cmdSave", QStringLiteral("Save"));
    auto *exit = fingerprintButton(this, "cmdExit", QStringLiteral("Exit"));
    connect(newButton, &QPushButton::clicked, this, &frmRegFingerPrint::cmdNew_Click);
    connect(save, &QPushButton::clicked, this, &frmRegFingerPrint::cmdSave_Click);
    connect(exit, &QPushButton::clicked, this, &frmRegFingerPrint::cmdExit_Click);
    buttons->addStretch();
    buttons->addWidget(newButton);
    buttons->addWidget(save);
    buttons->addWidget(exit);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_employee);
    layout->addWidget(m_users);
    layout->addLayout(samples);
    layout->addLayout(status);
    layout->addLayout(buttons);
}

frmRegFingerPrint::~frmRegFingerPrint() = default;

void frmRegFingerPrint::Form_Load()
{
    // The top left corner of the screen, clear of the desktop's own bars.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().topLeft());
    // No sample has been taken yet, so the first one goes to picture 0.
    m_count = 0;
    m_reader = FingerprintReader::open();
    // The window is the parent and deletes the enrolment object. That object is given a plain
    // pointer to the reader, so m_reader must not be replaced while the enrolment is in use.
    m_op = new FingerprintEnrolment(m_reader.get(), this);
    connect(m_op, &FingerprintEnrolment::SampleReady, this, &frmRegFingerPrint::op_SampleReady);
    connect(m_op, &FingerprintEnrolment::SampleQuality, this, &frmRegFingerPrint::op_SampleQuality);
    connect(m_op, &FingerprintEnrolment::Done, this, &frmRegFingerPrint::op_Done);
    m_events->setText(m_reader ? QStringLiteral("Device connected") : QStringLiteral("Device disconnected"));
    // Nothing is picked before an enrolment starts.
    m_employee->setEnabled(false);
    m_messages->setText(QStringLiteral("Click New to register a finger."));
}

void frmRegFingerPrint::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the simulated reader has a panel to show. The cast gives null for any other reader and
    // for none, and m_panelShown keeps later showings from placing the panel again.
    if (auto *simulated = qobject_cast<SimulatedFingerprintReader *>(m_reader.get());
        simulated && !m_panelShown) {
        m_panelShown = true;
        Ui::placeBeside(simulated->showPanel(this), this);
    }
}

// Empties the pictures and hides all dots. A visible dot marks the sample awaited, so a caller
// that starts an enrolment must show the first one itself.
void frmRegFingerPrint::clearSamples()
{
    for (QLabel *picture : m_pictures)
        picture->clear();
    for (QLabel *dot : m_dots)
        dot->hide();
}

// Starts a fresh enrolment, from the button or after a successful save. The employee's code and
// name are left in place, so several fingers of one person can be registered in a row.
void frmRegFingerPrint::cmdNew_Click()
{
    m_employee->setEnabled(true);
    m_count = 0;
    clearSamples();
    // Must follow clearSamples, which has just hidden this dot along with the others.
    m_dots.at(0)->show();
    m_op->Start();
    m_messages->setText(QStringLiteral("Put your finger on the sensor"));
    m_quality->clear();
    m_templateId->clear();
    m_events->clear();
    m_finger->clear();
    for (QRadioButton *option : m_fingers) {
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
}

// Lists the users for the typed code and marks the fingers already registered under it. It runs
// from the button and from Enter in the code box.
void frmRegFingerPrint::cmdRadio_Click()
{
    m_users->show();
    try {
        const Rows rows
            = G().gCurrentUser->SQLConnection().callProc(QStringLiteral("RADIOLOGY..spRadio_SearcRadioUsers"),
                { G().gListedRevenueID.trimmed(), m_radioId->text() });
        // When nothing is found, the grid keeps the rows of the previous search.
        if (!rows.isEmpty()) {
            // clear removes the header texts as well as the cells, so the headings have to be set
            // again below.
            m_grid->clear();
            // One column more than the query returns: column 0 stays blank and result column 0
            // goes to grid column 1. grdUsers_DblClick therefore reads the code from column 1 and
            // the name from column 2.
            m_grid->setColumnCount(int(rows.columns().size()) + 1);
            m_grid->setHorizontalHeaderLabels({ QStringLiteral(" "), QStringLiteral("Employee Code"),
                QStringLiteral("Employee Name"), QStringLiteral("Position") });
            m_grid->setRowCount(rows.count());
            for (int r = 0; r < rows.count(); ++r) {
                for (int col = 0; col < rows.columns().size(); ++col)
                    m_grid->setItem(r, col + 1, new QTableWidgetItem(rows.text(r, col)));
            }
        }
        m_grid->setEnabled(true);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
    }
    m_employee->setEnabled(true);
    // Runs even when the user search failed, since it depends only on the code in the box and
    // makes its own query.
    MarkRegisteredFingers();
}

// Takes the chosen user's code and name into the employee boxes and closes the list.
void frmRegFingerPrint::grdUsers_DblClick(int row)
{
    // With no current row, Enter in the grid passes -1, which is ignored here. A row without a
    // code cell is ignored too, while a missing name only leaves the name box empty.
    if (row < 0 || row >= m_grid->rowCount() || !m_grid->item(row, 1))
        return;
    m_radioId->setText(m_grid->item(row, 1)->text());
    m_radio->setText(m_grid->item(row, 2) ? m_grid->item(row, 2)->text() : QString());
    m_users->hide();
}

// Shows in red the fingers that already have a print under the code in the box.
void frmRegFingerPrint::MarkRegisteredFingers()
{
    // All captions go back to the normal colour first; otherwise the marks of the employee looked
    // up before would remain. If the query then fails, no finger is marked.
    for (QRadioButton *option : m_fingers)
        paintCaption(option, palette().color(QPalette::ButtonText));
    try {
        const auto enrolled
            = Fingerprints::ofEmployee(G().gCurrentUser->SQLConnection(), m_radioId->text().trimmed());
        for (const Fingerprints::Enrolled &e : enrolled) {
            // A stored finger code that is not in the list gives -1 and is passed over.
            const qsizetype index = fingerCodes().indexOf(e.finger);
            if (index >= 0)
                paintCaption(m_fingers.at(index), Qt::red);
        }
    } catch (const RadError &) {
        Ui::MsgBox(QStringLiteral("There was a problem while retrieving registered finger. Please contact IT "
                                  "department for details."),
            Ui::Critical);
    }
}

void frmRegFingerPrint::optFinger_Click(int index)
{
    // value gives an empty string for an index outside the list, where at would stop the program
    // in a debug build.
    m_finger->setText(fingerCodes().value(index));
}

// Draws the sample in the picture for the current position. m_count is not advanced here but in
// op_SampleQuality, so after a poor sample the next one is drawn over it.
void frmRegFingerPrint::op_SampleReady(const QByteArray &sample)
{
    // value gives null once m_count has passed the last picture, and the sample is then not drawn.
    QLabel *picture = m_pictures.value(m_count);
    if (picture)
        picture->setPixmap(QPixmap::fromImage(FingerprintReader::picture(sample, picture->size())));
    m_events->setText(QStringLiteral("Sample ready"));
}

// Shows the quality and moves on to the next sample when it was good.
void frmRegFingerPrint::op_SampleQuality(int quality)
{
    // A number without a text leaves the previous quality on display.
    if (quality >= 0 && quality < QualityTexts.size())
        m_quality->setText(QualityTexts.at(quality));
    // Only a good sample counts. At m_count 0 it hides dot 0, raises the count to 1 and shows dot
    // 1; after the last sample no dot is shown. The upper limit keeps m_dots.at within the list if
    // further good samples arrive.
    if (quality == FingerprintReader::Good && m_count < FingerprintEnrolment::SamplesNeeded) {
        m_dots.at(m_count)->hide();
        ++m_count;
        if (m_count < FingerprintEnrolment::SamplesNeeded)
            m_dots.at(m_count)->show();
    }
    m_events->setText(QStringLiteral("Sample quality"));
}

// Keeps the finished template in memory and shows its id. Nothing reaches the database until
// cmdSave_Click.
void frmRegFingerPrint::op_Done(const QByteArray &templ)
{
    m_events->setText(QStringLiteral("Done"));
    m_templateId->setText(FingerprintReader::instanceId(templ));
    m_template = templ;
}

// The employee whose code the finger goes under types the employee's own password.
bool frmRegFingerPrint::employeeProvedIdentity(const QString &code)
{
    // The dialog lives on the stack, so its result can still be read after the modal call has
    // returned.
    frmDeletePassword check(this);
    check.Form_Load();
    check.requireEmployee(code);
    check.lblRemarks()->setText(
        QStringLiteral("The employee must enter a password to register a fingerprint."));
    Ui::ShowModal(&check);
    // Both parts are needed: the password must have been accepted, and for this very code. Another
    // employee's valid password does not pass.
    return check.OKProceed && check.VerifyID == code;
}

// Checks everything the record needs and stores it. The checks that need no other person come
// first, so nobody is asked for a password while the code or the finger is missing.
void frmRegFingerPrint::cmdSave_Click()
{
    const QString code = m_radioId->text().trimmed();
    if (code.isEmpty()) {
        Ui::MsgBox(QStringLiteral("Empnum is empty."), Ui::Critical);
        return;
    }
    if (m_finger->text().isEmpty()) {
        Ui::MsgBox(QStringLiteral("Please select finger to register."), Ui::Critical);
        return;
    }
    // The administrator is asked only when gLoginIDRequired is set; a refusal ends the save with
    // nothing written.
    if (G().gLoginIDRequired && !ModFunc::AdminAuthorize())
        return;
    // Without a finished template there is nothing to store, so the save ends before the employee
    // is asked for a password.
    if (m_template.isEmpty())
        return;
    if (!employeeProvedIdentity(code)) {
        Ui::MsgBox(QStringLiteral("The fingerprint was not saved: the employee's password was not given."),
            Ui::Critical);
        return;
    }
    try {
        // On an error m_template is kept, so Save can be pressed again without scanning the finger
        // anew.
        Fingerprints::save(G().gCurrentUser->SQLConnection(), code, m_finger->text(), m_template);
    } catch (const RadError &) {
        Ui::MsgBox(QStringLiteral(
                       "Problem encountered while saving data. Please contact IT department for details."),
            Ui::Critical);
        return;
    }
    // Cleared once stored, so that a second press of Save cannot write this print under another
    // finger or employee.
    m_template.clear();
    Ui::MsgBox(QStringLiteral("Finger Print successfully saved!"), Ui::OKOnly);
    cmdNew_Click();
    // The code box still holds the employee, so the finger just saved now turns red.
    MarkRegisteredFingers();
}

void frmRegFingerPrint::cmdExit_Click()
{
    // m_op is created in Form_Load; the test lets Exit work on a window that was not loaded.
    if (m_op)
        m_op->Stop();
    m_messages->setText(QStringLiteral("Operation canceled"));
    m_quality->clear();
    m_count = 0;
    clearSamples();
    reject();
}

// Gives Enter a meaning in the code box, where it searches, and in the user grid, where it picks
// the current row.
bool frmRegFingerPrint::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_radioId)
                cmdRadio_Click();
            else if (watched == m_grid)
                grdUsers_DblClick(m_grid->currentRow());
            // Enter is used up in these two widgets, so it goes no further into their own
            // handling. All other keys, Escape included, take the normal path.
            return watched == m_radioId || watched == m_grid;
        }
    }
    return QDialog::eventFilter(watched, event);
}
