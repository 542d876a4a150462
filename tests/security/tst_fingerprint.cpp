/*
 * Exercises fingerprint enrolment and verification with a simulated reader, from the matching
 * functions up to the two windows that use them. A simulated sample is made from a finger name and
 * a touch number; several samples are enrolled into one template, and the features of a later
 * touch are matched against it. The window tests keep to one order: Form_Load(), then New or an
 * employee code, then touches on the reader that the window itself hands out, and last the save or
 * the verdict. Templates are stored per employee and finger, and enrolment asks for the employee's
 * password in a modal dialog that a responder answers.
 */
#include "TestDb.h"

#include "FingerprintReader.h"
#include "Fingerprints.h"
#include "Globals.h"
#include "Passwords.h"
#include "Settings.h"
#include "frmDeletePassword.h"
#include "frmFingerPrintScan.h"
#include "frmRegFingerPrint.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// Makes a template without a window. Touches are numbered from `firstTouch` upwards, so the
// default with four samples uses 0 to 3. The matching tests probe with higher numbers, so the
// probe is not one of the samples the template was made from.
QByteArray templateOf(const QString &finger, int firstTouch = 0)
{
    QList<QByteArray> samples;
    for (int i = 0; i < FingerprintEnrolment::SamplesNeeded; ++i)
        samples.append(SimulatedFingerprintReader::sample(finger, firstTouch + i));
    return FingerprintReader::enrol(samples);
}

// Looks for a label first and a line edit second. `name` must belong to one of the two in `w`,
// because the second lookup is used without a check.
QString text(QWidget &w, const char *name)
{
    if (auto *label = w.findChild<QLabel *>(QLatin1String(name)))
        return label->text();
    return w.findChild<QLineEdit *>(QLatin1String(name))->text();
}

// Gives null when the window has no reader or one of another kind, since qobject_cast passes null
// through and refuses other classes.
SimulatedFingerprintReader *simulated(FingerprintReader *reader)
{
    return qobject_cast<SimulatedFingerprintReader *>(reader);
}

} // namespace

class TestFingerprints : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void samplesMatchTheirOwnFingerOnly();
    void enrolmentNeedsFourGoodSamples();
    void newComesFirstAndTheReaderCoversNothing();
    void enrolAndSave();
    void savingAgainReplacesTheFinger();
    void saveNeedsTheEmployeesOwnPassword_data();
    void saveNeedsTheEmployeesOwnPassword();
    void saveRefusals();
    void verification_data();
    void verification();
    void verificationTryLimit();
    void readerPanelTouchesTheNamedFinger();
    void accessPasswordEscapeIsMasked();
    void noReader();

private:
    // Enrols `finger` of the person `identity` under `code` through the window, answering the
    // password check with `password`.
    QStringList enrolThroughWindow(
        const QString &code, int fingerIndex, const QString &identity, const QString &password);

    std::unique_ptr<TestDb> m_db;
    // Password dialogs answered by the responder of enrolThroughWindow(), counted so that a test
    // can tell that saving asked exactly once.
    int m_passwordChecks = 0;
    // The employee code each password dialog showed, or "<editable>" if the operator could have
    // changed it there.
    QStringList m_checkedCodes;
};

void TestFingerprints::init()
{
    m_db = std::make_unique<TestDb>();
    // The operator is TECH01 while RAD01 is the employee whose fingers get enrolled, so a check
    // made against the wrong account shows up.
    QVERIFY(m_db->logIn(QStringLiteral("TECH01")));
    G().gListedRevenueID = QStringLiteral("XR");
    m_db->recordMessages();
    // Qt Test runs all test functions on one object, so what an earlier test counted would
    // otherwise still be here.
    m_passwordChecks = 0;
    m_checkedCodes.clear();
}

void TestFingerprints::cleanup()
{
    Ui::setModalResponder({});
    m_db.reset();
}

