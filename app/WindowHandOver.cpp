#include "WindowHandOver.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <algorithm>
#include <utility>

namespace {

// Qt's posting of an event is invisible to ThreadSanitizer, which does not see inside Qt, but
// the functor Qt carries is written on one thread and read on the other. It is built and posted
// under this lock, and takes the lock first when it runs, so the checker sees that hand-over
// too.
std::mutex postingMutex;

} // namespace

WindowHandOver::WindowHandOver(QObject& window, std::vector<TextShower> textShowers)
    : m_window(window), m_textShowers(std::move(textShowers)), m_latestTexts(m_textShowers.size()) {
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
    bool wakeUp = false;
    {
        const std::lock_guard lock(m_mutex);
        LatestText& latest = m_latestTexts.at(kind);
        latest.text.assign(text);
        latest.handedOver = ++m_handOvers;
        // One wake-up at a time: texts handed over before the window thread gets to them are
        // shown together, the newest of each kind.
        wakeUp = !std::exchange(m_wakeUpPosted, true);
    }
    if (OnWindowThread()) {
        ShowPendingTexts();
    } else if (wakeUp) {
        PostToWindowThread(&WindowHandOver::ShowPendingTexts);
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

void WindowHandOver::ShowPendingTexts() {
    struct DueText {
        std::uint64_t handedOver;
        std::size_t kind;
        std::string text;
    };
    std::vector<DueText> due;
    {
        const std::lock_guard lock(m_mutex);
        m_wakeUpPosted = false;
        for (std::size_t kind = 0; kind < m_latestTexts.size(); ++kind) {
            LatestText& latest = m_latestTexts[kind];
            if (latest.handedOver != 0) {
                due.push_back({std::exchange(latest.handedOver, 0), kind, std::move(latest.text)});
            }
        }
    }
    // Shown outside the lock, so that the worker never waits while the window draws, and in
    // the order they were handed over.
    std::ranges::sort(due, {}, &DueText::handedOver);
    for (const DueText& text : due) {
        m_textShowers[text.kind](text.text);
    }
}
