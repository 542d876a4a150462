#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Rows;
class SqlConnection;

// The supplies used for the examination whose result is written: the supplies the exam master
// builds into the exam, loaded when the window opens, and those the user picks or adds in the
// grid. Nothing of the grid is kept in the radiology tables: when the result is verified, the
// rows the user picked are posted to the patient's stock card with the result's save.
class ResultSupplies
{
public:
    enum Column {
        Department = 1, // the revenue code of the department that issues the supply
        Code, // the supply's item code
        Description, // the department's name, then the supply's name
        Quantity,
        Location, // the department's inventory location
        InventoryCode,
        ExamCode, // the exam the row was used for
        Mark, // "S" for the rows built into the exam; emptied when a supply is picked
        Count
    };
    enum class KeyKind { None, UpperCase, Quantity };

    static QStringList headings(); // columns 0 to 8
    static QList<int> widthsTwips(); // columns 0 to 8; 0 hides a column
    static bool locked(int column);
    static bool validatesOnEnter(int column);
    static KeyKind keyKind(int column);
    // The character a typed key becomes in the column; nothing when it is dropped. Keys up to
    // the blank pass as they are.
    static std::optional<QChar> filterKey(int column, QChar key);
    // A quantity that reads as 0 ("", "0", ".", letters) becomes "1".
    static QString quantityOnEnter(const QString &text);

    // The grid's data rows are 1 to rowCount(); the grid starts with one blank row to type in.
    ResultSupplies();
    int rowCount() const { return int(m_rows.size()); }
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    void appendRow();
    int lastFilledRow() const { return m_lastFilled; }

    // The exam's own code: rows the user adds are used for it.
    void setExamCode(const QString &examCode);

    // Appends the supplies built into the exam of the department (exam master, mode '0'),
    // below the last filled row, with their mark. Throws DbError.
    void LoadExamSupplies(
        const SqlConnection &c, const QString &examCode, const QString &department, const QString &mark);

    // The revenue codes that issue supplies for the section (by its word), for the department
    // cell of a new row: exactly one row is taken at once.
    static Rows sectionDepartments(const SqlConnection &c, const QString &sectionForm);

    // What the look-ups answer, so that the grid's rules run without the components.
    struct SupplyDepartment
    {
        QString revenueId, name, location, inventoryCode;
    };
    struct Lookups
    {
        // The department of a code, or nothing (the look-up has told the user why).
        std::function<std::optional<SupplyDepartment>(const QString &code)> department;
        // The pick list: the item code chosen for the text at the location, empty when none.
        std::function<QString(const QString &title, const QString &text, const QString &location)> pick;
        // The item's name when the location keeps it.
        std::function<std::optional<QString>(const QString &code, const QString &location)> find;
    };
    // The row's department from a code; false leaves the row as it was.
    bool SetRowDepartment(int row, const QString &code, const Lookups &lookups);
    // The row's supply from the typed text: a number is the item code itself, any other text
    // goes through the pick list. False when the location does not keep the item.
    bool LookupSupply(int row, const QString &text, const Lookups &lookups);

    // The cell after (row, column): the next unlocked column to the right, else the first
    // unlocked column of the next row (a blank row is appended after the last).
    std::pair<int, int> nextCell(int row, int column);

    // One stock-card line, its ten values in order.
    struct Posting
    {
        QString inventoryCode, hospNum, idNum, itemId, refNum;
        double quantity = 0;
        double amount = 0;
        QString requestedBy, location, room;
        int row = 0; // the grid row it comes from
    };
    // The rows to post for the exam: a supply code, used for the exam, and neither built into
    // it ("S", already charged with the request) nor posted before. A quantity of none is posted
    // as 1, as Enter takes it.
    QList<Posting> postingsFor(const QString &refNum, const QString &examCode, const QString &hospNum,
        const QString &idNum, const QString &room) const;
    // Posts them through the stock card, in the caller's transaction, and returns them. Throws
    // RadError.
    QList<Posting> PostSuppliesToStockCard(const QString &refNum, const QString &examCode,
        const QString &hospNum, const QString &idNum, const QString &room) const;
    // Once the transaction is written: the rows are not posted again at a later verification.
    void markPosted(const QList<Posting> &posted);

    static constexpr const char *PostedMark = "P";

private:
    QList<QStringList> m_rows; // each Count cells; cell 0 unused
    int m_lastFilled = 0;
    QString m_examCode;
};
