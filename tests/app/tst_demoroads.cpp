#include "WindowFixture.h"

#include "../reports/PdfRecorder.h"
#include "../reports/ReportFixture.h"
#include "AppWindows.h"
#include "ChargingWindowFixture.h"
#include "DemoResultEntry.h"
#include "DemoRoads.h"
#include "DepartmentOptions.h"
#include "DischargeNotices.h"
#include "FingerprintReader.h"
#include "LateChargeGate.h"
#include "LoginDialog.h"
#include "Mailer.h"
#include "MonitoringModel.h"
#include "ReportState.h"
#include "ReportViewer.h"
#include "RequestLines.h"
#include "RoadFixture.h"
#include "RowsModel.h"
#include "Settings.h"
#include "Vb.h"
#include "WindowGallery.h"
#include "frmAssess.h"
#include "frmClearPatient.h"
#include "frmCreditMemo.h"
#include "frmDateRange.h"
#include "frmDischargeNotice.h"
#include "frmFingerPrintScan.h"
#include "frmInPatient.h"
#include "frmLedger.h"
#include "frmMain.h"
#include "frmOrderEntry.h"
#include "frmReceivableSearch.h"
#include "frmReport.h"
#include "frmReportBrowser.h"
#include "frmReprint.h"
#include "frmRequestFile.h"
#include "frmRequestMaster.h"
#include "frmResultEntry.h"
#include "frmScheduling.h"
#include "frmSearchRequest.h"
#include "frmStatusPatientList.h"
#include "frmVerifySlip.h"
#include "frmWalkIn.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

using namespace WindowFixture;

// The roads the README's demo table names, walked on the database a first ./run.sh makes: each
// as the user and in the section the table names, through the main window's launchers.
class TestDemoRoads : public QObject
{
    Q_OBJECT

public:
    // Pictures are kept as the smallest screen the program is used on shows them.
    static void initMain()
    {
        if (qEnvironmentVariableIsSet("RIS_SCREENSHOTS"))
            WindowGallery::useOffscreenScreen();
    }

private slots:
    void initTestCase() { registerProgramWindows(); }
    void cleanup()
    {
        Ui::setModalResponder({});
        resetReportState();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmReport *>(w))
                delete w;
    }
    void demoChargesOnlyWhatTheMasterFilesHold();
    void demoDatesFallWithinTheirStays();
    void demoRowsAgreeWithTheirSources();
    void demoPricesAndPatientTypesAgree();
    // The README's roads, in its order.
    void emailDetailsKeptWithTheCharge();
    void radiologistVerifiesInAnotherSectionAndEmails_data();
    void radiologistVerifiesInAnotherSectionAndEmails();
    void kidneyUltrasoundOpensWithItsOwnResultForm();
    void walkInRegisteredThenFoundAgainAndCharged();
    void wardOrdersFindTheDemoStock_data();
    void wardOrdersFindTheDemoStock();
    void examMasterNewAndEditOnceTheWorkstationAllowsThem();
    void lateChargesTakenByOneBilledAdmissionAndRefusedByTheOther();
    void todaysBookingsProcessedIntoTheInPatientWindow_data();
    void todaysBookingsProcessedIntoTheInPatientWindow();
    void emailRoadLeavesTheBookingToTheSchedulingRoad();
    void waitingRequestSlipsAndPrepaidRequestsOpenTheirWindows();
    void aSlipsFeeAndSupplyLinesWhereTheyBelong();
    void creditMemoAndSlipVerificationNameEveryLine();
    void dischargeNoticeOfTheWaitingAdmissionCleared();
    void demoClearedPatientsHaveNothingPending();
    void patientLedgerOfAnAdmissionUnderCashBasis();
    void monitoringListShowsTheLedgersExamsAsCharged();
    void chargeSlipDuplicateOfAnAdmissionUnderCashBasis();
    void turnAroundTimesPasswordTakesTheKeyboardOnAClick();
    void incomeReportCountsTheExamsAlone();

private:
    static void walkEmailDetails(TestDb &db);
    static void walkTodaysBooking(TestDb &db, int row, const QString &admission, bool charged);
};

using namespace RoadFixture;

namespace {

// Clicks `box` while another window is the active one, as on a desktop without a window manager,
// and types `text` where the keyboard then goes: true when the box has it.
bool typedAfterAClick(QLineEdit *box, const QString &text)
{
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    if (!QTest::qWaitForWindowActive(&elsewhere))
        qWarning("Another window could not be made the active one");
    QTest::mouseClick(box, Qt::LeftButton);
    if (!QTest::qWaitFor([box] { return QApplication::focusWidget() == box; }, 2000))
        return false;
    QTest::keyClicks(QApplication::focusWidget(), text);
    return box->text() == text;
}

// Proves the radiologist by the password typed into the log-in dialog or by the enrolled finger
// typed on the simulated reader's panel and touched; `asked` names each proof asked for.
int answerProof(QDialog *d, QStringList &asked)
{
    if (auto *login = qobject_cast<LoginDialog *>(d)) {
        asked << QStringLiteral("password");
        login->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(TestDb::password());
        login->cmdOK_Click();
    } else if (auto *scan = qobject_cast<frmFingerPrintScan *>(d)) {
        asked << QStringLiteral("fingerprint");
        RoadFixture::showOnScreen(scan);
        auto *panel = scan->findChild<QDialog *>(QStringLiteral("frmSimulatedReader"));
        if (!panel)
            return int(QDialog::Rejected);
        auto *finger = panel->findChild<QLineEdit *>(QStringLiteral("txtSimulatedFinger"));
        if (typedAfterAClick(finger, QStringLiteral("RAD01/RI")))
            panel->findChild<QPushButton *>(QStringLiteral("cmdTouch"))->click();
        else
            asked << QStringLiteral("the Finger box took no keyboard");
    } else {
        return int(QDialog::Rejected);
    }
    return d->result();
}

// The lines of the demo slip DC0001X (an exam, two doctors' fees and a supply), each by the name the
// charge windows give it.
const QStringList DC0001XLines { "ABDOMEN UPRIGHT", "PROF. FEE: DR. Reyes, Ana",
    "PROF. FEE: DR. GARCIA, ELENA", "IOHEXOL 350MG/ML 50ML" };

// The day of MENDOZA's X-ray slips, `daysAgo` days before today: she came in two days ago.
QString slipDay(const SqlConnection &c, int daysAgo)
{
    return c.serverNow().date().addDays(-daysAgo).toString(QStringLiteral("MM/dd/yyyy"));
}

// Opens the monitoring list over all dates, with the box of `section` ticked too when one is named.
void openOverAllDates(frmStatusPatientList &list, const QString &section = {})
{
    list.Form_Load();
    child<QCheckBox>(list, QStringLiteral("chkAllDates"))->setChecked(true);
    for (QCheckBox *box : list.findChildren<QCheckBox *>()) {
        if (!section.isEmpty() && box->property("revenueId").toString() == section)
            box->setChecked(true);
    }
}

QStringList column(const QAbstractItemModel *model, int column)
{
    QStringList values;
    for (int r = 0; r < model->rowCount(); ++r)
        values << model->index(r, column).data().toString().trimmed();
    return values;
}

} // namespace

// Every line the demo day holds (requests, results, a section's requests, bookings, ward requests
// and orders, prepaid requests, assessments and bills) names an exam of its section's exam list, a
// doctor on file for a doctor's fee, or a stock item for any other department; a ward's credit-memo
// notice ("00") names none.
void TestDemoRoads::demoChargesOnlyWhatTheMasterFilesHold()
{
    TestDb db;
    HospitalDb::loadDemoDay(db.open()); // as hospitaldb-create --demo makes it
    const SqlConnection c = db.open();
    // Each table of lines, and the department that says which master file a line's code is of.
    QList<std::pair<QString, QString>> lines { { "RADIOLOGY.tbRadiologyRequests",
                                                   "COALESCE(l.DepartmentID, l.RevenueID)" },
        { "RADIOLOGY.tbRadiologyResults", "l.RevenueID" }, { "RADIOLOGY.tbRadioSchedule", "l.RevenueID" },
        { "STATION.tbNurseCommunicationFile", "l.RevenueID" }, { "STATION.tbNurseLogBook", "l.RevenueID" },
        { "PATIENT_DATA.tbOPDCommunicationFile", "l.RevenueID" },
        { "BILLING.tbCashAssessment", "l.RevenueID" }, { "BILLING.tbBillCharges", "l.RevenueID" } };
    const Rows sections = c.query(QStringLiteral(
        "SELECT DISTINCT RequestTableName FROM RADIOLOGY.tbRadiologyRevenues WHERE RequestTableName <> ''"));
    for (int r = 0; r < sections.count(); ++r)
        lines.append({ QStringLiteral("RADIOLOGY.") + sections.text(r, 0), QStringLiteral("l.RevenueID") });
    const QString feeDepartments
        = QStringLiteral("'%1'").arg(RequestLines::doctorFeeDepartments().join(QStringLiteral("', '")));
    QStringList unknown;
    for (const auto &[table, department] : lines) {
        const Rows found = c.query(QStringLiteral(
            "SELECT DISTINCT %2 AS Dept, l.ItemID FROM %1 l WHERE l.ItemID <> '00' AND NOT COALESCE(("
            "(%2 IN (SELECT RevenueID FROM RADIOLOGY.tbRadiologyRevenues) AND EXISTS (SELECT 1 FROM "
            "RADIOLOGY.tbBillExamListing e WHERE e.RevenueID = %2 AND e.ItemID = l.ItemID)) "
            "OR (%2 IN (%3) AND EXISTS (SELECT 1 FROM BUILD_FILE.tbCoDoctor d WHERE d.DoctorID = "
            "l.ItemID)) "
            "OR (%2 NOT IN (SELECT RevenueID FROM RADIOLOGY.tbRadiologyRevenues) AND %2 NOT IN (%3) "
            "AND EXISTS (SELECT 1 FROM INVENTORY.tbInvMaster i WHERE i.ItemID = l.ItemID))), 1 = 0)")
                                       .arg(table, department, feeDepartments));
        for (int r = 0; r < found.count(); ++r)
            unknown << QStringLiteral("%1: %2 %3").arg(table, found.text(r, 0), found.text(r, 1));
    }
    QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(QStringLiteral("; "))));
}

