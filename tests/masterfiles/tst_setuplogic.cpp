/*
 * Checks the logic behind a setup window on plain objects. A settings row enters through
 * SetupSettings::load(), is changed through setters that also apply the rules between boxes, and
 * leaves as the positional list of writeValues() or as global fields set by refreshGlobals().
 * Workstation options move between WorkstationOptions and the Settings store instead. Since
 * globals and store are shared state, init() resets the first and picks a store folder per test
 * function. The checks index the written list from 0, while position() and the data tables count
 * from 1.
 */
#include "Globals.h"
#include "KeyFilters.h"
#include "Rows.h"
#include "Settings.h"
#include "SetupSettings.h"
#include "WorkstationOptions.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

// The settings row's field model, its check-box rules, the workstation options and the key
// filters, without a window or a database.
class TestSetupLogic : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keyInSet_data();
    void keyInSet();
    void keyFilterOnLineEdit();

    void nothingSelectedWritesDefaults();
    void loadTicksByTextOrNumber_data();
    void loadTicksByTextOrNumber();
    void optionGroupsLoadAndWrite_data();
    void optionGroupsLoadAndWrite();
    void loadingAppliesTheBoxRules();
    void formatBoxesExcludeEachOther();
    void clearingFilmsClearsTheStockCard();
    void supplyBoxesAreIndependent();
    void missingRowKeepsTheOtherControls();
    void emptyResultEditLoadsItsDefault();
    void regularHoursLoadAndWriteBack_data();
    void regularHoursLoadAndWriteBack();
    void saveRefreshesTheMirrors();

    void optionsOnAWorkstationWithoutKeys();
    void optionsNotReadStartCleared();
    void optionsLoadStoredValues();
    void textOptionsAreWrittenOnEnter();

private:
    static Rows row(const QHash<QString, QString> &values);
    static int position(const QString &control);
    // Parent of the store folders used by the test functions; it is deleted together with the test
    // object.
    QTemporaryDir m_dir;
};

void TestSetupLogic::init()
{
    resetGlobals();
    // The folder carries the name of the test function, so the rows of one data-driven test share
    // a store while different tests do not.
    Settings::setStoreFolder(
        m_dir.path() + QStringLiteral("/") + QString::fromLatin1(QTest::currentTestFunction()));
}

void TestSetupLogic::cleanup()
{
    resetGlobals();
}

// A settings row: every switch off, every text empty, then the given columns.
Rows TestSetupLogic::row(const QHash<QString, QString> &values)
{
    QStringList columns { QStringLiteral("RevenueID"), QStringLiteral("ChargeSlipSetup") };
    for (const auto &f : SetupSettings::fields()) {
        // A field without a column still has its place in the field table, but there is nothing in
        // a row to load it from.
        if (!f.column.isEmpty())
            columns.append(f.column);
    }
    Rows rows(columns);
    QVariantList data;
    for (const QString &c : columns) {
        // A column counts as a switch as soon as one field of that kind names it. Switches default
        // to "0" and other columns to an empty text, so row({ { "Film", "1" } }) gives "1" for
        // Film, "0" for the other switches and empty texts elsewhere.
        const bool isSwitch = std::any_of(SetupSettings::fields().cbegin(), SetupSettings::fields().cend(),
            [&](const auto &f) { return f.column == c && f.kind == SetupSettings::Kind::Switch; });
        // Walking the columns rather than the given values keeps data and columns in step. It also
        // means that a key which is no column is dropped silently, so a misspelt name in a test
        // leaves the default in place.
        data.append(values.value(c, isSwitch ? QStringLiteral("0") : QString()));
    }
    rows.append(data);
    return rows;
}

// Finds a control by its name in the field table. The result counts from 1, so callers subtract 1
// before they index the fields or the written values; -1 means that no field has this control.
int TestSetupLogic::position(const QString &control)
{
    const auto &fields = SetupSettings::fields();
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).control == control)
            return i + 1;
    }
    return -1;
}

// ---- key filters ----------------------------------------------------------------------------

