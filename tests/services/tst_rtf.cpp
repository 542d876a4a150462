/*
 * Drives RtfReader, RtfWriter and RichText through QTextDocument, with input from sample files,
 * from strings in the data tables and from documents assembled in build(). Helpers make a document
 * comparable: plain() gives its text, formatOf() and blockWithText() find a run or a paragraph by
 * its words, and describe() flattens the whole document into one string. The reading tests check
 * single features, then roundTrip() writes and reads again and compares the descriptions. The last
 * tests feed broken input, where coming back at all is part of the check. Expected pixel sizes
 * follow from twips at 15 to the pixel.
 */
#include "RichText.h"
#include "RtfReader.h"
#include "RtfWriter.h"
#include "SourcePaths.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <QtTest>

// The RTF codec of result and template texts: the hand-written samples in rtf/ are read as a
// rich-edit control shows them, written back and read again to the same document, and stored
// with back-quotes for apostrophes.
class TestRtf : public QObject
{
    Q_OBJECT

private slots:
    void samplesReadAsTheyShow_data();
    void samplesReadAsTheyShow();
    void characterFormats();
    void sizeDefaultsToTwelvePoints_data();
    void sizeDefaultsToTwelvePoints();
    void paragraphs();
    void lists();
    void tables();
    void pictures();
    void roundTrip_data();
    void roundTrip();
    void writerLeavesNoHexEscapes();
    void storedTextUsesBackQuotes_data();
    void storedTextUsesBackQuotes();
    void malformedInput_data();
    void malformedInput();
    void mutatedSamplesNeverBreakTheReader();
};

namespace {

// A missing file aborts the program, since an empty array would look like an empty document and
// give misleading failures.
QByteArray sample(const QString &name)
{
    QFile file(SourcePaths::file(QStringLiteral("tests/services/rtf/") + name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing sample %s", qPrintable(name));
    return file.readAll();
}

// The document is returned by pointer because a QTextDocument cannot be copied. Blocks, lists and
// tables taken from it point into it, so the caller must keep it while using them.
std::unique_ptr<QTextDocument> read(const QByteArray &rtf)
{
    auto doc = std::make_unique<QTextDocument>();
    RtfReader::read(rtf, *doc);
    return doc;
}

// The same for RTF held as text, the form that RtfWriter::write() returns.
std::unique_ptr<QTextDocument> read(const QString &rtf)
{
    auto doc = std::make_unique<QTextDocument>();
    RtfReader::read(rtf, *doc);
    return doc;
}

// The text as the paragraphs hold it (toPlainText() would turn line breaks and no-break
// spaces into plain ones).
QString plain(const QTextDocument &doc)
{
    QStringList blocks;
    // Walking with next() also enters table cells, so each paragraph of a cell becomes a line of
    // its own, row by row.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        blocks.append(b.text());
    return blocks.join(QLatin1Char('\n'));
}

// Gives the first paragraph that contains the text, so the text must not occur earlier in the
// document. Without a match the block is invalid.
QTextBlock blockWithText(const QTextDocument &doc, const QString &text)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.text().contains(text))
            return b;
    }
    return {};
}

// A fragment is a run of characters with one format, so the text sought must lie within one run.
// "H2O" cannot be found this way because its 2 is a subscript; the tests look for " H" instead.
// Without a match the format has no properties set.
QTextCharFormat formatOf(const QTextDocument &doc, const QString &text)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text().contains(text))
                return it.fragment().charFormat();
        }
    }
    return {};
}

// Looks at the direct children of the root frame, so a table inside a cell is not listed. The
// tables stay owned by the document.
QList<QTextTable *> tablesOf(const QTextDocument &doc)
{
    QList<QTextTable *> out;
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        // currentFrame() is null when the iterator stands on a paragraph, and the cast passes that
        // null on.
        if (auto *t = qobject_cast<QTextTable *>(it.currentFrame()))
            out.append(t);
    }
    return out;
}

// Puts a bar between the paragraphs of a cell, so a cell with two paragraphs differs from one with
// a line break.
QString cellText(const QTextTableCell &cell)
{
    QStringList lines;
    for (auto it = cell.begin(); !it.atEnd(); ++it)
        lines.append(it.currentBlock().text());
    return lines.join(QLatin1Char('|'));
}

// An image format holds just a name; the pixels are a resource of the document under that name. If
// there is none, the image is null.
QImage imageOf(const QTextDocument &doc, const QTextImageFormat &f)
{
    return doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
}

