/*
 * Builds the bench a charging-window test runs on, drives one window through it and takes it down
 * again. start() freezes the server clock, logs an employee in to a fresh database, points the
 * global searches at it and installs one modal responder for the dialogs that follow.
 * openReadyToSave() goes through open(), which leaves the test's drive in m_window for that
 * responder to call. The clock, the responder and the searches are global, so stop() has to follow
 * start() even when the log-in failed.
 */
#include "ChargingWindowFixture.h"

#include "Components.h"
#include "Globals.h"
#include "LateChargeGate.h"
#include "RadioSearchDb.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "clsRadioSearch.h"
#include "frmAssess.h"
#include "frmFilms.h"
#include "frmInPatient.h"
#include "frmOutPatient.h"
#include "frmReceivableEntry.h"
#include "frmReceivableSearch.h"

#include <QLineEdit>

void ChargingWindowFixture::registerFakes()
{
    Windows::add<FakePatientList>(QStringLiteral("frmPatientListOPD"));
    // The real films dialog under its own name; only its answer is supplied, by the responder in
    // start().
    Windows::add<frmFilms>(QStringLiteral("frmFilms"));
}

bool ChargingWindowFixture::start(const QString &employee)
{
    // A Thursday, 10:00. Set before the database is made, so the log-in already sees the fixed
    // time.
    SqlConnection::setFixedServerNow(QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
    db = std::make_unique<TestDb>();
    m_employee = employee;
    if (!WindowFixture::logIn(*db, employee))
        return false;
    installRadioSearch();
    gSearchFacade().Initialize_Classes();
    Globals &g = G();
    g.gCodeSearch = std::make_unique<CodeSearch>();
    // Both searches are given the address of this connection, so they have to go before `db` does.
    g.gCodeSearch->setConnection(&db->connection());
    g.gDrugSearch = std::make_unique<DrugSearch>();
    if (!g.gDrugSearch->InitConnect(&db->connection()))
        return false;
    // Prices that do not change with the day the test runs on.
    db->connection().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET HolidayMarkUp = '0'"));
    // Reset on each start: a test sets its own values after start(), as earlier ones are lost.
    pick = true;
    patient.clear();
    filmCount = 0;
    otherDialogs.clear();
    answerOther = {};
    m_window = {};
    Ui::setModalResponder([this](QDialog *d) {
        if (auto *list = qobject_cast<FakePatientList *>(d)) {
            list->Valid = pick;
            list->ResultCode = patient;
            return int(pick ? QDialog::Accepted : QDialog::Rejected);
        }
        if (auto *films = qobject_cast<frmFilms *>(d)) {
            films->Film1 = filmCount;
            return int(QDialog::Accepted);
        }
        int result = QDialog::Rejected;
        // m_window answers false for a dialog of another class, which then falls through to the
        // recording below.
        if (m_window && m_window(d, result))
            return result;
        otherDialogs << d->objectName() + QLatin1Char(' ') + d->windowTitle();
        return answerOther ? answerOther(*d) : int(QDialog::Rejected);
    });
    return true;
}

// Clears the responder first, since it captures `this`, and frees the database last, after the
// searches that point at its connection.
void ChargingWindowFixture::stop()
{
    SqlConnection::setFixedServerNow({});
    Ui::setModalResponder({});
    RadioSearching::setFactory({});
    gSearchFacade().Initialize_Classes();
    Globals &g = G();
    g.gCodeSearch.reset();
    g.gDrugSearch.reset();
    g.gUnifiedSections = false;
    g.gImagingReason = false;
    m_window = {};
    answerOther = {};
    db.reset();
}

int ChargingWindowFixture::openReadyToSave(
    const QString &name, const std::function<void(ChargeRequestWindow &)> &drive)
{
    const QString xray = QStringLiteral("XR"), chest = QStringLiteral("XR-CHEST-PA");
    // Set before the window opens, because the responder reads it when the patient list is shown.
    patient = name == u"frmInPatient" ? QStringLiteral("240101") : QStringLiteral("O24-0011B");
    Windows::Properties handOver;
    if (name == u"frmReceivableEntry") {
        const Rows billed = db->connection().callProc(
            QStringLiteral("RADIOLOGY..spGlobal_BilledPatients"), { QStringLiteral("O24-0111B") });
        QStringList cells;
        // The first billed row's cells in column order, the form in which handOver() takes them.
        for (int col = 0; col < billed.columns().size(); ++col)
            cells << billed.text(0, col);
        handOver.insert(QStringLiteral("Header"), LateChargeGate::handOver(db->connection(), cells));
    }
    return open<ChargeRequestWindow>(
        name,
        [&](ChargeRequestWindow &w) {
            if (auto *late = qobject_cast<frmReceivableEntry *>(&w)) {
                late->setText(QStringLiteral("txtDoctorID"), QStringLiteral("0"));
                enterExam(*late, 1, xray, chest);
            } else if (auto *in = qobject_cast<frmInPatient *>(&w)) {
                // The typed surname does not choose the patient: the faked list answers with
                // admission 240101.
                in->setText(QStringLiteral("txtSname"), QStringLiteral("ZZZ"));
                in->txtSname_Validate();
                enterExam(*in, 1, xray, chest);
            } else if (auto *cash = qobject_cast<frmAssess *>(&w)) {
                cash->setText(QStringLiteral("txtSname"), patient);
                cash->cmdFind_Click();
                enterExam(*cash, 1, xray, chest);
                cash->setText(QStringLiteral("txtDoctorID"), QStringLiteral("0"));
            } else if (auto *out = qobject_cast<frmOutPatient *>(&w)) {
                // Only the exam is left to enter: show() has already run Form_Activate() where the
                // window has one.
                enterExam(*out, 1, xray, chest);
            }
            w.setText(QStringLiteral("txtReason"), QStringLiteral("Cough"));
            drive(w);
        },
        handOver);
}

QString ChargingWindowFixture::logRemarks() const
{
    return db->connection()
        .scalar(QStringLiteral("SELECT Remarks FROM RADIOLOGY.tbRadiology_UserLogin WHERE EmployeeID = ? "
                               "ORDER BY LogSequence DESC LIMIT 1"),
            { m_employee })
        .toString();
}

qint64 ChargingWindowFixture::rowsWritten() const
{
    // A total over four tables, meant for comparing before and after a save; it does not tell
    // which table grew.
    qint64 rows = 0;
    for (const char *table : { "RADIOLOGY.tbRadiologyRequests", "BILLING.tbBillCharges",
             "BILLING.tbCashAssessment", "BUILD_FILE.tbBuildUserUpdateLog" })
        rows += db->connection()
                    .scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))
                    .toLongLong();
    return rows;
}

bool ChargingWindowFixture::pickBilledPatient(QDialog *dialog)
{
    auto *search = qobject_cast<frmReceivableSearch *>(dialog);
    if (!search)
        return false;
    search->findChild<QLineEdit *>(QStringLiteral("txtSearch"))->setText(QStringLiteral("LAUREL"));
    search->LoadList();
    // Opens the late-charge window from inside the search, so the responder is entered again
    // before this returns.
    search->OpenReceivableEntry(1);
    return true;
}