void TestSetupLogic::keyInSet_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("set");
    QTest::addColumn<bool>("withBackspace");
    QTest::addColumn<int>("expected");
    const QString ops = QStringLiteral("+-/*");
    const QString numbers = QStringLiteral("1234567890.");
    // An accepted key comes back unchanged and a refused one as 0.
    QTest::newRow("asterisk") << int('*') << ops << true << int('*');
    QTest::newRow("letter x") << int('x') << ops << true << 0;
    // Code 8 is the backspace character. It is not part of the set, so the flag alone decides
    // between this case and the next.
    QTest::newRow("backspace allowed") << 8 << ops << true << 8;
    QTest::newRow("backspace refused") << 8 << ops << false << 0;
    // Code 13 is the carriage return; the backspace flag does not let other control characters
    // through.
    QTest::newRow("enter") << 13 << ops << true << 0;
    QTest::newRow("point") << int('.') << numbers << true << int('.');
    QTest::newRow("comma") << int(',') << numbers << true << 0;
    // The set holds a capital B, so the comparison ignores case, yet the result is the typed
    // character and not the one from the set.
    QTest::newRow("lower case kept as typed") << int('b') << QStringLiteral("ABC") << false << int('b');
}

void TestSetupLogic::keyInSet()
{
    QFETCH(int, key);
    QFETCH(QString, set);
    QFETCH(bool, withBackspace);
    QFETCH(int, expected);
    QCOMPARE(ModFunc::KeyInSet(key, set, withBackspace), expected);
}

void TestSetupLogic::keyFilterOnLineEdit()
{
    QLineEdit box;
    KeyInSetFilter::install(&box, QStringLiteral("1234567890."));
    // The letter and the comma are swallowed, the point is in the set, so six keystrokes leave
    // "12.5".
    QTest::keyClicks(&box, QStringLiteral("1a2,.5"));
    QCOMPARE(box.text(), QStringLiteral("12.5"));
    // Editing keys must get past the filter. Backspace turns "12.5" into "12.", Left puts the
    // cursor before the point and Delete removes it, which leaves "12".
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Left);
    QTest::keyClick(&box, Qt::Key_Delete);
    QCOMPARE(box.text(), QStringLiteral("12"));
}

// ---- settings row ---------------------------------------------------------------------------

void TestSetupLogic::nothingSelectedWritesDefaults()
{
    const SetupSettings s;
    // The three arguments are the department, the user and the mode; they come back at indexes 1,
    // 4 and 0.
    const QStringList v = s.writeValues(QStringLiteral("XR"), QStringLiteral("EMP7"), QStringLiteral("2"));
    QCOMPARE(v.size(), 82);
    QCOMPARE(v.at(0), QStringLiteral("2")); // mode
    QCOMPARE(v.at(1), QStringLiteral("XR"));
    QCOMPARE(v.at(2), QStringLiteral("2")); // no assessment-rate button
    QCOMPARE(v.at(3), QString());
    QCOMPARE(v.at(4), QStringLiteral("EMP7"));
    // An untouched group differs from a loaded one here: this gives "2", while loading an empty
    // company column gives "3".
    QCOMPARE(v.at(9), QStringLiteral("2")); // no company button
    QCOMPARE(v.at(11), QString()); // no file-number option
    QCOMPARE(v.at(75), QStringLiteral("2")); // cancel status kept from the global
    QCOMPARE(v.at(79), QString()); // no PACS provider
    QCOMPARE(v.at(position(QStringLiteral("chkBonzi")) - 1), QStringLiteral("0"));
}

void TestSetupLogic::loadTicksByTextOrNumber_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("ticked");
    // Bonzi ticks on the text "1"; WalkIn on a value numerically 1.
    QTest::newRow("text 1") << "chkBonzi"
                            << "1" << true;
    // The value "1.0" tells the two rules apart, being equal to 1 as a number but not as text.
    QTest::newRow("text 1.0") << "chkBonzi"
                              << "1.0" << false;
    QTest::newRow("text True") << "chkBonzi"
                               << "True" << false;
    QTest::newRow("number 1") << "chkWalkIn"
                              << "1" << true;
    QTest::newRow("number 1.0") << "chkWalkIn"
                                << "1.0" << true;
    QTest::newRow("number True") << "chkWalkIn"
                                 << "True" << false;
    QTest::newRow("number empty") << "chkWalkIn"
                                  << "" << false;
    QTest::newRow("number 2") << "chkWalkIn"
                              << "2" << false;
}

