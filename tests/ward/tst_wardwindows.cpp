#include "TestDb.h"

#include "../common/WindowFixture.h"
#include "../reports/ReportFixture.h"
#include "ChargeGridWidget.h"
#include "ChargingWindows.h"
#include "Components.h"
#include "DemoWard.h"
#include "Globals.h"
#include "HospitalDb.h"
#include "LookupsWindows.h"
#include "Pickers.h"
#include "ProcRegistry.h"
#include "RadError.h"
#include "ReportState.h"
#include "ReportViewer.h"
#include "RowsModel.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"
#include "WardLine.h"
#include "WardWindows.h"
#include "frmInPatient.h"
#include "frmNursingRequest.h"
#include "frmOrderEntry.h"
#include "frmOutPatient.h"
#include "frmReport.h"
#include "frmSearch.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

using WindowFixture::child;
namespace C = WardColumn;

class TestWardWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cellColours_data();
    void cellColours();
    void inboxListsColoursAndDetails();
    void findAsksBeforeLoadingAll();
    void inboxReadsInBatches();
    void handOverChecksReferenceAndReason();
    void inPatientHandOverEndToEnd();
    void inPatientHandOverOfALaterLine();
    void outPatientHandOverEndToEnd();
    void civilStatus_data();
    void civilStatus();
    void revocationWritesLineAndLogBook();
    void revocationAnsweredNoChangesNothing();
    void printMarksTheFirstLine();
    void requestFormBySite_data();
    void requestFormBySite();
    void pendingListPrintsEveryWaitingLine();
    void outPatientLoadsWardAndScheduledLines();
    void pharmacyOrderSavedToLogBook();
    void orderSaveIsWholeOrNothing();
    void orderSaveRefusesALineBegunAndIncomplete_data();
    void orderSaveRefusesALineBegunAndIncomplete();
    void orderLineKeptWhenItsItemIsEmptiedOrRefused_data();
    void orderLineKeptWhenItsItemIsEmptiedOrRefused();
    void orderPickListOffersActiveItemsOnly();
    void orderCodeEmptiedAndLeft_data();
    void orderCodeEmptiedAndLeft();
    void orderAmountRoundedToTheCent_data();
    void orderAmountRoundedToTheCent();
    void orderAmountFollowsTheLastCellTyped_data();
    void orderAmountFollowsTheLastCellTyped();
    void orderTypedWithoutEnterEnteredBySave_data();
    void orderTypedWithoutEnterEnteredBySave();
    void quantityTypedOverTheDosagesOne_data();
    void quantityTypedOverTheDosagesOne();
    void orderBoxKeysAndQuantities_data();
    void orderBoxKeysAndQuantities();
    void orderQuantityLeftEveryWay_data();
    void orderQuantityLeftEveryWay();
    void orderBoxTakenWhereItStands_data();
    void orderBoxTakenWhereItStands();
    void supplyRoomRefusesCashBasis();
    void orderDeleteAsksAndRenumbers();
    void orderCancelAsksBeforeTypedLinesAreLost_data();
    void orderCancelAsksBeforeTypedLinesAreLost();
    void orderCancelReachedPastARefusedQuantity();

private:
    const SqlConnection &c() const { return m_db->connection(); }
    QStringList texts() const;
    int rowOf(frmNursingRequest &w, const QString &idNum) const;
    // Opens the inbox: the row of the patient's line.
    int loadAt(frmNursingRequest &w, const QString &idNum) const;
    void checkSavedAndServed(const QString &idNum, const QString &requestNum, double amount) const;
    void useTheExamSearch();
    std::unique_ptr<TestDb> m_db;
    QString m_shownClass;
};

void TestWardWindows::init()
{
    m_db = std::make_unique<TestDb>();
    registerWardWindows();
    registerChargingWindows();
    registerLookupsWindows();
    QVERIFY(WindowFixture::logIn(*m_db, QStringLiteral("CLERK01")));
    HospitalDb::loadWardRequests(c());
    G().gDrugSearch = std::make_unique<DrugSearch>();
    QVERIFY(G().gDrugSearch->InitConnect(&m_db->connection()));
    G().gAutoLoadPendingRequest = true;
    G().gRequireNurseReason = false;
    G().gUnifiedSections = false;
    m_shownClass.clear();
    Ui::setModalResponder([this](QDialog *dialog) {
        m_shownClass = QString::fromLatin1(dialog->metaObject()->className());
        return int(QDialog::Rejected);
    });
}

void TestWardWindows::cleanup()
{
    Ui::setModalResponder({});
    resetReportState();
    HospitalDb::registerProcedures();
    SqlConnection::setFixedServerNow({});
    G().gDrugSearch.reset();
    G().gListDrugs.reset();
    G().gCodeSearch.reset();
    G().gSiteCode.clear();
    m_db.reset();
}

QStringList TestWardWindows::texts() const
{
    QStringList all;
    for (const Ui::MsgBoxCall &m : m_db->messages())
        all << m.text;
    return all;
}

int TestWardWindows::rowOf(frmNursingRequest &w, const QString &idNum) const
{
    for (int r = 0; r < w.grid()->rowCount(); ++r)
        if (w.cell(r, C::IdNum) == idNum)
            return r;
    return -1;
}

int TestWardWindows::loadAt(frmNursingRequest &w, const QString &idNum) const
{
    w.Form_Load();
    return rowOf(w, idNum);
}

void TestWardWindows::cellColours_data()
{
    QTest::addColumn<QString>("idNum");
    QTest::addColumn<QString>("stat");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QColor>("marker");
    QTest::addColumn<QColor>("others");
    const QColor none, stat = WardLine::statColour(), printed = WardLine::printedColour(),
                       confined = WardLine::confinedColour();
    QTest::newRow("routine out-patient") << "O24-0011B"
                                         << ""
                                         << "" << none << none;
    QTest::newRow("stat out-patient, pink across") << "O24-0011B"
                                                   << " Y "
                                                   << "" << stat << stat;
    QTest::newRow("stat confined, pink marker only") << "240011"
                                                     << "Y"
                                                     << "" << stat << confined;
    QTest::newRow("printed stat") << "O24-0011B"
                                  << "Y"
                                  << "P" << printed << stat;
    QTest::newRow("printed confined") << "240011"
                                      << ""
                                      << "P" << printed << confined;
}

void TestWardWindows::cellColours()
{
    QFETCH(QString, idNum);
    QFETCH(QString, stat);
    QFETCH(QString, status);
    QFETCH(QColor, marker);
    QFETCH(QColor, others);
    QStringList line(C::Count);
    line[C::IdNum] = idNum;
    line[C::Stat] = stat;
    line[C::RecordStatus] = status;
    const QList<QColor> colours = WardLine::cellColours(line);
    QCOMPARE(colours.at(0), marker);
    QCOMPARE(colours.at(1), others);
    QCOMPARE(colours.at(C::RecordStatus), others);
}

void TestWardWindows::inboxListsColoursAndDetails()
{
    frmNursingRequest w;
    w.Form_Load();
    QTableWidget *grid = w.grid();
    QCOMPARE(grid->rowCount(), 4);
    QCOMPARE(G().gFromPendingList, QStringLiteral("1"));
    for (int col = 0; col < grid->columnCount(); ++col) {
        const bool shown = QList<int> { 0, 3, 4, 7, 22, 26 }.contains(col);
        QCOMPARE(grid->isColumnHidden(col), !shown);
    }
    const int confined = rowOf(w, QStringLiteral("240011"));
    const int printed = rowOf(w, QStringLiteral("O24-0011B"));
    QCOMPARE(w.cell(confined, C::Exam), QStringLiteral("CHEST PA"));
    QCOMPARE(grid->item(confined, 0)->background().color(), WardLine::statColour());
    QCOMPARE(grid->item(confined, C::LastName)->background().color(), WardLine::confinedColour());
    QCOMPARE(grid->item(printed, 0)->background().color(), WardLine::printedColour());

    grid->selectRow(confined);
    w.grdRequest_Click(confined);
    QCOMPARE(w.detail("lblPatientName"), QStringLiteral("BAUTISTA, ROMEO CRUZ"));
    QCOMPARE(w.detail("lblAdmNo"), QStringLiteral("240011"));
    QCOMPARE(w.detail("lblRoom"), QStringLiteral("P-305 / 3W"));
    QCOMPARE(w.detail("lblChiefComplaint"), QStringLiteral("FEVER AND COUGH"));
    QCOMPARE(w.detail("lblReasonRequest"), QStringLiteral("Rule out pneumonia"));
    QCOMPARE(w.detail("txtPxClassification"), QStringLiteral("PAY"));
    QCOMPARE(w.detail("lblRequestNum"), w.cell(confined, C::RequestNum));
    // The birth date shows in the program's form, not as stored.
    QCOMPARE(w.detail("txtBdate"), QStringLiteral("02/03/1958"));

    // A credit-memo notice offers its acknowledgement instead of the hand-over.
    const int memo = rowOf(w, QStringLiteral("240012"));
    QCOMPARE(w.cell(memo, C::ItemID), QStringLiteral("00"));
    QCOMPARE(w.cell(memo, C::Exam), QStringLiteral("CREDIT MEMO"));
    w.grdRequest_Click(memo);
    QCOMPARE(w.detail("lblProcedure"), QStringLiteral("CREDIT MEMO"));
    QVERIFY(!child<QPushButton>(w, QStringLiteral("cmdAccept"))->isHidden());
    QVERIFY(!child<QPushButton>(w, QStringLiteral("cmdProcess"))->isEnabled());
    w.grdRequest_Click(confined);
    QVERIFY(child<QPushButton>(w, QStringLiteral("cmdAccept"))->isHidden());
    QVERIFY(child<QPushButton>(w, QStringLiteral("cmdProcess"))->isEnabled());

    // A name search narrows the list; an apostrophe is only a character.
    child<QLineEdit>(w, QStringLiteral("txtName"))->setText(QStringLiteral("aquino"));
    w.cmdFind_Click();
    QCOMPARE(grid->rowCount(), 1);
    child<QLineEdit>(w, QStringLiteral("txtName"))->setText(QStringLiteral("O'BRIEN"));
    w.cmdFind_Click();
    QCOMPARE(grid->rowCount(), 0);
    QVERIFY(!grid->isEnabled());
    QVERIFY(texts().isEmpty());
}

void TestWardWindows::findAsksBeforeLoadingAll()
{
    G().gAutoLoadPendingRequest = false;
    frmNursingRequest w;
    w.Form_Load();
    QCOMPARE(w.grid()->rowCount(), 0);
    m_db->recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::No); });
    w.cmdFind_Click();
    QCOMPARE(texts(), QStringList { QStringLiteral("You want to load all pending requests?") });
    QCOMPARE(w.grid()->rowCount(), 0);
    m_db->recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::Yes); });
    w.cmdFind_Click();
    QCOMPARE(w.grid()->rowCount(), 4);
}

