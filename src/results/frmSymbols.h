#pragma once

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;

// The picker of commonly used symbols. It closes itself once a symbol is chosen or "&Close" is
// pressed; its caller then reads the choice from Symbol().
class frmSymbols : public QDialog
{
    Q_OBJECT
public:
    explicit frmSymbols(QWidget *parent = nullptr);

    // The chosen character; empty when nothing was chosen.
    QString Symbol() const { return m_symbol; }
    static QString symbolAt(int index);
    static constexpr int Count = 17;

    void Label1_MouseMove(int index);
    void Label1_DblClick(int index);
    void cmdSelect_Click();
    void Command1_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QLabel *> m_labels;
    QString m_symbol;
};
