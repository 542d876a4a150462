/*
 * Asks for a request and hands its number to a modal film window as the Requestnum property. An
 * empty pick ends either launcher before a window opens.
 */
#include "FilmLaunchers.h"

#include "Pickers.h"
#include "Ui.h"
#include "Windows.h"

namespace FilmLaunchers {

void UpdateFilmsUsed(Kind kind, QWidget *parent)
{
    const QString request = ModFunc::PickRequest();
    if (request.isEmpty())
        return;
    const Windows::Properties handOver { { QStringLiteral("Requestnum"), request } };
    // Any kind but Adjustment opens the inventory, without the question below.
    if (kind != Adjustment) {
        Windows::showModal(QStringLiteral("frmFilmInventory"), handOver, parent);
        return;
    }
    const bool used = Ui::MsgBox(QStringLiteral("Adjust Films Used?"), Ui::YesNo | Ui::Question | 256,
                          QStringLiteral("FilmsUsed/Waste Update"))
        == Ui::Yes;
    // Any answer other than Yes leads to the waste entry, so this question offers no way to back
    // out.
    Windows::showModal(
        used ? QStringLiteral("frmFilmsUsedEntry") : QStringLiteral("frmFilmsWasteEntry"), handOver, parent);
}

void BorrowFilms(QWidget *parent)
{
    const QString request = ModFunc::PickRequest();
    if (!request.isEmpty())
        Windows::showModal(
            QStringLiteral("frmBorrow"), { { QStringLiteral("Requestnum"), request } }, parent);
}

} // namespace FilmLaunchers
