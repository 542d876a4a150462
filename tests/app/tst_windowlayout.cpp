#include "WindowFixture.h"

#include "AppWindows.h"
#include "RoadFixture.h"
#include "WholeOnScreen.h"
#include "WindowGallery.h"

#include "Clock.h"
#include "Components.h"
#include "DemoRoads.h"
#include "Globals.h"
#include "LoginDialog.h"
#include "PatientChecks.h"
#include "ReadableValues.h"
#include "RowsModel.h"
#include "SqlConnection.h"
#include "UserRights.h"
#include "ViewerOptions.h"
#include "frmAccess.h"
#include "frmBackLog.h"
#include "frmColorScheme.h"
#include "frmDeletePassword.h"
#include "frmFingerPrintScan.h"
#include "frmHelp.h"
#include "frmListPrevPatients.h"
#include "frmMain.h"
#include "frmPrevious.h"
#include "frmProgSettings.h"
#include "frmReceivableEntry.h"
#include "frmReceivableSearch.h"
#include "frmRegFingerPrint.h"
#include "frmRequestFile.h"
#include "frmRequestMaster.h"
#include "frmResultsFile.h"
#include "frmSetup.h"
#include "frmStandBy.h"
#include "frmUserLogs.h"
#include "frmUserRights.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextLayout>
#include <QTreeView>
#include <QTreeWidget>

using namespace RoadFixture;
using namespace WindowFixture;

namespace {

// The smallest screen the program is used on, less the window's title bar.
const QSize SmallScreen(1366, 768 - 30);

// Windows are measured at the offscreen font and at a desktop font of 12 points, a third larger,
// as many desktops (and the screen the program is walked on) draw it.
constexpr int LargeFontPoints = 12;

// The application's font for one measure, put back afterwards.
class ApplicationFont
{
public:
    explicit ApplicationFont(bool large)
        : m_was(QApplication::font())
    {
        if (!large)
            return;
        QFont font = m_was;
        font.setPointSize(LargeFontPoints);
        QApplication::setFont(font);
    }
    ~ApplicationFont() { QApplication::setFont(m_was); }
    ApplicationFont(const ApplicationFont &) = delete;
    ApplicationFont &operator=(const ApplicationFont &) = delete;

private:
    QFont m_was;
};

// Adds the row at each font: "name" and "name at 12 pt", with the font column last.
template <typename Fill> void atEachFont(const QString &name, Fill fill)
{
    for (const bool large : { false, true }) {
        const QString row = large ? QStringLiteral("%1 at %2 pt").arg(name).arg(LargeFontPoints) : name;
        fill(QTest::newRow(qPrintable(row))) << large;
    }
}

bool isControl(const QWidget *w)
{
    return qobject_cast<const QLabel *>(w) || qobject_cast<const QAbstractButton *>(w)
        || qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractItemView *>(w)
        || qobject_cast<const QGroupBox *>(w) || qobject_cast<const QComboBox *>(w)
        || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QTextEdit *>(w)
        || qobject_cast<const QPlainTextEdit *>(w);
}

// Controls that make up another control (a view's headers, a box's button) are not checked.
bool insideCompound(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(p) || qobject_cast<const QAbstractSpinBox *>(p)
            || qobject_cast<const QComboBox *>(p))
            return true;
    }
    return false;
}

// A panel that stands over its window by design: painted whole and kept outside the window's
// layout, it opens over the controls beneath it (the out-patient window's supplies, the fee
// window's manual payment).
bool floatsOver(const QWidget *w)
{
    const QLayout *layout = w->parentWidget() ? w->parentWidget()->layout() : nullptr;
    return w->autoFillBackground() && layout && layout->indexOf(const_cast<QWidget *>(w)) < 0;
}

QString plain(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

// A heading that reads as a database column ("SchedDate", "IDNum") rather than as words.
bool valueFits(const QLineEdit *box)
{
    // The box's frame and its text margins on either side.
    const int room = box->contentsRect().width() - box->textMargins().left() - box->textMargins().right()
        - 2 * box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) - 4;
    return box->fontMetrics().horizontalAdvance(box->text()) <= room;
}

int rowHeight(QAbstractItemView *view)
{
    if (auto *table = qobject_cast<QTableView *>(view))
        return table->verticalHeader()->defaultSectionSize();
    if (view->model()->rowCount() > 0)
        return view->sizeHintForRow(0);
    return 0;
}

// The first value (a date, a number, a code, a name) of the column that its cells cut, empty when
// none.
QString cutValue(QAbstractItemView *list, int column)
{
    const QAbstractItemModel *model = list->model();
    const int width = Ui::headingsOf(list)->sectionSize(column);
    for (int r = 0; r < qMin(model->rowCount(), 100); ++r) {
        const QModelIndex index = model->index(r, column);
        if (Ui::readableWidth(list, index) > width)
            return index.data().toString();
    }
    return {};
}

// The heading of the first column beyond a list's right edge while the list scrolls sideways and
// could still grow to show more, its window within the screen, as Ui::keepColumnsInSight grows one;
// empty when none. A list whose columns need more than the screen holds scrolls sideways once it
// takes what the screen leaves, each column still whole.
QString hiddenBeyondEdge(QWidget *w)
{
    auto *view = qobject_cast<QAbstractItemView *>(w);
    QHeaderView *header = view ? Ui::headingsOf(view) : nullptr;
    if (!header || !view->model())
        return {};
    const int edge = view->viewport()->width();
    const int overflow = header->length() - edge;
    if (overflow <= 0 || view->width() + 1 >= qMin(view->width() + overflow, Ui::widestInSight(view)))
        return {};
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (!header->isSectionHidden(column)
            && header->sectionPosition(column) + header->sectionSize(column) > edge)
            return view->model()->headerData(column, Qt::Horizontal).toString();
    }
    return {};
}

// Whether a part of the list lies beyond the edge of the window or of a frame that holds it, where
// no one sees it. A list in a scrolled area is seen by scrolling.
bool beyondEdge(const QWidget *w)
{
    for (const QWidget *p = w; p && !p->isWindow(); p = p->parentWidget()) {
        const QWidget *parent = p->parentWidget();
        if (qobject_cast<const QAbstractScrollArea *>(parent ? parent->parentWidget() : nullptr))
            return false;
        if (!parent->rect().contains(p->geometry()))
            return true;
    }
    return false;
}

// A text the window keeps from its form, its control never given one of its own ("Label1", the
// number "99999" that stands for a value).
bool fromTheForm(const QString &text)
{
    static const QRegularExpression left(QStringLiteral(
        R"(^((Label|Text|Command|Frame|Check|Option|Combo|List|Picture|Image|RichTextBox|Form)\d+|99999)$)"));
    return left.match(text.trimmed()).hasMatch();
}

