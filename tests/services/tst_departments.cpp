/*
 * Runs the department list and the department switch against a test database and checks the
 * globals they leave behind. The usual path is to log in, fill the parallel lists in G() with
 * LoadDepartments, choose one with MakeDepartmentCurrent, move with SwitchDepartment and copy the
 * settings row into the globals with LoadDepartmentSettings. Rows are changed by direct SQL before
 * the call that has to read them, because the lists and mirrors are copies. A refused switch has
 * to leave the current department as it was.
 */
#include "TestDb.h"

#include "DepartmentSettings.h"
#include "Departments.h"
#include "Globals.h"
#include "ProgramEvents.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "Ui.h"

#include <QSignalSpy>
#include <QtTest>

class TestDepartments : public QObject
{
    Q_OBJECT

private slots:
    void listsTheUsersActiveDepartments();
    void userWithoutDepartment();
    void keepsAtMostTwentyDepartments();
    void switchDepartment_data();
    void switchDepartment();
    void switchWithSupplyRevenueCode();
    void switchWithUnassignedRevenueCode();
    void switchLoadsSettingsMirrors();
    void switchToDepartmentWithoutSettingsRow();
    void switchReadsEmptyPacsAsOff();
    void nullSwitchIsAConversionError();
    void tableNamesAreChecked_data();
    void tableNamesAreChecked();
};

void TestDepartments::listsTheUsersActiveDepartments()
{
    TestDb db;
    QVERIFY(db.logIn(QStringLiteral("CLERK01")));
    ModFunc::LoadDepartments(true);
    QCOMPARE(G().gNoDepartment, false);
    // An empty code follows the last department, so readers of the list can stop there: XR, US,
    // then "".
    QCOMPARE(G().gDeptRevenueIDs.mid(0, 3), (QStringList { "XR", "US", "" }));
    QCOMPARE(G().gDeptForms.at(1), QStringLiteral("ULTRA"));

    db.connection().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadiologyRevenues SET Active = '0' WHERE RevenueID = 'XR'"));
    // The list has to be loaded again to see the changed row. With true the inactive XR is left
    // out and US moves up to index 0; with false XR is back although its Active is still '0'.
    ModFunc::LoadDepartments(true);
    QCOMPARE(G().gDeptRevenueIDs.mid(0, 2), (QStringList { "US", "" }));
    ModFunc::LoadDepartments(false);
    QCOMPARE(G().gDeptRevenueIDs.mid(0, 2), (QStringList { "XR", "US" }));
}

void TestDepartments::userWithoutDepartment()
{
    TestDb db;
    QVERIFY(db.logIn(QStringLiteral("CLERK01")));
    // The log-in comes before the delete, so the case is a logged-in user without a department and
    // not a failed log-in.
    db.connection().execute(
        QStringLiteral("DELETE FROM PASSWORD.tbPasswordMain WHERE EmployeeID = 'CLERK01'"));
    ModFunc::LoadDepartments(true);
    QVERIFY(G().gNoDepartment);
    QVERIFY(G().gDeptRevenueIDs.at(0).isEmpty());

    // With the default allowed, the same user gets one entry, XR, and the flag is cleared. The
    // section name carries a suffix, and IsDefaultDepartment has to recognise the entry from that
    // name.
    G().gEnableDefaultDepartment = true;
    ModFunc::LoadDepartments(true);
    QVERIFY(!G().gNoDepartment);
    QCOMPARE(G().gDeptRevenueIDs.at(0), QStringLiteral("XR"));
    QVERIFY(G().gDeptSectionNames.at(0).endsWith(QStringLiteral(" - [Default Department]")));
    QVERIFY(ModFunc::IsDefaultDepartment(G().gDeptSectionNames.at(0)));
    QVERIFY(G().gDeptRevenueIDs.at(1).isEmpty());
}

void TestDepartments::keepsAtMostTwentyDepartments()
{
    TestDb db;
    QVERIFY(db.logIn(QStringLiteral("ADMIN01")));
    SqlConnection &c = db.connection();
    // ADMIN01 starts with 7 departments, and these 18 (ZA to ZR, numbered 100 to 117) make 25.
    // Index 19 of the list then holds the new one with i = 19 - 7 = 12, which is ZM; the last five
    // are cut off.
    for (int i = 0; i < 18; ++i) {
        const QString code = QStringLiteral("Z%1").arg(QChar('A' + i));
        c.execute(
            QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyRevenues (RevenueID, Form, Gtype, SectionName,"
                           " Active, DeptNum) VALUES (?, 'XRAY', ?, ?, '1', ?)"),
            { code, QString::number(100 + i), code, 100 + i });
        c.execute(
            QStringLiteral(
                "INSERT INTO PASSWORD.tbPasswordMain (EmployeeID, OriginalDepartment) VALUES ('ADMIN01', ?)"),
            { 100 + i });
    }
    ModFunc::LoadDepartments(true);
    QCOMPARE(G().gDeptRevenueIDs.size(), 20);
    QCOMPARE(G().gDeptRevenueIDs.at(19), QStringLiteral("ZM"));
    // The 25th department is beyond the list, so no switch can make it current.
    QCOMPARE(ModFunc::FindUserDepartment(QStringLiteral("117"), true), qint16(25));
    QVERIFY(!StoredProcs::SwitchDepartment(QStringLiteral("ZR")));
}

