#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

// The common dialogs (file open and save, colour, font) of the program. Each call goes through
// one function so that tests can answer the dialog from a script; cancelling gives no value.
namespace CommonDialog {

struct FileRequest
{
    bool save = false;
    QString title;
    // Filter in the "Description|pattern|Description|pattern" form.
    QString filter;
    QString defaultExt; // "rtf", without dot or star
    QString fileName; // suggested name
};

struct FontChoice
{
    QFont font; // family, point size, bold, italic, underline, strike-out
    std::optional<QColor> colour; // the effects colour, when the dialog offers one
};

// The file chosen; nothing when cancelled. Opening asks for an existing file; saving asks
// before overwriting one.
std::optional<QString> ShowFile(QWidget *parent, const FileRequest &request);
std::optional<QColor> ShowColor(QWidget *parent);
std::optional<FontChoice> ShowFont(QWidget *parent);

// Test seams: a responder answers in place of a person.
using FileResponder = std::function<std::optional<QString>(const FileRequest &)>;
using ColorResponder = std::function<std::optional<QColor>()>;
using FontResponder = std::function<std::optional<FontChoice>()>;
void setFileResponder(FileResponder responder);
void setColorResponder(ColorResponder responder);
void setFontResponder(FontResponder responder);

// "Rich Text Documents(*.rtf)|*.rtf|..." as the file dialog's "Rich Text Documents(*.rtf);;...".
QString qtFilter(const QString &filter);

} // namespace CommonDialog
