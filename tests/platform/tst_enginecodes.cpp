// Every result code of the embedded engine, primary or extended, reaches the user in the program's
// words, naming the folder or the file: the codes are read by number, an extended one by its own
// meaning where it has one and by its primary code (its low byte) otherwise.
#include "SqlEngine.h"

#include <QtTest>

namespace {

using SqlEngine::Refusal;

// The helpers below spell this path and that of File out in their sentences, so a change here has
// to be made there too.
const QString Folder = QStringLiteral("/srv/ris/db");
const QString File = QStringLiteral("/srv/ris/db/BILLING.sqlite");
// The outcome is a clause that told() puts into its sentence, which is why it has no capital and
// no full stop.
const QString Saved = QStringLiteral("nothing of the save was written");

// The outcome is a parameter because one row reads instead of saving and expects "nothing was
// read" in its place.
QString folderReadOnly(const QString &outcome = Saved)
{
    return QStringLiteral(
        "The database folder /srv/ris/db cannot be written (a save keeps its journal there): "
        "%1. Ask the administrator to let this user write in it, then try again.")
        .arg(outcome);
}

// Names the file itself and asks for a new log-in, unlike the folder's sentence, which asks to try
// again.
QString fileReadOnly()
{
    return QStringLiteral("The database file /srv/ris/db/BILLING.sqlite cannot be written: nothing of the "
                          "save was written. Ask the administrator to let this user write to it, then log "
                          "in again.");
}

QString diskFailed()
{
    return QStringLiteral(
        "The disk that holds the database in the folder /srv/ris/db failed to read or write "
        "it: nothing of the save was written. Ask the administrator to look at the disk, "
        "then try again.");
}

QString damaged()
{
    return QStringLiteral("A file of the database in the folder /srv/ris/db is damaged or is no database: "
                          "nothing of the save was written. Ask the administrator to restore the database "
                          "from its backup.");
}

QString stopped()
{
    return QStringLiteral("The database's work was stopped before it ended: nothing of the save was written. "
                          "Try again.");
}

// The first argument carries its kind with it, such as "the column RoomRate", or is "a table or a
// column" when the engine's text names nothing. Both values go in with one arg() call, so a
// percent sign in the first cannot be taken for a marker.
QString lacks(const QString &what, const QString &outcome = Saved)
{
    return QStringLiteral("The database in the folder /srv/ris/db lacks %1, which this program uses: it was "
                          "probably upgraded while the program ran, and %2. Close the program and start it "
                          "again; if this comes back, ask the administrator to bring the program and the "
                          "database to the same version.")
        .arg(what, outcome);
}

// For broken constraints. The engine's own words are quoted whole, as they name the column
// concerned.
QString ruleBroken(const QString &said)
{
    return QStringLiteral(
        "The database in the folder /srv/ris/db refused the values, as a rule of its tables "
        "does not allow them (it says: %1): nothing of the save was written. Look at what "
        "was entered, then try again.")
        .arg(said);
}

QString valueRefused(const QString &said)
{
    return QStringLiteral("The database in the folder /srv/ris/db refused a value that is too large or of a "
                          "kind it does not keep (it says: %1): nothing of the save was written. Look at "
                          "what was entered, then try again.")
        .arg(said);
}

// The answer for whatever has no sentence of its own; it quotes the engine so that the
// administrator has something to go by.
QString fault(const QString &said)
{
    return QStringLiteral("The database in the folder /srv/ris/db could not do what this program asked of it "
                          "(it says: %1): nothing of the save was written. If this comes back, tell the "
                          "administrator.")
        .arg(said);
}

} // namespace

// Opens no database: codes, engine texts and the state of the folder are passed in as plain
// values, so failures such as a full disk can be tested without causing them.
class TestEngineCodes : public QObject
{
    Q_OBJECT

private slots:
    void everyCodeIsToldInWords_data();
    void everyCodeIsToldInWords();
    void busyCodesAreLeftToTheWait_data();
    void busyCodesAreLeftToTheWait();
    void theServerIsNamed();
};