void TestDepartments::switchDepartment_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("switched");
    QTest::addColumn<QString>("current");
    QTest::newRow("granted") << "ADMIN01"
                             << "CT" << true << "CT";
    // A department that exists but is not granted and a code that does not exist end the same way:
    // false, with XR still current.
    QTest::newRow("not granted stays") << "CLERK01"
                                       << "CT" << false << "XR";
    QTest::newRow("unknown code") << "CLERK01"
                                  << "QQ" << false << "XR";
}

void TestDepartments::switchDepartment()
{
    QFETCH(QString, user);
    QFETCH(QString, code);
    QFETCH(bool, switched);
    QFETCH(QString, current);
    TestDb db;
    db.recordMessages();
    QVERIFY(db.logIn(user));
    ModFunc::LoadDepartments(true);
    // Counted from 1, unlike the lists in G(): this is the entry at index 0, XR.
    ModFunc::MakeDepartmentCurrent(1);
    QCOMPARE(StoredProcs::SwitchDepartment(code), switched);
    QCOMPARE(G().gRevenueID, current);
    // Both globals are compared after a refusal too, which catches a switch that moved one of them
    // before it gave up.
    QCOMPARE(G().gListedRevenueID, current);
    if (switched) {
        QCOMPARE(G().gSectionForm, QStringLiteral("CTSCAN"));
        QCOMPARE(G().gRefNumSuffix, QStringLiteral("S"));
    }
}

void TestDepartments::switchWithSupplyRevenueCode()
{
    TestDb db;
    QVERIFY(db.logIn(QStringLiteral("ADMIN01")));
    // ZS is no department but a revenue code whose DepartmentCode is CT. The switch follows that
    // code, so the current department becomes CT and not ZS.
    db.connection().execute(
        QStringLiteral("INSERT INTO BUILD_FILE.tbCoRevenueCode (RevenueID, ItemName, DepartmentCode,"
                       " risactive, RecordStatus) VALUES ('ZS', 'Supplies', 'CT', '1', 'A')"));
    ModFunc::LoadDepartments(true);
    ModFunc::MakeDepartmentCurrent(1);
    QVERIFY(StoredProcs::SwitchDepartment(QStringLiteral("ZS")));
    QCOMPARE(G().gRevenueID, QStringLiteral("CT"));
}

void TestDepartments::switchWithUnassignedRevenueCode()
{
    TestDb db;
    db.recordMessages();
    QVERIFY(db.logIn(QStringLiteral("ADMIN01")));
    // CT is taken away both as an active department and as a revenue code, so the look-up has
    // nothing left that leads to a department. The message then names the code that was asked for.
    db.connection().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadiologyRevenues SET Active = '0' WHERE RevenueID = 'CT'"));
    db.connection().execute(QStringLiteral("DELETE FROM BUILD_FILE.tbCoRevenueCode WHERE RevenueID = 'CT'"));
    ModFunc::LoadDepartments(true);
    ModFunc::MakeDepartmentCurrent(1);
    QVERIFY(!StoredProcs::SwitchDepartment(QStringLiteral("CT")));
    QCOMPARE(G().gRevenueID, QStringLiteral("XR"));
    QCOMPARE(
        db.messageTexts(), QStringList { "There is no assigned DepartmentCode for revenue 'CT' at build." });
}

void TestDepartments::switchLoadsSettingsMirrors()
{
    TestDb db;
    QVERIFY(db.logIn(QStringLiteral("ADMIN01")));
    // The row mixes two stored forms of a yes, '1' and 'True', and both have to read as true.
    db.connection().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET LoginID = '1', HMOFileNum = 'H',"
                       " ResultEdit = '', Bonzi = 'True' WHERE RevenueID = 'CT'"));
    // A spy records from its creation on, so it must exist before the switch. Its count of 1
    // covers the switch and the load together: between them they announce the department once.
    QSignalSpy loaded(&ProgramEvents::hub(), &ProgramEvents::departmentSettingsLoaded);

    QVERIFY(StoredProcs::SwitchDepartment(QStringLiteral("CT")));
    QVERIFY(StoredProcs::LoadDepartmentSettings(G().gRevenueID));
    QVERIFY(G().gLoginIDRequired);
    QVERIFY(G().gBonziEnabled);
    QCOMPARE(G().gHMOFileNum, QStringLiteral("H"));
    QCOMPARE(G().gResultEdit, QString());
    // Announced, for the main window to look for the new department's appointments.
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(loaded.first().first().toString(), QStringLiteral("CT"));
}

