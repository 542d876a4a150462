#pragma once

#include <QDialog>

class QPushButton;
class FilmCountGrid;
class QTableWidget;

// Films Entry: the counts of the department's first seven films for one exam line of a charging
// window. The caller sets Film1 to Film7, shows the dialog and reads them back however it
// closed; the dialog writes nothing to the database.
class frmFilms : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(int Film1 MEMBER Film1)
    Q_PROPERTY(int Film2 MEMBER Film2)
    Q_PROPERTY(int Film3 MEMBER Film3)
    Q_PROPERTY(int Film4 MEMBER Film4)
    Q_PROPERTY(int Film5 MEMBER Film5)
    Q_PROPERTY(int Film6 MEMBER Film6)
    Q_PROPERTY(int Film7 MEMBER Film7)
    Q_PROPERTY(int Film8 MEMBER Film8)
public:
    explicit frmFilms(QWidget *parent = nullptr);

    // The counts of rows 1 to 8 (16-bit values).
    int Film1 = 0;
    int Film2 = 0;
    int Film3 = 0;
    int Film4 = 0;
    int Film5 = 0;
    int Film6 = 0;
    int Film7 = 0;
    int Film8 = 0;

    // The site whose clerks may not close the dialog without a count.
    static const QString StrictSite;

    void Form_Load();
    void cmdSave_Click();
    void cmdClose_Click();

    QTableWidget *grdTable() const;
    QPushButton *cmdSave() const { return m_save; }

    void done(int result) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    int *slot(int row);
    QStringList countCells() const;
    void readCounts();
    bool refuseWithoutFilms();

    FilmCountGrid *m_grid = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_close = nullptr;
    bool m_loadFailed = false;
};
