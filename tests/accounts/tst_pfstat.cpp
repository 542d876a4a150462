/*
 * Drives the frmPFStat window and the ProfessionalFees functions against a test database rebuilt
 * for each test. Most tests pass a function to pfWindow(), which opens the window by its name,
 * sets the date range and runs that function inside the dialog, calling the window's handlers
 * directly as a click would. What the window did is then read back in three ways: from its lists,
 * from the recorded message boxes and from counts of rows in the payment and audit tables. The
 * window's handlers need a set order: a search fills the census, a row is selected in it, and only
 * then can the details or the payment panel work on that patient.
 */
#include "AccountsFixture.h"

#include "ProfessionalFees.h"
#include "RadError.h"
#include "Vb.h"
#include "frmPFStat.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

using namespace WindowFixture;
using namespace AccountsFixture;

// The professional-fee status: the census of a department's fees with their settlement, a
// patient's fee charges and payments, and payments entered, changed and deleted by hand with
// their audit rows. The demo's X-ray fees, charged 88 to 40 days ago: 230187 (300.00, paid by the
// billing office), O23-0410B (400.00, 150.00 paid by hand, OR-70001) and O23-0388B (300.00, not
// paid).
class TestPFStat : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all the tests, so that pfWindow() can open the window by its name.
    void initTestCase() { registerAccountsWindows(); }
    void init();
    void cleanup();
    void censusListsFeesWithTheirSettlement();
    void listsHeadedOnceSearched_data();
    void listsHeadedOnceSearched();
    void censusByName_data();
    void censusByName();
    void sectionNames_data();
    void sectionNames();
    void detailsOfThePatient();
    void detailsGrowTheWindowOnTheScreen();
    void panelShowsEveryCaptionWhole_data();
    void panelShowsEveryCaptionWhole();
    void insertRefusesBadInput_data();
    void insertRefusesBadInput();
    void insertUpdateDeleteWithAudit();
    void saveRefusesAnAmountThatIsNoNumber_data();
    void saveRefusesAnAmountThatIsNoNumber();
    void duplicateORNumberAsks_data();
    void duplicateORNumberAsks();
    void deleteAsksFirst();

private:
    // Dereferences m_db, so it may be used only between init() and the end of cleanup().
    const SqlConnection &c() const { return m_db->connection(); }
    // The server's day `daysAgo` days back, and a settled date as the list shows it.
    QDate day(int daysAgo) const { return c().serverNow().date().addDays(-daysAgo); }
    // Month and day carry no leading zero, so the fifth of March begins 3/5/ and not 03/05/. The
    // census test compares these texts exactly.
    static QString shown(const QDate &date) { return date.toString(QStringLiteral("M/d/yyyy")); }
    void pfWindow(const std::function<void(frmPFStat &)> &act);
    static void selectRow(QTreeWidget *list, const QString &text, int column);
    // Counts only payments entered by hand. The demo starts O23-0410B with one and O23-0388B with
    // none, and the expected counts of the tests build on that.
    int manualPayments(const QString &idNum) const
    {
        return c()
            .scalar(
                QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadManualBill WHERE IDNum = ?"), { idNum })
            .toInt();
    }
    // Matches by the start of the text, since the percent sign is added at the end. A short start
    // such as DELETE MANUAL PF PAYMENT counts the rows of every patient, while one that goes on to
    // the IDNUM and ORNUM counts those of a single payment.
    int audits(const QString &start) const
    {
        return c()
            .scalar(
                QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbBuildUserUpdateLog WHERE Activity LIKE ?"),
                { start + u'%' })
            .toInt();
    }
    // Replaced in init() for each test, so payments and audit rows written by one test can't
    // change the counts of the next.
    std::unique_ptr<TestDb> m_db;
    // The answer to the message boxes of the running test. While it is empty every box is answered
    // with OK.
    std::function<int(const Ui::MsgBoxCall &)> m_answer;
};

