/*
 * Drives an order grid through scripted key sequences and compares what it holds afterwards with a
 * table of expected values. keySequences_data writes the rows; keySequences builds a new Run for
 * each, plays the steps into the grid and checks the position, box, cells, line count and
 * messages. make gives the grid's Hooks a small fixed catalogue, and the hooks write the texts
 * shown and the pick lists opened into the Run, in order. keyFilter separately checks which single
 * characters the grid lets through.
 */
#include "ChargeGridModel.h"
#include "OrderGrid.h"

#include <QtTest>

// The order grid's key sequences, each row a script of steps and what the grid shows after it.
// Steps: "t:TEXT" the box's text becomes TEXT (typed), "E" Enter, "H" Home, "N" End, "U" Up,
// "D" Down, "L" Left, "R" Right, "c:ROW,COL" a click on a cell, "x" the row deletion (F3), "X" the
// Delete button's removal of the current line, "S" the save's checks (the box's text entered, then
// the lines).
class TestOrderGrid : public QObject
{
    Q_OBJECT

private slots:
    void keySequences_data();
    void keySequences();
    void keyFilter();

private:
    // All that one script needs. The grid is built on model and so is declared after it: members
    // are destroyed in reverse order, which ends the grid before its model. The hooks hold the
    // address of this object, so it is made on the heap and handed on by unique_ptr, which leaves
    // that address unchanged.
    struct Run
    {
        ChargeGridModel model;
        std::unique_ptr<OrderGrid> grid;
        QStringList messages;
        bool outPatient = false;
    };
    static std::unique_ptr<Run> make(bool pharmacy);
};

// Builds a grid with its lookups answered from fixed data, then calls setUp, so the caller gets a
// grid ready for its first step. outPatient is still false at that point; the caller may set it
// afterwards, as the hook reads it at each call.
std::unique_ptr<TestOrderGrid::Run> TestOrderGrid::make(bool pharmacy)
{
    auto run = std::make_unique<Run>();
    OrderGrid::Hooks h;
    // The two numbers are the in-patient and the out-patient price, and the last value marks an
    // item as inactive. 10001 costs 2.5 or 3: a quantity of 2 on an out-patient's supply line
    // gives 6.00, and 3 on an in-patient's pharmacy line gives 7.50.
    h.findItem = [](const QString &code) -> std::optional<OrderGrid::Item> {
        if (code == QLatin1String("10001") || code == QLatin1String("010001"))
            return OrderGrid::Item { QStringLiteral("10001"), QStringLiteral("PARACETAMOL"), 2.5, 3, false };
        if (code == QLatin1String("10002"))
            return OrderGrid::Item { QStringLiteral("10002"), QStringLiteral("AMOXICILLIN"), 8, 9.5, false };
        if (code == QLatin1String("10003"))
            return OrderGrid::Item { QStringLiteral("10003"), QStringLiteral("RANITIDINE"), 4, 5, true };
        if (code == QLatin1String("10004"))
            return OrderGrid::Item { QStringLiteral("10004"), QStringLiteral("IBUPROFEN"), 5.25, 6, false };
        if (code == QLatin1String("00"))
            return OrderGrid::Item { QStringLiteral("00"), QStringLiteral("MISCELLANEOUS"), 1, 1, false };
        return std::nullopt;
    };
    Run *r = run.get();
    // Plays the user at the pick list: it records the title and the search text, then answers with
    // the chosen code. An empty string means closed without a choice. AMOX leads to 10002, which
    // declinedRequested then turns down.
    h.pickItem = [r](const QString &title, const QString &typed) {
        r->messages << QStringLiteral("pick ") + title + QLatin1Char(' ') + typed;
        if (typed == QLatin1String("AMOX"))
            return QStringLiteral("10002");
        if (typed == QLatin1String("MISC"))
            return QStringLiteral("00");
        return QString();
    };
    // The second field is the frequency, which the grid puts into the quantity when it is a valid
    // one. TID gives 3 and PT5 gives 0.5, while 1/2, 1e3 and 99999 are there to be refused as
    // quantities.
    h.findDosage = [](const QString &text) -> std::optional<OrderGrid::Dosage> {
        // A site's dosages may hold any frequency.
        static const QHash<QString, QString> frequencies { { QStringLiteral("TID"), QStringLiteral("3") },
            { QStringLiteral("PT5"), QStringLiteral("0.5") },
            { QStringLiteral("HALF"), QStringLiteral("1/2") },
            { QStringLiteral("KILO"), QStringLiteral("1e3") },
            { QStringLiteral("BIG"), QStringLiteral("99999") } };
        if (frequencies.contains(text))
            return OrderGrid::Dosage { text, frequencies.value(text) };
        return std::nullopt;
    };
    // True means that the user declined to order the item again, so a line given 10002 must refuse
    // it without a message.
    h.declinedRequested = [](const QString &code) { return code == QLatin1String("10002"); };
    h.declinedPosted = [](const QString &) { return false; };
    h.message = [r](const QString &text, int, const QString &) { r->messages << text; };
    h.outPatient = [r] { return r->outPatient; };
    run->grid = std::make_unique<OrderGrid>(run->model,
        pharmacy ? OrderGrid::Variant::pharmacyOrders() : OrderGrid::Variant::supplyRoomOrders(),
        std::move(h));
    run->grid->setUp();
    return run;
}

