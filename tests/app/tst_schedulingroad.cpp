#include "WindowFixture.h"

#include "AppWindows.h"
#include "ChargeGridModel.h"
#include "ChargeLine.h"
#include "Vb.h"
#include "frmInPatient.h"
#include "frmMain.h"
#include "frmOutPatient.h"
#include "frmScheduling.h"

#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimeEdit>

using namespace WindowFixture;

// An exam booked ahead and charged on its day, on the demo database: from the main window's
// scheduling launcher the clerk books a chest X-ray for an out-patient, finds the booking in the
// day's list, and processes it into the out-patient request window, whose save charges it.
class TestSchedulingRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerProgramWindows(); }
    void cleanup()
    {
        Ui::setModalResponder({});
        SqlConnection::setFixedServerNow({});
    }
    void bookingProcessedIntoACharge();
    void bookingProcessedIntoAnInPatientCharge();
};

namespace {

// The clerk may open the scheduling window.
void grantScheduling(const SqlConnection &c)
{
    c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = '|32' WHERE EmployeeID = "
                       "'CLERK01'"));
}

int scheduledRow(frmScheduling &w, const QString &idNum, const QString &code)
{
    QTableWidget *list = w.grdSchedule();
    for (int r = 0; r < list->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << (list->item(r, c) ? list->item(r, c)->text().trimmed() : QString());
        if (cells.contains(idNum) && cells.contains(code))
            return r;
    }
    return -1;
}

} // namespace

void TestSchedulingRoad::bookingProcessedIntoACharge()
{
    // A weekday morning within regular hours: no mark-up of the day or the hour.
    SqlConnection::setFixedServerNow(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
    const QString idNum = QStringLiteral("O24-0013B");
    const QString code = QStringLiteral("XR-CHEST-PA");
    TestDb db;
    const SqlConnection c = db.open();
    grantScheduling(c);
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET HolidayMarkUp = '0' WHERE RevenueID = 'XR'"));
    const auto booked = [&c, &idNum] {
        return c
            .scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadioSchedule WHERE IDNum = ? AND "
                                   "COALESCE(Status, '') = ''"),
                { idNum })
            .toInt();
    };
    const int waitingBefore = booked();

    QStringList passed;
    QStringList charged; // the lines the request window opened with
    int listedAt = -1;
    db.recordMessages();
    db.answerLogIn(QStringLiteral("CLERK01"), [&](QDialog *d) {
        passed << d->objectName();
        if (auto *w = qobject_cast<frmScheduling *>(d)) {
            // The booking: the patient found by the visit's number, the referring doctor, the exam
            // and its time.
            child<QLineEdit>(*w, QStringLiteral("txtIDNum"))->setText(idNum);
            w->cmdFind_Click();
            child<QLineEdit>(*w, QStringLiteral("txtDoctorID"))->setText(QStringLiteral("D0001"));
            child<QLineEdit>(*w, QStringLiteral("txtExamID"))->setText(code);
            w->cmdExam_Click();
            child<QTimeEdit>(*w, QStringLiteral("dtSchedTime"))->setTime(QTime(11, 0));
            w->cmdAddGrid_Click();
            w->cmdSave_Click();
            // Listed for the day, then processed.
            w->dtStart()->setDate(QDate(2026, 12, 10));
            w->cmdGo_Click();
            listedAt = scheduledRow(*w, idNum, code);
            if (listedAt < 0)
                return int(QDialog::Rejected);
            w->grdSchedule_Click(listedAt);
            w->cmdProcess_Click();
            return int(QDialog::Rejected);
        }
        // The exam's code search: the exam typed is the one listed first.
        if (d->objectName() == QLatin1String("frmSearch")) {
            child<QPushButton>(*d, QStringLiteral("cmdSelect"))->click();
            return d->result();
        }
        if (auto *out = qobject_cast<frmOutPatient *>(d)) {
            const ChargeGridModel &m = out->entry().model();
            for (int l = 1; l <= m.lineCount(); ++l)
                if (!m.cell(l, OutPatientColumn::Code).isEmpty())
                    charged << m.cell(l, OutPatientColumn::Code);
            child<QPushButton>(*out, QStringLiteral("cmdSave"))->click();
            return out->result();
        }
        return int(QDialog::Rejected);
    });
    const qint64 before
        = c.scalar(QStringLiteral("SELECT COALESCE(MAX(RequestNum), 0) FROM RADIOLOGY.tbRadiologyRequests"))
              .toLongLong();
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    auto *scheduling = main.findChild<QPushButton *>(QStringLiteral("cmdAppointment"));
    QVERIFY(scheduling->isEnabled());
    scheduling->click();

    QVERIFY(listedAt >= 0);
    QCOMPARE(passed, (QStringList { "frmScheduling", "frmOutPatient" }));
    QCOMPARE(charged, QStringList { code });
    const Rows saved
        = c.query(QStringLiteral("SELECT RefNum, ItemID FROM RADIOLOGY.tbRadiologyRequests WHERE "
                                 "RequestNum > ? AND IdNum = ?"),
            { before, idNum });
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.text(0, u"ItemID"), code);
    const QString slip = saved.text(0, u"RefNum");
    QCOMPARE(db.messageTexts().last(),
        QStringLiteral("The request was saved under charge slip number %1.").arg(slip));
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING.tbBillCharges WHERE RefNum = ?"), { slip })
                 .toInt(),
        1);
    QCOMPARE(auditRows(db, QStringLiteral("SAVE OPD REQUEST; HOSPNUM:0000205; IDNUM:") + idNum), 1);
    // The booking made is charged, and only it: the patient's other bookings still wait.
    QCOMPARE(
        c.scalar(QStringLiteral("SELECT Status FROM RADIOLOGY.tbRadioSchedule WHERE IDNum = ? AND ItemID = ? "
                                "AND UserID = 'CLERK01' ORDER BY SequenceNum DESC LIMIT 1"),
             { idNum, code })
            .toString(),
        QStringLiteral("X"));
    QCOMPARE(booked(), waitingBefore);
}

