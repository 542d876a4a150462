#include "TestDb.h"

#include "../app/HeldRead.h"
#include "../reports/ReportFixture.h"
#include "CurrentUser.h"
#include "Departments.h"
#include "Globals.h"
#include "HeldRow.h"
#include "ListedSection.h"
#include "Mailer.h"
#include "RadError.h"
#include "ReportState.h"
#include "ResultMailer.h"
#include "ScriptedSmtp.h"
#include "Settings.h"
#include "SqlConnection.h"
#include "WaitLine.h"
#include "WorklistFixture.h"

#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

#include <optional>

using namespace WorklistFixture;

class TestResultMailer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void emailWritesTheOutboxWithThePdf();
    void smtpRouteAndReleaseWithoutCharge();
    void failures_data();
    void failures();
    void listedRowChecks_data();
    void listedRowChecks();
    void aFailedSwitchSendsNothing_data();
    void aFailedSwitchSendsNothing();
    void headersEncodedAndFolded_data();
    void headersEncodedAndFolded();
    void deliveredThroughAMailServer();
    void serverRefusalsAndSilences_data();
    void serverRefusalsAndSilences();
    void aServerThatStopsReadingMidMessageHasNotTakenIt();
    void emailAgainAfterARefusalGoesOnlyToTheRefused();
    void aMarkRefusedAfterDeliveryIsKeptAndNothingSentAgain();
    void aMarkTheDatabaseStopsIsToldAsWhatHappened();
    void theSenderSettingIsChecked_data();
    void theSenderSettingIsChecked();
    void aDraftIsNeverEmailed_data();
    void aDraftIsNeverEmailed();

private:
    const SqlConnection &c() const { return m_db->connection(); }
    QStringList outbox() const;
    QStringList m_pdfsAtBoxes; // the PDFs in Results_PDF as each box was shown
    int staged() const
    {
        return c().scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadioResult")).toInt();
    }
    void useServer(const ScriptedSmtp &server) const
    {
        setEmail(QStringLiteral("Server"), server.address());
        setEmail(QStringLiteral("RequireTLS"), QStringLiteral("0"));
        setEmail(QStringLiteral("ReplyTimeout"), QStringLiteral("2"));
    }
    void setEmail(const QString &key, const QString &value) const
    {
        Settings::SaveSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("EMAIL"), key, value);
    }
    std::unique_ptr<TestDb> m_db;
    QString m_request;
};

void TestResultMailer::init()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY(m_db->logIn(QStringLiteral("RAD01")));
    QVERIFY(StoredProcs::SwitchDepartment(QStringLiteral("XR")));
    // The result's PDF is gone before any outcome is told: a box waits on a person.
    m_pdfsAtBoxes.clear();
    m_db->recordMessages([this](const Ui::MsgBoxCall &) {
        m_pdfsAtBoxes << QDir(QDir(Settings::programFolder()).filePath(QStringLiteral("Results_PDF")))
                             .entryList(QDir::Files);
        return int(Ui::OK);
    });
    resetReportState();
    Globals &g = G();
    g.gCompanyName = QStringLiteral("Saint Luke General Hospital");
    g.gCompanyAddress = QStringLiteral("1 Main Street, Quezon City");
    g.gEmailSender = QStringLiteral("radiology@example.org");
    g.gEmailFooter = QStringLiteral("This result is confidential.");
    ReportFixture::installShipped(QStringLiteral("RadioResult.rpt"));
    QVERIFY(QDir().mkpath(QDir(Settings::programFolder()).filePath(QStringLiteral("Results_PDF"))));
    m_request = addRequest(c(), Line().with(&Line::emailCharge, QStringLiteral("1")));
    for (const auto &[address, order] : { std::pair { "ana.santos@example.com", 2 },
             std::pair { "bad address", 1 }, std::pair { "family_santos@mail.example.ph", 0 } })
        c().execute(QStringLiteral("INSERT INTO RADIOLOGY.tbDAVPatientEmailAddresses (HospNum, EmailAddress, "
                                   "SortOrder) VALUES (?, ?, ?)"),
            { HospNum, QLatin1String(address), order });
}

void TestResultMailer::cleanup()
{
    Mailer::setSmtpSink({});
    resetReportState();
    m_db.reset();
    QCOMPARE(m_pdfsAtBoxes, QStringList());
}

namespace {
// An existing file or folder that no other local user can read, write or enter.
bool ownerOnly(const QString &path)
{
    constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileInfo info(path);
    return info.exists() && !(info.permissions() & others);
}

// The text of a mail's body and the bytes of its PDF, each decoded from base64.
std::pair<QString, QByteArray> mailParts(const QByteArray &eml)
{
    QByteArray body;
    QByteArray pdf;
    QByteArray *into = nullptr;
    bool inHeaders = false;
    for (QByteArray line : eml.split('\n')) {
        line = line.trimmed();
        if (line.startsWith("--=_")) {
            into = nullptr;
            inHeaders = true;
            continue;
        }
        if (inHeaders) {
            if (line.startsWith("Content-Type: text/plain"))
                into = &body;
            else if (line.startsWith("Content-Type: application/pdf"))
                into = &pdf;
            if (line.isEmpty())
                inHeaders = false;
            continue;
        }
        if (into)
            *into += line;
    }
    return { QString::fromUtf8(QByteArray::fromBase64(body)), QByteArray::fromBase64(pdf) };
}
} // namespace

QStringList TestResultMailer::outbox() const
{
    const QDir dir(Mailer::outboxFolder());
    QStringList files;
    for (const QString &name : dir.entryList({ QStringLiteral("*.eml") }, QDir::Files, QDir::Name))
        files.append(dir.filePath(name));
    return files;
}

