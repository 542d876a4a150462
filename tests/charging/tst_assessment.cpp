// The cash assessment without its window: the rate chain and the section searches, the mark-ups
// over the assessment's columns, the numbers drawn from parallel connections, the save that
// writes all or nothing, revocation and the printed forms' values; and the walk-in numbers.
#include "TestDb.h"

#include "../common/WindowFixture.h"
#include "AssessmentEntry.h"
#include "AssessmentSave.h"
#include "AssessmentStatus.h"
#include "CodeSearchForm.h"
#include "CurrentUser.h"
#include "Globals.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "WalkIn.h"

#include <QSet>
#include <QtTest>

#include <mutex>
#include <thread>

namespace A = AssessmentColumn;
using K = MarkupKind;

// Lets addColumn and QFETCH carry a PatientKind, which the test table keeps by its registered
// type.
Q_DECLARE_METATYPE(PatientKind)

namespace {

// Rates A to H of the cases: 100, 200, ... 800.
AssessmentRates::Inputs rates()
{
    AssessmentRates::Inputs in;
    for (size_t i = 0; i < in.rates.size(); ++i)
        in.rates[i] = double(i + 1) * 100;
    // Not a multiple of 100, so a result of 777 can only be the class-G rate and is not mistaken
    // for rate G, which is 700.
    in.classGRate = 777;
    return in;
}

ChargeLine examLine(
    const QString &price, const QString &quantity, const QString &code = QStringLiteral("XR-1"))
{
    // Amount starts as the price for one unit, whatever the quantity. With price 500 and quantity
    // 2 it holds 500 until recompute() makes it 1000.00, so a mark-up test can tell that the
    // amount was really worked out.
    ChargeLine l(A::Count);
    l.set(A::Department, QStringLiteral("XR"));
    l.set(A::Code, code);
    l.set(A::Particular, QStringLiteral("EXAM ") + code);
    l.set(A::Price, price);
    l.set(A::Quantity, quantity);
    l.set(A::Amount, price);
    return l;
}

// Takes `take` several times on each of several connections at once.
QStringList takeInParallel(
    const TestDb &db, const std::function<QString(const SqlConnection &)> &take, QStringList *errors)
{
    // Four threads take ten values each, so a run without errors gives 40. A thread that fails
    // keeps the values it took before the failure and adds one text to `errors`, which is why
    // callers check `errors` before the count.
    QStringList values;
    std::mutex lock;
    std::vector<std::thread> threads;
    for (int w = 0; w < 4; ++w) {
        // Everything is captured by reference, the local list and the lock included. That holds
        // only because the threads are joined before the function returns.
        threads.emplace_back([&] {
            QStringList mine;
            QString error;
            try {
                // Opened inside the thread, so that the values are drawn over four separate
                // connections and not over one that is shared.
                const SqlConnection c = db.open();
                for (int i = 0; i < 10; ++i)
                    mine.append(take(c));
            } catch (const RadError &e) {
                // An exception that leaves a thread's function ends the whole program, so the text
                // is kept here and reported by the test's own thread. QVERIFY would not do here
                // either, as it only returns from the lambda.
                error = e.description();
            }
            // Held only while the results are merged. Taking it around the draws would line the
            // threads up one after the other, and the test would no longer show that parallel
            // draws stay apart.
            const std::lock_guard<std::mutex> guard(lock);
            values += mine;
            if (!error.isEmpty())
                errors->append(error);
        });
    }
    for (std::thread &t : threads)
        t.join();
    return values;
}

} // namespace

// Tests that touch tables make their own database, so they can run alone or in another order. A
// slot ending in _data fills the table for the slot of the same name, which Qt Test then runs once
// for each row. A new row therefore needs no new code as long as it keeps to the columns and the
// small notations described beside them.
class TestAssessment : public QObject
{
    Q_OBJECT

private slots:
    void rateChain_data();
    void rateChain();
    void emptyCashBasisIsRefused();
    void sectionSearches_data();
    void sectionSearches();
    void markups_data();
    void markups();
    void markupsLeaveSupplyAndEmptyLines();
    void numbersUniqueFromParallelConnections();
    void numberPassesOverOneOnFile();
    void saveWritesLinesAndReader();
    void saveRefusals_data();
    void saveRefusals();
    void saveIsWholeOrNothing();
    void revocation();
    void statusListBatches_data();
    void statusListBatches();
    void printedValues();
    void walkInNumberAfter_data();
    void walkInNumberAfter();
    void walkInNumbersUniqueAndSkipTaken();
    void walkInAge_data();
    void walkInAge();

private:
    // A logged-in clerk in the X-ray department of a fresh demo database.
    std::unique_ptr<TestDb> loggedIn();
};

// Ends the program when the log-in fails: QVERIFY returns without a value and so cannot be used in
// a function that returns one. The caller has to keep the pointer for as long as it uses a
// reference from connection().
std::unique_ptr<TestDb> TestAssessment::loggedIn()
{
    auto db = std::make_unique<TestDb>();
    if (!WindowFixture::logIn(*db, QStringLiteral("CLERK01")))
        qFatal("no log-in");
    return db;
}