// The database must exist before the login, and the demo is loaded through its connection. The
// answer is cleared here because the test object, and with it m_answer, lives on from one test to
// the next.
void TestPFStat::init()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY(logIn(*m_db, QStringLiteral("CLERK01")));
    HospitalDb::loadAccountsDemo(c());
    m_answer = {};
    // The recorder looks up m_answer at each call and not once at this point. A test can therefore
    // set or change the answer while its window is already open, as the delete step of
    // insertUpdateDeleteWithAudit() does.
    m_db->recordMessages(
        [this](const Ui::MsgBoxCall &call) { return m_answer ? m_answer(call) : int(Ui::OK); });
}

void TestPFStat::cleanup()
{
    Ui::setModalResponder({});
    m_db.reset();
}

// Runs the given function while the dialog is open, then closes it as rejected. Whatever a test
// wants to compare afterwards has to be copied out of the lists inside the function, because the
// window belongs to the open() call. A failed check inside the function leaves only that function,
// not the test around it.
void TestPFStat::pfWindow(const std::function<void(frmPFStat &)> &act)
{
    open(QStringLiteral("frmPFStat"), {}, [&](QDialog *d) {
        if (auto *w = qobject_cast<frmPFStat *>(d)) {
            // The range from 90 to 38 days ago encloses the demo's fees, charged 88 to 40 days
            // ago, with two days to spare at each end. A narrower range would drop fees from the
            // expected three rows.
            w->date(QStringLiteral("dtStart"))->setDate(day(90));
            w->date(QStringLiteral("dtEnd"))->setDate(day(38));
            act(*w);
        }
        // The dialog is ended by the return value, so no test needs to press a closing button.
        return int(QDialog::Rejected);
    });
}

// Finds the row by the whole text of one column and makes the first match current, which is the
// row the window's handlers then work on. The census is searched in column 1, the patient's
// number, and the payment list in column 4, the OR number. A text that isn't found fails the test
// with that text as the message, but returns only from this helper.
void TestPFStat::selectRow(QTreeWidget *list, const QString &text, int column)
{
    const QList<QTreeWidgetItem *> found = list->findItems(text, Qt::MatchExactly, column);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    list->setCurrentItem(found.first());
}

void TestPFStat::censusListsFeesWithTheirSettlement()
{
    QList<QStringList> rows;
    pfWindow([&](frmPFStat &w) {
        w.SearchList();
        QTreeWidget *list = w.list(QStringLiteral("lvwRequest"));
        // The number of columns is checked first, since the loop below reads up to column 10.
        QCOMPARE(list->columnCount(), 11);
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList row;
            // Takes the patient's number, the OR number, the settled date, the fee, the amount
            // paid, the source of the payment and the section. The other columns are left out of
            // the comparison.
            for (int col : { 1, 5, 6, 7, 8, 9, 10 })
                row << list->topLevelItem(i)->text(col);
            rows << row;
        }
    });
    QCOMPARE(rows.size(), 3);
    // Makes the comparison independent of the order in which the window lists the fees. Lists of
    // strings compare by their first element, here the patient's number, so 230187 comes before
    // O23-0388B and that before O23-0410B.
    std::sort(rows.begin(), rows.end());
    QCOMPARE(rows.at(0),
        (QStringList {
            "230187", "OR-50002", shown(day(86)), "300.00", "300.00", "IN-PATIENT BILLING", "XRAY" }));
    // Not settled: no OR number and an empty settled date.
    QCOMPARE(rows.at(1), (QStringList { "O23-0388B", "", "", "300.00", "0.00", "", "XRAY" }));
    // A part payment counts as settled for the list: 150.00 of 400.00 is paid, yet the OR number
    // and the settled date are filled in.
    QCOMPARE(rows.at(2),
        (QStringList { "O23-0410B", "OR-70001", shown(day(40)), "400.00", "150.00", "MANUAL", "XRAY" }));
}