// The first batch at once, the next as the user scrolls to the list's end, every line for a sort.
void TestWardWindows::inboxReadsInBatches()
{
    // After the four waiting lines, 450 more of the confined patient, each a minute later.
    const QDateTime later = c().serverNow().addDays(1);
    Transaction t(c());
    for (int i = 0; i < 450; ++i)
        c().execute(
            QStringLiteral("INSERT INTO STATION.tbNurseCommunicationFile (IdNum, RevenueID, RequestDate, "
                           "HospNum, ItemID, StationID, PatientType) SELECT IdNum, RevenueID, ?, HospNum, "
                           "ItemID, StationID, PatientType FROM STATION.tbNurseCommunicationFile WHERE "
                           "IdNum = '240011' AND RequestNum = (SELECT MIN(RequestNum) FROM "
                           "STATION.tbNurseCommunicationFile WHERE IdNum = '240011')"),
            { later.addSecs(60 * i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) });
    t.commit();
    const QString last = later.addSecs(60 * 449).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));

    frmNursingRequest w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.Form_Load();
    QTableWidget *grid = w.grid();
    QCOMPARE(grid->rowCount(), PickList::BatchRows);
    grid->scrollToBottom();
    const int read = 2 * PickList::BatchRows;
    QCOMPARE(grid->rowCount(), read);
    // The lines read later are coloured as the first.
    QCOMPARE(grid->item(read - 1, C::LastName)->background().color(), WardLine::confinedColour());
    QCOMPARE(w.cell(read - 1, C::IdNum), QStringLiteral("240011"));

    w.SortGrid(C::RequestDate);
    QCOMPARE(grid->rowCount(), 454);
    QVERIFY(w.cell(0, C::RequestDate) == last || w.cell(453, C::RequestDate) == last);
    grid->scrollToBottom();
    QCOMPARE(grid->rowCount(), 454);
    QVERIFY(texts().isEmpty());
}

void TestWardWindows::handOverChecksReferenceAndReason()
{
    frmNursingRequest w;
    w.Form_Load();
    const int row = rowOf(w, QStringLiteral("240012"));
    w.grid()->selectRow(row);
    // Nothing shown in the details yet.
    w.cmdProcess_Click();
    QCOMPARE(texts(), QStringList { QStringLiteral("Reference number is missing.") });
    QCOMPARE(m_db->messages().first().icon(), int(Ui::Critical));

    // The credit memo line has no reason: with reasons required, the frame blocks the list.
    G().gRequireNurseReason = true;
    const int memo = row;
    w.grdRequest_Click(memo);
    child<QPushButton>(w, QStringLiteral("cmdProcess"))->setEnabled(true);
    w.cmdProcess_Click();
    QVERIFY(!child<QFrame>(w, QStringLiteral("fraMsg"))->isHidden());
    QVERIFY(!w.grid()->isEnabled());
    QVERIFY(!child<QPushButton>(w, QStringLiteral("cmdCancelRequest"))->isEnabled());
    QVERIFY(m_shownClass.isEmpty());
    w.cmdOK_Click();
    QVERIFY(child<QFrame>(w, QStringLiteral("fraMsg"))->isHidden());
    QVERIFY(w.grid()->isEnabled());
}

// The chest exam saved as the visit's latest request at that amount, and the ward line served.
void TestWardWindows::checkSavedAndServed(
    const QString &idNum, const QString &requestNum, double amount) const
{
    const Rows saved = c().query(QStringLiteral("SELECT ItemID, Amount FROM RADIOLOGY.tbRadiologyRequests "
                                                "WHERE IdNum = ? ORDER BY RequestNum DESC"),
        { idNum });
    QVERIFY(!saved.isEmpty());
    QCOMPARE(saved.text(0, u"ItemID"), QStringLiteral("XR-CHEST-PA"));
    QCOMPARE(saved.value(0, u"Amount").toDouble(), amount);
    QCOMPARE(
        c().scalar(QStringLiteral("SELECT Status FROM STATION.tbNurseCommunicationFile WHERE RequestNum = ?"),
               { requestNum.toLongLong() })
            .toString(),
        QStringLiteral("X"));
}

namespace {

// The one message of a hand-over saved in the charging window: what the save saved.
bool onlyTheSaveSaid(const QStringList &texts)
{
    return texts.size() == 1
        && texts.at(0).startsWith(QLatin1String("The request was saved under charge slip number "));
}
// What a request window showed when it opened, before its Save was clicked.
struct Seen
{
    QStringList header; // the header boxes asked for, in that order
    QStringList open; // those of them still open to the clerk
    QStringList codes; // the exam of each line
    bool stat = false;
    bool saveEnabled = false;
    double price = 0, amount = 0; // of the first line
};

double amountOf(const ChargeGridModel &m, int line, int column)
{
    return m.cell(line, column).remove(QLatin1Char(',')).toDouble();
}

// Hands the inbox's line over to request window W, notes what W shows (the named header boxes,
// its lines, STAT and Save), lets `look` read more, then clicks W's Save.
template <class W>
Seen handOverAndSave(
    frmNursingRequest &inbox, int row, const QStringList &header, const std::function<void(W &)> &look = {})
{
    inbox.grid()->selectRow(row);
    inbox.grdRequest_Click(row);
    Seen seen;
    Ui::setModalResponder([&](QDialog *dialog) {
        auto *w = qobject_cast<W *>(dialog);
        if (!w)
            return int(QDialog::Rejected);
        w->Form_Activate();
        for (const QString &name : header) {
            const QLineEdit *box = child<QLineEdit>(*w, name);
            seen.header << box->text();
            if (box->isEnabled())
                seen.open << name;
        }
        const ChargeGridModel &m = w->entry().model();
        for (int l = 1; l <= m.lineCount(); ++l)
            seen.codes << m.cell(l, OutPatientColumn::Code);
        seen.price = amountOf(m, 1, OutPatientColumn::Price);
        seen.amount = amountOf(m, 1, OutPatientColumn::Amount);
        seen.stat = child<QCheckBox>(*w, QStringLiteral("chkStat"))->isChecked();
        seen.saveEnabled = child<QPushButton>(*w, QStringLiteral("cmdSave"))->isEnabled();
        if (look)
            look(*w);
        child<QPushButton>(*w, QStringLiteral("cmdSave"))->click();
        return w->result();
    });
    inbox.cmdProcess_Click();
    return seen;
}

// The header boxes a hand-over fills and locks: the visit's number box, and the admission date
// in the in-patient window.
QStringList headerBoxes(const QString &visitNumber, bool admissionDate)
{
    QStringList names { QStringLiteral("txtHospNo"), visitNumber, QStringLiteral("txtSname"),
        QStringLiteral("txtFname"), QStringLiteral("txtMname"), QStringLiteral("txtRoomNo") };
    if (admissionDate)
        names << QStringLiteral("txtAdmDate");
    return names << QStringList { QStringLiteral("txtBirth"), QStringLiteral("txtAge"),
        QStringLiteral("txtHouse"), QStringLiteral("txtBarangay"), QStringLiteral("txtTown") };
}

double xrayRate(const SqlConnection &c, const char *rate, const char *exam)
{
    return c
        .scalar(QStringLiteral("SELECT %1 FROM BUILD_FILE.tbCoXRayExam WHERE XRayExamID = ?")
                    .arg(QLatin1String(rate)),
            { QLatin1String(exam) })
        .toDouble();
}
// The pharmacy's order window, or the central supply's.
std::unique_ptr<frmOrderEntry> orderWindow(bool pharmacy)
{
    if (pharmacy)
        return std::make_unique<frmPHEntry>();
    return std::make_unique<frmCSEntry>();
}

} // namespace

void TestWardWindows::useTheExamSearch()
{
    // A weekday morning within regular hours: STAT is the only mark-up.
    SqlConnection::setFixedServerNow(QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
    G().gCodeSearch = std::make_unique<CodeSearch>();
    G().gCodeSearch->setConnection(&m_db->connection());
}

// A confined patient's STAT line from the inbox to a saved charge: the in-patient window opens
// with the line's header locked, the exam priced by the room class with the STAT mark-up, the
// diagnosis and the ward's reason; its save charges the exam and the line leaves the inbox.
void TestWardWindows::inPatientHandOverEndToEnd()
{
    useTheExamSearch();
    const double rate = xrayRate(c(), "RateC", "XR-CHEST-PA");
    frmNursingRequest w;
    const int row = loadAt(w, QStringLiteral("240011"));
    const QString requestNum = w.cell(row, C::RequestNum);
    QStringList more;
    const Seen seen = handOverAndSave<frmInPatient>(
        w, row, headerBoxes(QStringLiteral("txtAdmNo"), true), [&](frmInPatient &in) {
            more = QStringList { child<QLabel>(in, QStringLiteral("lblItemID"))->text(),
                child<QRadioButton>(in, QStringLiteral("optSex0"))->isChecked() ? QStringLiteral("Male")
                                                                                : QStringLiteral("not male"),
                in.text(QStringLiteral("txtDiagnosis")), in.text(QStringLiteral("txtReason")),
                in.RequestingNurse, in.NursingRemarks, in.RoomClassID };
        });
    QVERIFY2(onlyTheSaveSaid(texts()), qPrintable(texts().join(QLatin1Char('|'))));
    QVERIFY(w.isHidden());
    QCOMPARE(G().gRequestDepartment, requestNum.left(2));
    QCOMPARE(seen.header,
        (QStringList { QStringLiteral("0000201"), QStringLiteral("240011"), QStringLiteral("BAUTISTA"),
            QStringLiteral("ROMEO"), QStringLiteral("CRUZ"), QStringLiteral("P-305"),
            WardLine::mdy(w.cell(row, C::AdmDate)), QStringLiteral("02/03/1958"), w.cell(row, C::Age),
            w.cell(row, C::House), w.cell(row, C::Barangay), w.cell(row, C::Town) }));
    QCOMPARE(seen.open, QStringList());
    QCOMPARE(more,
        (QStringList { QStringLiteral("XR-CHEST-PA"), QStringLiteral("Male"), QStringLiteral("PNEUMONIA"),
            QStringLiteral("Rule out pneumonia"), QStringLiteral("NURSE01"),
            QStringLiteral("PORTABLE PLEASE"), QStringLiteral("C") }));
    QVERIFY(seen.stat);
    QVERIFY(seen.saveEnabled);
    QCOMPARE(seen.codes, QStringList { QStringLiteral("XR-CHEST-PA") });
    QCOMPARE(seen.price, rate);
    QCOMPARE(seen.amount, rate * 1.25); // STAT: a quarter of the price on top

    checkSavedAndServed(QStringLiteral("240011"), requestNum, rate * 1.25);
    frmNursingRequest again;
    again.Form_Load();
    QCOMPARE(rowOf(again, QStringLiteral("240011")), -1);
}

// With every waiting line of the admission loaded, the handed exam standing on the second line
// is priced there: the first line keeps its exam, and the save serves both lines.
void TestWardWindows::inPatientHandOverOfALaterLine()
{
    useTheExamSearch();
    G().gProcessRequestByItem = false;
    c().execute(QStringLiteral(
        "INSERT INTO STATION.tbNurseCommunicationFile (IdNum, RevenueID, RequestDate, HospNum, ItemID, "
        "StationID, PatientType, DoctorID, RequestedBy, reason) VALUES ('240011', 'XR', "
        "'2026-12-10 08:00:00', '0000201', 'XR-SKULL-AP', '3W', 'I', 'D0001', 'NURSE01', 'Fall in the "
        "ward')"));
    frmNursingRequest w;
    w.Form_Load();
    int row = -1;
    for (int r = 0; r < w.grid()->rowCount(); ++r)
        if (w.cell(r, C::IdNum) == QLatin1String("240011")
            && w.cell(r, C::ItemID) == QLatin1String("XR-SKULL-AP"))
            row = r;
    QVERIFY(row >= 0);
    QString skullPrice;
    const Seen seen = handOverAndSave<frmInPatient>(w, row, {},
        [&](frmInPatient &in) { skullPrice = in.entry().model().cell(2, OutPatientColumn::Price); });
    QVERIFY2(onlyTheSaveSaid(texts()), qPrintable(texts().join(QLatin1Char('|'))));
    QCOMPARE(seen.codes, (QStringList { QStringLiteral("XR-CHEST-PA"), QStringLiteral("XR-SKULL-AP") }));
    QCOMPARE(skullPrice.toDouble(), xrayRate(c(), "RateC", "XR-SKULL-AP"));
    QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION.tbNurseCommunicationFile "
                                       "WHERE IdNum = '240011' AND Status = 'X'"))
                 .toInt(),
        2);
}

