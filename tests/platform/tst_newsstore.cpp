#include "FreeMoment.h"
#include "NewsStore.h"
#include "ProgramLog.h"
#include "Settings.h"
#include "TestRegistry.h"
#include "Ui.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// The news kept on the workstation for its users: one file per user, kept and taken by every
// process of the program in turn, never through a link or anything else in the file's place, and
// bounded; and the program's log, where news that cannot be kept goes.
class TestNewsStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void keptNewsIsTakenOnceWithItsKeysReplaced();
    void notAPlainFileOfTheAccountIsNeverFollowed_data();
    void notAPlainFileOfTheAccountIsNeverFollowed();
    void theNewestAreKeptAndTheDroppedCounted();
    void aFileNotWrittenByTheProgramIsMovedAside_data();
    void aFileNotWrittenByTheProgramIsMovedAside();
    void twoProcessesKeepingAtOnceLoseNothing();
    void aTakeBesideAKeepReadsEveryNoticeOnce();
    void theLogIsAPlainFileOfTheAccount_data();
    void theLogIsAPlainFileOfTheAccount();
    void newsThatCannotBeKeptIsToldOrLogged();
    void newsKeptElsewhereReachesTheUserLoggedIn();
    void aTurnHeldElsewhereHoldsNothingUp();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_told;
    QString store() const { return m_dir->filePath(QStringLiteral("store")); }
    QString news() const { return QDir(store()).filePath(QStringLiteral("news")); }
};

namespace {

QList<NewsStore::Notice> numbered(const QString &prefix, int from, int to)
{
    QList<NewsStore::Notice> notices;
    for (int i = from; i < to; ++i)
        notices.append({ prefix + QString::number(i), Ui::Information, {} });
    return notices;
}

QStringList textsOf(const QList<NewsStore::Notice> &notices)
{
    QStringList texts;
    for (const NewsStore::Notice &n : notices)
        texts << n.text;
    return texts;
}

QByteArray contents(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

bool writeFile(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

mode_t modeOf(const QString &path)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Another process of the workstation: keeps its notices one at a time ("keep") or takes the news
// again and again until it is told to stop ("take"), once the test says "go".
//   tests_platform NewsStoreProcess <store> <user> keep <prefix> <count>
//   tests_platform NewsStoreProcess <store> <user> take
int newsStoreProcess(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    Settings::setStoreFolder(args.value(0));
    const QString user = args.value(1);
    QFile in;
    QFile out;
    if (!in.open(stdin, QIODevice::ReadOnly) || !out.open(stdout, QIODevice::WriteOnly))
        return 3;
    out.write("ready\n");
    out.flush();
    if (in.readLine().trimmed() != "go")
        return 3;
    if (args.value(2) == u"keep") {
        const int count = args.value(4).toInt();
        for (int i = 0; i < count; ++i) {
            const QString failure = NewsStore::keep(user, numbered(args.value(3), i, i + 1));
            if (!failure.isEmpty()) {
                out.write("failed: " + failure.toUtf8() + '\n');
                return 1;
            }
        }
        return 0;
    }
    // Takes until the test writes "stop", then says what it took, one notice a line.
    QStringList taken;
    qint64 dropped = 0;
    for (bool last = false;;) {
        const NewsStore::Taken t = NewsStore::take(user);
        if (!t.failure.isEmpty()) {
            out.write("failed: " + t.failure.toUtf8() + '\n');
            return 1;
        }
        taken += textsOf(t.notices);
        dropped += t.dropped;
        if (last)
            break;
        // Once the test has written, one more take finds what was kept before.
        pollfd said { 0, POLLIN, 0 };
        last = ::poll(&said, 1, 0) > 0;
    }
    for (const QString &text : std::as_const(taken))
        out.write("taken: " + text.toUtf8() + '\n');
    out.write("dropped: " + QByteArray::number(dropped) + '\n');
    return 0;
}
const bool newsStoreProcessAdded = TestRegistry::add("NewsStoreProcess", newsStoreProcess);

struct OtherProcess
{
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    OtherProcess(const QString &store, const QStringList &work)
    {
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QCoreApplication::applicationFilePath(),
            QStringList { QStringLiteral("NewsStoreProcess"), store } + work);
    }
    ~OtherProcess()
    {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished();
        }
    }
    bool ready() { return process->waitForReadyRead(60000) && process->readLine().trimmed() == "ready"; }
    QStringList endedSaying()
    {
        if (!process->waitForFinished(120000) || process->exitCode() != 0)
            return { QStringLiteral("ended with %1: ").arg(process->exitCode())
                + QString::fromUtf8(process->readAll()) };
        return QString::fromUtf8(process->readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
};

} // namespace

void TestNewsStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(store()));
    Settings::setStoreFolder(store());
    m_told.clear();
    Ui::setMsgBoxResponder([this](const Ui::MsgBoxCall &call) {
        m_told << call.text;
        return 1;
    });
}

