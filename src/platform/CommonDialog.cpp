/*
 * Asks the user for a file, a colour or a font with Qt's dialogs and returns the choice, or
 * nothing when the dialog is cancelled. Each kind has a replaceable responder, kept for the life
 * of the program; while one is set, its answer is returned and no dialog is built.
 */
#include "CommonDialog.h"

#include "Ui.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QStringList>

namespace CommonDialog {

namespace {
FileResponder &fileResponder()
{
    static FileResponder r;
    return r;
}
ColorResponder &colorResponder()
{
    static ColorResponder r;
    return r;
}
FontResponder &fontResponder()
{
    static FontResponder r;
    return r;
}
} // namespace

// Takes description and pattern in turn, separated by bars: "Text|*.txt;*.log|All|*.*" becomes
// "Text (*.txt *.log);;All (*.*)". A last description without a pattern is dropped.
QString qtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // The description already names its patterns: keep it and let the dialog match the
        // pattern part.
        out << QStringLiteral("%1 (%2)").arg(parts.at(i), patterns);
    }
    return out.join(QLatin1String(";;"));
}

std::optional<QString> ShowFile(QWidget *parent, const FileRequest &request)
{
    if (fileResponder())
        return fileResponder()(request);
    QFileDialog dialog(parent, request.title);
    dialog.setNameFilter(qtFilter(request.filter));
    dialog.setDefaultSuffix(request.defaultExt);
    if (request.save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Saving may name a file that does not exist yet, while opening accepts only one that
        // does.
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // Shown as every modal window is: the press that asked waits for the answer.
    if (Ui::ShowModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QColor> ShowColor(QWidget *parent)
{
    if (colorResponder())
        return colorResponder()();
    QColorDialog dialog(Qt::black, parent);
    // An invalid colour counts as no choice, so a caller that gets a value can use it without
    // checking.
    if (Ui::ShowModal(&dialog) != QDialog::Accepted || !dialog.selectedColor().isValid())
        return std::nullopt;
    return dialog.selectedColor();
}

std::optional<FontChoice> ShowFont(QWidget *parent)
{
    if (fontResponder())
        return fontResponder()();
    QFontDialog dialog(parent);
    if (Ui::ShowModal(&dialog) != QDialog::Accepted)
        return std::nullopt;
    return FontChoice { dialog.selectedFont(), std::nullopt };
}

// Stays in force for every later call until replaced; setting an empty responder brings the real
// dialog back. The colour and font setters work the same way.
void setFileResponder(FileResponder responder)
{
    fileResponder() = std::move(responder);
}

void setColorResponder(ColorResponder responder)
{
    colorResponder() = std::move(responder);
}

void setFontResponder(FontResponder responder)
{
    fontResponder() = std::move(responder);
}

} // namespace CommonDialog
