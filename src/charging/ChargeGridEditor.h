#pragma once

#include "ChargeLine.h"

#include <QList>
#include <QString>
#include <functional>
#include <utility>

class ChargeGridModel;

// The editing rules of a charge grid, without widgets: which cells open the in-cell editor,
// which are committed through a look-up when Enter is pressed, which keys a cell accepts, and
// the order of entering, leaving, committing and moving on. A window drives it with the events
// of its grid and companion controls (or a test drives it directly) and reads back which
// companion is shown over which cell.

enum class KeyRule { Any = 0, UpperCase = 1, SignedNumber = 2, UnsignedNumber = 3 };

class ChargeGridEditor;

// A window's grid as the rules see it: its column numbers (-1 for a column it has not), its
// tables at start, and what the window does where the grids differ.
struct GridRules
{
    int columns = 0;
    int department = 1, code = 2, exam = 3, price = 4, quantity = 5, amount = 6, classification = 7;
    int location = 20, inventoryCode = 21; // a supply line's inventory location and code
    int filmCell = -1; // the film button's cell, when films are entered per line
    int stat = -1; // the Routine/Stat cell
    int statFlag = -1; // "Y": the line was chosen Stat
    int reader = -1, readerFee = -1, pf = -1, pfFee = -1;
    QList<bool> locked, lookup;
    QList<KeyRule> keyRules;
    // Emptied when a line's department text changes.
    QList<int> departmentClears;
    // The department whose price is typed on every line ("C2").
    QString typedPriceDepartment = QStringLiteral("C2");
    // Where the counts of film sizes 1 to 7 begin.
    int filmCounts = 12;

    // The window's own rules; the editor stands at the cell concerned. Each may be empty.
    // A move away from the current line: the locks it sets on Price, Quantity and Amount.
    std::function<void(ChargeGridEditor &)> moved;
    // Enter in a cell that commits no look-up: why its typed text is refused, in words, or empty
    // text when it is taken. A refused text gives the cell back what it held when its editor
    // opened, and the editor stays on it. Every grid's quantity is first held to the count the
    // save can hold (`ChargeQuantity`) and written as that count, and its price to a number read
    // whole (`ChargeAmount`), written without its thousands commas; their refusals quote the text
    // as typed.
    std::function<QString(const ChargeGridEditor &)> refusal;
    // Enter in a cell that commits no look-up: what it computes before the cursor moves on.
    std::function<void(ChargeGridEditor &)> entered;
    // The editor took the focus: the window's own rule for the cell, true when it decided what
    // the cell shows (and whether the cursor moves on); false leaves it to the shared rules.
    std::function<bool(ChargeGridEditor &)> focused;
    // The Routine/Stat choice the Stat cell starts from ("Routine" when empty).
    std::function<QString(const ChargeGridEditor &)> statChoice;
    // Whether a line's price is typed although Price is locked.
    std::function<bool(const ChargeLine &)> priceTyped;
    // How the refusals of the current line's cells name it; empty: as the exam it describes.
    std::function<LineName(const ChargeGridEditor &)> lineName;

    // The out-patient grid for the department's switches.
    static GridRules outPatient(bool filmEnabled, bool filmStockCard, bool itemReader, bool itemPF);
    // The rules the out-patient grid shares with others: a move opens Quantity and locks Price
    // unless the line's department types its prices; Enter on Price writes price x quantity
    // (mark-ups on the window's own lines) and Enter on Quantity recomputes, then the totals.
    static void movedOpeningQuantity(ChargeGridEditor &e);
    static void movedLockingPrice(ChargeGridEditor &e);
    static void enteredPriceOrQuantity(ChargeGridEditor &e);
};

class ChargeGridEditor
{
public:
    enum class Companion { None, Editor, FilmButton, StatChoice };

    // What the editor asks of its window.
    struct Hooks
    {
        std::function<QString()> currentDepartment; // gRevenueID
        // Enter in a look-up column: the cell's text and the line's department.
        std::function<void(const QString &value, const QString &department)> commitCell;
        std::function<void()> computeRowAmount; // the current line, then every line's mark-ups
        std::function<void()> computeTotal;
        // The cursor wrapped to the first column of a new line (the line above is `row` - 1).
        std::function<void(int row)> wrapped;
        // Enter on the Stat cell: the choice made ("Stat" or "Routine").
        std::function<void(int row, const QString &choice)> statChosen;
        // A typed text refused at Enter: the message for the one who typed it.
        std::function<void(const QString &message)> refused;
    };

