/*
 * Moves a cursor through the cells of a charge grid and takes what is typed, chosen or looked up
 * there. enterCell decides what opens on a cell and, for the editor and the priority choice, a
 * snapshot of the line is kept; typing goes straight into the model, so giving up an edit means
 * putting old content back. Enter checks the text, applies the rules' `entered` step and goes on
 * through moveOn, while leaving by a click commits through leaveCommitting. ColumnLocked serves
 * the whole grid, not one line, so the rules' `moved` step sets parts of it again at each move.
 * Rows count from 1.
 */
#include "ChargeGridEditor.h"

#include "ChargeGridModel.h"
#include "ChargeLine.h"
#include "Vb.h"

namespace {
constexpr int KeyEnter = 13;
constexpr int KeyEscape = 27;
} // namespace

GridRules GridRules::outPatient(bool filmEnabled, bool filmStockCard, bool itemReader, bool itemPF)
{
    GridRules r;
    r.columns = 43;
    r.stat = 40;
    r.reader = 34;
    r.readerFee = 36;
    r.pf = 37;
    r.pfFee = 39;
    // The three lists are indexed by column number and must each hold `columns` entries, here for
    // columns 0 to 42.
    r.locked = QList<bool>(r.columns, false);
    r.lookup = QList<bool>(r.columns, false);
    r.keyRules = QList<KeyRule>(r.columns, KeyRule::Any);
    for (int c : { 3, 4, 6, 7, 9, 10, 11, 19, 20, 21, 22, 29, 41, 42 })
        r.locked[c] = true;
    for (int c = 12; c <= 18; ++c)
        r.locked[c] = true;
    for (int c = 23; c <= 33; ++c)
        r.locked[c] = true;
    // Column 8 opens only when films are counted per exam; with the stock card in use it stays
    // locked and filmCell keeps its default.
    const bool films = filmEnabled && !filmStockCard;
    r.locked[8] = !films;
    if (films)
        r.filmCell = 8;
    r.lookup[1] = r.lookup[2] = true;
    r.keyRules[1] = r.keyRules[2] = KeyRule::UpperCase;
    r.keyRules[4] = r.keyRules[5] = KeyRule::UnsignedNumber;
    // The doctor columns 34 and 37 and the fee columns 36 and 39 open with their switches, while
    // 35 and 38 between them stay locked in either case.
    r.lookup[34] = itemReader;
    r.locked[35] = true;
    if (!itemReader)
        r.locked[34] = r.locked[36] = true;
    r.lookup[37] = itemPF;
    r.locked[38] = true;
    if (!itemPF)
        r.locked[37] = r.locked[39] = true;
    // Changing a line's department discards what belonged to the old one.
    r.departmentClears = { 2, 3, 4, 5, 6, 10, 11, 7, 20, 21 };
    r.moved = movedOpeningQuantity;
    r.entered = enteredPriceOrQuantity;
    return r;
}

void GridRules::movedOpeningQuantity(ChargeGridEditor &e)
{
    e.ColumnLocked[e.rules().quantity] = false;
    movedLockingPrice(e);
}

void GridRules::movedLockingPrice(ChargeGridEditor &e)
{
    // Runs before moveNextCell looks for an open column, so the price is a stop in that same step
    // only when the line being left belongs to typedPriceDepartment.
    e.ColumnLocked[e.rules().price] = e.lineDepartment() != e.rules().typedPriceDepartment;
}

void GridRules::enteredPriceOrQuantity(ChargeGridEditor &e)
{
    const GridRules &r = e.rules();
    if (e.col() == r.price) {
        ChargeGridModel &m = e.model();
        const QString quantity = m.cell(e.row(), r.quantity);
        // A blank quantity counts as one: a price of 250 gives 250 with no quantity and 750 with a
        // quantity of 3.
        const double q = quantity.isEmpty() ? 1 : Vb::Val(quantity);
        m.setCell(e.row(), r.amount, Vb::FormatMoney(Vb::Val(e.currentText()) * q));
        // Only a line of the current department is worked out again by the window; another
        // department's line keeps the plain product written above.
        if (e.lineDepartment() == e.department())
            e.computeRowAmount();
        e.computeTotal();
    } else if (e.col() == r.quantity) {
        e.computeRowAmount();
        e.computeTotal();
    }
}

