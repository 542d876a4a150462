#include "OrderGrid.h"

#include "ChargeGridModel.h"
#include "Ui.h"
#include "Vb.h"

#include <QRegularExpression>

namespace {
// The most characters the box takes in the Quantity column.
constexpr int QuantityLength = 3;

const QString CodePrompt
    = QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>....");

QString properCase(const QString &text)
{
    QStringList words = text.toLower().split(QLatin1Char(' '));
    for (QString &w : words) {
        if (!w.isEmpty())
            w[0] = w.at(0).toUpper();
    }
    return words.join(QLatin1Char(' '));
}
} // namespace

OrderGrid::Variant OrderGrid::Variant::pharmacyOrders()
{
    return { true, QStringLiteral("20"), QStringLiteral("List of Medicines"),
        QStringLiteral("Can't Request the Same Medicine!") };
}

OrderGrid::Variant OrderGrid::Variant::supplyRoomOrders()
{
    return { false, QStringLiteral("21"), QStringLiteral("List of Supplies"),
        QStringLiteral("Can't Request the Same Supply!") };
}

OrderGrid::OrderGrid(ChargeGridModel &model, Variant variant, Hooks hooks)
    : m_model(model)
    , m_variant(std::move(variant))
    , m_hooks(std::move(hooks))
{
}

std::optional<double> OrderGrid::readQuantity(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    const QString t = text.trimmed();
    if (t.size() > QuantityLength || !number.match(t).hasMatch())
        return std::nullopt;
    return t.toDouble();
}

QString OrderGrid::notAQuantityText(const QString &item, const QString &typed)
{
    const QString notANumber = Vb::AmountRefusal(typed);
    const QString of = item.trimmed().isEmpty() ? QString() : QStringLiteral(" of '%1'").arg(item.trimmed());
    const QString limit = QStringLiteral("The quantity%1 must be a number above 0 of at most %2 characters: "
                                         "a whole number up to %3, or a decimal such as 2.5 or .25.")
                              .arg(of)
                              .arg(QuantityLength)
                              .arg(QString(QuantityLength, QLatin1Char('9')));
    return notANumber.isEmpty() ? limit : notANumber + QLatin1Char(' ') + limit;
}

QString OrderGrid::numberText(double value)
{
    return QString::number(value, 'g', 15);
}

void OrderGrid::setUp()
{
    m_maxLengths = { 0, 5, 35, 8, QuantityLength, 3, 30, 0 };
    m_skipped = QList<qint16>(8, 0);
    m_skipped[2] = Amount;
    m_lineCounter = 1;
    ChargeLine first(ColumnCount);
    first.set(Number, QStringLiteral(" 1"));
    m_model.setLines({ first });
    m_row = 1;
    m_col = Code;
    m_prompt = CodePrompt;
    m_maxLength = m_maxLengths.at(Code);
    m_boxVisible = false;
    place();
}

int OrderGrid::lineCount() const
{
    return m_model.lineCount();
}

QString OrderGrid::cell(int row, int col) const
{
    return row >= 1 && row <= m_model.lineCount() ? m_model.cell(row, col) : QString();
}

void OrderGrid::setCell(int row, int col, const QString &text)
{
    m_model.setCell(row, col, text);
}

bool OrderGrid::exempt(int col) const
{
    if (cell(m_row, Code) == QLatin1String("00"))
        return false;
    for (int slot = 0; slot <= 5; ++slot) {
        if (m_skipped.at(slot) == col)
            return true;
    }
    return false;
}

bool OrderGrid::completeRow(int row) const
{
    QList<int> needed { Amount, Quantity, Code };
    if (m_variant.pharmacy)
        needed << Freq;
    for (int col : needed) {
        if (cell(row, col).isEmpty())
            return false;
    }
    return true;
}

bool OrderGrid::begunRow(int row) const
{
    for (int col : { Code, Description, Freq, Quantity, Remarks }) {
        if (!cell(row, col).trimmed().isEmpty())
            return true;
    }
    return false;
}

