/*
 * Draws the 16 by 16 picture of a notice's state in code, so no image file is needed.
 */
#include "NoticeIcons.h"

#include <QPainter>
#include <QPixmap>

namespace NoticeIcons {

QIcon icon(const QString &key)
{
    // Only the exact key "clear" gives the green square with a white tick; every other key, an
    // empty one included, gives the red disc.
    const bool cleared = key == QLatin1String("clear");
    const QColor colour = cleared ? QColor(0x2e, 0x9d, 0x4a) : QColor(0xc6, 0x28, 0x28);
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(), 1.5));
    p.setBrush(colour);
    if (cleared) {
        p.drawRoundedRect(2, 2, 12, 12, 3, 3);
        p.setPen(QPen(Qt::white, 2));
        p.drawPolyline(QPolygonF({ QPointF(4.5, 8), QPointF(7, 10.5), QPointF(11.5, 5) }));
    } else {
        p.drawEllipse(2, 2, 12, 12);
    }
    return QIcon(pixmap);
}

} // namespace NoticeIcons
