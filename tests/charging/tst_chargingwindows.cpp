// What every charging window does through the charging-window core, window by window: the
// question before an entry is abandoned on every way of closing, the revocation of a ward
// request's line by a double-click, the holiday flag of the day, the right asked again at saving,
// and the requesting doctor's pick list.
#include "TestDb.h"

#include "../reports/ReportFixture.h"
#include "ChargeGridWidget.h"
#include "ChargingWindowFixture.h"
#include "ChargingWindows.h"
#include "Components.h"
#include "PreviewClick.h"
#include "RowsModel.h"
#include "UserRights.h"
#include "Vb.h"
#include "frmAssess.h"
#include "frmInPatient.h"
#include "frmOutPatient.h"
#include "frmReport.h"
#include "frmSearch.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

const QString OutPatientQuestion = QStringLiteral("Data is not saved. Abandon current entry?");
const QString AssessmentQuestion = QStringLiteral("Abandon current entry?");
const QString RevokeQuestion = QStringLiteral("Do you want to cancel request?");

// Closes the window the way a user does: its Close or Cancel button, Esc on the window, Esc in
// the last-name box, Esc in the grid's editor, or the close box.
void closeBy(ChargeRequestWindow &w, const QString &way)
{
    if (way == QLatin1String("button")) {
        w.findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
    } else if (way == QLatin1String("Esc")) {
        QTest::keyClick(&w, Qt::Key_Escape);
    } else if (way == QLatin1String("Esc in the last name")) {
        QTest::keyClick(w.box(QStringLiteral("txtSname")), Qt::Key_Escape);
    } else if (way == QLatin1String("Esc in the grid")) {
        auto *grid = w.findChild<ChargeGridWidget *>();
        grid->entry()->show();
        QTest::keyClick(grid->entry(), Qt::Key_Escape);
    } else {
        w.close();
    }
}

} // namespace

class TestChargingWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void closingAsksBeforeAnEntryIsLost_data();
    void closingAsksBeforeAnEntryIsLost();
    void doubleClickRevokesAWardLine_data();
    void doubleClickRevokesAWardLine();
    void holidayFlagOfTheDay_data();
    void holidayFlagOfTheDay();
    void savingAsksForTheRightAgain_data();
    void savingAsksForTheRightAgain();
    void slipPreviewStaysWholeWhenClicked_data();
    void slipPreviewStaysWholeWhenClicked();
    void quantityIsACountTheSaveCanHold_data();
    void quantityIsACountTheSaveCanHold();
    void quantityLeftAnyWayIsSavedAsShown_data();
    void quantityLeftAnyWayIsSavedAsShown();
    void alreadyChargedSaysTheShownDate_data();
    void alreadyChargedSaysTheShownDate();
    void doctorButtonOpensTheDoctorList_data();
    void doctorButtonOpensTheDoctorList();

private:
    const SqlConnection &c() const { return m_fx.db->connection(); }
    // Opens the window by name and hands it to `drive`.
    void open(const QString &window, const std::function<void(ChargeRequestWindow &)> &drive,
        const Windows::Properties &handOver = {})
    {
        m_fx.open<ChargeRequestWindow>(window, drive, handOver);
    }

    // The rows a save writes: requests, charges, assessments and audit rows.
    qint64 rowsWritten() const { return m_fx.rowsWritten(); }

    // The late charge opens the quantity of a line whose price may be edited: the chest X-ray's.
    void openLateChargeQuantity() const
    {
        for (const char *sql : { "UPDATE RADIOLOGY.tbBillExamListing SET FixRate = 'Y', Classification = 'B' "
                                 "WHERE ItemID = 'XR-CHEST-PA'",
                 "UPDATE BUILD_FILE.tbCoXRayExam SET FixRate = 'Y', Classification = 'B' "
                 "WHERE XRayExamID = 'XR-CHEST-PA'" })
            c().execute(QLatin1String(sql));
    }

    ChargingWindowFixture m_fx;
};

