#pragma once

#include <QString>
#include <functional>

class QDialog;
class QLabel;
class QPushButton;
class QTableView;
class QWidget;
class Rows;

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
// Runs `choose` on a double-click and on Enter in the grid.
void onChoose(QTableView *grid, QWidget *window, const std::function<void()> &choose);

// A patient's pick list: the name label over the grid, Select and Close below. Select, a
// double-click and Enter run `select`; Close runs `close`.
struct PatientList
{
    QLabel *name;
    QTableView *grid;
    QPushButton *select;
};
PatientList makePatientList(
    QDialog *window, const std::function<void()> &select, const std::function<void()> &close);
// The first column of the grid's current row, trimmed; empty text when no row is current.
QString chosenCode(const QTableView *grid);
} // namespace PickList
