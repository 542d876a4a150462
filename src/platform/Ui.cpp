#include "Ui.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

namespace Ui {

namespace {
MsgBoxResponder &msgBoxResponder()
{
    static MsgBoxResponder r;
    return r;
}

ModalResponder &modalResponder()
{
    static ModalResponder r;
    return r;
}

QMessageBox::Icon iconOf(int style)
{
    switch (style & 0x70) {
    case Critical:
        return QMessageBox::Critical;
    case Question:
        return QMessageBox::Question;
    case Exclamation:
        return QMessageBox::Warning;
    case Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QList<std::pair<QMessageBox::StandardButton, MsgBoxResult>> buttonsOf(int style)
{
    switch (style & 0x7) {
    case OKCancel:
        return { { QMessageBox::Ok, OK }, { QMessageBox::Cancel, Cancel } };
    case AbortRetryIgnore:
        return { { QMessageBox::Abort, Abort }, { QMessageBox::Retry, Retry },
            { QMessageBox::Ignore, Ignore } };
    case YesNoCancel:
        return { { QMessageBox::Yes, Yes }, { QMessageBox::No, No }, { QMessageBox::Cancel, Cancel } };
    case YesNo:
        return { { QMessageBox::Yes, Yes }, { QMessageBox::No, No } };
    case RetryCancel:
        return { { QMessageBox::Retry, Retry }, { QMessageBox::Cancel, Cancel } };
    default:
        return { { QMessageBox::Ok, OK } };
    }
}
} // namespace

QString appTitle()
{
    return QStringLiteral("Vizivadur Erovidezevo zaz Iviroreviv Uvirer");
}

int MsgBox(const QString &text, int style, const QString &title)
{
    const MsgBoxCall call { text, style, title };
    if (msgBoxResponder())
        return msgBoxResponder()(call);

    QMessageBox box(iconOf(style), title.isEmpty() ? QApplication::applicationName() : title, text,
        QMessageBox::NoButton, QApplication::activeWindow());
    const auto buttons = buttonsOf(style);
    for (const auto &b : buttons)
        box.addButton(b.first);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto &b : buttons) {
        if (b.first == clicked)
            return b.second;
    }
    // Closed without a button: the cancel button's answer, or the only button's.
    return (style & 0x7) == OKOnly ? OK : (style & 0x7) == YesNo ? No : Cancel;
}

int ShowModal(QDialog *dialog)
{
    if (modalResponder())
        return modalResponder()(dialog);
    return dialog->exec();
}

void setMsgBoxResponder(MsgBoxResponder responder)
{
    msgBoxResponder() = std::move(responder);
}

void setModalResponder(ModalResponder responder)
{
    modalResponder() = std::move(responder);
}

} // namespace Ui