void TestChargingWindows::initTestCase()
{
    registerChargingWindows();
    ChargingWindowFixture::registerFakes();
    Windows::add<frmSearch>(QStringLiteral("frmSearch"));
}

void TestChargingWindows::init()
{
    QVERIFY(m_fx.start());
    m_fx.patient = QStringLiteral("O24-0011B");
}

void TestChargingWindows::cleanup()
{
    m_fx.stop();
    G().gHolidayToday = false;
}

void TestChargingWindows::closingAsksBeforeAnEntryIsLost_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("lastName"); // typed before closing ("-": left as the window opened)
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question"); // empty: none is asked
    QTest::addColumn<bool>("closed");

    const int yes = Ui::Yes, no = Ui::No;
    // The out-patient window asks every time, its patient picked when it opened.
    for (const char *way : { "button", "Esc", "close box" })
        QTest::addRow("out-patient, %s, No", way) << "frmOutPatient"
                                                  << "-" << way << no << OutPatientQuestion << false;
    QTest::newRow("out-patient, close box, Yes") << "frmOutPatient"
                                                 << "-"
                                                 << "close box" << yes << OutPatientQuestion << true;
    QTest::newRow("out-patient, Esc in the grid's editor only hides it")
        << "frmOutPatient"
        << "-"
        << "Esc in the grid" << yes << QString() << false;
    // The in-patient window asks while a patient is in it.
    for (const char *way : { "button", "Esc", "close box", "Esc in the last name" })
        QTest::addRow("in-patient with a patient, %s, No", way)
            << "frmInPatient"
            << "SANTOS" << way << no << OutPatientQuestion << false;
    QTest::newRow("in-patient with a patient, Esc, Yes") << "frmInPatient"
                                                         << "SANTOS"
                                                         << "Esc" << yes << OutPatientQuestion << true;
    QTest::newRow("in-patient without a patient, close box") << "frmInPatient"
                                                             << "-"
                                                             << "close box" << no << QString() << true;
    // The assessment asks while a name is in it and nothing was saved.
    for (const char *way : { "button", "Esc", "close box", "Esc in the last name" })
        QTest::addRow("assessment with a name, %s, No", way)
            << "frmAssess"
            << "SANTOS" << way << no << AssessmentQuestion << false;
    QTest::newRow("assessment with a name, close box, Yes")
        << "frmAssess"
        << "SANTOS"
        << "close box" << yes << AssessmentQuestion << true;
    QTest::newRow("assessment without a name, Esc") << "frmAssess"
                                                    << "-"
                                                    << "Esc" << no << QString() << true;
}

void TestChargingWindows::closingAsksBeforeAnEntryIsLost()
{
    QFETCH(QString, window);
    QFETCH(QString, lastName);
    QFETCH(QString, way);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(bool, closed);
    m_fx.db->recordMessages([answer](const Ui::MsgBoxCall &) { return answer; });
    int result = -2;
    QString kept;
    open(window, [&](ChargeRequestWindow &w) {
        if (lastName != QLatin1String("-"))
            w.setText(QStringLiteral("txtSname"), lastName);
        w.setResult(-1);
        closeBy(w, way);
        result = w.result();
        kept = w.text(QStringLiteral("txtSname"));
    });
    QCOMPARE(m_fx.db->messageTexts(), question.isEmpty() ? QStringList() : QStringList { question });
    if (!question.isEmpty())
        QCOMPARE(m_fx.db->messages().at(0).style, int(Ui::Question | Ui::YesNo));
    QCOMPARE(result, closed ? int(QDialog::Rejected) : -1);
    // Kept open, the window keeps what was typed.
    if (!closed && lastName != QLatin1String("-"))
        QCOMPARE(kept, lastName);
}