void TestNewsStore::cleanup()
{
    FreeMoment::endSession();
    Ui::setMsgBoxResponder({});
    Settings::setStoreFolder({});
    m_dir.reset();
}

// Kept in a file of the account alone, named by the code in hexadecimal; a file an earlier program
// kept (text and style only) is still read; a later notice of one key replaces the unread one.
void TestNewsStore::keptNewsIsTakenOnceWithItsKeysReplaced()
{
    QVERIFY(QDir().mkpath(news()));
    const QString file = QDir(news()).filePath(QString::fromLatin1(QByteArray("RAD01").toHex()) + ".json");
    QCOMPARE(NewsStore::file(QStringLiteral(" RAD01 ")), file);
    QVERIFY(writeFile(file, R"([{"text":"kept before","style":48}])"));
    QCOMPARE(
        NewsStore::keep(QStringLiteral("RAD01"),
            { { QStringLiteral("page 1 waits in the queue"), Ui::Information, QStringLiteral("job 7") },
                { QStringLiteral("page 2 waits in the queue"), Ui::Information, QStringLiteral("job 8") } }),
        QString());
    QCOMPARE(NewsStore::keep(QStringLiteral("RAD01"),
                 { { QStringLiteral("page 1 printed"), Ui::Information, QStringLiteral("job 7") } }),
        QString());
    QCOMPARE(modeOf(file), mode_t(0600));
    QCOMPARE(modeOf(news()), mode_t(0700));
    QVERIFY(NewsStore::waiting(QStringLiteral("RAD01")));
    QVERIFY(!NewsStore::waiting(QStringLiteral("RAD02")));
    QCOMPARE(NewsStore::take(QStringLiteral("RAD02")).notices.size(), 0);

    const NewsStore::Taken taken = NewsStore::take(QStringLiteral("RAD01"));
    QCOMPARE(taken.failure, QString());
    QCOMPARE(textsOf(taken.notices),
        (QStringList { "kept before", "page 2 waits in the queue", "page 1 printed" }));
    QCOMPARE(taken.notices.first().style, int(Ui::Exclamation));
    QCOMPARE(taken.notices.last().key, QStringLiteral("job 7"));
    QCOMPARE(taken.dropped, 0);
    // Taken once; the folder lists no other file.
    QCOMPARE(NewsStore::take(QStringLiteral("RAD01")).notices.size(), 0);
    QVERIFY(!NewsStore::waiting(QStringLiteral("RAD01")));
    QCOMPARE(QDir(news()).entryList(QDir::Files), QStringList());
}

void TestNewsStore::notAPlainFileOfTheAccountIsNeverFollowed_data()
{
    QTest::addColumn<QString>("place"); // what stands there
    QTest::addColumn<QString>("reason"); // in the words that say why nothing was kept
    QTest::newRow("the file a link to a news file") << "file link"
                                                    << "A link stands in the place of the file";
    QTest::newRow("the file a dangling link") << "file dangling link"
                                              << "A link stands in the place of the file";
    QTest::newRow("the file a folder") << "file folder"
                                       << "A folder stands in the place of the file";
    QTest::newRow("the file a pipe") << "file pipe"
                                     << "A special file stands in the place of the file";
    QTest::newRow("the folder a link") << "folder link"
                                       << "A link stands in the place of the folder";
    QTest::newRow("the folder a file") << "folder file"
                                       << "A file stands in the place of the folder";
    QTest::newRow("the store a file") << "store file"
                                      << "could not be made private";
}