// The first date of the text in another form than the program's one (month/day/year with two-digit
// month and day, a time as hh:mm AM/PM); empty when there is none.
QString strayDate(const QString &text)
{
    static const QRegularExpression date(
        QStringLiteral(R"((?<![\d/.-])(\d{4}-\d{1,2}-\d{1,2}([ T]\d{1,2}:\d{2})"
                       R"((:\d{2}(\.\d+)?)?)?|\d{1,2}/\d{1,2}/\d{2,4}( \d{1,2})"
                       R"(:\d{2}(:\d{2})?( ?[AaPp][Mm])?)?)(?![\d/-]))"));
    static const QRegularExpression oneForm(QStringLiteral(R"(^\d{2}/\d{2}/\d{4}( \d{2}:\d{2} [AP]M)?$)"));
    for (auto it = date.globalMatch(text); it.hasNext();) {
        const QString found = it.next().captured(1).trimmed();
        if (!oneForm.match(found).hasMatch())
            return found;
    }
    return {};
}

// The text a control shows, as its user reads it.
QString shownText(const QWidget *w)
{
    if (auto *label = qobject_cast<const QLabel *>(w))
        return Qt::mightBeRichText(label->text())
            ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
            : label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(w))
        return plain(button->text());
    if (auto *group = qobject_cast<const QGroupBox *>(w))
        return plain(group->title());
    if (auto *box = qobject_cast<const QLineEdit *>(w))
        return box->echoMode() == QLineEdit::Normal ? box->text() : QString();
    if (auto *combo = qobject_cast<const QComboBox *>(w))
        return combo->currentText();
    if (auto *date = qobject_cast<const QDateTimeEdit *>(w))
        return date->text();
    if (auto *edit = qobject_cast<const QTextEdit *>(w))
        return edit->toPlainText();
    if (auto *edit = qobject_cast<const QPlainTextEdit *>(w))
        return edit->toPlainText();
    return {};
}

// The discharge notice list and the clearance window show a notice's times in the workstation's
// general date and time form (3/4/2024 2:20:00 PM) by design, not in the lists' one form: a date in
// that form is no fault there.
const QStringList GeneralDateWindows { QStringLiteral("frmDischargeNotice"),
    QStringLiteral("frmClearPatient") };

bool inGeneralDateForm(const QString &fault)
{
    static const QRegularExpression general(
        QStringLiteral(R"(a date in another form: \d{1,2}/\d{1,2}/\d{4}( \d{1,2}:\d{2}:\d{2} [AP]M)?$)"));
    return general.match(fault).hasMatch();
}

// The first date of a list's shown columns in another form than the program's one.
QString strayDateIn(const QAbstractItemView *view)
{
    const QAbstractItemModel *model = view->model();
    const auto *table = qobject_cast<const QTableView *>(view);
    const auto *tree = qobject_cast<const QTreeView *>(view);
    for (int r = 0; r < qMin(model->rowCount(), 100); ++r) {
        for (int c = 0; c < model->columnCount(); ++c) {
            if ((table && table->isColumnHidden(c)) || (tree && tree->isColumnHidden(c)))
                continue;
            if (const QString found = strayDate(model->index(r, c).data().toString()); !found.isEmpty())
                return found;
        }
    }
    return {};
}

// A date or a time as the database stores it ("1947-08-09", "1988-01-19 00:00:00", "14:05:00")
// rather than in the program's form; empty when the text holds none. A time of the 12-hour clock
// ("02:05:00 PM", as a time box shows it) is in a form people read.
QString engineDate(const QString &text)
{
    static const QRegularExpression stored(
        QStringLiteral(R"((?<![\d/])(\d{4}-\d{2}-\d{2}([ T]\d{2}:\d{2}(:\d{2}(\.\d+)?)?)?)"
                       R"(|\d{2}:\d{2}:\d{2}(?!\d| ?[AaPp][Mm]))(?!\d))"));
    return stored.match(text).captured(1);
}

// The text a list's cell shows: its value as the list's item delegate draws it.
QString shownCell(const QAbstractItemView *view, const QModelIndex &index)
{
    const QVariant value = index.data();
    if (const auto *d = qobject_cast<const QStyledItemDelegate *>(view->itemDelegateForIndex(index)))
        return d->displayText(value, view->locale());
    return value.toString();
}

// Each control of the window, and each shown column of its lists, that shows a date or a time as
// the database stores it. A free text people typed is theirs to write as they like.
QStringList engineDates(QWidget *window)
{
    QStringList found;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || w->isWindow() || !isControl(w) || insideCompound(w)
            || qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w))
            continue;
        const QString name
            = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        if (const QString date = engineDate(shownText(w)); !date.isEmpty())
            found << name + QStringLiteral(" shows ") + date;
        const auto *view = qobject_cast<const QAbstractItemView *>(w);
        const QAbstractItemModel *model = view ? view->model() : nullptr;
        const auto *table = qobject_cast<const QTableView *>(view);
        const auto *tree = qobject_cast<const QTreeView *>(view);
        for (int c = 0; model && c < model->columnCount(); ++c) {
            if ((table && table->isColumnHidden(c)) || (tree && tree->isColumnHidden(c)))
                continue;
            for (int r = 0; r < qMin(model->rowCount(), 100); ++r) {
                if (const QString date = engineDate(shownCell(view, model->index(r, c))); !date.isEmpty()) {
                    found << QStringLiteral("%1 column %2 lists %3")
                                 .arg(name, model->headerData(c, Qt::Horizontal).toString(), date);
                    break;
                }
            }
        }
    }
    return found;
}

// Clicks the first row of each list the window shows, as its user picks a line, so that what the
// window shows of the chosen line (a details panel, the boxes a pick list fills) shows too.
void clickFirstRows(QWidget *window)
{
    QList<QPointer<QAbstractItemView>> lists;
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        if (view->isVisibleTo(window) && !insideCompound(view) && view->model()
            && view->model()->rowCount() > 0)
            lists << view;
    }
    for (const QPointer<QAbstractItemView> &view : std::as_const(lists)) {
        if (!view || !window->isVisible())
            return;
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            const QRect cell = view->visualRect(view->model()->index(0, c));
            if (!cell.isEmpty() && view->viewport()->rect().contains(cell.center())) {
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
                QCoreApplication::processEvents();
                break;
            }
        }
    }
}

// The number shown on the same line to the right of the caption, empty when there is none.
QString numberBeside(const QWidget *caption)
{
    const QWidget *nearest = nullptr;
    for (const QWidget *w : caption->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const bool sameLine
            = qAbs(w->geometry().center().y() - caption->geometry().center().y()) < caption->height();
        if (w != caption && w->isVisible() && sameLine && w->x() > caption->x()
            && (!nearest || w->x() < nearest->x()))
            nearest = w;
    }
    const QString text = nearest ? shownText(nearest).trimmed() : QString();
    bool number = false;
    text.toInt(&number);
    return number ? text : QString();
}