// The expected rate shows which letter was chosen: 100 is A, 200 is B, 300 is C, 500 is E, 700 is
// G, and 777 is the separate class-G rate. Each row changes the kind of patient, the switches or
// the room so that one rule of the chain decides.
void TestAssessment::rateChain_data()
{
    QTest::addColumn<PatientKind>("kind");
    QTest::addColumn<bool>("byKind");
    QTest::addColumn<QString>("switches"); // W O I: the kind's cash-basis switch; G: class-G rule; E: ER
    QTest::addColumn<QString>("cashBasis");
    QTest::addColumn<QString>("roomClass");
    QTest::addColumn<bool>("erPatient");
    QTest::addColumn<double>("rate");

    QTest::newRow("walk-in, basis 1: G") << PatientKind::WalkIn << true << "W"
                                         << "1"
                                         << "" << false << 700.0;
    QTest::newRow("walk-in, basis 2: A") << PatientKind::WalkIn << true << "W"
                                         << "2"
                                         << "" << false << 100.0;
    // The small letter c still finds rate C: under basis 3 the room class is matched in either
    // case.
    QTest::newRow("walk-in, basis 3, room c: C") << PatientKind::WalkIn << true << "W"
                                                 << "3"
                                                 << "c" << false << 300.0;
    QTest::newRow("basis 3, no room: A") << PatientKind::WalkIn << true << "W"
                                         << "3"
                                         << "" << false << 100.0;
    // The switches of the other two kinds are on, but not the out-patient's own. Basis 1 would
    // give 700, so 100 shows that the basis was not looked at.
    QTest::newRow("out-patient, switch off: A") << PatientKind::OutPatient << true << "W I"
                                                << "1"
                                                << "" << false << 100.0;
    QTest::newRow("in-patient, switch on: room class") << PatientKind::InPatient << true << "I"
                                                       << "4"
                                                       << "E" << false << 500.0;
    // The in-patient switch is off, so the cash basis plays no part. The result is 777 and not
    // 700: the rule takes classGRate, not the G of the ordinary rates.
    QTest::newRow("ICU room class G: the inner search's G") << PatientKind::InPatient << true << "G"
                                                            << "2"
                                                            << "G" << false << 777.0;
    // Unlike the room class under basis 3, this rule compares the letter exactly, so g falls back
    // to rate A.
    QTest::newRow("class g in lower case: not the G rule") << PatientKind::InPatient << true << "G"
                                                           << "2"
                                                           << "g" << false << 100.0;
    // Both rules apply here. The ER rate is settled after the class-G one and replaces it, so 777
    // becomes 200.
    QTest::newRow("ER patient: B after the G rule") << PatientKind::InPatient << true << "G E"
                                                    << "2"
                                                    << "G" << true << 200.0;
    // Being an ER patient is not enough: without erCash the rate stays at A.
    QTest::newRow("ER patient without the switch") << PatientKind::OutPatient << true << ""
                                                   << "2"
                                                   << "" << true << 100.0;
    // With byPatientKind off the cash basis counts without any switch, so basis 1 gives a walk-in
    // 700.
    QTest::newRow("other revenue: all but out-patients") << PatientKind::WalkIn << false << ""
                                                         << "1"
                                                         << "" << false << 700.0;
    // Out-patients are the exception for other revenues: even with their own switch on, basis 1 is
    // passed over and A is taken.
    QTest::newRow("other revenue, out-patient: A") << PatientKind::OutPatient << false << "O"
                                                   << "1"
                                                   << "" << false << 100.0;
}

void TestAssessment::rateChain()
{
    QFETCH(PatientKind, kind);
    QFETCH(bool, byKind);
    QFETCH(QString, switches);
    QFETCH(QString, cashBasis);
    QFETCH(QString, roomClass);
    QFETCH(bool, erPatient);
    QFETCH(double, rate);
    AssessmentRates::Inputs in = rates();
    in.kind = kind;
    in.byPatientKind = byKind;
    // Split into whole words, so "G E" turns on two switches and an empty text none. The letters
    // have to be parted by blanks: "GE" would match nothing and leave both off.
    const QStringList on = switches.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    in.evaluWalkIn = on.contains(QLatin1String("W"));
    in.evaluOPD = on.contains(QLatin1String("O"));
    in.evaluIPD = on.contains(QLatin1String("I"));
    in.rateGForClassG = on.contains(QLatin1String("G"));
    in.erCash = on.contains(QLatin1String("E"));
    in.erPatient = erPatient;
    in.cashBasis = cashBasis;
    in.roomClass = roomClass;
    QCOMPARE(AssessmentRates::choose(in), rate);
}

void TestAssessment::emptyCashBasisIsRefused()
{
    AssessmentRates::Inputs in = rates();
    in.kind = PatientKind::WalkIn;
    in.evaluWalkIn = true;
    // cashBasis was not filled in. Where the basis decides the rate, choose() throws rather than
    // fall back to rate A, which would charge 100 without anyone noticing.
    QVERIFY_THROWS_EXCEPTION(RadError, AssessmentRates::choose(in));
    // Where the cash basis does not apply, an empty one does not matter.
    in.evaluWalkIn = false;
    QCOMPARE(AssessmentRates::choose(in), 100.0);
}

// Expected searches are written in the order they are tried, parted by blanks: "27 21:US" is mode
// 27 first and then the other revenues of US. An empty text means that the form offers no search
// for that department.
void TestAssessment::sectionSearches_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("searches"); // modes, "21:<section>" for other revenues

    QTest::newRow("CT, any department") << "CTSCAN"
                                        << "CT"
                                        << "14";
    QTest::newRow("X-ray room") << "XRAY"
                                << "XR"
                                << "29";
    // A department other than XR on the X-ray form goes to the other revenues, under its own code
    // and not under XR.
    QTest::newRow("another X-ray revenue") << "XRAY"
                                           << "XM"
                                           << "21:XM";
    QTest::newRow("ultrasound, then its other revenues") << "ULTRA"
                                                         << "US"
                                                         << "27 21:US";
    // Unlike the X-ray form, the ultrasound form has no fallback for a department that is not its
    // own.
    QTest::newRow("ultrasound, another department") << "ULTRA"
                                                    << "UX"
                                                    << "";
    QTest::newRow("nuclear") << "NUCLEAR"
                             << "NU"
                             << "20";
    QTest::newRow("other section, its own department") << "MRI"
                                                       << "MR"
                                                       << "21:MR";
    // The general rule for the remaining sections: only a department equal to the section code
    // passed in, here MR, is searched.
    QTest::newRow("other section, another department") << "MRI"
                                                       << "CT"
                                                       << "";
}