// The demo is dated from the day it is made. Every admission still in its room came in within the
// last 30 days: the demo's are acute stays of days, and a month is long for one, so that an older
// admission reads as a date left behind. The discharge notices and clearances, charges, requests,
// ward requests, bookings and bills of every admission and visit fall on the days of its stay: not
// before the day it came in, nor after the day it left or the demo's day (a booking of a current
// stay may be ahead); so do the film loans, each after the request it lends. By day, since the
// demo's lines of today keep their hours whenever it is made.
void TestDemoRoads::demoDatesFallWithinTheirStays()
{
    TestDb db;
    HospitalDb::loadDemoDay(db.open()); // as hospitaldb-create --demo makes it
    const SqlConnection c = db.open();
    const QDate today = c.serverNow().date();
    const auto day = [](const QString &stored) { return Vb::ParseIso(stored).date(); };
    struct Stay
    {
        QDate admitted, left;
    };
    QHash<QString, Stay> stays;
    QStringList faults;
    const Rows found = c.query(QStringLiteral(
        "SELECT IDNum, AdmDate, DcrDate, 'I' AS Kind FROM PATIENT_DATA.tbPatient "
        "UNION ALL SELECT IDNum, AdmDate, DcrDate, 'O' AS Kind FROM PATIENT_DATA.tbOutPatient"));
    for (int r = 0; r < found.count(); ++r) {
        const QString id = found.text(r, u"IDNum");
        const Stay stay { day(found.text(r, u"AdmDate")), day(found.text(r, u"DcrDate")) };
        if (!stay.admitted.isValid())
            faults << id + QStringLiteral(" has no admission date");
        else if (found.text(r, u"Kind") == QLatin1String("I") && !stay.left.isValid()
            && stay.admitted < today.addDays(-30))
            faults << QStringLiteral("%1 in its room since %2").arg(id, stay.admitted.toString(Qt::ISODate));
        stays.insert(id, stay);
    }
    struct Dated
    {
        const char *table, *idColumn, *dateColumn;
        bool mayBeAhead;
    };
    const Dated lines[] = {
        { "STATION.tbNurseDischargeNotice", "IdNum", "OrderedDate", false },
        { "STATION.tbNurseDischargeNotice", "IdNum", "NoticeDate", false },
        { "STATION.tbNurseDischargeNotice", "IdNum", "ClearDate", false },
        { "BILLING.tbBillCharges", "IdNum", "TransDate", false },
        { "BILLING.tbCashAssessment", "IDNum", "TransDate", false },
        { "RADIOLOGY.tbRadiologyRequests", "IdNum", "TransDate", false },
        { "STATION.tbNurseCommunicationFile", "IdNum", "RequestDate", false },
        { "PATIENT_DATA.tbOPDCommunicationFile", "IdNum", "RequestDate", false },
        { "RADIOLOGY.tbRadioSchedule", "IDNum", "EntryDate", false },
        { "RADIOLOGY.tbRadioSchedule", "IDNum", "ScheduleDate", true },
        { "PATIENT_DATA.tbPatient", "IDNum", "BillingDate", false },
        { "PATIENT_DATA.tbOutPatient", "IDNum", "BillingDate", false },
    };
    for (const Dated &d : lines) {
        const Rows dated = c.query(
            QStringLiteral("SELECT %2 AS Id, %3 AS Dated FROM %1 WHERE %3 IS NOT NULL")
                .arg(QLatin1String(d.table), QLatin1String(d.idColumn), QLatin1String(d.dateColumn)));
        for (int r = 0; r < dated.count(); ++r) {
            const auto stay = stays.constFind(dated.text(r, u"Id"));
            if (stay == stays.constEnd() || !stay->admitted.isValid())
                continue;
            const QDate when = day(dated.text(r, u"Dated"));
            const QDate last = stay->left.isValid() ? stay->left : d.mayBeAhead ? QDate() : today;
            if (when < stay->admitted || (last.isValid() && when > last))
                faults << QStringLiteral("%1.%2 of %3 on %4")
                              .arg(QLatin1String(d.table), QLatin1String(d.dateColumn), stay.key(),
                                  when.toString(Qt::ISODate));
        }
    }
    // A film loan follows the request it lends: lent on or after the day the request was taken,
    // returned on or after the day it was lent, both within the stay; films still lent are not
    // recorded as filed.
    const Rows loans = c.query(QStringLiteral(
        "SELECT b.LoanID, b.RevenueID, q.IdNum, q.TransDate, b.BorrowedDate, b.ReturnedDate, f.Location "
        "FROM RADIOLOGY.tbRadioBorrowedFilms b LEFT JOIN RADIOLOGY.tbRadiologyRequests q "
        "ON q.RequestNum = b.RequestNum AND q.RevenueID = b.RevenueID "
        "LEFT JOIN RADIOLOGY.tbRadioRequestFilms f ON f.RequestNum = b.RequestNum AND f.RevenueID = "
        "b.RevenueID"));
    QVERIFY(!loans.isEmpty());
    for (int r = 0; r < loans.count(); ++r) {
        const QString loan
            = loans.text(r, u"RevenueID") + QStringLiteral(" loan ") + loans.text(r, u"LoanID");
        const QDate requested = day(loans.text(r, u"TransDate"));
        const QDate lent = day(loans.text(r, u"BorrowedDate"));
        const QDate back = day(loans.text(r, u"ReturnedDate"));
        const auto stay = stays.constFind(loans.text(r, u"IdNum"));
        const QDate last = stay == stays.constEnd() || !stay->left.isValid() ? today : stay->left;
        if (!requested.isValid() || !lent.isValid())
            faults << loan + QStringLiteral(" lends no dated request or has no day");
        else if (lent < requested || (back.isValid() && back < lent))
            faults << QStringLiteral("%1 of the request of %2 lent on %3, back on %4")
                          .arg(loan, requested.toString(Qt::ISODate), lent.toString(Qt::ISODate),
                              back.toString(Qt::ISODate));
        for (const QDate &when : { lent, back }) {
            if (when.isValid() && stay != stays.constEnd() && (when < stay->admitted || when > last))
                faults << QStringLiteral("%1 of %2 on %3").arg(loan, stay.key(), when.toString(Qt::ISODate));
        }
        if (!back.isValid() && loans.text(r, u"Location") == QLatin1String("F"))
            faults << loan + QStringLiteral(" still out, its films recorded as filed");
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

// The demo's rows say what their sources say. A slip's request rows carry the room of the stay
// they were charged in (an admission's room, "OPD" for a visit), the patient's birth date and sex
// and a requesting doctor on file, as a charge window's save writes them: a reprint prints them.
// The exam tables of the sections that keep their own hold the price list's rates A to H, so that
// the exam master, which writes the price list's rates to both, changes only the rate changed.
void TestDemoRoads::demoRowsAgreeWithTheirSources()
{
    TestDb db;
    HospitalDb::loadDemoDay(db.open()); // as hospitaldb-create --demo makes it
    const SqlConnection c = db.open();
    QStringList faults;
    const Rows slips = c.query(
        QStringLiteral("SELECT q.RefNum, q.ItemID, q.IdNum, COALESCE(q.RoomID, '') AS Room, "
                       "COALESCE(s.RoomID, '') AS StayRoom, "
                       "COALESCE(q.BirthDate, '') AS Born, COALESCE(m.BirthDate, '') AS PatientBorn, "
                       "COALESCE(q.Sex, '') AS Sex, "
                       "COALESCE(m.Sex, '') AS PatientSex, COALESCE(d.DoctorID, '') AS Doctor "
                       "FROM RADIOLOGY.tbRadiologyRequests q "
                       "JOIN (SELECT IDNum, RoomID FROM PATIENT_DATA.tbPatient UNION ALL "
                       "SELECT IDNum, 'OPD' AS RoomID FROM PATIENT_DATA.tbOutPatient) s ON s.IDNum = q.IdNum "
                       "LEFT JOIN PATIENT_DATA.tbMaster m ON m.HospNum = q.HospNum "
                       "LEFT JOIN BUILD_FILE.tbCoDoctor d ON d.DoctorID = q.RequestDoctorCode "
                       "WHERE COALESCE(q.RefNum, '') <> '' ORDER BY q.RefNum, q.RequestNum"));
    QVERIFY(!slips.isEmpty());
    for (int r = 0; r < slips.count(); ++r) {
        const QString line = slips.text(r, u"RefNum") + QLatin1Char(' ') + slips.text(r, u"ItemID");
        for (const auto &[column, source] : { std::pair { u"Room", u"StayRoom" },
                 std::pair { u"Born", u"PatientBorn" }, std::pair { u"Sex", u"PatientSex" } })
            if (slips.text(r, column) != slips.text(r, source))
                faults << QStringLiteral("%1 of %2: %3 '%4', its stay's or patient's '%5'")
                              .arg(line, slips.text(r, u"IdNum"), QString::fromUtf16(column),
                                  slips.text(r, column), slips.text(r, source));
        if (slips.text(r, u"Doctor").isEmpty())
            faults << line + QStringLiteral(" names no requesting doctor on file");
    }
    for (const auto &[section, table, id] :
        { std::tuple { "CT", "tbCoCTExam", "CTExamID" }, std::tuple { "XR", "tbCoXRayExam", "XRayExamID" },
            std::tuple { "US", "tbCoUltraExam", "UltraExamID" },
            std::tuple { "NU", "tbCoNucExam", "NucExamID" } }) {
        QStringList differing;
        for (const QChar rate : QStringLiteral("ABCDEFGH"))
            differing << QStringLiteral("COALESCE(x.Rate%1, -1) <> COALESCE(e.Rate%1, -1)").arg(rate);
        const Rows found = c.query(
            QStringLiteral("SELECT x.%2 FROM BUILD_FILE.%1 x JOIN RADIOLOGY.tbBillExamListing e "
                           "ON e.RevenueID = ? AND e.ItemID = x.%2 WHERE %3")
                .arg(QLatin1String(table), QLatin1String(id), differing.join(QStringLiteral(" OR "))),
            { QLatin1String(section) });
        for (int r = 0; r < found.count(); ++r)
            faults << QStringLiteral("%1 %2: rates apart from the price list")
                          .arg(QLatin1String(table), found.text(r, 0));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

// The demo's records agree with each other. A supply charged on a slip costs what the stock it was
// issued from sells it for, times its quantity, on its request line and its stock card alike, and
// an item the stock rooms keep under one name has one price. A patient is of one type on a day:
// every line names a registration of its own patient and, where it says, that registration's type
// (an admission "I", a visit "O"), and nothing is asked for, booked or charged on a visit once its
// patient has been admitted to a room he is still in.
void TestDemoRoads::demoPricesAndPatientTypesAgree()
{
    TestDb db;
    HospitalDb::loadDemoDay(db.open()); // as hospitaldb-create --demo makes it
    const SqlConnection c = db.open();
    QStringList faults;
    const Rows supplies = c.query(QStringLiteral(
        "SELECT q.RefNum, q.ItemID, q.Quantity, q.Amount, s.Amount AS Issued, CASE WHEN EXISTS (SELECT 1 "
        "FROM PATIENT_DATA.tbPatient p WHERE p.IDNum = q.IdNum) THEN COALESCE(i.SellingPriceOut, "
        "i.SellingPrice) ELSE i.SellingPrice END AS Price FROM RADIOLOGY.tbRadiologyRequests q "
        "JOIN INVENTORY.tbInvStockCard s ON s.RefNum = q.RefNum AND s.ItemID = q.ItemID "
        "JOIN INVENTORY.tbInvMaster i ON i.ItemID = s.ItemID AND i.LocationID = s.LocationID"));
    QVERIFY(!supplies.isEmpty());
    const auto cents = [](const QVariant &v) { return qRound64(v.toDouble() * 100); };
    for (int r = 0; r < supplies.count(); ++r) {
        const qint64 due
            = qRound64(supplies.value(r, u"Quantity").toDouble() * cents(supplies.value(r, u"Price")));
        if (cents(supplies.value(r, u"Amount")) != due || cents(supplies.value(r, u"Issued")) != due)
            faults << QStringLiteral("%1 %2: %3 on its line, %4 on its stock card, %5 x %6 in the stock")
                          .arg(supplies.text(r, u"RefNum"), supplies.text(r, u"ItemID"),
                              supplies.text(r, u"Amount"), supplies.text(r, u"Issued"),
                              supplies.text(r, u"Quantity"), supplies.text(r, u"Price"));
    }
    const Rows prices = c.query(QStringLiteral("SELECT ItemName FROM INVENTORY.tbInvMaster GROUP BY ItemName "
                                               "HAVING COUNT(DISTINCT SellingPrice) > 1"));
    for (int r = 0; r < prices.count(); ++r)
        faults << prices.text(r, 0) + QStringLiteral(" at more than one price in the stock");
    const Rows codes = c.query(QStringLiteral("SELECT ItemID FROM INVENTORY.tbInvMaster GROUP BY ItemID "
                                              "HAVING COUNT(DISTINCT ItemName) > 1"));
    for (int r = 0; r < codes.count(); ++r)
        faults << QStringLiteral("item %1 names more than one item in the stock").arg(codes.text(r, 0));

    struct Lines
    {
        const char *table, *idColumn, *dateColumn, *typeColumn;
    };
    const Lines lines[] = {
        { "RADIOLOGY.tbRadiologyRequests", "IdNum", "TransDate", nullptr },
        { "RADIOLOGY.tbRadioSchedule", "IDNum", "ScheduleDate", nullptr },
        { "PATIENT_DATA.tbOPDCommunicationFile", "IdNum", "RequestDate", nullptr },
        { "STATION.tbNurseCommunicationFile", "IdNum", "RequestDate", "PatientType" },
        { "STATION.tbNurseLogBook", "IdNum", "RequestDate", "PatientType" },
        { "BILLING.tbBillCharges", "IdNum", "TransDate", "PatientType" },
        { "INVENTORY.tbInvStockCard", "IDNum", "TransDate", nullptr },
    };
    for (const Lines &l : lines) {
        const QString type = l.typeColumn ? QStringLiteral("l.%1").arg(QLatin1String(l.typeColumn))
                                          : QStringLiteral("s.Kind");
        const Rows found = c.query(
            QStringLiteral(
                "SELECT l.%2 AS Id, l.HospNum, s.HospNum AS Holder, %4 AS Type, s.Kind, l.%3 AS Dated, "
                "(SELECT MIN(p.IDNum) FROM PATIENT_DATA.tbPatient p WHERE p.HospNum = l.HospNum AND "
                "s.Kind = 'O' AND p.DcrDate IS NULL AND p.AdmDate <= l.%3) AS Admitted FROM %1 l "
                "LEFT JOIN (SELECT IDNum, HospNum, 'I' AS Kind FROM PATIENT_DATA.tbPatient UNION ALL "
                "SELECT IDNum, HospNum, 'O' AS Kind FROM PATIENT_DATA.tbOutPatient) s ON s.IDNum = l.%2 "
                "WHERE l.HospNum NOT IN (SELECT HospNum FROM PATIENT_DATA.tbCashPatient)")
                .arg(QLatin1String(l.table), QLatin1String(l.idColumn), QLatin1String(l.dateColumn), type));
        for (int r = 0; r < found.count(); ++r) {
            const QString line
                = QStringLiteral("%1 of %2 on %3")
                      .arg(QLatin1String(l.table), found.text(r, u"Id"), found.text(r, u"Dated"));
            if (found.text(r, u"Holder") != found.text(r, u"HospNum"))
                faults << line
                        + QStringLiteral(": a registration of %1, not of its patient %2")
                              .arg(found.text(r, u"Holder"), found.text(r, u"HospNum"));
            else if (found.text(r, u"Type") != found.text(r, u"Kind"))
                faults << line + QStringLiteral(": patient type %1").arg(found.text(r, u"Type"));
            else if (!found.text(r, u"Admitted").isEmpty())
                faults << line
                        + QStringLiteral(": a visit of a patient admitted as %1")
                              .arg(found.text(r, u"Admitted"));
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

void TestDemoRoads::radiologistVerifiesInAnotherSectionAndEmails_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("exam");
    QTest::addColumn<QString>("proof");
    // The boxes the README has unticked, and the exams the list then shows; none: every section's
    // requests stay listed.
    QTest::addColumn<QStringList>("unticked");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("ultrasound, by password")
        << "US"
        << "US-WHOLE-AB"
        << "password" << QStringList { "XR", "CT" }
        << QStringList { "BREAST ULTRASOUND", "WHOLE ABDOMEN ULTRASOUND" };
    QTest::newRow("MRI, by fingerprint") << "MR"
                                         << "MR-BRAIN-PL"
                                         << "fingerprint" << QStringList() << QStringList();
}

// RAD01 starts in X-ray: the monitoring list offers every section of the user, so a request of
// another section is found and opened in that section, whose Save and Verify asks for its proof;
// the verified result then goes out by the Email button, without an e-mail charge.
void TestDemoRoads::radiologistVerifiesInAnotherSectionAndEmails()
{
    QFETCH(QString, section);
    QFETCH(QString, exam);
    QFETCH(QString, proof);
    QFETCH(QStringList, unticked);
    QFETCH(QStringList, listed);
    TestDb db;
    HospitalDb::loadDemoDay(db.open()); // as hospitaldb-create --demo makes it
    const SqlConnection c = db.open();
    const Rows waiting = c.query(QStringLiteral("SELECT RequestNum FROM RADIOLOGY.tbRadiologyRequests WHERE "
                                                "RevenueID = ? AND ItemID = ? AND Status = 'X'"),
        { section, exam });
    QCOMPARE(waiting.count(), 1);
    const QString request = waiting.text(0, u"RequestNum");
    for (const char *name : { "RadioResult.rpt", "RadioResult_Formatted.rpt" })
        ReportFixture::installShipped(QLatin1String(name));
    QVERIFY(QDir().mkpath(QDir(Settings::programFolder()).filePath(QStringLiteral("Results_PDF"))));

    db.recordMessages();
    QStringList asked;
    db.answerLogIn(QStringLiteral("RAD01"));
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    QCOMPARE(G().gRevenueID, QStringLiteral("XR"));
    Ui::setModalResponder([&asked](QDialog *d) { return answerProof(d, asked); });

    frmStatusPatientList list;
    list.Form_Load();
    // As the README walks it: the list opens with the first three sections ticked (X-ray, CT and
    // ultrasound), a click on a box turns it over, then All Date and Search.
    QStringList ticked;
    QCheckBox *sectionBox = nullptr;
    for (QCheckBox *box : list.findChildren<QCheckBox *>()) {
        const QString id = box->property("revenueId").toString();
        if (!id.isEmpty() && box->isChecked())
            ticked << id;
        if (id == section)
            sectionBox = box;
        if (unticked.contains(id))
            box->click();
    }
    ticked.sort();
    QCOMPARE(ticked, (QStringList { "CT", "US", "XR" }));
    QVERIFY(sectionBox && sectionBox->isVisibleTo(&list));
    if (!sectionBox->isChecked())
        sectionBox->click();
    child<QCheckBox>(list, QStringLiteral("chkAllDates"))->click();
    auto *grid = child<QTableView>(list, QStringLiteral("grdRequest"));
    int row = listedRow(list, request);
    QVERIFY(row >= 0);
    if (!listed.isEmpty()) {
        QStringList exams;
        for (int r = 0; r < list.model()->rowCount(); ++r)
            exams << list.model()->cell(r, MonitoringModel::ProcedureName).trimmed();
        exams.sort();
        QCOMPARE(exams, listed);
        QCOMPARE(list.model()->cell(row, MonitoringModel::ProcedureName).trimmed(), listed.last());
    }
    RowsView::setCurrentRow(grid, row);
    list.cmdSelectPatient_Click();
    keepPicture(&list, section + QStringLiteral(" 1 monitoring list"));
    auto *entry = shownWindow<frmResultEntry>(QStringLiteral("frmResultEntry"));
    QVERIFY2(entry, qPrintable(db.messageTexts().join(QLatin1Char('|'))));
    QCOMPARE(G().gRevenueID, section);

    entry->txtInterpretation()->setPlainText(QStringLiteral("Normal study."));
    child<QLineEdit>(*entry, QStringLiteral("txtRadTechID"))->setText(QStringLiteral("TECH01"));
    child<QLineEdit>(*entry, QStringLiteral("txtRadTech"))->setText(QStringLiteral("Tech One"));
    keepPicture(entry, section + QStringLiteral(" 2 result entry"));
    entry->cmdSaveVerify_Click();
    QCOMPARE(asked, QStringList { proof });
    QCOMPARE(db.messageTexts(), QStringList {});
    QCOMPARE(
        c.scalar(QStringLiteral("SELECT VerifyByID FROM RADIOLOGY.tbRadiologyResults WHERE RequestNum = ?"),
             { request.toLongLong() })
            .toString(),
        QStringLiteral("RAD01"));
    entry->close();

    row = listedRow(list, request);
    QVERIFY(row >= 0);
    QCOMPARE(list.model()->cell(row, MonitoringModel::State), QStringLiteral("V"));
    RowsView::setCurrentRow(grid, row);
    child<QPushButton>(list, QStringLiteral("cmdESend"))->click();
    const QFileInfoList mails
        = QDir(Mailer::outboxFolder()).entryInfoList({ QStringLiteral("*.eml") }, QDir::Files);
    QCOMPARE(mails.size(), 1);
    const QString address
        = c.scalar(QStringLiteral("SELECT e.EmailAddress FROM RADIOLOGY.tbDAVPatientEmailAddresses e JOIN "
                                  "RADIOLOGY.tbRadiologyRequests r ON r.HospNum = e.HospNum WHERE "
                                  "r.RequestNum = ?"),
               { request.toLongLong() })
              .toString();
    QCOMPARE(db.messageTexts(),
        QStringList {
            QStringLiteral("This request has no E-mail charge. No mail server is set: the e-mail to "
                           "%1 was written to %2 for the site's mail program to send. An e-mail in the "
                           "outbox counts as sent and releases the result.")
                .arg(address, QDir::toNativeSeparators(mails.first().filePath())) });
    const QString resultTable
        = c.scalar(QStringLiteral(
                       "SELECT resultTableName FROM RADIOLOGY.tbRadiologyRevenues WHERE RevenueID = ?"),
               { section })
              .toString();
    QCOMPARE(
        c.scalar(QStringLiteral("SELECT isReleased FROM RADIOLOGY.%1 WHERE RequestNum = ?").arg(resultTable),
             { request.toLongLong() })
            .toString(),
        QStringLiteral("2"));
}

void TestDemoRoads::wardOrdersFindTheDemoStock_data()
{
    QTest::addColumn<QString>("launcher");
    QTest::addColumn<QStringList>("typed"); // code, then the line's other entries
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("revenue");
    QTest::newRow("pharmacy") << "btnPHRequest" << QStringList { "20001", "tid", "2", "after meals" }
                              << "IOHEXOL 350MG/ML 50ML"
                              << "PH";
    QTest::newRow("central supply") << "btnCSRequest" << QStringList { "10001", "2", "for the CT" }
                                    << "SYRINGE 10CC"
                                    << "CS";
}

// CLERK01 orders a medicine and a supply for a confined patient: the item typed is the demo's.
void TestDemoRoads::wardOrdersFindTheDemoStock()
{
    QFETCH(QString, launcher);
    QFETCH(QStringList, typed);
    QFETCH(QString, item);
    QFETCH(QString, revenue);
    TestDb db;
    HospitalDb::loadDemoDay(db.open()); // as hospitaldb-create --demo makes it
    db.recordMessages();
    db.answerLogIn(QStringLiteral("CLERK01"), [&](QDialog *d) {
        auto *w = qobject_cast<frmOrderEntry *>(d);
        if (!w)
            return int(QDialog::Rejected);
        w->box("txtPname")->setText(QStringLiteral("240011"));
        w->txtPname_Enter();
        for (const QString &text : typed) {
            w->grid().setBoxText(QString());
            w->typeInBox(text);
            w->pressKey(OrderGrid::Enter);
        }
        keepPicture(w, launcher + QStringLiteral(" order"));
        w->cmdSave_Click();
        return w->result();
    });
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    auto *button = main.findChild<QPushButton *>(launcher);
    QVERIFY(button && button->isEnabled());
    button->click();
    QVERIFY2(db.messageTexts().isEmpty(), qPrintable(db.messageTexts().join(QLatin1Char('|'))));
    const Rows ordered
        = db.open().query(QStringLiteral("SELECT ItemID, Description FROM STATION.tbNurseLogBook WHERE IdNum "
                                         "= '240011' AND RevenueID = ?"),
            { revenue });
    QCOMPARE(ordered.count(), 1);
    QCOMPARE(ordered.text(0, u"ItemID"), typed.first());
    QCOMPARE(ordered.text(0, u"Description"), item);
}

// A man's kidney ultrasound opens in result entry with the section's kidney report form, not the
// obstetric one.
void TestDemoRoads::kidneyUltrasoundOpensWithItsOwnResultForm()
{
    TestDb db;
    const SqlConnection c = db.open();
    HospitalDb::loadDemoDay(c); // as hospitaldb-create --demo makes it
    HospitalDb::loadWaitingRequest(c, QStringLiteral("US"), QStringLiteral("US-KUB"),
        QStringLiteral("0000201"), QStringLiteral("240011"));
    const QString request
        = c.scalar(QStringLiteral("SELECT MAX(RequestNum) FROM RADIOLOGY.tbRadiologyRequests WHERE ItemID = "
                                  "'US-KUB'"))
              .toString();
    db.recordMessages();
    db.answerLogIn(QStringLiteral("RAD01"));
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    frmStatusPatientList list;
    openOverAllDates(list, QStringLiteral("US"));
    const int row = listedRow(list, request);
    QVERIFY(row >= 0);
    RowsView::setCurrentRow(child<QTableView>(list, QStringLiteral("grdRequest")), row);
    list.cmdSelectPatient_Click();
    auto *entry = shownWindow<frmResultEntry>(QStringLiteral("frmResultEntry"));
    QVERIFY2(entry, qPrintable(db.messageTexts().join(QLatin1Char('|'))));
    keepPicture(entry, QStringLiteral("US-KUB result entry"));
    QCOMPARE(child<QLabel>(*entry, QStringLiteral("lblResultForm"))->text(),
        QStringLiteral("Result Form : KIDNEY ULTRASOUND REPORT"));
    entry->close();
    QCOMPARE(db.messageTexts(), QStringList {});
}

// ADMIN01, Receivable Entry: the billed patients' last names start with "L"; admission 240112
// refuses late charges, 240111 opens the late-charge window.
void TestDemoRoads::lateChargesTakenByOneBilledAdmissionAndRefusedByTheOther()
{
    TestDb db;
    HospitalDb::loadDemoDay(db.open()); // as hospitaldb-create --demo makes it
    QStringList listed;
    QStringList opened;
    db.recordMessages();
    db.answerLogIn(QStringLiteral("ADMIN01"), [&](QDialog *d) {
        opened << d->objectName();
        auto *search = qobject_cast<frmReceivableSearch *>(d);
        if (!search)
            return int(QDialog::Rejected);
        auto *box = child<QLineEdit>(*search, QStringLiteral("txtSearch"));
        box->setText(QStringLiteral("L"));
        QTest::keyClick(box, Qt::Key_Return);
        QTableWidget *list = search->list();
        for (int r = 0; r < list->rowCount(); ++r)
            listed << list->item(r, 2)->text();
        keepPicture(search, QStringLiteral("late charges 1 billed patients"));
        for (const char *admission : { "240112", "240111" })
            search->OpenReceivableEntry(int(listed.indexOf(QLatin1String(admission))) + 1);
        return int(QDialog::Rejected);
    });
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    child<QPushButton>(main, QStringLiteral("cmdReceivableEntry"))->click();
    QVERIFY2(listed.contains(QStringLiteral("240111")) && listed.contains(QStringLiteral("240112")),
        qPrintable(listed.join(u',')));
    QCOMPARE(opened, (QStringList { "frmReceivableSearch", "frmReceivableEntry" }));
    QCOMPARE(db.messageTexts(), QStringList { LateChargeGate::closedText() });
}

void TestDemoRoads::todaysBookingsProcessedIntoTheInPatientWindow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("admission");
    QTest::addColumn<bool>("charged");
    QTest::newRow("the first, charged to the bill with a doctor's fee") << 0 << "240104" << true;
    QTest::newRow("the second, under cash basis for X-ray") << 1 << "240012" << false;
}

// ADMIN01's scheduling road: today's bookings listed, one processed into the in-patient window.
void TestDemoRoads::todaysBookingsProcessedIntoTheInPatientWindow()
{
    QFETCH(int, row);
    QFETCH(QString, admission);
    QFETCH(bool, charged);
    TestDb db;
    HospitalDb::loadDemoDay(db.open()); // as hospitaldb-create --demo makes it
    walkTodaysBooking(db, row, admission, charged);
}

// The README's e-mail road, then its scheduling road, on one database: the e-mail road's
// in-patient charge is not the patient of today's first booking, which is still charged.
void TestDemoRoads::emailRoadLeavesTheBookingToTheSchedulingRoad()
{
    TestDb db;
    HospitalDb::loadDemoDay(db.open()); // as hospitaldb-create --demo makes it
    walkEmailDetails(db);
    if (QTest::currentTestFailed())
        return;
    walkTodaysBooking(db, 0, QStringLiteral("240104"), true);
}

void TestDemoRoads::walkTodaysBooking(TestDb &db, int row, const QString &admission, bool charged)
{
    const SqlConnection c = db.open();
    const qsizetype toldBefore = db.messages().size();
    const qint64 before
        = c.scalar(QStringLiteral("SELECT COALESCE(MAX(RequestNum), 0) FROM RADIOLOGY.tbRadiologyRequests"))
              .toLongLong();
    db.recordMessages();
    QString listed;
    QStringList opened;
    db.answerLogIn(QStringLiteral("ADMIN01"), [&](QDialog *d) {
        opened << d->objectName();
        if (auto *w = qobject_cast<frmScheduling *>(d)) {
            w->cmdGo_Click();
            keepPicture(w, admission + QStringLiteral(" 1 scheduling"));
            QTableWidget *list = w->grdSchedule();
            for (int col = 0; col < list->columnCount() && row < list->rowCount(); ++col) {
                if (list->item(row, col) && list->item(row, col)->text().trimmed() == admission)
                    listed = admission;
            }
            w->grdSchedule_Click(row);
            w->cmdProcess_Click();
            return int(QDialog::Rejected);
        }
        if (auto *w = qobject_cast<frmInPatient *>(d)) {
            showOnScreen(w);
            ChargingWindowFixture::enterExam(*w, 2, QStringLiteral("MD"), QStringLiteral("D0001"));
            keepPicture(w, admission + QStringLiteral(" 2 in-patient"));
            child<QPushButton>(*w, QStringLiteral("cmdSave"))->click();
            return w->result();
        }
        return int(QDialog::Rejected);
    });
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    main.findChild<QPushButton *>(QStringLiteral("cmdAppointment"))->click();
    QCOMPARE(listed, admission);
    QCOMPARE(opened, (QStringList { "frmScheduling", "frmInPatient" }));
    const Rows saved
        = c.query(QStringLiteral("SELECT RefNum, ItemID FROM RADIOLOGY.tbRadiologyRequests WHERE "
                                 "RequestNum > ? AND IdNum = ? ORDER BY RequestNum"),
            { before, admission });
    const QStringList told = db.messageTexts().mid(toldBefore);
    if (charged) {
        QCOMPARE(saved.count(), 2);
        QCOMPARE(saved.text(0, u"ItemID"), QStringLiteral("XR-CHEST-PA"));
        QCOMPARE(saved.text(1, u"ItemID"), QStringLiteral("D0001"));
        QCOMPARE(told,
            QStringList { QStringLiteral("The request was saved under charge slip number %1.")
                              .arg(saved.text(0, u"RefNum")) });
    } else {
        // An exam she has not had: her Save is what refuses, and nothing warns of a repeat first.
        QCOMPARE(saved.count(), 0);
        QCOMPARE(told,
            QStringList { "Patient has been placed under cash basis. Please contact the credit and "
                          "collections officer." });
    }
}

// The demo's out-patient slip DC0001X holds an exam, two doctors' fees and a supply of pharmacy.
// ADMIN01 in X-ray: the film inventory's request list and the logbook list exams, and leave the
// fees and the supply out; the cancellation's pick list and window list every line of the slip,
// each by the name the charge windows give it.
void TestDemoRoads::aSlipsFeeAndSupplyLinesWhereTheyBelong()
{
    TestDb db;
    HospitalDb::loadDemoDay(db.open()); // as hospitaldb-create --demo makes it
    const QString slip = QStringLiteral("DC0001X");
    ReportFixture::installShipped(QStringLiteral("LogbookReport.rpt"));
    ReportFixture::installShipped(QStringLiteral("shapes/Patients.rpt"));
    const ReportFixture::PrintRecorder printer;
    QStringList filmRequests;
    QStringList picked;
    QStringList cancelled;
    db.recordMessages();
    db.answerLogIn(QStringLiteral("ADMIN01"), [&](QDialog *d) {
        if (auto *master = qobject_cast<frmRequestMaster *>(d)) {
            child<QLineEdit>(*master, QStringLiteral("txtSearch"))->setText(QStringLiteral("0000202"));
            master->LoadList();
            keepPicture(master, QStringLiteral("DC0001X 1 film inventory patient"));
            auto *grid = child<QTableView>(*master, QStringLiteral("grdTable"));
            grid->setCurrentIndex(
                grid->model()->index(int(column(grid->model(), 0).indexOf(QStringLiteral("0000202"))), 0));
            master->cmdSelect_Click();
            return master->result();
        }
        if (auto *requests = qobject_cast<frmRequestFile *>(d)) {
            keepPicture(requests, QStringLiteral("DC0001X 2 film inventory requests"));
            filmRequests = column(child<QTableView>(*requests, QStringLiteral("grdTable"))->model(), 2);
            return int(QDialog::Rejected);
        }
        if (auto *pick = qobject_cast<frmSearchRequest *>(d)) {
            child<QComboBox>(*pick, QStringLiteral("cmbSearch"))->setCurrentIndex(1);
            child<QLineEdit>(*pick, QStringLiteral("txtSearch"))->setText(slip);
            pick->SearchRequests();
            auto *grid = child<QTableWidget>(*pick, QStringLiteral("grdTable"));
            for (int r = 0; r < grid->rowCount(); ++r) {
                picked << grid->item(r, 8)->text().trimmed();
                pick->grdTable_Click(r);
            }
            keepPicture(pick, QStringLiteral("DC0001X 3 cancellation search"));
            pick->cmdSelect_Click();
            return pick->result();
        }
        if (d->objectName() == QLatin1String("frmCancellation")) {
            keepPicture(d, QStringLiteral("DC0001X 4 cancellation"));
            auto *grid = child<QTableWidget>(*d, QStringLiteral("grdExams"));
            for (int r = 0; r < grid->rowCount(); ++r)
                cancelled << grid->item(r, 1)->text().trimmed();
            return int(QDialog::Rejected);
        }
        if (auto *range = qobject_cast<frmDateRange *>(d)) {
            keepPicture(range, QStringLiteral("DC0001X 5 logbook period"));
            range->cmdOK_Click();
            return range->result();
        }
        if (auto *viewer = qobject_cast<frmReport *>(d)) {
            keepPicture(viewer, QStringLiteral("DC0001X 6 logbook"));
            viewer->cmdPrint_Click();
        }
        return int(QDialog::Rejected);
    });
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());

    child<QPushButton>(main, QStringLiteral("btnWaste"))->click();
    // The patient's two upright abdomens (this slip's and one of 2024), neither fee nor supply.
    QCOMPARE(filmRequests, QStringList(2, QStringLiteral("XR-ABD-UPR")));

    child<QPushButton>(main, QStringLiteral("btnCancellation"))->click();
    QCOMPARE(picked, DC0001XLines);
    QCOMPARE(cancelled, DC0001XLines);

    main.findChild<QPushButton *>(QStringLiteral("cmdMain3"))->click();
    auto *browser = shownWindow<QWidget>(QStringLiteral("frmReportBrowser"));
    QVERIFY(browser);
    child<QPushButton>(*browser, QStringLiteral("btnMenu10"))->click();
    child<QPushButton>(*browser, QStringLiteral("cmdRadReport2"))->click();
    QCOMPARE(db.messageTexts(), QStringList {});
    QCOMPARE(printer.printed().size(), 1);
    const QString logbook = printer.printed().first().texts.join(QLatin1Char(' '));
    QVERIFY2(logbook.contains(QStringLiteral("ABDOMEN UPRIGHT")), qPrintable(logbook));
    QCOMPARE(logbook.count(slip), 1);
    delete browser;
}

// ADMIN01 in X-ray: Request > Credit Memo on the slip DC0001X, typed into its search as it opens (by
// last name), and Slip Verification of it, show each line by its name, the fees' and the supply's
// as well as the exam's. A slip that is not on file is said to be so.
void TestDemoRoads::creditMemoAndSlipVerificationNameEveryLine()
{
    TestDb db;
    HospitalDb::loadDemoDay(db.open()); // as hospitaldb-create --demo makes it
    const QString slip = QStringLiteral("DC0001X");
    QStringList credited;
    QStringList verified;
    QString searchedBy;
    db.recordMessages();
    db.answerLogIn(QStringLiteral("ADMIN01"), [&](QDialog *d) {
        if (auto *pick = qobject_cast<frmSearchRequest *>(d)) {
            auto *by = child<QComboBox>(*pick, QStringLiteral("cmbSearch"));
            searchedBy = by->currentText();
            auto *search = child<QLineEdit>(*pick, QStringLiteral("txtSearch"));
            for (const QString &typed : { QStringLiteral("DC0099X"), slip }) {
                by->setCurrentIndex(0);
                search->setText(typed);
                QTest::keyClick(search, Qt::Key_Return);
            }
            pick->grdTable_Click(0);
            pick->cmdSelect_Click();
            return pick->result();
        }
        if (auto *memo = qobject_cast<frmCreditMemo *>(d)) {
            keepPicture(memo, QStringLiteral("DC0001X 7 credit memo"));
            auto *grid = child<QTableWidget>(*memo, QStringLiteral("grdExams"));
            for (int r = 0; r < grid->rowCount(); ++r)
                credited << grid->item(r, 3)->text().trimmed();
            return int(QDialog::Rejected);
        }
        if (auto *verification = qobject_cast<frmVerifySlip *>(d)) {
            child<QLineEdit>(*verification, QStringLiteral("txtRefNum"))->setText(slip);
            verification->cmdSearch_Click();
            keepPicture(verification, QStringLiteral("DC0001X 8 slip verification"));
            auto *grid = child<QTableWidget>(*verification, QStringLiteral("grdSlip"));
            for (int r = 0; r < grid->rowCount(); ++r)
                verified << grid->item(r, 2)->text().trimmed();
            return int(QDialog::Rejected);
        }
        return int(QDialog::Rejected);
    });
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());

    main.findChild<QAction *>(QStringLiteral("mnuCreditMemo"))->trigger();
    QCOMPARE(searchedBy, QStringLiteral("Last Name"));
    QCOMPARE(credited, DC0001XLines);
    child<QPushButton>(main, QStringLiteral("cmdSlip"))->click();
    QCOMPARE(verified, DC0001XLines);
    QCOMPARE(db.messageTexts(), QStringList { "No request found for the charge slip \"DC0099X\"." });
}

// ADMIN01 in X-ray: the main window's polls show Appointments for today's appointments, Print
// Requests for the demo's unprinted request slips and Prepaid Requests for its prepaid requests,
// and each opens its window.
void TestDemoRoads::waitingRequestSlipsAndPrepaidRequestsOpenTheirWindows()
{
    TestDb db;
    HospitalDb::loadDemoDay(db.open()); // as hospitaldb-create --demo makes it
    QStringList opened;
    db.recordMessages();
    db.answerLogIn(QStringLiteral("ADMIN01"), [&opened](QDialog *d) {
        opened << d->objectName();
        return int(QDialog::Rejected);
    });
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    main.CheckTimers();
    main.tmrAppointment_Timer();
    for (const char *name : { "cmdAppoint", "lblRequest", "cmdPrepaid" }) {
        auto *button = child<QPushButton>(main, QLatin1String(name));
        QVERIFY2(button->isVisibleTo(&main), name);
        button->click();
    }
    QCOMPARE(opened, (QStringList { "frmEditAppointment", "frmRequestPrinting", "frmRequestFormPackage" }));
    QCOMPARE(db.messageTexts(), QStringList {});
}

// ADMIN01, Discharge Notice: in CT admission 240011 is refused while a request is pending; back in
// X-ray, admission 240101 waits among the notices and is cleared. Opened again, the cleared
// admission 240001 is taken without a word of pending requests and its clearance shows, read only.
void TestDemoRoads::dischargeNoticeOfTheWaitingAdmissionCleared()
{
    TestDb db;
    HospitalDb::loadDemoDay(db.open()); // as hospitaldb-create --demo makes it
    const QString admission = QStringLiteral("240101");
    const QString cleared = QStringLiteral("240001");
    QStringList listed;
    QStringList shown; // the cleared admission's clearance: by whom, remarks, whether it saves
    bool again = false;
    db.recordMessages();
    db.answerLogIn(QStringLiteral("ADMIN01"), [&](QDialog *d) {
        if (auto *notices = qobject_cast<frmDischargeNotice *>(d)) {
            QTreeWidget *list = notices->lvwRequest();
            const auto select = [&](const char *section, const QString &idNum) {
                for (QRadioButton *option : d->findChildren<QRadioButton *>()) {
                    if (DepartmentOptions::tag(option) == QLatin1String(section))
                        option->click();
                }
                for (int i = 0; i < list->topLevelItemCount(); ++i)
                    listed << QLatin1String(section) + QLatin1Char(' ') + list->topLevelItem(i)->text(2);
                list->setCurrentItem(list->findItems(idNum, Qt::MatchExactly, 2).value(0));
                if (!again)
                    keepPicture(d, QStringLiteral("discharge 1 notices %1").arg(QLatin1String(section)));
                child<QPushButton>(*d, QStringLiteral("cmdSelect"))->click();
            };
            if (again) {
                select("XR", cleared);
            } else {
                select("CT", QStringLiteral("240011"));
                select("XR", admission);
            }
            return d->result();
        }
        if (auto *clearance = qobject_cast<frmClearPatient *>(d)) {
            if (again) {
                shown << clearance->field(QStringLiteral("txtClearedBy"))->text()
                      << clearance->field(QStringLiteral("txtClearRemarks"))->text()
                      << (child<QPushButton>(*d, QStringLiteral("cmdSave"))->isEnabled() ? "save"
                                                                                         : "no save");
                child<QPushButton>(*d, QStringLiteral("cmdIgnore"))->click();
                return d->result();
            }
            clearance->field(QStringLiteral("txtClearRemarks"))->setText(QStringLiteral("Films handed over"));
            keepPicture(d, QStringLiteral("discharge 2 clearance"));
            child<QPushButton>(*d, QStringLiteral("cmdSave"))->click();
            return d->result();
        }
        return int(QDialog::Rejected);
    });
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    child<QPushButton>(main, QStringLiteral("btnDischargePatient"))->click();
    QVERIFY2(listed.contains(QStringLiteral("CT 240011")) && listed.contains(QStringLiteral("XR 240101"))
            && listed.contains(QStringLiteral("XR 240001")),
        qPrintable(listed.join(u',')));
    QCOMPARE(db.messageTexts(),
        (QStringList { "Sorry, but you cannot clear patient with pending requests.\nPlease process the "
                       "request/s first.",
            "Patient has been cleared for discharge." }));
    QCOMPARE(db.open()
                 .scalar(QStringLiteral("SELECT Cleared FROM STATION.tbNurseDischargeNotice WHERE IdNum = ? "
                                        "AND RevenueID = 'XR'"),
                     { admission })
                 .toString(),
        QStringLiteral("Y"));

    again = true;
    child<QPushButton>(main, QStringLiteral("btnDischargePatient"))->click();
    QCOMPARE(shown, (QStringList { "CLERK01", "No charges pending", "no save" }));
    QCOMPARE(db.messageTexts().size(), 2);
}

// Every admission the demo's discharge notices list as cleared has nothing waiting, as the
// clearance demands: no request still to be examined in any department (by the check the
// notices' Select makes), no booking not yet processed and no ward request waiting.
void TestDemoRoads::demoClearedPatientsHaveNothingPending()
{
    TestDb db;
    HospitalDb::loadDemoDay(db.open()); // as hospitaldb-create --demo makes it
    const SqlConnection c = db.open();
    const Rows cleared = c.query(QStringLiteral(
        "SELECT DISTINCT IdNum FROM STATION.tbNurseDischargeNotice WHERE Cleared = 'Y' ORDER BY IdNum"));
    QVERIFY(cleared.count() > 0);
    const Rows departments
        = c.query(QStringLiteral("SELECT RevenueID FROM RADIOLOGY.tbRadiologyRevenues ORDER BY RevenueID"));
    QStringList waiting;
    for (int r = 0; r < cleared.count(); ++r) {
        const QString idNum = cleared.text(r, 0);
        for (int d = 0; d < departments.count(); ++d) {
            if (DischargeNotices::hasPending(c, idNum, departments.text(d, 0)))
                waiting << QStringLiteral("%1: a request in %2").arg(idNum, departments.text(d, 0));
        }
        // What waits beside the requests: a booking not yet processed, a ward request.
        const std::pair<const char *, const char *> others[]
            = { { "a booking", "RADIOLOGY.tbRadioSchedule WHERE IDNum = ? AND COALESCE(Status, '') = ''" },
                  { "a ward request",
                      "STATION.tbNurseCommunicationFile WHERE IdNum = ? AND COALESCE(Status, 'P') = 'P'" } };
        for (const auto &[what, rows] : others) {
            if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(rows), { idNum }).toInt()
                > 0)
                waiting << idNum + QStringLiteral(": ") + QLatin1String(what);
        }
    }
    QVERIFY2(waiting.isEmpty(), qPrintable(waiting.join(QStringLiteral("; "))));
}

// ADMIN01 in X-ray, Patient Ledger: the list the last name opens hands over only a patient under
// cash basis in the section, so admission 240101 is refused and 240012 (MENDOZA) is taken; her
// ledger is shown and printed.
void TestDemoRoads::patientLedgerOfAnAdmissionUnderCashBasis()
{
    TestDb db;
    const SqlConnection c = db.open();
    HospitalDb::loadDemoDay(c); // as hospitaldb-create --demo makes it
    ReportFixture::installShipped(QStringLiteral("RadioLedger.rpt"));
    const ReportFixture::PrintRecorder printer;
    QStringList listed;
    QString taken;
    db.recordMessages();
    db.answerLogIn(QStringLiteral("ADMIN01"), [&](QDialog *d) {
        if (auto *ledger = qobject_cast<frmLedger *>(d)) {
            auto *search = ledger->box(QStringLiteral("txtSearch"));
            for (const char *name : { "BALTAZAR", "MENDOZA" }) {
                search->setText(QLatin1String(name));
                QTest::keyClick(search, Qt::Key_Return);
            }
            taken = ledger->box(QStringLiteral("txtIDNum"))->text();
            keepPicture(ledger, QStringLiteral("ledger 2 patient"));
            child<QPushButton>(*ledger, QStringLiteral("cmdView"))->click();
            return ledger->result();
        }
        if (d->objectName() == QLatin1String("frmPatientList")) {
            auto *grid = child<QTableView>(*d, QStringLiteral("flexMSHList"));
            listed << column(grid->model(), 0).join(QLatin1Char(','));
            keepPicture(d, QStringLiteral("ledger 1 list %1").arg(listed.size()));
            child<QPushButton>(*d, QStringLiteral("cmdOK"))->click();
            return d->result();
        }
        return int(QDialog::Rejected);
    });
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    QCOMPARE(G().gRevenueID, QStringLiteral("XR"));
    child<QPushButton>(main, QStringLiteral("cmdLedger"))->click();

    QCOMPARE(listed, (QStringList { "240101", "240012" }));
    QCOMPARE(taken, QStringLiteral("240012"));
    QCOMPARE(db.messageTexts(), QStringList { "Patient is not Under Cash Basis. Use Post Charges Option." });
    auto *viewer = shownWindow<frmReport>(QStringLiteral("frmReport"));
    QVERIFY(viewer);
    QCOMPARE(viewer->windowTitle(), QStringLiteral("PATIENT'S LEDGER"));
    // Her two X-ray exams, each on its slip; the radiologist's fees are billed to the doctors.
    const QStringList lines { slipDay(c, 2), "XDEMO-0904", "CHEST PA", "350.00", slipDay(c, 1), "XDEMO-0905",
        "SKULL AP/LAT", "520.00", "Total:", "870.00" };
    QString missing;
    QVERIFY2(ReportFixture::containsInOrder(viewer->crvReport()->document().pageText(0), lines, &missing),
        qPrintable(missing));
    viewer->cmdPrint_Click();
    QCOMPARE(printer.printed().size(), 1);
    const QString page = printer.printed().first().texts.join(QLatin1Char('\n'));
    for (const char *expected : { "PATIENT'S X-RAY LEDGER", "MENDOZA, ROSARIO", "0000204", "240012" })
        QVERIFY2(page.contains(QLatin1String(expected)), qPrintable(expected + (" in " + page)));
    QVERIFY2(ReportFixture::containsInOrder(page, lines, &missing), qPrintable(missing));
}

// The exams her ledger prints as her charges wait in the monitoring list as charged requests, not as
// cancelled ones; their doctors' fees are not exams and are not listed.
void TestDemoRoads::monitoringListShowsTheLedgersExamsAsCharged()
{
    TestDb db;
    HospitalDb::loadDemoDay(db.open()); // as hospitaldb-create --demo makes it
    db.recordMessages();
    db.answerLogIn(QStringLiteral("ADMIN01"));
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    frmStatusPatientList list;
    openOverAllDates(list);
    list.Search();
    QVERIFY(QTest::qWaitFor([&list] { return !list.isSearching(); }, 20000));
    keepPicture(&list, QStringLiteral("ledger 3 monitoring list"));
    QStringList listed;
    for (int r = 0; r < list.model()->rowCount(); ++r) {
        if (list.model()->cell(r, MonitoringModel::AdmNo).trimmed() == QLatin1String("240012"))
            listed << QStringList { list.model()->cell(r, MonitoringModel::RefNum),
                list.model()->cell(r, MonitoringModel::ItemCode),
                list.model()->cell(r, MonitoringModel::StatusText) }
                          .join(QLatin1Char(' '));
    }
    listed.sort();
    QCOMPARE(listed, (QStringList { "XDEMO-0904 XR-CHEST-PA Pending", "XDEMO-0905 XR-SKULL-AP Pending" }));
    QCOMPARE(db.messageTexts(), QStringList {});
}

// ADMIN01 in X-ray: Charge Slip Duplicate finds MENDOZA, under cash basis for X-ray, lists her
// slips' lines and prints the duplicate of the one selected.
void TestDemoRoads::chargeSlipDuplicateOfAnAdmissionUnderCashBasis()
{
    TestDb db;
    const SqlConnection c = db.open();
    HospitalDb::loadDemoDay(c); // as hospitaldb-create --demo makes it
    ReportFixture::installShipped(QStringLiteral("ChargeSlip_NewFormat.rpt"));
    const ReportFixture::PrintRecorder printer;
    db.recordMessages();
    db.answerLogIn(QStringLiteral("ADMIN01"), [](QDialog *d) {
        if (d->objectName() == QLatin1String("frmPatientList")) {
            keepPicture(d, QStringLiteral("duplicate 1 list"));
            child<QPushButton>(*d, QStringLiteral("cmdOK"))->click();
            return d->result();
        }
        if (auto *viewer = qobject_cast<frmReport *>(d)) {
            viewer->cmdPrint_Click();
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    });
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    child<QPushButton>(main, QStringLiteral("cmdDuplicate"))->click();
    auto *duplicate = shownWindow<frmReprint>(QStringLiteral("frmReprint"));
    QVERIFY(duplicate);
    auto *search = duplicate->box(QStringLiteral("txtSearch"));
    search->setText(QStringLiteral("MENDOZA"));
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(duplicate->box(QStringLiteral("txtIDNum"))->text(), QStringLiteral("240012"));
    QCOMPARE(duplicate->box(QStringLiteral("txtLastName"))->text(), QStringLiteral("MENDOZA, ROSARIO DIAZ"));
    child<QPushButton>(*duplicate, QStringLiteral("cmdViewCharges"))->click();
    QTableWidget *grid = duplicate->grdTable();
    QStringList shown;
    for (int r = 0; r < grid->rowCount(); ++r)
        shown << grid->item(r, 1)->text() + QLatin1Char(' ') + grid->item(r, 3)->text() + QLatin1Char(' ')
                + grid->item(r, 6)->text();
    QCOMPARE(shown,
        (QStringList { "XDEMO-0904 XR-CHEST-PA 350.00", "XDEMO-0904 D0001 300.00",
            "XDEMO-0905 XR-SKULL-AP 520.00", "XDEMO-0905 D0001 300.00" }));
    keepPicture(duplicate, QStringLiteral("duplicate 2 charges"));
    child<QPushButton>(*duplicate, QStringLiteral("cmdPrint"))->click();
    duplicate->close();

    QCOMPARE(db.messageTexts(), QStringList {});
    QCOMPARE(printer.printed().size(), 1);
    QString missing;
    const QString page = printer.printed().first().texts.join(QLatin1Char('\n'));
    QVERIFY2(ReportFixture::containsInOrder(page,
                 { "CHARGE SLIP", "REPRINT", "XDEMO-0904", slipDay(c, 2) + " 04:00 PM",
                     "MENDOZA, ROSARIO DIAZ", "0000204", "240012", "XR-CHEST-PA", "350.00", "CHEST PA",
                     "D0001", "300.00", "Reyes, Ana (doctor's fee)", "TOTAL", "650.00", "2 line(s)" },
                 &missing),
        qPrintable(missing));
}

// ADMIN01: Build Radiology Turn Around Time asks for the access password in a small window of its
// own; a click on its box gives it the keyboard even where no window manager activates it.
void TestDemoRoads::turnAroundTimesPasswordTakesTheKeyboardOnAClick()
{
    TestDb db;
    HospitalDb::loadDemoDay(db.open()); // as hospitaldb-create --demo makes it
    QStringList opened;
    db.recordMessages();
    db.answerLogIn(QStringLiteral("ADMIN01"), [&opened](QDialog *d) {
        opened << d->objectName();
        if (d->objectName() != QLatin1String("frmAccess"))
            return int(QDialog::Rejected);
        showOnScreen(d);
        auto *box = child<QLineEdit>(*d, QStringLiteral("txtPassword"));
        if (!typedAfterAClick(box, TestDb::password()))
            return int(QDialog::Rejected);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        return d->result();
    });
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    main.findChild<QAction *>(QStringLiteral("mnuTat"))->trigger();
    QCOMPARE(opened, (QStringList { "frmAccess", "frmBuildTAT" }));
    QCOMPARE(db.messageTexts(), QStringList {});
}

// CLERK01 in X-ray, Cash Assessment with the walk-in kind: the patient at the desk, typed by his
// whole name, is not in the patient list; "Add Walkin" there registers him, and he is charged at
// once. When he comes back, his last name lists him beside the other walk-in of that name, and he
// is picked and charged again without being registered twice.
void TestDemoRoads::walkInRegisteredThenFoundAgainAndCharged()
{
    TestDb db;
    HospitalDb::loadDemoDay(db.open()); // as hospitaldb-create --demo makes it
    const SqlConnection c = db.open();
    const auto walkIns = [&c] {
        return c.query(
            QStringLiteral("SELECT HospNum FROM PATIENT_DATA.tbCashPatient WHERE LastName = 'PASCUAL' "
                           "AND FirstName = 'JOSE'"));
    };
    QCOMPARE(walkIns().count(), 0);
    int visit = 0;
    QString registered;
    QList<QStringList> listed;
    db.recordMessages();
    db.answerLogIn(QStringLiteral("CLERK01"), [&](QDialog *d) {
        if (auto *w = qobject_cast<frmAssess *>(d)) {
            ++visit;
            showOnScreen(w);
            w->chooseKind(PatientKind::WalkIn);
            w->setText(QStringLiteral("txtSname"),
                visit == 1 ? QStringLiteral("PASCUAL, JOSE") : QStringLiteral("PASCUAL"));
            w->cmdFind_Click();
            registered = w->text(QStringLiteral("txtHospNum"));
            if (w->text(QStringLiteral("txtFname")) != QLatin1String("JOSE"))
                return int(QDialog::Rejected);
            ChargingWindowFixture::enterExam(*w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
            w->setText(QStringLiteral("txtReason"), QStringLiteral("Cough"));
            w->setText(QStringLiteral("txtDoctorID"), QStringLiteral("0"));
            keepPicture(w, QStringLiteral("walk-in %1 4 assessment").arg(visit));
            child<QPushButton>(*w, QStringLiteral("cmdSave"))->click();
            return w->result();
        }
        if (d->objectName() == QLatin1String("frmPatientList")) {
            auto *grid = child<QTableView>(*d, QStringLiteral("flexMSHList"));
            listed << column(grid->model(), 1);
            keepPicture(d, QStringLiteral("walk-in %1 1 patient list").arg(visit));
            const int returning = int(listed.last().indexOf(registered));
            if (registered.isEmpty() || returning < 0) {
                child<QPushButton>(*d, QStringLiteral("cmdAddWalkIn"))->click();
            } else {
                RowsView::setCurrentRow(grid, returning);
                child<QPushButton>(*d, QStringLiteral("cmdOK"))->click();
            }
            return d->result();
        }
        if (auto *w = qobject_cast<frmWalkIn *>(d)) {
            w->box(QStringLiteral("txtSname"))->setText(QStringLiteral("PASCUAL"));
            w->box(QStringLiteral("txtFname"))->setText(QStringLiteral("JOSE"));
            w->box(QStringLiteral("txtBirth"))->setText(QStringLiteral("03/15/1988"));
            w->txtBirth_Enter();
            w->setSex(false);
            child<QPushButton>(*w, QStringLiteral("cmdAddress"))->click();
            keepPicture(w, QStringLiteral("walk-in 1 2 registration"));
            child<QPushButton>(*w, QStringLiteral("cmdSave"))->click();
            return w->result();
        }
        if (d->objectName() == QLatin1String("frmSearch")) { // the address list: its first town
            keepPicture(d, QStringLiteral("walk-in 1 3 address"));
            child<QPushButton>(*d, QStringLiteral("cmdSelect"))->click();
            return d->result();
        }
        return int(QDialog::Rejected);
    });
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    auto *assessment = child<QPushButton>(main, QStringLiteral("btnAssessment"));
    assessment->click();
    const Rows registeredRows = walkIns();
    QCOMPARE(registeredRows.count(), 1);
    const QString hospNum = registeredRows.text(0, u"HospNum");
    QCOMPARE(registered, hospNum);
    assessment->click();

    QCOMPARE(visit, 2);
    QCOMPARE(walkIns().count(), 1);
    QCOMPARE(listed.size(), 2);
    QVERIFY2(!listed.first().contains(hospNum), qPrintable(listed.first().join(u',')));
    QVERIFY2(
        listed.last().contains(hospNum) && listed.last().size() >= 2, qPrintable(listed.last().join(u',')));
    const Rows charged = c.query(QStringLiteral("SELECT refnum, ItemID, Amount FROM BILLING.tbCashAssessment "
                                                "WHERE HospNum = ? ORDER BY refnum"),
        { hospNum });
    QCOMPARE(charged.count(), 2);
    QStringList saved;
    for (int r = 0; r < charged.count(); ++r) {
        QCOMPARE(charged.text(r, u"ItemID"), QStringLiteral("XR-CHEST-PA"));
        QCOMPARE(charged.value(r, u"Amount").toDouble(), 350.0);
        saved << QStringLiteral("The assessment was saved under number %1.").arg(charged.text(r, u"refnum"));
    }
    QCOMPARE(db.messageTexts(), saved);
}

// ADMIN01: the exam master's New and Edit stay off, and the window says where they are turned on,
// until "Enable  Editting of Procedure Price" is ticked on the This Workstation page of Radiology
// Setup; then a new X-ray exam is saved and an exam's price edited.
void TestDemoRoads::examMasterNewAndEditOnceTheWorkstationAllowsThem()
{
    TestDb db;
    HospitalDb::loadDemoDay(db.open()); // as hospitaldb-create --demo makes it
    const SqlConnection c = db.open();
    int opening = 0;
    QList<bool> offShown;
    QString ticked;
    db.recordMessages();
    db.answerLogIn(QStringLiteral("ADMIN01"), [&](QDialog *d) {
        if (d->objectName() == QLatin1String("frmSetup")) {
            auto *pages = child<QTabWidget>(*d, QStringLiteral("tabWorkstation"));
            pages->setCurrentIndex(0);
            auto *allow = child<QCheckBox>(*d, QStringLiteral("chkEditProcPrice"));
            ticked = pages->tabText(0) + QLatin1Char('/') + allow->text();
            allow->click();
            keepPicture(d, QStringLiteral("exam master 2 setup"));
            return int(QDialog::Rejected);
        }
        if (d->objectName() != QLatin1String("frmExamBuild"))
            return int(QDialog::Rejected);
        ++opening;
        auto *add = child<QPushButton>(*d, QStringLiteral("cmdNew"));
        auto *edit = child<QPushButton>(*d, QStringLiteral("cmdEdit"));
        offShown << !child<QLabel>(*d, QStringLiteral("lblEditingOff"))->isHidden();
        keepPicture(d, QStringLiteral("exam master %1 list").arg(opening == 1 ? 1 : 3));
        if (!add->isEnabled() || !edit->isEnabled())
            return int(QDialog::Rejected);
        auto *save = child<QPushButton>(*d, QStringLiteral("cmdSave"));
        add->click();
        child<QLineEdit>(*d, QStringLiteral("txtExam"))->setText(QStringLiteral("WRIST AP/LAT"));
        auto *section = child<QLineEdit>(*d, QStringLiteral("txtSectionID"));
        section->setText(QStringLiteral("XR"));
        QTest::keyClick(section, Qt::Key_Return);
        child<QLineEdit>(*d, QStringLiteral("txtMaxQty"))->setText(QStringLiteral("1"));
        child<QLineEdit>(*d, QStringLiteral("txtRateA"))->setText(QStringLiteral("380"));
        keepPicture(d, QStringLiteral("exam master 4 new"));
        save->click();

        auto *list = child<QTableView>(*d, QStringLiteral("grdTable"));
        const RowsModel *exams = RowsView::model(list);
        int hand = exams->rowCount() - 1;
        while (hand >= 0 && exams->text(hand, u"ItemID") != QLatin1String("XR-HAND-AP"))
            --hand;
        if (hand < 0)
            return int(QDialog::Rejected);
        RowsView::setCurrentRow(list, hand);
        edit->click();
        child<QLineEdit>(*d, QStringLiteral("txtRateA"))->setText(QStringLiteral("320"));
        keepPicture(d, QStringLiteral("exam master 5 edit"));
        save->click();
        return int(QDialog::Rejected);
    });
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    auto *exams = child<QPushButton>(main, QStringLiteral("btnExam"));
    const int before = c.scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbBillExamListing")).toInt();
    exams->click();
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbBillExamListing")).toInt(), before);
    main.findChild<QAction *>(QStringLiteral("mnuSetup"))->trigger();
    exams->click();

    QCOMPARE(ticked, QStringLiteral("This Workstation/Enable  Editting of Procedure Price"));
    QCOMPARE(offShown, (QList<bool> { true, false }));
    QCOMPARE(db.messageTexts(), QStringList(2, QStringLiteral("The entry has been saved.")));
    const Rows added = c.query(QStringLiteral("SELECT ItemID, RateA FROM RADIOLOGY.tbBillExamListing WHERE "
                                              "RevenueID = 'XR' AND Description = 'WRIST AP/LAT'"));
    QCOMPARE(added.count(), 1);
    QCOMPARE(added.value(0, u"RateA").toDouble(), 380.0);
    QCOMPARE(c.scalar(QStringLiteral("SELECT RateA FROM RADIOLOGY.tbBillExamListing WHERE RevenueID = 'XR' "
                                     "AND ItemID = 'XR-HAND-AP'"))
                 .toDouble(),
        320.0);
}

// CLERK01 in X-ray, In-Patient Request: the addresses typed in the e-mail details are kept for the
// patient with the charge slip the exam is saved under.
void TestDemoRoads::emailDetailsKeptWithTheCharge()
{
    TestDb db;
    HospitalDb::loadDemoDay(db.open()); // as hospitaldb-create --demo makes it
    walkEmailDetails(db);
}

void TestDemoRoads::walkEmailDetails(TestDb &db)
{
    const SqlConnection c = db.open();
    const QString admission = QStringLiteral("240106");
    const QString hospNum
        = c.scalar(
               QStringLiteral("SELECT HospNum FROM PATIENT_DATA.tbPatient WHERE IDNum = ?"), { admission })
              .toString();
    const QString address = QStringLiteral("patricia.gonzaga@example.com");
    db.recordMessages();
    db.answerLogIn(QStringLiteral("CLERK01"), [&](QDialog *d) {
        if (pickFromPatientList(d, admission))
            return int(QDialog::Accepted);
        auto *w = qobject_cast<frmInPatient *>(d);
        if (!w)
            return int(QDialog::Rejected);
        showOnScreen(w);
        w->setText(QStringLiteral("txtSname"), admission);
        w->txtSname_Validate();
        auto *details = child<QPushButton>(*w, QStringLiteral("cmdEmailDetails"));
        if (!details->isVisibleTo(w))
            return int(QDialog::Rejected);
        details->click();
        child<QLineEdit>(*w, QStringLiteral("txtEmailAdd0"))->setText(address);
        keepPicture(w, QStringLiteral("e-mail details 1 addresses"));
        child<QPushButton>(*w, QStringLiteral("cmdOkEmailAdds"))->click();
        ChargingWindowFixture::enterExam(*w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
        keepPicture(w, QStringLiteral("e-mail details 2 in-patient"));
        child<QPushButton>(*w, QStringLiteral("cmdSave"))->click();
        return w->result();
    });
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    child<QPushButton>(main, QStringLiteral("btnInRequest"))->click();

    const Rows saved
        = c.query(QStringLiteral("SELECT RefNum FROM RADIOLOGY.tbRadiologyRequests WHERE IdNum = ? "
                                 "AND ItemID = 'XR-CHEST-PA' AND TransDate >= ?"),
            { admission, c.serverNow().toString(QStringLiteral("yyyy-MM-dd")) });
    QCOMPARE(saved.count(), 1);
    const QString slip = saved.text(0, u"RefNum");
    QCOMPARE(db.messageTexts(),
        QStringList { QStringLiteral("The request was saved under charge slip number %1.").arg(slip) });
    const Rows kept = c.query(
        QStringLiteral("SELECT * FROM RADIOLOGY.tbDAVPatientEmailAddresses WHERE HospNum = ?"), { hospNum });
    QCOMPARE(kept.count(), 1);
    QCOMPARE(kept.text(0, u"EmailAddress"), address);
}

// ADMIN01 in X-ray: Reports, "Income Report" over the demo's last hundred days. Its "Exams" column
// counts the section's exams; the doctors' fee and supply lines add their money and no exam.
void TestDemoRoads::incomeReportCountsTheExamsAlone()
{
    TestDb db;
    const SqlConnection c = db.open();
    HospitalDb::loadDemoDay(c); // as hospitaldb-create --demo makes it
    QDir().mkpath(QDir(ReportFiles::reportsFolder()).filePath(QStringLiteral("shapes")));
    for (const char *name : { "IncomeReport_Newer.rpt", "shapes/Money.rpt" })
        ReportFixture::installShipped(QLatin1String(name));
    const QDate today = c.serverNow().date();
    QStringList page;
    db.recordMessages();
    db.answerLogIn(QStringLiteral("ADMIN01"), [&](QDialog *d) {
        if (auto *range = qobject_cast<frmDateRange *>(d)) {
            child<QLineEdit>(*range, QStringLiteral("mskRange1"))
                ->setText(today.addDays(-100).toString(QStringLiteral("MM/dd/yyyy")));
            child<QLineEdit>(*range, QStringLiteral("mskRange2"))
                ->setText(today.toString(QStringLiteral("MM/dd/yyyy")));
            range->cmdOK_Click();
            return range->result();
        }
        if (auto *viewer = qobject_cast<frmReport *>(d)) {
            keepPicture(viewer, QStringLiteral("income report"));
            page = viewer->crvReport()->document().pageText(0).split(QLatin1Char('\n'));
            return int(QDialog::Rejected);
        }
        return int(QDialog::Rejected);
    });
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    child<QPushButton>(main, QStringLiteral("cmdMain3"))->click();
    auto *browser = shownWindow<frmReportBrowser>(QStringLiteral("frmReportBrowser"));
    QVERIFY(browser);
    child<QPushButton>(*browser, QStringLiteral("cmdRadReport14"))->click();
    browser->close();
    QCOMPARE(db.messageTexts(), QStringList {});
    // Item, exams, charges: a fee's or a supply's "Exams" cell is empty.
    const QStringList lines { "IPD", "ABDOMEN UPRIGHT", "2", "450.00", "CHEST PA", "3", "1,428.00",
        "GARCIA, ELENA (doctor's fee)", "", "200.00", "Reyes, Ana (doctor's fee)", "", "900.00",
        "SKULL AP/LAT", "1", "520.00", "Total for IPD", "6", "3,498.00", "OPD", "ABDOMEN UPRIGHT", "2",
        "1,300.00", "CHEST PA", "3", "1,350.00", "GARCIA, ELENA (doctor's fee)", "", "350.00",
        "IOHEXOL 350MG/ML 50ML", "", "2,900.00", "Reyes, Ana (doctor's fee)", "", "850.00", "Total for OPD",
        "5", "6,750.00", "Grand total", "11", "10,248.00" };
    const qsizetype from = page.indexOf(QStringLiteral("IPD"));
    QCOMPARE(page.mid(from, lines.size()), lines);
}

QTEST_MAIN(TestDemoRoads)
#include "tst_demoroads.moc"
