#pragma once

#include <QString>

class QTextDocument;

// Result and template texts as the database keeps them: RTF (plain text and HTML are read too)
// with every apostrophe turned into a back-quote, because other programs read the stored text
// so. Every place that stores or shows such a text goes through these functions.
namespace RichText {

enum class Kind { Rtf, Html, Plain };

// What kind of text this is: RTF when it starts with "{\rtf", HTML when it looks like
// mark-up, otherwise plain text.
Kind kindOf(const QString &text);

// Replaces the document's content with the text, read as its kind says. Plain text may break
// its lines with CR LF, as stored texts do.
void load(QTextDocument &doc, const QString &text);

// The same for a text as stored: its back-quotes are apostrophes again.
void loadStored(QTextDocument &doc, const QString &stored);

// The document as it is stored: RTF with every apostrophe a back-quote.
QString toStored(const QTextDocument &doc);

} // namespace RichText
