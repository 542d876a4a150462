/*
 * Runs a modal check of one finger against the fingers enrolled under the typed employee code.
 * Form_Load must run before the window is shown, because it opens the reader and connects its
 * samples to curdev_SampleAcquired. From there a sample passes through doVerifyFinger, which turns
 * it into a template, and VerifyFingerPrint, which compares that template with the enrolled ones
 * and sets m_accepted. Refused fingers and wrong access passwords share the counter m_failures.
 * Closing by accept or reject passes through done, which cuts the link to the reader.
 */
#include "frmFingerPrintScan.h"

#include "AccessPassword.h"
#include "CurrentUser.h"
#include "FingerprintReader.h"
#include "Fingerprints.h"
#include "Globals.h"
#include "RadError.h"
#include "Ui.h"
#include "UserAction.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QVBoxLayout>

namespace {
// Written only when a finger is accepted, so after a refused showing it still holds the earlier
// code. Read it together with OkFingerPrint.
QString lastVerifier;
}

// Builds the widgets only; the reader is opened later, in Form_Load.
frmFingerPrintScan::frmFingerPrintScan(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFingerPrintScan"));
    setWindowTitle(QStringLiteral("Finger Print Verification"));
    setWindowFlags(
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_events = new QLabel(
        QStringLiteral("Input your Employee Code then Scan your Finger Print to verify the result."), this);
    m_events->setObjectName(QStringLiteral("lblEvents"));
    m_events->setAlignment(Qt::AlignCenter);
    m_events->setWordWrap(true);
    m_events->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; "
                                           "background-color: palette(tool-tip-base); }"));
    m_userId = new QLineEdit(this);
    m_userId->setObjectName(QStringLiteral("txtUserID"));
    m_userId->setFont(QFont(QStringLiteral("Tahoma"), 11, QFont::Bold));
    m_userId->setAlignment(Qt::AlignCenter);
    // The filter lets eventFilter see Enter and Escape before the box or the dialog acts on them.
    m_userId->installEventFilter(this);
    // The access password never shows on the screen.
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->installEventFilter(this);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("picSample"));
    // curdev_SampleAcquired asks for the finger's picture in this size, so changing it here
    // changes the drawn image too.
    m_picture->setFixedSize(96, 120);
    m_picture->setFrameShape(QFrame::Box);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Employee Code"), m_userId);
    form->addRow(QStringLiteral("Access Password"), m_password);
    auto *row = new QHBoxLayout;
    row->addLayout(form, 1);
    row->addWidget(m_picture);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_events);
    layout->addLayout(row);
}

// Defined here rather than in the header because the unique_ptr needs the complete
// FingerprintReader type to delete it.
frmFingerPrintScan::~frmFingerPrintScan() = default;

QString frmFingerPrintScan::Verifier()
{
    return lastVerifier;
}

void frmFingerPrintScan::Form_Load()
{
    m_accepted = false;
    m_failures = 0;
    // The order matters: SubscribeFP connects to the reader that OpenFP has just put in m_curdev.
    OpenFP();
    SubscribeFP();
}

void frmFingerPrintScan::OpenFP()
{
    try {
        // When open throws, the assignment does not happen and m_curdev keeps its former value,
        // which is null on the first load.
        m_curdev = FingerprintReader::open();
    } catch (const RadError &e) {
        m_events->setText(e.description());
    }
}

void frmFingerPrintScan::SubscribeFP()
{
    // The window still opens without a reader; the access password and Escape remain as ways to
    // close it.
    if (!m_curdev) {
        m_events->setText(QStringLiteral("Device disconnected. Check connection."));
        return;
    }
    connect(
        m_curdev.get(), &FingerprintReader::SampleAcquired, this, &frmFingerPrintScan::curdev_SampleAcquired);
}

void frmFingerPrintScan::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The cast gives null for a null reader or one of another kind, so the panel appears only with
    // the simulated reader. m_panelShown keeps a second showing from placing it again.
    if (auto *simulated = qobject_cast<SimulatedFingerprintReader *>(m_curdev.get());
        simulated && !m_panelShown) {
        m_panelShown = true;
        Ui::placeBeside(simulated->showPanel(this), this);
    }
    m_userId->setFocus();
    // Offers the current user's own code as a start; it can be overtyped before the finger is
    // scanned.
    if (G().gCurrentUser)
        m_userId->setText(G().gCurrentUser->employeecode());
}

// A closed window takes no further finger.
void frmFingerPrintScan::done(int result)
{
    if (m_curdev)
        disconnect(m_curdev.get(), nullptr, this, nullptr);
    // accept and reject both end here, so the disconnection above covers each of them.
    QDialog::done(result);
}