// An out-patient's line from the inbox to a saved charge: the out-patient window opens with the
// line's header locked, "OPD" as room, the age-sex and address joined, the exam with the STAT
// mark-up; its save charges the exam and marks the ward line served.
void TestWardWindows::outPatientHandOverEndToEnd()
{
    SqlConnection::setFixedServerNow(QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
    c().execute(QStringLiteral("UPDATE STATION.tbNurseCommunicationFile SET Stat = 'Y', DoctorID = 'D0001' "
                               "WHERE IdNum = 'O24-0013B'"));
    frmNursingRequest w;
    const int row = loadAt(w, QStringLiteral("O24-0013B"));
    const QString requestNum = w.cell(row, C::RequestNum);
    QStringList more;
    const Seen seen = handOverAndSave<frmOutPatient>(
        w, row, headerBoxes(QStringLiteral("txtOPDNo"), false), [&](frmOutPatient &out) {
            more = QStringList { out.text(QStringLiteral("txtAgeSex")),
                out.text(QStringLiteral("txtAddress")), out.text(QStringLiteral("txtCivil")),
                out.text(QStringLiteral("txtDiagnosis")), out.text(QStringLiteral("txtReason")),
                out.entry().model().cell(1, OutPatientColumn::NurseRequestRef) };
        });
    QVERIFY2(onlyTheSaveSaid(texts()), qPrintable(texts().join(QLatin1Char('|'))));
    QCOMPARE(seen.header,
        (QStringList { QStringLiteral("0000205"), QStringLiteral("O24-0013B"), QStringLiteral("AQUINO"),
            QStringLiteral("BENIGNO"), QStringLiteral("SORIANO"), QStringLiteral("OPD"),
            QStringLiteral("12/01/1972"), w.cell(row, C::Age), QString(), QString(),
            QStringLiteral("Marikina") }));
    QCOMPARE(seen.open, QStringList());
    // No civil status on record: Single, in the box as in the options.
    QCOMPARE(more,
        (QStringList { w.cell(row, C::Age) + QStringLiteral("/Male"), QStringLiteral("  Marikina"),
            QStringLiteral("Single"), QStringLiteral("COUGH"), QStringLiteral("Chronic cough"),
            requestNum }));
    QVERIFY(seen.stat);
    QVERIFY(seen.saveEnabled);
    QCOMPARE(seen.codes, QStringList { QStringLiteral("XR-CHEST-PA") });
    QVERIFY(seen.price > 0);
    QCOMPARE(seen.amount, seen.price * 1.25);
    checkSavedAndServed(QStringLiteral("O24-0013B"), requestNum, seen.price * 1.25);
}

void TestWardWindows::civilStatus_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("inPatient");
    QTest::addColumn<QString>("outPatient"); // "-": the box is left alone
    QTest::newRow("child") << "0"
                           << "Child"
                           << "Child";
    QTest::newRow("divorced") << "5"
                              << "Divorced"
                              << "Divorced";
    QTest::newRow("unknown number") << "7"
                                    << "Single"
                                    << "-";
    QTest::newRow("empty") << ""
                           << "Single"
                           << "Single";
    QTest::newRow("letters") << "X"
                             << "Single"
                             << "Single";
}

void TestWardWindows::civilStatus()
{
    QFETCH(QString, code);
    QFETCH(QString, inPatient);
    QFETCH(QString, outPatient);
    QStringList line(C::Count);
    line[C::IdNum] = QStringLiteral("O24-0013B");
    line[C::Civil] = code;
    line[C::DoctorID] = QStringLiteral("D0001");
    const QVariantMap in = WardLine::inPatientHandOver(line, {}).value(QStringLiteral("Header")).toMap();
    QCOMPARE(in.value(QStringLiteral("txtCivil")).toString(), inPatient);
    const QVariantMap out = WardLine::outPatientHandOver(line).value(QStringLiteral("Header")).toMap();
    QCOMPARE(out.contains(QStringLiteral("txtCivil")) ? out.value(QStringLiteral("txtCivil")).toString()
                                                      : QStringLiteral("-"),
        outPatient);
}

void TestWardWindows::revocationWritesLineAndLogBook()
{
    frmNursingRequest w;
    w.Form_Load();
    const int row = rowOf(w, QStringLiteral("O24-0011B"));
    const QString number = w.cell(row, C::RequestNum);
    w.grid()->selectRow(row);
    w.grdRequest_Click(row);
    m_db->recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::Yes); });
    w.cmdCancelRequest_Click();
    QCOMPARE(texts(),
        (QStringList { QStringLiteral("Do you want to cancel 'SKULL AP/LAT' of patient 'CARMEN VILLANUEVA?'"),
            QStringLiteral("Nurse Request Cancelled.") }));
    QCOMPARE(m_db->messages().first().title, QStringLiteral("Request Form Validation"));
    QCOMPARE(m_db->messages().first().style & 0x300, 256); // No the default
    const Rows line
        = c().query(QStringLiteral("SELECT Status, Revoke_UserID FROM STATION.tbNurseCommunicationFile "
                                   "WHERE RequestNum = ?"),
            { number.toLongLong() });
    QCOMPARE(line.text(0, u"Status"), QStringLiteral("R"));
    QCOMPARE(line.text(0, u"Revoke_UserID"), QStringLiteral("CLERK01"));
    QCOMPARE(c().scalar(QStringLiteral("SELECT ProcessBy FROM STATION.tbNurseLogBook WHERE RequestNum = ?"),
                    { number })
                 .toString(),
        QStringLiteral("CLERK01"));
    // The list reloaded without it.
    QCOMPARE(w.grid()->rowCount(), 3);
    QCOMPARE(rowOf(w, QStringLiteral("O24-0011B")), -1);
}

void TestWardWindows::revocationAnsweredNoChangesNothing()
{
    frmNursingRequest w;
    w.Form_Load();
    const int row = rowOf(w, QStringLiteral("O24-0013B"));
    w.grid()->selectRow(row);
    // Nothing in the details, or no line chosen: refused without asking.
    m_db->recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::Yes); });
    w.cmdCancelRequest_Click();
    w.grid()->clearSelection();
    w.cmdCancelRequest_Click();
    QCOMPARE(texts(), QStringList(2, QStringLiteral("There is no Found Nurse Request/Reference Number.")));
    w.grid()->selectRow(row);
    w.grdRequest_Click(row);
    m_db->recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::No); });
    const qsizetype before = texts().size();
    w.cmdCancelRequest_Click();
    QCOMPARE(texts().size(), before + 1);
    QCOMPARE(
        c().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION.tbNurseCommunicationFile WHERE Status = 'R'"))
            .toInt(),
        0);
    QCOMPARE(w.grid()->rowCount(), 4);
}

void TestWardWindows::printMarksTheFirstLine()
{
    frmNursingRequest w;
    w.Form_Load();
    const int row = rowOf(w, QStringLiteral("O24-0013B"));
    const QString number = w.cell(row, C::RequestNum);
    w.grid()->selectRow(row);
    w.cmdPrint_Click();
    QCOMPARE(texts(), QStringList { QStringLiteral("There is no found Nurse Request/Reference Number.") });
    w.grdRequest_Click(row);
    w.cmdPrint_Click();
    QCOMPARE(
        c().scalar(QStringLiteral("SELECT Status FROM STATION.tbNurseCommunicationFile WHERE RequestNum = ?"),
               { number.toLongLong() })
            .toString(),
        QStringLiteral("P"));
    w.LoadPendingRequests();
    QCOMPARE(w.grid()->item(rowOf(w, QStringLiteral("O24-0013B")), 0)->background().color(),
        WardLine::printedColour());
}

void TestWardWindows::requestFormBySite_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("customisedWins");
    QTest::newRow("ROFA: the shipped form only, its fields by name") << "ROFA"
                                                                     << "RadioConsultation.rpt"
                                                                     << "Request Form " << false;
    QTest::newRow("elsewhere: by position, a customised copy wins") << "BQA"
                                                                    << "RadioConsultationByIdNum.rpt"
                                                                    << "REQUESTFORM" << true;
}

// The request form each site prints: the patient, the exam, the reference and the ward's reason
// under the institution's name; a customised copy replaces the form everywhere but at ROFA.
void TestWardWindows::requestFormBySite()
{
    QFETCH(QString, site);
    QFETCH(QString, form);
    QFETCH(QString, caption);
    QFETCH(bool, customisedWins);
    G().gSiteCode = site;
    G().gCompanyName = QStringLiteral("DEMO GENERAL HOSPITAL");
    G().gCompanyAddress = QStringLiteral("12 Ortigas Avenue, Pasig");
    ReportFixture::installShipped(form);
    frmNursingRequest w;
    w.Form_Load();
    const int row = rowOf(w, QStringLiteral("O24-0011B"));
    const QString requestNum = w.cell(row, C::RequestNum);
    w.grid()->selectRow(row);
    w.grdRequest_Click(row);
    QStringList captions, pages;
    Ui::setModalResponder([&](QDialog *dialog) {
        if (auto *r = qobject_cast<frmReport *>(dialog)) {
            captions << r->windowTitle();
            pages << r->crvReport()->document().pageText(0);
        }
        return int(QDialog::Rejected);
    });
    w.cmdPrint_Click();
    QVERIFY2(texts().isEmpty(), qPrintable(texts().join(QLatin1Char('|'))));
    QCOMPARE(captions, QStringList { caption });
    for (const QString &printed :
        { QStringLiteral("DEMO GENERAL HOSPITAL"), QStringLiteral("12 Ortigas Avenue, Pasig"),
            QStringLiteral("VILLANUEVA, CARMEN LIM"), QStringLiteral("SKULL AP/LAT"), requestNum,
            QStringLiteral("Fall, head injury"), QStringLiteral("O24-0011B") })
        QVERIFY2(pages.first().contains(printed), qPrintable(printed));

    ReportFixture::writeTemplate(QStringLiteral("customised/") + form,
        ReportFixture::simpleTemplate(QStringLiteral("Customised"), QString(),
            QStringLiteral("SELECT 1 AS One"), QStringLiteral("CUSTOMISED COPY")));
    w.cmdPrint_Click();
    QCOMPARE(captions.size(), 2);
    QCOMPARE(pages.last().contains(QStringLiteral("CUSTOMISED COPY")), customisedWins);
}

