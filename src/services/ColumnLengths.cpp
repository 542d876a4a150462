/*
 * Flattens a nested table of column lengths into one hash and caps text boxes from it. A second
 * group of functions screens typed amounts, leaving the parsing and the wording of the refusal to
 * Vb.
 */
#include "ColumnLengths.h"

#include "Vb.h"

#include <QHash>
#include <QLineEdit>

namespace {

struct Length
{
    const char *column;
    int length;
};

struct Table
{
    const char *table;
    // The list only refers to its elements; they last as long as Lengths because its rows are
    // initialised in place.
    std::initializer_list<Length> columns;
};

// DATABASE.table, then its columns and their lengths.
const Table Lengths[] = {
    { "BILLING.tbCashAssessment", { { "RefNum", 20 }, { "ORNumber", 20 } } },
    { "RADIOLOGY.tbRadioProgramAccess", { { "Description", 100 } } },
    { "RADIOLOGY.tbRadioSetup",
        { { "Markup", 12 }, { "PMarkUp", 12 }, { "Operator", 3 }, { "CompanyMarkup", 12 },
            { "FileNumber", 12 }, { "FileNoPrefix", 10 }, { "HighestMarkUpLimit", 12 },
            { "HMarkUpLimitOperator", 3 }, { "BeyondRegHrsMarkUp", 12 }, { "BeyondRegHrsMarkUpOperator", 3 },
            { "MarkUpOperator", 3 }, { "ERPatientMarkUp", 12 }, { "ERPatientOperator", 3 },
            { "HolidayMarkUp", 12 }, { "HolidayOperator", 3 }, { "HMOFileNum", 10 }, { "CashFileNum", 10 },
            { "ParvisaFileNum", 10 }, { "ResultEdit", 10 } } },
    { "PASSWORD.tbUserAccount", { { "EmployeeID", 20 } } },
    { "PATIENT_DATA.tbMaster",
        { { "LastName", 50 }, { "FirstName", 50 }, { "MiddleName", 50 }, { "TelNum", 30 },
            { "HouseStreet", 100 }, { "Barangay", 50 }, { "Town", 50 }, { "Province", 50 } } },
};

QString key(const QString &table, const QString &column)
{
    // Serves both storing and looking up, so case does not matter: BILLING.tbCashAssessment and
    // RefNum give BILLING.TBCASHASSESSMENT.REFNUM, whose length is 20.
    return (table + QLatin1Char('.') + column).toUpper();
}

const QHash<QString, int> &lengths()
{
    static const QHash<QString, int> all = [] {
        QHash<QString, int> h;
        for (const Table &t : Lengths) {
            for (const Length &c : t.columns)
                h.insert(key(QLatin1String(t.table), QLatin1String(c.column)), c.length);
        }
        return h;
    }();
    return all;
}

} // namespace

namespace ColumnLengths {

int of(const QString &table, const QString &column)
{
    return lengths().value(key(table, column), 0);
}

void limit(QLineEdit *box, const QString &table, const QString &column)
{
    const int length = of(table, column);
    Q_ASSERT_X(length > 0, "ColumnLengths::limit", "a column without a length");
    // Where assertions are compiled out, an unlisted column leaves the box's limit as it was; a
    // maximum of 0 would let nothing be typed.
    if (length > 0)
        box->setMaxLength(length);
}

} // namespace ColumnLengths

namespace NumberBoxes {

bool isNumber(const QString &text)
{
    // Blanks alone count as empty and pass, so a caller must still handle a box without a value.
    return text.trimmed().isEmpty() || Vb::ReadAmount(text);
}

QString message(const QString &text)
{
    return Vb::AmountRefusal(text);
}

} // namespace NumberBoxes
