#include "CuttingSmtp.h"
#include "Mailer.h"
#include "RadError.h"
#include "Settings.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// A mail server that ends the connection part-way through the message has not taken it, whichever
// way it ends it and however the timing falls: the e-mail is told as not sent, never as one that
// may have gone out. Each row runs many times, as the order in which the server's end and the
// program's last writes meet changes from run to run.
class TestMailCut : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void aServerThatEndsMidMessageHasNotTakenIt_data();
    void aServerThatEndsMidMessageHasNotTakenIt();

private:
    QTemporaryDir m_dir;
};

namespace {
constexpr int Runs = 30;

void setEmail(const QString &key, const QString &value)
{
    Settings::SaveSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("EMAIL"), key, value);
}

// The message: a result of some 200 kB, beyond the mail library's upload buffer of 64 kB.
MailMessage cutMessage(const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("result.pdf"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray(150000, '%'));
    return { QStringLiteral("radiology@example.org"), { QStringLiteral("ana@example.com") },
        QStringLiteral("Result"), QStringLiteral("Patient Name: SANTOS, ANA"), { path } };
}
} // namespace

void TestMailCut::init()
{
    QVERIFY(m_dir.isValid());
    Settings::setStoreFolder(m_dir.filePath(QStringLiteral("settings")));
    setEmail(QStringLiteral("RequireTLS"), QStringLiteral("0"));
    setEmail(QStringLiteral("ReplyTimeout"), QStringLiteral("2"));
}

void TestMailCut::cleanup()
{
    Settings::setStoreFolder(QString());
}

void TestMailCut::aServerThatEndsMidMessageHasNotTakenIt_data()
{
    QTest::addColumn<int>("end");
    QTest::addColumn<qsizetype>("cutAfter"); // bytes after the 354; negative: from the message's end
    QTest::addColumn<bool>("taken");
    const std::pair<const char *, CuttingSmtp::End> ends[] { { "closed", CuttingSmtp::End::Close },
        { "reset", CuttingSmtp::End::Reset }, { "closed unread", CuttingSmtp::End::CloseUnread },
        { "ended, then closed unread", CuttingSmtp::End::ShutdownThenClose },
        { "ended in order", CuttingSmtp::End::InOrder } };
    // The message ends with CR LF, so the closing dot follows as ".\r\n": -1 is the dot and its CR
    // read, -3 the whole message without the dot.
    const std::pair<const char *, qsizetype> cuts[] { { "at once", 0 }, { "one byte", 1 },
        { "2000 bytes", 2000 }, { "16 kB", 16384 }, { "64 kB - 1", 65535 }, { "64 kB", 65536 },
        { "64 kB + 1", 65537 }, { "all but its last line", -80 }, { "the whole message, not the dot", -3 },
        { "the dot", -2 }, { "the dot and CR", -1 } };
    for (const auto &[endName, end] : ends)
        for (const auto &[cutName, cut] : cuts)
            QTest::addRow("%s after %s", endName, cutName) << int(end) << cut << false;
    // A server that read the whole message and its dot and then let go may have taken it.
    QTest::newRow("closed after the dot and CR LF") << int(CuttingSmtp::End::Close) << qsizetype(0) << true;
}

void TestMailCut::aServerThatEndsMidMessageHasNotTakenIt()
{
    QFETCH(int, end);
    QFETCH(qsizetype, cutAfter);
    QFETCH(bool, taken);
    const MailMessage message = cutMessage(m_dir.path());
    const qsizetype whole = Mailer::mime(message, QDateTime::currentDateTimeUtc()).size() + 3;
    const qsizetype cut = taken ? whole : cutAfter < 0 ? whole + cutAfter : cutAfter;
    QStringList told;
    for (int run = 0; run < Runs; ++run) {
        CuttingSmtp server(cut, CuttingSmtp::End(end));
        setEmail(QStringLiteral("Server"), server.address());
        QString said;
        try {
            Mailer().send(message);
            said = QStringLiteral("sent");
        } catch (const RadError &e) {
            said = e.description();
        }
        said.replace(QRegularExpression(QStringLiteral("smtp://127\\.0\\.0\\.1:\\d+")), QStringLiteral("%1"));
        if (!told.contains(said))
            told.append(said);
    }
    const QString ended = QStringLiteral(
        "The mail server %1 ended the connection before it took the e-mail: the e-mail was not sent. Try "
        "again in a moment; if this comes back, tell the administrator");
    const QString mayHaveGone = QStringLiteral(
        "The mail server %1 was sent the whole e-mail but did not confirm that it took it before the "
        "connection ended: the e-mail may have gone out. Ask the patient whether it arrived before "
        "e-mailing the result again; it is not marked released");
    QVERIFY2(told == QStringList { taken ? mayHaveGone : ended }, qPrintable(told.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestMailCut)
#include "tst_mailcut.moc"
