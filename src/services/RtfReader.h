#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// Reads the RTF that a Windows rich-edit control writes (and what word processors write of the
// same kind) into a QTextDocument: character formatting with its font and colour tables,
// paragraphs with alignment, indents and spacing, bullets and numbered lists, tables and
// pictures. What it does not know it leaves out and reads on; malformed or cut-off text gives
// the document as far as it could be read.
class RtfReader
{
public:
    // Replaces the document's content; its default font and text options stay. Characters
    // above 0x7F in the text stand for themselves.
    static void read(const QString &rtf, QTextDocument &doc);
    // The bytes of an RTF file: bytes above 0x7F are read in the document's code page.
    static void read(const QByteArray &rtf, QTextDocument &doc);

    // Whether the text is RTF (it starts, blanks aside, with "{\rtf").
    static bool isRtf(const QString &text);

    // Limits that keep hostile or broken input from exhausting the program.
    static constexpr int MaxDepth = 256; // deeper groups are skipped
    static constexpr int MaxColumns = 63; // further cells of a row go into its last cell
};
