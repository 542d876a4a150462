#pragma once

#include <QDialog>
#include <QHash>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

// Walk-In Master File: walk-in patients found by last name or hospital number, and their name,
// birth date, age, sex, civil status and address corrected. The hospital number stays.
class frmWalkInUpdate : public QDialog
{
    Q_OBJECT
public:
    explicit frmWalkInUpdate(QWidget *parent = nullptr);

    void Form_Load();
    void Search();
    void cmdEdit_Click();
    void LoadWalkIn(const QString &hospNum);
    void cmdSave_Click();
    void ClearWalkIn();
    // Leaving the birth date: the age follows it.
    void AgeCheck();
    // The zip code and its town and province picked from the address list; `criteria` is the
    // zip code typed, empty from the button.
    void ZipCodePick(const QString &criteria);
    void cmdClose_Click();

    QLineEdit *box(const QString &name) const { return m_boxes.value(name); }
    QComboBox *searchBy() const { return m_searchBy; }
    QComboBox *sex() const { return m_sex; }
    QComboBox *civil() const { return m_civil; }
    QTableView *grid() const { return m_grid; }
    QTabWidget *tabs() const { return m_tabs; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *editButton() const { return m_edit; }

    void reject() override;
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The record's values as typed, and as they were loaded (empty: none loaded).
    QStringList entered() const;
    bool editUnsaved() const;

    QHash<QString, QLineEdit *> m_boxes;
    QStringList m_loaded;
    // Sex and civil status as stored: written back while no value is picked.
    QString m_storedSex;
    QString m_storedCivil;
    QTabWidget *m_tabs = nullptr;
    QComboBox *m_searchBy = nullptr;
    QComboBox *m_sex = nullptr;
    QComboBox *m_civil = nullptr;
    QTableView *m_grid = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_save = nullptr;
};
