#pragma once

#include <QHash>
#include <QWidget>

class ChargeGridEditor;
class QComboBox;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTableView;

// The charge grid on screen: the grid `grdTable` over the editor's model and the three
// companions placed over its current cell, the in-cell editor `txtEntry`, the film button
// `cmdFilm` and the Routine/Stat choice `cmbType`. It holds no rules: every cell move, key and
// change goes to the ChargeGridEditor, and the widget then shows what the editor says is shown.
class ChargeGridWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ChargeGridWidget(ChargeGridEditor &editor, QWidget *parent = nullptr);

    // The heading and a few lines: what the grid asks of its window.
    QSize sizeHint() const override;

    QTableView *grid() const { return m_grid; }
    QLineEdit *entry() const { return m_entry; }
    QPushButton *filmButton() const { return m_film; }
    QComboBox *statChoice() const { return m_stat; }
    ChargeGridEditor &editor() const { return m_editor; }

    // Applies the model's column headings and widths (twips; 0 hides a column).
    void applyColumns();
    // Widens the shown columns among these whose contents no longer fit, and gives a column its
    // width back once what widened it is gone (a refused long entry); a width the user set by
    // hand stands.
    void widenToContents(int first, int last);
    // Shows the editor's current cell and its companion; a window calls it after it moved the
    // editor itself (a look-up that moved on, lines loaded).
    void sync();
    // Before a save: the editor's typed text committed as Enter commits it (see
    // ChargeGridEditor::commitEditor), the grid showing where the editor stands. False when the
    // save must stop.
    bool commitEditor();
    // The films dialog for the current line: it starts from the line's counts of film sizes 1
    // to 7 (each to the nearest whole number, halves to even) and its answer goes to the editor.
    void askFilms(QWidget *parent);

signals:
    // The film button was pressed: the window shows the films dialog and hands the counts to
    // the editor's filmsChosen, then calls sync.
    void filmButtonClicked();
    // The grid was double-clicked (anywhere on its cells' area).
    void doubleClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void currentCellChanged(const QModelIndex &current);
    void cellClicked(const QModelIndex &index);
    bool entryKey(QKeyEvent *event);
    bool statKey(QKeyEvent *event);
    void place(QWidget *companion, int width);
    // The grid's height with its heading and this many lines.
    int linesHeight(int lines) const;

    ChargeGridEditor &m_editor;
    QTableView *m_grid;
    QLineEdit *m_entry;
    QPushButton *m_film;
    QComboBox *m_stat;
    bool m_syncing = false;
    bool m_widening = false;
    QHash<int, int> m_widenedFrom; // a column widened to its contents: its width before
};
