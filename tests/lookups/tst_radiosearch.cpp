/*
 * Checks which calls the search facade passes to its searcher, in which order, and when it opens a
 * pick list. A factory hands the facade a FakeSearcher that writes its calls into a log owned by
 * the test, while a modal responder plays the user in a FakeList and notes which window was shown.
 * The table-driven test compares both records with the expected ones. The last test uses the real
 * search on a test database instead. Both tests call Initialize_Classes after changing the factory
 * and empty the factory when done.
 */
#include "WindowFixture.h"

#include "LookupsWindows.h"
#include "RadioSearch.h"
#include "RadioSearchDb.h"
#include "clsRadioSearch.h"

using namespace WindowFixture;

namespace {

// Records what the service asks of it; validates the criterion "GOOD" only.
struct FakeLog
{
    QStringList calls;
    // Returned by SearchCount, so a row can pretend that a failed validation still has this many
    // candidates.
    int count = 0;
};

// Holds no results of its own beyond the filled code. The log is borrowed, not owned, so it must
// outlive the searchers made on it.
class FakeSearcher : public RadioSearching::Searcher
{
public:
    explicit FakeSearcher(FakeLog *log)
        : m_log(log)
    {
    }
    void setRevenueID(const QString &id) override { m_log->calls << QStringLiteral("revenue ") + id; }
    void setSectionID(const QString &id) override { m_log->calls << QStringLiteral("section ") + id; }
    bool Validate(QString &c) override { return check(QStringLiteral("validate "), c); }
    bool ValidatePatient(QString &c) override { return check(QStringLiteral("validate patient "), c); }
    void FillUpProperty(QString &c) override
    {
        m_log->calls << QStringLiteral("fill ") + c;
        m_record.Code = c;
    }
    // No expected list holds a "found " entry, so a call to this from either listing would fail
    // its row.
    bool Found(QString &f) override { return check(QStringLiteral("found "), f); }
    int SearchCount() const override { return m_log->count; }
    QString SearchCaption() const override { return QStringLiteral("Caption"); }
    QString CurrentCaption() const override { return QStringLiteral("Current"); }
    QString SearchCriteria() const override { return QStringLiteral("criteria"); }
    QStringList SearchQuery() const override { return { QStringLiteral("query"), QStringLiteral("##") }; }
    const RadioSearching::Record &record() const override { return m_record; }

private:
    // Logs before judging, so a rejected criterion leaves its entry too. The criterion is never
    // altered, although the callers take it by reference.
    bool check(const QString &what, const QString &c)
    {
        m_log->calls << what + c;
        return c == QLatin1String("GOOD");
    }
    FakeLog *m_log;
    RadioSearching::Record m_record;
};

// A pick list that picks "PICKED" (or cancels) and says which window it was.
class FakeList : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(bool Valid MEMBER Valid)
    Q_PROPERTY(QString ResultCode MEMBER ResultCode)
    Q_PROPERTY(QString SearchCaption MEMBER input)
    Q_PROPERTY(QString Criteria MEMBER input)
    Q_PROPERTY(QStringList Query MEMBER query)
    Q_PROPERTY(QString ListCaption MEMBER input)
    Q_PROPERTY(QString CurrentCaption MEMBER input)
    Q_PROPERTY(QString PatientRecord MEMBER input)
    Q_PROPERTY(QStringList PatientQuery MEMBER query)
public:
    using QDialog::QDialog;
    bool Valid = false;
    QString ResultCode;
    // Five of the text properties write here, so the last one set wins. The tests only need the
    // properties to exist and accept a value.
    QString input;
    QStringList query;
};

} // namespace

class TestRadioSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs after each data row as well. The responder of callOrder captures locals by reference,
    // so it must not stay installed once that function has returned.
    void cleanup() { Ui::setModalResponder({}); }
    void callOrder_data();
    void callOrder();
    void fileNumberInCurrentDepartment();

private:
    // A member rather than a local because the factory reaches it through this and the searchers
    // keep its address.
    FakeLog m_log;
};

void TestRadioSearch::initTestCase()
{
    for (const QString &name : { QStringLiteral("frmSearch"), QStringLiteral("frmPatientListOPD") }) {
        Windows::Registration r;
        // The name is captured by value, since the maker runs long after the loop variable is
        // gone. It becomes the object name by which callOrder tells the two windows apart.
        r.make = [name](QWidget *parent) -> QWidget * {
            auto *list = new FakeList(parent);
            list->setObjectName(name);
            return list;
        };
        Windows::add(name, r);
    }
}