// Takes one sample from the reader through to the decision. The checks for a missing code and an
// empty sample come before m_busy is set, so their early returns cannot leave the window deaf to
// later samples.
void frmFingerPrintScan::curdev_SampleAcquired(const QByteArray &pRawSample)
{
    // A sample that arrives during a comparison is not taken.
    if (m_busy)
        return;
    if (m_userId->text().trimmed().isEmpty()) {
        m_events->setText(QStringLiteral("Please input first the Doctor Code then scan fingerprint."));
        return;
    }
    if (pRawSample.isEmpty()) {
        m_events->setText(QStringLiteral("No raw sample available"));
        return;
    }
    // Set for the whole comparison and cleared right after it; a return added between the two
    // would block every later sample.
    m_busy = true;
    m_sample = pRawSample;
    if (FingerprintReader::features(m_sample).isEmpty())
        m_events->setText(QStringLiteral("Raw Sample Convert failed"));
    else
        m_picture->setPixmap(QPixmap::fromImage(FingerprintReader::picture(m_sample, m_picture->size())));
    doVerifyFinger();
    m_busy = false;
    // Acceptance is acted on only here, after the comparison has finished. The verifier's code is
    // stored before accept, so that it is in place when the modal call returns.
    if (m_accepted) {
        lastVerifier = m_userId->text();
        accept();
    }
}

// Extracts the features from the stored sample and hands over to VerifyFingerPrint. The raw sample
// is dropped as soon as the features are out.
void frmFingerPrintScan::doVerifyFinger()
{
    const QByteArray features = FingerprintReader::features(m_sample);
    m_sample.clear();
    if (features.isEmpty())
        m_events->setText(QStringLiteral("No sample available"));
    else
        m_template = features;
    VerifyFingerPrint();
}

// Decides the result and shows it in m_events. m_accepted is reset first, so that only a match
// found in this run can set it.
void frmFingerPrintScan::VerifyFingerPrint()
{
    m_accepted = false;
    QList<Fingerprints::Enrolled> enrolled;
    try {
        // The code is trimmed for the lookup, so " 1001 " finds the same fingers as "1001".
        enrolled = Fingerprints::ofEmployee(G().gCurrentUser->SQLConnection(), m_userId->text().trimmed());
    } catch (const RadError &) {
        m_events->setText(QStringLiteral("No registered fingerprint found"));
        return;
    }
    if (enrolled.isEmpty()) {
        m_events->setText(QStringLiteral("No registered fingerprint found!"));
        return;
    }
    if (m_template.isEmpty()) {
        m_events->setText(QStringLiteral("No verification template available"));
        return;
    }
    // One matching finger is enough. With three enrolled fingers and a match on the second, the
    // first pass writes the refusal text, the second overwrites it with the acceptance and
    // returns, and the third is not compared.
    for (const Fingerprints::Enrolled &finger : enrolled) {
        if (finger.templ.isEmpty()) {
            m_events->setText(QStringLiteral("No registration template available"));
            return;
        }
        if (FingerprintReader::matches(finger.templ, m_template)) {
            m_accepted = true;
            m_events->setText(QStringLiteral("Fingerprint Accepted."));
            return;
        }
        m_events->setText(
            QStringLiteral("Cannot continue to process your request. FINGERPRINT NOT ACCEPTED."));
    }
    // Reached only when all enrolled templates were compared without a match. The early returns
    // above do not use up a try.
    refused();
}

void frmFingerPrintScan::refused()
{
    // The increment comes before the test: with MaxTries at 3, the first and second refusals leave
    // the window open and the third closes it.
    if (++m_failures >= MaxTries)
        reject();
}

// Enter moves on to the password box instead of starting a check, since only a finger on the
// reader does that.
void frmFingerPrintScan::txtUserID_KeyPress(int key)
{
    if (key == Qt::Key_Escape)
        reject();
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        m_password->setFocus();
}

// The institution's access password closes the window without a verification.
void frmFingerPrintScan::txtPassword_KeyPress(int key)
{
    if (key == Qt::Key_Escape) {
        reject();
        return;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    const SqlConnection &c = G().gCurrentUser->SQLConnection();
    // With no institution found, Enter neither clears the box nor counts as a try.
    if (!AccessPassword::institutionExists(c))
        return;
    const QString typed = m_password->text();
    // Emptied before the comparison, so the typed password does not stay in the box whatever the
    // outcome.
    m_password->clear();
    if (AccessPassword::matches(c, typed)) {
        // Closes with reject, so m_accepted stays false and the caller sees no verified finger.
        reject();
        return;
    }
    Ui::MsgBox(QStringLiteral("Invalid Password."), Ui::OKOnly);
    // Counts together with refused fingers: two refused fingers and one wrong password reach the
    // limit of three.
    refused();
}

// Passes key presses in the two boxes to their handlers.
bool frmFingerPrintScan::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // These keys stop here. Passed on, Escape or Enter would also reach the dialog's own key
        // handling. Other keys continue, so typing works as usual.
        const bool handled = key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == m_userId)
            txtUserID_KeyPress(key);
        else if (watched == m_password)
            UserAction::run([this, key] { txtPassword_KeyPress(key); });
        if (handled)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
