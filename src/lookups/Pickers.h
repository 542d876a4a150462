#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QAbstractItemView;
class QCheckBox;
class QComboBox;
class QDialog;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;
class Rows;
class RowsModel;
class SqlConnection;

namespace ModFunc {
// Lets the user find a patient in the request master list (starting with `searchText`) and
// then pick one of the patient's results; the result code, or empty text when cancelled.
QString PickResultFile(const QString &searchText);
// As above with the patient's requests; the request number, or empty text.
QString PickRequest();
// Whether the ward's order must leave out the item: asked when the item is still requested,
// or was processed today, for the same registration number and department.
bool ConfirmRepeatNurseExam(
    const QString &registrationNumber, const QString &itemCode, const QString &departmentCode);
bool ConfirmRepeatPostedExam(
    const QString &registrationNumber, const QString &itemCode, const QString &departmentCode);
} // namespace ModFunc

// The grid and buttons the three pick lists share. The grid shows its rows through a RowsModel.
namespace PickList {
QTableView *makeGrid(QWidget *window);
QPushButton *makeButton(const QString &caption, const char *name);
// Shows the rows (headed by their columns, also when there is none) and makes the first current.
void fill(QTableView *grid, const Rows &rows);
// Fills the grid from a list procedure that takes the number of rows and the rows before the
// batch after its own arguments: the first batch at once, the rest as the user scrolls to them.
// Returns the rows of the first batch; database errors of the first batch reach the caller.
// With KeepWhenEmpty a first batch without rows leaves the grid as it was.
enum EmptyBatch { ShowEmpty, KeepWhenEmpty };
int fillInBatches(
    QTableView *grid, const QString &procedure, const QStringList &arguments, EmptyBatch empty = ShowEmpty);
// The same on another connection, which must outlive the grid.
int fillInBatches(QTableView *grid, const SqlConnection &connection, const QString &procedure,
    const QStringList &arguments, EmptyBatch empty = ShowEmpty);
// A batch fills a pick list's screen several times over and is read within a few milliseconds
// on a hospital's tables.
constexpr int BatchRows = 100;
// Shows `first` (the rows `batch` read from offset 0) and reads the rest through `batch` as the
// user scrolls; a short batch is the last, and a database error ends the list with its message.
void showInBatches(RowsModel *model, std::function<Rows(int offset)> batch, const Rows &first);
// The same for a grid or list of items: `first` (the rows `batch` read from offset 0) goes to
// `append`, which adds rows at the grid's end, and so does each next batch as the user scrolls
// within a page of the end. A new call, or clearing the grid, ends the reading of its earlier list.
void appendInBatches(QAbstractItemView *grid, std::function<Rows(int offset)> batch,
    std::function<void(const Rows &)> append, const Rows &first);
// Appends every batch the grid has not read yet, for what needs every row (sorting, printing).
void readRemainingBatches(QAbstractItemView *grid);
// The batches of a list procedure on the current connection: its arguments, then the number of
// rows and the rows before the batch.
std::function<Rows(int offset)> procedureBatches(const QString &procedure, const QStringList &arguments);
// Applies widths in twips to the grid's columns from the first; a width of 0 or 1 hides it.
void setColumnWidths(QTableView *grid, const QList<int> &twips);
// The grey band across the top of a list window (Shape2) with its white title (Label6).
struct Band
{
    QWidget *band;
    QLabel *title;
};
Band makeBand(const QString &title);
// While the colour scheme is on: the window (when `window` is set) takes its back colour, the
// band its band colour and the title its text colour.
void applyColourScheme(QWidget *window, const Band &band);
// Upper-cases what is typed into the box, keeping the cursor where it was.
void upperCaseTyping(QLineEdit *box);
// While the grid has the focus, its current cell is drawn on the tooltip background in the
// window-text colour, so that the cell the keys act on stands out within the chosen row.
void emphasizeCurrentCell(QTableView *grid);
// Runs `choose` on a double-click and on Enter in the grid.
void onChoose(QTableView *grid, QWidget *window, const std::function<void()> &choose);
// A pick list's Select ("&Select", cmdSelect) and Close buttons, wired: Select, and a
// double-click or Enter in the grid while Select is enabled, run `select`; Close runs `close`.
// The caller lays them out.
struct SelectClose
{
    QPushButton *select;
    QPushButton *close;
};
SelectClose makeSelectClose(QWidget *window, QTableView *grid, const std::function<void()> &select,
    const std::function<void()> &close, const QString &closeCaption = QStringLiteral("&Close"),
    const char *closeName = "cmdClose");
// Enter in the search box runs `search`; Down makes the grid's first row current and moves to
// the grid when it is shown.
void onSearchKeys(QLineEdit *box, QTableView *grid, const std::function<void()> &search);

// A patient's pick list: the name label over the grid (in a frame of that title), Select and
// Close below. Select, and a double-click or Enter while Select is enabled, run `select`; Close
// runs `close`.
struct PatientList
{
    QLabel *name;
    QTableView *grid;
    QPushButton *select;
};
PatientList makePatientList(QDialog *window, const QString &frameTitle, const std::function<void()> &select,
    const std::function<void()> &close);
// A list searched by a chosen key: the band, a search-by list and the search box (typing in
// capitals; Enter runs `load`, Down moves to the grid), optionally a "Search" label and a
// current-registration switch (ticked), the grid (in a frame when one is named), and Select and
// Close below. Select, and a double-click or Enter in the grid while Select is enabled, run
// `select`; Close runs `close`. The switch is the caller's to connect.
struct SearchListLayout
{
    QString bandTitle;
    QStringList searchBy; // the search-by entries; empty: the caller fills them
    enum LabelPlace { NoLabel, LabelFirst, LabelAfterSearchBy };
    LabelPlace label = NoLabel;
    const char *labelName = "lblLabel";
    QString currentCaption; // the switch's caption; empty: no switch
    QString gridFrame; // the title of a frame around the grid; empty: none
};
struct SearchList
{
    Band band;
    QComboBox *searchBy;
    QLineEdit *search;
    QLabel *label; // null without one
    QCheckBox *current; // null without one
    QTableView *grid;
    QPushButton *select;
    QPushButton *close;
    QHBoxLayout *buttons; // Select and Close after a stretch: room for the caller's own
};
SearchList makeSearchList(QDialog *window, const SearchListLayout &layout, const std::function<void()> &load,
    const std::function<void()> &select, const std::function<void()> &close);
// The first column of the grid's current row, trimmed; empty text when no row is current.
QString chosenCode(const QTableView *grid);
} // namespace PickList