void TestChargingWindows::doubleClickRevokesAWardLine_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("visit");
    QTest::addColumn<bool>("nursingRequest");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("revoked");

    for (const auto &[window, visit] :
        { std::pair { "frmOutPatient", "O24-0013B" }, { "frmInPatient", "240011" } }) {
        const QString name = QLatin1String(window);
        QTest::addRow("%s, Yes revokes and closes", window)
            << name << visit << true << int(Ui::Yes) << true << true;
        QTest::addRow("%s, No keeps the line", window)
            << name << visit << true << int(Ui::No) << true << false;
        QTest::addRow("%s, not a ward request", window)
            << name << visit << false << int(Ui::Yes) << false << false;
    }
}

// A double-click on the grid of a window holding a ward request asks, and Yes withdraws the
// ward's request of the line's exam and closes the window.
void TestChargingWindows::doubleClickRevokesAWardLine()
{
    QFETCH(QString, window);
    QFETCH(QString, visit);
    QFETCH(bool, nursingRequest);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, revoked);
    m_fx.db->recordMessages(
        [answer](const Ui::MsgBoxCall &call) { return call.text == RevokeQuestion ? answer : int(Ui::OK); });
    Windows::Properties handOver { { QStringLiteral("IdNum"), visit },
        { QStringLiteral("ItemID"), QStringLiteral("XR-CHEST-PA") } };
    if (nursingRequest)
        handOver.insert(QStringLiteral("NursingRequest"), true);
    if (window == QLatin1String("frmOutPatient"))
        handOver.insert(QStringLiteral("Header"), QVariantMap { { QStringLiteral("txtOPDNo"), visit } });
    int result = -2;
    open(
        window,
        [&](ChargeRequestWindow &w) {
            w.setResult(-1);
            // The double-click alone: the line the window made current stays current.
            QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(w.findChild<ChargeGridWidget *>()->grid()->viewport(), &twice);
            result = w.result();
        },
        handOver);
    QCOMPARE(int(m_fx.db->messageTexts().count(RevokeQuestion)), asked ? 1 : 0);
    if (asked) {
        const Ui::MsgBoxCall &call = m_fx.db->messages().last();
        QCOMPARE(call.style, int(Ui::Question | Ui::YesNo));
        QCOMPARE(call.title, QStringLiteral("Warning"));
    }
    QCOMPARE(result, revoked ? int(QDialog::Rejected) : -1);
}

void TestChargingWindows::holidayFlagOfTheDay_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("calendar"); // the holiday calendar lists fixed holidays (none today)
    QTest::addColumn<bool>("ticked");

    QTest::newRow("in-patient, beside a calendar") << "frmInPatient" << true << true;
    QTest::newRow("in-patient, no fixed holidays") << "frmInPatient" << false << false;
    QTest::newRow("out-patient, no fixed holidays") << "frmOutPatient" << false << true;
    QTest::newRow("assessment, no fixed holidays") << "frmAssess" << false << true;
}

// The main window's holiday flag on a weekday: the in-patient window ticks Holiday/Sunday by it
// only where the calendar lists fixed holidays; the other windows by the flag alone.
void TestChargingWindows::holidayFlagOfTheDay()
{
    QFETCH(QString, window);
    QFETCH(bool, calendar);
    QFETCH(bool, ticked);
    if (!calendar)
        c().execute(QStringLiteral("DELETE FROM BUILD_FILE.tbcoHolidays WHERE isFixed = '1'"));
    G().gHolidayToday = true;
    bool holiday = !ticked;
    open(window, [&](ChargeRequestWindow &w) {
        holiday = w.findChild<QCheckBox *>(QStringLiteral("chkHoliday"))->isChecked();
        w.setText(QStringLiteral("txtSname"), QString());
    });
    QCOMPARE(holiday, ticked);
}

void TestChargingWindows::savingAsksForTheRightAgain_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("right");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("held");
    for (const auto &[window, right] :
        { std::pair { "frmOutPatient", 2 }, { "frmInPatient", 3 }, { "frmAssess", 1 } }) {
        const QString name = QLatin1String(window);
        QTest::addRow("%s, withdrawn, Save", window) << name << right << "cmdSave" << false;
        QTest::addRow("%s, withdrawn, Save and print", window) << name << right << "cmdPrint" << false;
        QTest::addRow("%s, held, Save", window) << name << right << "cmdSave" << true;
    }
}