// The list a count stands under: the nearest one above it in the part of the window that holds both.
QAbstractItemView *listCounted(const QWidget *caption, QWidget *window)
{
    const int top = caption->mapTo(window, QPoint()).y();
    for (QWidget *area = caption->parentWidget(); area;
         area = area == window ? nullptr : area->parentWidget()) {
        QAbstractItemView *nearest = nullptr;
        int nearestBottom = -1;
        for (QAbstractItemView *view : area->findChildren<QAbstractItemView *>()) {
            const int bottom = view->mapTo(window, QPoint(0, view->height())).y();
            if (view->isVisibleTo(window) && view->model() && !insideCompound(view) && bottom <= top + 2
                && bottom > nearestBottom) {
                nearest = view;
                nearestBottom = bottom;
            }
        }
        if (nearest)
            return nearest;
    }
    return nullptr;
}

// Each "Total Records: N" whose N is not the number of rows of its list.
QStringList countFaults(QWidget *window)
{
    static const QRegularExpression total(QStringLiteral(R"(^Total Records[^:\d]*:\s*(\d*)$)"));
    QStringList found;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        const QRegularExpressionMatch m = total.match(label->text().trimmed());
        if (!label->isVisibleTo(window) || !m.hasMatch())
            continue;
        const QString count = m.captured(1).isEmpty() ? numberBeside(label) : m.captured(1);
        const QAbstractItemView *list = listCounted(label, window);
        if (!list)
            found.append(label->text() + QStringLiteral(" stands under no list"));
        else if (count.toInt() != list->model()->rowCount())
            found.append(QStringLiteral("%1 says %2 records where %3 lists %4")
                             .arg(label->objectName(), count, list->objectName())
                             .arg(list->model()->rowCount()));
    }
    return found;
}

// What a user would trip over in the shown window: controls over each other, captions cut off,
// grids without headings (a narrow marker column needs none), texts left from the form, dates in
// another form than the program's one and a count of records that is not its list's. A backdrop (a
// background picture) lies behind other controls by design.
QStringList faults(QWidget *window, const QStringList &backdrops = {})
{
    QStringList found;
    QList<QWidget *> controls;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->isVisibleTo(window) && !w->isWindow() && isControl(w) && !insideCompound(w)
            && w->objectName() != QLatin1String("focusMarker") && !backdrops.contains(w->objectName()))
            controls.append(w);
    }
    const auto name = [](const QWidget *w) {
        return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                         : w->objectName();
    };
    for (int i = 0; i < controls.size(); ++i) {
        for (int j = i + 1; j < controls.size(); ++j) {
            QWidget *a = controls.at(i);
            QWidget *b = controls.at(j);
            if (a->parentWidget() == b->parentWidget() && !floatsOver(a) && !floatsOver(b)
                && a->geometry().intersects(b->geometry()))
                found.append(name(a) + QStringLiteral(" covers ") + name(b));
        }
    }
    if (fromTheForm(window->windowTitle()))
        found.append(QStringLiteral("the window's title is the form's: ") + window->windowTitle());
    for (QWidget *w : std::as_const(controls)) {
        if (qobject_cast<QAbstractItemView *>(w) && !floatsOver(w) && beyondEdge(w))
            found.append(name(w) + QStringLiteral(" reaches beyond the edge of its window"));
        const QString shown = shownText(w);
        if (fromTheForm(shown))
            found.append(name(w) + QStringLiteral(" shows the form's text ") + shown);
        if (const QString date = strayDate(shown);
            !date.isEmpty() && !qobject_cast<QTextEdit *>(w) && !qobject_cast<QPlainTextEdit *>(w))
            found.append(name(w) + QStringLiteral(" shows a date in another form: ") + date);
        QString text;
        if (auto *label = qobject_cast<QLabel *>(w);
            label && !label->wordWrap() && label->pixmap().isNull() && label->textFormat() != Qt::RichText)
            text = label->buddy() ? plain(label->text()) : label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            text = plain(button->text());
        if (!text.isEmpty() && !Qt::mightBeRichText(text)) {
            const int needed = w->fontMetrics().horizontalAdvance(text);
            const int room = qobject_cast<QLabel *>(w) ? w->contentsRect().width() : w->width();
            if (needed > room || w->height() < w->fontMetrics().height())
                found.append(name(w) + QStringLiteral(" is cut off: ") + text);
        }
        if (auto *box = qobject_cast<QLineEdit *>(w);
            box && !box->text().isEmpty() && box->echoMode() == QLineEdit::Normal && !valueFits(box)) {
            if (Ui::isWholeValue(box->text()))
                found.append(name(w) + QStringLiteral(" value is cut off: ") + box->text());
            else if (box->cursorPosition() != 0 && !box->hasFocus())
                found.append(name(w) + QStringLiteral(" shows the end of its value: ") + box->text());
        }
        if (auto *view = qobject_cast<QAbstractItemView *>(w); view && view->model()) {
            const int row = rowHeight(view);
            if (row > 0 && view->viewport()->height() < Ui::UsefulRows * row)
                found.append(name(w) + QStringLiteral(" shows fewer than %1 rows").arg(Ui::UsefulRows));
            if (const QString date = strayDateIn(view); !date.isEmpty())
                found.append(name(w) + QStringLiteral(" lists a date in another form: ") + date);
        }
        // A list never given its columns shows the heading "1" that Qt numbers it with.
        if (auto *tree = qobject_cast<QTreeWidget *>(w); tree && !tree->isHeaderHidden()
            && tree->columnCount() == 1 && tree->headerItem()->text(0) == QLatin1String("1"))
            found.append(name(w) + QStringLiteral(" is headed \"1\" without columns"));
        if (const QString hidden = hiddenBeyondEdge(w); !hidden.isEmpty())
            found.append(
                name(w) + QStringLiteral(" scrolls sideways with room on the screen, hiding ") + hidden);
        auto *list = qobject_cast<QAbstractItemView *>(w);
        if (auto *header = list ? Ui::headingsOf(list) : nullptr; header && list->model()) {
            auto *grid = qobject_cast<QTableView *>(w);
            if (grid && header->isHidden())
                found.append(name(w) + QStringLiteral(" has no headings"));
            if (list->horizontalScrollBar()->value() != 0)
                found.append(
                    name(w) + QStringLiteral(" opens scrolled sideways, its first columns out of sight"));
            // Each column, in sight or beyond the list's edge, as wide as its heading and its values.
            for (int c = 0; c < list->model()->columnCount(); ++c) {
                if (header->isSectionHidden(c) || header->sectionSize(c) < Ui::MarkerWidth)
                    continue;
                const QString heading = list->model()->headerData(c, Qt::Horizontal).toString();
                if (grid && heading.trimmed().isEmpty())
                    found.append(name(w) + QStringLiteral(" column %1 has no heading").arg(c));
                else if (!header->isHidden() && header->sectionSizeHint(c) > header->sectionSize(c))
                    found.append(name(w) + QStringLiteral(" heading is cut off: ") + heading);
                if (const QString cut = cutValue(list, c); !cut.isEmpty())
                    found.append(name(w) + QStringLiteral(" column %1 cuts the value ").arg(heading) + cut);
            }
        }
    }
    return found + countFaults(window);
}