void TestPFStat::listsHeadedOnceSearched_data()
{
    QTest::addColumn<QString>("criteria");
    QTest::addColumn<int>("rows");
    QTest::newRow("every patient") << "" << 3;
    QTest::newRow("no such name") << "ZZZ" << 0;
}

// Before a search the lists have no columns and show no heading; a search heads the census and
// lists what it found.
void TestPFStat::listsHeadedOnceSearched()
{
    QFETCH(QString, criteria);
    QFETCH(int, rows);
    pfWindow([&](frmPFStat &w) {
        // The names are used both to find the lists and as the failure message, so a failing check
        // says which of the three lists showed its heading too early.
        for (const char *name : { "lvwRequest", "lvwProfCharge", "lvwProfPayment" }) {
            QVERIFY2(w.list(QLatin1String(name))->isHeaderHidden(), name);
            QCOMPARE(w.list(QLatin1String(name))->topLevelItemCount(), 0);
        }
        w.box(QStringLiteral("txtCriteria"))->setText(criteria);
        w.SearchList();
        QTreeWidget *census = w.list(QStringLiteral("lvwRequest"));
        // Checked for both rows of data: a search that finds nobody still heads the census, with 0
        // rows below it.
        QVERIFY(!census->isHeaderHidden());
        QCOMPARE(census->headerItem()->text(1), QStringLiteral("IDNum"));
        QCOMPARE(census->topLevelItemCount(), rows);
    });
}

// The last three rows guard the way the criteria reach the statement. A percent sign taken as a
// pattern would match every name and give 3 rows instead of 0, and an apostrophe that ended the
// string would make the statement fail.
void TestPFStat::censusByName_data()
{
    QTest::addColumn<QString>("criteria");
    QTest::addColumn<int>("rows");
    QTest::newRow("every patient (empty criteria)") << "" << 3;
    QTest::newRow("no such name") << "ZZZ" << 0;
    QTest::newRow("an apostrophe is only a character") << "O'BRIEN" << 0;
    QTest::newRow("a percent sign is only a character") << "%" << 0;
    QTest::newRow("an underscore is only a character") << "_" << 0;
}

void TestPFStat::censusByName()
{
    QFETCH(QString, criteria);
    QFETCH(int, rows);
    // Asks the census function directly, without the window, for the same days and the section XR
    // that holds all three demo fees.
    QCOMPARE(ProfessionalFees::census(c(), day(90), day(38), QStringLiteral("XR"), criteria).count(), rows);
}

void TestPFStat::sectionNames_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("name");
    QTest::newRow("CT") << "CT"
                        << "CT SCAN";
    QTest::newRow("US") << "US"
                        << "ULTRASOUND";
    QTest::newRow("XR") << "XR"
                        << "XRAY";
    // A section without a name of its own gives an empty text, not its code.
    QTest::newRow("other") << "MR"
                           << "";
}

void TestPFStat::sectionNames()
{
    QFETCH(QString, section);
    QFETCH(QString, name);
    QCOMPARE(ProfessionalFees::sectionName(section), name);
    // The date 1/1/1900 stands for a fee that isn't settled and is shown as empty. The check
    // doesn't depend on the row of data and simply runs with each of them.
    QCOMPARE(ProfessionalFees::settledDate(QStringLiteral("1/1/1900")), QString());
}

// Reads the description, amount and section of the charge and the OR number, amount and doctor of
// the payment. The charge list writes the section as X-RAY where the census writes XRAY, so the
// two texts can't be exchanged.
void TestPFStat::detailsOfThePatient()
{
    QStringList charges;
    QStringList payments;
    pfWindow([&](frmPFStat &w) {
        w.SearchList();
        selectRow(w.list(QStringLiteral("lvwRequest")), QStringLiteral("O23-0410B"), 1);
        w.cmdShowDetails_Click();
        for (QTreeWidgetItem *item : { w.list(QStringLiteral("lvwProfCharge"))->topLevelItem(0) })
            charges << item->text(2) << item->text(5) << item->text(6);
        QTreeWidget *paid = w.list(QStringLiteral("lvwProfPayment"));
        QCOMPARE(paid->topLevelItemCount(), 1);
        payments << paid->topLevelItem(0)->text(4) << paid->topLevelItem(0)->text(5)
                 << paid->topLevelItem(0)->text(8);
    });
    QCOMPARE(charges, (QStringList { "PROFESSIONAL FEE - Reyes, Ana", "400.00", "X-RAY" }));
    QCOMPARE(payments, (QStringList { "OR-70001", "150.00", "D0001" }));
}