// The right that opened a charging window from the main window is read again when the entry is
// saved: withdrawn by an administrator since the log-in, the save is refused before anything is
// written and the window stays open with the entry; still held, the entry is saved.
void TestChargingWindows::savingAsksForTheRightAgain()
{
    QFETCH(QString, window);
    QFETCH(int, right);
    QFETCH(QString, button);
    QFETCH(bool, held);
    const auto written = [this] { return rowsWritten(); };
    qint64 before = -1;
    int result = -2;
    QString reason;
    m_fx.openReadyToSave(window, [&](ChargeRequestWindow &w) {
        if (!held) {
            c().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = "
                                       "REPLACE(EmployeeRights || '|', ?, '|') WHERE EmployeeID = 'CLERK01'"),
                { QStringLiteral("|%1|").arg(right) });
        }
        before = written();
        m_fx.db->recordMessages();
        w.setResult(-1);
        w.findChild<QPushButton *>(button)->click();
        result = w.result();
        reason = w.text(QStringLiteral("txtReason"));
    });
    if (held) {
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(!m_fx.db->messageTexts().contains(ModFunc::InsufficientRightsText()));
        QVERIFY(written() > before);
        return;
    }
    QCOMPARE(m_fx.db->messageTexts(), QStringList { ModFunc::InsufficientRightsText() });
    QCOMPARE(m_fx.db->messages().at(0).style, int(Ui::Exclamation));
    QCOMPARE(result, -1);
    QCOMPARE(reason, QStringLiteral("Cough"));
    QCOMPARE(written(), before);
}

void TestChargingWindows::slipPreviewStaysWholeWhenClicked_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("out-patient, Save/Print") << "frmOutPatient";
    QTest::newRow("in-patient, Save & Print") << "frmInPatient";
}

// A double-click on the button that saves and shows the charge slip lands its second click on
// the slip's page: the page keeps the whole width of the preview, as before the click.
void TestChargingWindows::slipPreviewStaysWholeWhenClicked()
{
    QFETCH(QString, window);
    ReportFixture::installShipped(QStringLiteral("ChargeSlip_NewFormat.rpt"));
    G().gAutoPrintForms = false;
    G().gOPDRequestForm = false;
    G().gClientForm = false;
    G().gAdmRequestForm = false;
    QList<std::pair<PreviewClick::Widths, PreviewClick::Widths>> clicked; // before, after
    m_fx.answerOther = [&clicked](QDialog &d) {
        if (qobject_cast<frmReport *>(&d)) {
            const PreviewClick::Widths before = PreviewClick::clickPage(&d);
            clicked.append({ before, PreviewClick::widths(&d) });
        }
        return int(QDialog::Accepted);
    };
    m_fx.openReadyToSave(window,
        [](ChargeRequestWindow &w) { w.findChild<QPushButton *>(QStringLiteral("cmdPrint"))->click(); });
    QVERIFY2(!clicked.isEmpty(), qPrintable(m_fx.db->messageTexts().join(QLatin1Char('|'))));
    for (const auto &[before, after] : std::as_const(clicked)) {
        QVERIFY2(before.view >= 300, qPrintable(QString::number(before.view)));
        QCOMPARE(after.view, before.view);
        QCOMPARE(after.page, before.page);
    }
}