void TestFingerprints::samplesMatchTheirOwnFingerOnly()
{
    const QByteArray templ = templateOf(QStringLiteral("RAD01/RI"));
    QVERIFY(!templ.isEmpty());
    // Twenty touches, 10 to 29. The two fingers that must not match differ from the enrolled one
    // in one part of the name each: the same person's other finger, then the same finger of
    // another person.
    for (int touch = 10; touch < 30; ++touch) {
        QVERIFY(FingerprintReader::matches(templ,
            FingerprintReader::features(
                SimulatedFingerprintReader::sample(QStringLiteral("RAD01/RI"), touch))));
        QVERIFY(!FingerprintReader::matches(templ,
            FingerprintReader::features(
                SimulatedFingerprintReader::sample(QStringLiteral("RAD01/LI"), touch))));
        QVERIFY(!FingerprintReader::matches(templ,
            FingerprintReader::features(
                SimulatedFingerprintReader::sample(QStringLiteral("TECH01/RI"), touch))));
    }
    // Malformed input has to end as a plain refusal: bytes that are no template match nothing, and
    // a sample that cannot be read has empty features.
    QVERIFY(!FingerprintReader::matches(QByteArray("not a template"), QByteArray(64, 'a')));
    QVERIFY(FingerprintReader::features(QByteArray("junk")).isEmpty());
}

void TestFingerprints::enrolmentNeedsFourGoodSamples()
{
    frmRegFingerPrint w;
    w.Form_Load();
    w.cmdNew_Click();
    auto *reader = simulated(w.reader());
    QVERIFY(reader);
    // Asks isHidden() and not isVisible(), because the window is never shown here and the children
    // of an unshown window do not count as visible. isHidden() tells whether the dot itself was
    // hidden.
    auto visibleDots = [&w] {
        QList<int> dots;
        for (int i = 0; i < 4; ++i) {
            if (!w.findChild<QLabel *>(QStringLiteral("dot%1").arg(i))->isHidden())
                dots.append(i);
        }
        return dots;
    };
    QCOMPARE(visibleDots(), QList<int> { 0 });
    // A touch of poor quality changes the quality text but uses up none of the four places, so the
    // count and the dot stay where they were.
    reader->touch(QStringLiteral("X"), 0, FingerprintReader::TooLight);
    QCOMPARE(text(w, "lblQuality"), QStringLiteral("Too light"));
    QCOMPARE(w.goodSamples(), 0);
    QCOMPARE(visibleDots(), QList<int> { 0 });
    for (int i = 1; i <= 3; ++i)
        reader->touch(QStringLiteral("X"), i);
    QCOMPARE(text(w, "lblQuality"), QStringLiteral("Good"));
    QCOMPARE(text(w, "lblEvents"), QStringLiteral("Sample quality"));
    QCOMPARE(w.goodSamples(), 3);
    // The visible dot has the number of good samples so far: dot 0 before the first, dot 3 after
    // three, and none once the fourth is in.
    QCOMPARE(visibleDots(), QList<int> { 3 });
    QVERIFY(text(w, "lblTemplateID").isEmpty());
    reader->touch(QStringLiteral("X"), 4);
    QCOMPARE(w.goodSamples(), 4);
    QCOMPARE(visibleDots(), QList<int>());
    QCOMPARE(text(w, "lblEvents"), QStringLiteral("Done"));
    // The template ID is filled only when the enrolment is complete; after three samples it was
    // still empty.
    QCOMPARE(text(w, "lblTemplateID").size(), 8);
}

