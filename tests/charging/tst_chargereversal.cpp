/*
 * Saves charge slips to a test database, reverses them, and compares the sums and row counts of
 * the tables before and after. save() writes a slip with its fund payments and built supplies,
 * linesOf() reads its lines back through the request procedure, a ChargeReversal for the same slip
 * refuses or reverses those lines, and ledger() measures what the tables then hold. init() makes a
 * new database, login and funds for a test, and the global drug search works on that database's
 * connection, so cleanup() drops it first. The failure tests break a reversal part way and expect
 * the ledger to be what it was before.
 */
#include "TestDb.h"

#include "ChargeReversal.h"
#include "Components.h"
#include "Departments.h"
#include "ExamSupplies.h"
#include "Globals.h"
#include "RadError.h"
#include "RequestStatements.h"
#include "SqlConnection.h"
#include "Vb.h"
#include "clsPDAF.h"

#include <QtTest>

namespace {

using Kind = ChargeReversal::Kind;
// OutVisit goes with OutHosp and Admission with AdmittedHosp. save() and reversal() pick both by
// the same inPatient flag, so a slip is reversed under the patient it was saved for.
const QString OutVisit = QStringLiteral("O24-0011B");
const QString OutHosp = QStringLiteral("0000202");
const QString Admission = QStringLiteral("240101");
const QString AdmittedHosp = QStringLiteral("0000301");

// One line to be saved. The numbers are text too, because save() copies the fields unchanged into
// a RequestStatements::Line.
struct SlipLine
{
    QString department, code, amount, quantity, location, inventoryCode, reader, readerFee;
};

SlipLine slipLine(const char *department, const char *code, const char *amount, const char *quantity,
    const char *location = "", const char *inventoryCode = "", const char *reader = "",
    const char *readerFee = "")
{
    return { QLatin1String(department), QLatin1String(code), QLatin1String(amount), QLatin1String(quantity),
        QLatin1String(location), QLatin1String(inventoryCode), QLatin1String(reader),
        QLatin1String(readerFee) };
}

// What a slip holds in every table a save writes and a reversal takes back.
struct Ledger
{
    // A reversal adds opposite rows instead of deleting, so sums and row counts are kept apart: a
    // charge of 350 and its reversal leave a sum of 0 in 2 rows. The balance is not limited to the
    // slip but summed over the whole allocation table.
    double charges = 0, stock = 0, fund = 0, balance = 0;
    int chargeRows = 0, stockRows = 0, payments = 0, cancelled = 0, revocations = 0, audits = 0, marked = 0;
    // Compares the doubles exactly, which suits the checks that nothing was changed. Where amounts
    // have to cancel out, the tests use qFuzzyIsNull instead.
    bool operator==(const Ledger &) const = default;
};

// Text for a failed check, which would otherwise tell only that two ledgers differ. The pairs are
// sum/rows, so "charges 0/2" is a charge and its reversal.
QString describe(const Ledger &l)
{
    return QStringLiteral(
        "charges %1/%2 stock %3/%4 fund %5/%6 balance %7 cancelled %8 revoked %9 audits %10 "
        "marked %11")
        .arg(l.charges)
        .arg(l.chargeRows)
        .arg(l.stock)
        .arg(l.stockRows)
        .arg(l.fund)
        .arg(l.payments)
        .arg(l.balance)
        .arg(l.cancelled)
        .arg(l.revocations)
        .arg(l.audits)
        .arg(l.marked);
}

} // namespace

// The macro specialises a Qt template and therefore has to stand outside the unnamed namespace.
// The type travels in a QList as a column of test data.
Q_DECLARE_METATYPE(SlipLine)

class TestChargeReversal : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each test function, and for a data-driven one
    // around each data row, so no row sees the slips of another.
    void init();
    void cleanup();
    void kindsOfLine_data();
    void kindsOfLine();
    void everyLineKindNetsToNothing_data();
    void everyLineKindNetsToNothing();
    void faultAtEveryStatementLeavesNothing();
    void linesThatCannotBeReversedAreRefusedFirst();
    void failureInsideTheExamsReversalLeavesNothing_data();
    void failureInsideTheExamsReversalLeavesNothing();

