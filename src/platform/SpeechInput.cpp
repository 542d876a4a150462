/*
 * Hands out speech contexts and plays the recogniser behind them without a speech engine.
 * Switching a loaded grammar on enters its context in the list the one shared recogniser keeps; a
 * phrase typed in the panel or passed to say() then leaves as the Recognition signal of the latest
 * context still alive in that list. A grammar must load its topic before it is switched on.
 */
#include "SpeechInput.h"

#include "RadError.h"
#include "Settings.h"

#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

class SimulatedGrammar : public SpeechGrammar
{
public:
    SimulatedGrammar(SpeechContext *context)
        : SpeechGrammar(context)
        , m_context(context)
    {
    }
    ~SimulatedGrammar() override
    {
        if (m_active)
            SimulatedRecognizer::shared().setActive(m_context, false);
    }

    void DictationLoad() override { m_loaded = true; }
    void DictationSetState(bool active) override
    {
        // Only switching on needs the topic; switching off passes without it. The throw comes
        // before any change, so a refused start leaves the grammar and the recogniser's list as
        // they were.
        if (active && !m_loaded)
            throw RadError(QStringLiteral("The dictation topic is not loaded."));
        m_active = active;
        SimulatedRecognizer::shared().setActive(m_context, active);
    }

private:
    SpeechContext *m_context;
    bool m_loaded = false;
    bool m_active = false;
};

namespace {

class SimulatedContext : public SpeechContext
{
public:
    // The id is not used. The context becomes the grammar's QObject parent and so deletes it when
    // it goes itself.
    SpeechGrammar *CreateGrammar(int) override { return new SimulatedGrammar(this); }
    void showInputPanel(QWidget *owner) override { SimulatedRecognizer::shared().showPanel(owner); }
};

SpeechInput::ContextFactory &factory()
{
    static SpeechInput::ContextFactory f;
    return f;
}

} // namespace

namespace SpeechInput {

// A factory that is set wins, and the settings are then not read. Otherwise "Simulated" in any
// case is accepted, and every other value, "none" included, ends in the throw.
std::unique_ptr<SpeechContext> createSharedContext()
{
    if (factory())
        return factory()();
    const QString kind = Settings::GetSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("SPEECH"),
        QStringLiteral("Recognizer"), QStringLiteral("simulated"));
    if (kind.compare(QLatin1String("simulated"), Qt::CaseInsensitive) == 0)
        return SimulatedRecognizer::shared().createContext();
    throw RadError(QStringLiteral("No speech recognizer is installed on this workstation."));
}

// An empty function brings back the choice by settings, since createSharedContext() tests the
// factory before calling it.
void setContextFactory(ContextFactory f)
{
    factory() = std::move(f);
}

} // namespace SpeechInput

SimulatedRecognizer &SimulatedRecognizer::shared()
{
    static SimulatedRecognizer recognizer;
    return recognizer;
}

std::unique_ptr<SpeechContext> SimulatedRecognizer::createContext()
{
    return std::make_unique<SimulatedContext>();
}

void SimulatedRecognizer::setActive(SpeechContext *context, bool active)
{
    // Removing first keeps one entry per context and moves a context switched on again to the end:
    // with A and B listed, switching A on gives B, A.
    m_active.removeAll(QPointer<SpeechContext>(context));
    if (active)
        m_active.append(context);
}

bool SimulatedRecognizer::dictating() const
{
    for (const auto &c : m_active) {
        if (c)
            return true;
    }
    return false;
}

bool SimulatedRecognizer::say(const QString &phrase)
{
    for (auto it = m_active.crbegin(); it != m_active.crend(); ++it) {
        if (*it) {
            // The slots may switch dictation on or off and so change m_active, so the loop returns
            // without touching its iterator again.
            emit(*it)->Recognition(phrase);
            return true;
        }
    }
    return false;
}

void SimulatedRecognizer::showPanel(QWidget *owner)
{
    auto *panel = new QDialog(owner, Qt::Tool);
    panel->setObjectName(QStringLiteral("frmSimulatedSpeech"));
    panel->setWindowTitle(QStringLiteral("Speech recognizer (simulated)"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    auto *phrase = new QLineEdit(panel);
    phrase->setObjectName(QStringLiteral("txtSimulatedPhrase"));
    auto *speak = new QPushButton(QStringLiteral("&Say"), panel);
    speak->setObjectName(QStringLiteral("cmdSay"));
    connect(speak, &QPushButton::clicked, panel, [phrase] {
        // The phrase stays in the field when no context is dictating, so it can be said again once
        // one is.
        if (!phrase->text().trimmed().isEmpty()
            && SimulatedRecognizer::shared().say(phrase->text().trimmed()))
            phrase->clear();
    });
    connect(phrase, &QLineEdit::returnPressed, speak, &QPushButton::click);
    auto *form = new QFormLayout(panel);
    form->addRow(QStringLiteral("Phrase"), phrase);
    form->addRow(speak);
    panel->show();
}