void TestSetupLogic::loadTicksByTextOrNumber()
{
    QFETCH(QString, box);
    QFETCH(QString, stored);
    QFETCH(bool, ticked);
    // The column is taken from the field table, so a data row needs to name just the box.
    const QString column = SetupSettings::fields().at(position(box) - 1).column;
    SetupSettings s;
    s.load(row({ { column, stored } }), G());
    QCOMPARE(s.checked(box), ticked);
    // Writing normalises the stored value: for the walk-in box "1.0" goes back as "1", and "2" as
    // "0".
    QCOMPARE(
        s.writeValues({}, {}, {}).at(position(box) - 1), ticked ? QStringLiteral("1") : QStringLiteral("0"));
}

void TestSetupLogic::optionGroupsLoadAndWrite_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored");
    // Position in the written list, counted from 1.
    QTest::addColumn<int>("pos");
    QTest::addColumn<QString>("written");
    QTest::newRow("cash basis 1") << "CashBasis"
                                  << "1" << 3 << "1";
    QTest::newRow("cash basis 3") << "CashBasis"
                                  << "3" << 3 << "3";
    // The value 7 matches no button, and a group without a selection writes "2", so the stored 7
    // is lost on the next save.
    QTest::newRow("cash basis other selects none") << "CashBasis"
                                                   << "7" << 3 << "2";
    QTest::newRow("company 1") << "company"
                               << "1" << 10 << "1";
    QTest::newRow("company 4") << "company"
                               << "4" << 10 << "4";
    QTest::newRow("company 3 is rate H") << "company"
                                         << "3" << 10 << "3";
    // An empty company column selects the same button as a stored 3 and is therefore written as
    // "3".
    QTest::newRow("company empty is rate H") << "company"
                                             << "" << 10 << "3";
    // The column is read as the word True or False but written as "1" or "0", so the value that
    // comes back differs in form from the one loaded.
    QTest::newRow("per section") << "FileNoSetup"
                                 << "True" << 12 << "1";
    QTest::newRow("all sections") << "FileNoSetup"
                                  << "False" << 12 << "0";
    QTest::newRow("cancel pending") << "CancelRequestByStatus"
                                    << "1" << 76 << "1";
    QTest::newRow("cancel other is draft") << "CancelRequestByStatus"
                                           << "" << 76 << "2";
    QTest::newRow("korvan") << "PACSProvider"
                            << "KORVAN" << 80 << "KORVAN";
    QTest::newRow("url") << "PACSProvider"
                         << "URL" << 80 << "URL";
    // Both an empty provider and an unknown one load as URL, so a save replaces whatever text was
    // stored.
    QTest::newRow("empty provider is url") << "PACSProvider"
                                           << "" << 80 << "URL";
    QTest::newRow("other provider is url") << "PACSProvider"
                                           << "Siemens" << 80 << "URL";
}

void TestSetupLogic::optionGroupsLoadAndWrite()
{
    QFETCH(QString, column);
    QFETCH(QString, stored);
    QFETCH(int, pos);
    QFETCH(QString, written);
    SetupSettings s;
    // One column is set and the rest of the row holds defaults, so the written value can be traced
    // to that column alone.
    s.load(row({ { column, stored } }), G());
    QCOMPARE(s.writeValues({}, {}, QStringLiteral("1")).at(pos - 1), written);
}