// Everything the codec keeps, one line per paragraph, to compare two documents by.
QString describe(const QTextDocument &doc)
{
    QStringList out;
    // Lists are numbered in the order they are first met. Pointers differ between two documents,
    // but these numbers agree as long as the same paragraphs share a list.
    QList<const QTextList *> lists;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        // Margins are rounded to whole pixels, so that small losses in converting to twips and
        // back do not count as differences.
        QString line = QStringLiteral("[align %1 margins %2/%3/%4/%5/%6 line %7:%8 break %9")
                           .arg(int(f.alignment() & Qt::AlignHorizontal_Mask))
                           .arg(qRound(f.leftMargin()))
                           .arg(qRound(f.textIndent()))
                           .arg(qRound(f.rightMargin()))
                           .arg(qRound(f.topMargin()))
                           .arg(qRound(f.bottomMargin()))
                           .arg(f.lineHeightType())
                           .arg(qRound(f.lineHeight()))
                           .arg(int(f.pageBreakPolicy()));
        if (const QTextList *list = b.textList()) {
            if (!lists.contains(list))
                lists.append(list);
            line += QStringLiteral(" list %1 style %2 indent %3")
                        .arg(lists.indexOf(list))
                        .arg(int(list->format().style()))
                        .arg(list->format().indent());
        }
        // Outside a table currentTable() is null and nothing is added. For a merged cell, the row
        // and column are those of its top left corner.
        if (QTextTable *t = QTextCursor(b).currentTable()) {
            const QTextTableCell cell = t->cellAt(b.position());
            line += QStringLiteral(" cell %1,%2 span %3x%4 of %5x%6 border %7")
                        .arg(cell.row())
                        .arg(cell.column())
                        .arg(cell.rowSpan())
                        .arg(cell.columnSpan())
                        .arg(t->rows())
                        .arg(t->columns())
                        .arg(t->format().border());
        }
        line += QLatin1Char(']');
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QTextCharFormat cf = fr.charFormat();
            if (cf.isImageFormat()) {
                // The same picture may come back in another pixel format with other bytes, so both
                // sides are brought to one format before hashing. The resource name is left out,
                // because it is no part of what the picture shows.
                const QImage image = imageOf(doc, cf.toImageFormat()).convertToFormat(QImage::Format_ARGB32);
                line += QStringLiteral("<image %1x%2 shown %3x%4 %5>")
                            .arg(image.width())
                            .arg(image.height())
                            .arg(qRound(cf.toImageFormat().width()))
                            .arg(qRound(cf.toImageFormat().height()))
                            .arg(QString::fromLatin1(QCryptographicHash::hash(
                                QByteArray(
                                    reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()),
                                QCryptographicHash::Md5)
                                                         .toHex()));
                // The text of an image run is a placeholder character and its font does not
                // matter, so both are skipped.
                continue;
            }
            // Filled up from the document's default font: a run that leaves its font open then
            // equals one that spells out the same default.
            const QFont font = cf.font().resolve(doc.defaultFont());
            // The point size is not rounded, so a change of half a point shows. An unset colour
            // prints as "-", which keeps it apart from black set on purpose.
            line += QStringLiteral("<%1 %2pt%3%4%5%6 v%7 fg %8 bg %9>")
                        .arg(font.family())
                        .arg(font.pointSizeF())
                        .arg(QLatin1String(font.bold() ? " b" : ""))
                        .arg(QLatin1String(font.italic() ? " i" : ""))
                        .arg(QLatin1String(cf.fontUnderline() ? " u" : ""))
                        .arg(QLatin1String(font.strikeOut() ? " s" : ""))
                        .arg(int(cf.verticalAlignment()))
                        .arg(cf.foreground().style() == Qt::NoBrush ? QStringLiteral("-")
                                                                    : cf.foreground().color().name())
                        .arg(cf.background().style() == Qt::NoBrush ? QStringLiteral("-")
                                                                    : cf.background().color().name());
            line += fr.text();
        }
        out.append(line);
    }
    return out.join(QLatin1Char('\n'));
}

// Kinds of document that build() makes. roundTrip() receives them as int and uses -1 for a sample
// file, which no enumerator equals, as they count up from 0.
enum class Built { Runs, Unicode, Table, Picture, NestedList, PageBreak };

