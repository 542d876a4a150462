/*
 * Checks that a SectionState kept by a window takes on a new password rule when its own section's
 * settings are read again, and stays as it was when another section is read or the read fails.
 * Each test logs in to a test database, sets the stored VerifyByPassword to a known '0', reads a
 * section, changes the stored value with SQL and reads again. The outcome is judged through a
 * SectionScope, because the rule is looked up in the globals G().
 */
#include "TestDb.h"

#include "DepartmentSettings.h"
#include "Departments.h"
#include "Globals.h"
#include "RadError.h"
#include "SectionState.h"
#include "SqlConnection.h"

#include <QtTest>

// A window's own section follows every read of its section's settings: whichever press, switch or
// window reads them, the windows that keep that section act by what was read.
class TestSectionState : public QObject
{
    Q_OBJECT

private slots:
    void aReadOfTheSectionRefreshesTheWindowsThatKeepIt_data();
    void aReadOfTheSectionRefreshesTheWindowsThatKeepIt();
    void aFailedReadKeepsTheRulesAndThrows();
};

namespace {
bool passwordAsked(const SectionState &section)
{
    // The named object lives until the function ends, so G() is read while the section is in
    // scope; an unnamed temporary would be gone before the next line.
    const SectionScope own(section);
    return G().gVerifyByPassword;
}

void askPasswordElsewhere(TestDb &db, const QString &revenueId)
{
    db.open().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET VerifyByPassword = '1' WHERE RevenueID = ?"),
        { revenueId });
}
} // namespace

void TestSectionState::aReadOfTheSectionRefreshesTheWindowsThatKeepIt_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("refreshed");
    QTest::newRow("another window's press") << "press"
                                            << "XR" << true;
    QTest::newRow("a switch to the section") << "switch"
                                             << "XR" << true;
    QTest::newRow("a window opened in it") << "open"
                                           << "XR" << true;
    QTest::newRow("a switch to another section") << "switch"
                                                 << "CT" << false;
}

void TestSectionState::aReadOfTheSectionRefreshesTheWindowsThatKeepIt()
{
    QFETCH(QString, reader);
    QFETCH(QString, section);
    QFETCH(bool, refreshed);
    TestDb db;
    QVERIFY(db.logIn(QStringLiteral("ADMIN01")));
    db.connection().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET VerifyByPassword = '0'"));
    QVERIFY(StoredProcs::SwitchDepartment(QStringLiteral("CT")));
    QVERIFY(StoredProcs::LoadDepartmentSettings(QStringLiteral("CT")));
    QObject window;
    SectionState kept = SectionState::read(QStringLiteral("XR"));
    SectionState::followSavedSettings(&window, kept);
    // The press reads through this copy, so a change seen in kept did not come from a call on kept
    // itself.
    SectionState pressing = kept;
    QVERIFY(!passwordAsked(kept));

    // With section CT only the CT row becomes '1'; XR stays '0' in the table, so kept must still
    // answer false.
    askPasswordElsewhere(db, section);
    if (reader == QLatin1String("press")) {
        pressing.readStoredSettings();
    } else if (reader == QLatin1String("switch")) {
        QVERIFY(StoredProcs::SwitchDepartment(section));
        QVERIFY(StoredProcs::LoadDepartmentSettings(section));
    } else {
        QVERIFY(!SectionState::read(section).isEmpty());
    }
    QCOMPARE(passwordAsked(kept), refreshed);
    QCOMPARE(kept.revenueId(), QStringLiteral("XR"));
}

// A read that fails at the press leaves every holder of the section as it was.
void TestSectionState::aFailedReadKeepsTheRulesAndThrows()
{
    TestDb db;
    QVERIFY(db.logIn(QStringLiteral("ADMIN01")));
    db.connection().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET VerifyByPassword = '0'"));
    SectionState section = SectionState::read(QStringLiteral("XR"));
    // Taken after the good read and before the stored value is spoilt, so the last comparison
    // shows whether the failed read changed the current section.
    const SectionState before = SectionState::current();
    db.connection().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET VerifyByPassword = NULL WHERE RevenueID = 'XR'"));
    QVERIFY_THROWS_EXCEPTION(RadError, section.readStoredSettings());
    QVERIFY(!passwordAsked(section));
    QVERIFY(SectionState::current() == before);
}

QTEST_MAIN(TestSectionState)
#include "tst_sectionstate.moc"