private:
    const SqlConnection &c() const { return m_db->connection(); }
    // Saves the lines as one slip the way the charge windows do, fund payments included.
    QString save(const QList<SlipLine> &lines, bool inPatient, const QString &orNumber = {});
    // Both helpers ask for the slip as it is now, so linesOf() has to be called before the
    // reversal to get the lines that are to be reversed.
    QList<ChargeReversal::Line> linesOf(const QString &slip) const;
    ChargeReversal reversal(const QString &slip, bool inPatient) const;
    Ledger ledger(const QString &slip) const;
    std::unique_ptr<TestDb> m_db;
};

// The login comes first, then the department. Later calls to forCurrentDepartment() in save() and
// reversal() build on this state.
void TestChargeReversal::init()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY(m_db->logIn(QStringLiteral("CLERK01")));
    QVERIFY(StoredProcs::SwitchDepartment(QStringLiteral("XR")));
    G().gDrugSearch = std::make_unique<DrugSearch>();
    QVERIFY(G().gDrugSearch->InitConnect(&m_db->connection()));
    // The visits' accounts are registered with the fund that pays their charges.
    for (const QString &visit : { OutVisit, Admission }) {
        // The account is updated where there is one, and inserted only when the update touched no
        // row. An account that already exists keeps its AccountNum.
        if (c().execute(QStringLiteral(
                            "UPDATE PATIENT_DATA.tbPatientAccount SET FundCompany = 'PDAF' WHERE IDNum = ?"),
                { visit })
            == 0)
            c().execute(
                QStringLiteral("INSERT INTO PATIENT_DATA.tbPatientAccount (IDNum, AccountNum, FundCompany) "
                               "VALUES (?, 'A1', 'PDAF')"),
                { visit });
    }
    // Makes four allocations: two patients times the departments XR and MD. With 5000 in each, the
    // biggest slip below, 2150 of XR exams and a fee of 350, stays well within the balance.
    for (const QString &hosp : { OutHosp, AdmittedHosp })
        for (const char *department : { "XR", "MD" })
            c().execute(
                QStringLiteral("INSERT INTO BILLING.tbPDAFAllocation (HospNum, RevenueID, FundCompany, "
                               "Allocation, Balance, AccountNum) VALUES (?, ?, 'PDAF', 5000, 5000, 'A1')"),
                { hosp, QLatin1String(department) });
}

void TestChargeReversal::cleanup()
{
    // The drug search was given the address of this database's connection, so it goes before the
    // database that owns the connection.
    G().gDrugSearch.reset();
    m_db.reset();
}

// Returns the number the slip was saved under. With an OR number that number itself is the slip,
// which makes it a cash slip; without one a charge slip number is made up.
QString TestChargeReversal::save(const QList<SlipLine> &lines, bool inPatient, const QString &orNumber)
{
    // Being static, the counter runs on through all tests of the process. It is raised before use,
    // so the first slip is C701X and the next C702X.
    static int next = 0;
    const QString slip = orNumber.isEmpty() ? QStringLiteral("C%1X").arg(700 + ++next) : orNumber;
    c().serialised([&] {
        RequestStatements::Request r
            = RequestStatements::forCurrentDepartment(slip, QStringLiteral("CLERK01"));
        r.hospNum = inPatient ? AdmittedHosp : OutHosp;
        r.idNum = inPatient ? Admission : OutVisit;
        r.roomNo = inPatient ? QStringLiteral("W-210") : QStringLiteral("OPD");
        r.doctorId = QStringLiteral("D0001");
        r.orNumber = orNumber;
        r.inPatient = inPatient;
        r.fundPayments = true;
        RequestStatements s(c(), r);
        // The payer is set before the first line is written, so that a payment arising from any
        // line reaches clsPDAF. The payment's amount is text and is turned into a number by
        // Vb::Val.
        s.setFundPayer([this](const RequestStatements::FundPayment &p) {
            clsPDAF fund(c());
            fund.AccountNum = p.accountNum;
            fund.DeptID = p.departmentId;
            fund.DrCr = p.drCr;
            fund.HospNum = p.hospNum;
            fund.IdNum = p.idNum;
            fund.ItemAmount = Vb::Val(p.amount);
            fund.ItemID = p.itemId;
            fund.RefNum = p.refNum;
            fund.RevenueID = p.revenueId;
            fund.UserID = p.userId;
            // The order of the two conditions matters: the fund is not asked about an amount of
            // zero or less, and Save_PDAF() runs only after With_Fund() has said yes.
            if (fund.ItemAmount > 0 && fund.With_Fund())
                fund.Save_PDAF();
        });
        // One object holds the built supplies of the whole slip. The row number, counted from 1,
        // tells the lines apart, so two lines of the same exam each post their own supplies.
        ExamSupplies built;
        int row = 0;
        for (const SlipLine &l : lines) {
            RequestStatements::Line line;
            line.department = l.department;
            line.code = l.code;
            line.quantity = l.quantity;
            line.amount = l.amount;
            line.locationId = l.location;
            line.inventoryCode = l.inventoryCode;
            line.reader = l.reader;
            line.readerFee = l.readerFee;
            s.write(line);
            const QString examRow = QString::number(++row);
            // Loading has to come before posting, and both get the same code and row. Fees and
            // plain supplies take this path as well; for a code without a build there is nothing
            // to post.
            built.LoadExamSupplies(c(), l.code, l.department, examRow);
            built.PostSupplies(slip, l.code, examRow, r.hospNum, r.idNum, r.roomNo);
        }
    });
    return slip;
}