void TestAssessment::sectionSearches()
{
    QFETCH(QString, form);
    QFETCH(QString, department);
    QFETCH(QString, searches);
    QStringList got;
    // The section code is MR for every row, so it matters only to forms without a rule of their
    // own. The ultrasound row still gets 21:US, taken from its department.
    for (const AssessmentRates::Search &s :
        AssessmentRates::searchesFor(form, department, QStringLiteral("MR")))
        got << (s.mode == CodeSearchMode::OtherRevenues ? QStringLiteral("21:") + s.otherSection
                                                        : QString::number(s.mode));
    QCOMPARE(got.join(QLatin1Char(' ')), searches);
}

// In `setup` a word such as S=100+ gives a kind its value and operator, bS switches that kind on
// and xS makes it exclusive. The kinds are S for STAT, P for portable, H for holiday, E for ER
// patient and B for beyond hours. A value alone changes nothing, as the first row shows: 500 times
// 2 stays 1000.00.
void TestAssessment::markups_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("setup"); // kind=value+operator, L= limit, x: exclusive, b: ticked
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("unrecognised");

    QTest::newRow("nothing on") << "500"
                                << "2"
                                << "S=100+"
                                << "1000.00" << 0;
    // The mark-up joins the unit price before the quantity is applied: (500 + 100) times 2 is
    // 1200. Added once to the line it would give 1100.
    QTest::newRow("STAT per unit") << "500"
                                   << "2"
                                   << "S=100+ bS"
                                   << "1200.00" << 0;
    // The limit takes the place of both mark-ups and is not a cap on their sum: 500 + 120 is 620,
    // where the two alone would make 650.
    QTest::newRow("two kinds meet: the limit alone") << "500"
                                                     << "1"
                                                     << "S=100+ E=50+ L=120+ bS bE"
                                                     << "620.00" << 0;
    QTest::newRow("no limit: both") << "500"
                                    << "1"
                                    << "S=100+ E=50+ bS bE"
                                    << "650.00" << 0;
    // An exclusive kind is left out when the kinds are counted for the limit. Only the ER mark-up
    // remains, one kind is too few for the limit, and so 500 + 100 + 50 is 650.
    QTest::newRow("STAT exclusive: no limit for one") << "500"
                                                      << "1"
                                                      << "S=100+ E=50+ L=120+ xS bS bE"
                                                      << "650.00" << 0;
    // ER and holiday are the two kinds that meet, so 120 replaces their 50 and 30. The exclusive
    // STAT mark-up is still added on top: 500 + 120 + 100 is 720.
    QTest::newRow("STAT exclusive beside the limit") << "500"
                                                     << "1"
                                                     << "S=100+ E=50+ H=30+ L=120+ xS bS bE bH"
                                                     << "720.00" << 0;
    // Taken off each unit: (500 - 20) times 3 is 1440.
    QTest::newRow("minus per unit, whatever the price") << "500"
                                                        << "3"
                                                        << "S=20- bS"
                                                        << "1440.00" << 0;
    // The divisor gives the mark-up, not the new price: 1000 / 4 is 250, which is added to the
    // 1000.
    QTest::newRow("divided") << "1000"
                             << "1"
                             << "S=4/ bS"
                             << "1250.00" << 0;
    // Portable is applied first and the star works on the raised price: 1000 + 200 is 1200, a
    // tenth of that is 120, and together they make 1320. A tenth of the bare price would give
    // 1300.
    QTest::newRow("star on the raised portable price, quantity 1") << "1000"
                                                                   << "1"
                                                                   << "S=0.1* P=200+ bS bP"
                                                                   << "1320.00" << 0;
    // The raised price counts twice, 2400, and the star part comes to 480, four times the 120 of
    // quantity 1. Doubling the row above would give 2640, so this row fixes how the quantity
    // enters the star mark-up.
    QTest::newRow("star on the raised portable price, quantity 2") << "1000"
                                                                   << "2"
                                                                   << "S=0.1* P=200+ bS bP"
                                                                   << "2880.00" << 0;
    QTest::newRow("fractional limit kept") << "500"
                                           << "1"
                                           << "S=100+ E=50+ L=60.5+ bS bE"
                                           << "560.50" << 0;
    QTest::newRow("beyond hours by the clock") << "500"
                                               << "1"
                                               << "B=75+ bB"
                                               << "575.00" << 0;
    // The mark-up with the unknown operator adds nothing while the ER one still counts: 500 + 50
    // is 550. The count is 2 although there is only one line and one such operator.
    QTest::newRow("unknown operator: once per computation") << "500"
                                                            << "1"
                                                            << "S=100x E=50+ bS bE"
                                                            << "550.00" << 2;
}

