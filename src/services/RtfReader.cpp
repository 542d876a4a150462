/*
 * Turns RTF source into the contents of a QTextDocument in one forward pass over braces, control
 * words and characters. A stack with one state per open group holds the formatting and the
 * destination, which decides whether text goes to the body, a table of fonts or colours, a picture
 * or nowhere. Body text gathers first as undecoded bytes, then as a run of one format, and reaches
 * the document through a single cursor. Paragraph properties are applied when the paragraph ends,
 * and cell merges when the whole table is known. Each stage must be flushed before the state it
 * depends on changes, so the order of the flush calls matters.
 */
#include "RtfReader.h"

#include <QCryptographicHash>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>

namespace {

// An inch is 1440 twips and 96 pixels, and 1440 / 96 = 15. Being a double, it keeps the division
// of integer twips fractional.
constexpr double TwipsPerUnit = 15.0; // document units are pixels at 96 dpi
constexpr int MaxUcSkip = 16;
constexpr int MaxTwips = 31680; // 22 inches: beyond any page
constexpr int MaxListLevel = 9;

// ---- code pages -------------------------------------------------------------------------------

// Windows-1252, the code page nearly every stored text uses, without asking the platform.
QChar cp1252(uchar byte)
{
    // The table covers only 0x80 to 0x9F; any other byte equals its Unicode code point, so 0xE9
    // becomes U+00E9 directly.
    static constexpr char16_t High[32] = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C,
        0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };
    return byte >= 0x80 && byte < 0xA0 ? QChar(High[byte - 0x80]) : QChar(byte);
}

