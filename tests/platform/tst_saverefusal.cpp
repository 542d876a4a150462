/*
 * Checks the whole text a window shows when a save fails. Each row pairs the words of a DbError
 * with the text expected from SaveRefusal::text, which is also given the window's heading and its
 * sentence that nothing was written. The result depends on what the error's words already tell:
 * the heading alone goes before them, or the heading with the sentence, or neither.
 */
#include "RadError.h"
#include "SaveRefusal.h"

#include <QtTest>

// A window's words for a refused save: the connection's own words, which tell what became of the
// save, are not told twice, and a save that may have been written is never said not to be.
class TestSaveRefusal : public QObject
{
    Q_OBJECT

private slots:
    void toldOnce_data();
    void toldOnce();
};

void TestSaveRefusal::toldOnce_data()
{
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("told");

    const QString busy
        = QStringLiteral("Another program on this database is busy, and this save waited for it in "
                         "vain: nothing of the save was written. Try again in a moment.");
    // The busy message says itself that nothing was written, so only the heading and an empty line
    // come before it; the window's sentence would say it again.
    QTest::newRow("busy") << busy << QStringLiteral("The request was not saved.\n\n") + busy;
    const QString lost
        = QStringLiteral("The connection to the database was lost, and the unfinished save wrote "
                         "nothing. Log Off and log in again to reconnect.");
    QTest::newRow("connection lost") << lost << QStringLiteral("The request was not saved.\n\n") + lost;
    const QString timedOut = QStringLiteral(
        "The database on the server db:5432/ris stopped this save before it ended, as it ran longer than a "
        "statement may run there (or the administrator stopped it): nothing of the save was written. Try "
        "again; "
        "if this comes back, tell the administrator.");
    QTest::newRow("statement time-out")
        << timedOut << QStringLiteral("The request was not saved.\n\n") + timedOut;
    const QString atCommit = QStringLiteral(
        "The connection to the database was lost as the save was being completed, so it may or may not have "
        "been written. Log Off and log in again to reconnect, and look at the record before saving it "
        "again.");
    // Here the outcome is unknown, so even the heading is left out: "was not saved" could be
    // false, and a user who believed it might enter the record twice.
    QTest::newRow("connection lost at the commit") << atCommit << atCommit;
    const QString other = QStringLiteral("The slip number is taken.");
    // These words give only the reason, not what became of the save, so the window's sentence
    // follows the heading.
    QTest::newRow("a refusal of the window's own")
        << other << QStringLiteral("The request was not saved. Nothing of it was written.\n\n") + other;
}

void TestSaveRefusal::toldOnce()
{
    QFETCH(QString, refusal);
    QFETCH(QString, told);
    QCOMPARE(SaveRefusal::text(QStringLiteral("The request was not saved."),
                 QStringLiteral("Nothing of it was written."), DbError(refusal)),
        told);
}

QTEST_MAIN(TestSaveRefusal)
#include "tst_saverefusal.moc"