void TestFingerprints::newComesFirstAndTheReaderCoversNothing()
{
    QWidget owner;
    owner.resize(300, 200);
    owner.show();
    frmRegFingerPrint w(&owner);
    w.Form_Load();
    auto *employee = w.findChild<QGroupBox *>(QStringLiteral("fraEmployee"));
    // The employee fields stay locked until New is clicked, so nobody can fill in a code before an
    // enrolment has begun.
    QVERIFY(!employee->isEnabled());
    QCOMPARE(text(w, "lblMessages"), QStringLiteral("Click New to register a finger."));

    w.show();
    auto *panel = w.findChild<QWidget *>(QStringLiteral("frmSimulatedReader"));
    QVERIFY(panel);
    // frameGeometry() includes the window borders, so overlapping title bars would fail too. Both
    // positions go into the message, because a bare failure would not show how the windows lay.
    QVERIFY2(!panel->frameGeometry().intersects(w.frameGeometry()),
        qPrintable(QStringLiteral("panel %1,%2 window %3,%4")
                       .arg(panel->x())
                       .arg(panel->y())
                       .arg(w.x())
                       .arg(w.y())));

    w.cmdNew_Click();
    QVERIFY(employee->isEnabled());
    QCOMPARE(text(w, "lblMessages"), QStringLiteral("Put your finger on the sensor"));
}

// Installs the responder first, because the password dialog opens inside cmdSave_Click(). The
// window then gets the steps in a user's order: New, code, finger, four touches, Save. The result
// is the codes of the finger buttons drawn in red afterwards, which is how the window marks
// enrolled fingers.
QStringList TestFingerprints::enrolThroughWindow(
    const QString &code, int fingerIndex, const QString &identity, const QString &password)
{
    Ui::setModalResponder([this, password](QDialog *dialog) {
        // A dialog of any other class is rejected and not counted, so it cannot pass for a
        // password check.
        auto *check = qobject_cast<frmDeletePassword *>(dialog);
        if (!check)
            return int(QDialog::Rejected);
        ++m_passwordChecks;
        dialog->show();
        auto *id = check->findChild<QLineEdit *>(QStringLiteral("txtUserID"));
        // Noted before the password goes in. A read-only box means the operator cannot swap in
        // another employee's code to get past the check.
        m_checkedCodes.append(id->isReadOnly() ? id->text() : QStringLiteral("<editable>"));
        check->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(password);
        check->cmdEnter_Click();
        return check->result();
    });
    frmRegFingerPrint w;
    w.Form_Load();
    w.cmdNew_Click();
    w.findChild<QLineEdit *>(QStringLiteral("txtRadioID"))->setText(code);
    w.findChild<QRadioButton *>(QStringLiteral("optFinger%1").arg(fingerIndex))->click();
    // The finger on the reader is independent of the code typed above. That lets a test lay
    // TECH01's finger on the sensor under RAD01's code.
    for (int i = 0; i < 4; ++i)
        simulated(w.reader())->touch(identity, i);
    w.cmdSave_Click();
    QStringList red;
    for (int i = 0; i < 10; ++i) {
        auto *option = w.findChild<QRadioButton *>(QStringLiteral("optFinger%1").arg(i));
        // The button number is also the position in fingerCodes(): button 0 is LT and button 6 is
        // RI.
        if (option->palette().color(QPalette::WindowText) == QColor(Qt::red))
            red.append(frmRegFingerPrint::fingerCodes().at(i));
    }
    return red;
}

void TestFingerprints::enrolAndSave()
{
    // The blanks around the code must be gone both in the password dialog and in the stored
    // record; each is compared with plain RAD01 below.
    const QStringList red
        = enrolThroughWindow(QStringLiteral(" RAD01 "), 6, QStringLiteral("RAD01/RI"), TestDb::password());
    QCOMPARE(m_passwordChecks, 1);
    QCOMPARE(m_checkedCodes, QStringList { QStringLiteral("RAD01") });
    QCOMPARE(m_db->messageTexts(), QStringList { QStringLiteral("Finger Print successfully saved!") });
    QCOMPARE(red, QStringList { QStringLiteral("RI") });
    const auto enrolled = Fingerprints::ofEmployee(m_db->connection(), QStringLiteral("RAD01"));
    QCOMPARE(enrolled.size(), 1);
    QCOMPARE(enrolled.first().finger, QStringLiteral("RI"));
    QVERIFY(FingerprintReader::matches(enrolled.first().templ,
        FingerprintReader::features(SimulatedFingerprintReader::sample(QStringLiteral("RAD01/RI"), 99))));
}