// No server set: the message lies in the outbox with the PDF attached, the result is released
// ("1", with an e-mail charge) and the user is told where the file is and that it counts as sent. A
// second e-mail of the admission stages the result once, not twice.
void TestResultMailer::emailWritesTheOutboxWithThePdf()
{
    QVERIFY(ResultMailer::EmailResult(G().gSectionGType, HospNum, m_request, IdNum, true));
    QCOMPARE(released(c(), m_request), QStringLiteral("1/1"));
    const QStringList files = outbox();
    QCOMPARE(files.size(), 1);
    QCOMPARE(m_db->messageTexts(),
        QStringList { QStringLiteral(
            "No mail server is set: the e-mail to family_santos@mail.example.ph; ana.santos@example.com was "
            "written to %1 for the site's mail program to send. An e-mail in the outbox counts as sent and "
            "releases the result. Left out as no valid e-mail address: \"bad address\".")
                          .arg(QDir::toNativeSeparators(files.at(0))) });

    QFile file(files.at(0));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray eml = file.readAll();
    QVERIFY2(eml.contains("From: radiology@example.org\r\n"), eml.constData());
    QVERIFY(eml.contains("To: family_santos@mail.example.ph, ana.santos@example.com\r\n"));
    QVERIFY(eml.contains("Subject: Email Result of VILLANUEVA, CARMEN LIM - [Chest PA] \r\n"));

    const QString pdfName = QStringLiteral("%1_XR%2.pdf").arg(HospNum, m_request);
    QVERIFY(eml.contains("Content-Disposition: attachment; filename=\"" + pdfName.toLatin1() + "\""));
    // The parts: the body, then the PDF, each base64.
    const auto [text, pdf] = mailParts(eml);
    QVERIFY2(text.startsWith(QStringLiteral("Patient Name: VILLANUEVA, CARMEN LIM")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("\r\nDepartment: ") + G().gSectionName + QStringLiteral("\r\n")));
    QVERIFY(
        text.contains(QStringLiteral("Procedure Name: Chest PA\r\n\r\n\r\nThis result is confidential.")));
    QVERIFY(pdf.startsWith("%PDF"));
    // The result is kept from other local users: the outbox and its mail are the owner's, and
    // the PDF is gone once the mail holds it.
    QVERIFY(!QFileInfo::exists(ResultMailer::PdfPath(HospNum, QStringLiteral("XR"), m_request)));
    QVERIFY(ownerOnly(Mailer::outboxFolder()));
    QVERIFY(ownerOnly(files.at(0)));
    // The staged row carries the patient and result as the template prints them.
    const Rows staged = c().query(QStringLiteral("SELECT * FROM RADIOLOGY.tbRadioResult"));
    QCOMPARE(staged.count(), 1);
    QCOMPARE(staged.text(0, u"UserID"), QStringLiteral("AdminEmail"));
    QCOMPARE(staged.text(0, u"Sex"), QStringLiteral("FEMALE"));
    QCOMPARE(staged.text(0, u"ExamDate").left(10), QStringLiteral("2026-12-11"));
    QCOMPARE(staged.text(0, u"TransDate"), QStringLiteral("12/11/2026 09:00:00"));

    QVERIFY(ResultMailer::EmailResult(G().gSectionGType, HospNum, m_request, IdNum, true));
    QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadioResult")).toInt(), 1);
    QCOMPARE(outbox().size(), 2);
}

// A server set: the mail goes to it (here to a stand-in) with the valid addresses; without an
// e-mail charge the mark is "2". The password never appears in what the user is shown.
void TestResultMailer::smtpRouteAndReleaseWithoutCharge()
{
    setEmail(QStringLiteral("Server"), QStringLiteral("mail.example.org:587"));
    setEmail(QStringLiteral("User"), QStringLiteral("radiology"));
    setEmail(QStringLiteral("Password"), QStringLiteral("s3cret-smtp"));
    QString server;
    QStringList to;
    QByteArray mime;
    bool pdfPrivate = false;
    Mailer::setSmtpSink([&](const QString &s, const MailMessage &m, const QByteArray &text) {
        server = s;
        to = m.to;
        mime = text;
        pdfPrivate = ownerOnly(m.attachments.value(0)) && ownerOnly(QFileInfo(m.attachments.value(0)).path());
    });
    QVERIFY(ResultMailer::EmailResult(G().gSectionGType, HospNum, m_request, IdNum, false));
    QVERIFY(pdfPrivate);
    QVERIFY(!QFileInfo::exists(ResultMailer::PdfPath(HospNum, QStringLiteral("XR"), m_request)));
    // The settings file holding the password, and its folder, are the owner's only.
    QVERIFY(ownerOnly(Settings::storeFolder()));
    QVERIFY(ownerOnly(QDir(Settings::storeFolder()).filePath(QStringLiteral("KORVANRADIOLOGY.ini"))));
    QCOMPARE(server, QStringLiteral("smtp://mail.example.org:587"));
    QCOMPARE(to, QStringList({ "family_santos@mail.example.ph", "ana.santos@example.com" }));
    QVERIFY(mime.contains("application/pdf"));
    QCOMPARE(released(c(), m_request), QStringLiteral("2/2"));
    QVERIFY(outbox().isEmpty());
    QCOMPARE(m_db->messageTexts(),
        QStringList { "This request has no E-mail charge. The result was e-mailed to "
                      "family_santos@mail.example.ph; ana.santos@example.com. Left out as no valid e-mail "
                      "address: \"bad address\"." });
    QVERIFY(!m_db->messageTexts().join(QString()).contains(QLatin1String("s3cret")));
}

