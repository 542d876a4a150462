/*
 * Checks the animated characters that Agent loads from files and finds again by id. Calls such as
 * Play(), Speak(), MoveTo() and Hide() do not act at once but join the character's queue. The
 * tests mostly empty it with runQueue(), which needs no waiting, while playsOnTheTimer() leaves it
 * to the event loop. Stop() takes effect directly and discards what is still queued.
 */
#include "Agent.h"
#include "RadError.h"
#include "SourcePaths.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QString shipped(const QString &file)
{
    return QDir(SourcePaths::file(QStringLiteral("resources/agent"))).filePath(file);
}

// Comparing the actions as text lets a failed check print a readable list.
QStringList texts(const QList<AgentAction> &actions)
{
    QStringList out;
    for (const AgentAction &a : actions)
        out.append(a.toString());
    return out;
}
} // namespace

class TestAgent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shippedCharacters_data();
    void shippedCharacters();
    void badFiles_data();
    void badFiles();
    void queuePlaysInOrder();
    void balloonAndStop();
    void playsOnTheTimer();
    void doubleClickNamesTheCharacter();
};

void TestAgent::initTestCase()
{
    // The headless platform cannot raise windows nor pass size hints on, and says so each time.
    static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    // A message handler is a plain function pointer, so the lambda cannot capture; it reaches the
    // earlier handler because that variable is static. Other messages are still passed on to it.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
        if (!text.startsWith(QLatin1String("This plugin does not support")))
            previous(type, context, text);
    });
}

void TestAgent::shippedCharacters_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("played"); // what the main window asks of it

    QTest::newRow("merlin") << QStringLiteral("merlin") << QStringLiteral("merlin.acs")
                            << QStringList { QStringLiteral("announce"), QStringLiteral("idle1_1") };
    QTest::newRow("Bonzi") << QStringLiteral("Bonzi") << QStringLiteral("Bonzi.acs")
                           << QStringList { QStringLiteral("Wave"), QStringLiteral("MailCheckFull"),
                                  QStringLiteral("MailNext"), QStringLiteral("MailReturn"),
                                  QStringLiteral("GetAttention") };
}

void TestAgent::shippedCharacters()
{
    QFETCH(QString, id);
    QFETCH(QString, file);
    QFETCH(QStringList, played);

    Agent agent;
    AgentCharacter *c = agent.load(id, shipped(file));
    QVERIFY(c);
    // The lookup ignores case, while characterId() keeps the spelling given to load().
    QCOMPARE(agent.character(id.toUpper()), c);
    QCOMPARE(c->characterId(), id);
    QVERIFY(!c->data().name.isEmpty());
    // A loaded character stays hidden until a Show action has run.
    QVERIFY(!c->isVisible());
    for (const QString &animation : std::as_const(played)) {
        c->Play(animation);
        c->runQueue();
        QCOMPARE(c->currentAnimation(), animation);
    }
}

void TestAgent::badFiles_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no file at all

    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not JSON") << QByteArray("[Character]\nName=Merlin\n");
    QTest::newRow("not an object") << QByteArray("[\"Merlin\"]");
    // This is valid JSON and an object, so it is refused for the missing name alone; a caption
    // does not replace it.
    QTest::newRow("no name") << QByteArray("{\"caption\": \"Merlin\", \"animations\": [\"announce\"]}");
}

void TestAgent::badFiles()
{
    QFETCH(QByteArray, content);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("merlin.acs"));
    // A null array means that no file is written, which is different from an empty file.
    if (!content.isNull()) {
        // The file object ends with this block, which closes it and flushes the content before
        // load() reads it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    Agent agent;
    QVERIFY_THROWS_EXCEPTION(RadError, agent.load(QStringLiteral("merlin"), path));
    // A failed load must leave no half-built character behind under its id.
    QVERIFY(!agent.character(QStringLiteral("merlin")));
}

void TestAgent::queuePlaysInOrder()
{
    Agent agent;
    AgentCharacter *bonzi = agent.load(QStringLiteral("Bonzi"), shipped(QStringLiteral("Bonzi.acs")));
    const auto queueSome = [bonzi] {
        bonzi->Play(QStringLiteral("Wave"));
        bonzi->Hide();
        bonzi->MoveTo(640, 125);
        bonzi->Show();
        bonzi->Speak(QStringLiteral("Hello"));
        bonzi->Speak(QStringLiteral("Goodbye"));
        bonzi->IdleOn();
    };
    queueSome();
    // Control has not returned to the event loop yet, so all seven actions are still waiting in
    // the order of the calls.
    QCOMPARE(texts(bonzi->queue()),
        QStringList({ QStringLiteral("Play Wave"), QStringLiteral("Hide"), QStringLiteral("MoveTo 640,125"),
            QStringLiteral("Show"), QStringLiteral("Speak Hello"), QStringLiteral("Speak Goodbye"),
            QStringLiteral("IdleOn") }));

    // A second routine queues behind the first.
    queueSome();
    QCOMPARE(bonzi->queue().size(), 14);

    bonzi->runQueue();
    QVERIFY(bonzi->queue().isEmpty());
    QVERIFY(bonzi->isVisible());
    // Position, visibility and text are those left by the last actions of their kind, after both
    // rounds have run.
    QCOMPARE(bonzi->pos(), QPoint(640, 125));
    QVERIFY(bonzi->idle());
    // IdleOn comes last, so the first idle animation has replaced Wave.
    QCOMPARE(bonzi->currentAnimation(), bonzi->data().idleAnimations.value(0));
    QCOMPARE(bonzi->balloonText(), QStringLiteral("Goodbye"));
    QVERIFY(!bonzi->balloonShown()); // the last speech ended with the idle request
}

