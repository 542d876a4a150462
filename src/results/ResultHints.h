#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QDialog;
class QTableView;

// Hints that show a long admitting diagnosis or surgical history whole while the mouse is over
// it, and the column widths of the staff pick list.
namespace ResultHints {

constexpr int DiagnosisLimit = 107; // characters shown in the admitting diagnosis box
constexpr int SurgicalLimit = 110; // and in the surgical history box

// A text longer than the box shows has its hint.
inline bool needsHint(const QString &text, int limit)
{
    return text.size() > limit;
}

// The staff list's widths in twips, columns 0 to 2: the doctors list ("Doctors") shows the
// name first, the technologists list the code.
QList<int> doctorsGridWidths(const QString &caption);
void Init_DoctorsGrid(QTableView *grid, const QString &caption);

// Watches the mouse over the window's boxes (found by name: txtAdmDiagnosis, txtSurgical, the
// result text, the entry page and the header) and shows or hides the hint panels pctDiagnosis
// (txtDiagnosis) and pctToolTip (txtSurgicalToolTip). Boxes or panels the window does not have
// are left out.
class Watcher : public QObject
{
    Q_OBJECT
public:
    explicit Watcher(QDialog *window);
    // Looks for the boxes again (after the window made them).
    void attach();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void show(const char *panel, const char *box, const QString &text, const char *other);
    void hide(const char *panel);

    QDialog *m_window;
};

} // namespace ResultHints