// Can give more lines than were saved: the three lines of the fault test come back as four. Once a
// slip is wholly reversed the procedure lists none of them.
QList<ChargeReversal::Line> TestChargeReversal::linesOf(const QString &slip) const
{
    const Rows rows = c().callProc(QStringLiteral("RADIOLOGY..spRadio_LoadRequest_ByRefNum"), { "XR", slip });
    QList<ChargeReversal::Line> lines;
    // The values are matched to ChargeReversal::Line by position, and they are all strings. Two of
    // them swapped here would still compile, and would reverse the wrong department or amount.
    for (int i = 0; i < rows.count(); ++i)
        lines.append({ rows.text(i, u"Requestnum"), rows.text(i, u"Code"), rows.text(i, u"RevenueID"),
            rows.text(i, u"Amount"), rows.text(i, u"Quantity"), rows.text(i, u"LocationID"),
            rows.text(i, u"InventoryCode") });
    return lines;
}

ChargeReversal TestChargeReversal::reversal(const QString &slip, bool inPatient) const
{
    // The reason contains an apostrophe, which would end the SQL string early if it were pasted
    // unescaped into a statement. The patient and room are the ones save() used for the same flag.
    ChargeReversal::Context x = ChargeReversal::forCurrentDepartment(slip, inPatient ? Admission : OutVisit,
        inPatient ? AdmittedHosp : OutHosp, inPatient ? QStringLiteral("W-210") : QStringLiteral("OPD"),
        QStringLiteral("wrong patient's"));
    // Matches the flag in save(). The slip was saved with fund payments, so the reversal has to
    // take those back too, or the fund and its balance would not return to where they were.
    x.fundPayments = true;
    return ChargeReversal(c(), x);
}