void TestAssessment::markups()
{
    QFETCH(QString, price);
    QFETCH(QString, quantity);
    QFETCH(QString, setup);
    QFETCH(QString, amount);
    QFETCH(int, unrecognised);
    MarkupSettings s;
    // Gives the kinds that a row does not mention a known operator, so that a count of
    // unrecognised ones can only come from the row itself.
    for (MarkupRate &r : s.rates)
        r.op = QStringLiteral("+");
    MarkupConditions c;
    // A letter other than S, P, H or E is taken as beyond hours, so a mistyped letter in a row
    // raises no error.
    const auto kindOf = [](QChar ch) {
        return ch == QLatin1Char('S') ? K::Stat
            : ch == QLatin1Char('P')  ? K::Portable
            : ch == QLatin1Char('H')  ? K::Holiday
            : ch == QLatin1Char('E')  ? K::ERPatient
                                      : K::BeyondHours;
    };
    // Empty parts are not skipped and each word is read at its second character, so `setup` needs
    // single blanks between words of at least two characters.
    for (const QString &word : setup.split(QLatin1Char(' '))) {
        if (word.at(1) == QLatin1Char('=')) {
            const QString rest = word.mid(2);
            // Finds where the number ends and the operator begins. For S=0.1* the rest is 0.1*,
            // `at` stops at 3, and the rate becomes 0.1 with the operator *.
            qsizetype at = 0;
            while (at < rest.size() && (rest.at(at).isDigit() || rest.at(at) == QLatin1Char('.')))
                ++at;
            const MarkupRate rate { rest.left(at).toDouble(), rest.mid(at) };
            // L is no kind of its own: it has to be caught before kindOf(), which would take it
            // for beyond hours.
            if (word.at(0) == QLatin1Char('L'))
                s.limit = rate;
            else
                s.rate(kindOf(word.at(0))) = rate;
        } else if (word.at(0) == QLatin1Char('x')) {
            // The flags are an array indexed by the number of the kind, not by its letter.
            s.exclusive[size_t(kindOf(word.at(1)))] = true;
        } else {
            const K k = kindOf(word.at(1));
            // Or-ing keeps what earlier words switched on, so "bS bE" leaves both set. A plain
            // assignment would let the last word clear the others.
            c.statBox |= k == K::Stat;
            c.portableBox |= k == K::Portable;
            c.holidayBox |= k == K::Holiday;
            c.erPatientBox |= k == K::ERPatient;
            c.beyondHours |= k == K::BeyondHours;
        }
    }
    QList<ChargeLine> lines { examLine(price, quantity) };
    // Changes the lines in place and returns how often an operator was not recognised. The variant
    // tells it which columns an assessment uses.
    QCOMPARE(Markup::recompute(lines, s, c, AssessmentMarkupVariant()), unrecognised);
    QCOMPARE(lines.at(0).cell(A::Amount), amount);
    // The price stays as the look-up wrote it; the working cells are emptied.
    QCOMPARE(lines.at(0).cell(A::Price), price);
    for (int cell : { A::PortablePrice, A::HighestMarkUpLimit, A::StatMarkUp, A::ERPatient, A::Holiday })
        QCOMPARE(lines.at(0).cell(cell), QStringLiteral("0.00"));
}

void TestAssessment::markupsLeaveSupplyAndEmptyLines()
{
    MarkupSettings s;
    s.rate(K::Stat) = { 100, QStringLiteral("+") };
    MarkupConditions c;
    c.statBox = true;
    // A line from location CSR gets its quantity but no mark-up: 40 times 3 is 120.00. With the
    // STAT mark-up it would be (40 + 100) times 3, or 420.
    ChargeLine supply = examLine(QStringLiteral("40"), QStringLiteral("3"), QStringLiteral("1001"));
    supply.set(A::Location, QStringLiteral("CSR"));
    // A code made of blanks counts as no code. The amount is set apart from the price of 80, so an
    // unchanged 12.00 proves that the line was not recomputed at all.
    ChargeLine blank = examLine(QStringLiteral("80"), QStringLiteral("1"), QStringLiteral("  "));
    blank.set(A::Amount, QStringLiteral("12.00"));
    QList<ChargeLine> lines { supply, blank };
    Markup::recompute(lines, s, c, AssessmentMarkupVariant());
    QCOMPARE(lines.at(0).cell(A::Amount), QStringLiteral("120.00"));
    QCOMPARE(lines.at(1).cell(A::Amount), QStringLiteral("12.00"));
}

void TestAssessment::numbersUniqueFromParallelConnections()
{
    TestDb db;
    // The counter holds the number to be given out next, not the last one used. Read before any
    // draw, it fixes the expected range: from 57, forty draws would give 57 to 96 and leave 97.
    const qint64 first
        = db.open().scalar(QStringLiteral("SELECT AssessmentNum FROM BILLING.tbAssessmentNum")).toLongLong();
    QStringList errors;
    const QStringList numbers = takeInParallel(
        db,
        [](const SqlConnection &c) { return AssessmentSave::NextAssessmentNumber(c, QStringLiteral("CT")); },
        &errors);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    QCOMPARE(numbers.size(), 40);
    // Putting the numbers into a set drops repeats, so any number given out twice makes it smaller
    // than 40.
    QCOMPARE(QSet<QString>(numbers.cbegin(), numbers.cend()).size(), 40);
    QVERIFY(numbers.contains(QStringLiteral("CT%1").arg(first)));
    // With the set and the first number checked above, a rise of exactly 40 shows that no number
    // was skipped either.
    QCOMPARE(
        db.open().scalar(QStringLiteral("SELECT AssessmentNum FROM BILLING.tbAssessmentNum")).toLongLong(),
        first + 40);
}