void TestSetupLogic::loadingAppliesTheBoxRules()
{
    SetupSettings s;
    // A stored row can hold switches that exclude each other. Loading has to settle such pairs as
    // clicking would, or the window would show a state that no user could reach.
    s.load(row({ { QStringLiteral("ResultFormatted"), QStringLiteral("1") },
               { QStringLiteral("MultipleFormat"), QStringLiteral("1") },
               { QStringLiteral("VerifyByFingerPrint"), QStringLiteral("1") },
               { QStringLiteral("VerifyByPassword"), QStringLiteral("1") },
               { QStringLiteral("UnifiedSections"), QStringLiteral("1") },
               { QStringLiteral("BGImage"), QStringLiteral("1") } }),
        G());
    QVERIFY(s.checked(QStringLiteral("chkFormatted")));
    QVERIFY(!s.checked(QStringLiteral("chkNarrative")));
    // With both verification switches stored as on, the password wins and the fingerprint box is
    // cleared.
    QVERIFY(s.checked(QStringLiteral("chkPassword")));
    QVERIFY(!s.checked(QStringLiteral("chkThumbPrint")));
    // Loading also sets the enabled state: the unified sections lock the department frame, and a
    // background image opens its picture button.
    QVERIFY(!s.isEnabled(QStringLiteral("fraByDepartment")));
    QVERIFY(s.isEnabled(QStringLiteral("cmdAddPicture")));

    // Ticking "By Modality Enabilities" clears the unified sections and opens the buttons.
    s.setChecked(QStringLiteral("chkByDepartment"), true);
    QVERIFY(!s.checked(QStringLiteral("chkUnifiedSection")));
    QVERIFY(s.isEnabled(QStringLiteral("fraByDepartment")));
    // The rule works in the other direction as well, and locks the frame again.
    s.setChecked(QStringLiteral("chkUnifiedSection"), true);
    QVERIFY(!s.checked(QStringLiteral("chkByDepartment")));
    QVERIFY(!s.isEnabled(QStringLiteral("fraByDepartment")));
    s.setChecked(QStringLiteral("chkBGImage"), false);
    QVERIFY(!s.isEnabled(QStringLiteral("cmdAddPicture")));
}

void TestSetupLogic::formatBoxesExcludeEachOther()
{
    SetupSettings s;
    // Each newly ticked format box clears the one ticked before it, so the last click wins.
    s.setChecked(QStringLiteral("chkNarrative"), true);
    s.setChecked(QStringLiteral("chkSelectFormat"), true);
    QVERIFY(!s.checked(QStringLiteral("chkNarrative")));
    s.setChecked(QStringLiteral("chkFormatted"), true);
    QVERIFY(!s.checked(QStringLiteral("chkSelectFormat")));
    // The verification pair is tried in both directions, because each box has to clear the other.
    s.setChecked(QStringLiteral("chkThumbPrint"), true);
    s.setChecked(QStringLiteral("chkPassword"), true);
    QVERIFY(!s.checked(QStringLiteral("chkThumbPrint")));
    s.setChecked(QStringLiteral("chkThumbPrint"), true);
    QVERIFY(!s.checked(QStringLiteral("chkPassword")));
    const QStringList v = s.writeValues({}, {}, {});
    // The fingerprint box was ticked last, so the written list must agree with the boxes and carry
    // only that one of the two.
    QCOMPARE(v.at(29), QStringLiteral("1")); // VerifyByFingerPrint
    QCOMPARE(v.at(71), QStringLiteral("0")); // VerifyByPassword
}

void TestSetupLogic::clearingFilmsClearsTheStockCard()
{
    SetupSettings s;
    // The stock card depends on films, and a new object has films off, so the box starts disabled.
    QVERIFY(!s.isEnabled(QStringLiteral("chkFilmStockCard")));
    s.load(row({ { QStringLiteral("Film"), QStringLiteral("1") },
               { QStringLiteral("FilmStockCard"), QStringLiteral("1") } }),
        G());
    QVERIFY(s.isEnabled(QStringLiteral("chkFilmStockCard")));
    QVERIFY(s.checked(QStringLiteral("chkFilmStockCard")));
    // Clearing films has to untick the stock card as well as disable it. A box that was merely
    // disabled would keep its tick and still be written as "1".
    s.setChecked(QStringLiteral("chkFilm"), false);
    QVERIFY(!s.checked(QStringLiteral("chkFilmStockCard")));
    QVERIFY(!s.isEnabled(QStringLiteral("chkFilmStockCard")));
    const QStringList v = s.writeValues({}, {}, {});
    // Films and stock card have neighbouring places in the list, and both are off.
    QCOMPARE(v.at(48), QStringLiteral("0"));
    QCOMPARE(v.at(49), QStringLiteral("0"));
}