Ledger TestChargeReversal::ledger(const QString &slip) const
{
    // Binds the slip to the single placeholder, so a query passed here needs exactly one. COALESCE
    // turns the sum over no rows into 0, hence an unknown slip gives a ledger of zeros apart from
    // the figures not tied to a slip.
    const auto number
        = [this, &slip](const char *sql) { return c().scalar(QLatin1String(sql), { slip }).toDouble(); };
    Ledger l;
    l.charges = number("SELECT COALESCE(SUM(Amount), 0) FROM BILLING.tbBillCharges WHERE RefNum = ?");
    l.chargeRows = int(number("SELECT COUNT(*) FROM BILLING.tbBillCharges WHERE RefNum = ?"));
    l.stock = number("SELECT COALESCE(SUM(Quantity), 0) FROM INVENTORY.tbInvStockCard WHERE RefNum = ?");
    l.stockRows = int(number("SELECT COUNT(*) FROM INVENTORY.tbInvStockCard WHERE RefNum = ?"));
    l.fund = number("SELECT COALESCE(SUM(Amount), 0) FROM BILLING.tbPDAFPayment WHERE RefNum = ?");
    l.payments = int(number("SELECT COUNT(*) FROM BILLING.tbPDAFPayment WHERE RefNum = ?"));
    // Has no placeholder and so bypasses number(). It covers the whole table, which is why
    // ledger(QString()) can fetch the balance before a slip exists.
    l.balance = c().scalar(QStringLiteral("SELECT SUM(Balance) FROM BILLING.tbPDAFAllocation")).toDouble();
    l.cancelled
        = int(number("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRequests WHERE RefNum = ? AND Status = 'C'"));
    // The revocations carry no slip number in this query, so they are found through the requests.
    // The request number is cast to text to match the column it is joined to.
    l.revocations = int(number("SELECT COUNT(*) FROM RADIOLOGY.tbRadioRevokeCharges v JOIN "
                               "RADIOLOGY.tbRadiologyRequests r ON "
                               "CAST(r.RequestNum AS TEXT) = v.RequestNum "
                               "WHERE r.RefNum = ?"));
    // Counts the cancel entries of the whole log, not of one slip. That can be compared with a
    // slip's revocations because the database is new for each data row and only one slip is
    // reversed in it.
    l.audits
        = int(c().scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbBuildUserUpdateLog WHERE Activity "
                                        "LIKE 'CANCEL %'"))
                  .toDouble());
    // Looks at another table than the cancelled count, with a flag of its own. The fault test ends
    // with 4 requests cancelled but 1 row marked here.
    l.marked = int(number("SELECT COUNT(*) FROM RADIOLOGY.tbXRRequest WHERE RefNum = ? AND swfin = 'C'"));
    return l;
}

void TestChargeReversal::kindsOfLine_data()
{
    QTest::addColumn<QString>("slip");
    QTest::addColumn<QString>("idNum");
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("inventoryCode");
    QTest::addColumn<int>("kind");
    // The blanks around the registration number are deliberate: it must still be recognised as an
    // admission.
    QTest::newRow("exam of an admission") << "C1X"
                                          << " 240101 "
                                          << "XR"
                                          << ""
                                          << "" << int(Kind::InExam);
    QTest::newRow("exam of an out-patient visit") << "C1X"
                                                  << "O24-0011B"
                                                  << "XR"
                                                  << ""
                                                  << "" << int(Kind::OutExam);
    QTest::newRow("no registration is an out-patient") << "C1X"
                                                       << ""
                                                       << "XR"
                                                       << ""
                                                       << "" << int(Kind::OutExam);
    // The OR number decides before the patient does: the registration is an admission, yet the
    // line is a cash exam and not an in-patient one. The leading blank must not hide the prefix.
    QTest::newRow("cash slip, admitted") << " OR-9"
                                         << "240101"
                                         << "XR"
                                         << ""
                                         << "" << int(Kind::CashExam);
    QTest::newRow("MD fee") << "C1X"
                            << "240101"
                            << "MD"
                            << ""
                            << "" << int(Kind::DoctorFee);
    QTest::newRow("RS fee") << "C1X"
                            << "240101"
                            << "RS"
                            << ""
                            << "" << int(Kind::DoctorFee);
    QTest::newRow("supply") << "C1X"
                            << "240101"
                            << "PH"
                            << "PHA"
                            << "PH" << int(Kind::Supply);
    // Differs from the supply above in its inventory code alone, so an unknown code is enough to
    // make a supply line irreversible.
    QTest::newRow("supply of a bad inventory") << "C1X"
                                               << "240101"
                                               << "PH"
                                               << "PHA"
                                               << "XX" << int(Kind::NotReversible);
    QTest::newRow("other revenue") << "C1X"
                                   << "240101"
                                   << "LB"
                                   << ""
                                   << "" << int(Kind::NotReversible);
}

void TestChargeReversal::kindsOfLine()
{
    QFETCH(QString, slip);
    QFETCH(QString, idNum);
    QFETCH(QString, department);
    QFETCH(QString, location);
    QFETCH(QString, inventoryCode);
    // The context is filled by hand, since kindOf() is asked about one line and nothing is
    // written. Department, slip and registration are what vary the answer here.
    ChargeReversal::Context x;
    x.revenueId = QStringLiteral("XR");
    x.slip = slip;
    x.idNum = idNum;
    const ChargeReversal r(c(), x);
    // Compared as int because the data column is declared as int; the enum would otherwise need a
    // type registration of its own.
    QTEST(int(r.kindOf({ QStringLiteral("1"), QStringLiteral("X"), department, QStringLiteral("1"),
              QStringLiteral("1"), location, inventoryCode })),
        "kind");
}