// Decodes a whole stretch of bytes at once, so that multi-byte characters stay together. Code
// pages of 0 or below, and those for which no converter is available, fall through to
// Windows-1252, so the caller gets text in either case.
QString decode(const QByteArray &bytes, int codePage)
{
    if (codePage != 1252 && codePage > 0) {
        // Builds the name the converter is looked up by: 437 gives IBM437, 1251 gives windows-1251
        // and 932 gives CP932.
        const QByteArray name = codePage == 65001  ? QByteArray("UTF-8")
            : codePage == 10000                    ? QByteArray("macintosh")
            : codePage < 1000                      ? "IBM" + QByteArray::number(codePage)
            : codePage >= 1250 && codePage <= 1258 ? "windows-" + QByteArray::number(codePage)
                                                   : "CP" + QByteArray::number(codePage);
        QStringDecoder decoder(name.constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    QString out;
    out.reserve(bytes.size());
    for (const char b : bytes)
        out.append(cp1252(uchar(b)));
    return out;
}

// The code page of a font's character set (\fcharset); 0 when the document's own applies.
int codePageOfCharset(int charset)
{
    switch (charset) {
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 77:
        return 10000;
    default:
        return 0;
    }
}

// ---- pictures ---------------------------------------------------------------------------------

quint32 le32(const QByteArray &d, qsizetype at)
{
    // A read that would pass the end gives 0, which the callers' size checks then reject: a header
    // size of 0 is below 12, and a record size of 0 is below 6.
    if (at < 0 || at + 4 > d.size())
        return 0;
    // The casts through uchar matter: a plain char of 0x80 or more may be negative, and its sign
    // bits would overwrite the higher bytes.
    return quint32(uchar(d[at])) | quint32(uchar(d[at + 1])) << 8 | quint32(uchar(d[at + 2])) << 16
        | quint32(uchar(d[at + 3])) << 24;
}

quint16 le16(const QByteArray &d, qsizetype at)
{
    if (at < 0 || at + 2 > d.size())
        return 0;
    return quint16(uchar(d[at]) | uchar(d[at + 1]) << 8);
}

// A device-independent bitmap (header, colour table, bits) read as a BMP file.
QImage imageFromDib(const QByteArray &dib)
{
    // The first field is the header's own size. It must lie within the data, and 12 bytes is the
    // smallest header there is.
    const quint32 headerSize = le32(dib, 0);
    if (dib.size() < 12 || headerSize < 12 || headerSize > quint32(dib.size()))
        return {};
    // Bytes between the header and the pixels. A bare bitmap does not store the pixel offset that
    // a BMP file needs, so it is worked out from this.
    quint32 palette = 0;
    if (headerSize == 12) {
        const int bits = le16(dib, 10);
        // The 12-byte header goes with colour entries of three bytes: 4 bits per pixel give 16 * 3
        // = 48 bytes.
        palette = bits > 0 && bits <= 8 ? (1u << bits) * 3 : 0;
    } else {
        const int bits = le16(dib, 14);
        const quint32 compression = le32(dib, 16);
        // A colour count of 0 stands for the full table of the depth, so 8 bits per pixel mean 256
        // entries of four bytes, 1024 in all.
        quint32 used = le32(dib, 32);
        if (used == 0 && bits > 0 && bits <= 8)
            used = 1u << bits;
        // Capping the count before multiplying keeps a wild value from overflowing the offset.
        palette = std::min<quint32>(used, 256) * 4;
        // After a plain 40-byte header the channel masks follow as separate fields, three or four
        // of four bytes each, and push the pixels further back.
        if (headerSize == 40 && (compression == 3 || compression == 6))
            palette += compression == 3 ? 12 : 16;
    }
    // The 14-byte file header is the signature, the total size, four reserved bytes and the pixel
    // offset. A 40-byte header with 16 colours gives 14 + 40 + 64 = 118.
    QByteArray file("BM");
    // Shifting the bytes out one by one gives little-endian order on every host.
    const auto put32 = [&file](quint32 v) {
        for (int i = 0; i < 4; ++i)
            file.append(char((v >> (8 * i)) & 0xFF));
    };
    put32(quint32(14 + dib.size()));
    put32(0);
    put32(14 + headerSize + palette);
    file.append(dib);
    return QImage::fromData(file, "BMP");
}

// A Windows metafile as rich-edit stores a pasted picture: the first bitmap among its records.
QImage imageFromMetafile(const QByteArray &wmf)
{
    // Walks the records without playing them, so any drawing besides the bitmap is ignored. A null
    // image means that no record held a bitmap that could be decoded.
    qsizetype pos = 0;
    if (le32(wmf, 0) == 0x9AC6CDD7u)
        pos = 22; // placeable-metafile header
    // The header's second word is its own length in 16-bit words; the usual 9 stands for 18 bytes,
    // and anything less is not accepted as a metafile.
    const int headerWords = le16(wmf, pos + 2);
    if (headerWords < 9)
        return {};
    pos += headerWords * 2;
    while (pos + 6 <= wmf.size()) {
        // Record sizes count 16-bit words. Widening before doubling keeps a size near the 32-bit
        // limit from wrapping and slipping past the check below.
        const quint64 bytes = quint64(le32(wmf, pos)) * 2;
        const int function = le16(wmf, pos + 4);
        // A record is at least its 6-byte head; a size of 0 would otherwise keep the loop on the
        // same spot for ever. Function 0 is the end record.
        if (bytes < 6 || pos + qint64(bytes) > wmf.size() || function == 0)
            break;
        // The bitmap follows the record's fixed parameters, whose length depends on the function.
        // StretchDIBits has 11 words of them, so its bitmap starts 6 + 22 = 28 bytes into the
        // record.
        qsizetype dibAt = -1;
        if (function == 0x0F43) // StretchDIBits
            dibAt = pos + 6 + 22;
        else if (function == 0x0B41) // DIBStretchBlt
            dibAt = pos + 6 + 20;
        else if (function == 0x0940) // DIBBitBlt
            dibAt = pos + 6 + 16;
        else if (function == 0x0D33) // SetDIBitsToDevice
            dibAt = pos + 6 + 18;
        // At least 40 bytes must remain inside the record. A bitmap that fails to decode does not
        // end the search; the next record is tried.
        if (dibAt > 0 && dibAt + 40 <= pos + qint64(bytes)) {
            const QImage image = imageFromDib(wmf.mid(dibAt, pos + qint64(bytes) - dibAt));
            if (!image.isNull())
                return image;
        }
        pos += qint64(bytes);
    }
    return {};
}

// ---- parser state -----------------------------------------------------------------------------

enum class Dest { Text, Skip, FontTable, ColorTable, Picture, ListText, ListDef };

// The format announced by keyword. Only Dib and Metafile select a decoder; for the others
// insertPicture lets the data speak.
enum class PictureKind { None, Png, Jpeg, Dib, Metafile, Other };

// Character formatting still in RTF terms: font and colours are table numbers, looked up in
// charFormat when the run is written. The comparison is what tells text() that a run has to end.
struct CharState
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    int valign = QTextCharFormat::AlignNormal;
    // Stays -1 until \f is given, and the document's default font applies meanwhile.
    int font = -1;
    int halfPoints = 24; // RTF's default, 12 pt
    int foreground = 0;
    int background = 0;
    bool operator==(const CharState &) const = default;
};

// List membership of a paragraph. It is filled from a \pn group and copied to the enclosing state
// when that group closes, so it holds for following paragraphs until \pard or the end of the
// enclosing group.
struct ListDef
{
    int style = 0; // a QTextListFormat::Style; 0 for none
    int level = 0; // 0: from the left indent
};

// Paragraph properties with lengths in twips, read when the paragraph ends and not when it starts.
// \pard resets all of them together, including the list and the table flag.
struct ParaState
{
    // A Qt alignment flag, or -1 to leave the document's default.
    int align = -1;
    int left = 0;
    int right = 0;
    int first = 0;
    int before = 0;
    int after = 0;
    // The sign has a meaning: positive is a minimum height and negative an exact one, unless
    // lineMultiple makes it a proportion.
    int lineSpacing = 0;
    bool lineMultiple = false;
    bool inTable = false;
    int listLevel = 0; // \ilvl + 1
    ListDef list;
};

// What a brace saves and restores. pushGroup copies the whole entry, so formatting is inherited
// inwards and dropped again at the closing brace.
struct State
{
    Dest dest = Dest::Text;
    CharState chr;
    ParaState para;
    int uc = 1;
};

struct Font
{
    QString name;
    int codePage = 0;
};

// Row layout gathered from \trowd onwards. The flags of a cell come before the \cellx that
// completes it, hence pending. The layout outlives \row, so a following row without its own \trowd
// reuses it.
struct RowDef
{
    struct Cell
    {
        // Position of the right edge and not a width; tableFormat takes the differences.
        int right = 0;
        bool mergeFirst = false, merged = false, vMergeFirst = false, vMerged = false;
    };
    QList<Cell> cells;
    Cell pending;
    int gap = 0;
    int left = 0;
    bool border = false;
    // Set by the side keywords of cells and rows, so that a border style seen before any of them,
    // such as one for a paragraph, does not give the table a border.
    bool borderSide = false;
};

struct Picture
{
    PictureKind kind = PictureKind::None;
    QByteArray data;
    // First hex digit of a pair still waiting for its second, or -1. It must outlast a call of
    // text(), which usually receives a single character.
    int nibble = -1;
    // Wanted size in twips; 0 falls back to the pixel size of the image. The scale percentages
    // apply in either case.
    int goalWidth = 0, goalHeight = 0;
    int scaleX = 100, scaleY = 100;
};

// What a control word means to this reader. Spellings with the same effect share one value, such
// as the underline variants under Ul, which keeps the switches short.
enum class Kw {
    // destinations
    FontTable,
    ColorTable,
    Pict,
    PnText,
    ListText,
    Pn,
    ShpPict,
    SkipDest,
    // document
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCpg,
    Deff,
    Uc,
    U,
    Bin,
    // characters
    Par,
    Line,
    Tab,
    Page,
    Cell,
    NestCell,
    Row,
    NestRow,
    Char,
    // character formatting
    Plain,
    B,
    I,
    Ul,
    UlNone,
    Strike,
    Sub,
    Super,
    NoSuperSub,
    Up,
    Dn,
    F,
    Fs,
    Cf,
    Cb,
    Highlight,
    V,
    // paragraph formatting
    Pard,
    Ql,
    Qc,
    Qr,
    Qj,
    Li,
    Ri,
    Fi,
    Sb,
    Sa,
    Sl,
    SlMult,
    InTbl,
    Ilvl,
    // tables
    Trowd,
    Cellx,
    Trgaph,
    Trleft,
    BorderSide,
    BorderStyle,
    BorderNone,
    Clmgf,
    Clmrg,
    Clvmgf,
    Clvmrg,
    // fonts, colours, pictures, lists
    Fcharset,
    Red,
    Green,
    Blue,
    PngBlip,
    JpegBlip,
    DiBitmap,
    WMetafile,
    OtherPicture,
    PicWGoal,
    PicHGoal,
    PicScaleX,
    PicScaleY,
    PnLvlBlt,
    PnLvlBody,
    PnLvl,
    PnDec,
    PnLcLtr,
    PnUcLtr,
    PnLcRm,
    PnUcRm
};

struct Keyword
{
    Kw kw;
    char16_t ch = 0; // the character of Kw::Char
};

// Built once on first use and constant afterwards. The lookup is case-sensitive, as RTF control
// words are.
const QHash<QString, Keyword> &keywords()
{
    static const QHash<QString, Keyword> table = [] {
        QHash<QString, Keyword> t;
        const auto add = [&t](const char *name, Kw kw, char16_t ch = 0) {
            t.insert(QLatin1String(name), { kw, ch });
        };
        add("fonttbl", Kw::FontTable);
        add("colortbl", Kw::ColorTable);
        add("pict", Kw::Pict);
        add("pntext", Kw::PnText);
        add("listtext", Kw::ListText);
        add("pn", Kw::Pn);
        add("shppict", Kw::ShpPict);
        // Groups whose text is not part of the body. Without an entry here their contents would
        // appear as ordinary text, since an unknown word is ignored unless \* precedes it. The
        // group nonshppict is skipped because it repeats the picture given in shppict.
        for (const char *name : { "stylesheet", "info", "header", "headerl", "headerr", "headerf", "footer",
                 "footerl", "footerr", "footerf", "footnote", "annotation", "fldinst", "xe", "tc", "txe",
                 "rxe", "objdata", "objclass", "objname", "pntxtb", "pntxta", "nonshppict", "listtable",
                 "listoverridetable", "revtbl", "rsidtbl", "generator", "themedata", "colorschememapping",
                 "latentstyles", "datastore", "filetbl", "private", "template", "userprops", "docvar" })
            add(name, Kw::SkipDest);
        add("ansi", Kw::Ansi);
        add("mac", Kw::Mac);
        add("pc", Kw::Pc);
        add("pca", Kw::Pca);
        add("ansicpg", Kw::AnsiCpg);
        add("deff", Kw::Deff);
        add("uc", Kw::Uc);
        add("u", Kw::U);
        add("bin", Kw::Bin);
        add("par", Kw::Par);
        // A section break is read as a plain paragraph end.
        add("sect", Kw::Par);
        add("line", Kw::Line);
        add("tab", Kw::Tab);
        add("page", Kw::Page);
        add("cell", Kw::Cell);
        add("nestcell", Kw::NestCell);
        add("row", Kw::Row);
        add("nestrow", Kw::NestRow);
        add("emdash", Kw::Char, 0x2014);
        add("endash", Kw::Char, 0x2013);
        add("emspace", Kw::Char, 0x2003);
        add("enspace", Kw::Char, 0x2002);
        add("qmspace", Kw::Char, 0x2005);
        add("bullet", Kw::Char, 0x2022);
        add("lquote", Kw::Char, 0x2018);
        add("rquote", Kw::Char, 0x2019);
        add("ldblquote", Kw::Char, 0x201C);
        add("rdblquote", Kw::Char, 0x201D);
        add("zwj", Kw::Char, 0x200D);
        add("zwnj", Kw::Char, 0x200C);
        add("plain", Kw::Plain);
        add("b", Kw::B);
        add("i", Kw::I);
        for (const char *name :
            { "ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth", "ulthd",
                "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave" })
            add(name, Kw::Ul);
        add("ulnone", Kw::UlNone);
        add("strike", Kw::Strike);
        add("striked", Kw::Strike);
        add("sub", Kw::Sub);
        add("super", Kw::Super);
        add("nosupersub", Kw::NoSuperSub);
        add("up", Kw::Up);
        add("dn", Kw::Dn);
        add("f", Kw::F);
        add("fs", Kw::Fs);
        add("cf", Kw::Cf);
        add("cb", Kw::Cb);
        add("chcbpat", Kw::Cb);
        add("highlight", Kw::Highlight);
        add("v", Kw::V);
        add("pard", Kw::Pard);
        add("ql", Kw::Ql);
        add("qc", Kw::Qc);
        add("qr", Kw::Qr);
        add("qj", Kw::Qj);
        add("li", Kw::Li);
        // Both spellings write the same field, so the later one in the source wins.
        add("lin", Kw::Li);
        add("ri", Kw::Ri);
        add("rin", Kw::Ri);
        add("fi", Kw::Fi);
        add("sb", Kw::Sb);
        add("sa", Kw::Sa);
        add("sl", Kw::Sl);
        add("slmult", Kw::SlMult);
        add("intbl", Kw::InTbl);
        add("ilvl", Kw::Ilvl);
        add("trowd", Kw::Trowd);
        add("cellx", Kw::Cellx);
        add("trgaph", Kw::Trgaph);
        add("trleft", Kw::Trleft);
        for (const char *name : { "clbrdrt", "clbrdrl", "clbrdrb", "clbrdrr", "trbrdrt", "trbrdrl", "trbrdrb",
                 "trbrdrr", "trbrdrh", "trbrdrv" })
            add(name, Kw::BorderSide);
        for (const char *name : { "brdrs", "brdrth", "brdrsh", "brdrdb", "brdrdot", "brdrdash", "brdrhair",
                 "brdrw", "brdrtriple", "brdrinset", "brdroutset" })
            add(name, Kw::BorderStyle);
        add("brdrnone", Kw::BorderNone);
        add("brdrnil", Kw::BorderNone);
        add("clmgf", Kw::Clmgf);
        add("clmrg", Kw::Clmrg);
        add("clvmgf", Kw::Clvmgf);
        add("clvmrg", Kw::Clvmrg);
        add("fcharset", Kw::Fcharset);
        add("red", Kw::Red);
        add("green", Kw::Green);
        add("blue", Kw::Blue);
        add("pngblip", Kw::PngBlip);
        add("jpegblip", Kw::JpegBlip);
        add("dibitmap", Kw::DiBitmap);
        add("wmetafile", Kw::WMetafile);
        for (const char *name : { "emfblip", "macpict", "pmmetafile", "wbitmap" })
            add(name, Kw::OtherPicture);
        add("picwgoal", Kw::PicWGoal);
        add("pichgoal", Kw::PicHGoal);
        add("picscalex", Kw::PicScaleX);
        add("picscaley", Kw::PicScaleY);
        add("pnlvlblt", Kw::PnLvlBlt);
        add("pnlvlbody", Kw::PnLvlBody);
        add("pnlvl", Kw::PnLvl);
        add("pndec", Kw::PnDec);
        add("pnlcltr", Kw::PnLcLtr);
        add("pnucltr", Kw::PnUcLtr);
        add("pnlcrm", Kw::PnLcRm);
        add("pnucrm", Kw::PnUcRm);
        return t;
    }();
    return table;
}

bool isHex(QChar c)
{
    // Compares ranges because QChar::isDigit also accepts digits of other scripts, which hexValue
    // cannot convert.
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Valid only for characters that isHex accepts. Setting bit 0x20 folds the case: 'A' is 0x41,
// becomes 0x61, and 0x61 - 0x61 + 10 = 10.
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    return u <= u'9' ? u - u'0' : (u | 0x20) - u'a' + 10;
}

// Reads one source into one document; run() is meant to be called once. Text passes from m_pending
// (bytes) to m_run (characters of one format) to the cursor. Call flushBytes before anything that
// changes the font or the group, and flushRun before anything that changes where the paragraph
// stands. The source and the document are held by reference and must outlive the parser.
class Parser
{
public:
    // With bytes set, each character of src is one input byte, and those from 0x80 up still need
    // decoding. Otherwise src is Unicode text and only hex escapes carry bytes.
    Parser(const QString &src, bool bytes, QTextDocument &doc)
        : m_src(src)
        , m_bytes(bytes)
        , m_doc(doc)
        , m_cursor(&doc)
    {
        // The bottom entry stands for the space outside all groups and is not popped, so top() has
        // an entry at any time.
        m_stack.append(State());
    }

    void run()
    {
        // Stops at the brace that closes the outermost group; anything after it is ignored.
        while (m_pos < m_src.size() && !m_done) {
            const QChar c = m_src.at(m_pos++);
            switch (c.unicode()) {
            case u'{':
                // Waiting bytes belong to the state before the brace, so they are decoded before
                // the stack changes.
                flushBytes();
                pushGroup();
                break;
            case u'}':
                flushBytes();
                popGroup();
                break;
            case u'\\':
                controlWord();
                break;
            case u'\r':
            case u'\n':
                break;
            default:
                if (m_skip > 0) {
                    --m_skip;
                } else if (m_bytes && c.unicode() >= 0x80 && c.unicode() <= 0xFF) {
                    // A byte may be only part of a character, so it waits until a token of another
                    // kind forces decoding.
                    m_pending.append(char(c.unicode()));
                } else {
                    flushBytes();
                    text(QString(c));
                }
            }
        }
        finish();
    }

private:
    State &top() { return m_stack.last(); }

    // ---- groups --------------------------------------------------------------------------

    void pushGroup()
    {
        m_skip = 0;
        // Groups beyond the limit are only counted. The count keeps the closing braces matched,
        // and word() and text() drop the contents meanwhile.
        if (m_depth >= RtfReader::MaxDepth) {
            ++m_overflow;
            return;
        }
        ++m_depth;
        m_stack.append(m_stack.last());
        // Holds until the first word or text of the group; word() heeds \* only there.
        m_groupStart = true;
    }

    void popGroup()
    {
        m_skip = 0;
        m_star = false;
        if (m_overflow > 0) {
            --m_overflow;
            return;
        }
        if (m_depth == 0)
            return; // more closing braces than opening ones
        // Copied before the pop, because the actions below depend on the closed group's
        // destination but must run in the parent's state.
        const State closed = top();
        const Dest parentDest = m_stack.at(m_stack.size() - 2).dest;
        if (m_depth == 1) {
            // The end of the document: its last paragraph keeps its own properties.
            finishParagraphAtEnd();
            m_done = true;
        }
        m_stack.removeLast();
        --m_depth;
        // Font entries often have groups of their own, so the first branch runs for each of them.
        // For pictures and lists the parent's destination tells the end of the group itself from
        // the end of one nested in it. The list definition goes to the parent because the
        // paragraph it describes comes after the brace.
        if (closed.dest == Dest::FontTable)
            commitFont();
        else if (closed.dest == Dest::Picture && parentDest != Dest::Picture)
            insertPicture();
        else if (closed.dest == Dest::ListDef && parentDest != Dest::ListDef)
            top().para.list = m_listDef;
    }

    // ---- tokens --------------------------------------------------------------------------

    void controlWord()
    {
        if (m_pos >= m_src.size())
            return;
        const QChar c = m_src.at(m_pos);
        // Control words consist of ASCII letters; a backslash before anything else is a symbol of
        // one character.
        if (!c.isLetter() || c.unicode() > 0x7F) {
            ++m_pos;
            controlSymbol(c);
            return;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_src.size() && m_src.at(m_pos).unicode() < 0x80 && m_src.at(m_pos).isLetter())
            ++m_pos;
        // All letters are consumed but only 32 are kept. Every name in the table is shorter, so a
        // cut name cannot match by accident.
        const QString name = m_src.mid(start, std::min<qsizetype>(m_pos - start, 32));
        bool hasParam = false;
        qint64 param = 0;
        bool negative = false;
        // A hyphen belongs to the number only when a digit follows; otherwise it is left in the
        // source as text.
        if (m_pos < m_src.size() && m_src.at(m_pos) == u'-' && m_pos + 1 < m_src.size()
            && m_src.at(m_pos + 1).isDigit()) {
            negative = true;
            ++m_pos;
        }
        while (
            m_pos < m_src.size() && m_src.at(m_pos).unicode() >= u'0' && m_src.at(m_pos).unicode() <= u'9') {
            hasParam = true;
            // Saturates, so that a long string of digits neither overflows here nor leaves the
            // range of int when negated and narrowed below.
            param = std::min<qint64>(param * 10 + (m_src.at(m_pos).unicode() - u'0'), 1'000'000'000);
            ++m_pos;
        }
        // One space after a control word is its delimiter; a second one is text.
        if (m_pos < m_src.size() && m_src.at(m_pos) == u' ')
            ++m_pos;
        // Done before the word takes effect, since \f or \plain may change the code page that
        // applies to the bytes in front of it.
        flushBytes();
        // A whole control word counts as one fallback character. \bin must run all the same, or
        // its raw bytes would be parsed as RTF.
        if (m_skip > 0 && name != QLatin1String("bin")) {
            --m_skip;
            return;
        }
        word(name, hasParam, int(negative ? -param : param));
    }

    void controlSymbol(QChar c)
    {
        if (c == u'\'' || c == u'`') {
            // A byte in the code page; "\`hh" is the same escape after the stored-text rule.
            int value = 0;
            int digits = 0;
            while (digits < 2 && m_pos < m_src.size() && isHex(m_src.at(m_pos))) {
                value = value * 16 + hexValue(m_src.at(m_pos++));
                ++digits;
            }
            // The digits are already consumed, so a skipped escape counts as one fallback
            // character and leaves nothing behind.
            if (m_skip > 0) {
                --m_skip;
                return;
            }
            // Nothing is flushed here, so the bytes of successive escapes are decoded together: in
            // code page 932, \'82\'a0 is the single character U+3042.
            if (digits > 0)
                m_pending.append(char(value));
            m_groupStart = false;
            return;
        }
        flushBytes();
        if (c == u'*') {
            // Only remembered; the word that follows decides what it means.
            m_star = true;
            return;
        }
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        m_groupStart = false;
        switch (c.unicode()) {
        case u'\\':
        case u'{':
        case u'}':
            text(QString(c));
            break;
        case u'~':
            text(QString(QChar(0x00A0)));
            break;
        case u'-':
            text(QString(QChar(0x00AD)));
            break;
        case u'_':
            text(QString(QChar(0x2011)));
            break;
        // A backslash before a line break is another way to write \par. With CR LF the CR makes
        // the paragraph and run() drops the LF, so only one results.
        case u'\r':
        case u'\n':
            word(QStringLiteral("par"), false, 0);
            break;
        default:
            break;
        }
    }

    void word(const QString &name, bool hasParam, int param)
    {
        // Both flags concern this word alone. They are cleared before any return, or they would
        // apply to a later word.
        const bool star = m_star;
        const bool groupStart = m_groupStart;
        m_star = false;
        m_groupStart = false;
        State &s = top();
        const auto found = keywords().constFind(name);
        // Inside skipped groups only \bin still counts: its data must be stepped over, or braces
        // in it would upset the nesting.
        if (s.dest == Dest::Skip || m_overflow > 0) {
            if (found != keywords().cend() && found->kw == Kw::Bin)
                binary(param, false);
            return;
        }
        // An unknown word without \* is ignored while the text of its group is kept.
        if (found == keywords().cend()) {
            if (star && groupStart)
                s.dest = Dest::Skip; // an ignorable destination this reader does not know
            return;
        }
        const Kw kw = found->kw;
        // \b and \b1 switch on, \b0 switches off.
        const int on = !hasParam || param != 0;
        // Destinations.
        switch (kw) {
        case Kw::FontTable:
            // Destinations are entered from body text only, so a stray word inside a picture or a
            // font entry cannot redirect what is being gathered.
            if (s.dest == Dest::Text)
                s.dest = Dest::FontTable;
            return;
        case Kw::ColorTable:
            if (s.dest == Dest::Text)
                s.dest = Dest::ColorTable;
            return;
        case Kw::Pict:
            if (s.dest == Dest::Text) {
                s.dest = Dest::Picture;
                m_picture = Picture();
            }
            return;
        case Kw::PnText:
        case Kw::ListText:
            if (s.dest == Dest::Text) {
                flushRun();
                s.dest = Dest::ListText;
                // The marker is kept aside and not written to the body. The list draws its own,
                // and listOf uses this text only to guess the style.
                m_listText.clear();
                m_hasListText = true;
            } else {
                s.dest = Dest::Skip;
            }
            return;
        case Kw::Pn:
            if (s.dest == Dest::Text) {
                s.dest = Dest::ListDef;
                m_listDef = ListDef();
            } else if (s.dest != Dest::ListDef) {
                s.dest = Dest::Skip;
            }
            return;
        case Kw::ShpPict:
            // This group only wraps \pict, which sets the destination itself. Returning here
            // matters because the word normally follows \*, and the check further down would skip
            // the picture.
            return;
        case Kw::SkipDest:
            s.dest = Dest::Skip;
            return;
        case Kw::Bin:
            binary(param, s.dest == Dest::Picture);
            return;
        case Kw::U:
            unicode(param);
            return;
        case Kw::Uc:
            s.uc = std::clamp(param, 0, MaxUcSkip);
            return;
        default:
            break;
        }
        // Words that are known but name no destination get here; behind \* at the start of a group
        // they make it ignorable like an unknown one.
        if (star && groupStart) {
            s.dest = Dest::Skip;
            return;
        }
        switch (s.dest) {
        case Dest::FontTable:
            fontTableWord(kw, param);
            return;
        case Dest::ColorTable:
            if (kw == Kw::Red)
                m_red = std::clamp(param, 0, 255);
            else if (kw == Kw::Green)
                m_green = std::clamp(param, 0, 255);
            else if (kw == Kw::Blue)
                m_blue = std::clamp(param, 0, 255);
            else
                return;
            // Tells an explicit black, with all three parts 0, from an empty entry.
            m_colourGiven = true;
            return;
        case Dest::Picture:
            pictureWord(kw, param);
            return;
        case Dest::ListDef:
            listWord(kw, param);
            return;
        case Dest::ListText:
            // A symbol such as \bullet may be the whole marker, and listOf needs its first
            // character.
            if (kw == Kw::Char)
                m_listText.append(QChar(found->ch));
            return;
        case Dest::Skip:
            return;
        case Dest::Text:
            break;
        }
        textWord(kw, found->ch, hasParam, param, on);
    }

    // Acts on words in body text. Character words change only the state, as text() ends the run by
    // itself once the formatting differs. Words that decide between table and body flush the run
    // first.
    void textWord(Kw kw, char16_t ch, bool hasParam, int param, bool on)
    {
        State &s = top();
        CharState &c = s.chr;
        ParaState &p = s.para;
        switch (kw) {
        case Kw::Ansi:
            m_codePage = 1252;
            break;
        case Kw::Mac:
            m_codePage = 10000;
            break;
        case Kw::Pc:
            m_codePage = 437;
            break;
        case Kw::Pca:
            m_codePage = 850;
            break;
        case Kw::AnsiCpg:
            m_codePage = param;
            break;
        case Kw::Deff:
            m_defaultFont = param;
            break;
        case Kw::Par:
            endParagraph();
            // The new block is only requested. ensureBlock inserts it when more content comes, so
            // a \par at the end leaves no empty paragraph, and a table can take the block's place.
            m_needBlock = true;
            break;
        case Kw::Line:
            text(QString(QChar::LineSeparator));
            break;
        case Kw::Tab:
            text(QStringLiteral("\t"));
            break;
        case Kw::Char:
            text(QString(QChar(ch)));
            break;
        case Kw::Page:
            pageBreak();
            break;
        case Kw::Cell:
            endCell();
            break;
        case Kw::NestCell:
        case Kw::NestRow:
            // Tables inside a cell are read as paragraphs of the cell.
            endParagraph();
            m_needBlock = true;
            break;
        case Kw::Row:
            endRow();
            break;
        case Kw::Plain:
            // Goes back to the document's default font and 12 points, not to the formatting of the
            // enclosing group.
            c = CharState();
            break;
        case Kw::B:
            c.bold = on;
            break;
        case Kw::I:
            c.italic = on;
            break;
        case Kw::Ul:
            c.underline = on;
            break;
        case Kw::UlNone:
            c.underline = false;
            break;
        case Kw::Strike:
            c.strike = on;
            break;
        case Kw::Sub:
            c.valign = on ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal;
            break;
        case Kw::Super:
            c.valign = on ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal;
            break;
        case Kw::NoSuperSub:
            c.valign = QTextCharFormat::AlignNormal;
            break;
        case Kw::Up:
            // Any raise becomes superscript; the distance itself is not kept.
            c.valign
                = !hasParam || param > 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal;
            break;
        case Kw::Dn:
            c.valign
                = !hasParam || param > 0 ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal;
            break;
        case Kw::F:
            c.font = std::max(param, 0);
            break;
        case Kw::Fs:
            // \fs24 is 12 pt. A size of 0 is stored as it is, and charFormat then sets no size.
            c.halfPoints = hasParam ? std::clamp(param, 0, 3276) : 24;
            break;
        case Kw::Cf:
            c.foreground = std::max(param, 0);
            break;
        case Kw::Cb:
        case Kw::Highlight:
            c.background = std::max(param, 0);
            break;
        case Kw::V:
            c.hidden = on;
            break;
        case Kw::Pard:
            // The waiting run must be written under the old properties, because ensureBlock looks
            // at inTable to choose between table and body.
            flushRun();
            p = ParaState();
            break;
        case Kw::Ql:
            p.align = Qt::AlignLeft;
            break;
        case Kw::Qc:
            p.align = Qt::AlignHCenter;
            break;
        case Kw::Qr:
            p.align = Qt::AlignRight;
            break;
        case Kw::Qj:
            p.align = Qt::AlignJustify;
            break;
        case Kw::Li:
            p.left = std::clamp(param, -MaxTwips, MaxTwips);
            break;
        case Kw::Ri:
            p.right = std::clamp(param, -MaxTwips, MaxTwips);
            break;
        case Kw::Fi:
            p.first = std::clamp(param, -MaxTwips, MaxTwips);
            break;
        case Kw::Sb:
            p.before = std::clamp(param, 0, MaxTwips);
            break;
        case Kw::Sa:
            p.after = std::clamp(param, 0, MaxTwips);
            break;
        case Kw::Sl:
            p.lineSpacing = std::clamp(param, -MaxTwips, MaxTwips);
            break;
        case Kw::SlMult:
            p.lineMultiple = on;
            break;
        case Kw::InTbl:
            flushRun();
            p.inTable = on;
            break;
        case Kw::Ilvl:
            // Shifted by one so that 0 can mean that no level was given: \ilvl0 becomes level 1.
            p.listLevel = std::clamp(param, 0, MaxListLevel - 1) + 1;
            break;
        case Kw::Trowd:
            m_rowDef = RowDef();
            break;
        case Kw::Cellx:
            // Cells beyond the limit are dropped, but pending is still reset below so that their
            // flags do not pass to the next cell.
            if (m_rowDef.cells.size() < RtfReader::MaxColumns) {
                m_rowDef.pending.right = std::clamp(param, 0, MaxTwips);
                m_rowDef.cells.append(m_rowDef.pending);
            }
            m_rowDef.pending = RowDef::Cell();
            break;
        case Kw::Trgaph:
            m_rowDef.gap = std::clamp(param, 0, 1440);
            break;
        case Kw::Trleft:
            m_rowDef.left = std::clamp(param, -MaxTwips, MaxTwips);
            break;
        case Kw::BorderSide:
            m_rowDef.borderSide = true;
            break;
        case Kw::BorderStyle:
            if (m_rowDef.borderSide)
                m_rowDef.border = true;
            break;
        case Kw::BorderNone:
            m_rowDef.borderSide = false;
            break;
        case Kw::Clmgf:
            m_rowDef.pending.mergeFirst = true;
            break;
        case Kw::Clmrg:
            m_rowDef.pending.merged = true;
            break;
        case Kw::Clvmgf:
            m_rowDef.pending.vMergeFirst = true;
            break;
        case Kw::Clvmrg:
            m_rowDef.pending.vMerged = true;
            break;
        default:
            break;
        }
    }

    void fontTableWord(Kw kw, int param)
    {
        // \f opens the next entry, so the one gathered so far is stored first and its character
        // set forgotten.
        if (kw == Kw::F) {
            commitFont();
            m_fontNumber = param;
            m_fontCodePage = 0;
        } else if (kw == Kw::Fcharset) {
            m_fontCodePage = codePageOfCharset(param);
        }
    }

    void pictureWord(Kw kw, int param)
    {
        Picture &p = m_picture;
        switch (kw) {
        case Kw::PngBlip:
            p.kind = PictureKind::Png;
            break;
        case Kw::JpegBlip:
            p.kind = PictureKind::Jpeg;
            break;
        case Kw::DiBitmap:
            p.kind = PictureKind::Dib;
            break;
        case Kw::WMetafile:
            p.kind = PictureKind::Metafile;
            break;
        case Kw::OtherPicture:
            p.kind = PictureKind::Other;
            break;
        case Kw::PicWGoal:
            p.goalWidth = std::clamp(param, 0, MaxTwips);
            break;
        case Kw::PicHGoal:
            p.goalHeight = std::clamp(param, 0, MaxTwips);
            break;
        case Kw::PicScaleX:
            p.scaleX = std::clamp(param, 1, 1000);
            break;
        case Kw::PicScaleY:
            p.scaleY = std::clamp(param, 1, 1000);
            break;
        default:
            break;
        }
    }

    // Collects the style and level of a \pn group. The general words must not undo a specific
    // style, whatever order they come in.
    void listWord(Kw kw, int param)
    {
        ListDef &l = m_listDef;
        switch (kw) {
        case Kw::PnLvlBlt:
            l.style = QTextListFormat::ListDisc;
            break;
        case Kw::PnLvlBody:
            // Decimal is a fallback: a letter or roman style given earlier stays, and only no
            // style or a disc is replaced.
            if (l.style == 0 || l.style == QTextListFormat::ListDisc)
                l.style = QTextListFormat::ListDecimal;
            break;
        case Kw::PnLvl:
            l.level = std::clamp(param, 1, MaxListLevel);
            if (l.style == 0)
                l.style = QTextListFormat::ListDecimal;
            break;
        case Kw::PnDec:
            l.style = QTextListFormat::ListDecimal;
            break;
        case Kw::PnLcLtr:
            l.style = QTextListFormat::ListLowerAlpha;
            break;
        case Kw::PnUcLtr:
            l.style = QTextListFormat::ListUpperAlpha;
            break;
        case Kw::PnLcRm:
            l.style = QTextListFormat::ListLowerRoman;
            break;
        case Kw::PnUcRm:
            l.style = QTextListFormat::ListUpperRoman;
            break;
        default:
            break;
        }
    }

    void unicode(int param)
    {
        if (param < -32768 || param > 65535)
            return;
        text(QString(QChar(char16_t(param < 0 ? param + 65536 : param))));
        // Counted down in run(), controlWord and controlSymbol.
        m_skip = top().uc;
    }

    // \binN: N bytes of raw data follow, kept only inside a picture.
    void binary(int count, bool keep)
    {
        // Limiting the count to what is left keeps a negative or oversized one from moving m_pos
        // out of the source. The delimiter space has been consumed already, so m_pos is at the
        // first data byte.
        const qsizetype n = std::clamp<qsizetype>(count, 0, m_src.size() - m_pos);
        if (keep) {
            for (qsizetype i = 0; i < n; ++i)
                m_picture.data.append(char(m_src.at(m_pos + i).unicode() & 0xFF));
        }
        m_pos += n;
    }

    // ---- text ----------------------------------------------------------------------------

    void flushBytes()
    {
        if (m_pending.isEmpty())
            return;
        const QByteArray bytes = std::exchange(m_pending, QByteArray());
        const State &s = top();
        // A name in the font table is written in that font's own character set. Elsewhere the
        // current font's code page goes before the document's.
        int codePage = m_codePage;
        if (s.dest == Dest::FontTable && m_fontCodePage)
            codePage = m_fontCodePage;
        else if (const auto f = m_fonts.constFind(s.chr.font >= 0 ? s.chr.font : m_defaultFont);
                 f != m_fonts.cend() && f->codePage)
            codePage = f->codePage;
        text(decode(bytes, codePage));
    }

    void text(const QString &t)
    {
        m_groupStart = false;
        if (m_overflow > 0 || m_depth == 0)
            return; // nothing is written outside the document's group
        State &s = top();
        switch (s.dest) {
        case Dest::Text:
            if (s.chr.hidden)
                return;
            // Compares with the state the run began with, so \b followed by \b0 with no text
            // between them does not split the run.
            if (!m_run.isEmpty() && !(m_runState == s.chr))
                flushRun();
            m_runState = s.chr;
            for (const QChar c : t) {
                // Control characters that come in through escapes are dropped. The line separator,
                // U+2028, passes this test and stays in the run.
                if (c.unicode() >= 0x20 || c == u'\t')
                    m_run.append(c);
            }
            return;
        case Dest::FontTable:
            for (const QChar c : t) {
                // A semicolon ends the name; what follows belongs to the next entry.
                if (c == u';')
                    commitFont();
                else
                    m_fontName.append(c);
            }
            return;
        case Dest::ColorTable:
            for (const QChar c : t) {
                if (c == u';') {
                    // Empty entries are stored too, as invalid colours, to keep the numbering: in
                    // ";\red255\green0\blue0;" the red is number 1, as \cf1 expects.
                    m_colours.append(m_colourGiven ? QColor(m_red, m_green, m_blue) : QColor());
                    m_red = m_green = m_blue = 0;
                    m_colourGiven = false;
                }
            }
            return;
        case Dest::Picture:
            for (const QChar c : t) {
                // Other characters, such as spaces, are passed over without losing a half-read
                // pair.
                if (!isHex(c))
                    continue;
                if (m_picture.nibble < 0) {
                    m_picture.nibble = hexValue(c);
                } else {
                    m_picture.data.append(char(m_picture.nibble * 16 + hexValue(c)));
                    m_picture.nibble = -1;
                }
            }
            return;
        case Dest::ListText:
            m_listText.append(t);
            return;
        case Dest::ListDef:
        case Dest::Skip:
            return;
        }
    }

    void commitFont()
    {
        const QString name = m_fontName.trimmed();
        // The first definition of a number wins, and -1 means that no \f is waiting for a name.
        if (m_fontNumber >= 0 && !name.isEmpty() && !m_fonts.contains(m_fontNumber))
            m_fonts.insert(m_fontNumber, { name, m_fontCodePage });
        m_fontName.clear();
        // With an empty name the number and character set are kept, because a group nested in the
        // entry may close before the name has come.
        if (!name.isEmpty()) {
            m_fontNumber = -1;
            m_fontCodePage = 0;
        }
    }

    QTextCharFormat charFormat(const CharState &c) const
    {
        // Starts from an empty format, so nothing carries over from the text already in front of
        // the cursor.
        QTextCharFormat f;
        const auto font = m_fonts.constFind(c.font >= 0 ? c.font : m_defaultFont);
        if (font != m_fonts.cend())
            f.setFontFamilies(QStringList { font->name });
        if (c.halfPoints > 0)
            f.setFontPointSize(c.halfPoints / 2.0);
        f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(c.italic);
        f.setFontUnderline(c.underline);
        f.setFontStrikeOut(c.strike);
        if (c.valign != QTextCharFormat::AlignNormal)
            f.setVerticalAlignment(QTextCharFormat::VerticalAlignment(c.valign));
        // Number 0, numbers past the end of the table and empty entries all leave the colour
        // unset, so the default one shows.
        if (c.foreground > 0 && c.foreground < m_colours.size() && m_colours.at(c.foreground).isValid())
            f.setForeground(m_colours.at(c.foreground));
        if (c.background > 0 && c.background < m_colours.size() && m_colours.at(c.background).isValid())
            f.setBackground(m_colours.at(c.background));
        return f;
    }

    void flushRun()
    {
        if (m_run.isEmpty())
            return;
        // Puts the cursor in the right paragraph or cell first. It goes by the current paragraph
        // state, which is why callers flush before changing that.
        ensureBlock();
        m_cursor.insertText(std::exchange(m_run, QString()), charFormat(m_runState));
        m_paraDirty = true;
    }

    void insertPicture()
    {
        const Picture p = std::exchange(m_picture, Picture());
        QImage image;
        switch (p.kind) {
        case PictureKind::Dib:
            image = imageFromDib(p.data);
            break;
        case PictureKind::Metafile:
            image = imageFromMetafile(p.data);
            break;
        case PictureKind::Png:
        case PictureKind::Jpeg:
        case PictureKind::Other:
        case PictureKind::None:
            // What the data says it is wins over the keyword.
            image = QImage::fromData(p.data);
            break;
        }
        // The picture's group has been popped by now, so top() is the surrounding text; a picture
        // inside hidden text or outside the body is dropped.
        if (image.isNull() || top().dest != Dest::Text || top().chr.hidden)
            return;
        // Earlier text has to go in first. flushRun does nothing when the run is empty, so
        // ensureBlock is called again for a picture that opens a paragraph.
        flushRun();
        ensureBlock();
        // Named after its data, so the same picture used twice shares one resource.
        const QString name = QStringLiteral("rtf-image-")
            + QString::fromLatin1(QCryptographicHash::hash(p.data, QCryptographicHash::Sha1).toHex());
        m_doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
        QTextImageFormat f;
        f.setName(name);
        // A goal of 2880 twips is 192 units, and with a scale of 50 percent the picture is shown
        // 96 wide.
        const double w = p.goalWidth > 0 ? p.goalWidth / TwipsPerUnit : image.width();
        const double h = p.goalHeight > 0 ? p.goalHeight / TwipsPerUnit : image.height();
        f.setWidth(w * p.scaleX / 100.0);
        f.setHeight(h * p.scaleY / 100.0);
        m_cursor.insertImage(f);
        m_paraDirty = true;
    }

    // ---- paragraphs and tables -----------------------------------------------------------

    // Puts the cursor where the next content goes: into or out of a table, into the next cell
    // or row, or into a new paragraph.
    void ensureBlock()
    {
        // The table steps come first because they can clear m_needBlock: a new cell, or the
        // paragraph after a table, already offers an empty block. Only a request still standing
        // after them inserts one.
        const bool inTable = top().para.inTable;
        if (m_table && !inTable)
            leaveTable();
        if (inTable) {
            if (!m_table)
                enterTable();
            else if (m_rowEnded)
                nextRow();
            else if (m_cellEnded)
                moveToCell(m_column);
        }
        if (m_needBlock) {
            m_cursor.insertBlock();
            m_needBlock = false;
            // The break waiting for the next block now belongs to this one; endParagraph puts it
            // into the block's format.
            m_pageBreakHere = std::exchange(m_pageBreakNext, false);
        }
    }

    QTextBlockFormat blockFormat(const ParaState &p, bool listItem) const
    {
        QTextBlockFormat f;
        if (p.align >= 0)
            f.setAlignment(Qt::Alignment(p.align));
        // A list item is indented by its list level, and the paragraph's own indents would add to
        // that.
        if (!listItem) {
            const int left = std::max(p.left, 0);
            if (left)
                f.setLeftMargin(left / TwipsPerUnit);
            // A hanging first line is kept from passing the page margin: left 360 and first -720
            // give max(-720, -360) = -360 twips, or -24 units.
            if (p.first)
                f.setTextIndent(std::max(p.first, -left) / TwipsPerUnit);
        }
        if (p.right > 0)
            f.setRightMargin(p.right / TwipsPerUnit);
        if (p.before)
            f.setTopMargin(p.before / TwipsPerUnit);
        if (p.after)
            f.setBottomMargin(p.after / TwipsPerUnit);
        // As a multiple, 240 is single spacing: \sl360\slmult1 gives 360 * 100 / 240 = 150
        // percent.
        if (p.lineSpacing != 0 && p.lineMultiple)
            f.setLineHeight(std::abs(p.lineSpacing) * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (p.lineSpacing > 0)
            f.setLineHeight(p.lineSpacing / TwipsPerUnit, QTextBlockFormat::MinimumHeight);
        else if (p.lineSpacing < 0)
            f.setLineHeight(-p.lineSpacing / TwipsPerUnit, QTextBlockFormat::FixedHeight);
        if (m_pageBreakHere)
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        return f;
    }

    // The list a paragraph belongs to: from its \pn definition, else guessed from the bullet
    // text written for readers without lists.
    ListDef listOf(const ParaState &p) const
    {
        ListDef l = p.list;
        if (l.style == 0 && m_hasListText) {
            const QString marker = m_listText.trimmed();
            if (marker.isEmpty())
                return l;
            const QChar first = marker.at(0);
            // Judged by the first character alone: "1." is decimal, "a)" a lower-case letter, and
            // a bullet sign falls through to a disc.
            l.style = first.isDigit() ? QTextListFormat::ListDecimal
                : first.isLower()     ? QTextListFormat::ListLowerAlpha
                : first.isUpper()     ? QTextListFormat::ListUpperAlpha
                                      : QTextListFormat::ListDisc;
        }
        // Without a given level the left indent decides, at 720 twips a level and rounded: 1440
        // gives (1440 + 360) / 720 = 2, and no indent gives 0, raised to 1.
        if (l.style != 0 && l.level == 0)
            l.level = p.listLevel > 0 ? p.listLevel : std::clamp((p.left + 360) / 720, 1, MaxListLevel);
        return l;
    }

    void endParagraph()
    {
        flushRun();
        // Needed even when there was no text, so that an empty paragraph gets its block and an
        // empty cell is entered.
        ensureBlock();
        const ParaState &p = top().para;
        const ListDef list = listOf(p);
        m_cursor.setBlockFormat(blockFormat(p, list.style != 0));
        m_pageBreakHere = false;
        if (list.style != 0) {
            QTextList *current = m_lists.value(list.level);
            // An item continues the open list of its level only if the style agrees; otherwise a
            // new list starts, with its own numbering.
            if (current && current->format().style() == QTextListFormat::Style(list.style)) {
                current->add(m_cursor.block());
            } else {
                QTextListFormat f;
                f.setStyle(QTextListFormat::Style(list.style));
                f.setIndent(list.level);
                current = m_cursor.createList(f);
            }
            m_lists.insert(list.level, current);
            // Deeper lists end here, so the next nested items count from the start again, while
            // shallower lists stay open to be continued.
            for (auto it = m_lists.begin(); it != m_lists.end();)
                it = it.key() > list.level ? m_lists.erase(it) : std::next(it);
        } else {
            // A paragraph outside any list closes all of them.
            m_lists.clear();
        }
        m_listText.clear();
        m_hasListText = false;
        m_paraDirty = false;
    }

    void finishParagraphAtEnd()
    {
        flushRun();
        // A marker without text counts as well, or an empty last list item would be lost.
        if (m_paraDirty || m_hasListText)
            endParagraph();
    }

    void pageBreak()
    {
        flushRun();
        // Between paragraphs the break waits for the next block. Inside one, the paragraph ends
        // here and the following block takes the break. In an empty block the block itself takes
        // it, unless it is the first of the document, where there is nothing to break from.
        if (m_needBlock) {
            m_pageBreakNext = true;
        } else if (m_paraDirty) {
            endParagraph();
            m_needBlock = true;
            m_pageBreakNext = true;
        } else if (m_cursor.block().previous().isValid()) {
            m_pageBreakHere = true;
        }
    }

    QTextTableFormat tableFormat() const
    {
        QTextTableFormat f;
        f.setBorder(m_rowDef.border ? 1 : 0);
        f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        f.setBorderCollapse(true);
        f.setCellSpacing(0);
        f.setCellPadding(m_rowDef.gap / TwipsPerUnit);
        QList<QTextLength> widths;
        // Widths are the differences of neighbouring edges: left -108 with edges 2892 and 5892
        // gives 3000 twips, or 200 units, twice. At least one twip is kept, so edges out of order
        // give no negative width.
        int left = m_rowDef.left;
        for (const RowDef::Cell &c : m_rowDef.cells) {
            widths.append(QTextLength(QTextLength::FixedLength, std::max(c.right - left, 1) / TwipsPerUnit));
            left = c.right;
        }
        f.setColumnWidthConstraints(widths);
        return f;
    }

    void enterTable()
    {
        // A table takes the place of the paragraph that would have followed.
        m_needBlock = false;
        m_pageBreakNext = false;
        // The first row's layout sets the format and column widths; later rows can only add
        // columns. The cursor is left in the first cell.
        m_table = m_cursor.insertTable(1, std::max<int>(1, int(m_rowDef.cells.size())), tableFormat());
        m_row = 0;
        m_column = 0;
        m_rowEnded = m_cellEnded = false;
        m_merges.clear();
        m_lists.clear();
    }

    void moveToCell(int column)
    {
        m_cellEnded = false;
        m_lists.clear();
        // A row may hold more cells than its layout announced, so the table grows to fit.
        if (column >= m_table->columns()) {
            if (m_table->columns() < RtfReader::MaxColumns) {
                m_table->appendColumns(column + 1 - m_table->columns());
            } else {
                // Too many cells: the rest of the row goes into its last cell.
                m_column = m_table->columns() - 1;
                m_cursor = m_table->cellAt(m_row, m_column).lastCursorPosition();
                // Each surplus cell starts a paragraph of its own there, so their texts do not run
                // together.
                m_needBlock = true;
                return;
            }
        }
        m_column = column;
        m_cursor = m_table->cellAt(m_row, column).lastCursorPosition();
        // A fresh cell already has an empty block to write into.
        m_needBlock = false;
    }

    void nextRow()
    {
        // Runs only when content for the row arrives, so the last \row leaves no empty row behind.
        m_table->appendRows(1);
        m_row = m_table->rows() - 1;
        m_rowEnded = false;
        const int wanted = std::min<int>(int(m_rowDef.cells.size()), RtfReader::MaxColumns);
        if (wanted > m_table->columns())
            m_table->appendColumns(wanted - m_table->columns());
        moveToCell(0);
    }

    void endCell()
    {
        // \cell implies a table even without \intbl. This must be set before endParagraph, where
        // ensureBlock uses it to enter the table.
        top().para.inTable = true;
        endParagraph();
        ++m_column;
        // Only notes the end; the cursor moves when the next content comes, so the last \cell of a
        // row adds no column.
        m_cellEnded = true;
        m_needBlock = false;
    }

    void endRow()
    {
        flushRun();
        if (!m_table)
            return;
        // Text after the last \cell, or in a row that has none, is closed as a cell of its own.
        if (m_paraDirty && !m_cellEnded && !m_rowEnded)
            endCell();
        // The layout is stored at the end of the row because \trowd may also be repeated after the
        // cells. A second \row in succession changes nothing.
        if (!m_rowEnded)
            m_merges.insert(m_row, m_rowDef.cells);
        m_rowEnded = true;
        m_cellEnded = false;
        m_needBlock = false;
    }

    void leaveTable()
    {
        // Merging waits until the table is complete, since a vertical merge needs rows that are
        // appended later.
        applyMerges();
        QTextCursor after = m_table->lastCursorPosition();
        // The document keeps a block behind every table. It takes the next content, so no new one
        // is requested.
        after.movePosition(QTextCursor::NextBlock);
        m_cursor = after;
        m_table = nullptr;
        m_needBlock = false;
        m_lists.clear();
    }

    void applyMerges()
    {
        // A row may define fewer cells than the table has columns; the missing ones count as cells
        // without flags.
        const auto flags = [this](int row, int column) {
            const QList<RowDef::Cell> cells = m_merges.value(row);
            return column < cells.size() ? cells.at(column) : RowDef::Cell();
        };
        for (int r = 0; r < m_table->rows(); ++r) {
            for (int c = 0; c < m_table->columns(); ++c) {
                const RowDef::Cell cell = flags(r, c);
                // Only the first cell of a merge acts; the continuing cells are reached from it.
                if (cell.merged || cell.vMerged || !(cell.mergeFirst || cell.vMergeFirst))
                    continue;
                // Counts the continuing cells to the right, then those below: a first cell at
                // column 1 followed by two merged ones gives 3 columns.
                int columns = 1;
                while (cell.mergeFirst && c + columns < m_table->columns() && flags(r, c + columns).merged)
                    ++columns;
                int rows = 1;
                while (cell.vMergeFirst && r + rows < m_table->rows() && flags(r + rows, c).vMerged)
                    ++rows;
                // Merging changes spans but not the numbers of rows and columns, so the loop
                // indexes stay valid.
                if (rows > 1 || columns > 1)
                    m_table->mergeCells(r, c, rows, columns);
            }
        }
    }

    void finish()
    {
        flushBytes();
        // Input that breaks off before its last brace still gets its final paragraph formatted.
        if (!m_done)
            finishParagraphAtEnd();
        // A table at the very end of the text has not passed through leaveTable, so its merges are
        // still due.
        if (m_table)
            applyMerges();
    }

    const QString &m_src;
    const bool m_bytes;
    QTextDocument &m_doc;
    QTextCursor m_cursor;
    qsizetype m_pos = 0;
    bool m_done = false;

    QList<State> m_stack;
    // Number of open groups; m_stack holds one entry more.
    int m_depth = 0;
    int m_overflow = 0;
    bool m_star = false;
    bool m_groupStart = false;
    int m_skip = 0;
    QByteArray m_pending;
    int m_codePage = 1252;
    int m_defaultFont = -1;

    QMap<int, Font> m_fonts;
    int m_fontNumber = -1;
    int m_fontCodePage = 0;
    QString m_fontName;
    QList<QColor> m_colours;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colourGiven = false;

    // Body text not yet in the document. m_runState is its formatting, which may already differ
    // from the current one.
    QString m_run;
    CharState m_runState;
    // True while the current block has content whose paragraph format has not been applied.
    bool m_paraDirty = false;
    bool m_needBlock = false;
    // The first flag is a break waiting for a block not yet inserted, the second a break for the
    // block the cursor is in.
    bool m_pageBreakNext = false;
    bool m_pageBreakHere = false;

    Picture m_picture;
    ListDef m_listDef;
    QString m_listText;
    bool m_hasListText = false;
    // The open list of each level. The lists belong to the document.
    QMap<int, QTextList *> m_lists;

    RowDef m_rowDef;
    // Owned by the document; null while the cursor is outside a table.
    QTextTable *m_table = nullptr;
    int m_row = 0;
    // After \cell this is already the next column, while the cursor is still in the old cell.
    int m_column = 0;
    bool m_rowEnded = false;
    bool m_cellEnded = false;
    // Cell layouts by row number, kept until applyMerges reads them.
    QMap<int, QList<RowDef::Cell>> m_merges;
};

} // namespace

void RtfReader::read(const QString &rtf, QTextDocument &doc)
{
    // Whatever the document held before is discarded, even if the source turns out to hold no
    // text.
    doc.clear();
    Parser(rtf, false, doc).run();
}

void RtfReader::read(const QByteArray &rtf, QTextDocument &doc)
{
    doc.clear();
    // Latin-1 maps each byte to the character of the same number, so the parser can take the bytes
    // back unchanged. Real decoding has to wait, as the code page depends on the font. The string
    // must be a local, because the parser keeps a reference to it.
    const QString text = QString::fromLatin1(rtf);
    Parser(text, true, doc).run();
}

bool RtfReader::isRtf(const QString &text)
{
    // White space and a byte order mark may come first. Only the opening is checked, so true does
    // not mean that the rest is well formed.
    qsizetype i = 0;
    while (i < text.size() && (text.at(i).isSpace() || text.at(i) == QChar::ByteOrderMark))
        ++i;
    return QStringView(text).mid(i).startsWith(QLatin1String("{\\rtf"));
}