// The list print shows every waiting line of the department, whatever the search box holds.
void TestWardWindows::pendingListPrintsEveryWaitingLine()
{
    ReportFixture::installShipped(QStringLiteral("PrintAllPending.rpt"));
    c().execute(
        QStringLiteral("INSERT INTO STATION.tbNurseCommunicationFile (IdNum, RevenueID, HospNum, ItemID, "
                       "StationID) VALUES ('O24-0011B', 'US', '0000202', 'US-WHOLE-AB', 'ER')"));
    frmNursingRequest w;
    w.Form_Load();
    child<QLineEdit>(w, QStringLiteral("txtName"))->setText(QStringLiteral("aquino"));
    w.cmdFind_Click();
    QCOMPARE(w.grid()->rowCount(), 1);
    QString page;
    Ui::setModalResponder([&](QDialog *dialog) {
        if (auto *r = qobject_cast<frmReport *>(dialog))
            page = r->crvReport()->document().pageText(0);
        return int(QDialog::Rejected);
    });
    w.cmdPrintPending_Click();
    QVERIFY2(texts().isEmpty(), qPrintable(texts().join(QLatin1Char('|'))));
    for (const QString &name : { QStringLiteral("BAUTISTA"), QStringLiteral("VILLANUEVA"),
             QStringLiteral("AQUINO"), QStringLiteral("MENDOZA"), QStringLiteral("Waiting lines: 4") })
        QVERIFY2(page.contains(name), qPrintable(name));
    QVERIFY(!page.contains(QStringLiteral("US-WHOLE-AB")));
}

void TestWardWindows::outPatientLoadsWardAndScheduledLines()
{
    // One exam when requests are processed item by item; the scheduled exams of a registration.
    G().gProcessRequestByItem = true;
    Rows rows = c().callProc(QStringLiteral("RADIOLOGY..spRadio_NurseRequestByIdNum_AllSecs"),
        { QStringLiteral("240011"), QStringLiteral("0"), QStringLiteral("XR"),
            QStringLiteral("XR-CHEST-PA") });
    QCOMPARE(rows.count(), 1);
    QCOMPARE(rows.text(0, u"LineCode"), QStringLiteral("XR-CHEST-PA"));
    QCOMPARE(rows.text(0, u"LineExam"), QStringLiteral("CHEST PA"));
    QCOMPARE(rows.text(0, u"Stat"), QStringLiteral("Y"));
    QCOMPARE(rows.text(0, u"DoctorID"), QStringLiteral("D0001"));
    rows = c().callProc(QStringLiteral("RADIOLOGY..spRadio_NurseRequestByIdNum_AllSecs"),
        { QStringLiteral("240011"), QStringLiteral("0"), QStringLiteral("XR"),
            QStringLiteral("XR-SKULL-AP") });
    QVERIFY(rows.isEmpty());
    G().gProcessRequestByItem = false;

    c().execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbRadioSchedule (IDNum, RevenueID, ScheduleDate, ItemID, "
                       "DoctorID) VALUES ('O24-0013B', 'XR', '2026-12-14 09:00:00', 'XR-SKULL-AP', "
                       "'D0001')"));
    frmOutPatient out;
    out.SchedRequest = true;
    out.IdNum = QStringLiteral("O24-0013B");
    out.HospNum = QStringLiteral("0000205");
    out.Header = { { QStringLiteral("txtHospNo"), QStringLiteral("0000205") },
        { QStringLiteral("txtOPDNo"), QStringLiteral("O24-0013B") } };
    QVERIFY(out.Form_Load());
    QCOMPARE(out.entry().model().lineCount(), 1);
    QCOMPARE(out.entry().model().cell(1, OutPatientColumn::Code), QStringLiteral("XR-SKULL-AP"));
    QCOMPARE(out.text(QStringLiteral("txtDoctorID")), QStringLiteral("D0001"));
    QVERIFY(!out.grid()->isEnabled());
    // A registration without scheduled exams is told so and cannot save.
    frmOutPatient none;
    none.SchedRequest = true;
    none.IdNum = QStringLiteral("O24-0011B");
    QVERIFY(none.Form_Load());
    QVERIFY(texts().last().startsWith(
        QStringLiteral("There was a problem retrieving request data. "
                       "(RADIOLOGY..spRadio_SchedRequestByIdNum_AllSecs 'O24-0011B','0','XR')")));
}

namespace {
// A confined patient chosen in an order window, and two complete lines typed: medicines, or the
// supplies given.
void pickConfinedAndType(
    frmOrderEntry &w, const QStringList &codes = { QStringLiteral("30001"), QStringLiteral("30002") })
{
    Ui::setModalResponder([](QDialog *) { return int(QDialog::Rejected); });
    w.box("txtPname")->setText(QStringLiteral("240011"));
    w.txtPname_Enter();
    // Each entry replaces what the box shows.
    const auto type = [&w](const QString &text) {
        w.grid().setBoxText(QString());
        w.typeInBox(text);
    };
    for (const QString &code : codes) {
        type(code);
        w.pressKey(OrderGrid::Enter);
        if (w.grid().variant().pharmacy) {
            type(QStringLiteral("tid"));
            w.pressKey(OrderGrid::Enter);
        }
        type(QStringLiteral("2"));
        w.pressKey(OrderGrid::Enter);
        type(QStringLiteral("after meals"));
        w.pressKey(OrderGrid::Enter);
    }
}

// The pharmacy's order window shown for a confined patient, paracetamol typed: the box stands
// over its dosage. Null when it does not.
QLineEdit *openAtTheDosage(frmPHEntry &w)
{
    w.Form_Load();
    w.show();
    if (!QTest::qWaitForWindowActive(&w))
        return nullptr;
    w.box("txtPname")->setText(QStringLiteral("240011"));
    w.txtPname_Enter();
    auto *entry = w.findChild<QLineEdit *>(QStringLiteral("txtEntry"));
    if (!entry->hasFocus())
        return nullptr;
    QTest::keyClicks(entry, QStringLiteral("30001"));
    QTest::keyClick(entry, Qt::Key_Return);
    return w.grid().col() == OrderGrid::Freq ? entry : nullptr;
}

// The same with the dosage "OD": the box stands over the quantity the dosage filled, 1, selected.
// Null when it does not.
QLineEdit *openAtTheDosagesQuantity(frmPHEntry &w)
{
    QLineEdit *entry = openAtTheDosage(w);
    if (!entry)
        return nullptr;
    QTest::keyClicks(entry, QStringLiteral("od"));
    QTest::keyClick(entry, Qt::Key_Return);
    const bool atQuantity = w.grid().col() == OrderGrid::Quantity && entry->text() == QLatin1String("1")
        && entry->selectedText() == QLatin1String("1");
    return atQuantity ? entry : nullptr;
}

// The box left by `way`: "Enter", "Tab", "End", "a click on another cell" (the line's remarks) or
// "a click on another box" (the patient's name).
void leaveOrderBox(frmOrderEntry &w, QLineEdit *entry, const QString &way)
{
    if (way == QLatin1String("Enter") || way == QLatin1String("Tab") || way == QLatin1String("End")) {
        QTest::keyClick(entry,
            way == QLatin1String("Enter")     ? Qt::Key_Return
                : way == QLatin1String("Tab") ? Qt::Key_Tab
                                              : Qt::Key_End);
    } else if (way == QLatin1String("a click on another cell")) {
        auto *view = child<QTableView>(w, QStringLiteral("mshflexEntry"));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
            view->visualRect(view->model()->index(0, OrderGrid::Remarks)).center());
    } else {
        QTest::mouseClick(w.box("txtPname"), Qt::LeftButton);
    }
}

int logBookOrders(const SqlConnection &c)
{
    return c
        .scalar(QStringLiteral("SELECT COUNT(*) FROM STATION.tbNurseLogBook WHERE RevenueID IN ('PH', 'CS')"))
        .toInt();
}
} // namespace

void TestWardWindows::pharmacyOrderSavedToLogBook()
{
    // The admission's attending doctor is named on its lines; the date is kept as every date is.
    c().execute(
        QStringLiteral("UPDATE PATIENT_DATA.tbPatient SET AttendingDR1 = 'D0001' WHERE IDNum = '240011'"));
    SqlConnection::setFixedServerNow(QDateTime(QDate(2026, 12, 16), QTime(19, 45, 39)));
    frmPHEntry w;
    w.Form_Load();
    QVERIFY(!child<QWidget>(w, QStringLiteral("mshflexEntry"))->isEnabled());
    pickConfinedAndType(w);
    QCOMPARE(w.box("txtPname")->text(), QStringLiteral("BAUTISTA, ROMEOCRUZ"));
    QCOMPARE(w.box("txtRoomNo")->text(), QStringLiteral("C"));
    QCOMPARE(w.grid().lineCount(), 3);
    // The type is the accepted patient's, whatever the option says when Save is clicked.
    w.setOutPatient(true);
    w.cmdSave_Click();
    QVERIFY(w.isHidden());
    const Rows rows = c().query(
        QStringLiteral("SELECT HospNum, IdNum, PatientType, ItemID, Amount, Quantity, "
                       "Frequency, RevenueID, RequestDate, DoctorID, UserID, Remarks, Description, "
                       "DepartmentID, RecordStatus FROM STATION.tbNurseLogBook "
                       "WHERE RevenueID = 'PH' ORDER BY ItemID"));
    QCOMPARE(rows.count(), 2);
    QCOMPARE(rows.text(0, u"IdNum"), QStringLiteral("240011"));
    QCOMPARE(rows.text(0, u"PatientType"), QStringLiteral("I"));
    QCOMPARE(rows.text(0, u"ItemID"), QStringLiteral("30001"));
    QCOMPARE(rows.value(0, u"Amount").toDouble(), 5.0);
    QCOMPARE(rows.text(1, u"Description"), QStringLiteral("AMOXICILLIN 500MG CAP"));
    QCOMPARE(rows.text(0, u"Frequency"), QStringLiteral("TID"));
    QCOMPARE(rows.text(0, u"Remarks"), QStringLiteral("AFTER MEALS"));
    QCOMPARE(rows.text(0, u"UserID"), QStringLiteral("CLERK01"));
    QCOMPARE(rows.text(0, u"DepartmentID"), QStringLiteral("XR"));
    for (int r = 0; r < rows.count(); ++r) {
        QCOMPARE(rows.text(r, u"RequestDate"), QStringLiteral("2026-12-16 19:45:39"));
        QCOMPARE(rows.text(r, u"DoctorID"), QStringLiteral("D0001"));
    }
}