    ChargeGridEditor(ChargeGridModel &model, GridRules rules, Hooks hooks);

    // The per-column tables, which look-ups change while the window is open.
    QList<bool> ColumnLocked;
    QList<bool> ColumnLookup;
    QList<KeyRule> ColumnKeyFilter;
    const GridRules &rules() const { return m_rules; }
    ChargeGridModel &model() { return m_model; }
    const ChargeGridModel &model() const { return m_model; }
    int row() const { return m_row; }
    int col() const { return m_col; }
    // Moves the current cell without events (the window's grid did it).
    void setCurrent(int row, int col);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }

    Companion companion() const { return m_companion; }
    QString editorText() const { return m_editorText; }
    QString statChoiceText() const { return m_statText; }
    QString currentText() const;
    void setCurrentText(const QString &text);
    // The department the window charges for (gRevenueID), and the current line's.
    QString department() const;
    QString lineDepartment() const;
    // The current line as the refusals of its cells name it.
    LineName lineName() const;
    // The window's computations: the current line's amount with its mark-ups, the totals.
    void computeRowAmount();
    void computeTotal();

    // Grid events.
    void enterCell();
    // Hides the companion as it stands: the program moving the cursor after it committed.
    void leaveCell();
    // The user leaves the cell some other way than Enter or Escape (a click on another cell, Tab,
    // a click on another control): what the open editor or Routine/Stat choice holds is committed
    // as Enter commits it, the cursor staying; a refused text is refused in words as Enter
    // refuses it and the line gets back what it held when the companion opened. The companion
    // then closes. A look-up that moved on to a cell the program filled commits that cell too.
    // False when the text was refused.
    bool leaveCommitting();
    // Escape: the line gets back what it held when the companion opened, and the companion closes.
    void cancelEdit();
    void click(int row, int col); // leave (committing), move, enter
    // Editor events: its text changed (typed or set), it got the focus, a key went down, a key
    // was pressed (returns the key after the key rule: 0 cancels it).
    void editorChanged(const QString &text);
    void editorGotFocus();
    void editorKeyDown();
    int editorKeyPress(int key);
    // The Routine/Stat choice: its text changed, a key was pressed.
    void statChoiceChanged(const QString &text);
    int statChoiceKeyPress(int key);
    // The film button's dialog closed with the counts of films of sizes 1 to 7.
    void filmsChosen(const QList<int> &counts);
    // Before a save: text typed into the open editor and not yet entered is committed as Enter
    // commits it, through the same refusal or look-up, but the cursor stays on a committed
    // cell. False when the text was refused (in words) or its look-up left the cursor on it: the
    // save stops there. An editor that holds what it opened with commits nothing. A Routine/Stat
    // choice changed and not yet entered is chosen as Enter chooses it; one left as it opened
    // gives the cell back its text.
    bool commitEditor();

    // Navigation: the next open cell, appending a line after the last; and "move on" (leave,
    // move to the next open cell, enter).
    void moveNextCell();
    void moveOn();
    // Moving on after a look-up filled the line: the locks the look-up set on Price, Quantity
    // and Amount hold again once the cursor has moved (the move itself opens Quantity).
    void moveOnKeepingLocks();

    // The key rule of a column applied to one key (codes above 32; others pass).
    static int filterKey(KeyRule rule, int key);

private:
    void showEditor();
    QString statChoiceOnEntry() const;
    bool filmCellOpens() const;
    // Text typed (or filled in by the program) that the line has not yet taken through Enter.
    bool editorPending() const;
    bool commitStatChoice();
    void giveLineBack();

    ChargeGridModel &m_model;
    GridRules m_rules;
    Hooks m_hooks;
    int m_row = 1;
    int m_col = 1;
    bool m_enabled = true;
    bool refused();

    Companion m_companion = Companion::None;
    std::pair<int, int> m_openedCell; // the line and column the editor or choice opened on
    QString m_openedText; // the cell's text when its editor opened
    ChargeLine m_openedLine; // the whole line then: a department typed over empties its cells
    QString m_openedStat; // the Routine/Stat choice shown when it opened
    QString m_editorText;
    QString m_statText;
};