// Fills an empty document through a cursor, without any RTF, so the writer is also tested on
// documents that the reader did not produce.
void build(QTextDocument &doc, Built what)
{
    QTextCursor c(&doc);
    QTextCharFormat f;
    switch (what) {
    case Built::Runs:
        f.setFontFamilies({ QStringLiteral("Courier New") });
        f.setFontPointSize(13);
        f.setForeground(QColor(10, 120, 200));
        c.insertText(QStringLiteral("mono "), f);
        // A new format drops the font, size and colour of the run before. Without it the bold run
        // would also be Courier New.
        f = QTextCharFormat();
        f.setFontWeight(QFont::Bold);
        f.setFontItalic(true);
        f.setBackground(QColor(Qt::yellow));
        c.insertText(QStringLiteral("bold italic "), f);
        f = QTextCharFormat();
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        c.insertText(QStringLiteral("sub"), f);
        // Here the format is kept, and superscript replaces subscript, because a run has one
        // vertical alignment.
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        f.setFontStrikeOut(true);
        f.setFontUnderline(true);
        c.insertText(QStringLiteral("sup"), f);
        break;
    case Built::Unicode:
        // Braces and backslashes are RTF syntax, and the apostrophe and back-quote matter for
        // storing, so they must come back as plain text. The other characters lie outside ASCII.
        c.insertText(QStringLiteral("It's a `quoted` {brace} and \\path\\; Ärztin größer €5 ½ © º"));
        c.insertBlock();
        // The emoji takes two UTF-16 units, so it has to survive as a pair. U+2028 is a line break
        // that stays inside the paragraph.
        c.insertText(QStringLiteral("中文 Привет 😀\ttab\u00a0nbsp\u2028next line"));
        break;
    case Built::Table: {
        c.insertText(QStringLiteral("Before"));
        QTextTableFormat tf;
        tf.setBorder(1);
        tf.setCellPadding(6);
        // Widths in pixels, chosen to be different so that a swapped column shows. At 15 twips to
        // the pixel they are 1800, 1200 and 1500 twips.
        tf.setColumnWidthConstraints({ QTextLength(QTextLength::FixedLength, 120),
            QTextLength(QTextLength::FixedLength, 80), QTextLength(QTextLength::FixedLength, 100) });
        QTextTable *t = c.insertTable(3, 3, tf);
        for (int r = 0; r < 3; ++r) {
            for (int col = 0; col < 3; ++col)
                t->cellAt(r, col).firstCursorPosition().insertText(QStringLiteral("r%1c%2").arg(r).arg(col));
        }
        // A second paragraph in the middle cell: its paragraph break must not be taken for the end
        // of the cell.
        t->cellAt(1, 1).lastCursorPosition().insertBlock();
        t->cellAt(1, 1).lastCursorPosition().insertText(QStringLiteral("second paragraph"));
        // The first merge joins two cells side by side in the top row, the next one joins two
        // cells below each other in the last column. The cells are filled beforehand, so the
        // merges work on cells with text.
        t->mergeCells(0, 0, 1, 2);
        t->mergeCells(1, 2, 2, 1);
        // The last position of the table is still inside its last cell; the next block is the
        // paragraph that follows the table.
        QTextCursor after = t->lastCursorPosition();
        after.movePosition(QTextCursor::NextBlock);
        after.insertText(QStringLiteral("After"));
        break;
    }
    case Built::Picture: {
        // The image has 3 x 2 pixels and is shown at 30 x 20, so the two sizes cannot be mistaken
        // for each other. Red and blue in opposite corners reveal a flipped or mirrored picture.
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setPixelColor(0, 0, Qt::red);
        image.setPixelColor(2, 1, Qt::blue);
        // Stored under the same name that the image format carries below; the document finds the
        // pixels through it.
        doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("picture.png")), image);
        c.insertText(QStringLiteral("Picture: "));
        QTextImageFormat f;
        f.setName(QStringLiteral("picture.png"));
        f.setWidth(30);
        f.setHeight(20);
        c.insertImage(f);
        c.insertText(QStringLiteral(" end"));
        break;
    }
    case Built::NestedList: {
        QTextListFormat lf;
        lf.setStyle(QTextListFormat::ListDisc);
        lf.setIndent(1);
        c.insertText(QStringLiteral("one"));
        // Makes the current paragraph the first item. The block inserted next takes over the block
        // format and with it the membership in the list.
        c.createList(lf);
        c.insertBlock();
        c.insertText(QStringLiteral("two"));
        c.insertBlock();
        lf.setStyle(QTextListFormat::ListUpperRoman);
        lf.setIndent(2);
        c.insertText(QStringLiteral("two.one"));
        // "two.one" started as an item of the outer list, inherited from the paragraph before.
        // This moves it into the Roman list at indent 2.
        c.createList(lf);
        c.insertBlock();
        c.insertText(QStringLiteral("two.two"));
        c.insertBlock();
        // Membership in a list is part of the block format, so an empty format takes the paragraph
        // out of the list.
        c.setBlockFormat(QTextBlockFormat());
        c.insertText(QStringLiteral("after"));
        break;
    }
    case Built::PageBreak: {
        c.insertText(QStringLiteral("page one"));
        QTextBlockFormat bf;
        bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        bf.setAlignment(Qt::AlignRight);
        // 200 per cent of the normal line height, that is, double spacing. The page break, the
        // alignment and the spacing all belong to the second paragraph.
        bf.setLineHeight(200, QTextBlockFormat::ProportionalHeight);
        c.insertBlock(bf);
        c.insertText(QStringLiteral("page two"));
        break;
    }
    }
}

} // namespace