// ColumnLocked is a working copy that the moves change, while the rules keep the locks the grid
// began with.
ChargeGridEditor::ChargeGridEditor(ChargeGridModel &model, GridRules rules, Hooks hooks)
    : ColumnLocked(rules.locked)
    , ColumnLookup(rules.lookup)
    , ColumnKeyFilter(rules.keyRules)
    , m_model(model)
    , m_rules(std::move(rules))
    , m_hooks(std::move(hooks))
{
    // The cursor needs a line to stand on, so a grid without lines gets an empty one.
    if (m_model.lineCount() == 0)
        m_model.appendLine();
}

void ChargeGridEditor::setCurrent(int row, int col)
{
    m_row = row;
    m_col = col;
}

QString ChargeGridEditor::currentText() const
{
    return m_model.cell(m_row, m_col);
}

void ChargeGridEditor::setCurrentText(const QString &text)
{
    m_model.setCell(m_row, m_col, text);
}

QString ChargeGridEditor::department() const
{
    return m_hooks.currentDepartment ? m_hooks.currentDepartment() : QString();
}

QString ChargeGridEditor::lineDepartment() const
{
    return m_model.cell(m_row, m_rules.department);
}

LineName ChargeGridEditor::lineName() const
{
    if (m_rules.lineName)
        return m_rules.lineName(*this);
    // A doctor's fee is named as one; any other line of a window without a rule of its own as its
    // exam.
    const QString description = m_model.cell(m_row, m_rules.exam);
    return IsDoctorFeeDepartment(m_model.cell(m_row, m_rules.department)) ? LineName::doctorsFee(description)
                                                                          : LineName::exam(description);
}

void ChargeGridEditor::computeRowAmount()
{
    if (m_hooks.computeRowAmount)
        m_hooks.computeRowAmount();
}

void ChargeGridEditor::computeTotal()
{
    if (m_hooks.computeTotal)
        m_hooks.computeTotal();
}

bool ChargeGridEditor::filmCellOpens() const
{
    return m_rules.filmCell >= 0 && m_col == m_rules.filmCell;
}

void ChargeGridEditor::enterCell()
{
    // The cell entered again while its editor or choice is open on it (the window, active again
    // after a box the commit showed, enters its current cell) keeps what is typed there and what
    // leaving gives back: a text refused stays to be mended, never taken as the cell's own.
    if ((m_companion == Companion::Editor || m_companion == Companion::StatChoice)
        && m_openedCell == std::pair(m_row, m_col))
        return;
    if (filmCellOpens()) {
        if (m_model.cell(m_row, m_rules.classification) == QLatin1String("A")) {
            m_companion = Companion::FilmButton;
            return;
        }
        // A line of another classification has no films to choose, so the cursor steps past and
        // the rest of this method deals with the cell it lands on.
        moveNextCell();
    }
    if (m_col == m_rules.department && currentText().trimmed().isEmpty())
        setCurrentText(department());
    if ((m_col == m_rules.reader || m_col == m_rules.pf) && m_col >= 0 && currentText().isEmpty())
        setCurrentText(QStringLiteral("0"));
    // A disabled editor still gets the default department and doctor filled in above, but opens
    // nothing.
    if (!m_enabled)
        return;
    if (m_col == m_rules.stat) {
        m_companion = Companion::StatChoice;
        m_openedCell = { m_row, m_col };
        m_openedLine = m_model.line(m_row);
        m_openedStat = statChoiceOnEntry();
        statChoiceChanged(m_openedStat);
    } else if (m_col >= 0 && m_col < ColumnLocked.size()
        && (!ColumnLocked.at(m_col)
            || (m_col == m_rules.price && m_rules.priceTyped && m_rules.priceTyped(m_model.line(m_row))))) {
        showEditor();
    } else {
        m_companion = Companion::None;
    }
}

QString ChargeGridEditor::statChoiceOnEntry() const
{
    return m_rules.statChoice ? m_rules.statChoice(*this) : QStringLiteral("Routine");
}

