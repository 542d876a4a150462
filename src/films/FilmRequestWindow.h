#pragma once

#include "FilmCounts.h"
#include "FilmRecords.h"
#include "Pickers.h"

#include <QDialog>

class FilmCountGrid;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class Rows;

// What the film windows of one request share: the title band, the patient's name and file
// numbers, the exam, the film-size grid with its count editor, Save and Close. The caller sets
// Requestnum, shows the window modally and reads Valid and the counts; each opening starts with
// Valid false and every count 0.
class FilmRequestWindow : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString Requestnum MEMBER Requestnum)
    Q_PROPERTY(bool Valid MEMBER Valid)
    Q_PROPERTY(int Film1 MEMBER Film1)
    Q_PROPERTY(int Film2 MEMBER Film2)
    Q_PROPERTY(int Film3 MEMBER Film3)
    Q_PROPERTY(int Film4 MEMBER Film4)
    Q_PROPERTY(int Film5 MEMBER Film5)
    Q_PROPERTY(int Film6 MEMBER Film6)
    Q_PROPERTY(int Film7 MEMBER Film7)
    Q_PROPERTY(int Film8 MEMBER Film8)
public:
    QString Requestnum;
    bool Valid = false;
    int Film1 = 0;
    int Film2 = 0;
    int Film3 = 0;
    int Film4 = 0;
    int Film5 = 0;
    int Film6 = 0;
    int Film7 = 0;
    int Film8 = 0;

    FilmCountGrid *grid() const { return m_grid; }
    QPushButton *cmdSave() const { return m_save; }
    QPushButton *cmdClose() const { return m_close; }
    void cmdClose_Click();
    void done(int result) override;
    void reject() override;

protected:
    // `exitText` is logged whenever the window closes.
    FilmRequestWindow(QWidget *parent, const QString &name, const QString &caption, const QString &title,
        const QString &exitText);

    // The patient, file and exam labels from the request row; false (labels as designed) when
    // there is none.
    bool showRequest(const Rows &request);
    FilmRecords::Request shownRequest() const;
    // The "Reference #" caption and the label of the charge slip's number beside the file numbers.
    void addReference(const char *name);
    // Loads Requestnum through `procedure` and shows it with the stored count of each film row
    // (columns countPrefix1, countPrefix2, ...) in the grid's `column`; false when there is no
    // request number or no such request, or the database failed (the error shown).
    bool showStoredCounts(const QString &procedure, const QString &countPrefix, int column);
    void setFilms(const FilmCounts::Counts &counts);
    // The counts of the grid's `column` as they now show are those on record: closing the window
    // over other ones asks first.
    void keepShownCounts(int column);
    // Whether the window may close without a save: true unless typed counts would be lost and
    // the user keeps them.
    bool closeAgreed() const;
    // Shows the first count of the columns that cannot be stored; true when there is one.
    bool countRefused(std::initializer_list<int> columns) const;
    // Asks the administrator when the department requires one; false when refused.
    static bool authorised();
    // Shows a database error of a handler.
    static void showError(const QString &description);

    QVBoxLayout *m_body = nullptr; // the frames, top to bottom
    QGridLayout *m_fileInfo = nullptr;
    QGroupBox *m_filmsFrame = nullptr;
    QHBoxLayout *m_filmsRow = nullptr; // the films frame, and what a window shows beside it
    QGridLayout *m_films = nullptr; // row 0 the exam, the grid below
    PickList::Band m_band {};
    QLabel *m_lblLastName = nullptr, *m_lblFirstName = nullptr, *m_lblMiddleName = nullptr;
    QLabel *m_lblRequest = nullptr, *m_lblHospital = nullptr, *m_lblAdmission = nullptr;
    QLabel *m_lblExamID = nullptr, *m_lblExam = nullptr;
    QLabel *m_reference = nullptr; // the charge slip's number, where the window shows one

private:
    FilmCountGrid *m_grid = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_close = nullptr;
    QString m_exitText;
    int m_countColumn = -1;
    QStringList m_shownCounts;
};
