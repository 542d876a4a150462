/*
 * Shows desktop characters as small frameless windows that act out requests one after another.
 * Agent reads a character from a JSON file, keeps it under its lower-cased id and passes on its
 * double clicks. The character's request methods only add to a queue; a single-shot timer then
 * calls playNext, which performs one action and waits for its duration before the next. runQueue
 * performs whatever is queued at once, without the waits. Both end a running speech before each
 * new action, and both fall back to the first idle animation once the queue is empty and IdleOn
 * has been performed.
 */
#include "Agent.h"

#include "RadError.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
// 1 << 20 is 1,048,576 bytes; a file of exactly that size is still read.
constexpr qint64 kMaxCharacterFileBytes = 1 << 20;

// A value that is not an array gives an empty list, and entries that are not strings or are blank
// are dropped.
QStringList textsOf(const QJsonValue &value)
{
    QStringList texts;
    for (const QJsonValue &v : value.toArray()) {
        const QString t = v.toString().trimmed();
        if (!t.isEmpty())
            texts.append(t);
    }
    return texts;
}

// Gives back the list's own spelling, so " wave " finds "Wave"; the first match wins, and no match
// gives an empty text.
QString matching(const QStringList &names, const QString &name)
{
    for (const QString &n : names) {
        if (n.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return n;
    }
    return {};
}
} // namespace

QString AgentAction::toString() const
{
    switch (kind) {
    case Show:
        return QStringLiteral("Show");
    case Hide:
        return QStringLiteral("Hide");
    case MoveTo:
        return QStringLiteral("MoveTo %1,%2").arg(position.x()).arg(position.y());
    case Play:
        return QStringLiteral("Play ") + text;
    case Speak:
        return QStringLiteral("Speak ") + text;
    case IdleOn:
        return QStringLiteral("IdleOn");
    case BalloonVisible:
        return on ? QStringLiteral("BalloonVisible True") : QStringLiteral("BalloonVisible False");
    }
    return {};
}

AgentCharacter::AgentCharacter(QString characterId, AgentCharacterData data)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_id(std::move(characterId))
    , m_data(std::move(data))
    , m_balloon(new QLabel(this))
    , m_body(new QLabel(this))
{
    setObjectName(m_id);
    setWindowTitle(m_data.caption);
    // The character must not take the keyboard away from the window the user types in.
    setAttribute(Qt::WA_ShowWithoutActivating);

    m_balloon->setObjectName(QStringLiteral("balloon"));
    m_balloon->setWordWrap(true);
    m_balloon->setMaximumWidth(220);
    m_balloon->setStyleSheet(QStringLiteral(
        "background:#ffffe1; color:black; border:1px solid black; border-radius:8px; padding:6px;"));
    m_balloon->hide();

    // Dark text goes on light bodies and white on dark ones. The fallback colour 70, 90, 160 has a
    // lightness of (160 + 70) / 2 = 115, so its text is white.
    const QColor text = m_data.colour.lightness() > 140 ? Qt::black : Qt::white;
    m_body->setObjectName(QStringLiteral("body"));
    m_body->setAlignment(Qt::AlignCenter);
    m_body->setMinimumSize(120, 80);
    m_body->setStyleSheet(QStringLiteral("background:%1; color:%2; border-radius:12px; padding:8px;")
                              .arg(m_data.colour.name(), text.name()));
    // An empty name shows the caption alone. This has to come after m_body is created, as the text
    // is written there.
    showAnimation({});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_balloon);
    layout->addWidget(m_body);

    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &AgentCharacter::playNext);
}

void AgentCharacter::Show()
{
    enqueue({ AgentAction::Show });
}
void AgentCharacter::Hide()
{
    enqueue({ AgentAction::Hide });
}
void AgentCharacter::MoveTo(int x, int y)
{
    enqueue({ AgentAction::MoveTo, {}, QPoint(x, y) });
}
void AgentCharacter::Play(const QString &animation)
{
    enqueue({ AgentAction::Play, animation });
}
void AgentCharacter::Speak(const QString &text)
{
    enqueue({ AgentAction::Speak, text });
}
void AgentCharacter::IdleOn()
{
    enqueue({ AgentAction::IdleOn });
}
void AgentCharacter::setBalloonVisible(bool visible)
{
    enqueue({ AgentAction::BalloonVisible, {}, {}, visible });
}

// Requests still waiting are lost, an IdleOn among them, but an idle state already switched on,
// the position and the window's visibility stay. With the timer stopped, the next request starts
// it afresh.
void AgentCharacter::Stop()
{
    m_timer.stop();
    m_queue.clear();
    finishCurrent();
    showAnimation({});
}

void AgentCharacter::runQueue()
{
    m_timer.stop();
    while (!m_queue.isEmpty()) {
        finishCurrent();
        perform(m_queue.takeFirst());
    }
    // A speech performed last is still open here, because finishCurrent runs only before an
    // action, so its balloon stays and the idle animation is held back. With no idle animations,
    // value(0) is empty and the caption alone is shown.
    if (m_idle && !m_speaking)
        showAnimation(m_data.idleAnimations.value(0));
}

QString AgentCharacter::balloonText() const
{
    return m_balloon->text();
}

bool AgentCharacter::balloonShown() const
{
    // isHidden gives the balloon's own state; isVisible would also be false whenever the
    // character's window is not on screen.
    return !m_balloon->isHidden();
}