// The generic pick list as the doctor look-ups open it (the radiologists', the resident doctors'
// of the radiologist search and the sonologists'), every doctor of its kind listed.
const QHash<QString, std::pair<QString, QStringList>> &doctorPickers()
{
    static const QHash<QString, std::pair<QString, QStringList>> pickers {
        { QStringLiteral("frmSearch radiologists"),
            { QStringLiteral("Radiologists"),
                { QStringLiteral("radiology..spRadio_SearchRadiologists"), QStringLiteral("0"),
                    QStringLiteral("##") } } },
        { QStringLiteral("frmSearch residents"),
            { QStringLiteral("Resident Doctors"),
                { QStringLiteral("radiology..spRadio_SearchRadiologists"), QStringLiteral("5"),
                    QStringLiteral("##") } } },
        { QStringLiteral("frmSearch sonologists"),
            { QStringLiteral("Radiologists"),
                { QStringLiteral("radiology..spRadio_SearchSonologists"), QStringLiteral("0"),
                    QStringLiteral("##") } } },
    };
    return pickers;
}

// Result entry where the installation keeps file numbers, which shows the file-number frame in
// its header.
const QString ResultEntryWithFileNumbers = QStringLiteral("frmResultEntry file numbers");

// What a window, or a variant of it, is handed as the program hands it over on the demo day.
Windows::Properties handOverFor(const QString &row, const SqlConnection &c)
{
    if (row == ResultEntryWithFileNumbers)
        return WindowGallery::demoHandOver(QStringLiteral("frmResultEntry"), c);
    const auto picker = doctorPickers().constFind(row);
    if (picker == doctorPickers().cend())
        return WindowGallery::demoHandOver(row, c);
    return { { QStringLiteral("SearchCaption"), picker->first }, { QStringLiteral("Criteria"), QString() },
        { QStringLiteral("Query"), picker->second } };
}

// Every window the program opens by name, with the variants handed another record.
QStringList everyWindow()
{
    QStringList rows = Windows::names() + WindowGallery::demoVariants() + doctorPickers().keys();
    rows.sort();
    return rows;
}

// The owner the windows open over, smaller than they are, shown on the screen.
// The owner stands where the main window does on the small screen, so that a window centred on it
// and widened by its list afterwards would reach past the screen's right edge.
bool showOwner(QWidget &owner)
{
    owner.setGeometry(0, 0, 1110, 690);
    owner.show();
    return QTest::qWaitForWindowExposed(&owner);
}

template <class W> std::unique_ptr<QDialog> loaded(QWidget *owner)
{
    auto w = std::make_unique<W>(owner);
    w->Form_Load();
    return w;
}

} // namespace

class TestWindowLayout : public QObject
{
    Q_OBJECT

public:
    // At the smallest screen the program is used on.
    static void initMain() { WindowGallery::useOffscreenScreen(); }

private slots:
    void initTestCase() { registerProgramWindows(); }
    void init() { Clock::setFixed(QDateTime(QDate(2026, 12, 3), QTime(10, 0))); }
    void cleanup()
    {
        Ui::setModalResponder({});
        Ui::setMsgBoxResponder({});
        Clock::setFixed({});
        G().gCodeSearch.reset();
    }
    void windowsFitAndShowEverything_data();
    void windowsFitAndShowEverything();
    void everyRegisteredWindowFitsAndShowsEverything_data();
    void everyRegisteredWindowFitsAndShowsEverything();
    void everyWindowShowsDatesInTheProgramsForm_data();
    void everyWindowShowsDatesInTheProgramsForm();
    void receivableEntryShowsTheSearchedPatientsDates();
    void panelKeepsGridAndButtons_data();
    void panelKeepsGridAndButtons();
    void headerValuesReadWhole_data();
    void headerValuesReadWhole();
    void previousResultReadsAsAReport_data();
    void previousResultReadsAsAReport();
    void mainWindowFitsAndShowsEverything_data();
    void mainWindowFitsAndShowsEverything();
    void everyWindowOpensWholeOnTheScreen_data();
    void everyWindowOpensWholeOnTheScreen();
    void focusIsMarked();
};

void TestWindowLayout::windowsFitAndShowEverything_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("placesItself");
    QTest::addColumn<bool>("largeFont");
    for (const char *name :
        { "frmUserRights", "frmUserRights searched", "frmUserLogs", "frmUserLogs printing", "frmProgSettings",
            "frmAccess", "frmDeletePassword", "frmFingerPrintScan", "frmColorScheme", "frmStandBy",
            "frmBackLog", "frmSetup", "frmSetup modality picked", "frmListPrevPatients",
            "frmListPrevPatients found", "frmRequestFile", "frmRequestFile listed", "frmRequestMaster",
            "frmResultsFile", "frmHelp", "LoginDialog", "frmRegFingerPrint" }) {
        const QString window = QString::fromLatin1(name);
        atEachFont(window,
            [&](QTestData &row) -> QTestData & { return row << window << (window == u"frmRegFingerPrint"); });
    }
}