// Expected texts are in the form of plain(): a newline separates paragraphs, U+2028 is a line
// break within one, and a picture is the object replacement character.
void TestRtf::samplesReadAsTheyShow_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    const QString image(QChar::ObjectReplacementCharacter);
    QTest::newRow("formatting") << "formatting.rtf"
                                << "Plain bold italic underlined struck\n"
                                   "red navy Times H2O x2 y3 marked\n"
                                   "All three inner plain again";
    QTest::newRow("paragraphs") << "paragraphs.rtf"
                                << QStringLiteral(
                                       "CHEST PA\nJustified and indented.\nRight\taligned\u2028second "
                                       "line\nOne and a half\n\nAfter the break");
    QTest::newRow("lists")
        << "lists.rtf"
        << "Findings:\nHeart normal\nLungs clear\nFirst\nSecond\nNested letter\nImpression";
    // Cells follow each other as lines. "Normal" and "echo pattern" are two paragraphs of one
    // cell, which this text alone does not show; tables() checks it.
    QTest::newRow("table")
        << "table.rtf"
        << "Measurements\nOrgan\nSize\nRemark\nLiver\n14 cm\nNormal\necho pattern\nSpleen not "
           "seen\n-\nEnd";
    // Nothing follows "EMF " because an enhanced metafile is not shown.
    QTest::newRow("pictures") << "pictures.rtf"
                              << QStringLiteral("PNG %1\nDIB %1\nWMF %1\nEMF \nObject %1").arg(image);
    QTest::newRow("escapes") << "escapes.rtf"
                             << QStringLiteral(
                                    "Café costs €10 – naïve €\n"
                                    "Two fallbacks ™ done; surrogate 😀\n"
                                    "Braces { } backslash \\ nbsp[\u00a0] soft[\u00ad] hyph[\u2011]\n"
                                    "Unknown words are skipped\n"
                                    "Привет Old é escape\n"
                                    "Hidden text; —–• ‘quoted’");
}

void TestRtf::samplesReadAsTheyShow()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    const QByteArray bytes = sample(file);
    QCOMPARE(plain(*read(bytes)), text);
    // Stored text is the same RTF held as text; it reads the same.
    QCOMPARE(plain(*read(QString::fromLatin1(bytes))), text);
}

void TestRtf::characterFormats()
{
    const auto doc = read(sample(QStringLiteral("formatting.rtf")));
    const QTextCharFormat plainRun = formatOf(*doc, QStringLiteral("Plain"));
    QCOMPARE(plainRun.fontFamilies().toStringList(), QStringList { QStringLiteral("Arial") });
    // A size other than 12 shows that it was read from the file, as 12 is what a missing size
    // gives.
    QCOMPARE(plainRun.fontPointSize(), 10.0);
    QCOMPARE(plainRun.fontWeight(), int(QFont::Normal));
    QCOMPARE(formatOf(*doc, QStringLiteral("bold")).fontWeight(), int(QFont::Bold));
    QVERIFY(formatOf(*doc, QStringLiteral("italic")).fontItalic());
    QVERIFY(formatOf(*doc, QStringLiteral("underlined")).fontUnderline());
    QVERIFY(formatOf(*doc, QStringLiteral("struck")).fontStrikeOut());
    // " H" is the run after the formatted words and before the subscript, so it shows that
    // strike-out has ended; further down it shows the same for the colour.
    QVERIFY(!formatOf(*doc, QStringLiteral(" H")).fontStrikeOut());
    QCOMPARE(formatOf(*doc, QStringLiteral("red")).foreground().color(), QColor(255, 0, 0));
    const QTextCharFormat navy = formatOf(*doc, QStringLiteral("navy"));
    QCOMPARE(navy.foreground().color(), QColor(0, 0, 128));
    QCOMPARE(navy.fontFamilies().toStringList(), QStringList { QStringLiteral("Times New Roman") });
    QCOMPARE(navy.fontPointSize(), 14.0);
    QCOMPARE(formatOf(*doc, QStringLiteral(" H")).foreground().style(), Qt::NoBrush);
    const QTextBlock second = blockWithText(*doc, QStringLiteral("H2O"));
    QList<QTextCharFormat> raised;
    for (auto it = second.begin(); !it.atEnd(); ++it) {
        // The whole fragment must be the digit. In text order these are the 2 of H2O, the 2 of x2
        // and the 3 of y3, which fixes the indexes used below.
        if (it.fragment().text() == QLatin1String("2") || it.fragment().text() == QLatin1String("3"))
            raised.append(it.fragment().charFormat());
    }
    QCOMPARE(raised.size(), 3);
    QCOMPARE(raised.at(0).verticalAlignment(), QTextCharFormat::AlignSubScript);
    QCOMPARE(raised.at(1).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    QCOMPARE(raised.at(2).verticalAlignment(), QTextCharFormat::AlignSuperScript); // \up6
    const QTextCharFormat marked = formatOf(*doc, QStringLiteral("marked"));
    QCOMPARE(marked.background().color(), QColor(255, 255, 0));
    QCOMPARE(marked.fontFamilies().toStringList(), QStringList { QStringLiteral("Courier New") });
    // A group's formatting ends with the group; \plain ends all of it.
    const QTextCharFormat all = formatOf(*doc, QStringLiteral("All three"));
    QVERIFY(all.fontWeight() == QFont::Bold && all.fontItalic() && all.fontUnderline());
    const QTextCharFormat inner = formatOf(*doc, QStringLiteral("inner"));
    // The inner group switches bold off for itself and still inherits italic from the group around
    // it.
    QVERIFY(inner.fontWeight() == QFont::Normal && inner.fontItalic());
    const QTextCharFormat after = formatOf(*doc, QStringLiteral("plain again"));
    QVERIFY(after.fontWeight() == QFont::Normal && !after.fontItalic() && !after.fontUnderline());
}

// RTF without a font size is 12 pt, and stays so after it has been written and read again.
void TestRtf::sizeDefaultsToTwelvePoints_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("run");
    QTest::newRow("no size") << "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Normal text\\par}"
                             << "Normal text";
    // \fs counts half points, so \fs18 is 9 pt. After \plain the size must be 12 and not stay at
    // 9.
    QTest::newRow("plain resets a size")
        << "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs18 small \\plain reset\\par}"
        << "reset";
}