void TestAgent::balloonAndStop()
{
    Agent agent;
    AgentCharacter *merlin = agent.load(QStringLiteral("merlin"), shipped(QStringLiteral("merlin.acs")));
    merlin->Show();
    merlin->setBalloonStyle(1);
    merlin->Play(QStringLiteral("announce"));
    merlin->Speak(QStringLiteral("Hello"));
    merlin->runQueue();
    // Speech was the last action, and with nothing after it the balloon stays up even though the
    // queue is empty.
    QVERIFY(merlin->balloonShown());
    QCOMPARE(merlin->balloonText(), QStringLiteral("Hello"));
    QCOMPARE(merlin->currentAnimation(), QStringLiteral("announce"));

    merlin->setBalloonVisible(false);
    merlin->Play(QStringLiteral("idle1_1"));
    // Changing the balloon's visibility is queued as well, so it takes its turn ahead of the
    // animation.
    QCOMPARE(texts(merlin->queue()),
        QStringList({ QStringLiteral("BalloonVisible False"), QStringLiteral("Play idle1_1") }));
    merlin->runQueue();
    QVERIFY(!merlin->balloonShown());
    QCOMPARE(merlin->currentAnimation(), QStringLiteral("idle1_1"));

    // Stop drops everything still queued; the character stays where it is.
    merlin->Speak(QStringLiteral("Hello"));
    merlin->Play(QStringLiteral("announce"));
    merlin->Stop();
    QVERIFY(merlin->queue().isEmpty());
    // Running the queue after Stop() shows that neither the speech nor the animation was merely
    // postponed.
    merlin->runQueue();
    QVERIFY(!merlin->balloonShown());
    QVERIFY(merlin->isVisible());

    // Hide is queued like the rest.
    merlin->Hide();
    // Still visible here, since the request has only been queued.
    QVERIFY(merlin->isVisible());
    merlin->runQueue();
    QVERIFY(!merlin->isVisible());
}

void TestAgent::playsOnTheTimer()
{
    Agent agent;
    AgentCharacter *merlin = agent.load(QStringLiteral("merlin"), shipped(QStringLiteral("merlin.acs")));
    merlin->Show();
    merlin->Speak(QStringLiteral("Hello"));
    merlin->Play(QStringLiteral("announce"));

    // Waiting here runs the event loop, which plays the queue without a call to runQueue().
    QTRY_VERIFY(merlin->balloonShown());
    QCOMPARE(merlin->balloonText(), QStringLiteral("Hello"));
    QCOMPARE(merlin->queue().size(), 1); // the animation waits for the speech
    // The limit is built from the speech's own duration plus 3000 ms of slack, so it keeps up if
    // that duration changes.
    const int speech = AgentCharacter::durationMs({ AgentAction::Speak, QStringLiteral("Hello") });
    QTRY_COMPARE_WITH_TIMEOUT(merlin->currentAnimation(), QStringLiteral("announce"), speech + 3000);
    // Unlike a speech at the end of the queue, one with an action behind it has its balloon taken
    // down.
    QVERIFY(!merlin->balloonShown());
    QVERIFY(merlin->queue().isEmpty());
}

void TestAgent::doubleClickNamesTheCharacter()
{
    Agent agent;
    AgentCharacter *bonzi = agent.load(QStringLiteral("Bonzi"), shipped(QStringLiteral("Bonzi.acs")));
    AgentCharacter *merlin = agent.load(QStringLiteral("merlin"), shipped(QStringLiteral("merlin.acs")));
    QSignalSpy spy(&agent, &Agent::doubleClicked);
    bonzi->Show();
    merlin->Show();
    // Show() is only queued, so both queues must run before the windows can be clicked.
    bonzi->runQueue();
    merlin->runQueue();

    QTest::mouseDClick(bonzi, Qt::LeftButton);
    QTest::mouseDClick(merlin, Qt::LeftButton);
    QCOMPARE(spy.size(), 2);
    // The signal belongs to the shared Agent, and its first argument is the id that tells the
    // characters apart.
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("Bonzi"));
    QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("merlin"));
}

QTEST_MAIN(TestAgent)
#include "tst_agent.moc"