// The details lengthen the window within the screen, and hiding them gives it its short height back.
void TestPFStat::detailsGrowTheWindowOnTheScreen()
{
    pfWindow([&](frmPFStat &w) {
        // The window has to be really shown and exposed here, because the test compares its frame
        // and position on the screen.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.SearchList();
        selectRow(w.list(QStringLiteral("lvwRequest")), QStringLiteral("O23-0410B"), 1);
        const int shortHeight = w.height();
        // Puts the window at the lower edge of the screen, where growing downwards alone would
        // push it off. The check of the frame below then holds only if the window was also moved
        // up.
        w.move(w.x(), w.screen()->availableGeometry().bottom() - w.frameGeometry().height());
        w.cmdShowDetails_Click();
        QCoreApplication::processEvents();
        QVERIFY(w.height() > shortHeight);
        // Moved up onto the screen, whose width the test leaves be: it is narrower than the lists.
        const QRect screen = w.screen()->availableGeometry();
        QVERIFY2(w.frameGeometry().top() >= screen.top() && w.frameGeometry().bottom() <= screen.bottom(),
            qPrintable(
                QStringLiteral("%1 to %2").arg(w.frameGeometry().top()).arg(w.frameGeometry().bottom())));
        // The same button hides the details again. The height expected is the fixed one of 4695
        // twips, which is 313 pixels at 15 twips to the pixel.
        w.cmdShowDetails_Click();
        QCOMPARE(w.height(), Vb::TwipsToPixels(4695));
    });
}

// Each row has one bad field and good values in the others, so the message can come only from the
// check of that field.
void TestPFStat::insertRefusesBadInput_data()
{
    QTest::addColumn<QString>("patient");
    QTest::addColumn<QString>("doctor");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("orNum");
    QTest::addColumn<QString>("message");
    QTest::newRow("no doctor") << "O23-0388B"
                               << ""
                               << "100"
                               << "OR-1"
                               << "Please specify data in doctor text field.";
    QTest::newRow("unknown doctor")
        << "O23-0388B"
        << "D9999"
        << "100"
        << "OR-1"
        << "The DoctorID specified is not recognised in our database. Please try again.";
    // The amount is a digit one followed by two capital letters O, which looks like 100 but isn't
    // a number.
    QTest::newRow("amount not a number") << "O23-0388B"
                                         << "D0001"
                                         << "1OO"
                                         << "OR-1"
                                         << "Amount Paid is not a numerical value.";
    // An amount is read as every written amount is: no exponent, nothing not finite, no more
    // digits than a stored amount keeps.
    for (const QString &amount : { QStringLiteral("1e3"), QStringLiteral("nan"), QString(500, u'9') })
        QTest::addRow("amount %s", qPrintable(amount.left(8))) << "O23-0388B"
                                                               << "D0001" << amount << "OR-1"
                                                               << "Amount Paid is not a numerical value.";
    QTest::newRow("no OR number") << "O23-0388B"
                                  << "D0001"
                                  << "100"
                                  << ""
                                  << "ORNum text field has no data. Please input ORNum.";
    // A payment filed under no patient would be lost to every list.
    QTest::newRow("no patient chosen") << ""
                                       << "D0001"
                                       << "100"
                                       << "OR-1"
                                       << "Select a patient in the list first.";
}

