#include "ChargeGridEditor.h"
#include "ChargeGridModel.h"

#include <QTest>

namespace C = OutPatientColumn;

namespace {
constexpr int Enter = 13;
constexpr int Escape = 27;
} // namespace

class TestChargeGrid : public QObject
{
    Q_OBJECT

private slots:
    void keyRules_data();
    void keyRules();
    void newLineTakesTheDepartment();
    void departmentChangeClearsTheLine();
    void enterOnLookupColumnsCommits();
    void saveCommitsTypedText();
    void leavingTakesOrGivesBackTheText_data();
    void leavingTakesOrGivesBackTheText();
    void typedPriceIsReadWholeOrRefused_data();
    void typedPriceIsReadWholeOrRefused();
    void statChoiceLeftWithoutEnter();
    void walkAndAppend();
    void filmCellAndStatChoice();
    void readerColumns();
    void outPatientColumns();
    void lookupLocksHoldAfterTheMove();
    void requestLines();

private:
    struct Fixture
    {
        ChargeGridModel model;
        QStringList commits;
        int rowAmounts = 0;
        QStringList stats;
        QStringList refusals;
        ChargeGridEditor editor;
        explicit Fixture(GridRules rules)
            : editor(model, std::move(rules),
                { [] { return QStringLiteral("XR"); },
                    [this](const QString &v, const QString &d) { commits << d + QLatin1Char(':') + v; },
                    [this] { ++rowAmounts; }, [] {}, {},
                    [this](int row, const QString &choice) { stats << QString::number(row) + choice; },
                    [this](const QString &message) { refusals << message; } })
        {
            QList<ChargeGridModel::Column> columns(43);
            model.setColumns(columns);
        }
    };
};

void TestChargeGrid::keyRules_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("passed");
    QTest::newRow("upper case") << int(KeyRule::UpperCase) << "xr-1a"
                                << "XR-1A";
    QTest::newRow("price and quantity") << int(KeyRule::UnsignedNumber) << "1-2,a.5+ "
                                        << "12,.5+ ";
    QTest::newRow("signed numbers") << int(KeyRule::SignedNumber) << "-1x"
                                    << "-1";
    QTest::newRow("any") << int(KeyRule::Any) << "a,b"
                         << "a,b";
}

void TestChargeGrid::keyRules()
{
    QFETCH(int, rule);
    QFETCH(QString, keys);
    QFETCH(QString, passed);
    QString out;
    for (QChar ch : keys) {
        const int key = ChargeGridEditor::filterKey(KeyRule(rule), ch.unicode());
        if (key)
            out += QChar(key);
    }
    QCOMPARE(out, passed);
}

void TestChargeGrid::newLineTakesTheDepartment()
{
    Fixture f(GridRules::outPatient(false, false, false, false));
    f.editor.enterCell();
    QCOMPARE(f.editor.companion(), ChargeGridEditor::Companion::Editor);
    QCOMPARE(f.model.cell(1, C::Department), QStringLiteral("XR"));
    QCOMPARE(f.editor.editorText(), QStringLiteral("XR"));
}

void TestChargeGrid::departmentChangeClearsTheLine()
{
    Fixture f(GridRules::outPatient(false, false, false, false));
    ChargeLine l(43);
    for (int c :
        { C::Department, C::Code, C::Exam, C::Price, C::Quantity, C::Amount, C::InventoryCode, C::ReaderFee })
        l.set(c, QStringLiteral("v"));
    l.set(C::Department, QStringLiteral("XR"));
    f.model.setLine(1, l);
    f.editor.enterCell();
    // A key that changes nothing leaves the line.
    f.editor.editorKeyDown();
    f.editor.editorChanged(QStringLiteral("XR"));
    QCOMPARE(f.model.cell(1, C::Code), QStringLiteral("v"));
    f.editor.editorChanged(QStringLiteral("CS"));
    QCOMPARE(f.model.cell(1, C::Department), QStringLiteral("CS"));
    for (int c : { C::Code, C::Exam, C::Price, C::Quantity, C::Amount, C::InventoryCode })
        QCOMPARE(f.model.cell(1, c), QString());
    QCOMPARE(f.model.cell(1, C::ReaderFee), QStringLiteral("v"));
    // Escape hides the editor and gives the line back as it was.
    f.editor.editorKeyPress(Escape);
    QCOMPARE(f.editor.companion(), ChargeGridEditor::Companion::None);
    QCOMPARE(f.model.line(1), l);
}