void TestEngineCodes::everyCodeIsToldInWords_data()
{
    // An extended code is its primary code plus a multiple of 256: 1544 is 6 * 256 + 8, so its low
    // byte is 8, read-only.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text"); // the engine's
    // The path of a file found to be unwritable, or empty when none was found. With folderWritable
    // it decides whom the sentence blames where the code alone leaves it open.
    QTest::addColumn<QString>("unwritableFile");
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<bool>("saving");
    QTest::addColumn<QString>("told");
    const QString none;
    QTest::newRow("read-only, a file found")
        << 8 << "attempt to write a readonly database" << File << true << true << fileReadOnly();
    QTest::newRow("read-only, no file found: its folder")
        << 8 << "attempt to write a readonly database" << none << false << true << folderReadOnly();
    QTest::newRow("read-only directory (1544)")
        << 1544 << "attempt to write a readonly database" << none << false << true << folderReadOnly();
    // 1544 has a meaning of its own, the directory, and this wins over the read-only file that was
    // found as well.
    QTest::newRow("read-only directory beside a read-only file")
        << 1544 << "attempt to write a readonly database" << File << false << true << folderReadOnly();
    // 776 is 3 * 256 + 8 and is told like plain 8, so the file that was found is named.
    QTest::newRow("read-only rollback (776)")
        << 776 << "attempt to write a readonly database" << File << true << true << fileReadOnly();
    // The same code as above, but for a read: only the clause about the outcome changes.
    QTest::newRow("read-only, for a read") << 1544 << "attempt to write a readonly database" << none << false
                                           << false << folderReadOnly(QStringLiteral("nothing was read"));
    QTest::newRow("permission") << 3 << "access permission denied" << File << true << true << fileReadOnly();
    QTest::newRow("cannot open") << 14 << "unable to open database file" << none << false << true
                                 << folderReadOnly();
    // 782 is 3 * 256 + 14 and is told as 14 is, here even though the folder was found writable.
    QTest::newRow("cannot open, full path (782)")
        << 782 << "unable to open database file" << none << true << true << folderReadOnly();
    QTest::newRow("full") << 13 << "database or disk is full" << none << true << true
                          << QStringLiteral("The disk that holds the database in the folder /srv/ris/db is "
                                            "full: nothing of the save was written. Free space on that disk "
                                            "(or ask the administrator to), then try again.");
    QTest::newRow("I/O error") << 10 << "disk I/O error" << none << true << true << diskFailed();
    QTest::newRow("short read (522)") << 522 << "disk I/O error" << none << true << true << diskFailed();
    // 2570 and 1034 have the low byte 10, like the disk errors above, but the folder is not
    // writable. That is the likelier cause, so the folder is named and not the disk.
    QTest::newRow("journal not deleted (2570) in a read-only folder")
        << 2570 << "disk I/O error" << none << false << true << folderReadOnly();
    QTest::newRow("fsync (1034) in a read-only folder")
        << 1034 << "disk I/O error" << none << false << true << folderReadOnly();
    QTest::newRow("no large files") << 22 << "large file support is disabled" << none << true << true
                                    << diskFailed();
    QTest::newRow("corrupt") << 11 << "database disk image is malformed" << none << true << true << damaged();
    QTest::newRow("corrupt index (779)")
        << 779 << "database disk image is malformed" << none << true << true << damaged();
    QTest::newRow("not a database") << 26 << "file is not a database" << none << true << true << damaged();
    // The name is taken out of the engine's text, so these rows depend on its exact wording. Code
    // 1 covers many errors, and the text decides which of them become a missing column or table.
    QTest::newRow("no such column") << 1 << "no such column: RoomRate" << none << true << true
                                    << lacks(QStringLiteral("the column RoomRate"));
    // Another wording for the same lack: the column is named to the user and the table is left
    // out.
    QTest::newRow("no column named") << 1 << "table tbCoRoom has no column named RoomRate" << none << true
                                     << true << lacks(QStringLiteral("the column RoomRate"));
    // The name is kept whole, with the database in front of the table.
    QTest::newRow("no such table, read")
        << 1 << "no such table: BUILD_FILE.tbcoHolidays" << none << true << false
        << lacks(QStringLiteral("the table BUILD_FILE.tbcoHolidays"), QStringLiteral("nothing was read"));
    // This text names no table and no column, so the sentence stays general.
    QTest::newRow("schema changed") << 17 << "database schema has changed" << none << true << true
                                    << lacks(QStringLiteral("a table or a column"));
    QTest::newRow("out of memory")
        << 7 << "out of memory" << none << true << true
        << QStringLiteral("The computer ran short of memory for the database's work: nothing of the save "
                          "was written. Close some windows or programs, then try again.");
    QTest::newRow("interrupted") << 9 << "interrupted" << none << true << true << stopped();
    QTest::newRow("aborted") << 4 << "query aborted" << none << true << true << stopped();
    QTest::newRow("aborted by a rollback (516)")
        << 516 << "abort due to ROLLBACK" << none << true << true << stopped();
    // 1811 is 7 * 256 + 19, a constraint by its low byte, but a trigger's message is already
    // written for the user. It is passed on alone, without quoting it or adding the outcome.
    QTest::newRow("a trigger's own words (1811)")
        << 1811 << "writing is refused" << none << true << true << QStringLiteral("writing is refused");
    // 2067 is 8 * 256 + 19 and 1299 is 5 * 256 + 19, so both are told as the plain constraint, 19,
    // is.
    QTest::newRow("unique (2067)") << 2067 << "UNIQUE constraint failed: tbCoRoom.RoomID" << none << true
                                   << true
                                   << ruleBroken(QStringLiteral("UNIQUE constraint failed: tbCoRoom.RoomID"));
    QTest::newRow("not null (1299)") << 1299 << "NOT NULL constraint failed: tbCoRoom.RoomID" << none << true
                                     << true
                                     << ruleBroken(
                                            QStringLiteral("NOT NULL constraint failed: tbCoRoom.RoomID"));
    QTest::newRow("constraint") << 19 << "constraint failed" << none << true << true
                                << ruleBroken(QStringLiteral("constraint failed"));
    QTest::newRow("too big") << 18 << "string or blob too big" << none << true << true
                             << valueRefused(QStringLiteral("string or blob too big"));
    QTest::newRow("mismatch") << 20 << "datatype mismatch" << none << true << true
                              << valueRefused(QStringLiteral("datatype mismatch"));
    // Code 1 again, but the text matches none of the wordings for a missing table or column, so it
    // falls through to the general sentence.
    QTest::newRow("no transaction") << 1 << "cannot rollback - no transaction is active" << none << true
                                    << true
                                    << fault(QStringLiteral("cannot rollback - no transaction is active"));
    // The codes in the loop below all get the same text, so nothing but the number can tell them
    // apart. Of these, 15 is expected to count as busy; 6 and 262 (256 + 6) are not. 99 stands for
    // a number without a meaning of its own.
    QTest::newRow("syntax") << 1 << "near \"SELEC\": syntax error" << none << true << true
                            << fault(QStringLiteral("near \"SELEC\": syntax error"));
    // A table locked by the connection's own work is not another program's: waiting would not end it.
    for (const int code : { 2, 6, 262, 12, 15, 16, 21, 23, 24, 25, 27, 28, 284, 99 })
        QTest::addRow("code %d", code)
            << code << "it failed" << none << true << true
            << (code == 15 ? QStringLiteral("(busy)") : fault(QStringLiteral("it failed")));
}