// The second column is the number of labels and buttons in the panel. A caption added to or taken
// from a panel must be counted here as well.
void TestPFStat::panelShowsEveryCaptionWhole_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<int>("captions");
    QTest::newRow("manual payment") << "fraManualBill" << 10;
    QTest::newRow("payment's links") << "fraOROptions" << 3;
}

// The manual payment panel and the links of a payment open over the window, within it, with each
// caption whole and apart from the others.
void TestPFStat::panelShowsEveryCaptionWhole()
{
    QFETCH(QString, panel);
    QFETCH(int, captions);
    pfWindow([&](frmPFStat &w) {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.SearchList();
        selectRow(w.list(QStringLiteral("lvwRequest")), QStringLiteral("O23-0410B"), 1);
        // Each panel has its own way in: the payment panel opens from the selected census row,
        // while the links need the details first and then a double click on the payment they
        // belong to.
        if (panel == u"fraManualBill") {
            w.cmdInsertOR_Click();
        } else {
            w.cmdShowDetails_Click();
            selectRow(w.list(QStringLiteral("lvwProfPayment")), QStringLiteral("OR-70001"), 4);
            w.lvwProfPayment_DblClick();
        }
        auto *part = w.findChild<QWidget *>(panel);
        QTRY_VERIFY(part->isVisible());
        // A widget's geometry is given in the coordinates of its parent, so this comparison and
        // the one of the captions below hold for panels that are direct children of the window and
        // captions that are direct children of the panel.
        QVERIFY(w.rect().contains(part->geometry()));
        // Keyed by the widget and not by its text, so two captions with the same text still count
        // as two.
        QHash<QWidget *, QString> shown;
        for (QLabel *label : part->findChildren<QLabel *>())
            shown.insert(label, label->text());
        for (QPushButton *link : part->findChildren<QPushButton *>())
            shown.insert(link, link->text());
        QCOMPARE(shown.size(), captions);
        for (auto [caption, text] : shown.asKeyValueRange()) {
            QVERIFY2(part->rect().contains(caption->geometry()), qPrintable(text));
            // A caption narrower than its size hint would be cut off, even when it lies within the
            // panel and touches no other.
            QVERIFY2(caption->width() >= caption->sizeHint().width(), qPrintable(text));
            for (auto [other, otherText] : shown.asKeyValueRange())
                QVERIFY2(other == caption || !other->geometry().intersects(caption->geometry()),
                    qPrintable(text + QStringLiteral(" over ") + otherText));
        }
    });
}

// Fills the payment panel with one row of the data and saves. The box for the patient isn't set by
// hand: the number comes from the selected census row, and the row without a patient leaves out
// the selection.
void TestPFStat::insertRefusesBadInput()
{
    QFETCH(QString, patient);
    QFETCH(QString, doctor);
    QFETCH(QString, amount);
    QFETCH(QString, orNum);
    QFETCH(QString, message);
    const QString payments = QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadManualBill");
    const int before = c().scalar(payments).toInt();
    pfWindow([&](frmPFStat &w) {
        w.SearchList();
        if (!patient.isEmpty())
            selectRow(w.list(QStringLiteral("lvwRequest")), patient, 1);
        w.cmdInsertOR_Click();
        w.box(QStringLiteral("txtDoctorID"))->setText(doctor);
        w.box(QStringLiteral("txtAmount"))->setText(amount);
        w.box(QStringLiteral("txtORNum"))->setText(orNum);
        w.lblUpdatePF_Click();
    });
    // Compares the whole list of messages, so a refusal has to stop at its first message, and
    // neither the search nor the opening of the panel may show one.
    QCOMPARE(m_db->messageTexts(), QStringList { message });
    // Counts the whole table and not one patient's payments, so a payment stored under an empty
    // number would be noticed too.
    QCOMPARE(c().scalar(payments).toInt(), before);
}