// Each failure is told and leaves the result unreleased and nothing in the outbox.
void TestResultMailer::failures_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("expected"); // the message, or its beginning followed by "..."
    QTest::newRow("no patient") << "patient"
                                << "Patient information not Found. (Ref : spRadio_PatientInfo)";
    QTest::newRow("no result") << "result"
                               << "Patient Result information not Found. (Ref : spRadio_InquiryResult)";
    QTest::newRow("no valid address") << "addresses"
                                      << "Patient email address not found.";
    QTest::newRow("A: template broken") << "template"
                                        << "EXPORT ERROR : \r\nThere was a problem Generating RPT File. (...";
    QTest::newRow("B: mail component")
        << "component"
        << "EXPORT ERROR : \r\nObjects.Init.Failed.(CRAXDRT8.5|KORVANClasses) ...";
    QTest::newRow("C: no Results_PDF folder") << "folder"
                                              << "EXPORT ERROR : \r\nReport Export Error. ...";
    QTest::newRow("D: server refuses") << "send"
                                       << "The mail server refused it. (Object Reference KorvanClass_DLL)";
    // The mail library, loaded at the first e-mail, reaches no server on a closed port.
    QTest::newRow("E: nothing listening") << "closed port"
                                          << "The mail server ...";
}

void TestResultMailer::failures()
{
    QFETCH(QString, cause);
    QFETCH(QString, expected);
    QString hospNum = HospNum;
    QString request = m_request;
    if (cause == QLatin1String("patient"))
        hospNum = QStringLiteral("9999999");
    if (cause == QLatin1String("result"))
        request = addRequest(c(), Line().with(&Line::state, QStringLiteral("X")));
    if (cause == QLatin1String("addresses"))
        c().execute(
            QStringLiteral("UPDATE RADIOLOGY.tbDAVPatientEmailAddresses SET EmailAddress = 'nobody'"));
    if (cause == QLatin1String("template"))
        ReportFixture::writeTemplate(
            QStringLiteral("customised/RadioResult.rpt"), QStringLiteral("<report>"));
    if (cause == QLatin1String("component"))
        setEmail(QStringLiteral("Server"), QStringLiteral("ftp://radiology:s3cret@mail.example.org"));
    if (cause == QLatin1String("folder"))
        QVERIFY(QDir(QDir(Settings::programFolder()).filePath(QStringLiteral("Results_PDF")))
                    .removeRecursively());
    if (cause == QLatin1String("send")) {
        setEmail(QStringLiteral("Server"), QStringLiteral("smtp://mail.example.org"));
        Mailer::setSmtpSink([](const QString &, const MailMessage &, const QByteArray &) {
            throw RadError(QStringLiteral("The mail server refused it"));
        });
    }
    if (cause == QLatin1String("closed port"))
        setEmail(QStringLiteral("Server"), QStringLiteral("smtp://127.0.0.1:1"));
    QVERIFY(!ResultMailer::EmailResult(G().gSectionGType, hospNum, request, IdNum, true));
    const QStringList texts = m_db->messageTexts();
    QCOMPARE(texts.size(), 1);
    if (expected.endsWith(QLatin1String("...")))
        QVERIFY2(texts.at(0).startsWith(expected.chopped(3)), qPrintable(texts.at(0)));
    else
        QCOMPARE(texts.at(0), expected);
    QVERIFY(!texts.at(0).contains(QLatin1String("s3cret")));
    QVERIFY(m_db->messages().at(0).icon()
        == (cause == QLatin1String("addresses") ? Ui::Information : Ui::Critical));
    QCOMPARE(released(c(), m_request), QStringLiteral("/"));
    QVERIFY(outbox().isEmpty());
}

// The Email button's checks on the listed row, with the setting that sends requests without an
// e-mail charge.
void TestResultMailer::listedRowChecks_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("isReleased");
    QTest::addColumn<QString>("charge");
    QTest::addColumn<bool>("withoutCharge");
    QTest::addColumn<QStringList>("messages"); // before the outcome
    QTest::addColumn<QString>("release"); // what the result is marked
    QTest::newRow("verified, charged") << "V"
                                       << "0"
                                       << "1" << false << QStringList() << "1/1";
    QTest::newRow("sent already") << "V"
                                  << "1"
                                  << "1" << false << QStringList { "Result already been sent" } << "/";
    QTest::newRow("draft") << "Y"
                           << "0"
                           << "1" << false
                           << QStringList { "Unable to send. Request is not yet been verified." } << "/";
    QTest::newRow("no charge, setting off")
        << "V"
        << "1"
        << "0" << false << QStringList { "This request has no E-mail charge: its result cannot be e-mailed." }
        << "/";
    QTest::newRow("no charge, setting on: sent, and the one message says so")
        << "V"
        << "1"
        << "0" << true << QStringList() << "2/2";
}

void TestResultMailer::listedRowChecks()
{
    QFETCH(QString, status);
    QFETCH(QString, isReleased);
    QFETCH(QString, charge);
    QFETCH(bool, withoutCharge);
    QFETCH(QStringList, messages);
    QFETCH(QString, release);
    G().gRequireEmailCharge = withoutCharge;
    const bool sent = ResultMailer::EmailListedResult(
        { status, IdNum, HospNum, m_request, QStringLiteral("XR"), isReleased, charge });
    QCOMPARE(sent, release != QLatin1String("/"));
    QStringList shown = m_db->messageTexts();
    if (sent) {
        // Where the e-mail went, and whether the request had its charge.
        const QString outcome = shown.takeLast();
        QCOMPARE(
            outcome.startsWith(QStringLiteral("This request has no E-mail charge. No mail server is set: ")),
            charge != QLatin1String("1"));
    }
    QCOMPARE(shown, messages);
    QCOMPARE(released(c(), m_request), release);
}

