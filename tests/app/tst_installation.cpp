/*
 * Checks how the hospital details row and the numbered radiology settings end up in the global
 * state behind G(). Each test builds its own TestDb, logs in as CLERK01, edits the tables over
 * that connection and then calls the loader, so the edits have to come first. The cases cover
 * filled, null, missing and non-Boolean values, and whether the user is told.
 */
#include "TestDb.h"

#include "Globals.h"
#include "Installation.h"
#include "SqlConnection.h"

#include <QtTest>

class TestInstallation : public QObject
{
    Q_OBJECT

private slots:
    void readsInstitutionRecord();
    void noInstitutionRowKeepsDefaults();
    void nullCompanyWarns();
    void settingsFillTheirGlobals();
    void emptySettingsTable();
};

void TestInstallation::readsInstitutionRecord()
{
    TestDb db;
    QVERIFY(db.logIn(QStringLiteral("CLERK01")));
    // PDAF becomes null here and has to come out as "0". That differs from the "False" left in
    // place when there is no row to read.
    db.connection().execute(
        QStringLiteral("UPDATE PATIENT_DATA.tbHospitalInfo SET ClientName = 'ZIRBEK',"
                       " DAVIdleTimeLock = '0.5', PDAF = NULL, enableDAVPrintCSlipCashOnRequest = '1'"));
    Installation::LoadInstitutionInfo();
    QCOMPARE(G().gSiteCode, QStringLiteral("ZIRBEK"));
    QVERIFY(!G().gCompanyName.isEmpty());
    QCOMPARE(G().gIdleLockMinutes, QStringLiteral("0.5"));
    QCOMPARE(G().gPDAF, QStringLiteral("0"));
    QVERIFY(G().gPrintCSlipCashOnRequest);
}

void TestInstallation::noInstitutionRowKeepsDefaults()
{
    TestDb db;
    db.recordMessages();
    QVERIFY(db.logIn(QStringLiteral("CLERK01")));
    // With the row gone the load has to stay silent and leave the defaults as they are.
    db.connection().execute(QStringLiteral("DELETE FROM PATIENT_DATA.tbHospitalInfo"));
    Installation::LoadInstitutionInfo();
    QCOMPARE(G().gSiteCode, QString());
    QCOMPARE(G().gIdleLockMinutes, QStringLiteral("0"));
    QCOMPARE(G().gPDAF, QStringLiteral("False"));
    QVERIFY(!G().gPrintCSlipCashOnRequest);
    QVERIFY(db.messages().isEmpty());
}

void TestInstallation::nullCompanyWarns()
{
    TestDb db;
    db.recordMessages();
    QVERIFY(db.logIn(QStringLiteral("CLERK01")));
    db.connection().execute(
        QStringLiteral("UPDATE PATIENT_DATA.tbHospitalInfo SET Company = NULL, PDAF = '1'"));
    Installation::LoadInstitutionInfo();
    QCOMPARE(db.messages().size(), 1);
    QVERIFY(db.messages().at(0).text.startsWith(QStringLiteral("Institution Information not set. (")));
    QCOMPARE(db.messages().at(0).icon(), int(Ui::Critical));
    // PDAF was stored as '1' in the same row, yet the default is still there: the null company
    // keeps this later value from being taken over.
    QCOMPARE(G().gPDAF, QStringLiteral("False"));
}

void TestInstallation::settingsFillTheirGlobals()
{
    TestDb db;
    QVERIFY(db.logIn(QStringLiteral("CLERK01")));
    SqlConnection &c = db.connection();
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbrissettings SET SettingValue = 'True' WHERE SettingID = 6"));
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbrissettings SET SettingValue = 'Y' WHERE SettingID = 2"));
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbrissettings SET SettingValue = '1' WHERE SettingID = 14"));
    c.execute(QStringLiteral(
        "UPDATE RADIOLOGY.tbrissettings SET SettingValue = 'radiology@example.org' WHERE SettingID = 18"));
    // Set to true beforehand, because a load that turned unreadable values into false would
    // otherwise go unnoticed.
    G().gEmailResults = true;
    Installation::LoadDAVSettings();
    QVERIFY(G().gManualPostingEnabled);
    QVERIFY(G().gDeptChargeSlipCounter);
    QVERIFY2(G().gEmailResults, "a value that is not a Boolean leaves the feature as it was");
    QCOMPARE(G().gEmailSender, QStringLiteral("radiology@example.org"));
    QCOMPARE(G().gQueueNumberValue, QStringLiteral("0"));
    QCOMPARE(Installation::GetDAVSetting(99), QString());
}

void TestInstallation::emptySettingsTable()
{
    TestDb db;
    QVERIFY(db.logIn(QStringLiteral("CLERK01")));
    db.connection().execute(QStringLiteral("DELETE FROM RADIOLOGY.tbrissettings"));
    Installation::LoadDAVSettings();
    QVERIFY(G().gDAVSettingIDs.isEmpty());
    QVERIFY(!G().gManualPostingEnabled);
    QCOMPARE(G().gEmailFooter, QString());
    // The queue number falls back to "0" even without any rows, while the footer stays empty.
    QCOMPARE(G().gQueueNumberValue, QStringLiteral("0"));
}

QTEST_MAIN(TestInstallation)
#include "tst_installation.moc"