void TestWardWindows::orderSaveIsWholeOrNothing()
{
    frmPHEntry w;
    w.Form_Load();
    pickConfinedAndType(w);
    // The server refuses the second line: the first one goes with it.
    int calls = 0;
    ProcRegistry::add(QStringLiteral("STATION..Nurse_AppendNurseLogBook"), 22,
        [&calls](const SqlConnection &c, const QStringList &a) {
            if (++calls == 2)
                throw DbError(QStringLiteral("The log book is full."));
            c.execute(QStringLiteral(
                          "INSERT INTO STATION.tbNurseLogBook (IdNum, ItemID, RevenueID) VALUES (?, ?, ?)"),
                { a.at(1), a.at(3), a.at(7) });
            return Rows();
        });
    w.cmdSave_Click();
    QCOMPARE(calls, 2);
    QCOMPARE(logBookOrders(c()), 0);
    QVERIFY(texts().last().startsWith(QStringLiteral("Error While Saving Pharmacy Requests  ")));
    QVERIFY(texts().last().contains(QStringLiteral("The log book is full.")));
    QCOMPARE(w.grid().lineCount(), 3);
    // Saved again once the server takes the lines.
    HospitalDb::registerProcedures();
    w.cmdSave_Click();
    QCOMPARE(logBookOrders(c()), 2);
}

void TestWardWindows::orderSaveRefusesALineBegunAndIncomplete_data()
{
    QTest::addColumn<QString>("frequency"); // of the dosage typed on the second line; empty: none
    QTest::addColumn<QString>("mend"); // typed where the box went, then Enter
    QTest::addColumn<int>("lacking"); // the column the box went to
    QTest::addColumn<QString>("message");
    const QString gap = QStringLiteral(
        "Nothing has been saved: line 2 (AMOXICILLIN 500MG CAP) has no %1. Type it, or delete the line, then "
        "save again.");
    QTest::newRow("an item without its dosage")
        << ""
        << "tid" << int(OrderGrid::Freq) << gap.arg(QStringLiteral("dosage"));
    QTest::newRow("a dosage whose frequency is no number, so no quantity")
        << "1/2"
        << "2" << int(OrderGrid::Quantity) << gap.arg(QStringLiteral("quantity"));
}

// Save never drops a line begun: one that lacks its dosage or its quantity refuses the save in words
// naming it and what it lacks, nothing is written, and the window stays with every line as typed,
// the box on what is lacking. Once mended, every line is saved.
void TestWardWindows::orderSaveRefusesALineBegunAndIncomplete()
{
    QFETCH(QString, frequency);
    QFETCH(QString, mend);
    QFETCH(int, lacking);
    QFETCH(QString, message);
    if (!frequency.isEmpty())
        c().execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoDosage (DosageCode, DosageName, Frequency) "
                                   "VALUES ('SITE', 'THE SITE''S OWN', ?)"),
            { frequency });
    frmPHEntry w;
    w.Form_Load();
    w.show();
    w.box("txtPname")->setText(QStringLiteral("240011"));
    w.txtPname_Enter();
    const auto enter = [&w](const QString &text) {
        w.grid().setBoxText(QString());
        w.typeInBox(text);
        w.pressKey(OrderGrid::Enter);
    };
    for (const char *text : { "30001", "tid", "2", "after meals", "30002" })
        enter(QLatin1String(text));
    if (!frequency.isEmpty())
        enter(QStringLiteral("site"));
    w.grid().moveTo(1, OrderGrid::Remarks);
    const QList<ChargeLine> typed = w.grid().model().lines();
    QCOMPARE(typed.size(), 2);
    const int told = texts().size();
    w.cmdSave_Click();
    QCOMPARE(texts().mid(told), QStringList { message });
    QCOMPARE(logBookOrders(c()), 0);
    QVERIFY(w.isVisible());
    QCOMPARE(w.grid().model().lines(), typed);
    QCOMPARE(w.grid().row(), 2);
    QCOMPARE(w.grid().col(), lacking);
    enter(mend);
    w.cmdSave_Click();
    QCOMPARE(texts().mid(told), QStringList { message });
    QCOMPARE(logBookOrders(c()), 2);
    QVERIFY(!w.isVisible());
}

void TestWardWindows::orderLineKeptWhenItsItemIsEmptiedOrRefused_data()
{
    QTest::addColumn<QString>("typed"); // over line 1's code, then Enter; empty: the code emptied
    QTest::addColumn<QStringList>("messages"); // the beginning of each, until the save
    // Save clicked, the focus leaving the box for the button first; else pressed through its handler.
    QTest::addColumn<bool>("clicked");
    const QStringList noItem { QStringLiteral("Nothing has been saved: line 1 (PARACETAMOL 500MG TAB) has no "
                                              "item. Type it, or delete the line, then save again.") };
    QTest::newRow("the code emptied, then Save") << "" << noItem << false;
    QTest::newRow("the code emptied, then a click on Save") << "" << noItem << true;
    QTest::newRow("an item already requested, declined")
        << "20002" << QStringList { QStringLiteral(" The Item is already requested at ") } << false;
    QTest::newRow("the item of line 2")
        << "30002" << QStringList { QStringLiteral("Can't Request the Same Medicine!") } << false;
}

// A filled line stays whole when its item is emptied or refused: Save with its code emptied opens
// no list and names the line, nothing written; an item refused leaves the line its own item. Every
// line is saved as it stands once its item is there.
void TestWardWindows::orderLineKeptWhenItsItemIsEmptiedOrRefused()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, messages);
    QFETCH(bool, clicked);
    c().execute(QStringLiteral("INSERT INTO STATION.tbNurseRequestItems (IdNum, ItemID, DepartmentID, "
                               "RequestDate) VALUES ('240011', '20002', 'PH', '2026-12-16 08:00:00')"));
    m_db->recordMessages([](const Ui::MsgBoxCall &m) {
        return m.text.contains(QLatin1String("already requested")) ? int(Ui::Cancel) : int(Ui::OK);
    });
    frmPHEntry w;
    w.Form_Load();
    pickConfinedAndType(w);
    const QList<ChargeLine> typedLines = w.grid().model().lines();
    QStringList shown;
    Ui::setModalResponder([&shown](QDialog *dialog) {
        shown << QString::fromLatin1(dialog->metaObject()->className());
        return int(QDialog::Rejected);
    });
    const int told = texts().size();
    w.grid().moveTo(1, OrderGrid::Code);
    w.grid().setBoxText(QString());
    w.typeInBox(typed);
    if (!typed.isEmpty())
        w.pressKey(OrderGrid::Enter);
    QCOMPARE(w.grid().model().lines(), typedLines);
    if (clicked) {
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *entry = w.findChild<QLineEdit *>(QStringLiteral("txtEntry"));
        entry->setFocus();
        QTRY_VERIFY(entry->hasFocus());
        QTest::mouseClick(child<QPushButton>(w, QStringLiteral("cmdMedOption0")), Qt::LeftButton);
    } else {
        w.cmdSave_Click();
    }
    const QStringList said = texts().mid(told);
    QCOMPARE(said.size(), messages.size());
    for (qsizetype i = 0; i < said.size(); ++i)
        QVERIFY2(said.at(i).startsWith(messages.at(i)), qPrintable(said.at(i)));
    QCOMPARE(shown, QStringList());
    if (typed.isEmpty()) {
        QCOMPARE(logBookOrders(c()), 0);
        QVERIFY(w.result() != QDialog::Accepted);
        QCOMPARE(w.grid().model().lines(), typedLines);
        QCOMPARE(std::pair(w.grid().row(), w.grid().col()), std::pair(1, int(OrderGrid::Code)));
        w.typeInBox(QStringLiteral("30001"));
        w.pressKey(OrderGrid::Enter);
        w.cmdSave_Click();
        QCOMPARE(texts().mid(told), messages);
    }
    const Rows rows = c().query(
        QStringLiteral("SELECT ItemID, Description, Quantity, Amount, Remarks FROM STATION.tbNurseLogBook "
                       "WHERE RevenueID = 'PH' ORDER BY ItemID"));
    QCOMPARE(rows.count(), 2);
    QCOMPARE(rows.text(0, u"ItemID"), QStringLiteral("30001"));
    QCOMPARE(rows.text(0, u"Description"), QStringLiteral("PARACETAMOL 500MG TAB"));
    QCOMPARE(rows.value(0, u"Quantity").toDouble(), 2.0);
    QCOMPARE(rows.value(0, u"Amount").toDouble(), 5.0);
    QCOMPARE(rows.text(0, u"Remarks"), QStringLiteral("AFTER MEALS"));
    QCOMPARE(rows.text(1, u"ItemID"), QStringLiteral("30002"));
}

// The medicine list offers what the code box takes: the pharmacy's items, the inactive one left out.
void TestWardWindows::orderPickListOffersActiveItemsOnly()
{
    G().gListDrugs = std::make_unique<ListDrugs>();
    QVERIFY(G().gListDrugs->InitConnection(&m_db->connection()));
    frmPHEntry w;
    w.Form_Load();
    w.box("txtPname")->setText(QStringLiteral("240011"));
    w.txtPname_Enter();
    QStringList titles, listed;
    Ui::setModalResponder([&titles, &listed](QDialog *dialog) {
        if (auto *list = qobject_cast<frmSearch *>(dialog)) {
            titles << list->SearchCaption;
            const RowsModel *rows = RowsView::model(list->grid());
            for (int r = 0; r < rows->rowCount(); ++r)
                listed << rows->index(r, 1).data().toString();
        }
        return int(QDialog::Rejected);
    });
    w.pressKey(OrderGrid::Enter);
    QCOMPARE(titles, QStringList { QStringLiteral("List Of Medicines") });
    QVERIFY2(listed.contains(QStringLiteral("30001")) && listed.contains(QStringLiteral("30002")),
        qPrintable(listed.join(QLatin1Char(','))));
    QVERIFY2(!listed.contains(QStringLiteral("30003")), qPrintable(listed.join(QLatin1Char(','))));
    QCOMPARE(w.grid().cell(1, OrderGrid::Code), QString());
}

