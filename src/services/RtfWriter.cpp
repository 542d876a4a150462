/*
 * Turns a QTextDocument into RTF text with no characters beyond ASCII. The document is walked from
 * its root frame, and blocks, lists, pictures and tables are appended to one body string. Fonts
 * and colours are gathered in tables during that walk, and the body refers to them by index, so
 * the header holding the tables can only be put together afterwards. Character formatting is
 * written as differences from the previous run, which makes the output depend on runs being
 * written strictly in document order.
 */
#include "RtfWriter.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <cmath>

namespace {

// RTF measures in twips, 1440 to the inch, so 15 per unit takes the document to have 96 units to
// the inch: a margin of 48 becomes 720 twips, half an inch.
constexpr double WriterTwipsPerUnit = 15.0;
constexpr int PageTextTwips = 9360; // 6.5 inches: the text width tables are shared out over
// Counted in hex digits, so each line of picture data carries 64 bytes.
constexpr int HexPerLine = 128;

int twips(double units)
{
    return int(std::lround(units * WriterTwipsPerUnit));
}

// A run's formatting as written: every value resolved against the document's default font.
struct RunFormat
{
    // Index into the writer's font list, where 0 is the document's default font.
    int font = 0;
    // RTF gives sizes in half points; 24 is 12 pt and stays when the font has neither a positive
    // point size nor a positive pixel size.
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int valign = QTextCharFormat::AlignNormal;
    // Colour numbers start at 1 for real colours; 0 means no colour was set, and the reading
    // program uses its own.
    int foreground = 0;
    int background = 0;
};

// Holds the state of one conversion. The document is kept by reference and must outlive the
// writer. The body and the tables only grow, so write() is meant to be called once per instance.
class Writer
{
public:
    explicit Writer(const QTextDocument &doc)
        : m_doc(doc)
    {
        // The default font takes index 0 before anything else, because the header's \deff0 and the
        // list markers' \f0 rely on it.
        m_fonts.append(doc.defaultFont().family());
    }