void TestChargeGrid::enterOnLookupColumnsCommits()
{
    Fixture f(GridRules::outPatient(false, false, false, false));
    f.editor.enterCell();
    f.editor.editorKeyDown();
    f.editor.editorKeyPress(Enter);
    QCOMPARE(f.commits, QStringList { QStringLiteral("XR:XR") });
    f.editor.moveOn();
    QCOMPARE(f.editor.col(), int(C::Code));
    f.editor.editorChanged(QStringLiteral("XR-CHEST"));
    f.editor.editorKeyPress(Enter);
    QCOMPARE(f.commits.last(), QStringLiteral("XR:XR-CHEST"));
    QCOMPARE(f.editor.col(), int(C::Code)); // the look-up moves on, not the key
}

// Before a save the open editor's typed text is committed as Enter commits it, but the cursor
// stays: an editor holding what it opened with commits nothing; a look-up that leaves the cursor
// on its cell stops the save.
void TestChargeGrid::saveCommitsTypedText()
{
    Fixture f(GridRules::outPatient(false, false, false, false));
    f.editor.enterCell();
    QVERIFY(f.editor.commitEditor());
    QCOMPARE(f.commits, QStringList());
    f.editor.click(1, C::Code);
    f.editor.editorChanged(QStringLiteral("XR-CHEST"));
    QVERIFY(!f.editor.commitEditor());
    QCOMPARE(f.commits, QStringList { QStringLiteral("XR:XR-CHEST") });

    f.model.setCell(1, C::Department, QStringLiteral("C2"));
    f.editor.setCurrent(1, C::Code);
    f.editor.moveOn();
    QCOMPARE(f.editor.col(), int(C::Price));
    f.editor.editorChanged(QStringLiteral("250"));
    QVERIFY(f.editor.commitEditor());
    QCOMPARE(f.model.cell(1, C::Amount), QStringLiteral("250.00"));
    QCOMPARE(f.editor.col(), int(C::Price));
    QCOMPARE(f.editor.companion(), ChargeGridEditor::Companion::Editor);
    f.model.setCell(1, C::Amount, QString());
    QVERIFY(f.editor.commitEditor()); // nothing left to commit
    QCOMPARE(f.model.cell(1, C::Amount), QString());
}

void TestChargeGrid::leavingTakesOrGivesBackTheText_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cell"); // the quantity once the cell is left
    QTest::addColumn<int>("rowAmounts"); // the line priced again
    QTest::addColumn<bool>("refused");
    QTest::newRow("Escape") << "Esc"
                            << "4"
                            << "1" << 0 << false;
    QTest::newRow("a click on another cell") << "click"
                                             << "4"
                                             << "4" << 1 << false;
    QTest::newRow("the focus to another control") << "focus"
                                                  << "4"
                                                  << "4" << 1 << false;
    QTest::newRow("2.0 is written as its count") << "click"
                                                 << "2.0"
                                                 << "2" << 1 << false;
    QTest::newRow("a click, refused") << "click"
                                      << "2.5"
                                      << "1" << 0 << true;
    QTest::newRow("the focus, refused") << "focus"
                                        << "40000"
                                        << "1" << 0 << true;
    QTest::newRow("Escape after a refusal at Enter") << "Enter Esc"
                                                     << "2.5"
                                                     << "1" << 0 << true;
}

// A quantity typed and left without Enter is never left unpriced: Escape gives the cell back
// what it held, any other way takes it through Enter's check and pricing, a refused text being
// refused in words and the cell keeping what it held.
void TestChargeGrid::leavingTakesOrGivesBackTheText()
{
    QFETCH(QString, way);
    QFETCH(QString, typed);
    QFETCH(QString, cell);
    QFETCH(int, rowAmounts);
    QFETCH(bool, refused);
    Fixture f(GridRules::outPatient(false, false, false, false));
    f.model.setCell(1, C::Department, QStringLiteral("XR"));
    f.model.setCell(1, C::Exam, QStringLiteral("CHEST PA"));
    f.model.setCell(1, C::Quantity, QStringLiteral("1"));
    f.editor.click(1, C::Quantity);
    f.editor.editorChanged(typed);
    QCOMPARE(f.model.cell(1, C::Quantity), typed); // shown as it is typed
    for (const QString &step : way.split(QLatin1Char(' '))) {
        if (step == QLatin1String("Esc"))
            f.editor.editorKeyPress(Escape);
        else if (step == QLatin1String("Enter"))
            f.editor.editorKeyPress(Enter);
        else if (step == QLatin1String("click"))
            f.editor.click(1, C::Exam);
        else
            f.editor.leaveCommitting();
    }
    QCOMPARE(f.model.cell(1, C::Quantity), cell);
    QCOMPARE(f.rowAmounts, rowAmounts);
    QCOMPARE(f.refusals.size(), refused ? 1 : 0);
    QCOMPARE(f.editor.companion(), ChargeGridEditor::Companion::None);
    QCOMPARE(f.editor.col(), way == QLatin1String("click") ? int(C::Exam) : int(C::Quantity));
}