QTEST_MAIN(TestChargingWindows)
void TestChargingWindows::doctorButtonOpensTheDoctorList_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("typed"); // the code box's text when "..." is pressed
    QTest::addColumn<QString>("listedBy"); // the doctor list's search text; "-": no list opens
    QTest::addColumn<QString>("pick"); // the code picked in the list; empty: the list is cancelled
    QTest::addColumn<QString>("code"); // the code box afterwards
    QTest::addColumn<QString>("name"); // the name box afterwards; "-": as it was
    QTest::addColumn<QString>("message"); // empty: none
    for (const char *window : { "frmOutPatient", "frmInPatient" }) {
        QTest::addRow("%s, the box's default 0 lists every doctor", window) << window << "0"
                                                                            << ""
                                                                            << "D0101"
                                                                            << "D0101"
                                                                            << "GARCIA, ELENA SY"
                                                                            << "";
        QTest::addRow("%s, an empty box lists every doctor", window) << window << ""
                                                                     << ""
                                                                     << "D0204"
                                                                     << "D0204"
                                                                     << "BAUTISTA, PEDRO ANG"
                                                                     << "";
        QTest::addRow("%s, the list closed unpicked changes nothing", window) << window << "0"
                                                                              << ""
                                                                              << ""
                                                                              << "0"
                                                                              << "-"
                                                                              << "";
        QTest::addRow("%s, the start of a last name lists its doctors", window) << window << "BAUTISTA"
                                                                                << "BAUTISTA"
                                                                                << "D0203"
                                                                                << "D0203"
                                                                                << "BAUTISTA, CORAZON DIAZ"
                                                                                << "";
        QTest::addRow("%s, a doctor's code is taken without a list", window) << window << "D0101"
                                                                             << "-"
                                                                             << ""
                                                                             << "D0101"
                                                                             << "GARCIA, ELENA SY"
                                                                             << "";
        QTest::addRow("%s, a text no doctor answers to is said", window)
            << window << "NOSUCH"
            << "-"
            << ""
            << "NOSUCH"
            << "-"
            << "No doctor's code or last name begins with \"NOSUCH\".";
    }
}

// The "..." beside the requesting doctor opens the doctor list from whatever the code box holds:
// its "0" (no doctor) and an empty box list every doctor, a text lists the doctors it begins, a
// whole code is taken at once; a text that matches no doctor is said in words.
void TestChargingWindows::doctorButtonOpensTheDoctorList()
{
    QFETCH(QString, window);
    QFETCH(QString, typed);
    QFETCH(QString, listedBy);
    QFETCH(QString, pick);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, message);
    // As the session sets the code search up: a text that names no one record offers the list.
    G().gCodeSearch->SearchMode = true;
    QStringList lists; // the search text of each list opened
    int listed = 0;
    m_fx.answerOther = [&](QDialog &d) {
        auto *list = qobject_cast<frmSearch *>(&d);
        if (!list)
            return int(QDialog::Rejected);
        lists << list->Criteria;
        const RowsModel *rows = RowsView::model(list->grid());
        listed = rows->rowCount();
        for (int r = 0; r < rows->rowCount() && !pick.isEmpty(); ++r) {
            if (rows->index(r, 1).data().toString() == pick) {
                RowsView::setCurrentRow(list->grid(), r);
                list->cmdSelect_Click();
            }
        }
        return list->result();
    };
    m_fx.patient = window == u"frmInPatient" ? QStringLiteral("240101") : QStringLiteral("O24-0011B");
    QString before;
    open(window, [&](ChargeRequestWindow &w) {
        if (auto *in = qobject_cast<frmInPatient *>(&w)) {
            in->setText(QStringLiteral("txtSname"), QStringLiteral("ZZZ"));
            in->txtSname_Validate();
        }
        w.setText(QStringLiteral("txtDoctorID"), typed);
        before = w.text(QStringLiteral("txtDoctor"));
        m_fx.db->recordMessages();
        auto *button = w.findChild<QPushButton *>(QStringLiteral("cmdDoctor"));
        QVERIFY(button->isEnabled());
        button->click();
        QCOMPARE(w.text(QStringLiteral("txtDoctorID")), code);
        QCOMPARE(w.text(QStringLiteral("txtDoctor")), name == u"-" ? before : name);
    });
    QCOMPARE(lists, listedBy == u"-" ? QStringList() : QStringList { listedBy });
    if (listedBy.isEmpty())
        QCOMPARE(listed, c().scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbCoDoctor")).toInt());
    QCOMPARE(m_fx.db->messageTexts(), message.isEmpty() ? QStringList() : QStringList { message });
}