// Both the first reading and the reading of the written text must give 12, so the default may not
// shift when a document is saved.
void TestRtf::sizeDefaultsToTwelvePoints()
{
    QFETCH(QString, rtf);
    QFETCH(QString, run);
    const auto doc = read(rtf);
    QCOMPARE(formatOf(*doc, run).fontPointSize(), 12.0);
    const auto saved = read(RtfWriter::write(*doc));
    QCOMPARE(formatOf(*saved, run).fontPointSize(), 12.0);
}

void TestRtf::paragraphs()
{
    const auto doc = read(sample(QStringLiteral("paragraphs.rtf")));
    // The empty paragraph counts, the line break inside "Right aligned" does not: title,
    // justified, right, spaced, empty and the one after the break make six.
    QCOMPARE(doc->blockCount(), 6);
    const QTextBlockFormat title = doc->begin().blockFormat();
    QCOMPARE(title.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(formatOf(*doc, QStringLiteral("CHEST")).fontFamilies().toStringList(),
        QStringList { QStringLiteral("Tahoma") });
    const QTextBlockFormat justified = blockWithText(*doc, QStringLiteral("Justified")).blockFormat();
    QCOMPARE(justified.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    QCOMPARE(justified.leftMargin(), 48.0); // 720 twips
    QCOMPARE(justified.rightMargin(), 24.0);
    // A negative indent hangs the first line: it starts at 48 - 24 = 24 pixels, left of the lines
    // below it.
    QCOMPARE(justified.textIndent(), -24.0);
    // 8 pixels are 120 twips or 6 pt, and the 16 below are 240 twips.
    QCOMPARE(justified.topMargin(), 8.0);
    QCOMPARE(justified.bottomMargin(), 16.0);
    QCOMPARE(
        blockWithText(*doc, QStringLiteral("Right")).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
        Qt::AlignRight);
    const QTextBlockFormat spaced = blockWithText(*doc, QStringLiteral("half")).blockFormat();
    QCOMPARE(spaced.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    QCOMPARE(spaced.lineHeight(), 150.0);
    // A paragraph that names no alignment must leave the property unset, which is not the same as
    // being set to left.
    QVERIFY(!spaced.hasProperty(QTextFormat::BlockAlignment));
    const QTextBlockFormat broken = blockWithText(*doc, QStringLiteral("After the break")).blockFormat();
    QCOMPARE(broken.pageBreakPolicy(), QTextFormat::PageBreak_AlwaysBefore);
}

void TestRtf::lists()
{
    const auto doc = read(sample(QStringLiteral("lists.rtf")));
    QVERIFY(!blockWithText(*doc, QStringLiteral("Findings")).textList());
    const QTextList *bullets = blockWithText(*doc, QStringLiteral("Heart")).textList();
    QVERIFY(bullets);
    QCOMPARE(bullets->format().style(), QTextListFormat::ListDisc);
    QCOMPARE(bullets->format().indent(), 1);
    QCOMPARE(bullets->count(), 2);
    // The same pointer means the same list, so the two paragraphs were joined and not given a list
    // of one item each.
    QCOMPARE(blockWithText(*doc, QStringLiteral("Lungs")).textList(), bullets);
    const QTextList *numbers = blockWithText(*doc, QStringLiteral("First")).textList();
    QVERIFY(numbers && numbers != bullets);
    QCOMPARE(numbers->format().style(), QTextListFormat::ListDecimal);
    QCOMPARE(numbers->count(), 2);
    // The number is the item's position in its list. "2." would be "1." if the second paragraph
    // had opened a new list.
    QCOMPARE(numbers->itemText(blockWithText(*doc, QStringLiteral("Second"))), QStringLiteral("2."));
    // A list known only from the bullet text written for older readers.
    const QTextList *letters = blockWithText(*doc, QStringLiteral("Nested")).textList();
    QVERIFY(letters);
    QCOMPARE(letters->format().style(), QTextListFormat::ListLowerAlpha);
    QCOMPARE(letters->format().indent(), 2);
    QVERIFY(!blockWithText(*doc, QStringLiteral("Impression")).textList());
    // The list's indent already moves the paragraph. A left margin kept beside it would indent the
    // text twice.
    QCOMPARE(blockWithText(*doc, QStringLiteral("Heart")).blockFormat().leftMargin(), 0.0);
}

void TestRtf::tables()
{
    const auto doc = read(sample(QStringLiteral("table.rtf")));
    const QList<QTextTable *> tables = tablesOf(*doc);
    QCOMPARE(tables.size(), 1);
    QTextTable *t = tables.first();
    QCOMPARE(t->rows(), 3);
    QCOMPARE(t->columns(), 3);
    QCOMPARE(t->format().border(), 1.0);
    // 108 twips make 7.2 pixels. Padding and widths are kept as fractions, and 2108 twips below
    // come to about 140.53 pixels.
    QCOMPARE(t->format().cellPadding(), 108 / 15.0);
    const QList<QTextLength> widths = t->format().columnWidthConstraints();
    QCOMPARE(widths.size(), 3);
    QCOMPARE(widths.at(0).rawValue(), 2108 / 15.0);
    QCOMPARE(widths.at(1).rawValue(), 2000 / 15.0);
    QCOMPARE(cellText(t->cellAt(0, 0)), QStringLiteral("Organ"));
    QCOMPARE(formatOf(*doc, QStringLiteral("Remark")).fontWeight(), int(QFont::Bold));
    QCOMPARE(cellText(t->cellAt(1, 1)), QStringLiteral("14 cm"));
    QCOMPARE(cellText(t->cellAt(1, 2)), QStringLiteral("Normal|echo pattern"));
    // The cell covers columns 0 and 1, so the next text of that row is found in column 2.
    QCOMPARE(t->cellAt(2, 0).columnSpan(), 2);
    QCOMPARE(cellText(t->cellAt(2, 0)), QStringLiteral("Spleen not seen"));
    QCOMPARE(cellText(t->cellAt(2, 2)), QStringLiteral("-"));
    // The paragraphs before and after the table must lie outside it; a cursor there has no current
    // table.
    QVERIFY(!QTextCursor(blockWithText(*doc, QStringLiteral("Measurements"))).currentTable());
    QVERIFY(!QTextCursor(blockWithText(*doc, QStringLiteral("End"))).currentTable());
}

void TestRtf::pictures()
{
    const auto doc = read(sample(QStringLiteral("pictures.rtf")));
    QList<QTextImageFormat> images;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            // An image is a run of its own whose format carries the name and the shown size, so
            // the list keeps the order of the document.
            if (it.fragment().charFormat().isImageFormat())
                images.append(it.fragment().charFormat().toImageFormat());
        }
    }
    // PNG, device-independent bitmap, the bitmap inside a metafile, an object's picture; the
    // enhanced metafile is left out and its fallback twin not shown twice.
    QCOMPARE(images.size(), 4);
    const QImage png = imageOf(*doc, images.at(0));
    QCOMPARE(png.size(), QSize(2, 2));
    QCOMPARE(png.pixelColor(1, 1), QColor(Qt::red));
    // The picture has 2 x 2 pixels and is shown at 40 x 20, so the shown size comes from the RTF
    // and not from the pixels.
    QCOMPARE(images.at(0).width(), 40.0);
    QCOMPARE(images.at(0).height(), 20.0);
    const QImage dib = imageOf(*doc, images.at(1));
    QCOMPARE(dib.size(), QSize(2, 2));
    QCOMPARE(dib.pixelColor(0, 0), QColor(Qt::green)); // bitmaps are stored bottom row first
    QCOMPARE(dib.pixelColor(0, 1), QColor(Qt::blue));
    // 30 / 15 gives 2 pixels, and the scaling doubles them to 4.
    QCOMPARE(images.at(1).width(), 4.0); // 30 twips at 200 %
    const QImage wmf = imageOf(*doc, images.at(2));
    // The bitmap taken out of the metafile must be the right way up as well: green above blue in
    // the right column.
    QCOMPARE(wmf.pixelColor(1, 0), QColor(Qt::green));
    QCOMPARE(wmf.pixelColor(1, 1), QColor(Qt::blue));
    QCOMPARE(images.at(3).width(), 2.0);
}

void TestRtf::roundTrip_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("built");
    // These rows read a sample file, marked by -1; the rows after them leave the file name empty
    // and name a kind for build().
    for (const char *file :
        { "formatting.rtf", "paragraphs.rtf", "lists.rtf", "table.rtf", "pictures.rtf", "escapes.rtf" })
        QTest::newRow(file) << QString::fromLatin1(file) << -1;
    QTest::newRow("format runs") << QString() << int(Built::Runs);
    QTest::newRow("unicode and escapes") << QString() << int(Built::Unicode);
    QTest::newRow("table with merged cells") << QString() << int(Built::Table);
    QTest::newRow("picture") << QString() << int(Built::Picture);
    QTest::newRow("nested lists") << QString() << int(Built::NestedList);
    QTest::newRow("page break") << QString() << int(Built::PageBreak);
}