void TestSetupLogic::supplyBoxesAreIndependent()
{
    SetupSettings s;
    s.setChecked(QStringLiteral("chkSupplyNoPrice"), true);
    QStringList v = s.writeValues({}, {}, {});
    // Index 57 belongs to the box just ticked and index 69 to the zero-supplies box, which must
    // not follow it.
    QCOMPARE(v.at(57), QStringLiteral("1"));
    QCOMPARE(v.at(69), QStringLiteral("0"));
    s.refreshGlobals(G());
    // The global mirrors the zero-supplies box alone, so it stays false until that box is ticked
    // below.
    QVERIFY(!G().gZeroSupply);

    s.setChecked(QStringLiteral("chkSuppliesZero"), true);
    v = s.writeValues({}, {}, {});
    QCOMPARE(v.at(57), QStringLiteral("1"));
    QCOMPARE(v.at(69), QStringLiteral("1"));
    s.refreshGlobals(G());
    QVERIFY(G().gZeroSupply);
}

void TestSetupLogic::missingRowKeepsTheOtherControls()
{
    SetupSettings s;
    // Fills the controls with values that differ from their defaults, so that the second load
    // shows which of them are reset and which are kept.
    s.load(row({ { QStringLiteral("Bonzi"), QStringLiteral("1") },
               { QStringLiteral("Pacs"), QStringLiteral("1") },
               { QStringLiteral("Markup"), QStringLiteral("15") },
               { QStringLiteral("PMarkUp"), QStringLiteral("7") },
               { QStringLiteral("CashBasis"), QStringLiteral("1") },
               { QStringLiteral("company"), QStringLiteral("1") },
               { QStringLiteral("FileNoSetup"), QStringLiteral("True") },
               { QStringLiteral("FileNumber"), QStringLiteral("120") },
               { QStringLiteral("FileNoPrefix"), QStringLiteral("XR") },
               { QStringLiteral("CompanyMarkup"), QStringLiteral("10") },
               { QStringLiteral("HMOFileNum"), QStringLiteral("H") } }),
        G());
    // With a row present, the value goes from the row into the global.
    QCOMPARE(G().gHMOFileNum, QStringLiteral("H"));

    G().gHMOFileNum = QStringLiteral("-HMO"); // what the department switch left
    // Without a row the direction turns round for this text: the box takes the global's "-HMO" and
    // no longer shows the "H" from the earlier row.
    s.load(Rows(), G());
    // A missing row is not the same as a row of zeros. This tick survives from the earlier load,
    // while the PACS tick is cleared.
    QVERIFY(s.checked(QStringLiteral("chkBonzi")));
    QVERIFY(!s.checked(QStringLiteral("chkEnablePACS")));
    // Kept from the PMarkUp column of the earlier row.
    QCOMPARE(s.text(QStringLiteral("txtMrkupRate")), QStringLiteral("7"));
    QCOMPARE(s.text(QStringLiteral("txtHMOFileNum")), QStringLiteral("-HMO"));
    const QStringList v = s.writeValues({}, {}, {});
    QCOMPARE(v.at(5), QStringLiteral("0")); // STAT rate
    // The earlier row held 1 for cash basis, company and "True" for the file-number setup, so
    // these three groups really move to their defaults.
    QCOMPARE(v.at(2), QStringLiteral("2")); // OPD Rate (A)
    QCOMPARE(v.at(9), QStringLiteral("3")); // Rate H
    QCOMPARE(v.at(11), QStringLiteral("0")); // All Section
    QCOMPARE(v.at(12), QString());
    QCOMPARE(v.at(13), QString());
    QCOMPARE(v.at(10), QString());
    QCOMPARE(v.at(14), QStringLiteral("1")); // Bonzi kept
}