void TestChargeGrid::typedPriceIsReadWholeOrRefused_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("price"); // the cell after Enter
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("refusal"); // empty: taken
    QTest::newRow("a decimal comma")
        << "1.234,50"
        << "350"
        << "700.00"
        << "The price of the exam 'CONTRAST': \"1.234,50\" is not a number. Please enter a number.";
    QTest::newRow("a comma within a group")
        << "1,23"
        << "350"
        << "700.00"
        << "The price of the exam 'CONTRAST': \"1,23\" is not a number. Please enter a number.";
    // Money is typed to the cent, in every window: a digit beyond it is refused, never rounded.
    QTest::newRow("more decimals than cents, as typed")
        << "1,000.005"
        << "350"
        << "700.00"
        << "The price of the exam 'CONTRAST' must be given to the cent: \"1,000.005\" has more than two "
           "decimals.";
    QTest::newRow("more decimals than cents, a doctor's fee")
        << "MD:0.005"
        << "350"
        << "700.00"
        << "The price of the doctor's fee 'CONTRAST' must be given to the cent: \"0.005\" has more than two "
           "decimals.";
    QTest::newRow("a thousands comma") << "1,234.50"
                                       << "1234.50"
                                       << "2469.00"
                                       << "";
    QTest::newRow("two thousands commas") << "12,345,678.00"
                                          << "12345678.00"
                                          << "24691356.00"
                                          << "";
    QTest::newRow("a number") << "1234.50"
                              << "1234.50"
                              << "2469.00"
                              << "";
}

// A price typed as the program writes its amounts, commas between groups of three digits, is
// read without them; any other comma is refused in words, never dropped to leave a number the user
// never typed, and a refused text leaves the line as it was.
void TestChargeGrid::typedPriceIsReadWholeOrRefused()
{
    QFETCH(QString, keys);
    QFETCH(QString, price);
    QFETCH(QString, amount);
    QFETCH(QString, refusal);
    Fixture f(GridRules::outPatient(false, false, false, false));
    // "MD:" before the keys: the line is a doctor's fee.
    const bool fee = keys.startsWith(QLatin1String("MD:"));
    if (fee)
        keys.remove(0, 3);
    f.model.setCell(1, C::Department, fee ? QStringLiteral("MD") : QStringLiteral("C2"));
    f.model.setCell(1, C::Exam, QStringLiteral("CONTRAST"));
    f.model.setCell(1, C::Price, QStringLiteral("350"));
    f.model.setCell(1, C::Quantity, QStringLiteral("2"));
    f.model.setCell(1, C::Amount, QStringLiteral("700.00"));
    f.editor.ColumnLocked[C::Price] = false;
    f.editor.click(1, C::Price);
    QCOMPARE(f.editor.companion(), ChargeGridEditor::Companion::Editor);
    QString typed;
    for (const QChar ch : keys) {
        if (const int key = f.editor.editorKeyPress(ch.unicode()))
            typed += QChar(key);
        f.editor.editorChanged(typed);
    }
    QCOMPARE(typed, keys);
    f.editor.editorKeyPress(Enter);
    QCOMPARE(f.model.cell(1, C::Price), price);
    QCOMPARE(f.model.cell(1, C::Amount), amount);
    QCOMPARE(f.refusals, refusal.isEmpty() ? QStringList() : QStringList { refusal });
    QCOMPARE(f.editor.col(), refusal.isEmpty() ? int(C::Quantity) : int(C::Price));
}