#include "tst_chargingwindows.moc"

void TestChargingWindows::quantityIsACountTheSaveCanHold_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("way"); // Enter, Save (without Enter), or left (the editor closed)
    QTest::addColumn<QString>("message"); // empty: saved
    QTest::addColumn<QString>("written"); // what the cell (and a charge saved) holds
    QTest::addColumn<QString>("orNo");
    const QString refused
        = QStringLiteral("The quantity of the exam 'CHEST PA' must be a whole number from 0 to 32767.");
    for (const char *window : { "frmOutPatient", "frmInPatient", "frmAssess" }) {
        for (const char *typed : { "2.5", "100000002", "40000", "10^15" }) {
            for (const char *way : { "Enter", "Save" })
                QTest::addRow("%s, %s, %s", window, typed, way) << window << typed << way << refused << ""
                                                                << "";
        }
        QTest::addRow("%s, 2.5 left in the cell", window) << window << "2.5"
                                                          << "left" << refused << ""
                                                          << "";
        for (const auto &[typed, count] : { std::pair { "3", "3" }, std::pair { "2.0", "2" } }) {
            for (const char *way : { "Enter", "Save" })
                QTest::addRow("%s, %s, %s", window, typed, way)
                    << window << typed << way << "" << count << "";
        }
    }
    // 0 as each window has it, and "-0" as 0: the out-patient and late-charge line of amount 0 is
    // asked for its quantity but under an O.R. number, the in-patient quantity becomes 1, the
    // assessment asks for one.
    for (const char *zero : { "0", "-0" }) {
        QTest::addRow("frmOutPatient, %s", zero) << "frmOutPatient" << zero << "Enter"
                                                 << "Please indicate the quantity for the exam 'CHEST PA'."
                                                 << "0"
                                                 << "";
        QTest::addRow("frmOutPatient, %s under an O.R. number", zero) << "frmOutPatient" << zero << "Enter"
                                                                      << ""
                                                                      << "0"
                                                                      << "OR0099999";
        QTest::addRow("frmReceivableEntry, %s", zero)
            << "frmReceivableEntry" << zero << "Enter"
            << "Please indicate the quantity for the exam 'CHEST PA'."
            << "0"
            << "";
        QTest::addRow("frmInPatient, %s", zero) << "frmInPatient" << zero << "Enter"
                                                << ""
                                                << "1"
                                                << "";
        QTest::addRow("frmAssess, %s", zero) << "frmAssess" << zero << "Enter"
                                             << "Please enter the quantity for the exam CHEST PA."
                                             << "0"
                                             << "";
    }
}