void TestRadioSearch::callOrder_data()
{
    QTest::addColumn<bool>("patient");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("criterion");
    QTest::addColumn<bool>("viewMode");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("pick");
    QTest::addColumn<bool>("found");
    // The searcher calls in order, then one extra last entry: the window shown, or an empty string
    // for none.
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("interpretation found")
        << false << 201 << "GOOD" << true << 0 << false << true
        << QStringList { "revenue XR", "section S1", "validate GOOD", "fill GOOD", "" };
    // "BAD" fails validation and the count is 2, so the list opens and the picked code is filled
    // in place of the criterion.
    QTest::newRow("employee: no department, picked")
        << false << 203 << "BAD" << true << 2 << true << true
        << QStringList { "validate BAD", "fill PICKED", "frmSearch" };
    // The user would pick, but with a count of 0 the list never opens.
    QTest::newRow("section: count 0, no window") << false << 202 << "BAD" << true << 0 << true << false
                                                 << QStringList { "revenue XR", "validate BAD", "" };
    QTest::newRow("section: cancelled") << false << 202 << "BAD" << true << 3 << false << false
                                        << QStringList { "revenue XR", "validate BAD", "frmSearch" };
    QTest::newRow("view mode false") << false << 202 << "BAD" << false << 3 << true << false
                                     << QStringList { "revenue XR", "validate BAD", "" };
    // The same count of 0 does not stop the patient list, which opens without asking for one.
    QTest::newRow("out-patient: list without count")
        << true << 204 << "BAD" << true << 0 << true << true
        << QStringList { "validate patient BAD", "fill PICKED", "frmPatientListOPD" };
    QTest::newRow("file number: department")
        << true << 206 << "GOOD" << true << 0 << false << true
        << QStringList { "revenue XR", "validate patient GOOD", "fill GOOD", "" };
    // Even a valid criterion reaches no searcher method when the type is not known.
    QTest::newRow("unknown type") << true << 300 << "GOOD" << true << 0 << false << false
                                  << QStringList { "" };
}

void TestRadioSearch::callOrder()
{
    QFETCH(bool, patient);
    QFETCH(int, type);
    QFETCH(QString, criterion);
    QFETCH(bool, viewMode);
    QFETCH(int, count);
    QFETCH(bool, pick);
    QFETCH(bool, found);
    QFETCH(QStringList, calls);
    // Assigned in place, so the address given to the searchers stays the same while the entries of
    // the previous row go.
    m_log = FakeLog {};
    m_log.count = count;
    RadioSearching::setFactory([this](int) { return std::make_unique<FakeSearcher>(&m_log); });
    QString shown;
    Ui::setModalResponder([&](QDialog *d) -> int {
        shown = d->objectName();
        // The cast holds because both names registered in initTestCase build a FakeList.
        auto *list = static_cast<FakeList *>(d);
        list->Valid = pick;
        list->ResultCode = QStringLiteral("PICKED");
        return pick ? QDialog::Accepted : QDialog::Rejected;
    });
    clsRadioSearch search;
    search.Initialize_Classes();
    search.setRevenueID(QStringLiteral("XR"));
    search.setSectionID(QStringLiteral("S1"));
    const QString before = criterion;
    const bool result = patient ? search.PatientListing(criterion, type, viewMode)
                                : search.SearchListing(criterion, type, viewMode);
    QCOMPARE(result, found);
    // A picked code goes to the searcher only. In the employee row "PICKED" is filled while the
    // caller's criterion stays "BAD".
    QCOMPARE(criterion, before);
    // Drops the window entry: five expected strings for the interpretation row leave four calls to
    // compare.
    QCOMPARE(m_log.calls, calls.mid(0, calls.size() - 1));
    QCOMPARE(shown, calls.last());
    RadioSearching::setFactory({});
    search.Initialize_Classes();
}

void TestRadioSearch::fileNumberInCurrentDepartment()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    // One patient with two file numbers, X-9 for X-ray and C-9 for CT, so the result shows which
    // column was searched.
    db.connection().execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, "
                                           "XRayNum, CTNum) VALUES (?, ?, ?, ?, ?)"),
        { QStringLiteral("P-1"), QStringLiteral("REYES"), QStringLiteral("ANA"), QStringLiteral("X-9"),
            QStringLiteral("C-9") });
    installRadioSearch();
    // A reference to the shared facade, hence the reset at the end of the test.
    clsRadioSearch &search = gSearchFacade();
    search.Initialize_Classes();
    search.setRevenueID(QStringLiteral("CT"));
    QString number = QStringLiteral("X-9");
    // The current department (X-ray) decides, not the service's department.
    QVERIFY(search.FileNumFound(number));
    QCOMPARE(search.FileNum()->HospNum, QStringLiteral("P-1"));
    QCOMPARE(search.FileNum()->Name, QStringLiteral("REYES, ANA"));
    number = QStringLiteral("C-9");
    QVERIFY(!search.FileNumFound(number));
    // The quotes and the SQL text are matched as part of the number, so no patient is found.
    number = QStringLiteral("X-9' OR '1'='1");
    QVERIFY(!search.FileNumFound(number));
    RadioSearching::setFactory({});
    search.Initialize_Classes();
}

QTEST_MAIN(TestRadioSearch)
#include "tst_radiosearch.moc"