void ChargeGridEditor::showEditor()
{
    m_companion = Companion::Editor;
    m_openedCell = { m_row, m_col };
    // The snapshot is taken before editorGotFocus, so a quantity of 1 filled in there differs from
    // the opened text and counts as pending. The defaults enterCell fills in come earlier and do
    // not.
    m_editorText = m_openedText = currentText();
    m_openedLine = m_model.line(m_row);
    editorGotFocus();
}

void ChargeGridEditor::leaveCell()
{
    m_companion = Companion::None;
}

bool ChargeGridEditor::editorPending() const
{
    return m_companion == Companion::Editor && m_editorText != m_openedText;
}

void ChargeGridEditor::giveLineBack()
{
    // The whole line goes back, not just the cell, because typing a department also empties the
    // cells listed in departmentClears.
    if (m_model.line(m_row) != m_openedLine)
        m_model.setLine(m_row, m_openedLine);
    m_editorText = m_openedText;
}

// Commits whatever is open and closes it; false means the text was refused and the line is as it
// was on entry. For example, a code that is taken may move on to an empty quantity, which fills
// with 1, and the second pass commits that 1.
bool ChargeGridEditor::leaveCommitting()
{
    bool taken = true;
    if (m_companion == Companion::StatChoice) {
        commitStatChoice();
    } else {
        // A look-up that took its text moves on; the cell it opens may hold what the program
        // filled in (a quantity of 1), which the line takes as well. Twice is as far as it goes.
        for (int step = 0; step < 2 && editorPending(); ++step) {
            const int row = m_row, col = m_col;
            if (!commitEditor()) {
                giveLineBack();
                taken = false;
                break;
            }
            // A cell that took its text without moving on is finished; only a new cell is worth a
            // second pass.
            if (m_row == row && m_col == col)
                break;
        }
    }
    leaveCell();
    return taken;
}

void ChargeGridEditor::cancelEdit()
{
    if (m_companion == Companion::Editor || m_companion == Companion::StatChoice)
        giveLineBack();
    leaveCell();
}

void ChargeGridEditor::click(int row, int col)
{
    // The result is not needed: after a refusal the line has been given back, and the cursor goes
    // to the clicked cell all the same.
    leaveCommitting();
    setCurrent(row, col);
    enterCell();
}

void ChargeGridEditor::editorChanged(const QString &text)
{
    // The text is kept even when no editor is open, but it reaches the model only through an open
    // one.
    m_editorText = text;
    if (m_companion != Companion::Editor)
        return;
    // A new department text discards the old department's code, exam and prices; keys that
    // change nothing (arrows, Shift) leave the line alone.
    if (m_col == m_rules.department && text != currentText()) {
        for (int c : m_rules.departmentClears)
            m_model.setCell(m_row, c, QString());
    }
    setCurrentText(text);
}

// Fills in defaults and passes over cells that do not apply to the line. Passing over calls
// moveOn, which enters the next cell from inside this call, so on return the cursor, the open
// companion and the snapshot may belong to another cell.
void ChargeGridEditor::editorGotFocus()
{
    if (m_rules.focused && m_rules.focused(*this))
        return;
    const QString department = this->department();
    if (m_col == m_rules.quantity) {
        if (m_editorText.isEmpty())
            editorChanged(QStringLiteral("1"));
    } else if (m_col == m_rules.department) {
        if (currentText().isEmpty())
            setCurrentText(department);
        m_editorText = currentText();
    } else if (m_col >= 0 && (m_col == m_rules.reader || m_col == m_rules.pf)) {
        setCurrentText(QStringLiteral("0"));
        m_editorText = currentText();
        if (lineDepartment() != department)
            moveOn();
    } else if (m_col >= 0 && (m_col == m_rules.readerFee || m_col == m_rules.pfFee)) {
        const int doctor = m_col == m_rules.readerFee ? m_rules.reader : m_rules.pf;
        // A fee is skipped when its doctor is "0", meaning none was chosen, or when the line
        // belongs to another department.
        if (lineDepartment() != department || m_model.cell(m_row, doctor) == QLatin1String("0"))
            moveOn();
    }
}

