/*
 * Declares the dialog that displays one procedure; its accessors hand out the boxes themselves, so
 * the code that opens the window can fill them, and the member pointers stay null only until the
 * constructor has built the widgets.
 */
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// One standard operating procedure, read-only, with its printing.
class frmSOPDetails : public QDialog
{
    Q_OBJECT
public:
    explicit frmSOPDetails(QWidget *parent = nullptr);

    void Form_Load();
    void cmdPrint_Click();
    void cmdBack_Click();
    void cmdClose_Click();

    QLineEdit *txtSOPCode() const { return m_code; }
    QLineEdit *txtSOPNumber() const { return m_number; }
    QLineEdit *txtTitle() const { return m_title; }
    QPlainTextEdit *txtDescription() const { return m_description; }

private:
    QLabel *m_band = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_number = nullptr;
    QLineEdit *m_title = nullptr;
    QPlainTextEdit *m_description = nullptr;
};