// An admission's booking processed into the in-patient window. The booking's number is also the
// number of a STAT ward request of another patient. The header shows the patient's sex and civil
// status ticked as written, the line is priced by the room's class without the ward request's
// STAT, and its price, quantity, amount and the total agree with what the save writes.
void TestSchedulingRoad::bookingProcessedIntoAnInPatientCharge()
{
    const QDate day(2026, 12, 10); // a Thursday, within regular hours: no mark-up of the day
    SqlConnection::setFixedServerNow(QDateTime(day, QTime(9, 0)));
    const QString idNum = QStringLiteral("240101"); // BALTAZAR, ROLANDO: male, married, a class B room
    const QString code = QStringLiteral("XR-CHEST-PA");
    TestDb db;
    const SqlConnection c = db.open();
    grantScheduling(c);
    // A STAT ward request of another patient, and the booking under the same number.
    c.execute(QStringLiteral("INSERT INTO STATION.tbNurseCommunicationFile (IdNum, RevenueID, Stat, ItemID) "
                             "VALUES ('240011', 'XR', 'Y', ?)"),
        { code });
    const qint64 number
        = c.scalar(QStringLiteral("SELECT MAX(RequestNum) FROM STATION.tbNurseCommunicationFile"))
              .toLongLong();
    c.execute(QStringLiteral("DELETE FROM RADIOLOGY.tbRadioSchedule WHERE SequenceNum = ?"), { number });
    c.execute(QStringLiteral(
                  "INSERT INTO RADIOLOGY.tbRadioSchedule (SequenceNum, IDNum, RevenueID, ScheduleDate, "
                  "ItemID, DoctorID, HospNum, ScheduleTime, RefNum, UserID, EntryDate) "
                  "VALUES (?, ?, 'XR', ?, ?, 'D0001', '0000301', '10:00:00 AM', 'REFNNUM', 'CLERK01', ?)"),
        { number, idNum, Vb::FormatIso(QDateTime(day, QTime(10, 0))), code,
            Vb::FormatIso(QDateTime(day.addDays(-1), QTime(16, 0))) });
    const double rateB
        = c.scalar(QStringLiteral("SELECT RateB FROM RADIOLOGY.tbBillExamListing WHERE RevenueID = 'XR' AND "
                                  "ItemID = ?"),
               { code })
              .toDouble();

    QStringList header, line;
    QString total;
    db.recordMessages();
    db.answerLogIn(QStringLiteral("CLERK01"), [&](QDialog *d) {
        if (auto *w = qobject_cast<frmScheduling *>(d)) {
            w->dtStart()->setDate(day);
            w->cmdGo_Click();
            const int listedAt = scheduledRow(*w, idNum, code);
            if (listedAt < 0)
                return int(QDialog::Rejected);
            w->grdSchedule_Click(listedAt);
            w->cmdProcess_Click();
            return int(QDialog::Rejected);
        }
        if (auto *in = qobject_cast<frmInPatient *>(d)) {
            for (const char *name : { "optSex0", "optSex1", "optCivil1", "optCivil2" })
                if (child<QRadioButton>(*in, QLatin1String(name))->isChecked())
                    header << QLatin1String(name);
            header << in->text(QStringLiteral("txtGender")) << in->text(QStringLiteral("txtCivil"));
            const ChargeGridModel &m = in->entry().model();
            for (int col : { OutPatientColumn::Code, OutPatientColumn::Price, OutPatientColumn::Quantity,
                     OutPatientColumn::Amount, OutPatientColumn::Stat })
                line << m.cell(1, col);
            total = in->text(QStringLiteral("txtTotal"));
            in->setText(QStringLiteral("txtReason"), QStringLiteral("cough"));
            child<QPushButton>(*in, QStringLiteral("cmdSave"))->click();
            return in->result();
        }
        return int(QDialog::Rejected);
    });
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    main.findChild<QPushButton *>(QStringLiteral("cmdAppointment"))->click();

    QCOMPARE(header, (QStringList { "optSex0", "optCivil2", "Male", "Married" }));
    QCOMPARE(line.value(0), code);
    QCOMPARE(line.value(1).toDouble(), rateB);
    QCOMPARE(line.value(2), QStringLiteral("1"));
    QCOMPARE(line.value(3).toDouble(), rateB);
    QCOMPARE(line.value(4), QStringLiteral("Routine"));
    QCOMPARE(total.toDouble(), rateB);
    const Rows charges
        = c.query(QStringLiteral("SELECT Amount FROM BILLING.tbBillCharges WHERE IdNum = ?"), { idNum });
    QCOMPARE(charges.count(), 1);
    QCOMPARE(charges.value(0, u"Amount").toDouble(), rateB);
}

QTEST_MAIN(TestSchedulingRoad)
#include "tst_schedulingroad.moc"
