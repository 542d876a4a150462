/*
 * Keeps the supply rows as lists of strings, decides which cells can be typed in and how keys are
 * taken, and turns picked rows into stock-card postings. Callers count rows from 1 while m_rows
 * counts from 0, and cell() and setCell() do the conversion. A new row gets its department first
 * and its supply second, because LookupSupply searches at the location SetRowDepartment wrote.
 * After PostSuppliesToStockCard the caller hands the returned list to markPosted, which keeps
 * those rows out of the next posting.
 */
#include "ResultSupplies.h"

#include "SqlConnection.h"
#include "StockCard.h"
#include "Vb.h"

namespace {

// Lowers everything first, then raises a letter only at the start or straight after white space:
// "CENTRAL supply-room" becomes "Central Supply-room".
QString properCase(const QString &text)
{
    QString out = text.toLower();
    bool start = true;
    for (QChar &ch : out) {
        if (start && ch.isLetter())
            ch = ch.toUpper();
        start = ch.isSpace();
    }
    return out;
}

bool isNumeric(const QString &text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

} // namespace

QStringList ResultSupplies::headings()
{
    return { QString(), QStringLiteral("Department"), QStringLiteral("Code"), QStringLiteral("Exam"),
        QStringLiteral("Quantity"), QStringLiteral("Location"), QStringLiteral("InventoryCode"), QString(),
        QString() };
}

QList<int> ResultSupplies::widthsTwips()
{
    return { 200, 1000, 1000, 3000, 1000, 0, 0, 0, 1211 };
}

// Leaves only Department, Code and Quantity open. The bounds also lock column 0, a negative column
// and anything from Count on, so the answer holds for every int.
bool ResultSupplies::locked(int column)
{
    return column == Description || column == Location || column == InventoryCode || column == ExamCode
        || column == Mark || column <= 0 || column >= Count;
}

bool ResultSupplies::validatesOnEnter(int column)
{
    return column == Department || column == Code;
}

ResultSupplies::KeyKind ResultSupplies::keyKind(int column)
{
    if (column == Department || column == Code)
        return KeyKind::UpperCase;
    if (column == Quantity)
        return KeyKind::Quantity;
    return KeyKind::None;
}

std::optional<QChar> ResultSupplies::filterKey(int column, QChar key)
{
    // Control characters pass before the column's own rule is applied; otherwise Backspace would
    // be dropped in the Quantity column.
    if (key.unicode() <= 32)
        return key;
    switch (keyKind(column)) {
    case KeyKind::UpperCase:
        return key.toUpper();
    case KeyKind::Quantity:
        // There is no minus sign in the list, so a negative quantity cannot be typed.
        if (QStringLiteral("1234567890.+").contains(key))
            return key;
        return std::nullopt;
    case KeyKind::None:
        break;
    }
    return key;
}

// Only a zero is replaced; any other text comes back as typed, so "2.50" stays "2.50".
QString ResultSupplies::quantityOnEnter(const QString &text)
{
    return Vb::Val(text) == 0 ? QStringLiteral("1") : text;
}

ResultSupplies::ResultSupplies()
{
    // m_examCode is still empty here, so this first row has no exam until setExamCode fills it in.
    appendRow();
}

QString ResultSupplies::cell(int row, int column) const
{
    // A place outside the grid reads as empty, so a caller with no current row (row 0) gets an
    // empty text instead of an index error.
    if (row < 1 || row > rowCount() || column < 0 || column >= Count)
        return {};
    return m_rows.at(row - 1).at(column);
}

void ResultSupplies::setCell(int row, int column, const QString &text)
{
    if (row < 1 || column < 0 || column >= Count)
        return;
    // Writing below the end adds the rows between: with 2 rows, setting row 4 appends rows 3 and 4
    // first. Row 0 or a column outside the grid is ignored.
    while (row > rowCount())
        appendRow();
    m_rows[row - 1][column] = text;
}

void ResultSupplies::setExamCode(const QString &examCode)
{
    m_examCode = examCode;
    for (QStringList &row : m_rows) {
        // Only rows with neither a supply nor an exam take the code; loaded rows keep the exam
        // they came with. Without this the row made by the constructor would never match in
        // postingsFor.
        if (row.at(Code).isEmpty() && row.at(ExamCode).isEmpty())
            row[ExamCode] = examCode;
    }
}

void ResultSupplies::appendRow()
{
    QStringList row;
    // Every row is given all Count cells at once, which is why cell() and setCell() need to check
    // the column only against Count.
    for (int c = 0; c < Count; ++c)
        row << QString();
    // A row the user adds is used for the request's exam.
    row[ExamCode] = m_examCode;
    m_rows.append(row);
}

void ResultSupplies::LoadExamSupplies(
    const SqlConnection &c, const QString &examCode, const QString &department, const QString &mark)
{
    const Rows rows = c.callProc(
        QStringLiteral("Radiology..Radio_SaveBuildSupplies"), { QStringLiteral("0"), department, examCode });
    if (rows.isEmpty())
        return;
    // On a fresh grid with 3 supplies the first overwrites blank row 1, setCell appends rows 2 and
    // 3, m_lastFilled becomes 3 and blank row 4 is added. m_lastFilled moves only in this method,
    // not when the user fills a row, so loading belongs before typing.
    int row = m_lastFilled;
    for (int i = 0; i < rows.count(); ++i) {
        ++row;
        // The load writes over the blank rows below the last filled one.
        setCell(row, Department, rows.text(i, u"RevenueID"));
        setCell(row, Code, rows.text(i, u"ItemID"));
        setCell(row, Description, rows.text(i, u"ItemDesc"));
        setCell(row, Quantity, rows.text(i, u"Quantity"));
        setCell(row, Location, rows.text(i, u"Location"));
        setCell(row, InventoryCode, rows.text(i, u"InventoryCode"));
        setCell(row, ExamCode, rows.text(i, u"ExamCode"));
        setCell(row, Mark, mark);
    }
    m_lastFilled = row;
    // One blank row stays below to type in.
    if (rowCount() == m_lastFilled)
        appendRow();
}

Rows ResultSupplies::sectionDepartments(const SqlConnection &c, const QString &sectionForm)
{
    static const QHash<QString, QString> columns { { QStringLiteral("XRAY"), QStringLiteral("XRActive") },
        { QStringLiteral("CTSCAN"), QStringLiteral("CTActive") },
        { QStringLiteral("ULTRA"), QStringLiteral("USActive") },
        { QStringLiteral("MRI"), QStringLiteral("MRIActive") },
        { QStringLiteral("MAMMO"), QStringLiteral("MAMMOActive") },
        { QStringLiteral("OBULTRA"), QStringLiteral("OBActive") } };
    // The column name goes into the SQL as plain text, so it is taken from the table above or the
    // fixed fallback and never from sectionForm itself. " xray " gives XRActive; a word not in the
    // table gives NUCActive.
    const QString active = columns.value(sectionForm.trimmed().toUpper(), QStringLiteral("NUCActive"));
    return c.query(
        QStringLiteral("SELECT COALESCE(RevenueID, '') AS RevenueID, COALESCE(ItemName, '') AS Revenue "
                       "FROM BUILD_FILE.tbCoRevenueCode WHERE %1 = 'Y' AND StockCardRevenueID IN ('CS')")
            .arg(active));
}

bool ResultSupplies::SetRowDepartment(int row, const QString &code, const Lookups &lookups)
{
    // The row is written only once the look-up has answered. The name stored as Description then
    // serves as the pick list's title in LookupSupply, until a supply's name replaces it.
    const std::optional<SupplyDepartment> d = lookups.department(code);
    if (!d)
        return false;
    setCell(row, Department, d->revenueId);
    setCell(row, Description, d->name);
    setCell(row, Location, d->location);
    setCell(row, InventoryCode, d->inventoryCode);
    return true;
}

bool ResultSupplies::LookupSupply(int row, const QString &text, const Lookups &lookups)
{
    const QString location = cell(row, Location);
    const QString code
        = isNumeric(text) ? text.trimmed() : lookups.pick(properCase(cell(row, Description)), text, location);
    // A picked code is checked at the location just like a typed one, and nothing is written to
    // the row before the check succeeds.
    const std::optional<QString> name = lookups.find(code, location);
    if (!name)
        return false;
    setCell(row, Code, code);
    setCell(row, Description, *name);
    // Clearing the mark makes the row count as the user's own: a built-in "S" row or a posted "P"
    // row whose supply is chosen again will be posted.
    setCell(row, Mark, QString());
    return true;
}

std::pair<int, int> ResultSupplies::nextCell(int row, int column)
{
    // From Department the next cell is Code, from Code it is Quantity (Description is locked), and
    // from Quantity it is Department of the row below.
    for (int c = column + 1; c < Count; ++c) {
        if (!locked(c))
            return { row, c };
    }
    if (row >= rowCount())
        appendRow();
    return { row + 1, int(Department) };
}

QList<ResultSupplies::Posting> ResultSupplies::postingsFor(const QString &refNum, const QString &examCode,
    const QString &hospNum, const QString &idNum, const QString &room) const
{
    QList<Posting> postings;
    for (int row = 1; row <= rowCount(); ++row) {
        // The exam code is compared exactly, so rows used for another exam stay in the grid but
        // are not posted.
        if (cell(row, Code).trimmed().isEmpty() || cell(row, ExamCode) != examCode)
            continue;
        const QString mark = cell(row, Mark);
        if (mark == QLatin1String("S") || mark == QLatin1String(PostedMark))
            continue;
        Posting p;
        // A row whose department gave no inventory code is posted under "CS". The amount and
        // requestedBy are left at 0 and empty.
        p.inventoryCode
            = cell(row, InventoryCode).isEmpty() ? QStringLiteral("CS") : cell(row, InventoryCode);
        p.hospNum = hospNum;
        p.idNum = idNum;
        p.itemId = cell(row, Code);
        p.refNum = refNum;
        // However its editor was left, a quantity of none goes to the stock card as Enter
        // makes it: 1.
        p.quantity = Vb::Val(quantityOnEnter(cell(row, Quantity)));
        p.location = cell(row, Location);
        p.room = room;
        // markPosted finds the row again by this number, which stays valid because rows are only
        // ever appended.
        p.row = row;
        postings << p;
    }
    return postings;
}

QList<ResultSupplies::Posting> ResultSupplies::PostSuppliesToStockCard(const QString &refNum,
    const QString &examCode, const QString &hospNum, const QString &idNum, const QString &room) const
{
    // The grid is not marked here: if the caller's transaction fails, the rows must still be open
    // for posting. An exception part way leaves it to the caller to roll back the lines already
    // sent.
    const QList<Posting> postings = postingsFor(refNum, examCode, hospNum, idNum, room);
    for (const Posting &p : postings)
        ModFunc::PostStockCard(p.inventoryCode, p.hospNum, p.idNum, p.itemId, p.refNum, p.quantity, p.amount,
            p.requestedBy, p.location, p.room);
    return postings;
}

void ResultSupplies::markPosted(const QList<Posting> &posted)
{
    for (const Posting &p : posted)
        setCell(p.row, Mark, QLatin1String(PostedMark));
}
