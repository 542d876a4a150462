/*
 * Picks the reader for a text from its content, RTF, HTML or plain, and fills a QTextDocument with
 * it; the stored pair adds the back-quote conversion on the way in and out, and saving produces
 * RTF whatever kind was loaded.
 */
#include "RichText.h"

#include "RtfReader.h"
#include "RtfWriter.h"
#include "Vb.h"

#include <QTextDocument>

namespace RichText {

Kind kindOf(const QString &text)
{
    if (RtfReader::isRtf(text))
        return Kind::Rtf;
    return Qt::mightBeRichText(text) ? Kind::Html : Kind::Plain;
}

void load(QTextDocument &doc, const QString &text)
{
    switch (kindOf(text)) {
    case Kind::Rtf:
        RtfReader::read(text, doc);
        break;
    case Kind::Html:
        doc.setHtml(text);
        break;
    case Kind::Plain: {
        QString plain = text;
        // CR LF goes first; replacing lone CRs first would turn each pair into two line breaks.
        plain.replace(QLatin1String("\r\n"), QLatin1String("\n"))
            .replace(QLatin1Char('\r'), QLatin1Char('\n'));
        doc.setPlainText(plain);
        break;
    }
    }
}

void loadStored(QTextDocument &doc, const QString &stored)
{
    load(doc, Vb::FromBackQuote(stored));
}

QString toStored(const QTextDocument &doc)
{
    return Vb::ToBackQuote(RtfWriter::write(doc));
}

} // namespace RichText