void TestWardWindows::orderCodeEmptiedAndLeft_data()
{
    QTest::addColumn<bool>("pharmacy");
    QTest::addColumn<QString>("way");
    // In the list: empty, closed without a choice; "=" the item it stands on; else the item
    // searched for and picked.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("item"); // line 1's afterwards
    QTest::addColumn<QString>("message"); // told, if anything
    for (const bool pharmacy : { true, false }) {
        const char *window = pharmacy ? "pharmacy" : "supply room";
        const QString own = pharmacy ? QStringLiteral("30001") : QStringLiteral("10001");
        const QString lineTwos = pharmacy ? QStringLiteral("30002") : QStringLiteral("10002");
        const QString another = pharmacy ? QStringLiteral("20003") : QStringLiteral("10006");
        const QString duplicate = pharmacy ? QStringLiteral("Can't Request the Same Medicine!")
                                           : QStringLiteral("Can't Request the Same Supply!");
        for (const char *way : { "Tab", "Enter", "a click on line 2" }) {
            QTest::addRow("%s, left by %s, the list closed", window, way)
                << pharmacy << way << "" << own << "";
            QTest::addRow("%s, left by %s, the item the list stands on", window, way)
                << pharmacy << way << "=" << own << "";
            QTest::addRow("%s, left by %s, another item", window, way)
                << pharmacy << way << another << another << "";
            QTest::addRow("%s, left by %s, line 2's item", window, way)
                << pharmacy << way << lineTwos << own << duplicate;
        }
        QTest::addRow("%s, Save", window)
            << pharmacy << "Save"
            << "" << own
            << QStringLiteral("Nothing has been saved: line 1 (%1) has no item. Type it, or delete the line, "
                              "then save again.")
                   .arg(pharmacy ? QStringLiteral("PARACETAMOL 500MG TAB") : QStringLiteral("SYRINGE 10CC"));
    }
}

// A filled line's code emptied and left never offers nor takes another line's item: Tab, Enter and
// a click on another line open the item list on the line's own item, whose choice goes to that
// line and whose closing leaves the line its item; Save opens no list and names the line. Each
// line is then saved with its own item.
void TestWardWindows::orderCodeEmptiedAndLeft()
{
    QFETCH(bool, pharmacy);
    QFETCH(QString, way);
    QFETCH(QString, answer);
    QFETCH(QString, item);
    QFETCH(QString, message);
    G().gListDrugs = std::make_unique<ListDrugs>();
    QVERIFY(G().gListDrugs->InitConnection(&m_db->connection()));
    std::unique_ptr<frmOrderEntry> w = orderWindow(pharmacy);
    w->Form_Load();
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    const QStringList codes = pharmacy ? QStringList { QStringLiteral("30001"), QStringLiteral("30002") }
                                       : QStringList { QStringLiteral("10001"), QStringLiteral("10002") };
    pickConfinedAndType(*w, codes);
    const QList<ChargeLine> typed = w->grid().model().lines();
    QCOMPARE(typed.size(), 3);
    auto *view = child<QTableView>(*w, QStringLiteral("mshflexEntry"));
    auto *entry = child<QLineEdit>(*w, QStringLiteral("txtEntry"));
    const auto clickCode = [view](int line) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
            view->visualRect(view->model()->index(line - 1, OrderGrid::Code)).center());
    };
    clickCode(1);
    QTRY_VERIFY(entry->hasFocus());
    QCOMPARE(entry->text(), codes.first());
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Backspace);
    QCOMPARE(w->grid().boxText(), QString());

    QStringList opened; // each list's search text, then the item it stands on
    Ui::setModalResponder([&opened, &answer](QDialog *dialog) {
        auto *list = qobject_cast<frmSearch *>(dialog);
        if (!list)
            return int(QDialog::Rejected);
        const RowsModel *rows = RowsView::model(list->grid());
        const int at = RowsView::currentRow(list->grid());
        opened << list->Criteria + QLatin1String(" on ")
                + (at < 0 ? QString() : rows->index(at, 1).data().toString());
        if (answer.isEmpty()) {
            list->reject();
            return list->result();
        }
        if (answer != QLatin1String("=")) {
            list->Criteria = answer;
            list->LoadList();
            for (int r = 0; r < rows->rowCount(); ++r) {
                if (rows->index(r, 1).data().toString() == answer)
                    RowsView::setCurrentRow(list->grid(), r);
            }
        }
        list->cmdSelect_Click();
        return list->result();
    });
    const int told = texts().size();
    if (way == QLatin1String("Tab"))
        QTest::keyClick(entry, Qt::Key_Tab);
    else if (way == QLatin1String("Enter"))
        QTest::keyClick(entry, Qt::Key_Return);
    else if (way == QLatin1String("a click on line 2"))
        clickCode(2);
    else
        QTest::mouseClick(child<QPushButton>(*w, QStringLiteral("cmdMedOption0")), Qt::LeftButton);
    const bool save = way == QLatin1String("Save");
    QCOMPARE(
        opened, save ? QStringList() : QStringList { codes.first() + QLatin1String(" on ") + codes.first() });
    QCOMPARE(texts().mid(told), message.isEmpty() ? QStringList() : QStringList { message });
    QCOMPARE(w->grid().cell(1, OrderGrid::Code), item);
    QCOMPARE(w->grid().model().lines().at(1), typed.at(1));
    if (item == codes.first())
        QCOMPARE(w->grid().model().lines().at(0), typed.at(0));
    else
        QCOMPARE(w->grid().cell(1, OrderGrid::Quantity), QStringLiteral("2"));
    // Where the box went: a click takes it to line 2; Enter moves on from an item taken, else
    // the box stays on the line's code, showing it; Save names the line, its code still emptied.
    const bool taken = item != codes.first() || answer == QLatin1String("=");
    const int next = pharmacy ? OrderGrid::Freq : OrderGrid::Quantity;
    if (way == QLatin1String("a click on line 2")) {
        QCOMPARE(std::pair(w->grid().row(), w->grid().col()), std::pair(2, int(OrderGrid::Code)));
    } else if (way == QLatin1String("Enter")) {
        QCOMPARE(
            std::pair(w->grid().row(), w->grid().col()), std::pair(1, taken ? next : int(OrderGrid::Code)));
        if (!taken)
            QCOMPARE(entry->text(), codes.first());
    } else if (save) {
        QCOMPARE(logBookOrders(c()), 0);
        QVERIFY(w->isVisible());
        QCOMPARE(std::pair(w->grid().row(), w->grid().col()), std::pair(1, int(OrderGrid::Code)));
        QCOMPARE(entry->text(), QString());
        // Escape gives the box back the line's code.
        QTRY_VERIFY(entry->hasFocus());
        QTest::keyClick(entry, Qt::Key_Escape);
        QCOMPARE(entry->text(), codes.first());
    }
    w->cmdSave_Click();
    QCOMPARE(texts().mid(told), message.isEmpty() ? QStringList() : QStringList { message });
    QStringList saved { item, codes.at(1) };
    saved.sort();
    const Rows rows
        = c().query(QStringLiteral("SELECT ItemID FROM STATION.tbNurseLogBook WHERE RevenueID = ? "
                                   "ORDER BY ItemID"),
            { pharmacy ? QStringLiteral("PH") : QStringLiteral("CS") });
    QStringList written;
    for (int r = 0; r < rows.count(); ++r)
        written << rows.text(r, u"ItemID");
    QCOMPARE(written, saved);
}

void TestWardWindows::orderAmountRoundedToTheCent_data()
{
    QTest::addColumn<double>("price");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<double>("amount"); // rounded half away from zero, as every amount is
    QTest::newRow(".05 x 12.34") << 12.34 << ".05" << 0.62;
    QTest::newRow(".05 x 12.35") << 12.35 << ".05" << 0.62;
    QTest::newRow("2.5 x 12.34") << 12.34 << "2.5" << 30.85;
    QTest::newRow("2.5 x 12.35") << 12.35 << "2.5" << 30.88;
    QTest::newRow("9.9 x 12.34") << 12.34 << "9.9" << 122.17;
    QTest::newRow("9.9 x 12.35") << 12.35 << "9.9" << 122.27;
}

// An order's amount is money: the log book gets it to the cent.
void TestWardWindows::orderAmountRoundedToTheCent()
{
    QFETCH(double, price);
    QFETCH(QString, quantity);
    QFETCH(double, amount);
    c().execute(QStringLiteral("UPDATE INVENTORY.tbInvMaster SET SellingPrice = ? WHERE ItemID = '30001'"),
        { price });
    frmPHEntry w;
    QLineEdit *entry = openAtTheDosagesQuantity(w);
    QVERIFY(entry);
    QTest::keyClicks(entry, quantity);
    QTest::keyClick(entry, Qt::Key_Return);
    const int told = texts().size();
    w.cmdSave_Click();
    QCOMPARE(texts().mid(told), QStringList());
    const Rows rows = c().query(QStringLiteral(
        "SELECT Quantity, Amount FROM STATION.tbNurseLogBook WHERE RevenueID = 'PH' AND ItemID = '30001'"));
    QCOMPARE(rows.count(), 1);
    QCOMPARE(rows.text(0, u"Quantity"), quantity);
    QCOMPARE(rows.value(0, u"Amount").toDouble(), amount);
}

void TestWardWindows::orderAmountFollowsTheLastCellTyped_data()
{
    QTest::addColumn<bool>("pharmacy");
    QTest::addColumn<QStringList>("typed"); // "COLUMN=TEXT", each entered on line 1 in turn
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<double>("amount"); // the quantity times the item's unit price
    QTest::newRow("an item retyped after its dosage: 3 x 620")
        << true << QStringList { "Code=30001", "Freq=tid", "Code=20002" } << "20002"
        << "3" << 1860.0;
    QTest::newRow("a quantity retyped after the item: 5 x 48")
        << true << QStringList { "Code=30001", "Freq=tid", "Code=20003", "Quantity=5" } << "20003"
        << "5" << 240.0;
    QTest::newRow("a dosage chosen after a quantity: 2 x 620")
        << true << QStringList { "Code=20002", "Freq=tid", "Quantity=5", "Freq=bid" } << "20002"
        << "2" << 1240.0;
    QTest::newRow("a supply retyped after its quantity: 2 x 6")
        << false << QStringList { "Code=10001", "Quantity=2", "Code=10006" } << "10006"
        << "2" << 12.0;
}

// A line's amount is its quantity times its item's unit price to the cent, whichever of its cells
// was typed last, and the log book gets what the line holds.
void TestWardWindows::orderAmountFollowsTheLastCellTyped()
{
    QFETCH(bool, pharmacy);
    QFETCH(QStringList, typed);
    QFETCH(QString, item);
    QFETCH(QString, quantity);
    QFETCH(double, amount);
    static const QHash<QString, int> columns { { QStringLiteral("Code"), OrderGrid::Code },
        { QStringLiteral("Freq"), OrderGrid::Freq }, { QStringLiteral("Quantity"), OrderGrid::Quantity } };
    std::unique_ptr<frmOrderEntry> w = orderWindow(pharmacy);
    w->Form_Load();
    w->box("txtPname")->setText(QStringLiteral("240011"));
    w->txtPname_Enter();
    auto *view = child<QTableView>(*w, QStringLiteral("mshflexEntry"));
    for (const QString &entry : typed) {
        // A click on the cell: the box moves over it.
        emit view->clicked(view->model()->index(0, columns.value(entry.section(QLatin1Char('='), 0, 0))));
        w->grid().setBoxText(QString());
        w->typeInBox(entry.section(QLatin1Char('='), 1));
        w->pressKey(OrderGrid::Enter);
    }
    QCOMPARE(w->grid().cell(1, OrderGrid::Amount), Vb::FormatMoney(amount));
    const int told = texts().size();
    w->cmdSave_Click();
    QCOMPARE(texts().mid(told), QStringList());
    const Rows rows = c().query(
        QStringLiteral("SELECT ItemID, Quantity, Amount FROM STATION.tbNurseLogBook WHERE RevenueID = ?"),
        { pharmacy ? QStringLiteral("PH") : QStringLiteral("CS") });
    QCOMPARE(rows.count(), 1);
    QCOMPARE(rows.text(0, u"ItemID"), item);
    QCOMPARE(rows.value(0, u"Quantity").toDouble(), quantity.toDouble());
    QCOMPARE(rows.value(0, u"Amount").toDouble(), amount);
}

