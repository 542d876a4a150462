#include "WindowFixture.h"

#include "Components.h"
#include "DemoResultEntry.h"
#include "ResultEntryExtras.h"
#include "ResultSupplies.h"
#include "ResultSuppliesPanel.h"
#include "ResultTestData.h"
#include "ResultsWindows.h"
#include "frmResultEntry.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTableWidget>
#include <QTextEdit>

using namespace WindowFixture;

namespace {

using C = ResultSupplies;

// Look-ups that answer from fixed tables and record what was asked.
struct FakeLookups
{
    QStringList asked;
    C::Lookups lookups()
    {
        C::Lookups l;
        l.department = [this](const QString &code) -> std::optional<C::SupplyDepartment> {
            asked << QStringLiteral("department ") + code;
            if (code == QLatin1String("CS"))
                return C::SupplyDepartment { QStringLiteral("CS"), QStringLiteral("CENTRAL SUPPLY"),
                    QStringLiteral("CSR"), QStringLiteral("CS") };
            return std::nullopt;
        };
        l.pick = [this](const QString &title, const QString &text, const QString &location) {
            asked << QStringLiteral("pick %1|%2|%3").arg(title, text, location);
            return text == QLatin1String("SYR") ? QStringLiteral("10001") : QString();
        };
        l.find = [this](const QString &code, const QString &location) -> std::optional<QString> {
            asked << QStringLiteral("find %1|%2").arg(code, location);
            if (code == QLatin1String("10001") && location == QLatin1String("CSR"))
                return QStringLiteral("SYRINGE 10CC");
            return std::nullopt;
        };
        return l;
    }
};

void fillRow(C &s, int row, const QString &code, const QString &exam, const QString &mark,
    const QString &quantity = QStringLiteral("2"), const QString &inventory = QStringLiteral("PH"))
{
    s.setCell(row, C::Department, QStringLiteral("PH"));
    s.setCell(row, C::Code, code);
    s.setCell(row, C::Quantity, quantity);
    s.setCell(row, C::Location, QStringLiteral("PHA"));
    s.setCell(row, C::InventoryCode, inventory);
    s.setCell(row, C::ExamCode, exam);
    s.setCell(row, C::Mark, mark);
}

} // namespace

