#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QTableView;
class Rows;

// The two small staff pick lists of the film windows and the request master list. The opener
// (the parent window) sets SearchText and shows the list modally; Select writes the picked code
// and name straight into the opener's boxes and closes, Close leaves them as they were.
class StaffPickList : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString SearchText READ searchText WRITE setSearchText)
public:
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);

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
    // Writes the current row into the opener.
    virtual void writeBack(QWidget *opener, const QString &first, const QString &second) const = 0;

private:
    QString m_searchText;
    QLineEdit *m_txtSearch = nullptr;
    QTableView *m_grid = nullptr;
    QLabel *m_lblTotal = nullptr;
};

// Radiologic technologists: code, then name; fills the opener's txtRadCode and lblRadTech.
class frmSearchRadTech : public StaffPickList
{
    Q_OBJECT
public:
    explicit frmSearchRadTech(QWidget *parent = nullptr);

protected:
    Rows search(const QString &text) const override;
    bool clearWhenNothingFound() const override { return false; }
    void writeBack(QWidget *opener, const QString &first, const QString &second) const override;
};

// Radiologists of the request master list: name, then code; fills its txtRadsCode and
// txtRadsName.
class frmSearchRadTechRMaster : public StaffPickList
{
    Q_OBJECT
public:
    explicit frmSearchRadTechRMaster(QWidget *parent = nullptr);

protected:
    Rows search(const QString &text) const override;
    bool clearWhenNothingFound() const override { return true; }
    void writeBack(QWidget *opener, const QString &first, const QString &second) const override;
};