// A quantity is a whole count the save can hold, in every charging window alike: any other is
// refused in words naming the exam at Enter (the cell keeps what it held, the editor stays on
// it) and by a Save that commits it unentered or finds it in a line, and nothing is written; a
// count is written as the count ("2.0" is 2), its amount price x count.
void TestChargingWindows::quantityIsACountTheSaveCanHold()
{
    QFETCH(QString, window);
    QFETCH(QString, typed);
    QFETCH(QString, way);
    QFETCH(QString, message);
    QFETCH(QString, written);
    QFETCH(QString, orNo);
    namespace C = OutPatientColumn;
    // The charge the window writes, by its key.
    const auto table = [](const QString &window) {
        return window == QLatin1String("frmAssess") ? QStringLiteral("tbCashAssessment")
                                                    : QStringLiteral("tbBillCharges");
    };
    const auto key = [](const QString &window) {
        return window == QLatin1String("frmAssess") ? "AssessID" : "ChargeID";
    };
    if (window == QLatin1String("frmReceivableEntry"))
        openLateChargeQuantity();
    qint64 lastKey = 0;
    qint64 before = -1;
    int result = -2;
    int col = -1;
    QString cell, kept;
    double price = 0;
    m_fx.openReadyToSave(window, [&](ChargeRequestWindow &w) {
        if (!orNo.isEmpty())
            w.setText(QStringLiteral("txtORNo"), orNo);
        w.setResult(-1);
        auto *grid = w.findChild<ChargeGridWidget *>();
        ChargeGridEditor &e = grid->editor();
        e.leaveCell();
        e.setCurrent(1, C::Quantity);
        e.enterCell();
        grid->sync();
        QCOMPARE(int(e.companion()), int(ChargeGridEditor::Companion::Editor));
        kept = e.currentText();
        price = e.model().line(1).number(C::Price);
        before = rowsWritten();
        lastKey = c().scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM BILLING.%2")
                                 .arg(QLatin1String(key(window)), table(window)))
                      .toLongLong();
        m_fx.db->recordMessages();
        e.editorChanged(typed);
        if (way == QLatin1String("Enter"))
            e.editorKeyPress(13);
        else if (way == QLatin1String("left"))
            e.leaveCell();
        grid->sync();
        // Enter refused it: the cell holds what it held and the editor stays.
        if (!(way == QLatin1String("Enter") && e.row() == 1 && e.col() == C::Quantity))
            w.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
        cell = e.model().cell(1, C::Quantity);
        result = w.result();
        col = e.col();
    });
    if (message.isEmpty()) {
        // Only the save's own word that it saved.
        QVERIFY2(m_fx.db->messageTexts().size() == 1
                && m_fx.db->messageTexts().at(0).contains(QLatin1String("saved under")),
            qPrintable(m_fx.db->messageTexts().join(u'|')));
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(cell, written);
        const Rows rows = c().query(QStringLiteral("SELECT Quantity, Amount FROM BILLING.%1 WHERE %2 > ?")
                                        .arg(table(window), QLatin1String(key(window))),
            { lastKey });
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.value(0, u"Quantity").toDouble(), written.toDouble());
        QCOMPARE(rows.value(0, u"Amount").toDouble(), price * written.toDouble());
        return;
    }
    QCOMPARE(m_fx.db->messageTexts(), QStringList { message });
    QCOMPARE(result, -1);
    if (window != QLatin1String("frmAssess"))
        QCOMPARE(col, int(C::Quantity));
    // Refused, the cell keeps what it held; a zero entered is held as "0", whatever its sign.
    if (way == QLatin1String("Enter"))
        QCOMPARE(cell, written.isEmpty() ? kept : written);
    QCOMPARE(rowsWritten(), before);
}

void TestChargingWindows::quantityLeftAnyWayIsSavedAsShown_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("quantity"); // shown and saved
    for (const char *window : { "frmOutPatient", "frmInPatient", "frmAssess", "frmReceivableEntry" }) {
        for (const auto &[way, quantity] : { std::pair { "Esc", "1" }, std::pair { "Tab", "3" },
                 std::pair { "a click on another cell", "3" }, std::pair { "a click on another box", "3" } })
            QTest::addRow("%s, %s", window, way) << window << way << quantity;
    }
}