// The values of a row must follow the order of the addColumn calls, since << fills them by
// position. In the cell addresses the order lines count from 1 and column 0 holds the line number;
// the rows also use 1 for the code, 2 description, 3 dosage, 4 quantity, 5 amount, 6 remarks and 8
// unit price. The line count includes the empty entry line at the bottom, so one finished line and
// the next one to fill count as 2.
void TestOrderGrid::keySequences_data()
{
    QTest::addColumn<bool>("pharmacy");
    QTest::addColumn<bool>("outPatient");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("cell"); // "row,col" where the grid is after the steps
    QTest::addColumn<QString>("box"); // the box's text, "-" when it is hidden
    QTest::addColumn<QString>("cells"); // "row,col=text;..." of cells to check
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("messages"); // joined by "|"

    // TID fills in 3, 3 × 2.5 makes 7.50, and the box lands on the quantity with that 3 in it. The
    // line now has item, dosage and quantity, so a second line is added for the next entry.
    QTest::newRow("pharmacy line: code, freq fills and prices the quantity and completes the line")
        << true << false << "t:10001 E t:TID E"
        << "1,4"
        << "3"
        << "1,2=PARACETAMOL;1,5=7.50;1,8=2.5;1,7=0;2,0= 2" << 2 << "";
    QTest::newRow("quantity then remarks wraps to the next code cell")
        << true << false << "t:10001 E t:TID E t:4 E t:AFTER MEALS E"
        << "2,1"
        << ""
        << "1,4=4;1,5=10.00;1,6=AFTER MEALS" << 2 << "";
    // A typed 00 leaves the code cell empty and goes to the description; a 00 chosen from the pick
    // list is stored, as the MISC rows show.
    QTest::newRow("00 stores nothing and moves on") << true << false << "t:00 E"
                                                    << "1,2"
                                                    << ""
                                                    << "1,1=" << 1 << "";
    QTest::newRow("a name opens the pick list") << true << false << "t:AMOX E"
                                                << "1,1"
                                                << ""
                                                << "1,1=" << 1 << "pick List Of Medicines AMOX";
    QTest::newRow("pick list closed without a choice") << true << false << "t:XYZ E"
                                                       << "1,1"
                                                       << ""
                                                       << "1,1=" << 1 << "pick List Of Medicines XYZ";
    QTest::newRow("leading zero is a code") << true << false << "t:010001 E"
                                            << "1,3"
                                            << ""
                                            << "1,1=10001" << 1 << "";
    QTest::newRow("unknown code") << true << false << "t:99999 E"
                                  << "1,1"
                                  << "99999"
                                  << "1,1=" << 1 << "Code Not Exists!";
    QTest::newRow("inactive item") << true << false << "t:10003 E"
                                   << "1,1"
                                   << "10003"
                                   << "" << 1 << "Record is inactive...please reenter...";
    QTest::newRow("unknown dosage") << true << false << "t:10001 E t:XX E"
                                    << "1,3"
                                    << "XX"
                                    << "1,3=" << 1 << "Dosage Code Does not Exist !";
    QTest::newRow("zero quantity") << true << false << "t:10001 E t:TID E t:0 E"
                                   << "1,4"
                                   << "0"
                                   << "1,4=3" << 2 << "Quantity should be greater than zero!";
    // A quantity is a number, decimals taken, stored as typed and priced by it; any other text is
    // refused in words however the box is left, the box keeping it where it stands and the line as
    // it was.
    for (const auto &[way, leave, next] : { std::tuple { "Enter", "E", "1,6" },
             std::tuple { "End", "N", "1,6" }, std::tuple { "a click", "c:1,6", "1,6" } }) {
        // An empty amount marks a text that must be refused. The first two are priced at 2.5: 2.5
        // × 2.5 = 6.25 and 3.5 × 2.5 = 8.75. 1/2 and 1e3 fit in three characters but are not plain
        // decimals; 99999 is too long.
        for (const auto &[typed, amount] : { std::pair { "2.5", "6.25" }, std::pair { "3.5", "8.75" },
                 std::pair { "1/2", "" }, std::pair { "1e3", "" }, std::pair { "99999", "" } }) {
            const bool taken = *amount;
            // A refused text stays in the box at 1,4, while the line keeps 3 and 7.50 from TID.
            // The expected message comes from the grid's own notAQuantityText; its wording is
            // pinned by the two rows after the loop, which spell it out.
            QTest::addRow("%s left by %s", typed, way)
                << true << false << QStringLiteral("t:10001 E t:TID E t:%1 %2").arg(typed, leave)
                << (taken ? next : "1,4") << (taken ? "" : typed)
                << (taken ? QStringLiteral("1,4=%1;1,5=%2").arg(typed, amount)
                          : QStringLiteral("1,4=3;1,5=7.50"))
                << 2
                << (taken ? QString() : OrderGrid::notAQuantityText(QStringLiteral("PARACETAMOL"), typed));
        }
        // A dosage's frequency that is no quantity leaves the quantity to be typed: the line is
        // not complete until it is.
        for (const auto &[dosage, quantity, amount] :
            { std::tuple { "PT5", "0.5", "1.25" }, std::tuple { "HALF", "", "2.5" },
                std::tuple { "KILO", "", "2.5" }, std::tuple { "BIG", "", "2.5" } }) {
            const bool click = *leave == 'c';
            // PT5 gives 0.5 × 2.5 = 1.25 and completes the line, hence 2 lines. With HALF, KILO
            // and BIG the quantity stays empty and the amount cell still holds the price, 2.5, on
            // a single line.
            QTest::addRow("dosage %s left by %s", dosage, way)
                << true << false << QStringLiteral("t:10001 E t:%1 %2").arg(dosage, leave)
                << (click ? "1,6" : "1,4") << (click ? "" : quantity)
                << QStringLiteral("1,3=%1;1,4=%2;1,5=%3").arg(dosage, quantity, amount) << (*quantity ? 2 : 1)
                << "";
        }
    }
    QTest::newRow("a line without an item is named by none")
        << true << false << "c:1,4 t:1/2 E"
        << "1,4"
        << "1/2"
        << "1,4=" << 1
        << "\"1/2\" is not a number. Please enter a number. The quantity must be a number above 0 of at "
           "most 3 characters: a whole number up to 999, or a decimal such as 2.5 or .25.";
    // A comma is refused, never dropped: "2,5" is no 25.
    QTest::newRow("a comma in the quantity")
        << true << false << "t:10001 E t:TID E t:2,5 E"
        << "1,4"
        << "2,5"
        << "1,4=3;1,5=7.50" << 2
        << "\"2,5\" is not a number. Please enter a number. The quantity of "
           "'PARACETAMOL' must be a number above 0 of at most 3 characters: a "
           "whole number up to 999, or a decimal such as 2.5 or .25.";
    QTest::newRow("2.0 is stored as typed") << true << false << "t:10001 E t:TID E t:2.0 E"
                                            << "1,6"
                                            << ""
                                            << "1,4=2.0;1,5=5.00" << 2 << "";
    QTest::newRow("the same medicine on another line")
        << true << false << "t:10001 E t:TID E t:1 E E t:10001 E"
        << "2,1"
        << ""
        << "2,1=" << 2 << "Can't Request the Same Medicine!";
    QTest::newRow("declined repeat empties the code") << true << false << "t:10002 E"
                                                      << "1,1"
                                                      << ""
                                                      << "1,1=" << 1 << "";
    // An item refused over a filled line leaves that line whole, its own item's cells and all, and
    // the save takes it as it is.
    QTest::newRow("declined repeat typed over a filled line keeps the line")
        << true << false << "t:10004 E t:TID E c:1,1 t:10002 E S"
        << "1,1"
        << "10004"
        << "1,1=10004;1,2=IBUPROFEN;1,3=TID;1,4=3;1,5=15.75;1,8=5.25" << 2 << "";
    QTest::newRow("the same medicine typed over a filled line keeps the line")
        << true << false << "t:10001 E t:TID E t:1 E E t:10004 E t:TID E c:1,1 t:10004 E S"
        << "1,1"
        << "10001"
        << "1,1=10001;1,2=PARACETAMOL;1,4=1;1,5=2.50;2,1=10004" << 3 << "Can't Request the Same Medicine!";
    QTest::newRow("end reaches the description before the first code") << true << false << "N t:NOTE E"
                                                                       << "1,3"
                                                                       << ""
                                                                       << "1,2=NOTE" << 1 << "";
    QTest::newRow("after a code the description is skipped") << true << false << "t:10001 E H"
                                                             << "1,1"
                                                             << "10001"
                                                             << "" << 1 << "";
    QTest::newRow("a click on a skipped cell hides the box") << true << false << "t:10001 E c:1,2"
                                                             << "1,2"
                                                             << "-"
                                                             << "" << 1 << "";
    QTest::newRow("Up on line 1 enters the typed dosage where it stands")
        << true << false << "t:10001 E t:TID U"
        << "1,3"
        << "TID"
        << "1,3=TID;1,4=3" << 1 << "";
    QTest::newRow("Down on the last line refuses an unknown dosage and keeps it in the box")
        << true << false << "t:10001 E t:XX D"
        << "1,3"
        << "XX"
        << "1,3=" << 1 << "Dosage Code Does not Exist !";
    QTest::newRow("Left and Right leave the typed text in the box") << true << false << "t:10001 E t:TI L R"
                                                                    << "1,3"
                                                                    << "TI"
                                                                    << "1,3=" << 1 << "";
    // The line has remarks but no item, so Enter goes back to its own code cell; from a complete
    // line it would go on to 2,1.
    QTest::newRow("remarks of an incomplete last line wraps to its code cell")
        << true << false << "c:1,6 t:NOTE E"
        << "1,1"
        << ""
        << "1,6=NOTE" << 1 << "";
    QTest::newRow("deleting line 1 empties it") << true << false << "t:10001 E t:TID E x"
                                                << "2,1"
                                                << ""
                                                << "1,1=;1,4=;1,7=0;1,0= 1" << 2 << "";
    QTest::newRow("deleting the entry line leaves a new one, the line above kept")
        << true << false << "t:10001 E t:TID E c:2,1 x"
        << "2,1"
        << ""
        << "1,0=1;1,1=10001;2,0= 2;2,1=" << 2 << "";
    // Delete never leaves the box on another line's item, where the next code typed would replace it.
    QTest::newRow("Delete on the last line begun, then a code: a new line")
        << true << false << "t:10001 E t:TID E E E t:10004 E X t:10004 E"
        << "2,3"
        << ""
        << "1,1=10001;1,2=PARACETAMOL;1,5=7.50;2,0= 2;2,1=10004;2,2=IBUPROFEN" << 2 << "";
    QTest::newRow("Delete on an earlier line: the box goes to the entry line")
        << true << false << "t:10001 E t:TID E E E t:10004 E t:TID E c:1,1 X"
        << "2,1"
        << ""
        << "1,0=1;1,1=10004;2,0=2;2,1=" << 2 << "";
    QTest::newRow("Delete on the one line begun leaves the entry line alone")
        << true << false << "t:10001 E t:TID E X"
        << "1,1"
        << ""
        << "1,1=;1,4=;1,5=" << 1 << "";
    // A line's amount is its quantity times its unit price, whichever cell was typed last.
    QTest::newRow("an item retyped after its dosage is priced for the line's quantity")
        << true << false << "t:10001 E t:TID E c:1,1 t:10004 E"
        << "1,3"
        << "TID"
        << "1,1=10004;1,4=3;1,5=15.75;1,8=5.25" << 2 << "";
    // For an out-patient's supplies the second price counts: 2 of 10004 at 6 make 12.00. Enter on
    // the code goes straight to the quantity, as a supply line asks for no dosage.
    QTest::newRow("a supply retyped after its quantity, out-patient price")
        << false << true << "t:10001 E t:2 E c:1,1 t:10004 E"
        << "1,4"
        << "2"
        << "1,1=10004;1,4=2;1,5=12.00;1,8=6" << 2 << "";
    QTest::newRow("supply line: code, quantity, remarks") << false << true << "t:10001 E t:2 E"
                                                          << "1,6"
                                                          << ""
                                                          << "1,5=6.00;1,8=3;2,0= 2" << 2 << "";
    // The price must not be worked back from the amount: .05 × 2.5 is 0.125, and a rounded 0.13
    // divided by .05 would give 2.6. The second entry must come to 4 × 2.5 = 10.00.
    QTest::newRow("supply confined quantity twice keeps the in-patient price")
        << false << false << "t:10001 E t:.05 E c:1,4 t:4 E"
        << "1,6"
        << ""
        << "1,5=10.00" << 2 << "";
    // Save ("S") refuses a line begun and not complete, naming it and what it lacks, the box going
    // there and every line kept; the empty last line is no line begun.
    const QString gap = QStringLiteral(
        "Nothing has been saved: line %1 has no %2. Type it, or delete the line, then save again.");
    QTest::newRow("save: complete lines and the empty last one") << true << false << "t:10001 E t:TID E S"
                                                                 << "1,4"
                                                                 << "3"
                                                                 << "1,4=3" << 2 << "";
    QTest::newRow("save: an item without its dosage")
        << true << false << "t:10001 E S"
        << "1,3"
        << ""
        << "1,1=10001;1,3=;1,4=" << 1 << gap.arg(QStringLiteral("1 (PARACETAMOL)"), QStringLiteral("dosage"));
    QTest::newRow("save: a dosage whose frequency is no quantity")
        << true << false << "t:10001 E t:HALF E S"
        << "1,4"
        << ""
        << "1,3=HALF;1,4=" << 1 << gap.arg(QStringLiteral("1 (PARACETAMOL)"), QStringLiteral("quantity"));
    QTest::newRow("save: the second line without its dosage")
        << true << false << "t:10001 E t:TID E E E t:MISC E S"
        << "2,3"
        << ""
        << "1,4=3;2,1=00;2,3=" << 2
        << QStringLiteral("pick List Of Medicines MISC|")
            + gap.arg(QStringLiteral("2 (MISCELLANEOUS)"), QStringLiteral("dosage"));
    // A filled line's code emptied in the box opens no pick list at the save: the line is named,
    // and kept.
    QTest::newRow("save: a filled line's code emptied")
        << true << false << "t:10001 E t:TID E t:1 E E t:10004 E t:TID E c:1,1 t: S"
        << "1,1"
        << ""
        << "1,1=10001;1,2=PARACETAMOL;1,5=2.50;2,1=10004" << 3
        << gap.arg(QStringLiteral("1 (PARACETAMOL)"), QStringLiteral("item"));
    // Left any other way, it opens the list on the line's own item (here closed without a choice):
    // the line keeps its item, the box shows it again, and a move goes on.
    QTest::newRow("a filled line's code emptied, then Enter")
        << true << false << "t:10001 E t:TID E c:1,1 t: E"
        << "1,1"
        << "10001"
        << "1,1=10001;1,2=PARACETAMOL;1,4=3" << 2 << "pick List Of Medicines 10001";
    // The list is searched with 10001, the line's stored code, as the box is empty. The hook has
    // no answer for that text and returns an empty string, so the item stays and the click is
    // carried out.
    QTest::newRow("a filled line's code emptied, then a click on another line")
        << true << false << "t:10001 E t:TID E t:1 E E t:10004 E t:TID E c:1,1 t: c:2,1"
        << "2,1"
        << "10004"
        << "1,1=10001;1,2=PARACETAMOL;2,1=10004" << 3 << "pick List Of Medicines 10001";
    QTest::newRow("a supply's code emptied, then Down")
        << false << false << "t:10001 E t:2 E E t:10004 E t:1 E E c:1,1 t: D"
        << "2,1"
        << "10004"
        << "1,1=10001;1,4=2;2,1=10004" << 3 << "pick List Of Supplies 10001";
    // The cell still holds 10001, yet the save asks for the item, because the box standing on it
    // is empty. The line keeps 2 × 2.5 = 5.00.
    QTest::newRow("save: a supply's code emptied")
        << false << false << "t:10001 E t:2 E c:1,1 t: S"
        << "1,1"
        << ""
        << "1,1=10001;1,4=2;1,5=5.00" << 2
        << gap.arg(QStringLiteral("1 (PARACETAMOL)"), QStringLiteral("item"));
    QTest::newRow("save: remarks without an item")
        << true << false << "c:1,6 t:NOTE E S"
        << "1,1"
        << ""
        << "1,6=NOTE" << 1 << gap.arg(QStringLiteral("1"), QStringLiteral("item"));
    QTest::newRow("save: a supply without its quantity")
        << false << false << "t:10001 E S"
        << "1,4"
        << ""
        << "1,1=10001;1,4=" << 1 << gap.arg(QStringLiteral("1 (PARACETAMOL)"), QStringLiteral("quantity"));
    QTest::newRow("supply duplicate") << false << false << "t:10001 E t:1 E E t:10001 E"
                                      << "2,1"
                                      << ""
                                      << "" << 2 << "Can't Request the Same Supply!";
    QTest::newRow("a click elsewhere enters the typed quantity")
        << true << false << "t:10001 E t:TID E t:4 c:1,1"
        << "1,1"
        << "10001"
        << "1,4=4;1,5=10.00" << 2 << "";
    QTest::newRow("a click elsewhere refuses a quantity of none and stays")
        << true << false << "t:10001 E t:TID E t:0 c:1,1"
        << "1,4"
        << "0"
        << "1,4=3;1,5=7.50" << 2 << "Quantity should be greater than zero!";
    QTest::newRow("Home enters the typed dosage") << true << false << "t:10001 E t:TID H"
                                                  << "1,1"
                                                  << "10001"
                                                  << "1,3=TID;1,4=3" << 2 << "";
    QTest::newRow("Down refuses an unknown dosage and stays")
        << true << false << "t:10001 E t:TID E t:1 E E c:1,3 t:XX D"
        << "1,3"
        << "XX"
        << "1,3=TID;1,4=1" << 2 << "Dosage Code Does not Exist !";
    // The picked 00 is stored, and the box then visits 1,2, 1,3, 1,4 and 1,5 in turn. On a line
    // with an ordinary item the moves skip the description and the amount, so End leads from 4 to
    // 6. The 1 in the box is the item's price.
    QTest::newRow("on a 00 line nothing is skipped") << true << false << "t:MISC E N N N"
                                                     << "1,5"
                                                     << "1"
                                                     << "1,1=00" << 1 << "pick List Of Medicines MISC";
}

