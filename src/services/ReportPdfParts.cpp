/*
 * Joins whole PDF files into one by copying their objects and rewriting only the references, font
 * tags and page tree that must change. Each part is first read through its cross-reference table
 * into views of its objects. The first part keeps its object numbers, and later parts are numbered
 * on after it, without their own catalog, info dictionary and page tree. Their pages hang under
 * the first part's page tree, written last, before a new cross-reference table and the first
 * part's trailer. A part that lacks the expected structure ends the join with an error.
 */
#include "ReportPdfParts.h"

#include "RadError.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <map>
#include <vector>

namespace ReportPdfParts {
namespace {

[[noreturn]] void notAPdfPart()
{
    throw RadError(QStringLiteral("The report's PDF cannot be put together from the parts written."));
}

struct PdfPartObject
{
    int number = 0;
    QByteArrayView bytes; // from "N 0 obj" to the next object
};

// Holds views into the part's bytes and copies nothing, so the QByteArray that was parsed must
// stay alive and unchanged as long as this is used.
struct PdfPart
{
    QByteArrayView header; // up to the first object
    int size = 0; // of the cross-reference table: the objects are numbered below it
    std::vector<PdfPartObject> objects; // in the file's order
    // Maps an object's number to its index in objects; the ascending order also decides the order
    // in which join hands out new numbers.
    std::map<int, size_t> byNumber;
    QByteArrayView trailer; // "trailer" and its dictionary
    int info = 0;
    int root = 0;
    int pages = 0;

