#pragma once

#include <QString>
#include <functional>

class QWidget;
class QDialog;

// Every message box and every modal show of the program goes through these functions, so that
// tests can answer them from a script.
namespace Ui {

// Buttons and icons combine as in the original: buttons + icon.
enum MsgBoxStyle {
    OKOnly = 0,
    OKCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
};

enum MsgBoxResult { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// The title most of the program's boxes carry.
QString appTitle();

struct MsgBoxCall
{
    QString text;
    int style = OKOnly;
    QString title;
    int buttons() const { return style & 0x7; }
    int icon() const { return style & 0x70; }
};

// Shows a message box; an empty title shows the program's name, as the original did.
int MsgBox(const QString &text, int style = OKOnly, const QString &title = {});

// Shows a window modally and returns its result.
int ShowModal(QDialog *dialog);

// Test seams: a responder answers each box (its return value is the button pressed) and each
// modal show (it may set the window's fields and returns its result) instead of a person.
using MsgBoxResponder = std::function<int(const MsgBoxCall &)>;
using ModalResponder = std::function<int(QDialog *)>;
void setMsgBoxResponder(MsgBoxResponder responder);
void setModalResponder(ModalResponder responder);

} // namespace Ui