int AgentCharacter::durationMs(const AgentAction &action)
{
    switch (action.kind) {
    case AgentAction::Play:
        return 1500;
    case AgentAction::Speak:
        // 70 ms a character, but at least two seconds: 20 characters would come to 1400 and get
        // 2000, while 50 get 3500.
        return qMax(2000, 70 * int(action.text.size()));
    default:
        return 0;
    }
}

void AgentCharacter::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    emit doubleClicked(m_id);
}

void AgentCharacter::enqueue(AgentAction action)
{
    m_queue.append(std::move(action));
    // A delay of 0 fires on the next pass of the event loop, so requests made in a row are all
    // queued before the first is performed. A timer already running is left alone, or the current
    // action would be cut short.
    if (!m_timer.isActive())
        m_timer.start(0);
}

void AgentCharacter::playNext()
{
    finishCurrent();
    if (m_queue.isEmpty()) {
        if (m_idle)
            showAnimation(m_data.idleAnimations.value(0));
        return;
    }
    const AgentAction action = m_queue.takeFirst();
    perform(action);
    // Started even for actions that take no time, since the timer is what brings playNext back,
    // including the last time, when it finds the queue empty and goes idle.
    m_timer.start(durationMs(action));
}

// A speech ends with its balloon closing, as soon as the next request starts or the time is up.
void AgentCharacter::finishCurrent()
{
    if (m_speaking) {
        m_speaking = false;
        m_balloon->hide();
        adjustSize();
    }
}

void AgentCharacter::perform(const AgentAction &action)
{
    switch (action.kind) {
    case AgentAction::Show:
        show();
        raise();
        break;
    case AgentAction::Hide:
        // Closed separately so that a balloon opened by BalloonVisible does not come back with the
        // next Show; finishCurrent closes only a speech's balloon.
        m_balloon->hide();
        hide();
        break;
    case AgentAction::MoveTo:
        move(action.position);
        break;
    case AgentAction::Play:
        showAnimation(action.text);
        break;
    case AgentAction::Speak:
        m_balloon->setText(action.text);
        // The lowest bit of the style decides whether the words are seen. Without it the speech
        // still takes its full time.
        m_balloon->setVisible(m_balloonStyle & 1);
        m_speaking = true;
        break;
    case AgentAction::IdleOn:
        // Only a flag: the idle animation starts when the queue has run out.
        m_idle = true;
        break;
    case AgentAction::BalloonVisible:
        m_balloon->setVisible(action.on);
        break;
    }
    // The balloon and the body's text change the space needed, so the window is fitted again after
    // each action.
    adjustSize();
}

// An animation the character does not have leaves it as it is.
void AgentCharacter::showAnimation(const QString &animation)
{
    const QString known = matching(m_data.animations + m_data.idleAnimations, animation);
    if (!animation.isEmpty() && known.isEmpty())
        return;
    m_animation = known;
    m_body->setText(known.isEmpty()
            ? m_data.caption
            : m_data.caption + QStringLiteral("\n\u2014 ") + known + QStringLiteral(" \u2014"));
}

Agent::Agent(QObject *parent)
    : QObject(parent)
{
}

Agent::~Agent() = default;

AgentCharacter *Agent::load(const QString &characterId, const QString &filePath)
{
    // Reading comes first and may throw RadError; nothing has been stored by then, so a character
    // already loaded under this id remains.
    auto character = std::make_unique<AgentCharacter>(characterId, readCharacterFile(filePath));
    connect(character.get(), &AgentCharacter::doubleClicked, this, &Agent::doubleClicked);
    AgentCharacter *loaded = character.get();
    // Loading an id again, in whatever case, destroys the earlier character, and pointers to it
    // must no longer be used. Agent owns the window; the caller gets a plain pointer.
    m_characters[characterId.toLower()] = std::move(character);
    return loaded;
}

AgentCharacter *Agent::character(const QString &characterId) const
{
    const auto it = m_characters.find(characterId.toLower());
    return it == m_characters.end() ? nullptr : it->second.get();
}

AgentCharacterData Agent::readCharacterFile(const QString &filePath)
{
    const QString shown = QDir::toNativeSeparators(filePath);
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw RadError(QStringLiteral("Cannot open the agent character file %1.").arg(shown));
    // Checked before readAll, so that an oversized file is not taken into memory.
    if (file.size() > kMaxCharacterFileBytes)
        throw RadError(QStringLiteral("The agent character file %1 is too large.").arg(shown));

    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    const QJsonObject o = doc.object();
    AgentCharacterData data;
    data.name = o.value(QStringLiteral("name")).toString().trimmed();
    // A document that failed to parse or is not an object gives an empty object above, so reading
    // the name before this test does no harm.
    if (error.error != QJsonParseError::NoError || !doc.isObject() || data.name.isEmpty())
        throw RadError(QStringLiteral("The agent character file %1 is not a character.").arg(shown));

    // The name stands in when the caption is missing or not a string; a caption given as an empty
    // text stays empty.
    data.caption = o.value(QStringLiteral("caption")).toString(data.name).trimmed();
    data.colour = QColor(o.value(QStringLiteral("colour")).toString());
    if (!data.colour.isValid())
        data.colour = QColor(70, 90, 160);
    data.animations = textsOf(o.value(QStringLiteral("animations")));
    data.idleAnimations = textsOf(o.value(QStringLiteral("idle")));
    return data;
}