void TestAssessment::numberPassesOverOneOnFile()
{
    TestDb db;
    const SqlConnection c = db.open();
    c.execute(QStringLiteral("UPDATE BILLING.tbAssessmentNum SET AssessmentNum = 57"));
    c.execute(QStringLiteral("INSERT INTO BILLING.tbCashAssessment (refnum, Name) VALUES ('CT57', 'X')"));
    // CT57 is already on an assessment, so 58 is taken. The counter then moves past the number
    // given out, to 59, and not just one step from 57.
    QCOMPARE(AssessmentSave::NextAssessmentNumber(c, QStringLiteral("CT")), QStringLiteral("CT58"));
    QCOMPARE(c.scalar(QStringLiteral("SELECT AssessmentNum FROM BILLING.tbAssessmentNum")).toInt(), 59);
    c.execute(QStringLiteral("DELETE FROM BILLING.tbAssessmentNum"));
    // Without a counter row there is nothing to count from: the result is an empty text, not an
    // exception, so a caller has to test for it.
    QCOMPARE(AssessmentSave::NextAssessmentNumber(c, QStringLiteral("CT")), QString());
}

namespace {

// A form that passes every check, from which the refusal cases each spoil one thing. Doctor 0 is
// accepted although it names nobody, and the blanks around the reason are there to show that
// saving trims them.
AssessmentSave::Form form()
{
    AssessmentSave::Form f;
    f.lastName = QStringLiteral("RAMOS");
    f.firstName = QStringLiteral("LEA");
    f.idNum = QStringLiteral("CASH");
    f.hospNum = QStringLiteral("W24-0001");
    f.doctorId = QStringLiteral("0");
    f.reason = QStringLiteral(" Cough ");
    return f;
}

} // namespace

void TestAssessment::saveWritesLinesAndReader()
{
    const std::unique_ptr<TestDb> db = loggedIn();
    const SqlConnection &c = db->connection();
    // Read before the save, because the save uses the present value and then moves the counter on.
    const int counter = c.scalar(QStringLiteral("SELECT AssessmentNum FROM BILLING.tbAssessmentNum")).toInt();
    ChargeLine exam = examLine(QStringLiteral("350.00"), QStringLiteral("2"), QStringLiteral("XR-CHEST-PA"));
    // examLine() sets the amount for one unit; the save is handed the finished amount, 350 times
    // 2.
    exam.set(A::Amount, QStringLiteral("700.00"));
    // A reader and a fee on an exam make the save write a second line for the reader.
    exam.set(A::ReaderID, QStringLiteral("D001"));
    exam.set(A::ReaderFee, QStringLiteral("150"));
    exam.set(A::Film1, QStringLiteral("2"));
    ChargeLine fee(A::Count);
    fee.set(A::Department, QStringLiteral("MD"));
    fee.set(A::Code, QStringLiteral("D002"));
    fee.set(A::Particular, QStringLiteral("PROF. FEE: DR. X, Y"));
    fee.set(A::Quantity, QStringLiteral("1"));
    // Has no code and should leave no row behind.
    ChargeLine empty(A::Count);
    const AssessmentSave::Outcome o = AssessmentSave(form(), { exam, fee, empty }).save();
    QVERIFY(o.saved);
    QCOMPARE(o.number, QStringLiteral("XR%1").arg(counter));
    const Rows lines
        = c.query(QStringLiteral("SELECT Name, RevenueID, ItemID, Quantity, Amount, ReaderID, Film1, "
                                 "Reason, UserID, DepartmentID FROM BILLING.tbCashAssessment WHERE "
                                 "refnum = ? ORDER BY AssessID"),
            { o.number });
    // Three lines went in and three rows come out, but not one for one: the exam gives two, the
    // doctor's fee one and the empty line none. Ordering by AssessID shows them as they were
    // written.
    QCOMPARE(lines.count(), 3);
    // The blank at the end belongs to the stored name: the form has no middle name, and the text
    // is not trimmed as the reason is.
    QCOMPARE(lines.text(0, u"Name"), QStringLiteral("RAMOS, LEA "));
    QCOMPARE(lines.value(0, u"Amount").toDouble(), 700.0);
    QCOMPARE(lines.text(0, u"ReaderID"), QStringLiteral("D001"));
    QCOMPARE(lines.text(0, u"Film1"), QStringLiteral("2"));
    QCOMPARE(lines.text(0, u"Reason"), QStringLiteral("Cough"));
    QCOMPARE(lines.text(0, u"UserID"), QStringLiteral("CLERK01"));
    // The reader's line follows its exam: "MD", one, the fee.
    QCOMPARE(lines.text(1, u"RevenueID"), QStringLiteral("MD"));
    QCOMPARE(lines.text(1, u"ItemID"), QStringLiteral("D001"));
    QCOMPARE(lines.value(1, u"Amount").toDouble(), 150.0);
    QCOMPARE(lines.text(1, u"DepartmentID"), QStringLiteral("XR"));
    // A doctor's fee without a price is saved at 0.00.
    QCOMPARE(lines.text(2, u"ItemID"), QStringLiteral("D002"));
    QCOMPARE(lines.value(2, u"Amount").toDouble(), 0.0);
    // One audit row for the whole save, however many lines it wrote.
    QCOMPARE(WindowFixture::auditRows(*db, QStringLiteral("ASSESSMENT ENTRY; HOSPNUM:W24-0001")), 1);
}

void TestAssessment::saveRefusals_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");

    QTest::newRow("no name") << "noName"
                             << "Please enter the patient's lastname.";
    QTest::newRow("lines without a code") << "noCode"
                                          << "There are no entries to be saved.";
    QTest::newRow("unknown doctor") << "doctor"
                                    << "Please enter patient's requesting doctor";
    // The message ends with the line's Particular, which examLine() makes from EXAM and the code;
    // hence the word exam appears twice.
    QTest::newRow("quantity 0") << "quantity"
                                << "Please enter the quantity for the exam EXAM XR-1.";
}

