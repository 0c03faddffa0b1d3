// Timer: runs TimerEvent every Interval milliseconds while Enabled and Interval
// > 0 (Interval 0 stops it). Writing Interval or enabling restarts the
// count. The Timer handler runs from the event loop.
#pragma once

#include "toolkit/base.h"

#include <QPointer>

class QTimer;

namespace tk {

class Timer {
public:
    Timer();
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    int Interval() const { return interval_; }
    void setInterval(int ms);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool e);
    std::string Tag;

    // The design's Timer event (a member cannot carry the class's name).
    std::function<void()> TimerEvent;

    // True while the Qt timer runs.
    bool running() const;

private:
    void apply();
    int interval_ = 0;
    bool enabled_ = true;
    QTimer* timer_ = nullptr;
};

}  // namespace tk