// Nothing in the place of the news file or its folder but a plain file or folder of the account is
// read, followed or written through: what was kept there is not taken, the link's target is left
// as it was and never shown, and the words say why.
void TestNewsStore::notAPlainFileOfTheAccountIsNeverFollowed()
{
    QFETCH(QString, place);
    QFETCH(QString, reason);
    const QString file = NewsStore::file(QStringLiteral("RAD01"));
    const QString outside = m_dir->filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(outside));
    const QString target = QDir(outside).filePath(QStringLiteral("target.json"));
    const QByteArray targetWords = R"([{"text":"words of the target","style":64}])";
    QVERIFY(writeFile(target, targetWords));
    QVERIFY(::chmod(QFile::encodeName(target).constData(), 0644) == 0);
    if (place != u"folder link" && place != u"store file")
        QVERIFY(place == u"folder file" ? writeFile(news(), "a file") : QDir().mkpath(news()));
    if (place == u"file link")
        QVERIFY(QFile::link(target, file));
    else if (place == u"file dangling link")
        QVERIFY(QFile::link(QDir(outside).filePath(QStringLiteral("missing.json")), file));
    else if (place == u"file folder")
        QVERIFY(QDir().mkpath(file));
    else if (place == u"file pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    else if (place == u"folder link")
        QVERIFY(QFile::link(outside, news()));
    if (place == u"folder link")
        QVERIFY(QFile::link(target, QDir(outside).filePath(QFileInfo(file).fileName())));
    if (place == u"store file") {
        QVERIFY(QDir(store()).removeRecursively());
        QVERIFY(writeFile(store(), "a file"));
    }

    const QString failure = NewsStore::keep(QStringLiteral("RAD01"), numbered(QStringLiteral("news "), 0, 1));
    QVERIFY2(failure.contains(reason), qPrintable(failure));
    const NewsStore::Taken taken = NewsStore::take(QStringLiteral("RAD01"));
    QCOMPARE(taken.notices.size(), 0);
    if (place != u"store file")
        QVERIFY2(taken.failure.contains(reason), qPrintable(taken.failure));
    // The target, as it was.
    QCOMPARE(contents(target), targetWords);
    QCOMPARE(modeOf(target), mode_t(0644));
    QVERIFY(!QFile::exists(QDir(outside).filePath(QStringLiteral("missing.json"))));
    QCOMPARE(QDir(outside).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
        place == u"folder link" ? 2 : 1);
}

// A user's news is bounded: the newest kept, and the older ones counted until the news is taken,
// so that the kept and the dropped make every notice kept. A file left readable by others is the
// owner's only once written.
void TestNewsStore::theNewestAreKeptAndTheDroppedCounted()
{
    QVERIFY(QDir().mkpath(news()));
    const QString file = NewsStore::file(QStringLiteral("RAD01"));
    QVERIFY(writeFile(file, "[]"));
    QVERIFY(::chmod(QFile::encodeName(file).constData(), 0644) == 0);
    QCOMPARE(NewsStore::keep(QStringLiteral("RAD01"), numbered(QStringLiteral("news "), 0, 150)), QString());
    QCOMPARE(modeOf(file), mode_t(0600));
    QCOMPARE(
        NewsStore::keep(QStringLiteral("RAD01"), numbered(QStringLiteral("news "), 150, 260)), QString());
    QCOMPARE(
        NewsStore::keep(QStringLiteral("RAD01"), numbered(QStringLiteral("news "), 260, 300)), QString());
    NewsStore::Taken taken = NewsStore::take(QStringLiteral("RAD01"));
    QCOMPARE(taken.notices.size(), NewsStore::MostKept);
    QCOMPARE(taken.dropped, 300 - NewsStore::MostKept);
    QCOMPARE(
        textsOf(taken.notices), textsOf(numbered(QStringLiteral("news "), 300 - NewsStore::MostKept, 300)));

    // Counted afresh once told.
    QCOMPARE(NewsStore::keep(QStringLiteral("RAD01"), numbered(QStringLiteral("later "), 0, 3)), QString());
    taken = NewsStore::take(QStringLiteral("RAD01"));
    QCOMPARE(taken.notices.size(), 3);
    QCOMPARE(taken.dropped, 0);

    // Words too long for the file's bound are dropped too, never the file grown past it.
    const QString huge(int(NewsStore::MostBytes / 4), u'x');
    QCOMPARE(
        NewsStore::keep(QStringLiteral("RAD01"),
            { { huge, Ui::Information, {} }, { huge, Ui::Information, {} }, { huge, Ui::Information, {} },
                { huge, Ui::Information, {} }, { QStringLiteral("short"), Ui::Information, {} } }),
        QString());
    QVERIFY(QFileInfo(file).size() <= NewsStore::MostBytes);
    taken = NewsStore::take(QStringLiteral("RAD01"));
    QCOMPARE(taken.dropped + taken.notices.size(), 5);
    QCOMPARE(taken.notices.last().text, QStringLiteral("short"));
}

