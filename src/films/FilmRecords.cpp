/*
 * Writes film counts, stock lines, spoilage details and releases through stored procedures. The
 * correction saves read the recorded counts first, post the difference to stock where asked, and
 * then store the new counts, all inside one serialised block. saveSpoiled hands its write to
 * saveInventory, passing back the details it has just read so that they survive the update.
 */
#include "FilmRecords.h"

#include "SqlConnection.h"
#include "Vb.h"

namespace FilmRecords {
namespace {

const QString StockLocation = QStringLiteral("165");

// Turns the counts into texts in slot order, since the procedures take them by position.
QStringList countTexts(const FilmCounts::Counts &counts)
{
    QStringList texts;
    for (const qint16 count : counts)
        texts << FilmCounts::text(count);
    return texts;
}

Rows recordedFilms(const SqlConnection &c, const QString &group, const QString &requestNum)
{
    return c.callProc(QStringLiteral("RADIOLOGY..spRadio_LoadRequest_Waste"), { group, requestNum });
}

} // namespace

void postStockDifference(const SqlConnection &c, const StockPosting &p)
{
    for (int slot = 0; slot < p.codes.size() && slot < FilmCounts::Slots; ++slot) {
        // A signed difference: 3 recorded and 5 counted posts "2", 5 recorded and 3 counted posts
        // "-2".
        const int change = p.counted.value(slot) - p.recorded.value(slot);
        if (change == 0)
            continue;
        c.callProc(QStringLiteral("Radiology..sp_Inv_XRFilmStocks"),
            { p.kind, p.request.hospNum, p.request.idNum, p.codes.at(slot),
                Vb::FormatDateTimeText(c.serverNow()), p.kind, p.request.refNum, QString::number(change),
                QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), StockLocation, p.employee });
    }
}

void saveUsed(const SqlConnection &c, const UsedCorrection &u)
{
    c.serialised([&] {
        if (u.postStock) {
            // The recorded counts have to be read before the update below; read after it, they
            // would equal the new ones and no stock line would be posted.
            const Rows recorded = c.callProc(QStringLiteral("Radiology..spRadio_FilmUsed"),
                { u.request.requestNum, u.revenueId, QString(), QString() });
            postStockDifference(c,
                { QStringLiteral("CS"), u.request, u.codes,
                    FilmCounts::fromRow(recorded, QStringLiteral("Film")), u.counted, u.employee });
        }
        c.callProc(QStringLiteral("RADIOLOGY..spRadio_UpdateFilmsUsed"),
            QStringList { u.group, u.request.requestNum } + countTexts(u.counted));
    });
}

void saveSpoiled(const SqlConnection &c, const SpoiledCorrection &s)
{
    c.serialised([&] {
        // Read even when no stock is posted, because the code, cause, location, technologist and
        // date are written back from this row.
        const Rows recorded = recordedFilms(c, s.group, s.request.requestNum);
        if (s.postStock)
            postStockDifference(c,
                { QStringLiteral("CC"), s.request, s.codes,
                    FilmCounts::fromRow(recorded, QStringLiteral("FilmWaste")), s.counted, s.employee });
        const QString done = recorded.first(u"XrayDate");
        // The empty used counts make saveInventory leave the films-used figures alone.
        saveInventory(c,
            { s.group, s.request.requestNum, recorded.first(u"Code"), {}, s.counted,
                recorded.first(u"WastageCause"), s.employee, recorded.first(u"Location"),
                recorded.first(u"RadTechCode"),
                done.isEmpty() ? QString() : Vb::FormatDateTimeText(Vb::ParseIso(done)) });
    });
}

void saveInventory(const SqlConnection &c, const Inventory &i)
{
    c.serialised([&] {
        if (!i.used.isEmpty())
            c.callProc(QStringLiteral("RADIOLOGY..spRadio_UpdateFilmsUsed"),
                QStringList { i.group, i.requestNum } + countTexts(i.used));
        const QStringList spoiled = countTexts(i.spoiled);
        // The procedure takes seven counts, then the details, then the eighth count, so `spoiled`
        // must hold at least eight texts.
        c.callProc(QStringLiteral("RADIOLOGY..spRadio_UpdateFilmsUsed_Waste"),
            QStringList { i.group, i.requestNum, i.code } + spoiled.mid(0, 7)
                + QStringList {
                    i.remarks, i.employee, i.location, i.radTech, i.doneDateTime, spoiled.at(7) });
    });
}

void saveRelease(const SqlConnection &c, const Release &r)
{
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    c.serialised([&] {
        c.callProc(QStringLiteral("RADIOLOGY..spRadio_UpdateFilmsReleased"),
            { r.group, r.requestNum, r.releasedAt, r.radTech, Vb::ToBackQuote(r.receivedBy), flag(r.filmOnly),
                flag(r.resultOnly), flag(r.filmResult) });
    });
}

} // namespace FilmRecords