void ChargeGridEditor::editorKeyDown()
{
    if (m_companion == Companion::Editor)
        setCurrentText(m_editorText);
}

// Gives the key to insert, or 0 for one that is dropped. Codes up to 32, which take in the control
// keys and the space, pass under every rule; "a" becomes "A" under UpperCase, and "-" passes as a
// signed number but not as an unsigned one.
int ChargeGridEditor::filterKey(KeyRule rule, int key)
{
    if (key <= 32)
        return key;
    const QChar ch(key);
    switch (rule) {
    case KeyRule::Any:
        return key;
    case KeyRule::UpperCase:
        return ch.toUpper().unicode();
    // A comma goes through: commas between groups of three digits are read as the program writes
    // its amounts ("1,234.50"); dropped, "1.234,50" would read as 1.2345, so the cell refuses any
    // other comma in words.
    case KeyRule::SignedNumber:
        return QStringLiteral("1234567890.,+-").contains(ch) ? key : 0;
    case KeyRule::UnsignedNumber:
        return QStringLiteral("1234567890.,+").contains(ch) ? key : 0;
    }
    return key;
}

int ChargeGridEditor::editorKeyPress(int key)
{
    if (key == KeyEnter) {
        const bool lookup = m_col >= 0 && m_col < ColumnLookup.size() && ColumnLookup.at(m_col);
        // The check comes before `entered` because it also rewrites an accepted quantity or price
        // into the form the calculation then reads. Look-up columns skip both steps, as their
        // commit does its own checking.
        if (!lookup && refused())
            return key;
        if (!lookup && m_rules.entered)
            m_rules.entered(*this);
        if (lookup) {
            // No moveOn follows here: the commit moves the cursor itself when it takes the text.
            if (m_hooks.commitCell)
                m_hooks.commitCell(currentText(), m_model.cell(m_row, m_rules.department));
        } else {
            moveOn();
        }
        return key;
    }
    if (key == KeyEscape) {
        cancelEdit();
        return key;
    }
    const KeyRule rule
        = m_col >= 0 && m_col < ColumnKeyFilter.size() ? ColumnKeyFilter.at(m_col) : KeyRule::Any;
    return filterKey(rule, key);
}

// Commits without pressing Enter: true when nothing was pending or the text was taken. Unlike
// Enter, an ordinary cell stays current afterwards, so the caller decides where the cursor goes.
bool ChargeGridEditor::commitEditor()
{
    if (m_companion == Companion::StatChoice)
        return commitStatChoice();
    if (!editorPending())
        return true;
    const int row = m_row, col = m_col;
    if (col >= 0 && col < ColumnLookup.size() && ColumnLookup.at(col)) {
        if (m_hooks.commitCell)
            m_hooks.commitCell(currentText(), m_model.cell(row, m_rules.department));
        // A look-up that took the text moves on; one that refused it leaves the editor on it.
        return !(m_row == row && m_col == col && m_companion == Companion::Editor);
    }
    if (refused())
        return false;
    if (m_rules.entered)
        m_rules.entered(*this);
    // The editor shows the cell as its rule left it (an amount with its two decimals), and a
    // second save finds nothing more to commit.
    if (m_companion == Companion::Editor && m_row == row && m_col == col)
        m_editorText = m_openedText = currentText();
    return true;
}

// Tests the current cell and changes it either way: accepted text is rewritten in its standard
// form, refused text is replaced by what the cell held on opening. True means refused.
bool ChargeGridEditor::refused()
{
    const bool quantity = m_col >= 0 && m_col == m_rules.quantity;
    const bool price = m_col >= 0 && m_col == m_rules.price;
    const QString typed = currentText();
    QString why = quantity ? ChargeQuantity::refusal(lineName(), typed) : QString();
    if (why.isEmpty() && price)
        why = ChargeAmount::refusal(lineName(), typed, QStringLiteral("price"));
    // The window's own rule is asked only when the quantity and price checks had no objection, so
    // a single reason is shown.
    if (why.isEmpty() && m_rules.refusal)
        why = m_rules.refusal(*this);
    if (why.isEmpty()) {
        if (quantity)
            setCurrentText(ChargeQuantity::written(typed));
        if (price)
            setCurrentText(ChargeAmount::ungrouped(typed));
        return false;
    }
    // The old text is back in both cell and editor before the message appears, so nothing that
    // runs during the message finds the refused text.
    setCurrentText(m_openedText);
    m_editorText = m_openedText;
    if (m_hooks.refused)
        m_hooks.refused(why);
    return true;
}