void TestSetupLogic::emptyResultEditLoadsItsDefault()
{
    SetupSettings s;
    // The row helper leaves the result-edit column empty.
    s.load(row({ { QStringLiteral("BeyondRegHrsTo"), QStringLiteral("2000-01-01 17:00:00") } }), G());
    // The empty column turns into "0" in the box, in the global and in the written value alike, so
    // a save does not write the empty text back.
    QCOMPARE(s.text(QStringLiteral("txtResultEdit")), QStringLiteral("0"));
    QCOMPARE(G().gResultEdit, QStringLiteral("0"));
    QCOMPARE(s.writeValues({}, {}, {}).at(65), QStringLiteral("0"));
}

void TestSetupLogic::regularHoursLoadAndWriteBack_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("written");
    QTest::newRow("not set") << ""
                             << "";
    // Blanks count as not set and come back as an empty text, not as two spaces.
    QTest::newRow("blanks") << "  "
                            << "";
    // Text that cannot be read as a time is treated as unset too, so a save replaces it with an
    // empty value.
    QTest::newRow("no time") << "later"
                             << "";
    QTest::newRow("date and time") << "2000-01-01 17:00:00"
                                   << "2000-01-01 17:00:00";
    // A time without a date is given 1899-12-30, the zero day of OLE Automation dates, and the
    // 12-hour form becomes 17:30:00.
    QTest::newRow("time of day") << "5:30:00 PM"
                                 << "1899-12-30 17:30:00";
}

// A regular-hours bound the department never set stays unset: written back empty, never as the
// time the window was opened, which would put every hour beyond regular hours.
void TestSetupLogic::regularHoursLoadAndWriteBack()
{
    QFETCH(QString, stored);
    QFETCH(QString, written);
    SetupSettings s;
    // Both bounds get the same text, so each data row covers the two of them.
    s.load(
        row({ { QStringLiteral("BeyondRegHrsFrom"), stored }, { QStringLiteral("BeyondRegHrsTo"), stored } }),
        G());
    // An unset bound has to be an invalid date-time; a valid one in the control must go together
    // with a non-empty written value.
    QCOMPARE(s.dateTime(QStringLiteral("dtRegFrom")).isValid(), !written.isEmpty());
    const QStringList v = s.writeValues({}, {}, {});
    QCOMPARE(v.at(21), written);
    QCOMPARE(v.at(22), written);
}

void TestSetupLogic::saveRefreshesTheMirrors()
{
    SetupSettings s;
    s.setChecked(QStringLiteral("chkBonzi"), true);
    s.setChecked(QStringLiteral("chkLoginID"), true);
    s.setChecked(QStringLiteral("chkCharging"), true);
    // The apostrophe shows that the global receives the text as typed, without the doubling that
    // SQL quoting would add.
    s.setText(QStringLiteral("txtCashFileNum"), QStringLiteral("C'1"));
    G().gCancelRequestByStatus = QStringLiteral("2");
    // Set to true while its box is unticked, to prove that the refresh also switches globals off
    // and does not merely switch them on.
    G().gMerlinEnabled = true;
    s.refreshGlobals(G());
    QVERIFY(G().gBonziEnabled);
    QVERIFY(!G().gMerlinEnabled);
    QVERIFY(G().gLoginIDRequired);
    QVERIFY(G().gRightCharging);
    QVERIFY(!G().gRightResultEntry);
    QCOMPARE(G().gCashFileNum, QStringLiteral("C'1"));
    QCOMPARE(G().gCancelRequestByStatus, QStringLiteral("2")); // no button selected: kept
    // Once a button is selected, its value replaces the kept one.
    s.setChoice(QStringLiteral("CancelRequestByStatus"), QStringLiteral("1"));
    s.refreshGlobals(G());
    QCOMPARE(G().gCancelRequestByStatus, QStringLiteral("1"));
    QCOMPARE(s.workstationValues(QStringLiteral("ws1")), QStringList({ "1", "ws1", "0", "1", "0" }));
}

// ---- workstation options --------------------------------------------------------------------