// Each kind of line, for each kind of patient, saved and then reversed: every table the save
// wrote nets to nothing, and a second reversal is refused and writes nothing.
void TestChargeReversal::everyLineKindNetsToNothing_data()
{
    QTest::addColumn<QList<SlipLine>>("lines");
    QTest::addColumn<bool>("inPatient");
    QTest::addColumn<QString>("orNumber");
    // Expected number of revocation rows. Exams on a charge slip give one each; fees, supplies and
    // exams on a cash slip give none, although their requests are cancelled as well.
    QTest::addColumn<int>("revocations");
    const SlipLine exam = slipLine("XR", "XR-ABD-UPR", "850", "1");
    const SlipLine readerExam = slipLine("XR", "XR-CHEST", "450", "1", "", "", "D0001", "150");
    const SlipLine chest = slipLine("XR", "XR-CHEST", "450", "1");
    const SlipLine fee = slipLine("MD", "D0003", "350", "1");
    const SlipLine feeSN = slipLine("SN", "D0003", "200", "1");
    const SlipLine supply = slipLine("PH", "20001", "95.5", "2", "PHA", "PH");
    // Eight slips for two kinds of patient make sixteen data rows.
    for (const bool in : { false, true }) {
        const char *who = in ? "admission" : "out-patient";
        QTest::addRow("exam with built supply, %s", who) << QList { exam } << in << "" << 1;
        QTest::addRow("exam with reader's fee, %s", who) << QList { readerExam } << in << "" << 1;
        QTest::addRow("doctor fee MD, %s", who) << QList { fee } << in << "" << 0;
        QTest::addRow("doctor fee SN, %s", who) << QList { feeSN } << in << "" << 0;
        QTest::addRow("supply, %s", who) << QList { supply } << in << "" << 0;
        QTest::addRow("cash slip, %s", who) << QList { exam } << in << (in ? "OR-0042" : "OR-0041") << 0;
        // With one code on two lines, a reversal that went by code would hit one line twice or
        // both at once. Three revocations are expected, one for each request.
        QTest::addRow("three exams, two of one code, %s", who)
            << QList { exam, chest, chest } << in << "" << 3;
        QTest::addRow("cash slip of two exams of one code, %s", who)
            << QList { chest, chest } << in << (in ? "OR-0044" : "OR-0043") << 0;
    }
}

void TestChargeReversal::everyLineKindNetsToNothing()
{
    QFETCH(QList<SlipLine>, lines);
    QFETCH(bool, inPatient);
    QFETCH(QString, orNumber);
    const double balanceBefore = ledger(QString()).balance;
    const QString slip = save(lines, inPatient, orNumber);
    const Ledger saved = ledger(slip);
    // A save that wrote nothing would pass the checks below without proving anything, so at least
    // one charge or stock row must exist.
    QVERIFY(saved.chargeRows + saved.stockRows > 0);

    const QList<ChargeReversal::Line> toReverse = linesOf(slip);
    const ChargeReversal r = reversal(slip, inPatient);
    QCOMPARE(r.refusals(toReverse), QStringList());
    r.reverse(toReverse);

    const Ledger after = ledger(slip);
    // Twice the rows with a sum of zero means that each charge row stayed and got its opposite.
    // Deleting the rows would give a sum of zero too, but fail on the count.
    QVERIFY2(
        qFuzzyIsNull(after.charges) && after.chargeRows == 2 * saved.chargeRows, qPrintable(describe(after)));
    QVERIFY2(qFuzzyIsNull(after.stock), qPrintable(describe(after)));
    QVERIFY2(
        qFuzzyIsNull(after.fund) && qFuzzyCompare(after.balance, balanceBefore), qPrintable(describe(after)));
    QCOMPARE(after.cancelled, int(toReverse.size()));
    QTEST(after.revocations, "revocations");
    QCOMPARE(after.audits, after.revocations);
    // The cancelled lines are no longer offered for reversal, so the stale copy in toReverse is
    // needed to try a second time.
    QCOMPARE(linesOf(slip).size(), 0);

    // Twice: refused before anything is written, and the transaction refuses it too.
    QCOMPARE(r.refusals(toReverse).size(), toReverse.size());
    QVERIFY(r.refusals(toReverse).first().contains(QStringLiteral("already cancelled")));
    QVERIFY_THROWS_EXCEPTION(DbError, r.reverse(toReverse));
    QVERIFY2(ledger(slip) == after, qPrintable(describe(ledger(slip))));
}

