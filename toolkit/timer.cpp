/*
 * Wraps a repeating QTimer: each change of interval or enabled state goes through apply(), which
 * restarts the count or stops it, and each timeout hands TimerEvent to Fire.
 */
#include "toolkit/timer.h"

#include <QTimer>

namespace tk {

Timer::Timer() : timer_(new QTimer) {
    EnsureApplication();
    timer_->setSingleShot(false);
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] { Fire(TimerEvent); });
}

Timer::~Timer() { delete timer_; }

void Timer::apply() {
    if (enabled_ && interval_ > 0) {
        timer_->start(interval_);
    } else {
        timer_->stop();
    }
}

void Timer::setInterval(int ms) {
    interval_ = ms < 0 ? 0 : ms;
    apply();
}

void Timer::setEnabled(bool e) {
    enabled_ = e;
    apply();
}

bool Timer::running() const { return timer_->isActive(); }

}  // namespace tk