void TestFingerprints::savingAgainReplacesTheFinger()
{
    enrolThroughWindow(QStringLiteral("RAD01"), 6, QStringLiteral("first"), TestDb::password());
    enrolThroughWindow(QStringLiteral("RAD01"), 6, QStringLiteral("second"), TestDb::password());
    const auto enrolled = Fingerprints::ofEmployee(m_db->connection(), QStringLiteral("RAD01"));
    // An employee has one template per finger. The count shows that the second save added no row,
    // and the match shows that its template took the first one's place.
    QCOMPARE(enrolled.size(), 1);
    QVERIFY(FingerprintReader::matches(enrolled.first().templ,
        FingerprintReader::features(SimulatedFingerprintReader::sample(QStringLiteral("second"), 9))));
}

void TestFingerprints::saveNeedsTheEmployeesOwnPassword_data()
{
    QTest::addColumn<QString>("password");
    // The operator (TECH01) knows only the operator's own password.
    QTest::newRow("no password") << QString();
    QTest::newRow("wrong password") << "guess";
}

void TestFingerprints::saveNeedsTheEmployeesOwnPassword()
{
    QFETCH(QString, password);
    // The demo users share one password, so the operator's own one is told apart by its account.
    m_db->connection().execute(
        QStringLiteral("UPDATE PASSWORD.tbUserAccount SET PasswordHash = ? WHERE EmployeeID = 'RAD01'"),
        { Passwords::hash(QStringLiteral("radiologist-only")) });
    // Two tries for each data row: the row's password, then the operator's own. RAD01's hash was
    // changed above, so both must be refused. The finger offered is TECH01's, so a save that got
    // through would leave a template that lets the operator sign as the radiologist.
    for (const QString &typed : { password, TestDb::password() })
        enrolThroughWindow(QStringLiteral("RAD01"), 6, QStringLiteral("TECH01/RI"), typed);
    // The radiologist's own finger stays enrolled; the operator's is not.
    const auto enrolled = Fingerprints::ofEmployee(m_db->connection(), QStringLiteral("RAD01"));
    QCOMPARE(enrolled.size(), 1);
    const auto featuresOf = [](const char *finger) {
        return FingerprintReader::features(SimulatedFingerprintReader::sample(QLatin1String(finger), 7));
    };
    // The count above catches an added template; these two matches catch one that was overwritten
    // in place.
    QVERIFY(FingerprintReader::matches(enrolled.first().templ, featuresOf("RAD01/RI")));
    QVERIFY(!FingerprintReader::matches(enrolled.first().templ, featuresOf("TECH01/RI")));
    // Looks for the text with contains(), as the two tries leave more than one message behind.
    QVERIFY(m_db->messageTexts().contains(
        QStringLiteral("The fingerprint was not saved: the employee's password was not given.")));
    QVERIFY(!m_db->messageTexts().contains(QStringLiteral("Finger Print successfully saved!")));
}

void TestFingerprints::saveRefusals()
{
    // Each Save gets one step further: no code, then a code without a finger, then both without
    // samples. Only the first two give a message, so the list of two also shows that the third
    // stayed silent.
    frmRegFingerPrint w;
    w.Form_Load();
    w.cmdNew_Click();
    w.cmdSave_Click();
    w.findChild<QLineEdit *>(QStringLiteral("txtRadioID"))->setText(QStringLiteral("RAD01"));
    w.cmdSave_Click();
    w.findChild<QRadioButton *>(QStringLiteral("optFinger0"))->click();
    QCOMPARE(text(w, "txtFinger"), QStringLiteral("LT"));
    w.cmdSave_Click(); // no finished enrolment: nothing, silently
    QCOMPARE(m_db->messageTexts(),
        QStringList(
            { QStringLiteral("Empnum is empty."), QStringLiteral("Please select finger to register.") }));
    QCOMPARE(m_db->messages().first().style, int(Ui::Critical));
    QCOMPARE(m_passwordChecks, 0);
}