// A Routine/Stat choice changed and left without Enter is chosen as Enter chooses it; one passed
// through unchanged gives the cell back its text, so a Stat line keeps its STAT text, and a line
// given no priority yet shows the one the choice showed, however the choice is left.
void TestChargeGrid::statChoiceLeftWithoutEnter()
{
    Fixture f(GridRules::outPatient(false, false, false, false));
    f.model.setCell(1, C::Department, QStringLiteral("XR"));
    f.model.setCell(1, C::Stat, QStringLiteral("* .25"));
    f.editor.click(1, C::Stat);
    QCOMPARE(f.editor.companion(), ChargeGridEditor::Companion::StatChoice);
    QCOMPARE(f.model.cell(1, C::Stat), QStringLiteral("Routine"));
    f.editor.click(1, C::Code);
    QCOMPARE(f.model.cell(1, C::Stat), QStringLiteral("* .25"));
    QCOMPARE(f.stats, QStringList());

    f.editor.click(1, C::Stat);
    f.editor.statChoiceChanged(QStringLiteral("Stat"));
    f.editor.statChoiceKeyPress(Escape);
    QCOMPARE(f.model.cell(1, C::Stat), QStringLiteral("* .25"));
    QCOMPARE(f.stats, QStringList());

    for (const auto &leave : std::initializer_list<std::function<void()>> {
             [&] { f.editor.click(1, C::Code); }, [&] { QVERIFY(f.editor.commitEditor()); } }) {
        f.model.setCell(1, C::Stat, QString());
        f.editor.click(1, C::Stat);
        leave();
        QCOMPARE(f.model.cell(1, C::Stat), QStringLiteral("Routine"));
        QCOMPARE(f.stats, QStringList());
    }

    f.model.setCell(1, C::Stat, QString());
    f.editor.click(1, C::Stat);
    f.editor.statChoiceChanged(QStringLiteral("Stat"));
    f.editor.leaveCommitting();
    QCOMPARE(f.stats, QStringList { QStringLiteral("1Stat") });
    QCOMPARE(f.model.cell(1, C::Stat), QStringLiteral("Stat"));
    QVERIFY(f.editor.commitEditor());
}

void TestChargeGrid::walkAndAppend()
{
    Fixture f(GridRules::outPatient(false, false, false, false));
    f.editor.setCurrent(1, C::Code);
    f.model.setCell(1, C::Department, QStringLiteral("XR"));
    f.editor.moveOn();
    QCOMPARE(f.editor.col(), int(C::Quantity));
    QCOMPARE(f.model.cell(1, C::Quantity), QStringLiteral("1")); // an empty quantity opens as 1
    f.editor.editorKeyPress(Enter);
    QCOMPARE(f.rowAmounts, 1);
    QCOMPARE(f.editor.col(), 40); // then the Stat choice
    QCOMPARE(f.editor.companion(), ChargeGridEditor::Companion::StatChoice);
    QCOMPARE(f.model.cell(1, 40), QStringLiteral("Routine"));
    f.editor.statChoiceKeyPress(Enter);
    QCOMPARE(f.stats, QStringList { QStringLiteral("1Routine") });
    QCOMPARE(f.model.lineCount(), 2); // past the last line a new one is appended
    QCOMPARE(f.editor.row(), 2);
    QCOMPARE(f.editor.col(), int(C::Department));
    QCOMPARE(f.model.cell(2, C::Department), QStringLiteral("XR"));

    // A "C2" line types its price.
    f.model.setCell(2, C::Department, QStringLiteral("C2"));
    f.editor.setCurrent(2, C::Code);
    f.editor.moveOn();
    QCOMPARE(f.editor.col(), int(C::Price));
    f.editor.editorChanged(QStringLiteral("250"));
    f.model.setCell(2, C::Quantity, QString());
    f.editor.editorKeyPress(Enter);
    QCOMPARE(f.model.cell(2, C::Amount), QStringLiteral("250.00"));
    QCOMPARE(f.rowAmounts, 1); // another department: no mark-ups
}

void TestChargeGrid::filmCellAndStatChoice()
{
    Fixture f(GridRules::outPatient(true, false, false, false));
    f.model.setCell(1, C::Classification, QStringLiteral("B"));
    f.editor.setCurrent(1, C::Quantity);
    f.editor.moveOn(); // the film cell of a "B" line is passed over
    QCOMPARE(f.editor.col(), 40);
    f.model.setCell(1, C::Classification, QStringLiteral("A"));
    f.editor.setCurrent(1, C::Quantity);
    f.editor.moveOn();
    QCOMPARE(f.editor.col(), int(C::FilmCell));
    QCOMPARE(f.editor.companion(), ChargeGridEditor::Companion::FilmButton);
    f.editor.filmsChosen({ 2, 0, 1 });
    QCOMPARE(f.model.cell(1, C::Film1), QStringLiteral("2"));
    QCOMPARE(f.editor.col(), 40);
    f.editor.statChoiceChanged(QStringLiteral("Stat"));
    f.editor.statChoiceKeyPress(Enter);
    QCOMPARE(f.stats, QStringList { QStringLiteral("1Stat") });
}