void TestResultMailer::aFailedSwitchSendsNothing_data()
{
    QTest::addColumn<int>("how");
    QTest::addColumn<QStringList>("told");
    QTest::newRow("no settings row") << int(Refusal::NoSettingsRow)
                                     << QStringList { "Settings for Revenue Code has not yet been set." };
    QTest::newRow("not the user's") << int(Refusal::NotTheUsers)
                                    << QStringList { ListedSection::notYoursText(
                                           QStringLiteral("US"), QStringLiteral("sent")) };
}

// A result of a department that cannot be made current is not sent under the current one's
// settings: the user is told why and nothing is marked released.
void TestResultMailer::aFailedSwitchSendsNothing()
{
    QFETCH(int, how);
    QFETCH(QStringList, told);
    c().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadiologyRequests SET RevenueID = 'US' WHERE RequestNum = ?"),
        { m_request.toLongLong() });
    refuseSwitchTo(c(), QStringLiteral("US"), QStringLiteral("RAD01"), Refusal(how));
    const QStringList mailed = outbox();
    QVERIFY(!ResultMailer::EmailListedResult(
        { QStringLiteral("V"), IdNum, HospNum, m_request, QStringLiteral("US"), QStringLiteral("0"), "1" }));
    QCOMPARE(m_db->messageTexts(), told);
    QCOMPARE(G().gRevenueID, QStringLiteral("XR"));
    QCOMPARE(outbox(), mailed);
    QCOMPARE(released(c(), m_request), QStringLiteral("/"));
}

void TestResultMailer::headersEncodedAndFolded_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("senderName"); // before <radiology@example.org>; none when empty
    QString words = QStringLiteral("Email Result of SANTOS, ANA -");
    for (int i = 0; i < 20; ++i)
        words += QStringLiteral(" [Chest PA %1]").arg(i);
    QTest::newRow("long") << words << QString();
    QTest::newRow("long, other than ASCII")
        << QStringLiteral("Email Result of PEÑA, JOSÉ MARÍA - [Ultrasound 腹部 😀] ").repeated(4) << QString();
    QTest::newRow("short, other than ASCII") << QStringLiteral("Résultat") << QString();
    QTest::newRow("trailing blank") << QStringLiteral("Email Result of SANTOS, ANA - [Chest PA] ")
                                    << QString();
    QTest::newRow("a word longer than a line may be")
        << QStringLiteral("Email Result of ") + QString(1200, QLatin1Char('X')) << QString();
    QTest::newRow("a word that fills a line but for the field's name")
        << QString(990, QLatin1Char('Y')) + QStringLiteral(" [Chest PA]") << QString();
    const QString subject = QStringLiteral("Result");
    QTest::newRow("a sender name of 10 000 characters")
        << subject << QStringLiteral("Radiology ").repeated(1000).trimmed();
    QTest::newRow("a sender name of one word of 10 000 characters")
        << subject << QString(10000, QLatin1Char('R'));
    QTest::newRow("a tab and a NUL in the sender name")
        << subject << QStringLiteral("Radiology") + QChar(u'\t') + QStringLiteral("Dept") + QChar(u'\0');
    QTest::newRow("a quote and a backslash in the sender name")
        << subject << QStringLiteral("St. Luke's \"Radiology\" \\ Dept");
    QTest::newRow("a sender name other than ASCII") << subject << QStringLiteral("Radiología Peña");
}

namespace {
// A header field's value unfolded, each run of encoded words decoded (the blanks between two of
// them are not text).
QString fieldValue(const QByteArray &headers, const QByteArray &name)
{
    const qsizetype start = headers.indexOf("\r\n" + name + ": ") + name.size() + 4;
    qsizetype end = start;
    while ((end = headers.indexOf("\r\n", end)) >= 0 && headers.mid(end + 2, 1) == " ")
        end += 2;
    const QString field
        = QString::fromLatin1(headers.mid(start, end < 0 ? -1 : end - start)).remove(QStringLiteral("\r\n"));
    static const QRegularExpression encoded(QStringLiteral("=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]*)\\?="));
    QString read;
    QByteArray run;
    qsizetype at = 0;
    for (auto it = encoded.globalMatch(field); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString between = field.mid(at, m.capturedStart() - at);
        if (run.isEmpty() || !between.trimmed().isEmpty()) {
            read += QString::fromUtf8(run) + between;
            run.clear();
        }
        run += QByteArray::fromBase64(m.captured(1).toLatin1());
        at = m.capturedEnd();
    }
    return read + QString::fromUtf8(run) + field.mid(at);
}

// The display name of "Name <address>": a quoted one without its quotes and backslashes.
QString displayName(const QString &from)
{
    QString name = from.left(from.lastIndexOf(QStringLiteral(" <")));
    if (!name.startsWith(QLatin1Char('"')))
        return name;
    QString plain;
    for (qsizetype i = 1; i + 1 < name.size(); ++i)
        plain += name.at(name.at(i) == QLatin1Char('\\') ? ++i : i);
    return plain;
}
} // namespace

