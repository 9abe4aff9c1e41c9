#include "WindowHandOver.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

// How often at most the window shows a caption or progress text while the worker hands them
// over: more often than anyone reads them, and rarely enough that the window thread takes no
// noticeable share of the processor from the worker and the servers it waits for.
constexpr std::chrono::milliseconds kTextPace(20);

// Qt's posting of an event is invisible to ThreadSanitizer, which does not see inside Qt, but
// the functor Qt carries is written on one thread and read on the other. It is built and posted
// under this lock, and takes the lock first when it runs, so the checker sees that hand-over
// too.
std::mutex postingMutex;

} // namespace

WindowHandOver::WindowHandOver(QObject& window, std::vector<TextShower> textShowers)
    : m_window(window), m_textShowers(std::move(textShowers)), m_latestTexts(m_textShowers.size()) {
    m_pace.setSingleShot(true);
    m_pace.setInterval(kTextPace);
    QObject::connect(&m_pace, &QTimer::timeout, &m_window, [this] { OnPace(); });
}

bool WindowHandOver::OnWindowThread() const {
    return QThread::currentThread() == m_window.thread();
}

void WindowHandOver::Call(const std::function<void()>& work) {
    if (OnWindowThread()) {
        ShowPendingTexts();
        work();
        return;
    }
    std::unique_lock lock(m_mutex);
    m_pendingCall = &work;
    m_callFinished = false;
    lock.unlock();
    PostToWindowThread(&WindowHandOver::RunPendingCall);
    lock.lock();
    m_callDone.wait(lock, [this] { return m_callFinished; });
}

void WindowHandOver::ShowLatest(std::size_t kind, const std::string& text) {
    const bool onWindowThread = OnWindowThread();
    bool wakeUp = false;
    {
        const std::lock_guard lock(m_mutex);
        LatestText& latest = m_latestTexts.at(kind);
        latest.text.assign(text);
        latest.handedOver = ++m_handOvers;
        // The window is woken only when it would not look anyway; texts handed over before it
        // looks are shown together, the newest of each kind.
        wakeUp = !onWindowThread && !std::exchange(m_windowLooks, true);
    }
    if (onWindowThread) {
        ShowPendingTexts();
    } else if (wakeUp) {
        PostToWindowThread(&WindowHandOver::StartPacing);
    }
}

void WindowHandOver::PostToWindowThread(void (WindowHandOver::*work)()) {
    const std::lock_guard posting(postingMutex);
    QMetaObject::invokeMethod(
        &m_window,
        [this, work] {
            { const std::lock_guard posted(postingMutex); }
            (this->*work)();
        },
        Qt::QueuedConnection);
}

void WindowHandOver::RunPendingCall() {
    // What the worker handed over before the call is shown before it: a caption never arrives
    // after the message box or the end of the run that followed it.
    ShowPendingTexts();
    const std::function<void()>* work = nullptr;
    {
        const std::lock_guard lock(m_mutex);
        work = std::exchange(m_pendingCall, nullptr);
    }
    if (work != nullptr) {
        (*work)();
    }
    {
        const std::lock_guard lock(m_mutex);
        m_callFinished = true;
    }
    m_callDone.notify_one();
}

void WindowHandOver::StartPacing() {
    ShowPendingTexts();
    m_pace.start();
}

void WindowHandOver::OnPace() {
    if (ShowPendingTexts(true)) {
        m_pace.start();
    }
}

bool WindowHandOver::ShowPendingTexts(bool endPacingIfNone) {
    struct DueText {
        std::uint64_t handedOver;
        std::size_t kind;
        std::string text;
    };
    std::vector<DueText> due;
    {
        const std::lock_guard lock(m_mutex);
        for (std::size_t kind = 0; kind < m_latestTexts.size(); ++kind) {
            LatestText& latest = m_latestTexts[kind];
            if (latest.handedOver != 0) {
                due.push_back({std::exchange(latest.handedOver, 0), kind, std::move(latest.text)});
            }
        }
        // Decided under the lock: a text handed over after this look wakes the window again.
        if (due.empty() && endPacingIfNone) {
            m_windowLooks = false;
        }
    }
    // Shown outside the lock, so that the worker never waits while the window draws, and in
    // the order they were handed over.
    std::ranges::sort(due, {}, &DueText::handedOver);
    for (const DueText& text : due) {
        m_textShowers[text.kind](text.text);
    }
    return !due.empty();
}