void TestChargeGrid::readerColumns()
{
    Fixture f(GridRules::outPatient(false, false, true, true));
    f.model.setCell(1, C::Department, QStringLiteral("XR"));
    f.editor.setCurrent(1, C::Quantity);
    f.editor.moveOn();
    QCOMPARE(f.editor.col(), int(C::Reader));
    QCOMPARE(f.model.cell(1, C::Reader), QStringLiteral("0"));
    f.editor.editorKeyPress(Enter);
    QCOMPARE(f.commits.last(), QStringLiteral("XR:0"));
    // With no reader the fee cell is passed over.
    f.editor.moveOn();
    QCOMPARE(f.editor.col(), int(C::PF));

    // A line of another department skips the doctors.
    Fixture g(GridRules::outPatient(false, false, true, true));
    g.model.setCell(1, C::Department, QStringLiteral("CS"));
    g.editor.setCurrent(1, C::Quantity);
    g.editor.moveOn();
    QCOMPARE(g.editor.col(), 40);
}

void TestChargeGrid::outPatientColumns()
{
    const QList<ChargeGridModel::Column> plain = OutPatientColumns(true, true, false, false);
    QCOMPARE(plain.size(), 43);
    QCOMPARE(plain.at(C::Classification).heading, QStringLiteral("Classifiction"));
    QCOMPARE(plain.at(C::Exam).widthTwips, 3000);
    QCOMPARE(plain.at(C::FilmCell).widthTwips, 0); // films from the stock card: no film cell
    QCOMPARE(plain.at(C::Reader).heading, QString());
    QCOMPARE(plain.at(C::PFFee).widthTwips, 0);
    QCOMPARE(plain.at(C::Stat).widthTwips, 750);
    const QList<ChargeGridModel::Column> all = OutPatientColumns(true, false, true, true);
    QCOMPARE(all.at(C::FilmCell).widthTwips, 500);
    QCOMPARE(all.at(C::ReaderName).heading, QStringLiteral("Reader Name"));
    QCOMPARE(all.at(C::ReaderName).widthTwips, 3000);
    QCOMPARE(all.at(C::PF).heading, QStringLiteral("PF"));
}

void TestChargeGrid::lookupLocksHoldAfterTheMove()
{
    Fixture f(GridRules::outPatient(false, false, false, false));
    f.model.setCell(1, C::Department, QStringLiteral("XR"));
    f.editor.setCurrent(1, C::Code);
    // The exam look-up locked the quantity and opened the price (no fixed rate).
    f.editor.ColumnLocked[C::Quantity] = true;
    f.editor.ColumnLocked[C::Price] = false;
    f.editor.moveOnKeepingLocks();
    QCOMPARE(f.editor.col(), int(C::Quantity)); // the move opens Quantity for itself
    QCOMPARE(f.editor.ColumnLocked.at(C::Quantity), true);
    QCOMPARE(f.editor.ColumnLocked.at(C::Price), false);
}

void TestChargeGrid::requestLines()
{
    ChargeLine l(8);
    l.set(C::Department, QStringLiteral("XR"));
    l.set(C::Price, QStringLiteral("350"));
    l.set(C::Classification, QStringLiteral("R-77"));
    PrepareRequestLine(l);
    QCOMPARE(l.columnCount(), 43);
    QCOMPARE(l.cell(C::RegularPrice), QStringLiteral("350.00"));
    QCOMPARE(l.cell(C::PortableMarkUp), QStringLiteral("Portable"));
    QCOMPARE(l.cell(C::FixedRate), QStringLiteral("Y"));
    QCOMPARE(l.cell(C::Classification), QStringLiteral("R-77")); // the request's own value stays
    QCOMPARE(l.cell(C::CanEdit), QString());
}

QTEST_GUILESS_MAIN(TestChargeGrid)
#include "tst_chargegrid.moc"