// Each window, shown by the program's one modal show over a smaller owner, fits the smallest
// screen, stands centred on its owner and shows every control whole.
void TestWindowLayout::windowsFitAndShowEverything()
{
    QFETCH(QString, window);
    QFETCH(bool, placesItself);
    QFETCH(bool, largeFont);
    const ApplicationFont font(largeFont);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("ADMIN01")));
    QWidget owner;
    QVERIFY(showOwner(owner));

    std::unique_ptr<QDialog> w;
    const QString kind = window.section(QLatin1Char(' '), 0, 0);
    if (kind == u"frmUserRights")
        w = loaded<frmUserRights>(&owner);
    else if (kind == u"frmUserLogs")
        w = loaded<frmUserLogs>(&owner);
    else if (kind == u"frmProgSettings")
        w = loaded<frmProgSettings>(&owner);
    else if (kind == u"frmAccess")
        w = std::make_unique<frmAccess>(&owner);
    else if (kind == u"frmDeletePassword")
        w = loaded<frmDeletePassword>(&owner);
    else if (kind == u"frmFingerPrintScan")
        w = loaded<frmFingerPrintScan>(&owner);
    else if (kind == u"frmRegFingerPrint")
        w = loaded<frmRegFingerPrint>(&owner);
    else if (kind == u"frmColorScheme")
        w = loaded<frmColorScheme>(&owner);
    else if (kind == u"frmStandBy")
        w = loaded<frmStandBy>(&owner);
    else if (kind == u"frmBackLog")
        w = loaded<frmBackLog>(&owner);
    else if (kind == u"frmSetup") {
        auto setup = std::make_unique<frmSetup>(&owner);
        setup->Form_Load();
        w = std::move(setup);
    } else if (kind == u"frmListPrevPatients") {
        auto list = std::make_unique<frmListPrevPatients>(&owner);
        // The department's earlier in-patients, as the in-patient window lists them.
        if (window.endsWith(u"found")) {
            HospitalDb::loadDemoDay(db.open());
            list->Patient_Type = QStringLiteral("I");
        }
        list->Form_Load();
        w = std::move(list);
    } else if (kind == u"frmRequestFile") {
        auto list = std::make_unique<frmRequestFile>(&owner);
        // A patient's requests, as the film windows list them to pick one.
        if (window.endsWith(u"listed")) {
            HospitalDb::loadDemoDay(db.open());
            list->HospNum = QStringLiteral("0000202");
            list->PatientName = QStringLiteral("VILLANUEVA, CARMEN LIM");
        }
        list->Form_Load();
        w = std::move(list);
    } else if (kind == u"frmRequestMaster")
        w = loaded<frmRequestMaster>(&owner);
    else if (kind == u"frmResultsFile")
        w = loaded<frmResultsFile>(&owner);
    else if (kind == u"frmHelp")
        w = std::make_unique<frmHelp>(&owner);
    else if (kind == u"LoginDialog")
        w = std::make_unique<LoginDialog>([](const QString &, const QString &) { return QString(); }, &owner);
    QVERIFY(w);

    QStringList found;
    QSize natural;
    QRect placed;
    QSize shown;
    QSize loaded;
    bool pickListShown = false;
    Ui::setModalResponder([&](QDialog *d) {
        placed = d->geometry();
        natural = d->sizeHint();
        d->show();
        QCoreApplication::processEvents();
        shown = d->size();
        if (window == u"frmUserRights searched") {
            d->findChild<QLineEdit *>(QStringLiteral("txtEmployeeID"))->setText(QString());
            d->findChild<QAbstractButton *>(QStringLiteral("cmdSearch"))->click();
        } else if (window == u"frmSetup modality picked") {
            // Picking a modality shows the department's pages.
            d->findChild<QAbstractButton *>(QStringLiteral("optDepartment1"))->click();
        } else if (window == u"frmUserLogs printing") {
            d->findChild<QAbstractButton *>(QStringLiteral("cmdSearch"))->click();
            d->findChild<QAbstractButton *>(QStringLiteral("cmdPrint"))->click();
        }
        // A window that grows with its list is resized by the platform after its layout asked for
        // it: the user sees it once both are done.
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
        loaded = d->size();
        natural = natural.expandedTo(d->sizeHint());
        pickListShown = d->findChild<QWidget *>(QStringLiteral("fmeUsers"))
            && d->findChild<QWidget *>(QStringLiteral("fmeUsers"))->isVisible();
        keepPicture(d, window);
        found = faults(d);
        return int(QDialog::Rejected);
    });
    Ui::ShowModal(w.get());

    QVERIFY2(natural.width() <= SmallScreen.width() && natural.height() <= SmallScreen.height(),
        qPrintable(QStringLiteral("%1 x %2").arg(natural.width()).arg(natural.height())));
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
    // The pick list shows without growing the window.
    if (window == u"frmUserRights searched") {
        QVERIFY(pickListShown);
        QCOMPARE(loaded, shown);
    }
    const QRect area = owner.screen()->availableGeometry();
    QRect centred(QPoint(), placed.size());
    centred.moveCenter(owner.frameGeometry().center());
    if (!placesItself && area.contains(centred.adjusted(0, -30, 0, 30))) {
        const QPoint offset = placed.center() - owner.frameGeometry().center();
        QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 30,
            qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    }
    QVERIFY2(area.contains(placed),
        qPrintable(QStringLiteral("placed at %1,%2 %3 x %4")
                       .arg(placed.x())
                       .arg(placed.y())
                       .arg(placed.width())
                       .arg(placed.height())));
}

void TestWindowLayout::everyRegisteredWindowFitsAndShowsEverything_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QStringList>("byDesign");
    QTest::addColumn<bool>("largeFont");
    // Blank headings the windows are made with: the marker columns of the exam list, the charge
    // grid (whose line editor stands over its current cell) and its supplies, the request status list and the
    // request pick list, the result tables' caption columns, the format list that shows one
    // column under no heading, the marker and origin columns of result entry's supplies, the film
    // list's marker column, the borrowed exams of a patient, listed under the patient's frame, and
    // the film inventory's used and spoiled columns, headed once a request's counts are read, and
    // the tick column of a slip's exams.
    const QHash<QString, QStringList> byDesign {
        { QStringLiteral("frmExamBuild"), { QStringLiteral("grdTable column 0 has no heading") } },
        { QStringLiteral("frmResultTables"),
            { QStringLiteral("grdTable column 0 has no heading"),
                QStringLiteral("grdTable column 3 has no heading") } },
        { QStringLiteral("frmResultFormat"), { QStringLiteral("grdResultFormat has no headings") } },
        { QStringLiteral("frmBuildFilms"), { QStringLiteral("grdFilms column 0 has no heading") } },
        { QStringLiteral("frmBorrow"), { QStringLiteral("grdExams has no headings") } },
        { QStringLiteral("frmFilmInventory"),
            { QStringLiteral("grdTable column 2 has no heading"),
                QStringLiteral("grdTable column 3 has no heading") } },
        { QStringLiteral("frmRequestStatus"), { QStringLiteral("grdRequest column 0 has no heading") } },
        { QStringLiteral("frmNursingRequest"), { QStringLiteral("grdRequest column 0 has no heading") } },
        { QStringLiteral("frmOutPatient"),
            { QStringLiteral("grdTable column 0 has no heading"), QStringLiteral("grdTable covers txtEntry"),
                QStringLiteral("fraSupplies: grdSupplies column 0 has no heading") } },
        { QStringLiteral("frmAssess"),
            { QStringLiteral("grdTable column 0 has no heading"),
                QStringLiteral("grdTable covers txtEntry") } },
        { QStringLiteral("frmSearchRequest"), { QStringLiteral("grdTable column 0 has no heading") } },
        { QStringLiteral("frmCreditMemo"), { QStringLiteral("grdExams column 0 has no heading") } },
        { QStringLiteral("frmSelectExam"), { QStringLiteral("grdExams column 0 has no heading") } },
        { QStringLiteral("frmReceivableSearch"), { QStringLiteral("grdTable column 0 has no heading") } },
        { QStringLiteral("frmReceivableEntry"), { QStringLiteral("grdTable column 0 has no heading") } },
        { QStringLiteral("frmResultEntry"),
            { QStringLiteral("picSupplies: grdSupplies column 0 has no heading"),
                QStringLiteral("picSupplies: grdSupplies column 8 has no heading") } },
        { QStringLiteral("frmInPatient"),
            { QStringLiteral("grdTable column 0 has no heading"), QStringLiteral("grdTable covers txtEntry"),
                QStringLiteral("fraSupplies: grdSupplies column 0 has no heading") } },
    };
    const QStringList rows = everyWindow() << ResultEntryWithFileNumbers;
    for (const QString &name : rows) {
        const QString window = name.section(QLatin1Char(' '), 0, 0);
        const QStringList expected = byDesign.value(window);
        atEachFont(name, [&](QTestData &row) -> QTestData & { return row << name << expected; });
    }
}