class TestResultSupplies : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerResultsWindows(); }

    void keysPerColumn_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("result"); // empty: dropped
        QTest::newRow("department upper-cased") << int(C::Department) << "c"
                                                << "C";
        QTest::newRow("code upper-cased") << int(C::Code) << "x"
                                          << "X";
        QTest::newRow("quantity digit") << int(C::Quantity) << "5"
                                        << "5";
        QTest::newRow("quantity point") << int(C::Quantity) << "."
                                        << ".";
        QTest::newRow("quantity plus") << int(C::Quantity) << "+"
                                       << "+";
        QTest::newRow("quantity letter dropped") << int(C::Quantity) << "a"
                                                 << "";
        QTest::newRow("quantity minus dropped") << int(C::Quantity) << "-"
                                                << "";
        QTest::newRow("blank passes") << int(C::Quantity) << " "
                                      << " ";
        QTest::newRow("backspace passes") << int(C::Quantity) << "\b"
                                          << "\b";
    }
    void keysPerColumn()
    {
        QFETCH(int, column);
        QFETCH(QString, key);
        QFETCH(QString, result);
        const std::optional<QChar> got = C::filterKey(column, key.at(0));
        QCOMPARE(got ? QString(*got) : QString(), result);
    }

    void quantityOnEnter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("empty") << ""
                               << "1";
        QTest::newRow("zero") << "0"
                              << "1";
        QTest::newRow("point") << "."
                               << "1";
        QTest::newRow("letters") << "abc"
                                 << "1";
        QTest::newRow("two") << "2"
                             << "2";
        QTest::newRow("fraction") << "1.5"
                                  << "1.5";
    }
    void quantityOnEnter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(C::quantityOnEnter(typed), kept);
    }

    // The columns the user types in; the rest are filled by the look-ups.
    void lockedColumns()
    {
        QList<int> open;
        for (int c = 0; c < C::Count; ++c) {
            if (!C::locked(c))
                open << c;
        }
        QCOMPARE(open, QList<int>({ C::Department, C::Code, C::Quantity }));
        QVERIFY(C::validatesOnEnter(C::Department) && C::validatesOnEnter(C::Code));
        QVERIFY(!C::validatesOnEnter(C::Quantity));
    }

    // The exam's built supplies fill the rows below the last filled one, marked; an exam without
    // any leaves the grid as it was.
    void builtSuppliesLoaded()
    {
        TestDb db;
        QVERIFY(logIn(db, QStringLiteral("RAD01")));
        C s;
        s.LoadExamSupplies(
            db.connection(), QStringLiteral("XR-CHEST-PA"), QStringLiteral("XR"), QStringLiteral("S"));
        QCOMPARE(s.lastFilledRow(), 0);
        QCOMPARE(s.rowCount(), 1);
        s.setExamCode(QStringLiteral("CT-CHEST-CO"));
        s.LoadExamSupplies(
            db.connection(), QStringLiteral("CT-CHEST-CO"), QStringLiteral("CT"), QStringLiteral("S"));
        QCOMPARE(s.lastFilledRow(), 3);
        QCOMPARE(s.cell(1, C::Department), QStringLiteral("PH"));
        QCOMPARE(s.cell(1, C::Code), QStringLiteral("20001"));
        QCOMPARE(s.cell(2, C::Description), QStringLiteral("SYRINGE 10CC"));
        QCOMPARE(s.cell(2, C::Quantity), QStringLiteral("2"));
        QCOMPARE(s.cell(2, C::Location), QStringLiteral("CSR"));
        QCOMPARE(s.cell(3, C::ExamCode), QStringLiteral("CT-CHEST-CO"));
        QCOMPARE(s.cell(3, C::Mark), QStringLiteral("S"));
        // A blank row stays to type in, for the request's exam.
        QCOMPARE(s.rowCount(), 4);
        QCOMPARE(s.cell(4, C::Code), QString());
        QCOMPARE(s.cell(4, C::ExamCode), QStringLiteral("CT-CHEST-CO"));
    }

    // A department fills its name, location and inventory code; a numeric code is looked up
    // directly, other text through the pick list titled with the department's name; a supply
    // the location does not keep leaves the row as it was.
    void departmentAndSupplyLookups()
    {
        C s;
        FakeLookups fake;
        const C::Lookups l = fake.lookups();
        QVERIFY(!s.SetRowDepartment(1, QStringLiteral("XX"), l));
        QCOMPARE(s.cell(1, C::Department), QString());
        QVERIFY(s.SetRowDepartment(1, QStringLiteral("CS"), l));
        QCOMPARE(s.cell(1, C::Description), QStringLiteral("CENTRAL SUPPLY"));
        QCOMPARE(s.cell(1, C::Location), QStringLiteral("CSR"));
        QCOMPARE(s.cell(1, C::InventoryCode), QStringLiteral("CS"));

        s.setCell(1, C::Mark, QStringLiteral("S"));
        fake.asked.clear();
        QVERIFY(s.LookupSupply(1, QStringLiteral("10001"), l));
        QCOMPARE(fake.asked, QStringList(QStringLiteral("find 10001|CSR")));
        QCOMPARE(s.cell(1, C::Description), QStringLiteral("SYRINGE 10CC"));
        QCOMPARE(s.cell(1, C::Mark), QString()); // picked again: no longer the exam's own

        s.setCell(2, C::Description, QStringLiteral("CENTRAL SUPPLY"));
        s.setCell(2, C::Location, QStringLiteral("CSR"));
        fake.asked.clear();
        QVERIFY(s.LookupSupply(2, QStringLiteral("SYR"), l));
        QCOMPARE(fake.asked.first(), QStringLiteral("pick Central Supply|SYR|CSR"));
        QCOMPARE(s.cell(2, C::Code), QStringLiteral("10001"));

        QVERIFY(!s.LookupSupply(2, QStringLiteral("99999"), l));
        QCOMPARE(s.cell(2, C::Code), QStringLiteral("10001"));
    }

    // Enter moves to the next column the user types in; after the quantity of the last row a
    // blank row is added and its department is next.
    void movingOn()
    {
        C s;
        QCOMPARE(s.nextCell(1, C::Department), std::make_pair(1, int(C::Code)));
        QCOMPARE(s.nextCell(1, C::Code), std::make_pair(1, int(C::Quantity)));
        QCOMPARE(s.rowCount(), 1);
        QCOMPARE(s.nextCell(1, C::Quantity), std::make_pair(2, int(C::Department)));
        QCOMPARE(s.rowCount(), 2);
    }

    // What is posted: rows with a supply code for the exam that were picked or added in the
    // window; the exam's own supplies (already charged with the request) and rows posted before
    // are not. Each line: inventory code ("CS" when none), patient, visit, item, reference,
    // quantity, amount 0, location and room.
    void whatIsPosted()
    {
        C s;
        s.setExamCode(QStringLiteral("CT-CHEST-CO"));
        fillRow(s, 1, QStringLiteral("20001"), QStringLiteral("CT-CHEST-CO"), QStringLiteral("S"));
        fillRow(s, 2, QStringLiteral("20004"), QStringLiteral("CT-CHEST-CO"), QString(), QStringLiteral("3"));
        fillRow(s, 3, QString(), QStringLiteral("CT-CHEST-CO"), QString());
        fillRow(s, 4, QStringLiteral("20005"), QStringLiteral("CT-HEAD"), QString());
        s.appendRow(); // added by the user: for the request's exam
        fillRow(s, 5, QStringLiteral("10002"), s.cell(5, C::ExamCode), QString(), QStringLiteral("1.5"),
            QString());
        fillRow(s, 6, QStringLiteral("20006"), QStringLiteral("CT-CHEST-CO"), QLatin1String(C::PostedMark));

        const QList<C::Posting> p = s.postingsFor(QStringLiteral("CT-77"), QStringLiteral("CT-CHEST-CO"),
            QStringLiteral("0000201"), QStringLiteral("240011"), QStringLiteral("P-305"));
        QCOMPARE(p.size(), 2);
        QCOMPARE(p.at(0).row, 2);
        QCOMPARE(p.at(0).itemId, QStringLiteral("20004"));
        QCOMPARE(p.at(0).inventoryCode, QStringLiteral("PH"));
        QCOMPARE(p.at(0).quantity, 3.0);
        QCOMPARE(p.at(0).refNum, QStringLiteral("CT-77"));
        QCOMPARE(p.at(0).hospNum, QStringLiteral("0000201"));
        QCOMPARE(p.at(0).idNum, QStringLiteral("240011"));
        QCOMPARE(p.at(0).location, QStringLiteral("PHA"));
        QCOMPARE(p.at(0).room, QStringLiteral("P-305"));
        QCOMPARE(p.at(0).amount, 0.0);
        QCOMPARE(p.at(1).row, 5);
        QCOMPARE(p.at(1).inventoryCode, QStringLiteral("CS"));
        QCOMPARE(p.at(1).quantity, 1.5);

        s.markPosted(p);
        QVERIFY(s.postingsFor(QStringLiteral("CT-77"), QStringLiteral("CT-CHEST-CO"), {}, {}, {}).isEmpty());
    }

    // However its quantity was left, a row of none goes to the stock card as 1, as Enter takes it.
    void quantityOfNonePostedAsOne_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<double>("posted");
        QTest::newRow("emptied") << "" << 1.0;
        QTest::newRow("zero") << "0" << 1.0;
        QTest::newRow("a point") << "." << 1.0;
        QTest::newRow("three") << "3" << 3.0;
    }
    void quantityOfNonePostedAsOne()
    {
        QFETCH(QString, quantity);
        QFETCH(double, posted);
        C s;
        fillRow(s, 1, QStringLiteral("20004"), QStringLiteral("CT-CHEST-CO"), QString(), quantity);
        const QList<C::Posting> p
            = s.postingsFor(QStringLiteral("CT-77"), QStringLiteral("CT-CHEST-CO"), {}, {}, {});
        QCOMPARE(p.size(), 1);
        QCOMPARE(p.at(0).quantity, posted);
    }

    void quantityLeftAnyWayReachesTheStockCardAsShown_data()
    {
        QTest::addColumn<QString>("typed"); // over the selected 2; empty: the 2 erased
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("kept"); // the quantity shown once left, and posted
        QTest::newRow("0, Escape") << "0"
                                   << "Esc"
                                   << "2";
        QTest::newRow("erased, Tab") << ""
                                     << "Tab"
                                     << "1";
        QTest::newRow("0, a click on another cell") << "0"
                                                    << "cell"
                                                    << "1";
        QTest::newRow("erased, a click on another control") << ""
                                                            << "control"
                                                            << "1";
        QTest::newRow("3, Tab") << "3"
                                << "Tab"
                                << "3";
    }
    // A supply's quantity typed over and left without Enter goes to the stock card at the
    // verification as the grid shows it: Escape gives the cell back its 2, any other way takes
    // Enter's rule (none is 1), so that no 0 reaches the stock card.
    void quantityLeftAnyWayReachesTheStockCardAsShown()
    {
        QFETCH(QString, typed);
        QFETCH(QString, way);
        QFETCH(QString, kept);
        TestDb db;
        QVERIFY(logInToVerify(db));
        frmResultEntry w;
        w.Requestnum = ResultTestData::waitingRequest(db);
        w.RevenueID = QStringLiteral("XR");
        QVERIFY(w.Form_Load());
        auto *panel = w.findChild<ResultSuppliesPanel *>(QStringLiteral("suppliesPanel"));
        C &s = panel->supplies();
        fillRow(s, 1, QStringLiteral("10001"), s.cell(1, C::ExamCode), QString(), QStringLiteral("2"),
            QStringLiteral("CS"));
        panel->refresh();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        child<QAbstractButton>(w, QStringLiteral("cmdSupplies"))->click();
        QTableWidget *grid = panel->grdSupplies();
        const auto click = [grid](int column) {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                grid->visualRect(grid->model()->index(0, column)).center());
        };
        click(C::Quantity);
        QLineEdit *entry = panel->txtEntry();
        QVERIFY(entry->hasFocus());
        QCOMPARE(entry->selectedText(), QStringLiteral("2"));
        if (typed.isEmpty())
            QTest::keyClick(entry, Qt::Key_Backspace);
        else
            QTest::keyClicks(entry, typed);
        QCOMPARE(s.cell(1, C::Quantity), typed);
        if (way == QLatin1String("Esc"))
            QTest::keyClick(entry, Qt::Key_Escape);
        else if (way == QLatin1String("Tab"))
            QTest::keyClick(entry, Qt::Key_Tab);
        else if (way == QLatin1String("cell"))
            click(C::Code);
        else
            QTest::mouseClick(child<QAbstractButton>(w, QStringLiteral("Image11")), Qt::LeftButton);
        QCOMPARE(s.cell(1, C::Quantity), kept);
        QCOMPARE(grid->item(0, C::Quantity)->text(), kept);

        verify(w);
        QCOMPARE(db.messageTexts(), QStringList());
        QCOMPARE(
            db.connection()
                .scalar(QStringLiteral("SELECT Quantity FROM INVENTORY.tbInvStockCard WHERE ItemID = '10001' "
                                       "ORDER BY StockCardID DESC"))
                .toDouble(),
            kept.toDouble());
        G().gDrugSearch.reset();
    }

    // The supplies of the examination reach the stock card with the verification of its result,
    // once; a draft posts nothing.
    void postedWithTheVerification()
    {
        TestDb db;
        QVERIFY(logInToVerify(db));
        const QString request = ResultTestData::waitingRequest(db);
        const auto stockLines = [&] {
            return db.connection().query(
                QStringLiteral("SELECT ItemID, RefNum, HospNum, Quantity, LocationID, TransType FROM "
                               "INVENTORY.tbInvStockCard ORDER BY StockCardID"));
        };
        const int before = stockLines().count();
        frmResultEntry w;
        w.Requestnum = request;
        w.RevenueID = QStringLiteral("XR");
        QVERIFY(w.Form_Load());
        auto *panel = w.findChild<ResultSuppliesPanel *>(QStringLiteral("suppliesPanel"));
        QVERIFY(panel);
        C &s = panel->supplies();
        const QString exam = s.cell(1, C::ExamCode);
        QVERIFY(!exam.isEmpty());
        fillRow(s, 1, QStringLiteral("10001"), exam, QString(), QStringLiteral("2"), QStringLiteral("CS"));
        s.appendRow();
        fillRow(s, 2, QStringLiteral("20002"), exam, QStringLiteral("S"));
        verify(w);
        QCOMPARE(db.messageTexts(), QStringList());
        const Rows lines = stockLines();
        QCOMPARE(lines.count(), before + 1);
        const int last = lines.count() - 1;
        QCOMPARE(lines.text(last, u"ItemID"), QStringLiteral("10001"));
        QCOMPARE(lines.text(last, u"RefNum"), w.RequestRefNum);
        QCOMPARE(lines.text(last, u"HospNum"), child<QLineEdit>(w, QStringLiteral("txtHospitalNo"))->text());
        QCOMPARE(lines.value(last, u"Quantity").toDouble(), 2.0);
        QCOMPARE(lines.text(last, u"LocationID"), QStringLiteral("PHA"));
        QCOMPARE(s.cell(1, C::Mark), QLatin1String(C::PostedMark));
        G().gDrugSearch.reset();
    }

    // The Supplies button shows the panel when it is hidden and hides it when it is shown.
    void suppliesButtonToggles()
    {
        TestDb db;
        QVERIFY(logIn(db, QStringLiteral("RAD01")));
        frmResultEntry w;
        w.Requestnum = ResultTestData::waitingRequest(db);
        w.RevenueID = QStringLiteral("XR");
        QVERIFY(w.Form_Load());
        auto *panel = child<QWidget>(w, QStringLiteral("picSupplies"));
        auto *button = child<QAbstractButton>(w, QStringLiteral("cmdSupplies"));
        QVERIFY(panel->isHidden());
        button->click();
        QVERIFY(!panel->isHidden());
        button->click();
        QVERIFY(panel->isHidden());
    }

private:
    // RAD01 logged in, the supply look-ups on the database, and every check of the verification
    // beyond the texts typed off.
    static bool logInToVerify(TestDb &db)
    {
        if (!logIn(db, QStringLiteral("RAD01")))
            return false;
        G().gDrugSearch = std::make_unique<DrugSearch>();
        Globals &g = G();
        g.gVerifyByFingerPrint = g.gVerifyByPassword = g.gLoginIDRequired = false;
        g.gResultUpdateOnlyByRadiologist = g.gReasonEdit = g.gResultFormatted = g.gRequireExamDate = false;
        return G().gDrugSearch->InitConnect(&db.connection());
    }
    // The interpretation and the technologist typed, then Save and Verify.
    static void verify(frmResultEntry &w)
    {
        w.txtInterpretation()->setPlainText(QStringLiteral("CHEST PA\n\nClear lungs."));
        child<QLineEdit>(w, QStringLiteral("txtRadTechID"))->setText(QStringLiteral("TECH01"));
        child<QLineEdit>(w, QStringLiteral("txtRadTech"))->setText(QStringLiteral("Tech One"));
        w.cmdSaveVerify_Click();
    }
};

QTEST_MAIN(TestResultSupplies)
#include "tst_resultsupplies.moc"