    QByteArrayView object(int number) const
    {
        const auto found = byNumber.find(number);
        if (found == byNumber.end())
            notAPdfPart();
        return objects[found->second].bytes;
    }
};

// The part of an object that holds no stream data: a stream's bytes are binary.
QByteArrayView pdfObjectHead(QByteArrayView object)
{
    // The word can also turn up in names or in "endstream", so it counts only with ">>" before it,
    // blanks aside, and a line end after it. The head then ends right after "stream".
    for (qsizetype at = object.indexOf("stream"); at >= 0; at = object.indexOf("stream", at + 6)) {
        qsizetype before = at;
        while (before > 0 && QByteArrayView(" \r\n").contains(object[before - 1]))
            --before;
        const QByteArrayView after = object.sliced(at + 6);
        if (before >= 2 && object.sliced(before - 2, 2) == ">>"
            && (after.startsWith('\n') || after.startsWith("\r\n")))
            return object.first(at + 6);
    }
    return object;
}

// Returns N from the "N 0 R" that follows the first occurrence of key: "/Root 12 0 R" gives 12. A
// missing key, or another kind of value after it, throws.
int pdfReference(QByteArrayView text, const char *key)
{
    static const QRegularExpression reference(QStringLiteral("^\\s*(\\d+) 0 R"));
    const qsizetype at = text.indexOf(key);
    if (at < 0)
        notAPdfPart();
    const auto match = reference.match(QString::fromLatin1(
        text.sliced(at + qstrlen(key)).first(qMin<qsizetype>(32, text.size() - at - qstrlen(key)))));
    if (!match.hasMatch())
        notAPdfPart();
    return match.captured(1).toInt();
}

PdfPart parsedPdfPart(const QByteArray &bytes)
{
    PdfPart part;
    const qsizetype startxref = bytes.lastIndexOf("startxref");
    if (startxref < 0)
        notAPdfPart();
    bool ok = false;
    // The offset is the first line after the keyword: "startxref\n1234\n%%EOF" gives 1234.
    const qsizetype xref
        = bytes.mid(startxref + 9, 32).trimmed().split('\n').constFirst().trimmed().toLongLong(&ok);
    if (!ok || xref <= 0 || xref >= startxref || !bytes.sliced(xref).startsWith("xref"))
        notAPdfPart();
    // "xref", "0 N", then N entries of 20 bytes: offset, generation, "n" for an object in use.
    qsizetype at = bytes.indexOf('\n', xref) + 1;
    const qsizetype rangeEnd = bytes.indexOf('\n', at);
    const QList<QByteArray> range = bytes.mid(at, rangeEnd - at).trimmed().split(' ');
    // Only a table with a single range from 0 is accepted: "0 12" gives size 12, so objects 1 to
    // 11. Another form gives 0, which the next check rejects.
    part.size = range.size() == 2 && range.constFirst() == "0" ? range.constLast().toInt(&ok) : 0;
    at = rangeEnd + 1;
    if (!ok || part.size < 1 || at + part.size * 20 > startxref)
        notAPdfPart();
    std::vector<std::pair<qsizetype, int>> offsets;
    for (int n = 1; n < part.size; ++n) {
        const QByteArrayView entry(bytes.constData() + at + n * 20, 20);
        // Ten digits, a blank, five digits and a blank come before the type letter, which puts it
        // at index 17.
        if (entry[17] == 'n')
            offsets.emplace_back(entry.first(10).toLongLong(), n);
    }
    // The table gives only where objects start, so sorting by offset lets each one end where the
    // next begins and the last at the table. With offsets 15 and 90 and the table at 200, the
    // objects take 75 and 110 bytes.
    std::sort(offsets.begin(), offsets.end());
    if (offsets.empty() || offsets.front().first <= 0 || offsets.back().first >= xref)
        notAPdfPart();
    for (size_t i = 0; i < offsets.size(); ++i) {
        const auto [offset, number] = offsets[i];
        const qsizetype end = i + 1 < offsets.size() ? offsets[i + 1].first : xref;
        const QByteArrayView object(bytes.constData() + offset, end - offset);
        // Catches an offset that does not lead to its own object. Two entries with one offset fail
        // too, as the first of them gets an empty view.
        if (!object.startsWith(QByteArray::number(number) + " 0 obj"))
            notAPdfPart();
        part.byNumber.emplace(number, part.objects.size());
        part.objects.push_back({ number, object });
    }
    part.header = QByteArrayView(bytes).first(offsets.front().first);
    const qsizetype trailer = bytes.indexOf("trailer", at + part.size * 20);
    if (trailer < 0 || trailer > startxref)
        notAPdfPart();
    part.trailer = QByteArrayView(bytes).sliced(trailer, startxref - trailer);
    part.info = pdfReference(part.trailer, "/Info");
    part.root = pdfReference(part.trailer, "/Root");
    part.pages = pdfReference(pdfObjectHead(part.object(part.root)), "/Pages");
    return part;
}

// The kids are taken as pages, in page order: pdfPageTree counts one page for each, so the tree
// has to be flat.
QList<int> pdfKids(const PdfPart &part)
{
    static const QRegularExpression kids(QStringLiteral("/Kids\\s*\\[([^\\]]*)\\]"));
    static const QRegularExpression reference(QStringLiteral("(\\d+) 0 R"));
    const auto match = kids.match(QString::fromLatin1(pdfObjectHead(part.object(part.pages))));
    if (!match.hasMatch())
        notAPdfPart();
    QList<int> numbers;
    for (auto it = reference.globalMatch(match.captured(1)); it.hasNext();)
        numbers.append(it.next().captured(1).toInt());
    return numbers;
}

// The fonts of different parts are different subsets of the same fonts: each subset's name
// takes a tag no other subset in the file has.
class PdfSubsetTags
{
public:
    // The first part is written unchanged, so its tags must all be recorded here before renamed
    // makes up the first new one.
    void keep(QByteArrayView head)
    {
        for (auto it = tag().globalMatch(QString::fromLatin1(head)); it.hasNext();)
            m_used.insert(it.next().captured(1));
    }
    QString renamed(QString head)
    {
        // A new tag is as long as the old, so the match's end still holds after the replacement
        // and the search goes on from there.
        for (auto match = tag().match(head); match.hasMatch();
             match = tag().match(head, match.capturedEnd())) {
            QString fresh;
            do {
                fresh.clear();
                // Writes the counter in base 26, lowest digit first: 0 gives AAAAAA, 1 gives
                // BAAAAA and 26 gives ABAAAA.
                for (int i = 0, n = m_next++; i < 6; ++i, n /= 26)
                    fresh += QChar(u'A' + n % 26);
            } while (m_used.contains(fresh));
            m_used.insert(fresh);
            head.replace(match.capturedStart(1), 6, fresh);
        }
        return head;
    }

private:
    static const QRegularExpression &tag()
    {
        static const QRegularExpression subset(QStringLiteral("/FontName\\s*/([A-Z]{6})\\+"));
        return subset;
    }
    QSet<QString> m_used;
    int m_next = 0;
};

// An object's head (all of it but its stream's bytes) with its references renumbered.
QByteArray renumberedPdfHead(QByteArrayView head, const std::map<int, int> &numbers, PdfSubsetTags &tags)
{
    // Matches references and the object's own "N 0 obj" line. The final \b keeps a colour operator
    // such as "0 0 RG" from being read as a reference.
    static const QRegularExpression reference(QStringLiteral("(?<![\\d.])(\\d+) 0 (R|obj)\\b"));
    // Latin-1 maps each byte to one character and back, so bytes that are not ASCII survive the
    // round trip.
    const QString text = tags.renamed(QString::fromLatin1(head));
    QString renumbered;
    qsizetype done = 0;
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        const auto found = numbers.find(match.captured(1).toInt());
        // A reference to an object that gets no place in the joined file, such as the part's own
        // catalog, cannot be resolved.
        if (found == numbers.end())
            notAPdfPart();
        renumbered += QStringView(text).sliced(done, match.capturedStart(1) - done);
        renumbered += QString::number(found->second);
        done = match.capturedEnd(1);
    }
    renumbered += QStringView(text).sliced(done);
    return renumbered.toLatin1();
}

// Replaces only the kids and the count in the first part's page tree: parts of three and two pages
// give /Count 5.
QByteArray pdfPageTree(const PdfPart &first, const QList<int> &kids)
{
    QByteArray list = "\n";
    for (int kid : kids)
        list += QByteArray::number(kid) + " 0 R\n";
    QString tree = QString::fromLatin1(first.object(first.pages));
    static const QRegularExpression kidsList(QStringLiteral("(/Kids\\s*\\[)[^\\]]*\\]"));
    static const QRegularExpression count(QStringLiteral("/Count\\s+\\d+"));
    tree.replace(kidsList, QStringLiteral("\\1") + QString::fromLatin1(list) + u']');
    tree.replace(count, QStringLiteral("/Count ") + QString::number(kids.size()));
    return tree.toLatin1();
}

} // namespace

