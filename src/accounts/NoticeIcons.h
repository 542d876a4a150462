#pragma once

#include <QIcon>
#include <QString>

// The pictures of a discharge notice's state: "open" (not cleared) and "clear" (cleared).
namespace NoticeIcons {
QIcon icon(const QString &key);
}
