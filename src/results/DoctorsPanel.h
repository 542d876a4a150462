#pragma once

#include <QFrame>

class QLabel;
class QTableView;
class Rows;

// The floating list of result entry's staff (pctDoctors): the radiologic technologists to pick
// from, or the radiologists. Its title says which ("Doctors" or "Radiologic Technologists").
// A row is taken by a double-click, by Enter, or by a single click when the list is short
// enough to be read at a glance (fewer than seven rows); any key closes the panel, so an arrow
// key closes it without taking a row.
class DoctorsPanel : public QFrame
{
    Q_OBJECT
public:
    static const QString DoctorsTitle; // "Doctors"
    static const QString RadTechsTitle; // "Radiologic Technologists"

    explicit DoctorsPanel(QWidget *parent);

    // Lists the rows under the title and sets the columns' widths for it: the code before the
    // name for the technologists, the name before the code for the doctors.
    void list(const QString &title, const Rows &rows);
    QString title() const;
    QTableView *grid() const { return m_grid; }

    // Takes the current row when there is one, then hides the panel.
    void takeCurrent();

signals:
    // The two shown columns of the row taken, in their order.
    void taken(const QString &first, const QString &second);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QLabel *m_title = nullptr;
    QTableView *m_grid = nullptr;
};