// The header lines are printable ASCII of at most 78 characters, and read back as the subject and
// the sender's name; the sender's address goes as it is.
void TestResultMailer::headersEncodedAndFolded()
{
    QFETCH(QString, subject);
    QFETCH(QString, senderName);
    MailMessage m;
    m.sender = senderName.isEmpty() ? QStringLiteral("radiology@example.org")
                                    : senderName + QStringLiteral(" <radiology@example.org>");
    m.to = { QStringLiteral("ana@example.com") };
    m.subject = subject;
    const QByteArray mime = Mailer::mime(m, QDateTime(QDate(2026, 12, 11), QTime(9, 0), QTimeZone::utc()));
    // The fields written from the message: From, To and Subject, up to the date.
    const QByteArray headers = "\r\n" + mime.left(mime.indexOf("\r\nDate: ") + 2);
    for (const QByteArray &line : headers.split('\n')) {
        QVERIFY2(line.size() <= 79, line.constData()); // with its carriage return
        for (const char ch : line.chopped(line.endsWith('\r') ? 1 : 0))
            QVERIFY2(ch >= 32 && ch < 127, line.constData());
    }
    QCOMPARE(fieldValue(headers, "Subject"), subject);
    const QString from = fieldValue(headers, "From");
    if (senderName.isEmpty()) {
        QCOMPARE(from, m.sender);
        return;
    }
    QVERIFY2(from.endsWith(QStringLiteral(" <radiology@example.org>")), qPrintable(from.right(100)));
    QCOMPARE(displayName(from), senderName);
}

// Through a mail server: the sender's address goes as the mail's origin and its name stays in the
// header, the mail carries the verification's own day in the program's date form whatever the
// workstation's locale (not the draft's result date), one blank follows an empty middle name, and
// the PDF is attached. The window is painted meanwhile and a click on it is not acted on.
void TestResultMailer::deliveredThroughAMailServer()
{
    ScriptedSmtp server;
    useServer(server);
    G().gEmailSender = QStringLiteral("Radiology Department <radiology@example.org>");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const auto localeBack = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    c().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadiologyResults SET VerifyDate = '2026-12-14 08:30:00' "
                               "WHERE RequestNum = ?"),
        { m_request.toLongLong() });
    c().execute(
        QStringLiteral("UPDATE PATIENT_DATA.tbMaster SET MiddleName = '' WHERE HospNum = ?"), { HospNum });
    QPushButton other(QStringLiteral("Other"));
    other.show();
    int clicks = 0;
    connect(&other, &QPushButton::clicked, &other, [&clicks] { ++clicks; });
    server.whileTaking = [&other] { QTest::mouseClick(&other, Qt::LeftButton); };
    const WaitLineRecorder line;

    QVERIFY(ResultMailer::EmailResult(G().gSectionGType, HospNum, m_request, IdNum, true));
    QCOMPARE(server.messages.size(), 1);
    const ScriptedSmtp::Message &mail = server.messages.at(0);
    QCOMPARE(mail.from, QByteArray("radiology@example.org"));
    QCOMPARE(mail.to, QList<QByteArray>({ "family_santos@mail.example.ph", "ana.santos@example.com" }));
    QVERIFY2(mail.data.contains("From: \"Radiology Department\" <radiology@example.org>\r\n"),
        mail.data.left(500));
    QVERIFY(mail.data.contains("To: family_santos@mail.example.ph, ana.santos@example.com\r\n"));
    QVERIFY(mail.data.contains("Subject: Email Result of VILLANUEVA, CARMEN - [Chest PA] \r\n"));
    const auto [body, pdf] = mailParts(mail.data);
    QVERIFY2(body.startsWith(
                 QStringLiteral("Patient Name: VILLANUEVA, CARMEN\r\n\r\nVerification Date: 12/14/2026\r\n")),
        qPrintable(body));
    QVERIFY(pdf.startsWith("%PDF"));
    QCOMPARE(released(c(), m_request), QStringLiteral("1/1"));
    QCOMPARE(m_db->messageTexts(),
        QStringList {
            "The result was e-mailed to family_santos@mail.example.ph; ana.santos@example.com. Left out "
            "as no valid e-mail address: \"bad address\"." });
    QVERIFY2(!line.texts().isEmpty()
            && line.texts().at(0).startsWith(
                QStringLiteral("Sending the e-mail through the mail server %1: waiting for its answers (")
                    .arg(server.address())),
        qPrintable(line.texts().join(QLatin1Char('|'))));
    QCOMPARE(clicks, 0);
}