void TestFingerprints::verification_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("finger");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("status");
    const QString notAccepted
        = QStringLiteral("Cannot continue to process your request. FINGERPRINT NOT ACCEPTED.");
    // verification() stores LT as well as RI for RAD01, so a check that stopped at the LT template
    // would refuse this finger. The code also carries blanks that the lookup must ignore.
    QTest::newRow("second finger matches") << " RAD01 "
                                           << "RAD01/RI" << true << "Fingerprint Accepted.";
    QTest::newRow("another finger") << "RAD01"
                                    << "TECH01/RI" << false << notAccepted;
    // Having no template at all gives another status than a finger that fails to match the stored
    // ones.
    QTest::newRow("not enrolled") << "TECH01"
                                  << "TECH01/RI" << false << "No registered fingerprint found!";
    // In a WHERE clause pieced together from text, this entry would be true for every row and
    // reach RAD01's templates. Taken as a plain value it is a code that nobody has.
    QTest::newRow("injected code") << "x' OR '1'='1"
                                   << "RAD01/RI" << false << "No registered fingerprint found!";
    // A code of nothing but blanks counts as no code, and the window asks for one before it looks
    // at the finger.
    QTest::newRow("no code") << "  "
                             << "RAD01/RI" << false
                             << "Please input first the Doctor Code then scan fingerprint.";
}

void TestFingerprints::verification()
{
    QFETCH(QString, typed);
    QFETCH(QString, finger);
    QFETCH(bool, accepted);
    QFETCH(QString, status);
    Fingerprints::save(m_db->connection(), QStringLiteral("RAD01"), QStringLiteral("LT"),
        templateOf(QStringLiteral("RAD01/LT")));
    Fingerprints::save(m_db->connection(), QStringLiteral("RAD01"), QStringLiteral("RI"),
        templateOf(QStringLiteral("RAD01/RI")));
    QString shownCode;
    QString shownStatus;
    Ui::setModalResponder([&](QDialog *dialog) {
        dialog->show();
        // Read before the box is overwritten, to show that the window starts with the code of the
        // signed-in user.
        shownCode = text(*dialog, "txtUserID");
        dialog->findChild<QLineEdit *>(QStringLiteral("txtUserID"))->setText(typed);
        // One window is shown modally in this test, so the cast needs no check. The touch is
        // judged at once, which is why the status can be read on the next line.
        simulated(static_cast<frmFingerPrintScan *>(dialog)->reader())->touch(finger, 42);
        shownStatus = text(*dialog, "lblEvents");
        return dialog->result();
    });
    frmFingerPrintScan w;
    w.Form_Load();
    Ui::ShowModal(&w);
    QCOMPARE(shownCode, QStringLiteral("TECH01"));
    QCOMPARE(shownStatus, status);
    QCOMPARE(w.OkFingerPrint(), accepted);
    // A match closes the window, while a single refusal leaves it open for another try.
    QCOMPARE(w.isVisible(), !accepted);
    // Verifier() gives the code as it was typed: for the accepted row that is " RAD01 " with its
    // blanks, although the lookup did without them.
    if (accepted)
        QCOMPARE(frmFingerPrintScan::Verifier(), typed);
}

