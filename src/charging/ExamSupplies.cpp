/*
 * Keeps the supplies built into a request's exams as rows of text cells, each tied to its charge
 * line by the number in its ExamRow cell. LoadExamSupplies appends rows, RemoveExamSupplies blanks
 * them in place, and RelistLineAbove does both so that one line's supplies are read anew. At
 * saving, postingsFor picks the rows of one line and PostSupplies hands them to the stock card.
 * The line number is the only link, so loading, removing and posting must use the same 1-based
 * number.
 */
#include "ExamSupplies.h"

#include "SqlConnection.h"
#include "StockCard.h"
#include "Vb.h"

QStringList ExamSupplies::headings()
{
    return { QStringLiteral("Revenue ID"), QStringLiteral("Code"), QStringLiteral("Description"),
        QStringLiteral("Quantity"), QStringLiteral("Location"), QStringLiteral("Inventory Code"),
        QStringLiteral("Exam Code"), QStringLiteral("Exam Row") };
}

QList<int> ExamSupplies::widthsTwips()
{
    return { 200, 1000, 1000, 3000, 1000, 0, 0, 0, -1 };
}

QString ExamSupplies::cell(int row, int column) const
{
    if (row < 1 || row > lastRow() || column < 0 || column >= Count)
        return {};
    return m_rows.at(row - 1).at(column);
}

// Only appends: loading one charge line twice without RemoveExamSupplies in between lists its
// supplies twice, and postingsFor would return both sets.
void ExamSupplies::LoadExamSupplies(
    const SqlConnection &c, const QString &examCode, const QString &department, const QString &examRow)
{
    const Rows built = c.callProc(
        QStringLiteral("Radiology..Radio_SaveBuildSupplies"), { QStringLiteral("0"), department, examCode });
    for (int i = 0; i < built.count(); ++i) {
        QStringList row(Count);
        // The field order has to follow the Column enum: ItemID lands in Code (2), ItemDesc in
        // Description (3) and ExamCode, the seventh field, in column 7. Column 8 takes the
        // caller's line number instead.
        int column = RevenueID;
        for (const char16_t *field :
            { u"RevenueID", u"ItemID", u"ItemDesc", u"Quantity", u"Location", u"InventoryCode", u"ExamCode" })
            row[column++] = built.text(i, field);
        row[ExamRow] = examRow;
        m_rows.append(row);
    }
}

void ExamSupplies::RemoveExamSupplies(const QString &examRow)
{
    for (QStringList &row : m_rows) {
        if (row.at(ExamRow) == examRow) {
            // ExamRow is blanked too, so the row no longer belongs to a line, and its empty Code
            // makes postingsFor skip it.
            for (int c = RevenueID; c < Count; ++c)
                row[c].clear();
        }
    }
}

void ExamSupplies::RelistLineAbove(
    const SqlConnection &c, const QList<ChargeLine> &lines, int row, const QString &revenueId)
{
    namespace C = OutPatientColumn;
    if (row <= 1 || row - 1 > lines.size())
        return;
    const ChargeLine &above = lines.at(row - 2);
    if (above.cell(C::Department) != revenueId)
        return;
    const QString number = QString::number(row - 1);
    RemoveExamSupplies(number);
    LoadExamSupplies(c, above.cell(C::Code), revenueId, number);
}

// Rows already listed are kept, so clear() has to come first when the panel holds supplies of
// these lines.
void ExamSupplies::ReloadAllSupplies(const SqlConnection &c, const QList<ChargeLine> &lines)
{
    namespace C = OutPatientColumn;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).hasCode(C::Code))
            LoadExamSupplies(
                c, lines.at(i).cell(C::Code), lines.at(i).cell(C::Department), QString::number(i + 1));
    }
}

QList<ExamSupplies::Posting> ExamSupplies::postingsFor(const QString &examCode, const QString &examRow,
    const QString &chargeSlip, const QString &hospNum, const QString &idNum, const QString &room) const
{
    QList<Posting> postings;
    for (const QStringList &row : m_rows) {
        if (row.at(Code).isEmpty() || row.at(ExamCode) != examCode || row.at(ExamRow) != examRow)
            continue;
        Posting p;
        p.inventoryCode = row.at(InventoryCode).isEmpty() ? QStringLiteral("CS") : row.at(InventoryCode);
        p.hospNum = hospNum;
        p.idNum = idNum;
        p.itemID = row.at(Code);
        p.chargeSlip = chargeSlip;
        p.quantity = Vb::Val(row.at(Quantity));
        p.location = row.at(Location);
        p.room = room;
        postings.append(p);
    }
    return postings;
}

void ExamSupplies::PostSupplies(const QString &chargeSlip, const QString &examCode, const QString &examRow,
    const QString &hospNum, const QString &idNum, const QString &room) const
{
    // postingsFor leaves `amount` and `requestedBy` at their defaults, so they go out as 0 and
    // empty.
    for (const Posting &p : postingsFor(examCode, examRow, chargeSlip, hospNum, idNum, room))
        ModFunc::PostStockCard(p.inventoryCode, p.hospNum, p.idNum, p.itemID, p.chargeSlip, p.quantity,
            p.amount, p.requestedBy, p.location, p.room);
}

std::optional<ExamSupplies::DefaultFilm> ExamSupplies::defaultFilm(
    const SqlConnection &c, const QString &examCode, const QString &department)
{
    const Rows row = c.query(QStringLiteral("SELECT RevenueID, FilmCode FROM RADIOLOGY.tbInvDefaultFilm "
                                            "WHERE ItemID = ? AND DepartmentID = ?"),
        { examCode, department });
    if (row.isEmpty())
        return std::nullopt;
    return DefaultFilm { row.text(0, u"RevenueID"), row.text(0, u"FilmCode") };
}