// What the server refuses or leaves unanswered is told in the program's words, naming the server
// (%1 in the texts) and the addresses; the result is marked released only for a mail that went out.
// A wait names the seconds the conversation took (%2), at least the reply time-out. The mail is the
// real result's, which the connection's buffers hold whole before a server's close can arrive.
void TestResultMailer::serverRefusalsAndSilences_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("told");
    QTest::addColumn<int>("given"); // messages the server was given
    QTest::addColumn<QString>("release");
    QTest::newRow("one address refused: the other gets it")
        << "refuse ana"
        << "The result was e-mailed to family_santos@mail.example.ph. The mail server refused "
           "ana.santos@example.com "
           "(550 5.1.1 <ana.santos@example.com>: Recipient address rejected): that address does not receive "
           "it. "
           "Left out as no valid e-mail address: \"bad address\"."
        << 1 << "1/1";
    QTest::newRow("every address refused")
        << "refuse both"
        << "The mail server %1 refused every address the e-mail was for: family_santos@mail.example.ph (550 "
           "5.1.1 "
           "<family_santos@mail.example.ph>: Recipient address rejected); ana.santos@example.com (550 5.1.1 "
           "<ana.santos@example.com>: Recipient address rejected). The e-mail was not sent. (Object "
           "Reference "
           "KorvanClass_DLL)"
        << 0 << "/";
    QTest::newRow("never answers")
        << "silent"
        << "The mail server %1 did not answer in the %2 seconds the program waited for it: the e-mail was "
           "not sent. Try again in a moment; if this comes back, tell the administrator. (Object Reference "
           "KorvanClass_DLL)"
        << 0 << "/";
    QTest::newRow("given the mail, never confirms it")
        << "silent after"
        << "The mail server %1 was sent the whole e-mail but did not confirm that it took it in the %2 "
           "seconds the program waited for it: the "
           "e-mail may have gone out. Ask the patient whether it arrived before e-mailing the result again; "
           "it is "
           "not marked released. (Object Reference KorvanClass_DLL)"
        << 1 << "/";
    QTest::newRow("given the mail, closes without confirming it")
        << "close after"
        << "The mail server %1 was sent the whole e-mail but did not confirm that it took it before the "
           "connection ended: the e-mail may have gone out. Ask the patient whether it arrived before "
           "e-mailing the result again; it is not marked released. (Object Reference KorvanClass_DLL)"
        << 1 << "/";
    const char *ended
        = "The mail server %1 ended the connection before it took the e-mail: the e-mail was not "
          "sent. Try again in a moment; if this comes back, tell the administrator. (Object "
          "Reference KorvanClass_DLL)";
    QTest::newRow("closes the connection right after 354") << "cut" << ended << 0 << "/";
    QTest::newRow("ends its side in order right after 354") << "cut in order" << ended << 0 << "/";
    QTest::newRow("closes the connection after 2000 bytes of the message") << "cut 2000" << ended << 0 << "/";
    QTest::newRow("ends its side in order after 2000 bytes of the message")
        << "cut 2000 in order" << ended << 0 << "/";
    QTest::newRow("busy")
        << "busy"
        << "The mail server %1 takes no e-mail now (it says: 421 4.3.2 Service not available): the e-mail "
           "was not "
           "sent. Try again in a moment; if this comes back, tell the administrator. (Object Reference "
           "KorvanClass_DLL)"
        << 0 << "/";
    QTest::newRow("sender refused")
        << "refuse sender"
        << "The mail server %1 refused the sender radiology@example.org (it says: 501 5.1.7 Bad sender "
           "address "
           "syntax): the e-mail was not sent. Ask the administrator to check the e-mail sender set for this "
           "installation. (Object Reference KorvanClass_DLL)"
        << 0 << "/";
    QTest::newRow("no STARTTLS where TLS is required")
        << "tls"
        << "The mail server %1 offers no encrypted connection (STARTTLS), and the program sends neither "
           "results nor "
           "the account's password in the clear: the e-mail was not sent. Ask the administrator to turn on "
           "TLS at "
           "the mail server. (Object Reference KorvanClass_DLL)"
        << 0 << "/";
}

void TestResultMailer::serverRefusalsAndSilences()
{
    QFETCH(QString, script);
    QFETCH(QString, told);
    QFETCH(int, given);
    QFETCH(QString, release);
    ScriptedSmtp server;
    useServer(server);
    if (script.startsWith(QLatin1String("refuse ")) && script != QLatin1String("refuse sender"))
        server.refused = { "ana.santos@example.com" };
    if (script == QLatin1String("refuse both"))
        server.refused.append("family_santos@mail.example.ph");
    if (script == QLatin1String("silent"))
        server.silent = ScriptedSmtp::Silent::FromTheStart;
    if (script == QLatin1String("silent after"))
        server.silent = ScriptedSmtp::Silent::AfterTheMessage;
    if (script == QLatin1String("close after"))
        server.silent = ScriptedSmtp::Silent::ClosingAfterTheMessage;
    if (script.startsWith(QLatin1String("cut")))
        server.cutAfter = script.startsWith(QLatin1String("cut 2000")) ? 2000 : 0;
    server.cutInOrder = script.endsWith(QLatin1String("in order"));
    if (script == QLatin1String("busy"))
        server.greeting = "421 4.3.2 Service not available";
    if (script == QLatin1String("refuse sender"))
        server.senderReply = "501 5.1.7 Bad sender address syntax";
    if (script == QLatin1String("tls"))
        setEmail(QStringLiteral("RequireTLS"), QString());
    const bool sent = ResultMailer::EmailResult(G().gSectionGType, HospNum, m_request, IdNum, true);
    QCOMPARE(sent, release != QLatin1String("/"));
    QString expected = told.arg(server.address());
    if (expected.contains(QLatin1String("%2"))) {
        static const QRegularExpression seconds(QStringLiteral("in the (\\d+) seconds the program waited"));
        const int waited = seconds.match(m_db->messageTexts().value(0)).captured(1).toInt();
        QVERIFY2(waited >= 2, qPrintable(m_db->messageTexts().value(0)));
        expected = expected.arg(waited);
    }
    QCOMPARE(m_db->messageTexts(), QStringList { expected });
    QCOMPARE(server.messages.size(), given);
    if (given == 1 && sent)
        QCOMPARE(server.messages.at(0).to, QList<QByteArray> { "family_santos@mail.example.ph" });
    QCOMPARE(released(c(), m_request), release);
}

// A server that stops reading while the message is on its way has not taken it: the words say it was
// not sent, and name the seconds the conversation took, at least the reply time-out. The message is
// more than the connection's buffers on both ends hold, so that it cannot be written whole first.
void TestResultMailer::aServerThatStopsReadingMidMessageHasNotTakenIt()
{
    ScriptedSmtp server;
    useServer(server);
    server.silent = ScriptedSmtp::Silent::InTheMessage;
    QTemporaryDir folder;
    QFile big(folder.filePath(QStringLiteral("images.pdf")));
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.write(QByteArray(16 * 1024 * 1024, '%')) > 0);
    big.close();
    const MailMessage message { QStringLiteral("radiology@example.org"),
        { QStringLiteral("ana@example.com") }, QStringLiteral("Result"),
        QStringLiteral("Patient Name: SANTOS, ANA"), { big.fileName() } };
    QString said;
    try {
        Mailer().send(message);
    } catch (const RadError &e) {
        said = e.description();
    }
    QVERIFY(server.messages.isEmpty());
    static const QRegularExpression seconds(QStringLiteral("in the (\\d+) seconds"));
    const int waited = seconds.match(said).captured(1).toInt();
    QCOMPARE(said,
        QStringLiteral(
            "The mail server %1 did not answer in the %2 seconds the program waited for it: the "
            "e-mail was not sent. Try again in a moment; if this comes back, tell the administrator")
            .arg(server.address())
            .arg(waited));
    QVERIFY2(waited >= 2, qPrintable(said));
}

