#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QLabel;
class QLineEdit;
class QTableView;
class QTextEdit;
class QWidget;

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

// What the hints watch and show: the boxes whose long texts get a hint, the areas where the
// mouse leaves them, and the hint panels with their boxes. A panel the window does not have
// (null) is never shown.
struct Targets
{
    QLabel *admDiagnosis = nullptr; // txtAdmDiagnosis
    QLabel *surgical = nullptr; // txtSurgical
    QList<QWidget *> areas; // pctEntry and the header (Picture2): the surgical hint goes
    QTextEdit *text = nullptr; // the result text: both hints go
    QWidget *diagnosisPanel = nullptr; // pctDiagnosis
    QLineEdit *diagnosisBox = nullptr; // txtDiagnosis
    QWidget *surgicalPanel = nullptr; // pctToolTip
    QLineEdit *surgicalBox = nullptr; // txtSurgicalToolTip
};

// Watches the mouse over the window's boxes and shows or hides the hint panels.
class Watcher : public QObject
{
    Q_OBJECT
public:
    Watcher(QObject *parent, const Targets &targets);
    // Starts watching (again).
    void attach();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void show(QWidget *panel, QLineEdit *box, const QString &text, QWidget *other);

    Targets m_targets;
};

} // namespace ResultHints