void ChargeGridEditor::statChoiceChanged(const QString &text)
{
    m_statText = text;
    // The choice is written to the cell as soon as it is shown, even on entry, which is why
    // commitStatChoice has to undo it when nothing was chosen.
    if (m_rules.stat >= 0 && m_col == m_rules.stat)
        setCurrentText(text);
}

int ChargeGridEditor::statChoiceKeyPress(int key)
{
    if (key == KeyEnter && m_col == m_rules.stat) {
        setCurrentText(m_statText);
        // Enter reports the choice even when it is the one already shown; leaving the cell reports
        // only a changed one.
        if (m_hooks.statChosen)
            m_hooks.statChosen(m_row, m_statText);
        moveOn();
    } else if (key == KeyEscape) {
        cancelEdit();
    }
    return key;
}

bool ChargeGridEditor::commitStatChoice()
{
    if (m_companion != Companion::StatChoice || m_col != m_rules.stat)
        return true;
    if (m_statText == m_openedStat) {
        // Passing through changes nothing: the cell shows again what it held (a line made Stat
        // keeps its STAT text and its surcharge).
        giveLineBack();
        m_statText = m_openedStat;
        // A line given no priority yet shows the one the choice showed, as Enter would leave it.
        if (m_model.cell(m_row, m_col).trimmed().isEmpty())
            setCurrentText(m_openedStat);
        return true;
    }
    setCurrentText(m_statText);
    if (m_hooks.statChosen)
        m_hooks.statChosen(m_row, m_statText);
    // The snapshot is renewed after the hook has changed the line, so a second commit or an Escape
    // keeps the new priority instead of undoing it.
    m_openedLine = m_model.line(m_row);
    m_openedStat = m_statText;
    return true;
}

void ChargeGridEditor::filmsChosen(const QList<int> &counts)
{
    // The counts go into seven adjoining columns starting at filmCounts; further counts are
    // ignored.
    for (int i = 0; i < counts.size() && i < 7; ++i)
        m_model.setCell(m_row, m_rules.filmCounts + i, QString::number(counts.at(i)));
    moveOn();
}

void ChargeGridEditor::moveNextCell()
{
    // This step may lock or open columns, so it has to run before the search below.
    if (m_rules.moved)
        m_rules.moved(*this);
    for (int c = m_col + 1; c < m_rules.columns; ++c) {
        if (!ColumnLocked.at(c)) {
            m_col = c;
            return;
        }
    }
    // With no open column left on the line, the cursor goes to the first open one of the next. In
    // the out-patient grid 41 and 42 are locked, so leaving column 40 leads to column 1 of the
    // next row.
    int first = 1;
    while (first < m_rules.columns && ColumnLocked.at(first))
        ++first;
    // Leaving the last row adds the line the cursor is about to stand on.
    if (m_row >= m_model.lineCount())
        m_model.appendLine();
    ++m_row;
    m_col = first;
    if (m_col == 1 && m_row > 1 && m_hooks.wrapped)
        m_hooks.wrapped(m_row);
}

void ChargeGridEditor::moveOn()
{
    // Closing first matters when the editor is disabled, since enterCell then returns without
    // setting the companion. Nothing is committed here; callers do that beforehand.
    leaveCell();
    moveNextCell();
    enterCell();
}

void ChargeGridEditor::moveOnKeepingLocks()
{
    QList<std::pair<int, bool>> kept;
    for (int c : { m_rules.price, m_rules.quantity, m_rules.amount })
        if (c >= 0 && c < ColumnLocked.size())
            kept.append({ c, ColumnLocked.at(c) });
    moveOn();
    // The move has already used the locks set by the `moved` step; putting the saved ones back
    // limits that step's effect on these columns to this one move.
    for (const auto &[c, locked] : kept)
        ColumnLocked[c] = locked;
}