// Compares two documents and not a document with a fixed expectation, so what a sample should look
// like is left to the reading tests.
void TestRtf::roundTrip()
{
    QFETCH(QString, file);
    QFETCH(int, built);
    QTextDocument original;
    if (built < 0)
        RtfReader::read(sample(file), original);
    else
        build(original, Built(built));
    const QString rtf = RtfWriter::write(original);
    QVERIFY(RtfReader::isRtf(rtf));
    const auto again = read(rtf);
    // On a failure the two strings show the paragraph and the property that changed.
    QCOMPARE(describe(*again), describe(original));
    // Writing the read-back document gives the same text: nothing drifts over saves.
    QCOMPARE(RtfWriter::write(*again), rtf);
}

// A hex escape contains an apostrophe, and storing turns apostrophes into back-quotes, so the
// writer must express special characters in another way. A back-quote typed by the user may not
// stand in the RTF either, because loading would turn it into an apostrophe.
void TestRtf::writerLeavesNoHexEscapes()
{
    QTextDocument doc;
    QTextCursor(&doc).insertText(QStringLiteral("Patient's café – O'Neil's `note` ½"));
    const QString rtf = RtfWriter::write(doc);
    QVERIFY2(!rtf.contains(QLatin1String("\\'")) && !rtf.contains(QLatin1Char('`')), qPrintable(rtf));
    // One in "Patient's" and two in "O'Neil's".
    QCOMPARE(rtf.count(QLatin1Char('\'')), 3); // the user's apostrophes only
    // The accented letter, the dash and the fraction must have been escaped, because the written
    // text may hold nothing but ASCII.
    for (const QChar c : rtf)
        QVERIFY(c.unicode() < 0x80);
}