// After the server refused one of two addresses, Email again on the listed row (not yet searched
// again) goes only to the refused address, however often it is pressed: the other is never sent a
// second copy, and the user is told so.
void TestResultMailer::emailAgainAfterARefusalGoesOnlyToTheRefused()
{
    ScriptedSmtp server;
    useServer(server);
    server.refused = { "ana.santos@example.com" };
    const ResultMailer::ListedRow row { QStringLiteral("V"), IdNum, HospNum, m_request, QStringLiteral("XR"),
        QStringLiteral("0"), QStringLiteral("1") };
    QVERIFY(ResultMailer::EmailListedResult(row));
    QCOMPARE(server.messages.size(), 1);
    QCOMPARE(server.messages.at(0).to, QList<QByteArray> { "family_santos@mail.example.ph" });

    // Refused again: nothing goes out, to either.
    QVERIFY(!ResultMailer::EmailListedResult(row));
    QCOMPARE(server.messages.size(), 1);

    server.refused.clear();
    QVERIFY(ResultMailer::EmailListedResult(row));
    QCOMPARE(server.messages.size(), 2);
    QCOMPARE(server.messages.at(1).to, QList<QByteArray> { "ana.santos@example.com" });
    QCOMPARE(released(c(), m_request), QStringLiteral("1/1"));
    QCOMPARE(m_db->messageTexts().mid(1),
        QStringList({ QStringLiteral("The mail server %1 refused every address the e-mail was for: "
                                     "ana.santos@example.com (550 5.1.1 <ana.santos@example.com>: Recipient "
                                     "address rejected). The e-mail was not sent. The address "
                                     "family_santos@mail.example.ph had it from an earlier e-mail and is not "
                                     "sent it again. (Object Reference KorvanClass_DLL)")
                          .arg(server.address()),
            "The result was e-mailed to ana.santos@example.com. The address family_santos@mail.example.ph "
            "had "
            "it from an earlier e-mail and is not sent it again. Left out as no valid e-mail address: \"bad "
            "address\"." }));
}

// The mail has gone when the release mark meets another workstation's hold (a reader of the whole
// database on the embedded engine, the result's row on the server): the user reads that it went
// out, and Email on the result again writes the kept mark and sends nothing.
void TestResultMailer::aMarkRefusedAfterDeliveryIsKeptAndNothingSentAgain()
{
    ScriptedSmtp server;
    useServer(server);
    constexpr int Budget = 1000;
    SqlConnection::setLockWait(Budget);
    const auto waitAsBefore = qScopeGuard([] { SqlConnection::setLockWait(0); });
    std::optional<HeldRead> read;
    std::optional<HeldRow> row;
    server.whileTaking = [&] {
        if (TestDb::engine() == SqlConnection::Engine::SQLite)
            read.emplace(*m_db);
        else
            row.emplace(*m_db, Budget + 1500, [this](const SqlConnection &holder) {
                holder.execute(
                    QStringLiteral("UPDATE RADIOLOGY.tbXRResult SET isReleased = '' WHERE RequestNum = ?"),
                    { m_request.toLongLong() });
            });
    };
    QVERIFY(ResultMailer::EmailResult(G().gSectionGType, HospNum, m_request, IdNum, true));
    QVERIFY(read || row);
    QCOMPARE(server.messages.size(), 1);
    QCOMPARE(released(c(), m_request), QStringLiteral("/"));
    QCOMPARE(m_db->messageTexts(),
        QStringList {
            "The result was e-mailed to family_santos@mail.example.ph; ana.santos@example.com. Left out "
            "as no valid e-mail address: \"bad address\". But the result could not be marked released, "
            "as another program on this database was busy. Do not e-mail it again: this workstation "
            "keeps its mark and writes it at its next e-mail (Email on this result then writes the mark "
            "and sends nothing)." });
    QVERIFY(m_db->messages().at(0).icon() == Ui::Exclamation);

    server.whileTaking = {};
    if (read)
        read->release();
    if (row)
        row->join();
    QVERIFY(ResultMailer::EmailListedResult(
        { QStringLiteral("V"), IdNum, HospNum, m_request, QStringLiteral("XR"), QStringLiteral("0"), "1" }));
    QCOMPARE(server.messages.size(), 1);
    QCOMPARE(released(c(), m_request), QStringLiteral("1/1"));
    QCOMPARE(m_db->messageTexts().mid(1),
        QStringList {
            "The result was e-mailed to family_santos@mail.example.ph; ana.santos@example.com already; it "
            "is now marked released. Nothing was sent again." });
}