// A quantity typed over the chest X-ray's 1 and left without Enter is saved as the grid shows it,
// in every charging window: Escape gives the cell back its 1, Tab and a click elsewhere take the 3
// through Enter's pricing; the amount and the total shown before Save are the line's price times
// the quantity shown, and Save writes that quantity and that amount.
void TestChargingWindows::quantityLeftAnyWayIsSavedAsShown()
{
    QFETCH(QString, window);
    QFETCH(QString, way);
    QFETCH(QString, quantity);
    namespace C = OutPatientColumn;
    const bool assessment = window == QLatin1String("frmAssess");
    const QString table = assessment ? QStringLiteral("tbCashAssessment") : QStringLiteral("tbBillCharges");
    const QString key = assessment ? QStringLiteral("AssessID") : QStringLiteral("ChargeID");
    if (window == QLatin1String("frmReceivableEntry"))
        openLateChargeQuantity();
    const qint64 lastKey
        = c().scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM BILLING.%2").arg(key, table))
              .toLongLong();
    QString shownQuantity, shownAmount, shownTotal;
    double price = 0;
    m_fx.openReadyToSave(window, [&](ChargeRequestWindow &w) {
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *grid = w.findChild<ChargeGridWidget *>();
        const ChargeGridModel &m = grid->editor().model();
        const auto click = [grid](int column) {
            QTest::mouseClick(grid->grid()->viewport(), Qt::LeftButton, {},
                grid->grid()->visualRect(grid->grid()->model()->index(0, column)).center());
        };
        // The line is priced at its 1 (the assessment prices it only then), and the quantity
        // opened again.
        click(C::Quantity);
        grid->sync();
        QLineEdit *entry = grid->entry();
        QVERIFY(entry->hasFocus());
        QTest::keyClick(entry, Qt::Key_Return);
        click(C::Quantity);
        QVERIFY(entry->hasFocus());
        QCOMPARE(entry->text(), QStringLiteral("1"));
        price = m.line(1).number(C::Price);
        QVERIFY(price > 0);
        m_fx.db->recordMessages();
        QTest::keyClicks(entry, QStringLiteral("3"));
        if (way == QLatin1String("Esc"))
            QTest::keyClick(entry, Qt::Key_Escape);
        else if (way == QLatin1String("Tab"))
            QTest::keyClick(entry, Qt::Key_Tab);
        else if (way == QLatin1String("a click on another cell"))
            click(C::Exam);
        else
            QTest::mouseClick(w.box(QStringLiteral("txtReason")), Qt::LeftButton);
        QVERIFY(!entry->isVisible());
        shownQuantity = m.cell(1, C::Quantity);
        shownAmount = m.cell(1, C::Amount);
        shownTotal = w.text(assessment ? QStringLiteral("txtGross") : QStringLiteral("txtTotal"));
        w.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
        w.setResult(QDialog::Rejected);
    });
    QCOMPARE(shownQuantity, quantity);
    QCOMPARE(shownAmount, Vb::FormatMoney(price * quantity.toInt()));
    QCOMPARE(shownTotal, shownAmount);
    QVERIFY2(m_fx.db->messageTexts().size() == 1 && m_fx.db->messageTexts().at(0).contains(u"saved under"),
        qPrintable(m_fx.db->messageTexts().join(u'|')));
    const Rows rows = c().query(
        QStringLiteral("SELECT Quantity, Amount FROM BILLING.%1 WHERE %2 > ?").arg(table, key), { lastKey });
    QCOMPARE(rows.count(), 1);
    QCOMPARE(rows.value(0, u"Quantity").toInt(), quantity.toInt());
    QCOMPARE(rows.value(0, u"Amount").toDouble(), price * quantity.toInt());
}

void TestChargingWindows::alreadyChargedSaysTheShownDate_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("visit");
    QTest::newRow("out-patient") << "frmOutPatient"
                                 << "O24-0011B";
    QTest::newRow("in-patient") << "frmInPatient"
                                << "240101";
}

// An exam the patient was already charged with is told with the date of that charge in the
// program's date form, never as the engine stores it.
void TestChargingWindows::alreadyChargedSaysTheShownDate()
{
    QFETCH(QString, window);
    QFETCH(QString, visit);
    c().execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyRequests (IdNum, RevenueID, ItemID, TransDate) "
                       "VALUES (?, 'XR', 'XR-CHEST-PA', '2026-12-16 06:16:40')"),
        { visit });
    m_fx.openReadyToSave(window, [](ChargeRequestWindow &) {});
    QVERIFY2(m_fx.db->messageTexts().contains(QStringLiteral(
                 "Patient was already charged with (XR-CHEST-PA) CHEST PA at 12/16/2026 06:16 AM")),
        qPrintable(m_fx.db->messageTexts().join(u'|')));
}