void TestRtf::storedTextUsesBackQuotes_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    // The back-quote in "caf\`e9" belongs to a hex escape. It has to become an apostrophe before
    // the RTF is parsed, or the é is lost.
    QTest::newRow("legacy RTF, escapes back-quoted too")
        << "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Tahoma;}}\\viewkind4\\uc1\\pard\\f0\\fs20 "
           "The patient`s caf\\`e9\\par\n}"
        << "The patient's café";
    // Blanks and line ends before the opening brace must not make the text count as plain.
    QTest::newRow("RTF after leading blanks") << "\r\n  {\\rtf1 O`Neil}"
                                              << "O'Neil";
    // CR LF is one paragraph break, not two.
    QTest::newRow("plain text with CR LF") << "Patient`s chest\r\nis clear"
                                           << "Patient's chest\nis clear";
    QTest::newRow("HTML") << "<p>Patient`s <b>chest</b></p>"
                          << "Patient's chest";
    QTest::newRow("empty") << ""
                           << "";
}

// Loads the stored text, whatever its kind, compares what is shown, then stores and loads it once
// more.
void TestRtf::storedTextUsesBackQuotes()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QTextDocument doc;
    RichText::loadStored(doc, stored);
    QCOMPARE(doc.toPlainText(), shown);

    // Stored again: RTF whose apostrophes are all back-quotes, shown the same once more.
    const QString again = RichText::toStored(doc);
    // Plain text, HTML and even an empty text are stored as RTF from here on, so the first save
    // changes the kind.
    QCOMPARE(RichText::kindOf(again), RichText::Kind::Rtf);
    QVERIFY(!again.contains(QLatin1Char('\'')));
    // The number of back-quotes equals the number of apostrophes shown: "Patient's café" has one,
    // and its é adds none.
    QCOMPARE(again.count(QLatin1Char('`')), shown.count(QLatin1Char('\'')));
    QTextDocument back;
    RichText::loadStored(back, again);
    QCOMPARE(back.toPlainText(), shown);
}

// The expected text is what the reader rescues from each broken input.
void TestRtf::malformedInput_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("text");
    // 100000 groups opened and not closed. The reader has to give up at some depth without
    // exhausting the stack; the "a" before them is kept and the "b" inside is dropped.
    const QString deep
        = QStringLiteral("{\\rtf1 a").append(QString(100000, QLatin1Char('{'))).append(QStringLiteral("b"));
    // The input ends inside the font table, so the half font name must not show up as text.
    QTest::newRow("cut off") << "{\\rtf1\\ansi{\\fonttbl{\\f0 Ari"
                             << "";
    QTest::newRow("no closing brace") << "{\\rtf1 \\b text\\par more"
                                      << "text\nmore";
    // The first closing brace ends the document, and what follows it is ignored.
    QTest::newRow("too many closing braces") << "{\\rtf1 a}}}} b"
                                             << "a";
    QTest::newRow("deep nesting") << deep << "a";
    // The numbers are too large for an int, yet they must be consumed as part of their control
    // words. The blank after a word ends it and is not text, so "xy" remains.
    QTest::newRow("huge numbers")
        << "{\\rtf1 \\fs99999999999999999999\\f-99999999999\\cf123456789 x\\li999999999 y}"
        << "xy";
    QTest::newRow("huge skip count") << "{\\rtf1 \\uc99999\\u65 bcdefghijklmnopqrstuvwxyz0123 end}"
                                     << "Arstuvwxyz0123 end";
    // A number outside the range gives no character and skips no fallback either, so b and c both
    // stay.
    QTest::newRow("unicode out of range") << "{\\rtf1 a\\u-99999 b\\u70000 c}"
                                          << "abc";
    // \bin announces more bytes than there are, so the rest of the input is taken as binary data.
    QTest::newRow("binary beyond the end") << "{\\rtf1 a\\bin999999999 bcd}"
                                           << "a";
    // After \' without hex digits, "zz" stays as text. The single digit 4 is dropped, and in the
    // last case the brace still closes the group.
    QTest::newRow("bad hex escapes") << "{\\rtf1 a\\'zz b\\'4 c\\'}"
                                     << "azz b c";
    QTest::newRow("backslash at the end") << "{\\rtf1 a\\"
                                          << "a";
    // The pictures have bad hex digits, an absurd size or too little data. They are left out, and
    // the text around them must survive.
    QTest::newRow("broken pictures")
        << "{\\rtf1 a{\\pict\\pngblip 89504e47zz}{\\pict\\dibitmap0 28000000ffffff7fffffff7f0100200000}"
           "{\\pict\\wmetafile8 0100090000030000}b}"
        << "ab";
    // Rows and cells end here without having been defined. The text may land in a table, in which
    // case the test looks at the end of the document.
    QTest::newRow("stray table words") << "{\\rtf1 \\row\\cell x\\row\\cell\\nestrow y\\pard end}"
                                       << "end";
    // 200 cells in a row that defines one; the table may not grow beyond RtfReader::MaxColumns.
    QTest::newRow("too many cells") << QStringLiteral("{\\rtf1 \\trowd\\cellx100\\pard\\intbl ")
                                           .append(QStringLiteral("c\\cell ").repeated(200))
                                           .append(QStringLiteral("\\row\\pard end}"))
                                    << "end";
    // Control characters are dropped, whether raw or written as \'01. The blank after them is real
    // text, because the one after \rtf1 already ended that word.
    QTest::newRow("control characters") << "{\\rtf1 \x01\x02 plain\\'01}"
                                        << " plain";
}