// A whole slip (exam with its built supply and reader's fee, a doctor's fee, a supply, fund
// payments) cancelled with a failure at each of its statements in turn: each time nothing at
// all is changed; without a failure it is cancelled whole.
void TestChargeReversal::faultAtEveryStatementLeavesNothing()
{
    const QString slip
        = save({ slipLine("XR", "XR-ABD-UPR", "850", "1", "", "", "D0001", "150"),
                   slipLine("MD", "D0003", "350", "1"), slipLine("PH", "20001", "95.5", "2", "PHA", "PH") },
            false);
    const Ledger before = ledger(slip);
    const QList<ChargeReversal::Line> lines = linesOf(slip);
    // Three lines were saved and four are listed, so the whole slip is more than what was passed
    // to save().
    QCOMPARE(lines.size(), 4);

    ChargeReversal::Context x = ChargeReversal::forCurrentDepartment(
        slip, OutVisit, OutHosp, QStringLiteral("OPD"), QStringLiteral("duplicate"));
    x.fundPayments = true;
    QStringList statements;
    // The hook is given each statement's name before it is run. The list it fills serves both for
    // the count and for naming the statement in a failed check.
    x.beforeWrite = [&statements](const QString &s) { statements << s; };
    ChargeReversal counting(c(), x);
    // Count the statements of a whole run by running it and undoing it.
    QVERIFY_THROWS_EXCEPTION(RadError, counting.reverse(lines, [&] {
        counting.markRequestRows(lines);
        throw RadError(QStringLiteral("count only"));
    }));
    QVERIFY(ledger(slip) == before);
    const int total = int(statements.size());
    QVERIFY2(statements.count(QStringLiteral("BILLING..sp_PARS_CancelCompanyPayment")) == 3,
        qPrintable(statements.join(u',')));
    // Pins the number of statements for this slip, three of them fund cancellations. When the
    // reversal gains or loses a statement this figure has to follow; the loop below adapts by
    // itself.
    QCOMPARE(total, 12);

    // Counts from 1. With failAt = 3 two statements are carried out and the third is stopped, and
    // the ledger must still equal the one before. As nothing is left behind, the same slip and
    // lines serve for the next turn.
    for (int failAt = 1; failAt <= total; ++failAt) {
        int seen = 0;
        x.beforeWrite = [&seen, failAt](const QString &s) {
            if (++seen == failAt)
                throw DbError(QStringLiteral("injected before ") + s);
        };
        const ChargeReversal failing(c(), x);
        QVERIFY_THROWS_EXCEPTION(DbError, failing.reverse(lines, [&] { failing.markRequestRows(lines); }));
        QVERIFY2(ledger(slip) == before,
            qPrintable(QStringLiteral("failure at %1 (%2): %3")
                           .arg(failAt)
                           .arg(statements.at(failAt - 1), describe(ledger(slip)))));
    }

    // Removing the hook lets the same lines go through. That shows the failures above came from
    // the injection and that the earlier attempts left the slip reversible.
    x.beforeWrite = {};
    const ChargeReversal whole(c(), x);
    whole.reverse(lines, [&] { whole.markRequestRows(lines); });
    const Ledger after = ledger(slip);
    QVERIFY(qFuzzyIsNull(after.charges) && qFuzzyIsNull(after.stock) && qFuzzyIsNull(after.fund));
    QCOMPARE(after.cancelled, 4);
    QCOMPARE(after.marked, 1);
}