void TestAssessment::saveRefusals()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    const std::unique_ptr<TestDb> db = loggedIn();
    AssessmentSave::Form f = form();
    ChargeLine l = examLine(QStringLiteral("100.00"), QStringLiteral("1"));
    // Blanks only, so the check has to trim the name before it tests for an empty one.
    if (change == QLatin1String("noName"))
        f.lastName = f.firstName = QStringLiteral("  ");
    else if (change == QLatin1String("noCode"))
        l.set(A::Code, QString());
    else if (change == QLatin1String("doctor"))
        f.doctorId = QStringLiteral("NO-SUCH");
    else
        l.set(A::Quantity, QStringLiteral("0"));
    // Counter and row count are taken before the save. A refusal must leave both alone, or refused
    // attempts would use up assessment numbers.
    const SqlConnection &c = db->connection();
    const QString counter
        = c.scalar(QStringLiteral("SELECT AssessmentNum FROM BILLING.tbAssessmentNum")).toString();
    const qint64 lines
        = c.scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING.tbCashAssessment")).toLongLong();
    const AssessmentSave::Outcome o = AssessmentSave(f, { l }).save();
    QVERIFY(!o.saved);
    // Compares the whole list, so a refusal shows exactly one message and does not go on to the
    // next check.
    QCOMPARE(db->messageTexts(), QStringList { message });
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING.tbCashAssessment")).toLongLong(), lines);
    QCOMPARE(
        c.scalar(QStringLiteral("SELECT AssessmentNum FROM BILLING.tbAssessmentNum")).toString(), counter);
}

void TestAssessment::saveIsWholeOrNothing()
{
    const std::unique_ptr<TestDb> db = loggedIn();
    const SqlConnection &c = db->connection();
    // Kept as text and compared again at the end, since the number drawn for the failed save has
    // to be given back as well.
    const QString counter
        = c.scalar(QStringLiteral("SELECT AssessmentNum FROM BILLING.tbAssessmentNum")).toString();
    const qint64 before
        = c.scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING.tbCashAssessment")).toLongLong();
    // The audit row, written last, cannot be written.
    c.execute(QStringLiteral("DROP TABLE BUILD_FILE.tbBuildUserUpdateLog"));
    // Two lines are saved so that the failure comes after more than one insert. The exception has
    // to reach the caller, who would otherwise take the assessment for saved.
    QVERIFY_THROWS_EXCEPTION(RadError,
        AssessmentSave(form(),
            { examLine(QStringLiteral("100"), QStringLiteral("1")),
                examLine(QStringLiteral("50"), QStringLiteral("1"), QStringLiteral("XR-2")) })
            .save());
    // No transaction may stay open after the failure. If one did, the two reads below would run
    // inside it and later work on the connection would hang on its end.
    QCOMPARE(c.transactionDepth(), 0);
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING.tbCashAssessment")).toLongLong(), before);
    QCOMPARE(
        c.scalar(QStringLiteral("SELECT AssessmentNum FROM BILLING.tbAssessmentNum")).toString(), counter);
}

void TestAssessment::revocation()
{
    const std::unique_ptr<TestDb> db = loggedIn();
    const SqlConnection &c = db->connection();
    // Two lines under one number, to show that revoking works on the assessment and not on a
    // single line.
    const AssessmentSave::Outcome o = AssessmentSave(form(),
        { examLine(QStringLiteral("100"), QStringLiteral("1")),
            examLine(QStringLiteral("50"), QStringLiteral("1"), QStringLiteral("XR-2")) })
                                          .save();
    QVERIFY(o.saved);
    QVERIFY(AssessmentStatus::canRevoke(c, o.number));
    // The list of today shows both lines, unpaid (the status is their date).
    const auto linesOf = [&c](const QString &number) {
        const Rows listed
            = AssessmentStatus::list(c, QStringLiteral("XR"), QStringLiteral("RAM"), false, true);
        QList<int> found;
        // The list is filtered by a name and may hold lines of other assessments, so only rows
        // with this number are kept. The positions found are valid for the list returned with them
        // and for no other.
        for (int i = 0; i < listed.count(); ++i)
            if (listed.text(i, u"Assess #") == number)
                found << i;
        return std::pair { listed, found };
    };
    const auto [listed, mine] = linesOf(o.number);
    QCOMPARE(mine.size(), 2);
    QCOMPARE(listed.text(mine.at(0), u"RecordStatus"), QString());
    // Names one line only, by its TransNum; the count of 2 that follows shows that the other line
    // of the number is revoked with it.
    AssessmentStatus::revoke(c, listed.text(mine.at(0), u"TransNum"), o.number, QStringLiteral("XR"));
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING.tbCashAssessment WHERE refnum = ? AND "
                                     "RecordStatus = 'R'"),
                  { o.number })
                 .toInt(),
        2);
    // The list is read again, because the positions and texts of the first one date from before
    // the revocation.
    const auto [after, again] = linesOf(o.number);
    QCOMPARE(after.text(again.at(0), u"Status"), QStringLiteral("REVOKED"));
    // Revoked, paid or unknown: no more revocation.
    QVERIFY(!AssessmentStatus::canRevoke(c, o.number));
    // revoke() makes the check itself and throws, so a caller that did not ask canRevoke() first
    // cannot revoke twice.
    QVERIFY_THROWS_EXCEPTION(
        RadError, AssessmentStatus::revoke(c, QString(), o.number, QStringLiteral("XR")));
    QVERIFY(!AssessmentStatus::canRevoke(c, QStringLiteral("XR999")));
    QVERIFY(!AssessmentStatus::canRevoke(c, QStringLiteral("NOSUCH")));
    // A later line paid closes the whole assessment.
    c.execute(QStringLiteral(
        "UPDATE BILLING.tbCashAssessment SET ORNumber = 'OR-1' WHERE refnum = 'XR998' AND AssessID = (SELECT "
        "MAX(AssessID) FROM BILLING.tbCashAssessment WHERE refnum = 'XR998')"));
    // Only the line with the highest AssessID was given an ORNumber, so looking at the first line
    // would not be enough.
    QVERIFY(!AssessmentStatus::canRevoke(c, QStringLiteral("XR998")));
}