void OrderGrid::refuseLacking(int row, const QString &what)
{
    const QString item = cell(row, Description).trimmed();
    message(QStringLiteral("Nothing has been saved: line %1%2 has no %3. Type it, or delete the line, "
                           "then save again.")
                .arg(row)
                .arg(item.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(item), what),
        Ui::Exclamation);
}

bool OrderGrid::linesComplete()
{
    // An item brings its price, so a line with an item lacks at most its dosage or its quantity.
    static const std::pair<Column, const char *> needs[]
        = { { Code, "item" }, { Freq, "dosage" }, { Quantity, "quantity" } };
    for (int r = 1; r <= lineCount(); ++r) {
        if (!begunRow(r))
            continue;
        for (const auto &[col, what] : needs) {
            if ((col == Freq && !m_variant.pharmacy) || !cell(r, col).isEmpty())
                continue;
            refuseLacking(r, QLatin1String(what));
            go(r, col);
            return false;
        }
    }
    return true;
}

bool OrderGrid::qualifiedRow(int row) const
{
    for (int col = Code; col < ColumnCount; ++col) {
        if (!cell(row, col).trimmed().isEmpty())
            return true;
    }
    return false;
}

void OrderGrid::addRow(int row)
{
    if (lineCount() > 1 && !completeRow(lineCount()))
        return;
    if (!completeRow(row))
        return;
    ++m_lineCounter;
    const int added = m_model.appendLine();
    setCell(added, Number, QLatin1Char(' ') + QString::number(m_lineCounter));
}

bool OrderGrid::checkCode(const QString &code) const
{
    // The last line, normally the empty entry line, is never compared.
    for (int r = 1; r <= lineCount() - 1; ++r) {
        if (r != m_row && cell(r, Code).trimmed() == code.trimmed())
            return true;
    }
    return false;
}

void OrderGrid::renumber()
{
    for (int r = 1; r <= lineCount(); ++r)
        setCell(r, Number, QString::number(r));
}

void OrderGrid::deleteRow(int row)
{
    if (row == 1) {
        for (int col = Code; col <= Remarks; ++col)
            setCell(1, col, QString());
    } else if (row <= lineCount()) {
        removeLine(row);
    }
    standOnEntryLine();
}

void OrderGrid::removeCurrentLine()
{
    if (lineCount() <= 1) {
        for (int col = Code; col < ColumnCount; ++col)
            setCell(1, col, QString());
        renumber();
    } else {
        removeLine(m_row);
    }
    standOnEntryLine();
}

void OrderGrid::removeLine(int row)
{
    QList<ChargeLine> lines = m_model.lines();
    lines.removeAt(row - 1);
    m_model.setLines(lines);
    renumber();
}

void OrderGrid::standOnEntryLine()
{
    m_lineCounter = lineCount();
    // Left on a filled line's code, the next code typed would replace that line's item.
    if (begunRow(lineCount())) {
        const int added = m_model.appendLine();
        setCell(added, Number, QLatin1Char(' ') + QString::number(++m_lineCounter));
    }
    m_row = lineCount();
    m_col = Code;
    m_boxVisible = false;
    place();
}

void OrderGrid::leaveCell()
{
    m_boxVisible = false;
    m_boxText.clear();
    if (m_col < Flag && completeRow(m_row))
        addRow(m_row);
}

void OrderGrid::enterCell()
{
    m_maxLength = m_maxLengths.value(m_col);
    place();
}

void OrderGrid::moveTo(int row, int col)
{
    if (row == m_row && col == m_col)
        return;
    if (takeBox())
        go(row, col);
}

void OrderGrid::go(int row, int col)
{
    if (row == m_row && col == m_col)
        return;
    leaveCell();
    m_row = row;
    m_col = col;
    enterCell();
}

bool OrderGrid::boxEdited() const
{
    return m_boxVisible && m_boxText != cell(m_row, m_col);
}

bool OrderGrid::takeBox()
{
    // A refusal that gave the box back its cell's text (the pick list closed without a choice, an
    // item already on the order or declined) leaves nothing to mend: the box is left.
    return !boxEdited() || enterBox() || !boxEdited();
}