void TestNewsStore::aFileNotWrittenByTheProgramIsMovedAside_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: a file of 50 MB
    QTest::newRow("50 MB") << QByteArray();
    QTest::newRow("broken") << QByteArray("[{\"text\":\"cut off");
    QTest::newRow("not a list") << QByteArray("{\"text\":\"one\"}");
    QTest::newRow("empty") << QByteArray("");
}

// A file that is not news this program wrote is not read as news: a take moves it aside unread at
// once, for the administrator, and the user's news begins afresh; a keep does the same.
void TestNewsStore::aFileNotWrittenByTheProgramIsMovedAside()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(QDir().mkpath(news()));
    const QString file = NewsStore::file(QStringLiteral("RAD01"));
    if (bytes.isEmpty() && QTest::currentDataTag() == QByteArray("50 MB")) {
        QFile big(file);
        QVERIFY(big.open(QIODevice::WriteOnly));
        QByteArray many = "[";
        for (int i = 0; many.size() < 1024 * 1024; ++i)
            many += "{\"text\":\"n" + QByteArray::number(i) + "\",\"style\":64},";
        for (int i = 0; i < 50; ++i)
            QVERIFY(big.write(many) == many.size());
    } else {
        QVERIFY(writeFile(file, bytes));
    }
    const QByteArray before = contents(file);
    NewsStore::Taken taken = NewsStore::take(QStringLiteral("RAD01"));
    QCOMPARE(taken.failure, QString());
    QCOMPARE(taken.notices.size(), 0);
    QCOMPARE(taken.setAside, file + QStringLiteral(".unreadable"));
    QCOMPARE(contents(taken.setAside), before);
    QVERIFY(!QFile::exists(file));
    QVERIFY(contents(ProgramLog::file()).contains("moved aside unread"));

    // Moved aside by a keep, while its user is away: they are told of it at their log-in.
    QVERIFY(writeFile(file, before.left(1000)));
    QCOMPARE(NewsStore::keep(QStringLiteral("RAD01"), numbered(QStringLiteral("news "), 0, 1)), QString());
    QCOMPARE(contents(file + QStringLiteral(".unreadable")), before.left(1000));
    QCOMPARE(NewsStore::keep(QStringLiteral("RAD01"), numbered(QStringLiteral("news "), 1, 2)), QString());
    FreeMoment::beginSession(QStringLiteral("RAD01"));
    QCOMPARE(m_told,
        (QStringList {
            QStringLiteral("Older news kept for you on this workstation could not be read, and was "
                           "moved aside as %1.unreadable for the workstation's administrator.")
                .arg(file),
            "news 0", "news 1" }));
    QCOMPARE(NewsStore::take(QStringLiteral("RAD01")).setAside, QString());
}

// Two processes keep 300 notices each for one user, one at a time and at once: every keep waits
// for the other's, so the take finds the newest within the bound and counts every other one.
void TestNewsStore::twoProcessesKeepingAtOnceLoseNothing()
{
    OtherProcess first(store(), { "RAD01", "keep", "first ", "300" });
    OtherProcess second(store(), { "RAD01", "keep", "second ", "300" });
    QVERIFY(first.ready());
    QVERIFY(second.ready());
    first.process->write("go\n");
    second.process->write("go\n");
    QCOMPARE(first.endedSaying(), QStringList());
    QCOMPARE(second.endedSaying(), QStringList());

    const NewsStore::Taken taken = NewsStore::take(QStringLiteral("RAD01"));
    QCOMPARE(taken.failure, QString());
    QCOMPARE(taken.notices.size() + taken.dropped, 600);
    QCOMPARE(taken.notices.size(), qMin(600, NewsStore::MostKept));
    // Each process's kept notices are its newest, in its order.
    for (const QString &prefix : { QStringLiteral("first "), QStringLiteral("second ") }) {
        QStringList own;
        for (const QString &text : textsOf(taken.notices)) {
            if (text.startsWith(prefix))
                own << text;
        }
        QCOMPARE(own, textsOf(numbered(prefix, 300 - int(own.size()), 300)));
    }
}

