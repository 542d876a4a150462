#pragma once

#include <QDialog>

#include <array>

class QLineEdit;

// A small window for a patient's e-mail addresses: four address boxes and a charge-slip box. A
// comma or a semicolon, which would split an address in two, is refused as it is typed.
class frmEMAIL : public QDialog
{
    Q_OBJECT
public:
    explicit frmEMAIL(QWidget *parent = nullptr);

    QLineEdit *txtEmailAdd(int index) const { return m_txtEmailAdd.at(size_t(index)); }
    // Whether a character typed into an address box is kept.
    bool txtEmailAdd_KeyPress(const QString &typed);
    // Closes the window.
    void closeWindow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::array<QLineEdit *, 4> m_txtEmailAdd {};
};
