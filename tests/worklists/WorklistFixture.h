/*
 * Seeds the radiology tables for tests with plain SQL and reads back what a test needs to check. A
 * Line carries the values that vary between requests; addRequest writes it under one request
 * number, which it returns and which released takes to look up the release flags. refuseSwitchTo
 * instead alters the set-up or access data, so it has to run before the department switch that is
 * to fail. The functions keep no state of their own: everything lives in the database behind the
 * connection passed in.
 */
#pragma once

#include "TestDb.h"

#include "SqlConnection.h"

#include <QDateTime>

// Requests of the demo patient 0000202 (registration O24-0011B) in the X-ray department, written
// straight into the request and result tables.
namespace WorklistFixture {

const QString HospNum = QStringLiteral("0000202");
const QString IdNum = QStringLiteral("O24-0011B");

struct Line
{
    // Decides which rows addRequest writes: X and R get request rows only, V gets results with a
    // verifier and a verify date, and Y gets results with both left NULL.
    QString state = QStringLiteral("V"); // X, Y, V, R
    QString refNum = QStringLiteral("C100X");
    QString itemId = QStringLiteral("XR001");
    QString exam = QStringLiteral("Chest PA");
    QString verifier = QStringLiteral("RAD01");
    QString transDate; // ISO; empty: now on the server
    QString emailCharge;

    // Returns the same Line so that changes chain, as in Line().with(&Line::state,
    // "Y").with(&Line::refNum, "C200X"). On a temporary the reference is good only until the end
    // of the full expression.
    Line &with(QString Line::*field, const QString &value)
    {
        this->*field = value;
        return *this;
    }
};

// Adds the request (and, unless it is waiting, its result) and returns its number.
inline QString addRequest(const SqlConnection &c, const Line &l = {})
{
    // Taken once, so that the request, its result and the verify date all bear the same time.
    const QString when
        = l.transDate.isEmpty() ? c.serverNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : l.transDate;
    c.execute(
        QStringLiteral(
            "INSERT INTO RADIOLOGY.tbRadiologyRequests (RefNum, TransDate, ItemID, Description, "
            "RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, RoomID, "
            "RequestDoctorCode, Sex, Status, isReleased, EmailResult, BirthDate) "
            "VALUES (?, ?, ?, ?, 'XR', ?, ?, 'VILLANUEVA', 'CARMEN', 'LIM', 'OPD', 'D0001', 'F', ?, '', ?, "
            "'1983-04-02')"),
        { l.refNum, when, l.itemId, l.exam, HospNum, IdNum, l.state, l.emailCharge });
    // The insert's number is read back as the highest one, which holds only while nothing else
    // adds requests in between.
    const QString number
        = c.scalar(QStringLiteral("SELECT MAX(RequestNum) FROM RADIOLOGY.tbRadiologyRequests")).toString();
    c.execute(QStringLiteral(
                  "INSERT INTO RADIOLOGY.tbXRRequest (RequestNum, Code, RefNum, TransDate, ItemID, "
                  "RevenueID, HospNum, IdNum, Status, isReleased) VALUES (?, ?, ?, ?, ?, 'XR', ?, ?, ?, '')"),
        { number.toLongLong(), l.itemId, l.refNum, when, l.itemId, HospNum, IdNum, l.state });
    if (l.state == QLatin1String("X") || l.state == QLatin1String("R"))
        return number;
    c.execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyResults (RequestNum, RevenueID, EditCount, "
                       "Interpretation, RadCode, HospNum, IdNum, ItemID, Examination, TransDate, ResultDate, "
                       "ExamDate, DoctorID, RoomID, ControlNum, VerifyByID, VerifyDate) "
                       "VALUES (?, 'XR', 0, 'No acute cardiopulmonary findings.', 'D0001', ?, ?, ?, ?, ?, "
                       "'2026-12-11 10:15:00', '2026-12-11 09:00:00', 'D0001', 'OPD', 'CN-7', ?, ?)"),
        { number.toLongLong(), HospNum, IdNum, l.itemId, l.exam, when,
            l.state == QLatin1String("V") ? QVariant(l.verifier) : QVariant(),
            l.state == QLatin1String("V") ? QVariant(when) : QVariant() });
    c.execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbXRResult (RequestNum, RevenueID, EditCount, Interpretation, "
                       "RadCode, VerifyByID, HospNum, isReleased) VALUES (?, 'XR', 0, 'No acute findings.', "
                       "'D0001', ?, ?, '')"),
        { number.toLongLong(), l.state == QLatin1String("V") ? QVariant(l.verifier) : QVariant(), HospNum });
    return number;
}

// Gives the result's flag, a slash, then the request's flag, with NULL read as empty: a fresh V or
// Y request gives "/". An X or R request has no tbXRResult row, so the join finds nothing.
inline QString released(const SqlConnection &c, const QString &request)
{
    return c
        .scalar(QStringLiteral("SELECT COALESCE(r.isReleased, '') || '/' || COALESCE(q.isReleased, '') "
                               "FROM RADIOLOGY.tbXRResult r JOIN RADIOLOGY.tbRadiologyRequests q "
                               "ON q.RequestNum = r.RequestNum WHERE r.RequestNum = ?"),
            { request.toLongLong() })
        .toString();
}

// The ways a switch to a department fails for the logged-in user: the department has no settings
// row (the switch says so), is not one of the user's (the switch says nothing), or the database
// fails under it.
enum class Refusal { NoSettingsRow, NotTheUsers, DatabaseFails };

inline void refuseSwitchTo(const SqlConnection &c, const QString &revenueId, const QString &user, Refusal how)
{
    switch (how) {
    case Refusal::NoSettingsRow:
        c.execute(QStringLiteral("DELETE FROM RADIOLOGY.tbRadioSetup WHERE RevenueID = ?"), { revenueId });
        break;
    case Refusal::NotTheUsers:
        // Only this user's row for the department is removed; the subquery turns the revenue code
        // into the department number stored there.
        c.execute(QStringLiteral("DELETE FROM PASSWORD.tbPasswordMain WHERE EmployeeID = ? AND "
                                 "OriginalDepartment = (SELECT DeptNum FROM RADIOLOGY.tbRadiologyRevenues "
                                 "WHERE RevenueID = ?)"),
            { user, revenueId });
        break;
    case Refusal::DatabaseFails:
        // Hits every department, whatever revenueId and user say, as any statement naming the
        // table now fails.
        c.execute(QStringLiteral("ALTER TABLE RADIOLOGY.tbRadioSetup RENAME TO tbRadioSetupGone"));
        break;
    }
}

} // namespace WorklistFixture