// A process takes the news again and again while another keeps it: every notice is taken once,
// none lost between the read and the emptying.
void TestNewsStore::aTakeBesideAKeepReadsEveryNoticeOnce()
{
    OtherProcess keeper(store(), { "RAD01", "keep", "news ", "300" });
    OtherProcess taker(store(), { "RAD01", "take" });
    QVERIFY(keeper.ready());
    QVERIFY(taker.ready());
    taker.process->write("go\n");
    keeper.process->write("go\n");
    QCOMPARE(keeper.endedSaying(), QStringList());
    taker.process->write("stop\n");
    taker.process->closeWriteChannel();
    const QStringList said = taker.endedSaying();
    QVERIFY2(!said.isEmpty() && said.last().startsWith(u"dropped: "), qPrintable(said.join(u'\n')));
    QStringList taken;
    for (const QString &line : said.mid(0, said.size() - 1))
        taken << line.mid(QStringLiteral("taken: ").size());
    taken += textsOf(NewsStore::take(QStringLiteral("RAD01")).notices);
    const qint64 dropped = said.last().mid(QStringLiteral("dropped: ").size()).toLongLong();
    QCOMPARE(QSet<QString>(taken.cbegin(), taken.cend()).size(), taken.size());
    QCOMPARE(taken.size() + dropped, 300);
    QCOMPARE(taken.last(), QStringLiteral("news 299"));
}

void TestNewsStore::theLogIsAPlainFileOfTheAccount_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<bool>("written");
    QTest::newRow("none yet") << "none" << true;
    QTest::newRow("left readable by others") << "0644" << true;
    QTest::newRow("a link") << "link" << false;
    QTest::newRow("a folder") << "folder" << false;
}

// The program's log: lines with their time and process, appended, the file the owner's only; a
// link in its place is never written through.
void TestNewsStore::theLogIsAPlainFileOfTheAccount()
{
    QFETCH(QString, place);
    QFETCH(bool, written);
    const QString log = ProgramLog::file();
    QCOMPARE(log, QDir(store()).filePath(QStringLiteral("radiology.log")));
    const QString target = m_dir->filePath(QStringLiteral("target"));
    QVERIFY(writeFile(target, "the target\n"));
    if (place == u"0644") {
        QVERIFY(writeFile(log, "an earlier line\n"));
        QVERIFY(::chmod(QFile::encodeName(log).constData(), 0644) == 0);
    } else if (place == u"link") {
        QVERIFY(QFile::link(target, log));
    } else if (place == u"folder") {
        QVERIFY(QDir().mkpath(log));
    }
    const QString failure = ProgramLog::write(QStringLiteral("The news could not be kept:\n\nits words."));
    QCOMPARE(failure.isEmpty(), written);
    QCOMPARE(contents(target), QByteArray("the target\n"));
    if (!written)
        return;
    QCOMPARE(modeOf(log), mode_t(0600));
    QCOMPARE(ProgramLog::write(QStringLiteral("A second line.")), QString());
    const QList<QByteArray> lines = contents(log).split('\n');
    QCOMPARE(lines.size(), place == u"0644" ? 4 : 3);
    const QString written3 = QString::fromUtf8(lines.at(lines.size() - 3));
    const QRegularExpression line(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d radiology\\[%1\\]: The news could not be "
                       "kept: its words\\.$")
            .arg(QCoreApplication::applicationPid()));
    QVERIFY2(line.match(written3).hasMatch(), qPrintable(written3));
}

// News for a user who is not logged in, that cannot be kept, goes to the log with the reason; the
// user logged in is told what of their kept news could not be read, never what a link points to.
void TestNewsStore::newsThatCannotBeKeptIsToldOrLogged()
{
    QVERIFY(QDir().mkpath(NewsStore::file(QStringLiteral("RAD02"))));
    FreeMoment::tellUser(
        QStringLiteral("RAD02"), QStringLiteral("The page of request 123 printed."), Ui::Information);
    const QByteArray log = contents(ProgramLog::file());
    QVERIFY2(log.contains(
                 "The news for the user RAD02 could not be kept (A folder stands in the place of the file "
                 + QFile::encodeName(NewsStore::file(QStringLiteral("RAD02")))
                 + ".) and was told to nobody: The page of request 123 printed."),
        log.constData());
    QCOMPARE(m_told, QStringList());

    const QString target = m_dir->filePath(QStringLiteral("target.json"));
    QVERIFY(writeFile(target, R"([{"text":"words of the target","style":64}])"));
    QVERIFY(QFile::link(target, NewsStore::file(QStringLiteral("RAD01"))));
    FreeMoment::beginSession(QStringLiteral("RAD01"));
    QCOMPARE(m_told.size(), 1);
    QVERIFY2(m_told.first().startsWith(
                 QStringLiteral("The news kept for you on this workstation could not be read: A "
                                "link stands in the place of the file ")),
        qPrintable(m_told.first()));
    QVERIFY(!m_told.first().contains(u"words of the target"));
    QVERIFY(
        contents(ProgramLog::file()).contains("The news kept for the user RAD01 could not be read: A link"));
    FreeMoment::endSession();
    QVERIFY(QFile::remove(NewsStore::file(QStringLiteral("RAD01"))));
}

