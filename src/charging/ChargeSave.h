#pragma once

#include "ChargeGridEditor.h"
#include "ChargeLine.h"
#include "RequestStatements.h"

#include <QList>
#include <QString>
#include <functional>

class SqlConnection;

// What the saves of the charging windows share: the grid checks before the transaction, the
// acting user, the transaction itself, and the file number and audit row that close it. Each
// save keeps its own messages, statements and extra rows. The checks read the lines by the
// columns of the window's grid rules (the out-patient numbers by default).
namespace ChargeSave {

// The employee the save is written under: the verified one where every save asks for a log-in.
// Fixed once per save: a department switched to on the way may ask for another log-in setting,
// but the save was authorised (or not) as a whole.
QString actingUser();

// Whether any line names an exam.
bool hasEntries(const QList<ChargeLine> &lines, const GridRules &columns = {});

// The first coded line (numbered from 1) whose quantity (a ward or scheduled request's line) or
// amount is zero and that `excused` does not let through; 0 when there is none.
int lineWithoutQuantity(const QList<ChargeLine> &lines, bool requestMode,
    const std::function<bool(const ChargeLine &)> &excused = {}, const GridRules &columns = {});

// The first coded line (numbered from 1) whose quantity is no count the save can hold, its
// refusal (`ChargeQuantity::refusal`) shown in words; 0 when every line's quantity is one.
int quantityRefused(const QList<ChargeLine> &lines, const GridRules &columns = {});

// Whether the save writes a coded line: an item of the current department, a doctor's fee, a
// supply taken from its location, or, where one client serves every section, an exam of a
// section the save switches to.
bool writesLine(const ChargeLine &line, const GridRules &columns = {});
// The first coded line (numbered from 1) the save would not write; 0 when there is none. A line
// the grid priced is never dropped silently: the save refuses it with `unsavedLineText` first.
int unsavedLine(const QList<ChargeLine> &lines, const GridRules &columns = {});
QString unsavedLineText(const QString &exam);

// The next charge-slip number of the current department that no request or charge carries yet:
// a counter left behind the slips on file (a restored copy, rows loaded from elsewhere) passes
// over them. Empty when the counter has no row; a counter whose next numbers are all on file is
// refused with an error.
QString nextFreeSlip(const SqlConnection &c);

// Where one client serves every section, a save makes the department of each coded line current
// before it writes the line, inside its transaction, where nothing is asked. Asks before the
// transaction, in the save's order, what those switches would ask (a department without its
// settings row and the like); changes nothing else.
void askLineSwitches(const QList<ChargeLine> &lines, int departmentColumn, int codeColumn);

// Runs `write` as one transaction of `c`. A save that runs again after a lost race starts from
// the department it began in.
void inTransaction(const SqlConnection &c, const std::function<void()> &write);

// The patient's file number the save stores, and how a proposal of the file-number frame is
// claimed.
struct FileNumber
{
    QString number, hospNo, lastName, firstName, middleName;
    // Stores the frame's proposal as the counter's next free number inside the transaction; false
    // when the box holds no proposal (the number is then stored as it stands).
    std::function<bool(const SqlConnection &)> claim;
};

// Inside the transaction: the admission diagnosis typed for the radiologist, kept with every
// request of the slip.
void saveDiagnosis(
    const SqlConnection &c, const QString &slip, const QString &visit, const QString &diagnosis);

// Inside the transaction: the file number (where the department keeps them), then the audit row.
void closeSave(const SqlConnection &c, const FileNumber &file, const QString &acting, const QString &audit);

// The statements' view of a request, from what every save form holds; `idNum` is the visit.
template <class Form>
RequestStatements::Request request(
    const Form &f, const QString &idNum, const QString &slip, const QString &actingUser)
{
    RequestStatements::Request r = RequestStatements::forCurrentDepartment(slip, actingUser);
    r.hospNum = f.hospNo;
    r.idNum = idNum;
    r.roomNo = f.roomNo;
    r.doctorId = f.doctorId;
    r.doctorName = f.doctorName;
    for (size_t i = 0; i < f.information.size(); ++i)
        r.information[i] = f.information[i];
    r.information[7] = f.reason;
    r.information[8] = f.briefHistory;
    r.portable = f.portable;
    r.nursingRequest = f.nursingRequest;
    r.schedRequest = f.schedRequest;
    return r;
}

} // namespace ChargeSave