void TestAssessment::printedValues()
{
    const std::unique_ptr<TestDb> db = loggedIn();
    Globals &g = G();
    // The company lines on the forms come from these globals, not from the database, so the test
    // sets them itself.
    g.gCompanyName = QStringLiteral("Saint Luke");
    g.gCompanyAddress = QStringLiteral("1 Main Street");
    g.gCompanyLine3 = QStringLiteral("Radiology");
    const QString user = g.gCurrentUser->employeename();
    // The whole list is compared because the order counts: on the slip the address comes before
    // the company name, then the user. The last value is the flag passed in, 0 for false and 1 for
    // true.
    QCOMPARE(AssessmentForms::chargeSlipParameters(QStringLiteral("XR1001"), QStringLiteral("CASH"), false),
        (QVariantList { QStringLiteral("XR1001"), QStringLiteral("CASH"), QStringLiteral("XR"),
            QStringLiteral("1 Main Street"), QStringLiteral("Saint Luke"), user, QStringLiteral("0") }));
    QCOMPARE(
        AssessmentForms::chargeSlipParameters(QStringLiteral("XR1001"), QStringLiteral("O1 "), true).last(),
        QVariant(QStringLiteral("1")));
    // Here the company name comes before the address, the other way round from the charge slip.
    // The third company line is added, and there is neither a user nor a flag.
    QCOMPARE(AssessmentForms::requestFormParameters(QStringLiteral("XR1001")),
        (QVariantList { QStringLiteral("XR1001"), QStringLiteral("XR"), QStringLiteral("Saint Luke"),
            QStringLiteral("1 Main Street"), QStringLiteral("Radiology") }));
}

void TestAssessment::walkInNumberAfter_data()
{
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("digits");
    // The digits are read as a number and not padded back to their old width: 000123 becomes 123
    // and then 124.
    QTest::newRow("leading zeros dropped") << "W000123"
                                           << "W124"
                                           << "124";
    QTest::newRow("a new digit") << "W9"
                                 << "W10"
                                 << "10";
    // No digits count as zero, so numbering starts at 1.
    QTest::newRow("prefix alone") << "W"
                                  << "W1"
                                  << "1";
    // The first character is the prefix even when it is a blank, and a blank one is dropped from
    // the new number: 41 becomes 42.
    QTest::newRow("blank prefix") << " 41"
                                  << "42"
                                  << "42";
    // Reading stops at the A, so 12 becomes 13 and the rest, A9, is not carried over.
    QTest::newRow("digits stop at a letter") << "W12A9"
                                             << "W13"
                                             << "13";
}

void TestAssessment::walkInNumberAfter()
{
    QFETCH(QString, last);
    QFETCH(QString, next);
    QFETCH(QString, digits);
    QString got;
    // The second argument receives the digits without the prefix, which the walk-in counter keeps
    // in a column of its own.
    QCOMPARE(WalkIn::numberAfter(last, &got), next);
    QCOMPARE(got, digits);
}

void TestAssessment::walkInNumbersUniqueAndSkipTaken()
{
    TestDb db;
    {
        // Lives in its own block, so that this connection is gone before the threads open theirs.
        const SqlConnection c = db.open();
        c.execute(QStringLiteral("UPDATE PATIENT_DATA.tbLastWalkInNum SET lastopd = 'W123'"));
        c.execute(QStringLiteral(
            "INSERT INTO PATIENT_DATA.tbCashPatient (HospNum, LastName) VALUES ('W124', 'X')"));
        // W124 follows W123 but already belongs to a cash patient, so the number after it is
        // taken.
        QCOMPARE(WalkIn::NextWalkInNumber(c), QStringLiteral("W125"));
        QCOMPARE(c.scalar(QStringLiteral("SELECT transnum FROM PATIENT_DATA.tbLastWalkInNum")).toString(),
            QStringLiteral("125"));
        // Register() draws its number itself. W125 was given out above, though no patient was
        // stored under it, and so this one becomes W126.
        const QString number = WalkIn::Register(c,
            { QStringLiteral("DELA CRUZ"), QStringLiteral("ANA"), {}, QStringLiteral("12 RIZAL ST"), {}, {},
                QStringLiteral("01/08/1999"), QStringLiteral("1"), QStringLiteral("27"),
                QStringLiteral("F") },
            QStringLiteral("CLERK01"), QStringLiteral("XRAY"));
        QCOMPARE(number, QStringLiteral("W126"));
        const Rows p = c.query(QStringLiteral("SELECT LastName, BirthDate, Sex, CivilStatusId, Address1 FROM "
                                              "PATIENT_DATA.tbCashPatient WHERE HospNum = 'W126'"));
        QCOMPARE(p.text(0, u"LastName"), QStringLiteral("DELA CRUZ"));
        // The birth date was typed as month/day/year, so 01/08 is 8 January. Only the first ten
        // characters are compared, which leaves out a time that may follow the date.
        QCOMPARE(p.text(0, u"BirthDate").left(10), QStringLiteral("1999-01-08"));
        QCOMPARE(p.text(0, u"Address1"), QStringLiteral("12 RIZAL ST"));
    }
    QStringList errors;
    const QStringList numbers = takeInParallel(
        db, [](const SqlConnection &c) { return WalkIn::NextWalkInNumber(c); }, &errors);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    QCOMPARE(QSet<QString>(numbers.cbegin(), numbers.cend()).size(), 40);
    // The number of the patient registered above must not come up again among the parallel draws.
    QVERIFY(!numbers.contains(QStringLiteral("W126")));
}