// While a user is logged in, news another process keeps for them is told within moments, once,
// on the board with the program's other news; news for another user waits for them.
void TestNewsStore::newsKeptElsewhereReachesTheUserLoggedIn()
{
    FreeMoment::tellUser(QStringLiteral("RAD01"), QStringLiteral("page 1 waits in the queue"),
        Ui::Information, QStringLiteral("page 1"));
    FreeMoment::tellUser(
        QStringLiteral("RAD01"), QStringLiteral("page 1 printed"), Ui::Information, QStringLiteral("page 1"));
    FreeMoment::beginSession(QStringLiteral("RAD01"));
    QCOMPARE(m_told, QStringList { "page 1 printed" });

    OtherProcess other(store(), { "RAD01", "keep", "elsewhere ", "2" });
    QVERIFY(other.ready());
    other.process->write("go\n");
    QCOMPARE(other.endedSaying(), QStringList());
    QTRY_COMPARE_WITH_TIMEOUT(m_told.size(), 3, 10000);
    QCOMPARE(m_told.mid(1), (QStringList { "elsewhere 0", "elsewhere 1" }));
    QVERIFY(!NewsStore::waiting(QStringLiteral("RAD01")));

    // Another user's news is left for them.
    QCOMPARE(
        NewsStore::keep(QStringLiteral("RAD02"), numbered(QStringLiteral("for RAD02 "), 0, 1)), QString());
    QCOMPARE(NewsStore::keep(QStringLiteral("RAD01"), numbered(QStringLiteral("again "), 0, 1)), QString());
    QTRY_COMPARE_WITH_TIMEOUT(m_told.size(), 4, 10000);
    QCOMPARE(m_told.last(), QStringLiteral("again 0"));
    QVERIFY(NewsStore::waiting(QStringLiteral("RAD02")));
    FreeMoment::endSession();
    QCOMPARE(m_told.size(), 4);
}

// Another process that holds its turn at the kept news (stopped, say) holds up neither the log-in
// nor the program's looks for news: the news comes once the turn is free, and a turn held as long
// as a keep waits for it is told, once. Where nothing is kept, no turn is taken at all.
void TestNewsStore::aTurnHeldElsewhereHoldsNothingUp()
{
    QVERIFY(QDir().mkpath(news()));
    QCOMPARE(NewsStore::take(QStringLiteral("RAD01")).failure, QString());
    QVERIFY(!QFile::exists(QDir(news()).filePath(QStringLiteral(".lock"))));
    QCOMPARE(NewsStore::keep(QStringLiteral("RAD01"), numbered(QStringLiteral("kept "), 0, 1)), QString());

    // flock() turns belong to an open file: this one is another process's as far as the store goes.
    const QByteArray lock = QFile::encodeName(QDir(news()).filePath(QStringLiteral(".lock")));
    const int held = ::open(lock.constData(), O_RDWR | O_CLOEXEC);
    QVERIFY(held >= 0);
    QCOMPARE(::flock(held, LOCK_EX), 0);
    QElapsedTimer logIn;
    logIn.start();
    FreeMoment::beginSession(QStringLiteral("RAD01"));
    QVERIFY2(logIn.elapsed() < NewsStore::LockWaitMs / 2, qPrintable(QString::number(logIn.elapsed())));
    QCOMPARE(m_told, QStringList());
    const NewsStore::Taken busy = NewsStore::take(QStringLiteral("RAD01"), 0);
    QVERIFY(busy.busy);
    QCOMPARE(busy.failure, NewsStore::heldTooLong(0));

    const QString heldTooLong
        = QStringLiteral("The news kept for you on this workstation could not be read: ")
        + NewsStore::heldTooLong(NewsStore::LockWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(m_told.contains(heldTooLong), NewsStore::LockWaitMs * 3);
    ::close(held);
    QTRY_VERIFY_WITH_TIMEOUT(m_told.contains(QStringLiteral("kept 0")), 10000);
    QCOMPARE(m_told, (QStringList { heldTooLong, "kept 0" }));
}

QTEST_MAIN(TestNewsStore)
#include "tst_newsstore.moc"