// The release mark stopped by the server's statement time-out (refused by a rule of the table in its
// own words on the embedded engine) after the mail went out: the warning says what happened to the mark, and
// never to try again beside "Do not e-mail it again".
void TestResultMailer::aMarkTheDatabaseStopsIsToldAsWhatHappened()
{
    ScriptedSmtp server;
    useServer(server);
    const bool onServer = c().engine() == SqlConnection::Engine::PostgreSQL;
    if (onServer) {
        ReportFixture::slowReleaseMarkOnServer(m_db->open());
        G().gCurrentUser->SQLConnection().setCommandTimeout(1);
    } else {
        c().execute(QStringLiteral("CREATE TRIGGER RADIOLOGY.no_mark BEFORE UPDATE ON tbXRResult BEGIN "
                                   "SELECT RAISE(ABORT, 'no release mark here'); END"));
    }
    const auto timeoutBack = qScopeGuard([] { G().gCurrentUser->SQLConnection().setCommandTimeout(0); });
    QVERIFY(ResultMailer::EmailResult(G().gSectionGType, HospNum, m_request, IdNum, true));
    QCOMPARE(server.messages.size(), 1);
    QCOMPARE(released(c(), m_request), QStringLiteral("/"));
    QCOMPARE(m_db->messageTexts().size(), 1);
    const QString told = m_db->messageTexts().at(0);
    const QString sent = QStringLiteral(
        "The result was e-mailed to family_santos@mail.example.ph; ana.santos@example.com. Left out as no "
        "valid e-mail address: \"bad address\". But the result could not be marked released, as ");
    const QString kept = QStringLiteral(
        ". Do not e-mail it again: this workstation keeps its mark and writes it at its next e-mail (Email "
        "on this result then writes the mark and sends nothing).");
    QVERIFY2(told.startsWith(sent) && told.endsWith(kept), qPrintable(told));
    const QString why = told.mid(sent.size(), told.size() - sent.size() - kept.size());
    if (onServer)
        QVERIFY2(why.startsWith(QStringLiteral("the database on the server "))
                && why.endsWith(QStringLiteral(" stopped this save before it ended, as it ran longer than a "
                                               "statement may run there (or the administrator stopped it)")),
            qPrintable(why));
    else
        QCOMPARE(why, QStringLiteral("no release mark here"));
    QVERIFY2(!why.contains(QLatin1String("try again"), Qt::CaseInsensitive), qPrintable(why));
    QVERIFY2(!why.contains(QLatin1String("refused it")), qPrintable(why));
}

// The sender setting is an address or "Name <address>"; anything else sends and stages nothing.
void TestResultMailer::theSenderSettingIsChecked_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("told"); // empty: sent
    QTest::newRow("an address") << "radiology@example.org" << QString();
    QTest::newRow("name and address") << "\"St. Luke's Radiology\" <radiology@example.org>" << QString();
    QTest::newRow("a name only")
        << "Radiology Department"
        << "The e-mail sender set for this installation, \"Radiology Department\", is "
           "neither an e-mail address nor of the form Name <address>: nothing was sent. "
           "Please contact IT System Administrator to correct it.";
    QTest::newRow("an address in brackets gone wrong")
        << "Radiology <radiology at example.org>"
        << "The e-mail sender set for this installation, \"Radiology <radiology at example.org>\", is "
           "neither an "
           "e-mail address nor of the form Name <address>: nothing was sent. Please contact IT System "
           "Administrator to correct it.";
    QTest::newRow("none")
        << ""
        << "No e-mail sender is set for this installation: nothing was sent. Please contact IT System "
           "Administrator for Sender/Subject/Body Message Defaults.";
}

void TestResultMailer::theSenderSettingIsChecked()
{
    QFETCH(QString, sender);
    QFETCH(QString, told);
    G().gEmailSender = sender;
    const bool sent = ResultMailer::EmailResult(G().gSectionGType, HospNum, m_request, IdNum, true);
    QCOMPARE(sent, told.isEmpty());
    QCOMPARE(outbox().size(), sent ? 1 : 0);
    QCOMPARE(staged(), sent ? 1 : 0);
    if (!sent) {
        QCOMPARE(m_db->messageTexts(), QStringList { told });
        return;
    }
    QFile file(outbox().at(0));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray from = sender.contains(QLatin1Char('<'))
        ? "From: \"St. Luke's Radiology\" <radiology@example.org>\r\n"
        : "From: radiology@example.org\r\n";
    QVERIFY(file.readAll().contains(from));
}

// A draft never leaves the department as a result: neither one printed from the viewer (marked
// released) nor one the list still shows as verified. Nothing is staged, mailed or marked.
void TestResultMailer::aDraftIsNeverEmailed_data()
{
    QTest::addColumn<QString>("listed"); // the list's state letter
    QTest::addColumn<QString>("listedRelease");
    QTest::newRow("a printed draft") << "Y"
                                     << "1";
    QTest::newRow("listed as verified, stored as a draft") << "V"
                                                           << "0";
}

void TestResultMailer::aDraftIsNeverEmailed()
{
    QFETCH(QString, listed);
    QFETCH(QString, listedRelease);
    const QString draft = addRequest(c(), Line().with(&Line::state, QStringLiteral("Y")));
    for (const char *table : { "tbXRResult", "tbRadiologyRequests" })
        c().execute(QStringLiteral("UPDATE RADIOLOGY.%1 SET isReleased = '1' WHERE RequestNum = ?")
                        .arg(QLatin1String(table)),
            { draft.toLongLong() });
    QVERIFY(!ResultMailer::EmailListedResult(
        { listed, IdNum, HospNum, draft, QStringLiteral("XR"), listedRelease, QStringLiteral("1") }));
    QCOMPARE(m_db->messageTexts(), QStringList { "Unable to send. Request is not yet been verified." });
    QVERIFY(outbox().isEmpty());
    QCOMPARE(staged(), 0);
    QCOMPARE(released(c(), draft), QStringLiteral("1/1"));
}

QTEST_MAIN(TestResultMailer)
#include "tst_resultmailer.moc"
