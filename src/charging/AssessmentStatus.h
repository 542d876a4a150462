#pragma once

#include "Rows.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <QVariantList>

#include <optional>

class SqlConnection;

// The department's cash assessment lines with their payment state, for the status list, and the
// revocation of an assessment not yet paid.
namespace AssessmentStatus {

// The lines of the department (its own or charged to it) whose patient's name begins with the
// filter (or, by hospital number, whose patient has that number), today's only unless
// `showPrevious`; ordered by name and date. Columns: TransNum,
// Patient Name, Code, Description, Assess #, Amount, Status, RevenueID, Trans. Date, IDNum,
// ORNumber, Spare. With a batch, only the `size` lines after the first `offset` of that order.
struct Batch
{
    int size;
    int offset;
};
Rows list(const SqlConnection &c, const QString &revenueId, const QString &filter, bool byHospNum,
    bool showPrevious, const std::optional<Batch> &batch = {});
// The query list() runs, `today` being the server's date.
struct Query
{
    QString sql;
    QVariantList binds;
};
Query listQuery(const QString &revenueId, const QString &filter, bool byHospNum, bool showPrevious,
    const QDate &today, const std::optional<Batch> &batch = {});

// The colours of a line by its state text; invalid colours keep the list's own.
struct Colours
{
    QColor text, back;
};
Colours coloursOf(const QString &status);

// Whether the assessment can still be revoked: it has lines, none paid or closed.
bool canRevoke(const SqlConnection &c, const QString &number);
void revoke(const SqlConnection &c, const QString &transNum, const QString &number, const QString &revenueId);

// The hospital number and requesting doctor's name the assessment was saved with (its first line);
// empty texts when it has no line.
struct Patient
{
    QString hospNum, doctor;
};
Patient patientOf(const SqlConnection &c, const QString &number);

} // namespace AssessmentStatus