// Ages are counted on 15 March 2024, the day fixed in walkInAge(). For someone born on 31 December
// 2000 the difference in years is 24, but the birthday is still to come, so the age is 23. On the
// birthday itself the new year of age already counts.
void TestAssessment::walkInAge_data()
{
    QTest::addColumn<QString>("birth");
    QTest::addColumn<int>("age");
    QTest::newRow("birthday passed") << "01/08/1990" << 34;
    QTest::newRow("birthday to come") << "12/31/2000" << 23;
    QTest::newRow("birthday today") << "03/15/2000" << 24;
}

void TestAssessment::walkInAge()
{
    QFETCH(QString, birth);
    QFETCH(int, age);
    QCOMPARE(WalkIn::age(WalkIn::birthDate(birth), QDate(2024, 3, 15)), age);
    // Month 13 and day 45 give an invalid date instead of rolling over into a later one.
    QVERIFY(!WalkIn::birthDate(QStringLiteral("13/45/2000")).isValid());
}

void TestAssessment::statusListBatches_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("expected"); // the whole list's lines on the embedded engine
    // Six of the seven lines begin with these letters in some mix of cases. At one line a batch,
    // six full batches are read and then an empty one.
    QTest::newRow("capitals, one a batch") << "RAM" << 1 << 6;
    // Three of the lines share name and date. Cut into twos, any run of three is split somewhere,
    // so a batch is bound to end between lines that only their number tells apart.
    QTest::newRow("capitals, ties across a batch's end") << "RAMOS" << 2 << 5;
    QTest::newRow("small letters") << "ram" << 3 << 6;
    QTest::newRow("mixed case") << "rAm" << 2 << 6;
    // An empty filter lists all seven lines, in batches of 3, 3 and 1; the short one ends the
    // reading.
    QTest::newRow("everyone") << "" << 3 << 7;
}

// The list read batch after batch holds the lines of the whole list once each, in its order:
// lines of one name and date are told apart by their number, and a name matches in any case.
void TestAssessment::statusListBatches()
{
    QFETCH(QString, filter);
    QFETCH(int, size);
    QFETCH(int, expected);
    const std::unique_ptr<TestDb> db = loggedIn();
    const SqlConnection &c = db->connection();
    // Clears the assessments already on file, so that the expected sizes depend only on the lines
    // below.
    c.execute(QStringLiteral("DELETE FROM BILLING.tbCashAssessment"));
    const QList<std::pair<QString, QString>> lines { { QStringLiteral("RAMOS, ANA"), QStringLiteral("01") },
        { QStringLiteral("RAMOS, ANA"), QStringLiteral("01") },
        { QStringLiteral("RAMOS, ANA"), QStringLiteral("01") },
        { QStringLiteral("Ramos, Ben"), QStringLiteral("02") },
        { QStringLiteral("ramos, cy"), QStringLiteral("03") },
        { QStringLiteral("RAMIREZ, DI"), QStringLiteral("04") },
        { QStringLiteral("RIZAL, EL"), QStringLiteral("05") } };
    // All lines share one refnum, so the TransNum is the only thing that identifies a line when
    // the lists are compared.
    for (const auto &[name, day] : lines)
        c.execute(QStringLiteral("INSERT INTO BILLING.tbCashAssessment (refnum, Name, TransDate, RevenueID, "
                                 "ItemID, Amount) VALUES ('XR1', ?, ?, 'XR', 'XR-1', 100)"),
            { name, QStringLiteral("2024-01-%1 08:00:00").arg(day) });
    const auto numbers = [](const Rows &rows) {
        QStringList n;
        for (int i = 0; i < rows.count(); ++i)
            n << rows.text(i, u"TransNum");
        return n;
    };
    // Read without a batch: this is the order and content that the batches have to reproduce.
    const QStringList whole = numbers(AssessmentStatus::list(c, QStringLiteral("XR"), filter, false, true));
    // The exact size is checked on SQLite only. On another engine the list just has to hold
    // something, and the comparison with the batches still applies in full.
    if (c.engine() == SqlConnection::Engine::SQLite)
        QCOMPARE(whole.size(), expected);
    QVERIFY(!whole.isEmpty());
    QStringList batched;
    // Runs until a batch comes back short. When the total is a multiple of the size, as with 6
    // lines in threes, the last batch is empty.
    for (int offset = 0;; offset += size) {
        const Rows batch = AssessmentStatus::list(
            c, QStringLiteral("XR"), filter, false, true, AssessmentStatus::Batch { size, offset });
        QVERIFY(batch.count() <= size);
        batched << numbers(batch);
        if (batch.count() < size)
            break;
    }
    // Comparing the sequences catches a line that is missing, one that appears twice at the edge
    // of two batches, and a changed order.
    QCOMPARE(batched, whole);
}

QTEST_MAIN(TestAssessment)
#include "tst_assessment.moc"