void TestFingerprints::verificationTryLimit()
{
    Fingerprints::save(m_db->connection(), QStringLiteral("RAD01"), QStringLiteral("RI"),
        templateOf(QStringLiteral("RAD01/RI")));
    frmFingerPrintScan w;
    w.Form_Load();
    w.show();
    w.findChild<QLineEdit *>(QStringLiteral("txtUserID"))->setText(QStringLiteral("RAD01"));
    // Fetched once and kept, because the last touch comes after the window has closed. The third
    // refusal in a row is the one that closes it.
    auto *reader = simulated(w.reader());
    reader->touch(QStringLiteral("intruder"), 1);
    reader->touch(QStringLiteral("intruder"), 2);
    QVERIFY(w.isVisible());
    reader->touch(QStringLiteral("intruder"), 3);
    QVERIFY(!w.isVisible());
    QVERIFY(!w.OkFingerPrint());
    // The closed window takes no further finger.
    reader->touch(QStringLiteral("RAD01/RI"), 4);
    QVERIFY(!w.OkFingerPrint());
}

void TestFingerprints::readerPanelTouchesTheNamedFinger()
{
    Fingerprints::save(m_db->connection(), QStringLiteral("RAD01"), QStringLiteral("RI"),
        templateOf(QStringLiteral("RAD01/RI")));
    frmFingerPrintScan w;
    w.Form_Load();
    w.show();
    w.findChild<QLineEdit *>(QStringLiteral("txtUserID"))->setText(QStringLiteral("RAD01"));
    auto *panel = w.findChild<QDialog *>(QStringLiteral("frmSimulatedReader"));
    QVERIFY(panel);
    // Form_Load() and show() together must make one panel; a second one would leave it open which
    // panel findChild() returned.
    QCOMPARE(w.findChildren<QDialog *>(QStringLiteral("frmSimulatedReader")).size(), 1);
    // Goes through the panel's own box and button and not through touch(), so the path from the
    // typed finger name to the verdict is covered.
    panel->findChild<QLineEdit *>(QStringLiteral("txtSimulatedFinger"))->setText(QStringLiteral("RAD01/RI"));
    panel->findChild<QPushButton *>(QStringLiteral("cmdTouch"))->click();
    QVERIFY(w.OkFingerPrint());
    QVERIFY(!w.isVisible());
}

void TestFingerprints::accessPasswordEscapeIsMasked()
{
    frmFingerPrintScan w;
    w.Form_Load();
    w.show();
    auto *password = w.findChild<QLineEdit *>(QStringLiteral("txtPassword"));
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    // The employee code box takes no password.
    w.findChild<QLineEdit *>(QStringLiteral("txtUserID"))->setText(TestDb::password());
    QTest::keyClick(w.findChild<QLineEdit *>(QStringLiteral("txtUserID")), Qt::Key_Return);
    QVERIFY(w.isVisible());
    // A valid employee code is not the password: it brings the message and leaves the window open.
    password->setText(QStringLiteral("RAD01"));
    QTest::keyClick(password, Qt::Key_Return);
    QCOMPARE(m_db->messageTexts(), QStringList { QStringLiteral("Invalid Password.") });
    QVERIFY(w.isVisible());
    password->setText(TestDb::password());
    QTest::keyClick(password, Qt::Key_Return);
    QVERIFY(!w.isVisible());
    // The password closes the window but verifies no finger. A caller must therefore ask
    // OkFingerPrint() and not take the closing as proof.
    QVERIFY(!w.OkFingerPrint());
}

void TestFingerprints::noReader()
{
    // Written before either window exists, so both load without a reader and reader() gives null.
    Settings::SaveSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("FINGERPRINT"),
        QStringLiteral("Reader"), QStringLiteral("none"));
    frmFingerPrintScan w;
    w.Form_Load();
    QVERIFY(!w.reader());
    QCOMPARE(text(w, "lblEvents"), QStringLiteral("Device disconnected. Check connection."));
    frmRegFingerPrint enrol;
    enrol.Form_Load();
    // New must cope with the absent reader: the call goes through and the sample count just stays
    // at zero.
    enrol.cmdNew_Click();
    QCOMPARE(enrol.goodSamples(), 0);
}

QTEST_MAIN(TestFingerprints)
#include "tst_fingerprint.moc"