void OrderGrid::cancelBox()
{
    if (m_boxVisible)
        m_boxText = cell(m_row, m_col);
}

void OrderGrid::place()
{
    m_maxLength = m_maxLengths.value(m_col);
    if (exempt(m_col))
        return;
    // The supply room's dosage column is hidden: the box does not open over it.
    if (!m_variant.pharmacy && m_col == Freq) {
        m_boxVisible = false;
        return;
    }
    m_boxVisible = true;
    setBoxText(cell(m_row, m_col));
}

void OrderGrid::setBoxText(const QString &text)
{
    m_boxText = text;
    switch (m_col) {
    case Code:
        m_prompt = CodePrompt;
        break;
    case Freq:
        m_prompt = QStringLiteral("Type Dosage Code or first letters of Dosage Name then Press <Enter>....");
        break;
    case Quantity:
        m_prompt = QStringLiteral("Type Quantity to request then Press <Enter>....");
        break;
    case Remarks:
        m_prompt = QStringLiteral("Type Addition Remarks and then Press <Enter>....");
        break;
    default:
        break;
    }
}

int OrderGrid::keyPress(int character)
{
    if (m_col == Quantity || m_col == Amount) {
        // A comma goes through, to be refused in words at Enter: dropped, "2,5" would read as 25.
        if (character == 0 || character == 8 || character == ',' || (character >= '.' && character <= '9'))
            return character;
        return 0;
    }
    return character > 32 ? QChar(character).toUpper().unicode() : character;
}

void OrderGrid::keyDown(int key)
{
    // Text the move's taking refused stays in the box, and the box where it stands.
    const bool moves = key == Home || key == End || key == Up || key == Down;
    if (moves && !takeBox())
        return;
    switch (key) {
    case Home: {
        int k = m_col;
        if (k > 1)
            --k;
        while (k > 1 && exempt(k))
            --k;
        go(m_row, k);
        break;
    }
    case End: {
        int k = m_col;
        if (k < ColumnCount - 3)
            ++k;
        while (k < Remarks && exempt(k))
            ++k;
        go(m_row, k);
        break;
    }
    // Up on the first line and Down on the last leave the box where it stands: its text is taken
    // there, as the other moves take it.
    case Up:
        if (m_row > 1)
            go(m_row - 1, m_col);
        break;
    case Down:
        if (m_row < lineCount())
            go(m_row + 1, m_col);
        break;
    case Left:
    case Right:
        return; // the caret moves within the box's text, which stays to be entered
    case Enter:
        enterStep();
        return;
    default:
        return;
    }
    place();
}

void OrderGrid::message(const QString &text, int style, const QString &title)
{
    if (m_hooks.message)
        m_hooks.message(text, style, title);
}

void OrderGrid::enterStep()
{
    const int k = m_col;
    if (enterBox())
        commonEnding(k);
}