QByteArray join(const QList<QByteArray> &parts)
{
    if (parts.size() == 1)
        return parts.constFirst();
    std::vector<PdfPart> read;
    qsizetype bytes = 0;
    for (const QByteArray &part : parts) {
        read.push_back(parsedPdfPart(part));
        bytes += part.size();
    }
    // Taken after the loop, since push_back can move the elements and leave an earlier reference
    // dangling.
    const PdfPart &first = read.front();
    PdfSubsetTags tags;
    QByteArray out;
    out.reserve(bytes);
    out += first.header;
    // Indexed by object number; -1 marks a number for which no object was written.
    std::vector<qsizetype> offsets(size_t(first.size), -1);
    const auto put = [&](int number, QByteArrayView object, QByteArrayView stream = {}) {
        if (size_t(number) >= offsets.size())
            offsets.resize(size_t(number) + 1, -1);
        offsets[size_t(number)] = out.size();
        out += object;
        out += stream;
    };
    // The first part keeps its numbers; its page tree, written last, takes every part's pages.
    QList<int> kids = pdfKids(first);
    for (const PdfPartObject &object : first.objects) {
        tags.keep(pdfObjectHead(object.bytes));
        if (object.number != first.pages)
            put(object.number, object.bytes);
    }
    // With a first part of size 20, whose numbers end at 19, the next part's objects start at 20.
    int next = first.size;
    for (auto part = read.begin() + 1; part != read.end(); ++part) {
        // Mapping the part's page tree to the first one makes its pages' parent references point
        // there. The map must be complete before any object is rewritten, because references can
        // point forward.
        std::map<int, int> numbers { { part->pages, first.pages } };
        for (const auto &[number, index] : part->byNumber) {
            if (number != part->info && number != part->root && number != part->pages)
                numbers.emplace(number, next++);
        }
        for (const PdfPartObject &object : part->objects) {
            if (object.number == part->info || object.number == part->root || object.number == part->pages)
                continue;
            // A stream's bytes are copied once, straight into the joined file.
            const QByteArrayView head = pdfObjectHead(object.bytes);
            put(numbers.at(object.number), renumberedPdfHead(head, numbers, tags),
                object.bytes.sliced(head.size()));
        }
        for (int kid : pdfKids(*part)) {
            const auto found = numbers.find(kid);
            if (found == numbers.end())
                notAPdfPart();
            kids.append(found->second);
        }
    }
    put(first.pages, pdfPageTree(first, kids));
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(qsizetype(offsets.size())) + "\n0000000000 65535 f \n";
    for (size_t n = 1; n < offsets.size(); ++n) {
        // Entries must be exactly 20 bytes, so offset 1234 becomes "0000001234 00000 n " and a
        // line feed. Unused numbers are written as free entries.
        out += offsets[n] < 0 ? QByteArray("0000000000 65535 f \n")
                              : QByteArray::number(offsets[n]).rightJustified(10, '0') + " 00000 n \n";
    }
    static const QRegularExpression size(QStringLiteral("/Size\\s+\\d+"));
    // The trailer's /Root and /Info still hold because the first part kept its numbers; only the
    // size has grown.
    out += QString::fromLatin1(first.trailer)
               .replace(size, QStringLiteral("/Size ") + QString::number(offsets.size()))
               .toLatin1();
    out += "startxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

} // namespace ReportPdfParts