// Every window the program opens by name, opened as the program opens it on the demo day with a
// typical record where it takes one, fits the smallest screen, lies on the screen and shows every
// control whole, also with each part a button opens and after that part closed again. A window
// that needs a hand-over to load says so and is not shown: nothing to look at.
void TestWindowLayout::everyRegisteredWindowFitsAndShowsEverything()
{
    QFETCH(QString, row);
    QFETCH(QStringList, byDesign);
    QFETCH(bool, largeFont);
    const ApplicationFont font(largeFont);
    TestDb db;
    // The demo's day, with its bookings, requests and loans, so that every list shows the rows
    // its user sees.
    QVERIFY(logInOnDemoDay(db));
    const QString window = row.section(QLatin1Char(' '), 0, 0);
    const Windows::Properties handOver = handOverFor(row, db.connection());
    // Today's appointments, as the main window's Appointments button opens the list.
    G().gAppointmentMode = QStringLiteral("SHOW");
    if (row == ResultEntryWithFileNumbers)
        G().gFileNumbersEnabled = true;
    QWidget owner;
    QVERIFY(showOwner(owner));

    QStringList found;
    QSize natural;
    QSize grown;
    bool maximised = false;
    QRect placed;
    const bool shown = WindowGallery::open(window, handOver, &owner, [&](QWidget *d) {
        placed = d->geometry();
        WholeOnScreen::actAsItsUser(d);
        keepPicture(d, row);
        natural = d->sizeHint().expandedTo(d->minimumSize());
        found = faults(d);
        // Each part a button shows, measured while it shows, and the window after it closed again.
        WindowGallery::eachPanel(d, [&](QWidget *part) {
            const QString partName = part->objectName().isEmpty()
                ? QString::fromLatin1(part->metaObject()->className())
                : part->objectName();
            keepPicture(d, window + QLatin1Char(' ') + partName);
            grown = grown.expandedTo(d->size());
            if (!d->rect().contains(QRect(part->mapTo(d, QPoint()), part->size())))
                found << partName + QStringLiteral(" lies outside the window");
            for (const QString &fault : faults(d)) {
                if (!found.contains(fault))
                    found << partName + QStringLiteral(": ") + fault;
            }
        });
        grown = grown.expandedTo(d->size());
        maximised = d->windowState() & Qt::WindowMaximized;
        if (window != u"frmResultEntry")
            return;
        for (const QString &name : WindowGallery::resultEntryPanels()) {
            QWidget *panel = d->findChild<QWidget *>(name);
            QVERIFY2(panel, qPrintable(name));
            panel->show();
            panel->raise();
            QCoreApplication::processEvents();
            keepPicture(d, window + QLatin1Char(' ') + name);
            for (const QString &fault : faults(panel))
                found << name + QStringLiteral(": ") + fault;
            panel->hide();
        }
    });
    if (!shown)
        QSKIP("the window needs a hand-over to load");
    for (const QString &fault : std::as_const(byDesign))
        found.removeOne(fault);
    if (GeneralDateWindows.contains(window))
        found.removeIf(inGeneralDateForm);

    QVERIFY2(natural.width() <= SmallScreen.width() && natural.height() <= SmallScreen.height(),
        qPrintable(QStringLiteral("%1 x %2").arg(natural.width()).arg(natural.height())));
    // The window as placed on the screen under its title bar, and as a part left it; a maximised
    // window is the screen's.
    const QSize room = owner.screen()->availableGeometry().size()
        - QSize(0, owner.style()->pixelMetric(QStyle::PM_TitleBarHeight));
    QVERIFY2(maximised || (grown.width() <= room.width() && grown.height() <= room.height()),
        qPrintable(QStringLiteral("%1 x %2 after its parts").arg(grown.width()).arg(grown.height())));
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
    QVERIFY2(owner.screen()->availableGeometry().contains(placed),
        qPrintable(QStringLiteral("placed at %1,%2 %3 x %4")
                       .arg(placed.x())
                       .arg(placed.y())
                       .arg(placed.width())
                       .arg(placed.height())));
}

void TestWindowLayout::everyWindowShowsDatesInTheProgramsForm_data()
{
    QTest::addColumn<QString>("row");
    for (const QString &name : everyWindow())
        QTest::newRow(qPrintable(name)) << name;
}

// Every window, opened on the demo day with its lists read as its user first reads them, shows
// each date and time in the program's form, also what it shows of the first line of each list
// once that line is clicked: none as the database stores it.
void TestWindowLayout::everyWindowShowsDatesInTheProgramsForm()
{
    QFETCH(QString, row);
    TestDb db;
    QVERIFY(logInOnDemoDay(db));
    G().gAppointmentMode = QStringLiteral("SHOW");
    QWidget owner;
    QVERIFY(showOwner(owner));
    QStringList found;
    const bool shown = WindowGallery::open(
        row.section(QLatin1Char(' '), 0, 0), handOverFor(row, db.connection()), &owner, [&](QWidget *d) {
            WholeOnScreen::actAsItsUser(d);
            found = engineDates(d);
            clickFirstRows(d);
            if (!d->isVisible())
                return;
            for (const QString &date : engineDates(d)) {
                if (!found.contains(date))
                    found << QStringLiteral("with a line clicked, ") + date;
            }
        });
    if (!shown)
        QSKIP("the window needs a hand-over to load");
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
}

// The receivable entry, opened on the billed patient the clerk found with its search, shows the
// patient's birth date in the program's form, as every other window shows a date.
void TestWindowLayout::receivableEntryShowsTheSearchedPatientsDates()
{
    TestDb db;
    QVERIFY(logInOnDemoDay(db));
    db.recordMessages();
    QWidget owner;
    QVERIFY(showOwner(owner));
    QStringList found;
    QString birth;
    Ui::setModalResponder([&](QDialog *d) {
        if (auto *entry = qobject_cast<frmReceivableEntry *>(d)) {
            entry->show();
            entry->Form_Activate();
            QCoreApplication::processEvents();
            birth = entry->text(QStringLiteral("txtBirth"));
            found = engineDates(entry);
        }
        return int(QDialog::Rejected);
    });
    // A billed out-patient visit, whose header is the search's hand-over alone.
    frmReceivableSearch search(&owner);
    search.Form_Load();
    search.show();
    search.findChild<QLineEdit *>(QStringLiteral("txtSearch"))->setText(QStringLiteral("LAZARO"));
    search.LoadList();
    QCOMPARE(search.list()->item(0, 2)->text(), QStringLiteral("O24-0111B"));
    search.OpenReceivableEntry(1);
    QCOMPARE(birth, QStringLiteral("01/19/1988"));
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
}

