#include "WindowFixture.h"

#include "AppWindows.h"
#include "ChargeGridModel.h"
#include "ChargeLine.h"
#include "frmMain.h"
#include "frmOutPatient.h"
#include "frmScheduling.h"

#include <QDateEdit>
#include <QPushButton>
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
};

namespace {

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
    c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = '|32' WHERE EmployeeID = "
                       "'CLERK01'"));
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

QTEST_MAIN(TestSchedulingRoad)
#include "tst_schedulingroad.moc"