void TestWardWindows::orderTypedWithoutEnterEnteredBySave_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: saved
    QTest::newRow("a quantity") << "5"
                                << "";
    QTest::newRow("a quantity of none") << "0"
                                        << "Quantity should be greater than zero!";
}

// A quantity typed into the order box and saved without Enter is entered as Enter enters it: one
// refused is refused in words and nothing is written; one taken is the quantity written, with its
// amount.
void TestWardWindows::orderTypedWithoutEnterEnteredBySave()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    frmPHEntry w;
    w.Form_Load();
    pickConfinedAndType(w);
    const double unit = Vb::Val(w.grid().cell(1, OrderGrid::UnitPrice));
    w.grid().moveTo(1, OrderGrid::Quantity);
    w.grid().setBoxText(QString());
    w.typeInBox(typed);
    const int told = texts().size();
    w.cmdSave_Click();
    if (!message.isEmpty()) {
        QCOMPARE(texts().mid(told), QStringList { message });
        QCOMPARE(logBookOrders(c()), 0);
        QVERIFY(!w.isHidden() || w.result() != QDialog::Accepted);
        QCOMPARE(w.grid().cell(1, OrderGrid::Quantity), QStringLiteral("2"));
        return;
    }
    QCOMPARE(texts().mid(told), QStringList());
    const Rows rows = c().query(QStringLiteral(
        "SELECT Quantity, Amount FROM STATION.tbNurseLogBook WHERE RevenueID = 'PH' AND ItemID = '30001'"));
    QCOMPARE(rows.count(), 1);
    QCOMPARE(rows.value(0, u"Quantity").toDouble(), typed.toDouble());
    QCOMPARE(rows.value(0, u"Amount").toDouble(), typed.toDouble() * unit);
}

void TestWardWindows::quantityTypedOverTheDosagesOne_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("saved");
    for (const auto &[way, saved] : { std::pair { "Enter", 2 }, std::pair { "Tab", 2 },
             std::pair { "a click on another cell", 2 }, std::pair { "a click on another box", 2 },
             std::pair { "Save", 2 }, std::pair { "Up on the first line", 2 }, std::pair { "Down", 2 },
             std::pair { "Home", 2 }, std::pair { "End", 2 }, std::pair { "Left", 2 },
             std::pair { "Right", 2 }, std::pair { "Esc", 1 } })
        QTest::newRow(way) << way << saved;
}

// The dosage "OD" fills the quantity with 1, selected as the box opens over it: a 2 typed replaces
// it, and is what the log book gets however the box is left (but by Escape, which gives the box
// back its 1). Left and Right move the box's caret and leave its 2 to be entered.
void TestWardWindows::quantityTypedOverTheDosagesOne()
{
    QFETCH(QString, way);
    QFETCH(int, saved);
    static const QHash<QString, Qt::Key> arrowKeys { { QStringLiteral("Up on the first line"), Qt::Key_Up },
        { QStringLiteral("Down"), Qt::Key_Down }, { QStringLiteral("Home"), Qt::Key_Home },
        { QStringLiteral("End"), Qt::Key_End }, { QStringLiteral("Left"), Qt::Key_Left },
        { QStringLiteral("Right"), Qt::Key_Right } };
    frmPHEntry w;
    QLineEdit *entry = openAtTheDosagesQuantity(w);
    QVERIFY(entry);
    QTest::keyClicks(entry, QStringLiteral("2"));
    QCOMPARE(entry->text(), QStringLiteral("2"));
    const int told = texts().size();
    if (way == QLatin1String("Enter")) {
        QTest::keyClick(entry, Qt::Key_Return);
    } else if (way == QLatin1String("Tab")) {
        QTest::keyClick(entry, Qt::Key_Tab);
        QVERIFY(!entry->hasFocus());
    } else if (way == QLatin1String("a click on another cell")) {
        auto *view = child<QTableView>(w, QStringLiteral("mshflexEntry"));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
            view->visualRect(view->model()->index(0, OrderGrid::Remarks)).center());
    } else if (way == QLatin1String("a click on another box")) {
        QTest::mouseClick(w.box("txtPname"), Qt::LeftButton);
    } else if (way == QLatin1String("Esc")) {
        QTest::keyClick(entry, Qt::Key_Escape);
        QVERIFY(w.isVisible()); // the first Escape gives the box back its 1
    } else if (const auto key = arrowKeys.find(way); key != arrowKeys.end()) {
        if (way == QLatin1String("Right"))
            entry->setCursorPosition(0);
        QTest::keyClick(entry, key.value());
    }
    const bool stillInTheBox
        = way == QLatin1String("Save") || way == QLatin1String("Left") || way == QLatin1String("Right");
    QCOMPARE(
        w.grid().cell(1, OrderGrid::Quantity), stillInTheBox ? QStringLiteral("1") : QString::number(saved));
    if (way == QLatin1String("Left") || way == QLatin1String("Right")) {
        QCOMPARE(entry->text(), QStringLiteral("2"));
        QCOMPARE(entry->cursorPosition(), way == QLatin1String("Left") ? 0 : 1);
        QVERIFY(entry->hasFocus());
    }
    const double unit = Vb::Val(w.grid().cell(1, OrderGrid::UnitPrice));
    w.cmdSave_Click();
    QCOMPARE(texts().mid(told), QStringList());
    const Rows rows = c().query(QStringLiteral(
        "SELECT Quantity, Amount FROM STATION.tbNurseLogBook WHERE RevenueID = 'PH' AND ItemID = '30001'"));
    QCOMPARE(rows.count(), 1);
    QCOMPARE(rows.value(0, u"Quantity").toInt(), saved);
    QCOMPARE(rows.value(0, u"Amount").toDouble(), saved * unit);
}

void TestWardWindows::orderBoxKeysAndQuantities_data()
{
    QTest::addColumn<QStringList>("keys"); // "L" Left, "R" Right, "paste:TEXT", else typed
    QTest::addColumn<QString>("box"); // the box's text after the keys
    QTest::addColumn<QString>("stored"); // the quantity written; empty: refused in words, nothing written
    QTest::newRow("27, Left, Left, 9") << QStringList { "27", "L", "L", "9" } << "927"
                                       << "927";
    QTest::newRow("27, Left, 9") << QStringList { "27", "L", "9" } << "297"
                                 << "297";
    QTest::newRow("27, Left, Left, Left, Right, 9") << QStringList { "27", "L", "L", "L", "R", "9" } << "297"
                                                    << "297";
    QTest::newRow("2") << QStringList { "2" } << "2"
                       << "2";
    QTest::newRow("2.0 as typed") << QStringList { "2.0" } << "2.0"
                                  << "2.0";
    QTest::newRow("2.5 typed") << QStringList { "2.5" } << "2.5"
                               << "2.5";
    QTest::newRow("1/2 typed") << QStringList { "1/2" } << "1/2"
                               << "";
    QTest::newRow("1e3 pasted") << QStringList { "paste:1e3" } << "1e3"
                                << "";
    QTest::newRow("2,5 typed: the comma stays, refused") << QStringList { "2,5" } << "2,5"
                                                         << "";
}

// The order box over the quantity moves its caret as a text box does, and takes a number, decimals
// too: what is written is the quantity as typed, the line priced by it; any other text is refused
// in words, at Enter and again at Save, and nothing is written.
void TestWardWindows::orderBoxKeysAndQuantities()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, box);
    QFETCH(QString, stored);
    frmPHEntry w;
    QLineEdit *entry = openAtTheDosagesQuantity(w);
    QVERIFY(entry);
    for (const QString &key : keys) {
        if (key == QLatin1String("L") || key == QLatin1String("R")) {
            QTest::keyClick(entry, key == QLatin1String("L") ? Qt::Key_Left : Qt::Key_Right);
        } else if (key.startsWith(QLatin1String("paste:"))) {
            QGuiApplication::clipboard()->setText(key.mid(6));
            entry->paste();
        } else {
            QTest::keyClicks(entry, key);
        }
    }
    QCOMPARE(entry->text(), box);
    const QString refusal = OrderGrid::notAQuantityText(QStringLiteral("PARACETAMOL 500MG TAB"), box);
    const int told = texts().size();
    QTest::keyClick(entry, Qt::Key_Return);
    QCOMPARE(texts().mid(told), stored.isEmpty() ? QStringList { refusal } : QStringList());
    QCOMPARE(w.grid().cell(1, OrderGrid::Quantity), stored.isEmpty() ? QStringLiteral("1") : stored);
    const double unit = Vb::Val(w.grid().cell(1, OrderGrid::UnitPrice));
    w.cmdSave_Click();
    const Rows rows = c().query(QStringLiteral(
        "SELECT Quantity, Amount FROM STATION.tbNurseLogBook WHERE RevenueID = 'PH' AND ItemID = '30001'"));
    if (stored.isEmpty()) {
        QCOMPARE(texts().mid(told), (QStringList { refusal, refusal }));
        QCOMPARE(rows.count(), 0);
        return;
    }
    QCOMPARE(rows.count(), 1);
    QCOMPARE(rows.text(0, u"Quantity"), stored);
    QCOMPARE(rows.value(0, u"Amount").toDouble(), stored.toDouble() * unit);
}

void TestWardWindows::orderQuantityLeftEveryWay_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("typed"); // into the quantity box over the dosage's 1
    QTest::addColumn<QString>("dosage"); // else a dosage of this frequency typed, the box left from it
    QTest::addColumn<QString>("quantity"); // the line's after the leave; empty: none
    QTest::addColumn<bool>("refused");
    for (const char *way : { "Enter", "Tab", "End", "a click on another cell", "a click on another box" }) {
        for (const char *typed : { "2.5", "3.5" })
            QTest::addRow("%s left by %s", typed, way) << way << typed << "" << typed << false;
        for (const char *typed : { "1/2", "1e3" })
            QTest::addRow("%s left by %s", typed, way) << way << typed << ""
                                                       << "1" << true;
        for (const char *frequency : { "0.5", "1/2", "1e3", "99999" })
            QTest::addRow("a dosage of %s left by %s", frequency, way)
                << way << "" << frequency << (QLatin1String(frequency) == QLatin1String("0.5") ? "0.5" : "")
                << false;
    }
}