// Goes the two steps from code to sentence: refusalOf() sorts the code and text into a Refusal,
// then told() words it for the place and the outcome.
void TestEngineCodes::everyCodeIsToldInWords()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(QString, unwritableFile);
    QFETCH(bool, folderWritable);
    QFETCH(bool, saving);
    QFETCH(QString, told);
    const Refusal refusal = SqlEngine::refusalOf(code, text);
    // The second field is the server's name; empty, it makes the sentence speak of the folder.
    const SqlEngine::Place place { Folder, QString(), unwritableFile, folderWritable };
    // A busy database is not worded by told() here, so such a row expects the marker "(busy)"
    // instead of a sentence.
    QCOMPARE(refusal == Refusal::Busy
            ? QStringLiteral("(busy)")
            : SqlEngine::told(refusal, text, place, saving ? Saved : QStringLiteral("nothing was read")),
        told);
}

// The low byte is 5 in each row: 261 is 256 + 5, 517 is 2 * 256 + 5 and 773 is 3 * 256 + 5.
void TestEngineCodes::busyCodesAreLeftToTheWait_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("busy") << 5;
    QTest::newRow("busy recovery (261)") << 261;
    QTest::newRow("busy snapshot (517)") << 517;
    QTest::newRow("busy timeout (773)") << 773;
}

// Another program holding the database is told by the connection, which waits for it first.
void TestEngineCodes::busyCodesAreLeftToTheWait()
{
    QFETCH(int, code);
    QCOMPARE(SqlEngine::refusalOf(code, QStringLiteral("database is locked")), Refusal::Busy);
}

// Starts from the Refusal and not from a code, as the numbers tested above are those of the
// embedded engine.
void TestEngineCodes::theServerIsNamed()
{
    // With a server's name and no folder, the sentences say "on the server" where they otherwise
    // say "in the folder".
    const SqlEngine::Place server { QString(), QStringLiteral("db.hospital.local"), QString(), true };
    QCOMPARE(SqlEngine::told(Refusal::DiskFull, QStringLiteral("could not extend file"), server, Saved),
        QStringLiteral("The disk that holds the database on the server db.hospital.local is full: nothing of "
                       "the save was written. Free space on that disk (or ask the administrator to), then "
                       "try again."));
    // The server words a missing column in its own way and puts the name in quotes; the sentence
    // gives the name without them.
    QCOMPARE(SqlEngine::told(
                 Refusal::SchemaChanged, QStringLiteral("column \"roomrate\" does not exist"), server, Saved),
        QStringLiteral(
            "The database on the server db.hospital.local lacks the column roomrate, which this "
            "program uses: it was probably upgraded while the program ran, and nothing of the save "
            "was written. Close the program and start it again; if this comes back, ask the "
            "administrator to bring the program and the database to the same version."));
}

// These tests use strings and numbers alone, so they run without a display.
QTEST_GUILESS_MAIN(TestEngineCodes)
#include "tst_enginecodes.moc"