    QString write()
    {
        // Must come before the header is built: this call fills m_fonts and m_colours as well as
        // m_body.
        writeItems(m_doc.rootFrame()->begin(), m_doc.rootFrame()->end(), false, false);
        QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
        for (qsizetype i = 0; i < m_fonts.size(); ++i)
            out += QStringLiteral("{\\f%1\\fnil\\fcharset0 %2;}").arg(i).arg(escaped(m_fonts.at(i)));
        // The lone semicolon is the empty entry 0, the automatic colour. It shifts the first
        // stored colour to number 1, matching what colourIndex() returns.
        out += QStringLiteral("}\r\n{\\colortbl ;");
        for (const QColor &c : m_colours)
            out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue());
        out += QStringLiteral("}\r\n\\viewkind4\\uc1");
        out += m_body;
        out += QStringLiteral("}\r\n");
        return out;
    }

private:
    // Text with the characters RTF gives a meaning escaped; nothing beyond ASCII is left.
    static QString escaped(const QString &text)
    {
        QString out;
        out.reserve(text.size());
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            switch (u) {
            case u'\\':
            case u'{':
            case u'}':
                out += QLatin1Char('\\');
                out += c;
                break;
            case u'\t':
                out += QLatin1String("\\tab ");
                break;
            // The line separator is a line break inside a paragraph, so it must not end the block
            // as \par would.
            case 0x2028:
                out += QLatin1String("\\line ");
                break;
            case 0x00A0:
                out += QLatin1String("\\~");
                break;
            case 0x00AD:
                out += QLatin1String("\\-");
                break;
            case 0x2011:
                out += QLatin1String("\\_");
                break;
            // The object placeholder and the paragraph separator are dropped: pictures are written
            // by writePicture(), and paragraph ends by writeBlock().
            case 0xFFFC:
            case 0x2029:
                break;
            default:
                // Other control characters, bare line feeds included, are left out; tab was
                // handled above.
                if (u < 0x20)
                    break;
                if (u >= 0x80 || u == u'`')
                    out += QStringLiteral("\\u%1?").arg(qint16(u));
                else
                    out += c;
            }
        }
        return out;
    }

    // Returns the number for \f, adding the family when it is new. Entries are never moved or
    // removed, since the body already written refers to them by position.
    int fontIndex(const QString &family)
    {
        qsizetype i = m_fonts.indexOf(family);
        if (i < 0) {
            m_fonts.append(family);
            i = m_fonts.size() - 1;
        }
        return int(i);
    }

    int colourIndex(const QBrush &brush)
    {
        // No brush means nothing was set, which is entry 0 and adds nothing to the table.
        if (brush.style() == Qt::NoBrush)
            return 0;
        const QColor c = brush.color().toRgb();
        for (qsizetype i = 0; i < m_colours.size(); ++i) {
            // rgb() leaves alpha out, so colours that differ only in transparency share one entry.
            if (m_colours.at(i).rgb() == c.rgb())
                return int(i) + 1;
        }
        m_colours.append(c);
        return int(m_colours.size());
    }

    // Not a pure lookup: it may add the run's font and colours to the tables.
    RunFormat resolve(const QTextCharFormat &f)
    {
        const QFont font = f.font().resolve(m_doc.defaultFont());
        RunFormat r;
        r.font = fontIndex(font.family());
        // A font has either a point size or a pixel size, and the unused one is -1. Pixels are
        // converted at 96 to the inch, so 16 pixels are 12 pt, or 24 half points.
        if (font.pointSizeF() > 0)
            r.halfPoints = int(std::lround(font.pointSizeF() * 2));
        else if (font.pixelSize() > 0)
            r.halfPoints = int(std::lround(font.pixelSize() * 72.0 / 96.0 * 2));
        r.bold = font.bold();
        r.italic = font.italic();
        r.underline = f.fontUnderline();
        r.strike = font.strikeOut();
        r.valign = f.verticalAlignment();
        r.foreground = colourIndex(f.foreground());
        r.background = colourIndex(f.background());
        return r;
    }

    // Writes only the words that differ from the previous run; the first run writes all of them.
    // The comparison may carry over from one paragraph to the next because \pard resets paragraph
    // formatting but leaves character formatting alone.
    void writeFormat(const QTextCharFormat &f)
    {
        const RunFormat r = resolve(f);
        const bool all = !m_haveRun;
        QString words;
        if (all || r.font != m_run.font)
            words += QStringLiteral("\\f%1").arg(r.font);
        if (all || r.halfPoints != m_run.halfPoints)
            words += QStringLiteral("\\fs%1").arg(r.halfPoints);
        if (all || r.bold != m_run.bold)
            words += QLatin1String(r.bold ? "\\b" : "\\b0");
        if (all || r.italic != m_run.italic)
            words += QLatin1String(r.italic ? "\\i" : "\\i0");
        if (all || r.underline != m_run.underline)
            words += QLatin1String(r.underline ? "\\ul" : "\\ulnone");
        if (all || r.strike != m_run.strike)
            words += QLatin1String(r.strike ? "\\strike" : "\\strike0");
        if (all || r.valign != m_run.valign)
            words += QLatin1String(r.valign == QTextCharFormat::AlignSuperScript ? "\\super"
                    : r.valign == QTextCharFormat::AlignSubScript                ? "\\sub"
                                                                                 : "\\nosupersub");
        if (all || r.foreground != m_run.foreground)
            words += QStringLiteral("\\cf%1").arg(r.foreground);
        if (all || r.background != m_run.background)
            words += QStringLiteral("\\highlight%1").arg(r.background);
        // The blank ends the last control word and is not part of the text; without it, following
        // letters or digits would be read as part of that word.
        if (!words.isEmpty())
            m_body += words + QLatin1Char(' ');
        m_run = r;
        m_haveRun = true;
    }

    // An image resource may be stored as an image, a pixmap or still encoded bytes. Anything else,
    // or a missing resource, gives a null image, which writePicture() leaves out.
    QImage imageOf(const QTextImageFormat &f) const
    {
        const QVariant v = m_doc.resource(QTextDocument::ImageResource, QUrl(f.name()));
        if (v.typeId() == QMetaType::QImage)
            return v.value<QImage>();
        if (v.typeId() == QMetaType::QPixmap)
            return v.value<QPixmap>().toImage();
        if (v.typeId() == QMetaType::QByteArray)
            return QImage::fromData(v.toByteArray());
        return {};
    }

    void writePicture(const QTextImageFormat &f)
    {
        const QImage image = imageOf(f);
        if (image.isNull())
            return;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // A size set in the format wins over the pixel size, separately for width and height.
        // \picw and \pich give the pixels, \picwgoal and \pichgoal the size shown: 96 units wide
        // is 1440 twips.
        const double width = f.width() > 0 ? f.width() : image.width();
        const double height = f.height() > 0 ? f.height() : image.height();
        m_body += QStringLiteral("{\\pict\\pngblip\\picw%1\\pich%2\\picwgoal%3\\pichgoal%4")
                      .arg(image.width())
                      .arg(image.height())
                      .arg(twips(width))
                      .arg(twips(height));
        const QByteArray hex = png.toHex();
        for (qsizetype i = 0; i < hex.size(); i += HexPerLine)
            m_body += QLatin1String("\r\n") + QLatin1String(hex.mid(i, HexPerLine));
        m_body += QLatin1String("}");
    }

    // Writes the marker twice: \pntext holds it as plain text for readers that don't number
    // paragraphs themselves, and the \pn group describes it for those that do. The \* lets a
    // reader skip that group if it doesn't know it.
    void writeList(const QTextBlock &block, const QTextList *list)
    {
        const QTextListFormat f = list->format();
        const bool bullet = f.style() == QTextListFormat::ListDisc || f.style() == QTextListFormat::ListCircle
            || f.style() == QTextListFormat::ListSquare;
        const QString marker = bullet ? QString(QChar(0x2022)) : list->itemText(block);
        m_body += QStringLiteral("{\\pntext\\f0 %1\\tab}").arg(escaped(marker));
        if (bullet) {
            m_body += QStringLiteral("{\\*\\pn\\pnlvlblt\\pnf0\\pnindent0{\\pntxtb\\u8226?}}");
        } else {
            // Numbered styles without a word of their own here fall back to decimal.
            const char *style = f.style() == QTextListFormat::ListLowerAlpha ? "\\pnlcltr"
                : f.style() == QTextListFormat::ListUpperAlpha               ? "\\pnucltr"
                : f.style() == QTextListFormat::ListLowerRoman               ? "\\pnlcrm"
                : f.style() == QTextListFormat::ListUpperRoman               ? "\\pnucrm"
                                                                             : "\\pndec";
            m_body += QStringLiteral("{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1%1{\\pntxta.}}")
                          .arg(QLatin1String(style));
        }
    }

    // Writes one paragraph: paragraph words first, then the list marker or a blank, then the runs,
    // then `end`, which the caller picks as \par or \cell.
    void writeBlock(const QTextBlock &block, bool inTable, const char *end)
    {
        const QTextBlockFormat f = block.blockFormat();
        // No break is written before the document's first block or inside a table.
        if ((f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) && block.previous().isValid()
            && !inTable)
            m_body += QLatin1String("\\page");
        // Clears what the previous paragraph set, so below only values that differ from the
        // defaults need writing.
        m_body += QLatin1String("\\pard");
        const QTextList *list = block.textList();
        if (inTable)
            m_body += QLatin1String("\\intbl");
        if (f.hasProperty(QTextFormat::BlockAlignment)) {
            const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
            m_body += QLatin1String(a & Qt::AlignHCenter ? "\\qc"
                    : a & Qt::AlignRight                 ? "\\qr"
                    : a & Qt::AlignJustify               ? "\\qj"
                                                         : "\\ql");
        }
        if (list) {
            // The negative first-line indent hangs the marker 360 twips left of the text. List
            // level 1 indents by 720 and level 2 by 1440; a level below 1 counts as 1. The block's
            // own left margin and indent are not used for list items.
            m_body += QStringLiteral("\\fi-360\\li%1").arg(720 * std::max(1, list->format().indent()));
        } else {
            const double left = f.leftMargin() + f.indent() * m_doc.indentWidth();
            if (twips(left))
                m_body += QStringLiteral("\\li%1").arg(twips(left));
            if (twips(f.textIndent()))
                m_body += QStringLiteral("\\fi%1").arg(twips(f.textIndent()));
        }
        if (twips(f.rightMargin()))
            m_body += QStringLiteral("\\ri%1").arg(twips(f.rightMargin()));
        if (twips(f.topMargin()))
            m_body += QStringLiteral("\\sb%1").arg(twips(f.topMargin()));
        if (twips(f.bottomMargin()))
            m_body += QStringLiteral("\\sa%1").arg(twips(f.bottomMargin()));
        // With \slmult1, 240 is single spacing, so 150 percent gives \sl360. With \slmult0 the
        // value is in twips, where a negative number means exactly that height and a positive one
        // at least that height.
        switch (f.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            if (std::lround(f.lineHeight()) != 100)
                m_body += QStringLiteral("\\sl%1\\slmult1").arg(std::lround(f.lineHeight() * 240 / 100));
            break;
        case QTextBlockFormat::FixedHeight:
            m_body += QStringLiteral("\\sl-%1\\slmult0").arg(twips(f.lineHeight()));
            break;
        case QTextBlockFormat::MinimumHeight:
            m_body += QStringLiteral("\\sl%1\\slmult0").arg(twips(f.lineHeight()));
            break;
        default:
            break;
        }
        if (list)
            writeList(block, list);
        else
            m_body += QLatin1Char(' ');
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat cf = fragment.charFormat();
            if (cf.isImageFormat()) {
                // Neighbouring images with the same format share one fragment, with one
                // placeholder character each, so the picture is written once per character.
                for (qsizetype i = 0; i < fragment.text().size(); ++i)
                    writePicture(cf.toImageFormat());
            } else {
                writeFormat(cf);
                m_body += escaped(fragment.text());
            }
        }
        m_body += QLatin1String(end);
    }

    // The blocks and frames from `begin` to `end`; in a table cell the last one ends the cell.
    void writeItems(QTextFrame::iterator begin, QTextFrame::iterator end, bool inTable, bool endsCell)
    {
        // Collected first so that the last item is known while writing: it has to close the cell.
        QList<QTextFrame::iterator> items;
        for (QTextFrame::iterator it = begin; it != end; ++it)
            items.append(it);
        for (qsizetype i = 0; i < items.size(); ++i) {
            const bool last = endsCell && i == items.size() - 1;
            const QTextFrame::iterator &it = items.at(i);
            if (QTextFrame *frame = it.currentFrame()) {
                if (auto *table = qobject_cast<QTextTable *>(frame); table && !inTable) {
                    writeTable(table);
                } else if (table) {
                    // A table inside a cell is written as paragraphs of the cell.
                    for (int r = 0; r < table->rows(); ++r) {
                        for (int c = 0; c < table->columns(); ++c) {
                            const QTextTableCell cell = table->cellAt(r, c);
                            // cellAt() returns the same cell for every position a merged cell
                            // covers; testing for its top left corner writes the content once.
                            if (cell.row() == r && cell.column() == c)
                                writeItems(cell.begin(), cell.end(), true, false);
                        }
                    }
                } else {
                    writeItems(frame->begin(), frame->end(), inTable, false);
                }
                // The frame's own paragraphs all ended with \par, so the cell still needs a
                // closing \cell.
                if (last)
                    m_body += QLatin1String("\\pard\\intbl\\cell ");
            } else {
                // \cell also ends the paragraph; a \par before it would leave an empty paragraph
                // in the cell.
                writeBlock(it.currentBlock(), inTable, last ? "\\cell " : "\\par\r\n");
            }
        }
        if (endsCell && items.isEmpty())
            m_body += QLatin1String("\\pard\\intbl\\cell ");
    }

    // Writes each row as a definition, with one \cellx per column, followed by the contents, with
    // one \cell per column. The two counts must agree, or text would land in the wrong column.
    void writeTable(QTextTable *table)
    {
        const QTextTableFormat f = table->format();
        const QList<QTextLength> widths = f.columnWidthConstraints();
        const int columns = table->columns();
        QList<int> rights;
        // \cellx takes the right edge of a cell, not its width, so widths are summed: three
        // columns without constraints end at 3120, 6240 and 9360.
        int right = 0;
        for (int c = 0; c < columns; ++c) {
            const QTextLength w = widths.value(c);
            int width = PageTextTwips / columns;
            if (w.type() == QTextLength::FixedLength)
                width = twips(w.rawValue());
            else if (w.type() == QTextLength::PercentageLength)
                width = int(std::lround(PageTextTwips * w.rawValue() / 100));
            // At least one twip per column keeps the edges rising even when a width is zero.
            right += std::max(width, 1);
            rights.append(right);
        }
        const bool border = f.border() > 0 && f.borderStyle() != QTextFrameFormat::BorderStyle_None;
        const QString cellBorders = border
            ? QStringLiteral("\\clbrdrt\\brdrw15\\brdrs\\clbrdrl\\brdrw15\\brdrs\\clbrdrb\\brdrw15\\brdrs"
                             "\\clbrdrr\\brdrw15\\brdrs")
            : QString();
        for (int r = 0; r < table->rows(); ++r) {
            m_body += QStringLiteral("\\trowd\\trgaph%1\\trleft0").arg(twips(f.cellPadding()));
            for (int c = 0; c < columns; ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // A merged cell's first row is marked \clvmgf and the rows below it \clvmrg; a
                // cell spanning rows 0 and 1 gets one of each. Columns work the same way with
                // \clmgf and \clmrg, and a cell merged both ways gets a word for each direction.
                if (cell.rowSpan() > 1 && cell.row() == r)
                    m_body += QLatin1String("\\clvmgf");
                else if (cell.row() < r)
                    m_body += QLatin1String("\\clvmrg");
                if (cell.columnSpan() > 1 && cell.column() == c)
                    m_body += QLatin1String("\\clmgf");
                else if (cell.column() < c)
                    m_body += QLatin1String("\\clmrg");
                m_body += cellBorders + QStringLiteral("\\cellx%1").arg(rights.at(c));
            }
            m_body += QLatin1String("\r\n");
            for (int c = 0; c < columns; ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (cell.row() == r && cell.column() == c)
                    writeItems(cell.begin(), cell.end(), true, true);
                else
                    m_body += QLatin1String("\\pard\\intbl\\cell ");
            }
            m_body += QLatin1String("\\row\r\n");
        }
    }

    const QTextDocument &m_doc;
    QStringList m_fonts;
    QList<QColor> m_colours;
    QString m_body;
    // Formatting last written to the body; meaningless until m_haveRun is set.
    RunFormat m_run;
    bool m_haveRun = false;
};

} // namespace

// Each call uses a fresh writer, so no tables or run state carry over between documents.
QString RtfWriter::write(const QTextDocument &doc)
{
    return Writer(doc).write();
}