void TestSetupLogic::optionsOnAWorkstationWithoutKeys()
{
    WorkstationOptions o;
    o.load();
    // These two options default to on; every other box must start cleared, which the loop below
    // checks by name.
    QCOMPARE(o.checked(QStringLiteral("chkPatientListAutoSearch")), true);
    QCOMPARE(o.checked(QStringLiteral("chkPendingRequest")), true);
    for (const QString &box : WorkstationOptions::checkBoxes()) {
        if (box != QLatin1String("chkPatientListAutoSearch") && box != QLatin1String("chkPendingRequest"))
            QVERIFY2(!o.checked(box), qPrintable(box));
    }
    // Shown as defaults although the store holds nothing for them.
    QCOMPARE(o.text(QStringLiteral("txtTotalLineBreaks")), QStringLiteral("43"));
    QCOMPARE(o.text(QStringLiteral("txtPrintCopies")), QStringLiteral("1"));
    const QString app = WorkstationOptions::App;
    // Loading has a side effect: a default of on is saved at once, so the key exists from then on.
    QCOMPARE(Settings::GetSetting(app, "AUTOSEARCHING", "ISENABLED"), QStringLiteral("1"));
    QCOMPARE(Settings::GetSetting(app, "PENDINGNURSEREQUEST", "AUTOLOADPENDINGREQUEST"), QStringLiteral("1"));
    QVERIFY(G().gAutoLoadPendingRequest);
    // Options that load as off, and the text boxes, write nothing.
    QCOMPARE(Settings::GetSetting(app, "MAINFORM", "SHOWSERVERNAME", "missing"), QStringLiteral("missing"));
    QCOMPARE(Settings::GetSetting(app, "RESULTENTRY", "TOTALLINEBREAKSPERPAGE", "missing"),
        QStringLiteral("missing"));
    QCOMPARE(
        Settings::GetSetting(app, "FRMRESULTENTRY", "AUTOCLOSEPACS", "missing"), QStringLiteral("missing"));
}

void TestSetupLogic::optionsNotReadStartCleared()
{
    const QString app = WorkstationOptions::App;
    // The three keys are stored as on before loading, yet the boxes must stay cleared, because
    // load() does not take its state from them.
    Settings::SaveSetting(app, "FRMNURSINGREQUEST", "PROCESSREQUESTBYITEM", "1");
    Settings::SaveSetting(app, "FRMMAIN", "ENABLEDEFAULTDEPARTMENT", "1");
    Settings::SaveSetting(app, "FRMSTATUSPATIENTLIST", "SEARCHBYEXAM", "1");
    WorkstationOptions o;
    o.load();
    QVERIFY(!o.checked(QStringLiteral("chkByItem")));
    QVERIFY(!o.checked(QStringLiteral("chkDefaultDept")));
    QVERIFY(!o.checked(QStringLiteral("chkSearchbyExam")));

    // Setting a box acts at once, without a separate save: the global follows each change, and
    // clearing the box stores "0".
    o.setChecked(QStringLiteral("chkSearchbyExam"), true);
    QVERIFY(G().gSearchByExam);
    o.setChecked(QStringLiteral("chkSearchbyExam"), false);
    QCOMPARE(Settings::GetSetting(app, "FRMSTATUSPATIENTLIST", "SEARCHBYEXAM"), QStringLiteral("0"));
    QVERIFY(!G().gSearchByExam);
    o.setChecked(QStringLiteral("chkDefaultDept"), true);
    QCOMPARE(Settings::GetSetting(app, "FRMMAIN", "ENABLEDEFAULTDEPARTMENT"), QStringLiteral("1"));
}