// Texts that a plain conversion to a floating point number would accept or turn into infinity:
// 1e400 lies beyond the largest double, about 1.8e308.
void TestPFStat::saveRefusesAnAmountThatIsNoNumber_data()
{
    QTest::addColumn<QString>("amount");
    QTest::newRow("nan") << "nan";
    QTest::newRow("infinity") << "inf";
    QTest::newRow("minus infinity") << "-inf";
    QTest::newRow("overflows to infinity") << "1e400";
}

// Whoever calls the procedure, an amount that is no number writes nothing.
void TestPFStat::saveRefusesAnAmountThatIsNoNumber()
{
    QFETCH(QString, amount);
    ProfessionalFees::ManualPayment p;
    p.idNum = QStringLiteral("O23-0388B");
    p.doctorId = QStringLiteral("D0001");
    p.orNum = QStringLiteral("OR-80009");
    p.amount = amount;
    p.employee = QStringLiteral("CLERK01");
    // Calls the function directly, past the checks of the window. It has to throw, and the two
    // counts below show that neither the payment nor its audit row stays behind.
    QVERIFY_THROWS_EXCEPTION(DbError, ProfessionalFees::save(c(), p, QStringLiteral("XRAY")));
    QCOMPARE(manualPayments(QStringLiteral("O23-0388B")), 0);
    QCOMPARE(audits(QStringLiteral("INSERT MANUAL PF PAYMENT")), 0);
}

// Takes one patient through a payment's whole life in a single window: insert OR-80001, change it,
// insert OR-80002, delete OR-80001. The texts gathered on the way are 120.50, 150.00, 2 and 1, the
// first two being amounts and the last two lengths of the payment list.
void TestPFStat::insertUpdateDeleteWithAudit()
{
    QStringList listed;
    pfWindow([&](frmPFStat &w) {
        w.SearchList();
        selectRow(w.list(QStringLiteral("lvwRequest")), QStringLiteral("O23-0388B"), 1);
        w.cmdShowDetails_Click();
        w.cmdInsertOR_Click();
        QCOMPARE(w.box(QStringLiteral("txtIDNum"))->text(), QStringLiteral("O23-0388B"));
        w.box(QStringLiteral("txtDoctorID"))->setText(QStringLiteral("D0001"));
        w.box(QStringLiteral("txtAmount"))->setText(QStringLiteral("120.50"));
        w.box(QStringLiteral("txtORNum"))->setText(QStringLiteral("OR-80001"));
        w.lblUpdatePF_Click();
        // The details are already open, so the list has to show the new payment right after the
        // save, without another press of the details button.
        QTreeWidget *paid = w.list(QStringLiteral("lvwProfPayment"));
        QCOMPARE(paid->topLevelItemCount(), 1);
        listed << paid->topLevelItem(0)->text(5);
        // Change it: the amount becomes 150.
        selectRow(paid, QStringLiteral("OR-80001"), 4);
        w.lvwProfPayment_DblClick();
        QVERIFY(!w.fraOROptions()->isHidden());
        w.lblUpd_Click();
        w.box(QStringLiteral("txtAmount"))->setText(QStringLiteral("150"));
        w.lblUpdatePF_Click();
        listed << paid->topLevelItem(0)->text(5);
        // A new payment after the change is a new one, not the changed one again.
        w.cmdInsertOR_Click();
        w.box(QStringLiteral("txtORNum"))->setText(QStringLiteral("OR-80002"));
        w.lblUpdatePF_Click();
        listed << QString::number(paid->topLevelItemCount());
        // Set only now, as the delete asks a question that the default answer OK wouldn't confirm
        // with Yes.
        m_answer = [](const Ui::MsgBoxCall &) { return int(Ui::Yes); };
        selectRow(paid, QStringLiteral("OR-80001"), 4);
        w.lblDel_Click();
        listed << QString::number(paid->topLevelItemCount());
    });
    QCOMPARE(listed, (QStringList { "120.50", "150.00", "2", "1" }));
    QCOMPARE(manualPayments(QStringLiteral("O23-0388B")), 1);
    QCOMPARE(audits(QStringLiteral("INSERT MANUAL PF PAYMENT; IDNUM:O23-0388B ORNUM:OR-80001")), 1);
    QCOMPARE(audits(QStringLiteral("UPDATE MANUAL PF PAYMENT; IDNUM:O23-0388B ORNUM:OR-80001")), 1);
    QCOMPARE(audits(QStringLiteral("INSERT MANUAL PF PAYMENT; IDNUM:O23-0388B ORNUM:OR-80002")), 1);
    QCOMPARE(audits(QStringLiteral("DELETE MANUAL PF PAYMENT; IDNUM:O23-0388B ORNUM:OR-80001")), 1);
    // One message for each of the four writes: two inserts, one change and one delete.
    QCOMPARE(m_db->messageTexts().count(QStringLiteral("Database updated.")), 4);
    QVERIFY(m_db->messageTexts().contains(QStringLiteral("Do you want to delete this payment?")));
}

