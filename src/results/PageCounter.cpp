#include "PageCounter.h"

#include "RadError.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

namespace PageCounter {

int lineIndexAt(QTextDocument &doc, int position)
{
    const QTextBlock target = doc.findBlock(position);
    if (!target.isValid())
        return 0;
    // Asking for the block's rectangle lays the document out up to it.
    doc.documentLayout()->blockBoundingRect(target);
    int lines = 0;
    for (QTextBlock b = doc.begin(); b.isValid() && b != target; b = b.next()) {
        if (b.isVisible())
            lines += std::max(1, b.layout()->lineCount());
    }
    const QTextLayout *layout = target.layout();
    if (layout->lineCount() > 0) {
        const QTextLine line = layout->lineForTextPosition(position - target.position());
        if (line.isValid())
            lines += line.lineNumber();
        else
            lines += layout->lineCount() - 1;
    }
    return lines;
}

QString pageOf(int line, int linesPerPage)
{
    if (linesPerPage == 0)
        throw RadError(QStringLiteral("Division by zero"));
    if (line < linesPerPage || linesPerPage < 0)
        return QStringLiteral("1");
    const double quotient = double(line) / double(linesPerPage);
    // The quotient is written with four decimals; four decimals of 0000 or 0001 count as the
    // page itself, anything above as the start of the next page.
    const QString text = QString::number(quotient, 'f', 4);
    const int decimals = text.right(4).toInt();
    const qint64 whole = text.left(text.size() - 5).toLongLong();
    if (decimals > 1)
        return QString::number(whole + 1);
    const double page = text.toDouble();
    return QString::number(page, 'g', 15);
}

} // namespace PageCounter
