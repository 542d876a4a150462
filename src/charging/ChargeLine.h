#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One line of a charging window's grid: text cells addressed by column number, column 0 being
// the grid's fixed column. Numbers are kept as text and read leniently (the number the text
// begins with, 0 when none); money is written with two decimals.
class ChargeLine
{
public:
    explicit ChargeLine(int columns = 0)
        : m_cells(columns)
    {
    }

    int columnCount() const { return int(m_cells.size()); }
    // The text of a cell; empty for a column the line does not have.
    QString cell(int column) const
    {
        return column >= 0 && column < m_cells.size() ? m_cells.at(column) : QString();
    }
    // Writes a cell; a column beyond the line's width widens it.
    void set(int column, const QString &text);
    void clear(std::initializer_list<int> columns);
    double number(int column) const; // the lenient reading
    void setMoney(int column, double amount); // "0.00"
    // The line takes part in pricing when its code holds more than blanks.
    bool hasCode(int codeColumn) const { return !cell(codeColumn).trimmed().isEmpty(); }

    bool operator==(const ChargeLine &other) const { return m_cells == other.m_cells; }

private:
    QStringList m_cells;
};

// How a refusal names a line: its kind and its description, "the supply 'SYRINGE 10CC'".
struct LineName
{
    QString kind; // "exam", "doctor's fee" or "supply"
    QString description;

    static LineName exam(const QString &description) { return { QStringLiteral("exam"), description }; }
    static LineName doctorsFee(const QString &description)
    {
        return { QStringLiteral("doctor's fee"), description };
    }
    static LineName supply(const QString &description) { return { QStringLiteral("supply"), description }; }
    // "the exam 'CHEST PA'"
    QString text() const;
};

// A line's quantity is a whole count the save can hold: it is stored as a 16-bit number, so
// from 0 to 32767. "3", "+3", "2.0" (the count 2) and "-0" (none, as "0") are quantities; "2.5",
// "-1" and "100000002" are not. Every charging grid refuses any other at Enter and every save
// refuses a line that holds one.
namespace ChargeQuantity {
constexpr int Most = 32767;
// The count `text` holds; nothing for empty text or text that is no count from 0 to Most.
std::optional<int> count(const QString &text);
// Why `text` is refused as the quantity of `line`, in words; empty text when it is a count or
// empty (a line without a quantity is asked for by the save's own check).
QString refusal(const LineName &line, const QString &text);
// The same for a line named as an exam.
QString refusal(const QString &exam, const QString &text);
// The quantity as the save writes it: the count's own digits ("2.0" is "2"), any other text as
// it stands.
QString written(const QString &text);
} // namespace ChargeQuantity

// A line's amount or price as typed is read whole or refused, never read in part (Vb::AmountRefusal);
// it is never below zero either: a credit is given through the credit memo, which reverses the line
// it credits.
namespace ChargeAmount {
// A price typed with commas between groups of three digits before the point ("1,234.50", as the
// program writes its amounts) without them ("1234.50"); any other text as it stands, so that any
// other comma ("1.234,50", "1,23") is refused as no number.
QString ungrouped(const QString &typed);
// Why `typed`, typed as the amount (or `what` else: the price) of `line`, is refused, in words
// that name the line: no number, below zero, or beyond the cents; empty text when it is taken. It
// is read as `ungrouped` reads it, and a refusal quotes it as it was typed.
QString refusal(const LineName &line, const QString &typed, const QString &what = QStringLiteral("amount"));
} // namespace ChargeAmount

// The columns of the out-patient charge line, the reference layout of the charging windows.
namespace OutPatientColumn {
enum : int {
    Fixed = 0,
    Department = 1,
    Code = 2,
    Exam = 3,
    Price = 4,
    Quantity = 5,
    Amount = 6,
    Classification = 7,
    FilmCell = 8,
    CanEdit = 9,
    RegularPrice = 10,
    PortableMarkUp = 11,
    Film1 = 12, // films of sizes 1 to 7: 12 to 18
    Film7 = 18,
    FixedRate = 19,
    LocationID = 20,
    InventoryCode = 21,
    NurseRequestRef = 22,
    HighestMarkUpLimit = 23,
    BeyondRegHrsMarkUp = 24,
    CompanyMarkUp = 25,
    StatMarkUp = 26,
    ERPatientMarkUp = 27,
    HolidayMarkUp = 28,
    RowStat = 29,
    TypedAmount = 30, // a late charge's amount as typed: it stands for price x quantity
    Reader = 34,
    ReaderName = 35,
    ReaderFee = 36,
    PF = 37,
    PFName = 38,
    PFFee = 39,
    Stat = 40,
    DiscountAmount = 41,
    NetAmount = 42,
    Count = 43,
};
} // namespace OutPatientColumn

// Completes an out-patient line copied from a ward or scheduled request: the full 43 columns, no
// film cell or edit mark, the price as the regular price, the portable cell marked until the
// mark-ups reset it, no location or inventory code, and a fixed rate.
void PrepareRequestLine(ChargeLine &line);

// The departments whose lines are doctors' fees: the code is a doctor's.
bool IsDoctorFeeDepartment(const QString &department);

// The line's total over several columns (the window totals).
double SumColumn(const QList<ChargeLine> &lines, int column);
