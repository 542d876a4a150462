/*
 * Loads the shipped characters, asks MainAnnouncements for an announcement and checks it in two
 * stages. First the queued actions are compared as text, then runQueue plays them and the
 * character's final position, animation and balloon are checked. The order matters because running
 * the queue empties it.
 */
#include "Agent.h"
#include "MainAnnouncements.h"
#include "SourcePaths.h"

#include <QDir>
#include <QtTest>

// What the desktop agent's characters are asked to do when work waits, played through the
// shipped characters.
class TestMainAnnouncements : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pendingRequest();
    void dischargeNotice();

private:
    static QStringList texts(const AgentCharacter &c);
    static QString shipped(const QString &file)
    {
        return QDir(SourcePaths::file(QStringLiteral("resources/agent"))).filePath(file);
    }
};

void TestMainAnnouncements::initTestCase()
{
    // The headless platform cannot raise windows nor pass size hints on, and says so each time.
    static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
        if (!text.startsWith(QLatin1String("This plugin does not support")))
            previous(type, context, text);
    });
}

// Turns the queue into plain strings, so a whole sequence is compared at once and a failure names
// the step that differs.
QStringList TestMainAnnouncements::texts(const AgentCharacter &c)
{
    QStringList out;
    for (const AgentAction &a : c.queue())
        out.append(a.toString());
    return out;
}

void TestMainAnnouncements::pendingRequest()
{
    Agent agent;
    AgentCharacter *bonzi = agent.load(QStringLiteral("Bonzi"), shipped(QStringLiteral("Bonzi.acs")));
    QVERIFY(bonzi);
    MainAnnouncements::pendingRequest(*bonzi);

    const QString pending = QStringLiteral("Speak You have a pending request!");
    const QString check = QStringLiteral("Speak Check your pending request list!");
    QCOMPARE(texts(*bonzi),
        QStringList({ QStringLiteral("Play Wave"), QStringLiteral("Hide"), QStringLiteral("MoveTo 640,125"),
            QStringLiteral("Show"), QStringLiteral("Play MailCheckFull"), pending,
            QStringLiteral("Play MailNext"), pending, pending, QStringLiteral("Play MailReturn"),
            QStringLiteral("Play GetAttention"), pending, check, pending, check, QStringLiteral("IdleOn") }));

    // The next tick's announcement queues behind this one.
    MainAnnouncements::pendingRequest(*bonzi);
    // One announcement is 16 actions, so two make 32. A smaller number would mean that the second
    // call had dropped or replaced part of the first.
    QCOMPARE(bonzi->queue().size(), 32);

    // Every animation asked for is one the shipped character has.
    bonzi->runQueue();
    QVERIFY(bonzi->queue().isEmpty());
    QVERIFY(bonzi->isVisible());
    QCOMPARE(bonzi->pos(), QPoint(640, 125));
    QVERIFY(bonzi->idle());
    QCOMPARE(bonzi->balloonText(), QStringLiteral("Check your pending request list!"));
    // The last spoken text can still be read although the balloon is no longer shown, so text and
    // visibility are checked separately.
    QVERIFY(!bonzi->balloonShown());
}

void TestMainAnnouncements::dischargeNotice()
{
    Agent agent;
    AgentCharacter *merlin = agent.load(QStringLiteral("merlin"), shipped(QStringLiteral("merlin.acs")));
    QVERIFY(merlin);
    MainAnnouncements::dischargeNotice(*merlin);

    QCOMPARE(texts(*merlin),
        QStringList({ QStringLiteral("Show"), QStringLiteral("MoveTo 330,1"), QStringLiteral("Play announce"),
            QStringLiteral("Speak You have a discharge notice!"),
            QStringLiteral("Speak Double Click on the wizard."), QStringLiteral("BalloonVisible False"),
            QStringLiteral("Play idle1_1") }));

    merlin->runQueue();
    QVERIFY(merlin->isVisible());
    QCOMPARE(merlin->pos(), QPoint(330, 1));
    // The animation queued last remains the current one after the queue has run out.
    QCOMPARE(merlin->currentAnimation(), QStringLiteral("idle1_1"));
    QCOMPARE(merlin->balloonText(), QStringLiteral("Double Click on the wizard."));
    QVERIFY(!merlin->balloonShown());
}

QTEST_MAIN(TestMainAnnouncements)
#include "tst_mainannouncements.moc"
