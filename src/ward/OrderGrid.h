#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class ChargeGridModel;

// The order-line grid of the pharmacy and supply-room order windows, without widgets. The user
// never edits a cell: an entry box lies over the current cell, what is typed there is tested,
// looked up and written into the line when Enter is pressed, and the box moves on to the next
// cell that takes input. The lines live in a ChargeGridModel of nine columns (lines numbered
// from 1, as the grid's rows below its caption row).
class OrderGrid
{
public:
    enum Column : int {
        Number = 0,
        Code = 1,
        Description = 2,
        Freq = 3,
        Quantity = 4,
        Amount = 5,
        Remarks = 6,
        Flag = 7,
        UnitPrice = 8, // the price of one, as the line's patient pays it
        ColumnCount = 9
    };
    // The key codes the box's key handler acts on.
    enum Key : int { Enter = 13, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40 };

    // How the two windows' grids differ.
    struct Variant
    {
        bool pharmacy = true;
        QString section; // given to the catalogue: "20" pharmacy, "21" supply room
        QString listTitle; // the pick list's title
        QString duplicateText;
        static Variant pharmacyOrders();
        static Variant supplyRoomOrders();
    };

    struct Item
    {
        QString code, name;
        double priceIn = 0, priceOut = 0;
        bool inactive = false;
    };
    struct Dosage
    {
        QString code, frequency;
    };
    // What the grid asks of its window and the components.
    struct Hooks
    {
        std::function<std::optional<Item>(const QString &code)> findItem;
        // The pick list, opened with the typed beginning of a name, or with the line's own code
        // when its code cell was emptied: the picked code or empty.
        std::function<QString(const QString &title, const QString &typed)> pickItem;
        std::function<std::optional<Dosage>(const QString &text)> findDosage;
        // The two repeat-order questions: true when the user declined the item.
        std::function<bool(const QString &code)> declinedRequested;
        std::function<bool(const QString &code)> declinedPosted;
        std::function<void(const QString &text, int style, const QString &title)> message;
        // Whether the patient is an out-patient (the supply room's out-patient price), asked as
        // the item is entered: the line keeps that unit price for every later quantity.
        std::function<bool()> outPatient;
    };

    OrderGrid(ChargeGridModel &model, Variant variant, Hooks hooks);

    // The set-up of the window's load: one empty line numbered 1, the box over its code cell.
    void setUp();

    ChargeGridModel &model() { return m_model; }
    const Variant &variant() const { return m_variant; }
    int row() const { return m_row; }
    int col() const { return m_col; }
    int lineCount() const;
    int lineCounter() const { return m_lineCounter; }
    bool boxVisible() const { return m_boxVisible; }
    QString boxText() const { return m_boxText; }
    int boxMaxLength() const { return m_maxLength; }
    QString prompt() const { return m_prompt; }
    QString cell(int row, int col) const;

    // Grid and box events.
    // A click moving the current cell: the box's typed text is first taken (see takeBox); text
    // refused keeps the box where it stands.
    void moveTo(int row, int col);
    void setBoxText(const QString &text); // the box's text changed
    int keyPress(int character); // the filtered character; 0 drops it
    // Home, End, Up and Down take the box's typed text (see takeBox) and move; Up on the first
    // line and Down on the last take it and stay; text refused stays in the box, which stays on
    // its cell. Left and Right leave the box and its text as they are: the window lets them move
    // the box's caret.
    void keyDown(int key);
    // Before a save: text typed into the box and not yet entered is entered as Enter enters it,
    // through the same tests and look-ups. False when they refused it (the box stays on it): the
    // save stops there. A box that holds what its cell holds enters nothing; a line's code emptied
    // in the box opens no pick list: the save is refused in words naming the line.
    bool commitBox();
    // The box left some other way than Enter (a click on another cell, Home, End, Up, Down, the
    // focus to another control): its typed text is entered as Enter enters it, the box staying
    // on its cell; a line's code emptied opens the pick list on that line's own item, and its
    // choice goes to that line. Text refused (in words, as Enter refuses it) stays in the box, the
    // line as it was, so that the user mends what was typed: false then. A refusal that gives the
    // box back its cell's text (the pick list closed without a choice, the line keeping its item)
    // leaves nothing to mend, and the box is left: true.
    bool takeBox();
    // The box holds text its cell does not (typed and not yet entered).
    bool boxEdited() const;
    // Escape: the box gives back what its cell holds.
    void cancelBox();

    bool completeRow(int row) const;
    bool qualifiedRow(int row) const; // any entry at all in columns 1 to 8
    // A line the user began: an item, a description, a dosage, a quantity or remarks typed. The
    // empty line at the end of the grid is none.
    bool begunRow(int row) const;
    // Before a save: every line begun is complete. The first that is not is refused in words that
    // name it and what it lacks, the box moving to that cell, every line as typed; false then.
    bool linesComplete();
    void addRow(int row);
    // Empties line 1, or removes another line and renumbers the rest; the grid ends with its
    // empty entry line, the box on its code cell.
    void deleteRow(int row);
    // Removes the current line or, the only one, empties it (the Delete button's step); every
    // line is renumbered from 1 either way, and the grid ends as deleteRow leaves it.
    void removeCurrentLine();
    void renumber();
    bool checkCode(const QString &code) const;
    bool exempt(int col) const;

    static QString numberText(double value);
    // A quantity is a plain decimal number the box can hold, its three characters: digits with at
    // most one point ("2", "2.5", ".5", "999"). Nothing for any other text ("1/2", "1e3", "99999");
    // the caller refuses a quantity of none.
    static std::optional<double> readQuantity(const QString &text);
    // Why `typed`, typed as the quantity of `item` and no such number, is refused: a comma, a
    // fraction or any other text that is no number in the words every amount is refused in.
    static QString notAQuantityText(const QString &item, const QString &typed);

private:
    void setCell(int row, int col, const QString &text);
    void leaveCell();
    void enterCell();
    void go(int row, int col); // the program moving the current cell
    void place();
    void enterStep();
    // Enter's tests, look-ups and writes for the box's text; false when they refused it.
    bool enterBox();
    // The line's quantity as written, with its amount priced for it and rounded to the cent.
    void setQuantity(const QString &text, double quantity);
    void removeLine(int row);
    // Save refused in words that name the line and what it lacks.
    void refuseLacking(int row, const QString &what);
    // After a deletion: an empty entry line ends the grid, and the box stands on its code cell.
    void standOnEntryLine();
    void commonEnding(int k);
    void message(const QString &text, int style = 0, const QString &title = {});

    ChargeGridModel &m_model;
    Variant m_variant;
    Hooks m_hooks;
    QList<qint16> m_skipped;
    QList<int> m_maxLengths;
    int m_row = 1, m_col = 1;
    int m_lineCounter = 1;
    bool m_boxVisible = false;
    QString m_boxText;
    int m_maxLength = 0;
    QString m_prompt;
};