void TestDepartments::switchToDepartmentWithoutSettingsRow()
{
    TestDb db;
    db.recordMessages();
    QVERIFY(db.logIn(QStringLiteral("ADMIN01")));
    SqlConnection &c = db.connection();
    // XR gets a setting that is on, so that a mirror overwritten on the way to CT would show as
    // gLoginIDRequired turning false.
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET LoginID = '1' WHERE RevenueID = 'XR'"));
    c.execute(QStringLiteral("DELETE FROM RADIOLOGY.tbRadioSetup WHERE RevenueID = 'CT'"));
    ModFunc::LoadDepartments(true);
    ModFunc::MakeDepartmentCurrent(1);
    QVERIFY(StoredProcs::LoadDepartmentSettings(QStringLiteral("XR")));
    QVERIFY(G().gLoginIDRequired);

    // The switch is refused: the X-ray department and its settings (the administrator log-in
    // among them) stay.
    QVERIFY(!StoredProcs::SwitchDepartment(QStringLiteral("CT")));
    QCOMPARE(G().gRevenueID, QStringLiteral("XR"));
    QCOMPARE(db.messageTexts(), QStringList { "Settings for Revenue Code has not yet been set." });
    QCOMPARE(db.messages().at(0).icon(), int(Ui::Information));
    QVERIFY(db.messages().at(0).title.isEmpty());
    QVERIFY(StoredProcs::LoadDepartmentSettings(G().gRevenueID));
    QVERIFY(G().gLoginIDRequired);

    // Loading a department without its row leaves the mirrors as they are.
    QVERIFY(!StoredProcs::LoadDepartmentSettings(QStringLiteral("CT")));
    QVERIFY(G().gLoginIDRequired);
    // Still the one message from the refused switch: loading without a row returns false and shows
    // nothing itself.
    QCOMPARE(db.messages().size(), 1);

    // The setup window switches to it to create its row.
    QVERIFY(StoredProcs::SwitchDepartment(QStringLiteral("CT"), StoredProcs::SwitchFor::Setup));
    QCOMPARE(G().gRevenueID, QStringLiteral("CT"));
    QCOMPARE(db.messages().size(), 1);
}

void TestDepartments::switchReadsEmptyPacsAsOff()
{
    TestDb db;
    QVERIFY(db.logIn(QStringLiteral("ADMIN01")));
    db.connection().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET Pacs = NULL WHERE RevenueID = 'XR'"));
    // Set to true first, so that false afterwards proves the NULL was read as off and the mirror
    // was not just left alone.
    G().gPacsEnabled = true;
    QVERIFY(StoredProcs::LoadDepartmentSettings(QStringLiteral("XR")));
    QVERIFY(!G().gPacsEnabled);

    // The same row throws when it is applied directly with false, so the allowance for a NULL Pacs
    // depends on how the row is applied and is not a rule of the conversion itself.
    const Rows row = StoredProcs::ReadDepartmentSettings(QStringLiteral("XR"));
    QVERIFY_THROWS_EXCEPTION(ConversionError, StoredProcs::ApplySettingsRow(row, false));
}

void TestDepartments::nullSwitchIsAConversionError()
{
    TestDb db;
    QVERIFY(db.logIn(QStringLiteral("ADMIN01")));
    // Merlin gets no such allowance for NULL. Bonzi is switched on in the same row to show how far
    // the read came: nothing is rolled back, so whoever catches the error holds a mix of old and
    // new mirrors.
    db.connection().execute(QStringLiteral(
        "UPDATE RADIOLOGY.tbRadioSetup SET Merlin = NULL, Bonzi = '1' WHERE RevenueID = 'XR'"));
    QVERIFY_THROWS_EXCEPTION(ConversionError, StoredProcs::LoadDepartmentSettings(QStringLiteral("XR")));
    // Columns read before the failing one keep their new values.
    QVERIFY(G().gBonziEnabled);
}

void TestDepartments::tableNamesAreChecked_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    // Letters, digits and underscores pass, with no digit in front. SQL placeholders cannot stand
    // for a table name, so the name goes into the statement text and must not bring a blank, quote
    // or semicolon with it. The dot is refused because it would lead to another database.
    QTest::newRow("plain") << "tbXRRequest" << true;
    QTest::newRow("underscore") << "tb_CT_Result2" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("statement") << "tbXR; DROP TABLE x" << false;
    QTest::newRow("other database") << "PASSWORD.tbUserAccount" << false;
    QTest::newRow("quote") << "tb'XR" << false;
    QTest::newRow("leading digit") << "1tb" << false;
}

void TestDepartments::tableNamesAreChecked()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    // An accepted name comes back unchanged. A refused one throws instead of returning something
    // empty, so the caller cannot go on to build a statement with it.
    if (accepted)
        QCOMPARE(ModFunc::CheckedTableName(name), name);
    else
        QVERIFY_THROWS_EXCEPTION(RadError, ModFunc::CheckedTableName(name));
}

QTEST_MAIN(TestDepartments)
#include "tst_departments.moc"