bool OrderGrid::enterBox()
{
    const QString t = m_boxText;
    switch (m_col) {
    case Code: {
        if (t.trimmed() == QLatin1String("00")) {
            m_boxText.clear();
            break;
        }
        m_skipped[1] = Description;
        if (!m_variant.pharmacy) {
            m_skipped[2] = Freq;
            m_skipped[3] = Amount;
        }
        QString code = t;
        if (Vb::Val(t) <= 0) {
            // A line's code emptied names no item to look for: the list opens on the line's own
            // item, never on the catalogue's first, which may be another line's.
            const QString own = cell(m_row, Code);
            const bool emptied = t.trimmed().isEmpty() && !own.trimmed().isEmpty();
            code = m_hooks.pickItem
                ? m_hooks.pickItem(properCase(m_variant.listTitle), emptied ? own.trimmed() : t)
                : QString();
            // Closed without a choice, the list leaves the line its item, and the box shows it again.
            if (code.isEmpty()) {
                m_boxText = own;
                return false;
            }
            m_boxText = code;
        }
        const std::optional<Item> item = m_hooks.findItem ? m_hooks.findItem(code) : std::nullopt;
        if (!item) {
            message(QStringLiteral("Code Not Exists!"));
            return false;
        }
        if (item->inactive) {
            message(QStringLiteral("Record is inactive...please reenter..."), Ui::Exclamation,
                QStringLiteral("Message"));
            return false;
        }
        m_boxText = item->code;
        // An item refused as already on the order, or declined as already requested or posted,
        // leaves the line with the item it had: its description, quantity and amount are that
        // item's, never another's.
        if (checkCode(item->code)) {
            message(m_variant.duplicateText);
            m_boxText = cell(m_row, Code);
            return false;
        }
        for (const auto &declined : { m_hooks.declinedRequested, m_hooks.declinedPosted }) {
            if (declined && declined(item->code)) {
                m_boxText = cell(m_row, Code);
                return false;
            }
        }
        setCell(m_row, Code, item->code);
        setCell(m_row, Description, item->name);
        // The supply room's out-patient pays its own price; every other line the in-patient one.
        const bool outPrice = !m_variant.pharmacy && m_hooks.outPatient && m_hooks.outPatient();
        setCell(m_row, UnitPrice, numberText(outPrice ? item->priceOut : item->priceIn));
        setCell(m_row, Flag, QStringLiteral("0"));
        // An item retyped on a line that has its quantity is priced for that quantity.
        if (const std::optional<double> q = readQuantity(cell(m_row, Quantity)); q && *q > 0)
            setQuantity(cell(m_row, Quantity), *q);
        else
            setCell(m_row, Amount, numberText(item->priceIn));
        break;
    }
    case Freq: {
        const std::optional<Dosage> dosage = m_hooks.findDosage ? m_hooks.findDosage(t) : std::nullopt;
        if (!dosage) {
            message(QStringLiteral("Dosage Code Does not Exist !"));
            return false;
        }
        setCell(m_row, Freq, dosage->code);
        // The dosage's quantity is priced as a typed one is. A frequency that is no quantity
        // (a site's "1/2", say) is not taken for one: the quantity is left for the user to type.
        if (const std::optional<double> q = readQuantity(dosage->frequency); q && *q > 0)
            setQuantity(dosage->frequency.trimmed(), *q);
        break;
    }
    case Quantity: {
        // Stored as typed and priced by the number typed; "1/2" or "1e3" is refused, never read
        // in part.
        const std::optional<double> q = readQuantity(t);
        if (!q && !t.trimmed().isEmpty()) {
            message(notAQuantityText(cell(m_row, Description), t));
            return false;
        }
        if (q.value_or(0) <= 0) {
            message(QStringLiteral("Quantity should be greater than zero!"));
            return false;
        }
        setQuantity(t.trimmed(), *q);
        break;
    }
    case Description:
        setCell(m_row, Description, t);
        break;
    case Remarks:
        setCell(m_row, Remarks, t);
        break;
    default:
        break;
    }
    return true;
}

void OrderGrid::setQuantity(const QString &text, double quantity)
{
    setCell(m_row, Quantity, text);
    setCell(m_row, Amount, Vb::FormatMoney(quantity * Vb::Val(cell(m_row, UnitPrice))));
}

bool OrderGrid::commitBox()
{
    if (!boxEdited())
        return true;
    // A line's code emptied in the box is no name to look for: the line is named and kept as it
    // is, for the user to type its item, give the box back its code (Escape) or delete the line.
    if (m_col == Code && m_boxText.trimmed().isEmpty()) {
        m_boxText.clear();
        if (cell(m_row, Code).isEmpty())
            return true;
        refuseLacking(m_row, QStringLiteral("item"));
        return false;
    }
    // Entered text moves the box on; refused text leaves it where it was.
    const int k = m_col;
    if (!enterBox())
        return false;
    commonEnding(k);
    return true;
}

void OrderGrid::commonEnding(int k)
{
    if (k < Flag && completeRow(m_row))
        addRow(m_row);
    if (k == Remarks) {
        const int row = m_row < lineCount() ? m_row + 1 : m_row;
        go(row, Code);
    } else {
        int next = k;
        if (next < ColumnCount)
            ++next;
        while (next < ColumnCount - 1 && exempt(next))
            ++next;
        go(m_row, next);
    }
    place();
}
