#include "TestDb.h"

#include "../reports/ReportFixture.h"
#include "Departments.h"
#include "Globals.h"
#include "ListedSection.h"
#include "Mailer.h"
#include "RadError.h"
#include "ReportState.h"
#include "ResultMailer.h"
#include "Settings.h"
#include "SqlConnection.h"
#include "WorklistFixture.h"

#include <QDir>
#include <QRegularExpression>
#include <QTimeZone>
#include <QtTest>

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

private:
    const SqlConnection &c() const { return m_db->connection(); }
    QStringList outbox() const;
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
    m_db->recordMessages();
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
// ("1", with an e-mail charge) and the user is told where the file is. A second e-mail of the
// admission stages the result once, not twice.
void TestResultMailer::emailWritesTheOutboxWithThePdf()
{
    QVERIFY(ResultMailer::EmailResult(G().gSectionGType, HospNum, m_request, IdNum, true));
    QCOMPARE(released(c(), m_request), QStringLiteral("1/1"));
    const QStringList files = outbox();
    QCOMPARE(files.size(), 1);
    QCOMPARE(m_db->messageTexts().size(), 1);
    QVERIFY2(m_db->messageTexts().at(0).contains(QDir::toNativeSeparators(files.at(0))),
        qPrintable(m_db->messageTexts().at(0)));

    QFile file(files.at(0));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray eml = file.readAll();
    QVERIFY2(eml.contains("From: radiology@example.org\r\n"), eml.constData());
    QVERIFY(eml.contains("To: family_santos@mail.example.ph, ana.santos@example.com\r\n"));
    QVERIFY(eml.contains("Subject: Email Result of VILLANUEVA, CARMEN LIM - [Chest PA] \r\n"));

    const QString pdfName = QStringLiteral("%1_XR%2.pdf").arg(HospNum, m_request);
    QVERIFY(eml.contains("Content-Disposition: attachment; filename=\"" + pdfName.toLatin1() + "\""));
    // The parts: the body, then the PDF, each base64.
    const QList<QByteArray> parts = eml.split('\n');
    QByteArray body;
    QByteArray pdf;
    QByteArray *into = nullptr;
    bool inHeaders = false;
    for (QByteArray line : parts) {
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
    const QString text = QString::fromUtf8(QByteArray::fromBase64(body));
    QVERIFY2(text.startsWith(QStringLiteral("Patient Name: VILLANUEVA, CARMEN LIM")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("\r\nDepartment: ") + G().gSectionName + QStringLiteral("\r\n")));
    QVERIFY(
        text.contains(QStringLiteral("Procedure Name: Chest PA\r\n\r\n\r\nThis result is confidential.")));
    QVERIFY(QByteArray::fromBase64(pdf).startsWith("%PDF"));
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
                      "family_santos@mail.example.ph; ana.santos@example.com." });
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
    QString words = QStringLiteral("Email Result of SANTOS, ANA -");
    for (int i = 0; i < 20; ++i)
        words += QStringLiteral(" [Chest PA %1]").arg(i);
    QTest::newRow("long") << words;
    QTest::newRow("long, other than ASCII")
        << QStringLiteral("Email Result of PEÑA, JOSÉ MARÍA - [Ultrasound 腹部 😀] ").repeated(4);
    QTest::newRow("short, other than ASCII") << QStringLiteral("Résultat");
    QTest::newRow("trailing blank") << QStringLiteral("Email Result of SANTOS, ANA - [Chest PA] ");
    QTest::newRow("a word longer than a line may be")
        << QStringLiteral("Email Result of ") + QString(1200, QLatin1Char('X'));
    QTest::newRow("a word that fills a line but for the field's name")
        << QString(990, QLatin1Char('Y')) + QStringLiteral(" [Chest PA]");
}

// The header lines are ASCII of at most 78 characters, and read back as the subject.
void TestResultMailer::headersEncodedAndFolded()
{
    QFETCH(QString, subject);
    MailMessage m;
    m.sender = QStringLiteral("radiology@example.org");
    m.to = { QStringLiteral("ana@example.com") };
    m.subject = subject;
    const QByteArray mime = Mailer::mime(m, QDateTime(QDate(2026, 12, 11), QTime(9, 0), QTimeZone::utc()));
    // The fields written from the message: From, To and Subject, up to the date.
    const QByteArray headers = mime.left(mime.indexOf("\r\nDate: "));
    for (const QByteArray &line : headers.split('\n')) {
        QVERIFY2(line.size() <= 79, line.constData()); // with its carriage return
        for (const char ch : line)
            QVERIFY(uchar(ch) < 128);
    }
    const qsizetype at = headers.indexOf("\r\nSubject: ") + 11;
    QByteArray field = headers.mid(at);
    // Unfolded, then each encoded word decoded (the space between two of them is not text).
    static const QRegularExpression encoded(QStringLiteral("=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]*)\\?="));
    QString read;
    if (field.startsWith("=?")) {
        QByteArray bytes;
        for (auto it = encoded.globalMatch(QString::fromLatin1(field)); it.hasNext();)
            bytes += QByteArray::fromBase64(it.next().captured(1).toLatin1());
        read = QString::fromUtf8(bytes);
    } else {
        read = QString::fromLatin1(field.replace("\r\n", ""));
    }
    QCOMPARE(read, subject);
}

QTEST_MAIN(TestResultMailer)
#include "tst_resultmailer.moc"
