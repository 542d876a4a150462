#pragma once

#include <QString>

class QTextDocument;

// Writes a QTextDocument as the RTF a rich-edit control writes: font and colour tables,
// formatted runs, paragraphs with alignment, indents and spacing, bullets and numbered lists,
// tables and pictures (as PNG). RtfReader reads the result back to the same document.
//
// The text is plain ASCII and holds no "\'hh" escapes: characters beyond ASCII, and the
// back-quote, are written as "\uN?". So the one apostrophe-to-back-quote rule of stored text
// changes only the apostrophes the user typed.
class RtfWriter
{
public:
    static QString write(const QTextDocument &doc);
};