// Plays one row. The script is cut into steps by a regular expression and each is passed to the
// grid call it stands for. The checks come once, after the last step, so a row sees the end state
// and the messages gathered on the way.
void TestOrderGrid::keySequences()
{
    QFETCH(bool, pharmacy);
    QFETCH(bool, outPatient);
    QFETCH(QString, steps);
    QFETCH(QString, cell);
    QFETCH(QString, box);
    QFETCH(QString, cells);
    QFETCH(int, lines);
    QFETCH(QString, messages);
    auto run = make(pharmacy);
    run->outPatient = outPatient;
    OrderGrid &g = *run->grid;
    static const QHash<QString, int> keys { { QStringLiteral("E"), OrderGrid::Enter },
        { QStringLiteral("H"), OrderGrid::Home }, { QStringLiteral("N"), OrderGrid::End },
        { QStringLiteral("U"), OrderGrid::Up }, { QStringLiteral("D"), OrderGrid::Down },
        { QStringLiteral("L"), OrderGrid::Left }, { QStringLiteral("R"), OrderGrid::Right } };
    // Texts may hold blanks: a step runs to the next step letter.
    const QRegularExpression step(QStringLiteral(R"((t:[^ ]*(?: [A-Z][A-Z]+)*|c:\d+,\d+|[EHNUDLRxXS]))"));
    // A text takes in a blank only when a word of two or more capitals follows: t:AFTER MEALS E is
    // the text AFTER MEALS and then Enter, and t: S is an empty text and then a save. What matches
    // no step is passed over, so a new step letter needs both the pattern and the chain below.
    for (auto it = step.globalMatch(steps); it.hasNext();) {
        // For S, linesComplete runs only if commitBox succeeded; the result is dropped because the
        // row judges the save by its messages and by where the box ends.
        const QString s = it.next().captured(1);
        if (s.startsWith(QLatin1String("t:")))
            g.setBoxText(s.mid(2));
        else if (s.startsWith(QLatin1String("c:")))
            g.moveTo(s.mid(2).section(QLatin1Char(','), 0, 0).toInt(),
                s.mid(2).section(QLatin1Char(','), 1, 1).toInt());
        else if (s == QLatin1String("x"))
            g.deleteRow(g.row());
        else if (s == QLatin1String("X"))
            g.removeCurrentLine();
        else if (s == QLatin1String("S"))
            (void)(g.commitBox() && g.linesComplete());
        else
            g.keyDown(keys.value(s));
    }
    QCOMPARE(QStringLiteral("%1,%2").arg(g.row()).arg(g.col()), cell);
    QCOMPARE(g.boxVisible() ? g.boxText() : QStringLiteral("-"), box);
    // Only the cells named are compared. An entry with nothing after the equals sign demands an
    // empty cell, and a leading blank counts, as in 2,0= 2.
    for (const QString &check : cells.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString where = check.section(QLatin1Char('='), 0, 0);
        QCOMPARE(g.cell(where.section(QLatin1Char(','), 0, 0).toInt(),
                     where.section(QLatin1Char(','), 1, 1).toInt()),
            check.section(QLatin1Char('='), 1));
    }
    QCOMPARE(g.lineCount(), lines);
    QCOMPARE(run->messages.join(QLatin1Char('|')), messages);
}

// keyPress returns the character to insert, or 0 to drop it. A letter becomes a capital in the
// code cell, where a new grid starts, but is dropped in the quantity. The slash and the comma pass
// there so that 1/2 or 2,5 reaches the entry check whole; a dropped comma would leave 25. Code 8,
// backspace, comes back unchanged.
void TestOrderGrid::keyFilter()
{
    auto run = make(true);
    OrderGrid &g = *run->grid;
    QCOMPARE(g.keyPress('a'), int('A'));
    g.moveTo(1, OrderGrid::Quantity);
    QCOMPARE(g.keyPress('a'), 0);
    QCOMPARE(g.keyPress('/'), int('/'));
    QCOMPARE(g.keyPress(','), int(','));
    QCOMPARE(g.keyPress('7'), int('7'));
    QCOMPARE(g.keyPress('+'), 0);
    QCOMPARE(g.keyPress(8), 8);
}

QTEST_MAIN(TestOrderGrid)
#include "tst_ordergrid.moc"