void TestWindowLayout::panelKeepsGridAndButtons_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("panel");
    // What closes the panel: its own button, or the button that opened it pressed again.
    QTest::addColumn<QString>("closer");
    QTest::addColumn<bool>("largeFont");
    for (const char *name : { "frmOutPatient", "frmInPatient", "frmAssess" }) {
        atEachFont(QStringLiteral("%1 e-mail").arg(QLatin1String(name)), [&](QTestData &row) -> QTestData & {
            return row << QString::fromLatin1(name) << QStringLiteral("cmdEmailDetails")
                       << QStringLiteral("fraEmail") << QStringLiteral("cmdCancelOK");
        });
    }
    for (const char *name : { "frmOutPatient", "frmInPatient" }) {
        atEachFont(
            QStringLiteral("%1 supplies").arg(QLatin1String(name)), [&](QTestData &row) -> QTestData & {
                return row << QString::fromLatin1(name) << QStringLiteral("cmdSupplies")
                           << QStringLiteral("fraSupplies") << QStringLiteral("cmdSupplies");
            });
    }
}

// A panel of a request window (the e-mail details, the supplies) opens over the window: the exam
// grid keeps its rows, and Save, Save and Print and Close stay on the smallest screen while it
// shows and after it closed.
void TestWindowLayout::panelKeepsGridAndButtons()
{
    QFETCH(QString, window);
    QFETCH(QString, button);
    QFETCH(QString, panel);
    QFETCH(QString, closer);
    QFETCH(bool, largeFont);
    const ApplicationFont font(largeFont);
    TestDb db;
    QVERIFY(logInOnDemoDay(db));
    // Where the installation e-mails results, with the in-patient window's own switch for the button.
    G().gEmailResults = true;
    G().gEmailDetailsButton = true;
    QWidget owner;
    QVERIFY(showOwner(owner));

    QStringList found;
    const auto buttonsReachable = [&found](QWidget *d, const QWidget *part, const QString &when) {
        for (const char *name : { "cmdSave", "cmdPrint", "cmdClose" }) {
            const auto *b = d->findChild<QAbstractButton *>(QLatin1String(name));
            const QRect at(b->mapTo(d, QPoint()), b->size());
            if (!b->isVisible() || at.bottom() >= SmallScreen.height()
                || (part->isVisible() && at.intersects(part->geometry())))
                found << QStringLiteral("%1 out of reach %2").arg(QLatin1String(name), when);
        }
    };
    const bool shown = WindowGallery::open(
        window, WindowGallery::demoHandOver(window, db.connection()), &owner, [&](QWidget *d) {
            const QAbstractItemView *grid = d->findChild<QAbstractItemView *>(QStringLiteral("grdTable"));
            auto *opener = d->findChild<QAbstractButton *>(button);
            QWidget *part = d->findChild<QWidget *>(panel);
            const int rows = grid->viewport()->height();
            const QSize size = d->size();
            opener->click();
            QCoreApplication::processEvents();
            keepPicture(d, QStringLiteral("%1 %2").arg(window, panel));
            if (!part->isVisible())
                found << QStringLiteral("the panel did not open");
            // The e-mail panel takes the focus to its first address.
            if (panel == u"fraEmail" && !part->isAncestorOf(QApplication::focusWidget()))
                found << QStringLiteral("the panel did not open with the focus in it");
            if (grid->viewport()->height() != rows)
                found << QStringLiteral("the grid went from %1 to %2 pixels")
                             .arg(rows)
                             .arg(grid->viewport()->height());
            if (!d->rect().contains(part->geometry()))
                found << QStringLiteral("the panel lies outside the window");
            if (d->size() != size)
                found << QStringLiteral("the window grew with the panel");
            buttonsReachable(d, part, QStringLiteral("with the panel"));
            d->findChild<QAbstractButton *>(closer)->click();
            QCoreApplication::processEvents();
            if (part->isVisible() || d->size() != size)
                found << QStringLiteral("the window kept the panel's size");
            buttonsReachable(d, part, QStringLiteral("after the panel"));
        });
    QVERIFY(shown);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
}

void TestWindowLayout::headerValuesReadWhole_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("largeFont");
    const std::pair<const char *, const char *> boxes[] = { { "frmReceivableEntry", "txtTown" },
        { "frmReceivableEntry", "txtDoctor" }, { "frmInPatient", "txtAccountName" },
        { "frmInPatient", "txtTown" }, { "frmOutPatient", "txtAccountName" },
        { "frmResultEntry", "txtRefPhysician" }, { "frmResultEntry", "txtSurgical" } };
    for (const auto &[window, box] : boxes) {
        atEachFont(QStringLiteral("%1 %2").arg(QLatin1String(window), QLatin1String(box)),
            [&](QTestData &row) -> QTestData & {
                return row << QString::fromLatin1(window) << QString::fromLatin1(box);
            });
    }
}

// The header of a record's window shows its longer values whole: a town with its province, an
// account with its company, a doctor's name, a history. Such a value has words, so the general
// measure, which asks it of codes, numbers and dates only, leaves it be.
void TestWindowLayout::headerValuesReadWhole()
{
    QFETCH(QString, window);
    QFETCH(QString, box);
    QFETCH(bool, largeFont);
    const ApplicationFont font(largeFont);
    TestDb db;
    QVERIFY(logInOnDemoDay(db));
    QWidget owner;
    QVERIFY(showOwner(owner));
    QString shown;
    bool fits = false;
    const bool opened = WindowGallery::open(
        window, WindowGallery::demoHandOver(window, db.connection()), &owner, [&](QWidget *d) {
            // A free text the clerk typed wraps onto the lines it needs.
            if (const auto *text = d->findChild<QLabel *>(box)) {
                shown = text->text();
                fits = wrappedTextWhole(text);
                return;
            }
            auto *value = d->findChild<QLineEdit *>(box);
            // As the patient pick fills it for the demo's out-patient visit whose account names a
            // company.
            if (window == u"frmOutPatient" && box == u"txtAccountName")
                value->setText(StoredProcs::SearchAccount(QStringLiteral("O24-0013B")));
            shown = value->text();
            fits = valueFits(value);
        });
    QVERIFY(opened);
    QVERIFY2(!shown.trimmed().isEmpty(), "the window shows no record");
    QVERIFY2(fits, qPrintable(shown));
}

