#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QTableView;
class Rows;

// The two small staff pick lists of the film windows and the request master list. The opener
// sets SearchText and shows the list modally; Select closes it with the picked row's Code and
// Name, which the opener writes into its boxes; Close leaves both empty.
class StaffPickList : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString SearchText READ searchText WRITE setSearchText)
    Q_PROPERTY(QString Code READ pickedCode)
    Q_PROPERTY(QString Name READ pickedName)
public:
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    QString pickedCode() const { return m_code; }
    QString pickedName() const { return m_name; }

    void Form_Load();
    void LoadList();
    void cmdSelect_Click();

    QLineEdit *searchBox() const { return m_txtSearch; }
    QTableView *grid() const { return m_grid; }
    QString total() const;

protected:
    StaffPickList(QWidget *parent, const QString &name, const QString &heading, bool searchAsTyped);
    bool eventFilter(QObject *watched, QEvent *event) override;
    virtual Rows search(const QString &text) const = 0;
    // The list with no match: false keeps the earlier rows.
    virtual bool clearWhenNothingFound() const = 0;
    // Which of the list's first two columns holds the code; the other holds the name.
    virtual int codeColumn() const = 0;

private:
    QString m_searchText;
    QString m_code;
    QString m_name;
    QLineEdit *m_txtSearch = nullptr;
    QTableView *m_grid = nullptr;
    QLabel *m_lblTotal = nullptr;
};

// Radiologic technologists: code, then name (for the opener's txtRadCode and lblRadTech).
class frmSearchRadTech : public StaffPickList
{
    Q_OBJECT
public:
    explicit frmSearchRadTech(QWidget *parent = nullptr);

protected:
    Rows search(const QString &text) const override;
    bool clearWhenNothingFound() const override { return false; }
    int codeColumn() const override { return 0; }
};

// Radiologists of the request master list: name, then code (for its txtRadsName and
// txtRadsCode).
class frmSearchRadTechRMaster : public StaffPickList
{
    Q_OBJECT
public:
    explicit frmSearchRadTechRMaster(QWidget *parent = nullptr);

protected:
    Rows search(const QString &text) const override;
    bool clearWhenNothingFound() const override { return true; }
    int codeColumn() const override { return 1; }
};