// However the order box is left, a quantity is taken as Enter takes it: a number, decimals too, is
// stored as typed and the line priced by it; any other text is refused in words, the line as it
// was, the box keeping the text with the focus, so that the next keys mend it. A dosage whose
// frequency is no such number leaves the quantity for the user to type.
void TestWardWindows::orderQuantityLeftEveryWay()
{
    QFETCH(QString, way);
    QFETCH(QString, typed);
    QFETCH(QString, dosage);
    QFETCH(QString, quantity);
    QFETCH(bool, refused);
    c().execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoDosage (DosageCode, DosageName, Frequency) "
                               "VALUES ('SITE', 'THE SITE''S OWN', ?)"),
        { dosage });
    frmPHEntry w;
    QLineEdit *entry = openAtTheDosage(w);
    QVERIFY(entry);
    const double unit = Vb::Val(w.grid().cell(1, OrderGrid::UnitPrice));
    if (dosage.isEmpty()) {
        QTest::keyClicks(entry, QStringLiteral("od"));
        QTest::keyClick(entry, Qt::Key_Return);
        QCOMPARE(entry->selectedText(), QStringLiteral("1"));
        // The box's keys are only digits, "." and "/": other text comes pasted.
        if (typed.contains(QLatin1Char('e'))) {
            QGuiApplication::clipboard()->setText(typed);
            entry->paste();
        } else {
            QTest::keyClicks(entry, typed);
        }
        QCOMPARE(entry->text(), typed);
    } else {
        QTest::keyClicks(entry, QStringLiteral("site"));
    }
    const int told = texts().size();
    leaveOrderBox(w, entry, way);
    const QString refusal = OrderGrid::notAQuantityText(QStringLiteral("PARACETAMOL 500MG TAB"), typed);
    QCOMPARE(texts().mid(told), refused ? QStringList { refusal } : QStringList());
    QCOMPARE(w.grid().cell(1, OrderGrid::Quantity), quantity);
    // Before its quantity a line holds the price its item was entered with.
    QCOMPARE(w.grid().cell(1, OrderGrid::Amount),
        quantity.isEmpty() ? OrderGrid::numberText(unit) : Vb::FormatMoney(quantity.toDouble() * unit));
    QString stored = quantity;
    if (refused) {
        QCOMPARE(w.grid().col(), int(OrderGrid::Quantity));
        QTRY_VERIFY(entry->hasFocus());
        QCOMPARE(entry->text(), typed);
        for (int i = 0; i < typed.size(); ++i)
            QTest::keyClick(entry, Qt::Key_Backspace);
        QTest::keyClicks(entry, QStringLiteral("2"));
        QTest::keyClick(entry, Qt::Key_Return);
        stored = QStringLiteral("2");
    } else if (quantity.isEmpty()) {
        // Typed where the user puts it.
        auto *view = child<QTableView>(w, QStringLiteral("mshflexEntry"));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
            view->visualRect(view->model()->index(0, OrderGrid::Quantity)).center());
        QTRY_VERIFY(entry->hasFocus());
        QTest::keyClicks(entry, QStringLiteral("2"));
        QTest::keyClick(entry, Qt::Key_Return);
        stored = QStringLiteral("2");
    }
    QCOMPARE(w.grid().cell(1, OrderGrid::Quantity), stored);
    w.cmdSave_Click();
    QCOMPARE(texts().mid(told), refused ? QStringList { refusal } : QStringList());
    const Rows rows = c().query(QStringLiteral(
        "SELECT Quantity, Amount FROM STATION.tbNurseLogBook WHERE RevenueID = 'PH' AND ItemID = '30001'"));
    QCOMPARE(rows.count(), 1);
    QCOMPARE(rows.text(0, u"Quantity"), stored);
    QCOMPARE(rows.value(0, u"Amount").toDouble(), stored.toDouble() * unit);
}

void TestWardWindows::orderBoxTakenWhereItStands_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: taken
    for (const auto &[name, key] : { std::pair { "Up", Qt::Key_Up }, std::pair { "Down", Qt::Key_Down } }) {
        QTest::addRow("%s, a quantity", name) << int(key) << "3"
                                              << "";
        QTest::addRow("%s, a quantity of none", name) << int(key) << "0"
                                                      << "Quantity should be greater than zero!";
    }
}

// On the supply room's only line, first and last, Up and Down keep the box where it stands and
// take its typed quantity there as Enter takes it: entered, or refused in words, the box keeping
// the text and the cell empty. Save writes what the line holds.
void TestWardWindows::orderBoxTakenWhereItStands()
{
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    frmCSEntry w;
    w.Form_Load();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    Ui::setModalResponder([](QDialog *) { return int(QDialog::Rejected); });
    w.box("txtPname")->setText(QStringLiteral("240011"));
    w.txtPname_Enter();
    auto *entry = child<QLineEdit>(w, QStringLiteral("txtEntry"));
    QTest::keyClicks(entry, QStringLiteral("10006"));
    QTest::keyClick(entry, Qt::Key_Return);
    QCOMPARE(w.grid().col(), int(OrderGrid::Quantity));
    QCOMPARE(w.grid().lineCount(), 1);
    QTest::keyClicks(entry, typed);
    const int told = texts().size();
    QTest::keyClick(entry, Qt::Key(key));
    QCOMPARE(texts().mid(told), message.isEmpty() ? QStringList() : QStringList { message });
    QCOMPARE(w.grid().row(), 1);
    QCOMPARE(w.grid().col(), int(OrderGrid::Quantity));
    QCOMPARE(w.grid().cell(1, OrderGrid::Quantity), message.isEmpty() ? typed : QString());
    QCOMPARE(entry->text(), typed);
    w.cmdSave_Click();
    const Rows rows = c().query(QStringLiteral(
        "SELECT Quantity, Amount FROM STATION.tbNurseLogBook WHERE RevenueID = 'CS' AND ItemID = '10006'"));
    QCOMPARE(rows.count(), message.isEmpty() ? 1 : 0);
    if (message.isEmpty())
        QCOMPARE(rows.value(0, u"Amount").toDouble(), 3 * 6.0); // the in-patient price of a confined patient
}

void TestWardWindows::supplyRoomRefusesCashBasis()
{
    c().execute(
        QStringLiteral("UPDATE PATIENT_DATA.tbPatient2 SET AskCashbasis = '1' WHERE IDNum = '240011'"));
    frmCSEntry w;
    w.Form_Load();
    QVERIFY(!child<QWidget>(w, QStringLiteral("cmdMedOption0"))->isEnabled());
    Ui::setModalResponder([](QDialog *) { return int(QDialog::Rejected); });
    w.box("txtPname")->setText(QStringLiteral("240011"));
    w.txtPname_Enter();
    QCOMPARE(texts().last(), QStringLiteral("Patient's account has been placed under cash basis."));
    QVERIFY(!child<QWidget>(w, QStringLiteral("cmdMedOption0"))->isEnabled());
    c().execute(
        QStringLiteral("UPDATE PATIENT_DATA.tbPatient2 SET AskCashbasis = NULL WHERE IDNum = '240011'"));
    w.box("txtPname")->setText(QStringLiteral("240011"));
    w.txtPname_Enter();
    QVERIFY(child<QWidget>(w, QStringLiteral("cmdMedOption0"))->isEnabled());
}

void TestWardWindows::orderDeleteAsksAndRenumbers()
{
    frmPHEntry w;
    w.Form_Load();
    pickConfinedAndType(w);
    // The empty last line has nothing to delete.
    w.cmdDelete_Click();
    QCOMPARE(texts().last(), QStringLiteral("Row cannot be deleted because there are no entries yet."));
    w.grid().moveTo(1, OrderGrid::Code);
    m_db->recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::Yes); });
    w.cmdDelete_Click();
    QCOMPARE(texts().last(), QStringLiteral("Are you sure to delete the request?"));
    QCOMPARE(w.grid().lineCount(), 2);
    QCOMPARE(w.grid().cell(1, OrderGrid::Code), QStringLiteral("30002"));
    QCOMPARE(w.grid().cell(1, OrderGrid::Number), QStringLiteral("1"));
    QCOMPARE(w.grid().cell(2, OrderGrid::Number), QStringLiteral("2"));
    // The box stands on the empty entry line, where a code typed begins a new line.
    QCOMPARE(w.grid().row(), 2);
    QCOMPARE(w.grid().col(), int(OrderGrid::Code));
    QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("txtEntry"))->text(), QString());
}

void TestWardWindows::orderCancelAsksBeforeTypedLinesAreLost_data()
{
    QTest::addColumn<bool>("pharmacy");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::newRow("pharmacy, nothing typed: closes unasked") << true << false << int(Ui::No) << true;
    QTest::newRow("pharmacy, lines typed, kept") << true << true << int(Ui::No) << false;
    QTest::newRow("pharmacy, lines typed, abandoned") << true << true << int(Ui::Yes) << true;
    QTest::newRow("central supply, a code typed, kept") << false << true << int(Ui::No) << false;
}

// Cancel and Escape ask, as the charging windows do, before typed order lines are dropped;
// nothing reaches the log book either way.
void TestWardWindows::orderCancelAsksBeforeTypedLinesAreLost()
{
    QFETCH(bool, pharmacy);
    QFETCH(bool, typed);
    QFETCH(int, answer);
    QFETCH(bool, closed);
    std::unique_ptr<frmOrderEntry> w = orderWindow(pharmacy);
    w->Form_Load();
    if (pharmacy && typed) {
        pickConfinedAndType(*w);
    } else {
        Ui::setModalResponder([](QDialog *) { return int(QDialog::Rejected); });
        w->box("txtPname")->setText(QStringLiteral("240011"));
        w->txtPname_Enter();
        if (typed)
            w->typeInBox(QStringLiteral("1"));
    }
    m_db->recordMessages([answer](const Ui::MsgBoxCall &) { return answer; });
    const qsizetype before = texts().size();
    QList<bool> shown;
    for (const auto &cancel : std::initializer_list<std::function<void()>> {
             [&] { w->cmdCancel_Click(); }, [&] { QTest::keyClick(w->box("txtPname"), Qt::Key_Escape); } }) {
        w->show();
        cancel();
        shown << w->isVisible();
    }
    QCOMPARE(shown, QList<bool>(2, !closed));
    QCOMPARE(texts().mid(before), typed ? QStringList(2, Ui::unsavedEntryQuestion()) : QStringList());
    QCOMPARE(logBookOrders(c()), 0);
}

// A quantity the box refuses keeps the box and the focus, but Cancel is still a way out: its click
// asks only whether the typed lines may be lost.
void TestWardWindows::orderCancelReachedPastARefusedQuantity()
{
    frmPHEntry w;
    QLineEdit *entry = openAtTheDosagesQuantity(w);
    QVERIFY(entry);
    QTest::keyClicks(entry, QStringLiteral("1/2"));
    m_db->recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::Yes); });
    const qsizetype before = texts().size();
    QTest::mouseClick(child<QPushButton>(w, QStringLiteral("cmdMedOption1")), Qt::LeftButton);
    QCOMPARE(texts().mid(before), QStringList { Ui::unsavedEntryQuestion() });
    QVERIFY(!w.isVisible());
    QCOMPARE(logBookOrders(c()), 0);
}

QTEST_MAIN(TestWardWindows)
#include "tst_wardwindows.moc"