void TestWindowLayout::previousResultReadsAsAReport_data()
{
    QTest::addColumn<bool>("largeFont");
    atEachFont(QStringLiteral("frmPrevious"), [](QTestData &row) -> QTestData & { return row; });
}

// An earlier report opened in Previous Results reads in lines of a reader's length, beside a list
// that keeps the date and the exam a result is picked by in sight.
void TestWindowLayout::previousResultReadsAsAReport()
{
    QFETCH(bool, largeFont);
    const ApplicationFont font(largeFont);
    TestDb db;
    QVERIFY(logInOnDemoDay(db));
    const SqlConnection &c = db.connection();
    const Windows::Properties handOver = WindowGallery::demoHandOver(QStringLiteral("frmPrevious"), c);
    const QString hospNum = handOver.value(QStringLiteral("HospNum")).toString();
    const QVariant request
        = c.scalar(QStringLiteral("SELECT MIN(RequestNum) FROM RADIOLOGY.tbRadiologyRequests "
                                  "WHERE HospNum = ? AND RevenueID = ?"),
            { hospNum, G().gRevenueID });
    QVERIFY(!request.isNull());
    const QString report = QStringLiteral(
        "The lungs are clear. The heart is not enlarged and the mediastinum is not widened. Both "
        "costophrenic angles are sharp. The bony thorax is intact. No pleural effusion is seen. "
        "Impression: a normal chest, unchanged from the study before.");
    c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyResults (RequestNum, RevenueID, RadCode, "
                             "HospNum, Interpretation) VALUES (?, ?, 'D0001', ?, ?)"),
        { request, G().gRevenueID, hospNum, report });
    QWidget owner;
    QVERIFY(showOwner(owner));
    int lines = 0;
    int pickedBy = 0; // the width the date and exam columns take
    int listShows = 0;
    const bool shown = WindowGallery::open(QStringLiteral("frmPrevious"), handOver, &owner, [&](QWidget *d) {
        auto *w = qobject_cast<frmPrevious *>(d);
        QVERIFY(w);
        QCOMPARE(RowsView::model(w->grdList())->rowCount(), 1);
        RowsView::setCurrentRow(w->grdList(), 0);
        w->grdList_DblClick();
        QCoreApplication::processEvents();
        keepPicture(d, QStringLiteral("frmPrevious a report"));
        const QTextBlock block = w->txtInterpretation()->document()->firstBlock();
        QCOMPARE(block.text(), report);
        lines = block.layout()->lineCount();
        const QHeaderView *header = w->grdList()->horizontalHeader();
        pickedBy = header->sectionPosition(1) + header->sectionSize(1);
        listShows = w->grdList()->viewport()->width();
    });
    QVERIFY(shown);
    QVERIFY(lines > 0);
    QVERIFY2(report.size() / lines >= ViewerOptions::ReadingLine * 4 / 5,
        qPrintable(QStringLiteral("%1 characters in %2 lines").arg(report.size()).arg(lines)));
    QVERIFY2(pickedBy <= listShows, qPrintable(QStringLiteral("%1 of %2").arg(pickedBy).arg(listShows)));
}

void TestWindowLayout::mainWindowFitsAndShowsEverything_data()
{
    QTest::addColumn<int>("panel");
    QTest::addColumn<bool>("largeFont");
    const char *const panels[] = { "no panel", "request panel", "maintenance panel" };
    for (int panel = 0; panel < 3; ++panel)
        atEachFont(QLatin1String(panels[panel]), [&](QTestData &row) -> QTestData & { return row << panel; });
}

// The main window, with each of its launcher panels open, fits the smallest screen and shows
// every control whole; the focus is marked on it as on every other window.
void TestWindowLayout::mainWindowFitsAndShowsEverything()
{
    QFETCH(int, panel);
    QFETCH(bool, largeFont);
    const ApplicationFont font(largeFont);
    TestDb db;
    db.recordMessages();
    db.answerLogIn(QStringLiteral("ADMIN01"));
    Ui::markFocus();
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    main.cmdMain_Click(panel);
    QCoreApplication::processEvents();

    const QSize size = main.frameGeometry().size();
    QVERIFY2(size.width() <= SmallScreen.width() && size.height() <= SmallScreen.height(),
        qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    const QStringList found = faults(&main, { QStringLiteral("imgPhoto") });
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));

    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    auto *logOff = main.findChild<QPushButton *>(QStringLiteral("cmdLogOff"));
    logOff->setFocus();
    QTRY_VERIFY(Ui::focusMarker() && Ui::focusMarker()->isVisible());
    QWidget *marker = Ui::focusMarker();
    const QRect markerRect(marker->mapTo(&main, QPoint()), marker->size());
    QVERIFY(markerRect.contains(QRect(logOff->mapTo(&main, QPoint()), logOff->size())));
}

// The control with the focus carries a frame that stands out from the window's background,
// also when the colour scheme paints it dark.
void TestWindowLayout::everyWindowOpensWholeOnTheScreen_data()
{
    WholeOnScreen::addRows(QStringLiteral("1.0"));
}

// Every window the program opens by name, opened over the main window on a typical record of the
// demo day, its lists filled and its modality picked, lies on the smallest screen with its title
// bar, and every button it shows can be reached (at a desktop scale of 1.25: tst_scaledscreen).
void TestWindowLayout::everyWindowOpensWholeOnTheScreen()
{
    QFETCH(QString, window);
    QWidget owner;
    QVERIFY(showOwner(owner));
    const QStringList found = WholeOnScreen::outsideWhenOpened(window, &owner);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
}

void TestWindowLayout::focusIsMarked()
{
    Ui::markFocus();
    QDialog window;
    QPalette dark = window.palette();
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x40));
    window.setPalette(dark);
    auto *first = new QLineEdit(&window);
    first->setGeometry(20, 20, 120, 24);
    auto *second = new QLineEdit(&window);
    second->setGeometry(20, 60, 120, 24);
    window.resize(200, 120);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    second->setFocus();
    QTRY_VERIFY(Ui::focusMarker() && Ui::focusMarker()->isVisible());
    QWidget *marker = Ui::focusMarker();
    QCOMPARE(marker->parentWidget(), &window);
    QVERIFY(marker->geometry().contains(second->geometry()));
    QVERIFY(!marker->geometry().intersects(first->geometry()));
    QImage shot = window.grab().toImage();
    const QColor edge = shot.pixelColor(marker->geometry().topLeft() + QPoint(1, 1));
    QVERIFY2(
        qAbs(qGray(edge.rgb()) - qGray(dark.color(QPalette::Window).rgb())) >= 80, qPrintable(edge.name()));

    first->setFocus();
    QTRY_VERIFY(marker->geometry().contains(first->geometry()));
}

QTEST_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"