// A document without tables must match exactly. With tables just the end is compared, because the
// arrangement of stray cells is not laid down.
void TestRtf::malformedInput()
{
    QFETCH(QString, rtf);
    QFETCH(QString, text);
    QTextDocument doc;
    RtfReader::read(rtf, doc);
    const QList<QTextTable *> tables = tablesOf(doc);
    for (QTextTable *t : tables)
        QVERIFY(t->columns() <= RtfReader::MaxColumns);
    if (tables.isEmpty())
        QCOMPARE(doc.toPlainText(), text);
    else
        QVERIFY2(doc.toPlainText().endsWith(text), qPrintable(doc.toPlainText()));
    // Whatever was rescued must also be writable and readable. write() has returned its string
    // before the same document is filled again.
    RtfReader::read(RtfWriter::write(doc), doc);
}

void TestRtf::mutatedSamplesNeverBreakTheReader()
{
    // Random edits of the samples, the same every run: cuts, repeats and RTF's own characters.
    QRandomGenerator random(20240611);
    // The literal holds three backslashes, so a backslash is drawn three times as often as a digit
    // or letter listed once, which makes broken control words more frequent.
    const QString alphabet = QStringLiteral("{}\\\\\\'*-0123456789abcdefpqrstuvx ;\n");
    for (const char *file :
        { "formatting.rtf", "paragraphs.rtf", "lists.rtf", "table.rtf", "pictures.rtf", "escapes.rtf" }) {
        const QString source = QString::fromLatin1(sample(QString::fromLatin1(file)));
        // Cuts the sample after every seventh character. Nothing is compared; the reader must come
        // back from each cut.
        for (qsizetype cut = 0; cut < source.size(); cut += 7) {
            QTextDocument doc;
            RtfReader::read(source.left(cut), doc);
        }
        // Each round starts from the untouched sample, so damage does not add up: 1000 rounds for
        // six samples make 6000 documents.
        for (int round = 0; round < 1000; ++round) {
            QString text = source;
            const int edits = 1 + random.bounded(8);
            // Removals can empty a short text. The loop then stops, because no position could be
            // drawn from a length of 0.
            for (int e = 0; e < edits && !text.isEmpty(); ++e) {
                const qsizetype at = random.bounded(int(text.size()));
                // Between 1 and 20 characters. The stretch may reach past the end, where remove()
                // and mid() take what is left.
                const qsizetype length = 1 + random.bounded(20);
                switch (random.bounded(4)) {
                case 0:
                    text.insert(at, alphabet.at(random.bounded(int(alphabet.size()))));
                    break;
                case 1:
                    text.remove(at, length);
                    break;
                case 2:
                    // Doubles a stretch in place, which can repeat half a control word or an
                    // opening brace without its partner.
                    text.insert(at, text.mid(at, length));
                    break;
                default:
                    // The last kind overwrites one character, so the length stays the same.
                    text.replace(at, 1, alphabet.at(random.bounded(int(alphabet.size()))));
                }
            }
            QTextDocument doc;
            RtfReader::read(text, doc);
            QTextDocument again;
            RtfReader::read(RtfWriter::write(doc), again);
            // Whatever text the reader made of the damaged sample must survive writing and
            // reading. Placeholders of pictures are taken out on both sides, so a lost picture
            // does not fail this check.
            QCOMPARE(again.toPlainText().remove(QChar::ObjectReplacementCharacter),
                doc.toPlainText().remove(QChar::ObjectReplacementCharacter));
        }
    }
}

// The documents work with fonts and images, so these tests need an application object with GUI
// support.
QTEST_MAIN(TestRtf)
#include "tst_rtf.moc"