void TestPFStat::duplicateORNumberAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("payments");
    QTest::newRow("Yes: a new payment") << int(Ui::Yes) << 2;
    QTest::newRow("No: the recorded one is changed") << int(Ui::No) << 1;
}

void TestPFStat::duplicateORNumberAsks()
{
    QFETCH(int, answer);
    QFETCH(int, payments);
    // Only the question about the duplicate gets the answer of the data row. Every other box is
    // answered with OK, so the test doesn't steer anything else by accident.
    m_answer = [answer](const Ui::MsgBoxCall &call) {
        return call.text == QLatin1String("IDNum and ORNum exist in the database. Insert new?") ? answer
                                                                                                : int(Ui::OK);
    };
    pfWindow([&](frmPFStat &w) {
        w.SearchList();
        selectRow(w.list(QStringLiteral("lvwRequest")), QStringLiteral("O23-0410B"), 1);
        w.cmdInsertOR_Click();
        w.box(QStringLiteral("txtDoctorID"))->setText(QStringLiteral("D0001"));
        w.box(QStringLiteral("txtAmount"))->setText(QStringLiteral("250"));
        // The OR number the demo has already recorded for this patient, which is what brings up
        // the question.
        w.box(QStringLiteral("txtORNum"))->setText(QStringLiteral("OR-70001"));
        w.lblUpdatePF_Click();
    });
    QCOMPARE(m_db->messages().at(0).title, QStringLiteral("Message"));
    QCOMPARE(manualPayments(QStringLiteral("O23-0410B")), payments);
    // The sum tells the two outcomes apart. With Yes the new payment stands beside the old one,
    // 150 + 250 = 400 in 2 rows. With No the recorded 150 is replaced, leaving 250 in 1 row.
    QCOMPARE(c().scalar(QStringLiteral(
                            "SELECT SUM(Amount) FROM RADIOLOGY.tbRadManualBill WHERE IDNum = 'O23-0410B'"))
                 .toDouble(),
        answer == Ui::Yes ? 400.0 : 250.0);
}

// The counterpart of the delete in insertUpdateDeleteWithAudit(): after No the question is the
// only message, the payment is still there and no audit row is written.
void TestPFStat::deleteAsksFirst()
{
    m_answer = [](const Ui::MsgBoxCall &) { return int(Ui::No); };
    pfWindow([&](frmPFStat &w) {
        w.SearchList();
        selectRow(w.list(QStringLiteral("lvwRequest")), QStringLiteral("O23-0410B"), 1);
        w.cmdShowDetails_Click();
        selectRow(w.list(QStringLiteral("lvwProfPayment")), QStringLiteral("OR-70001"), 4);
        w.lblDel_Click();
    });
    QCOMPARE(m_db->messageTexts(), QStringList { "Do you want to delete this payment?" });
    QCOMPARE(manualPayments(QStringLiteral("O23-0410B")), 1);
    QCOMPARE(audits(QStringLiteral("DELETE MANUAL PF PAYMENT")), 0);
}

QTEST_MAIN(TestPFStat)
#include "tst_pfstat.moc"
