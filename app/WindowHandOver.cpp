#include "WindowHandOver.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <utility>

WindowHandOver::WindowHandOver(QObject& window) : m_window(window) {}

bool WindowHandOver::OnWindowThread() const {
    return QThread::currentThread() == m_window.thread();
}

void WindowHandOver::Call(const std::function<void()>& work) {
    if (OnWindowThread()) {
        work();
        return;
    }
    std::unique_lock lock(m_mutex);
    m_pendingCall = &work;
    m_callFinished = false;
    lock.unlock();
    QMetaObject::invokeMethod(
        &m_window, [this] { RunPendingCall(); }, Qt::QueuedConnection);
    lock.lock();
    m_callDone.wait(lock, [this] { return m_callFinished; });
}

void WindowHandOver::RunPendingCall() {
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