void TestSetupLogic::optionsLoadStoredValues()
{
    const QString app = WorkstationOptions::App;
    // This option uses the words True and False, unlike the "1" and "0" of the others here, and
    // must be written back in the same form.
    Settings::SaveSetting(app, "RESULTENTRY", "LINEBREAK", "True");
    Settings::SaveSetting(app, "FRMRESULTENTRY", "AUTOCLOSEPACS", "1");
    // A stored "0" beats the default of on that applies when the key is absent.
    Settings::SaveSetting(app, "AUTOSEARCHING", "ISENABLED", "0");
    Settings::SaveSetting(app, "KORVANSETUP", "AUTOSHOWPACS", "1");
    Settings::SaveSetting(app, "RESULTENTRY", "RESULTPRINTCOPIES", "2");
    WorkstationOptions o;
    o.load();
    QVERIFY(o.checked(QStringLiteral("chkLineBreak")));
    QVERIFY(o.checked(QStringLiteral("chkAutoClose")));
    // This global holds text and not a bool, so it is compared with "1" and "0".
    QCOMPARE(G().gAutoClosePacs, QStringLiteral("1"));
    QVERIFY(!o.checked(QStringLiteral("chkPatientListAutoSearch")));
    QVERIFY(o.checked(QStringLiteral("chkAutoPacs")));
    QCOMPARE(o.text(QStringLiteral("txtPrintCopies")), QStringLiteral("2"));

    o.setChecked(QStringLiteral("chkLineBreak"), false);
    QCOMPARE(Settings::GetSetting(app, "RESULTENTRY", "LINEBREAK"), QStringLiteral("False"));
    o.setChecked(QStringLiteral("chkAutoClose"), false);
    QCOMPARE(G().gAutoClosePacs, QStringLiteral("0"));
    // "Auto Show PACS" is never written.
    o.setChecked(QStringLiteral("chkAutoPacs"), false);
    QCOMPARE(Settings::GetSetting(app, "KORVANSETUP", "AUTOSHOWPACS"), QStringLiteral("1"));
}

void TestSetupLogic::textOptionsAreWrittenOnEnter()
{
    const QString app = WorkstationOptions::App;
    WorkstationOptions o;
    o.load();
    // Setting the text alone stores nothing; enter() checks it, returns whether it was accepted
    // and writes it only then.
    o.setText(QStringLiteral("txtPrintCopies"), QStringLiteral("two"));
    QVERIFY(!o.enter(QStringLiteral("txtPrintCopies")));
    QCOMPARE(
        Settings::GetSetting(app, "RESULTENTRY", "RESULTPRINTCOPIES", "missing"), QStringLiteral("missing"));
    // Surrounding blanks are allowed and trimmed, so " 3 " is stored as "3".
    o.setText(QStringLiteral("txtPrintCopies"), QStringLiteral(" 3 "));
    QVERIFY(o.enter(QStringLiteral("txtPrintCopies")));
    QCOMPARE(Settings::GetSetting(app, "RESULTENTRY", "RESULTPRINTCOPIES"), QStringLiteral("3"));
    // Both boxes are counts: what is no whole number from 1 up is refused and nothing written.
    for (const char *refused : { " forty ", "4x", "2.5", "0", "-3", "40000", "" }) {
        // Each text goes through both boxes, so neither can have a looser rule. The value 40000 is
        // refused although it is a whole number, so there is an upper limit too.
        for (const char *box : { "txtTotalLineBreaks", "txtPrintCopies" }) {
            o.setText(QLatin1String(box), QLatin1String(refused));
            QVERIFY2(!o.enter(QLatin1String(box)), refused);
        }
    }
    QCOMPARE(Settings::GetSetting(app, "RESULTENTRY", "TOTALLINEBREAKSPERPAGE", "missing"),
        QStringLiteral("missing"));
    // The refused entries left the 3 that was accepted earlier untouched.
    QCOMPARE(Settings::GetSetting(app, "RESULTENTRY", "RESULTPRINTCOPIES"), QStringLiteral("3"));
    o.setText(QStringLiteral("txtTotalLineBreaks"), QStringLiteral(" 40 "));
    QVERIFY(o.enter(QStringLiteral("txtTotalLineBreaks")));
    QCOMPARE(Settings::GetSetting(app, "RESULTENTRY", "TOTALLINEBREAKSPERPAGE"), QStringLiteral("40"));
}

QTEST_MAIN(TestSetupLogic)
#include "tst_setuplogic.moc"