// A line that cannot be reversed stops the action before anything is written, naming it.
void TestChargeReversal::linesThatCannotBeReversedAreRefusedFirst()
{
    const QString slip = save({ slipLine("XR", "XR-CHEST", "450", "1") }, false);
    QList<ChargeReversal::Line> lines = linesOf(slip);
    lines.append({ QStringLiteral("999999"), QStringLiteral("LAB-1"), QStringLiteral("LB"),
        QStringLiteral("80"), QStringLiteral("1"), QString(), QString() });
    // Borrows the request number of a good line, so the inventory code is the one thing wrong with
    // it.
    lines.append({ lines.first().requestNum, QStringLiteral("20001"), QStringLiteral("PH"),
        QStringLiteral("95.5"), QStringLiteral("1"), QStringLiteral("PHA"), QStringLiteral("XX") });
    lines.append({ QString(), QStringLiteral("XR-SKULL"), QStringLiteral("XR"), QStringLiteral("1"),
        QStringLiteral("1"), QString(), QString() });
    const ChargeReversal r = reversal(slip, false);
    // The good first line gives no message, and the others are named in the order of the list.
    QCOMPARE(r.refusals(lines),
        (QStringList { "The line LAB-1 of department LB holds no charge that can be reversed.",
            "Inventory code 'XX' is invalid!", "The line XR-SKULL has no request number." }));
    const Ledger before = ledger(slip);
    // A RadError, not a DbError: the lines are refused by the reversal itself. The exam in front
    // could have been reversed, but it has to stay untouched along with the rest.
    QVERIFY_THROWS_EXCEPTION(RadError, r.reverse(lines));
    QVERIFY(ledger(slip) == before);
}

void TestChargeReversal::failureInsideTheExamsReversalLeavesNothing_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("its last statement refused before it is sent") << "refused";
    QTest::newRow("its last statement failing in the database") << "failing";
}

// The exam lines are reversed by one procedure that writes every line's rows at once, and the
// reversal sets no savepoint around it: a failure of its last statement (the audit rows), after it
// wrote the requests, the charges and the revocations, still leaves nothing of the whole reversal.
void TestChargeReversal::failureInsideTheExamsReversalLeavesNothing()
{
    QFETCH(QString, failure);
    const QString slip
        = save({ slipLine("XR", "XR-ABD-UPR", "850", "1"), slipLine("XR", "XR-CHEST", "450", "1"),
                   slipLine("XR", "XR-ABD-UPR", "850", "1"), slipLine("MD", "D0003", "350", "1") },
            false);
    const QList<ChargeReversal::Line> lines = linesOf(slip);
    ChargeReversal::Context x = ChargeReversal::forCurrentDepartment(
        slip, OutVisit, OutHosp, QStringLiteral("OPD"), QStringLiteral("duplicate"));
    x.fundPayments = true;
    const Ledger before = ledger(slip);
    const bool refusedFirst = failure == QLatin1String("refused");
    // Two ways to break the audit rows. The form name ending in a NUL character makes the
    // statement fail before it is sent; the renamed table makes it fail in the database.
    if (refusedFirst)
        x.sectionForm = QStringLiteral("frm") + QChar(0);
    else
        c().execute(QStringLiteral("ALTER TABLE BUILD_FILE.tbBuildUserUpdateLog RENAME TO tbLogGone"));
    const ChargeReversal r(c(), x);
    // The lines themselves are in order, so the failure can show up only while reversing.
    QCOMPARE(r.refusals(lines), QStringList());
    QVERIFY_THROWS_EXCEPTION(DbError, r.reverse(lines, [&] { r.markRequestRows(lines); }));
    // The table gets its name back before the ledger is read, because ledger() counts the audit
    // rows in it.
    if (!refusedFirst)
        c().execute(QStringLiteral("ALTER TABLE BUILD_FILE.tbLogGone RENAME TO tbBuildUserUpdateLog"));
    QVERIFY2(ledger(slip) == before, qPrintable(describe(ledger(slip))));
    QCOMPARE(linesOf(slip).size(), lines.size());
    // An exception must not leave a transaction open, or later writes on this connection would
    // become part of it.
    QCOMPARE(c().transactionDepth(), 0);
}

// Supplies main() with a Qt application. The moc output is included below because the class with
// Q_OBJECT is declared in a source file, not in a header.
QTEST_MAIN(TestChargeReversal)
#include "tst_chargereversal.moc"
