#pragma once

#include "ChargeLine.h"

#include <QList>
#include <QString>
#include <optional>

class SqlConnection;

// The supplies built into the exams of a request, collected per charge line for the supplies
// panel and posted to the stock card when the request is saved; and an exam's default film.
class ExamSupplies
{
public:
    enum Column {
        RevenueID = 1,
        Code,
        Description,
        Quantity,
        Location,
        InventoryCode,
        ExamCode,
        ExamRow,
        Count
    };
    static QStringList headings(); // columns 1 to 8
    static QList<int> widthsTwips(); // columns 0 to 8; -1: the grid's own width

    // Rows 1 to lastRow(); a removal only empties cells, so rows are never taken away.
    int lastRow() const { return int(m_rows.size()); }
    QString cell(int row, int column) const;
    // The panel is set up afresh.
    void clear() { m_rows.clear(); }

    // Appends the supplies built into the exam of the department, marked with the charge line's
    // number. Reads the build through "Radiology..Radio_SaveBuildSupplies" mode '0'.
    void LoadExamSupplies(
        const SqlConnection &c, const QString &examCode, const QString &department, const QString &examRow);
    // Empties the rows that a charge line brought.
    void RemoveExamSupplies(const QString &examRow);
    // A new charge line was begun at `row`: the supplies of the line above, when it is an exam
    // of the department, are listed again as the exam now stands.
    void RelistLineAbove(
        const SqlConnection &c, const QList<ChargeLine> &lines, int row, const QString &revenueId);
    // Loads the builds of every coded line, whatever its department.
    void ReloadAllSupplies(const SqlConnection &c, const QList<ChargeLine> &lines);

    // One stock-card posting, the ten values in their order.
    struct Posting
    {
        QString inventoryCode, hospNum, idNum, itemID, chargeSlip;
        double quantity = 0;
        double amount = 0;
        QString requestedBy, location, room;
    };
    // The postings of the supplies built into one exam line: each row with a code listed for that
    // line and exam, at the built quantity and amount 0; "CS" stands for an empty inventory code.
    // Two lines of one exam each post their own rows once.
    QList<Posting> postingsFor(const QString &examCode, const QString &examRow, const QString &chargeSlip,
        const QString &hospNum, const QString &idNum, const QString &room) const;
    // Posts them through the stock card.
    void PostSupplies(const QString &chargeSlip, const QString &examCode, const QString &examRow,
        const QString &hospNum, const QString &idNum, const QString &room) const;

    struct DefaultFilm
    {
        QString revenueId; // the film's department
        QString filmCode;
    };
    // The default film of an exam of a department; nothing when it has none.
    static std::optional<DefaultFilm> defaultFilm(
        const SqlConnection &c, const QString &examCode, const QString &department);

private:
    QList<QStringList> m_rows; // each Count cells, 0 unused
};
