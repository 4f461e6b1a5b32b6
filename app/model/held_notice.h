// A warning that reads a noisy condition, such as the frame time against its budget: it shows only
// after the condition has held for a while and stays for a while after the condition ends, so it
// does not blink on and off (and move what is below it) while a figure hovers at its limit.
#pragma once

#include <QString>

#include <chrono>
#include <optional>

namespace tavrilo {

class HeldNotice {
public:
    using Clock = std::chrono::steady_clock;

    HeldNotice(Clock::duration showAfter, Clock::duration holdFor)
        : showAfter_(showAfter), holdFor_(holdFor) {}

    // What to show at `now`, given whether the condition holds and its text then (a null text for
    // nothing). While it holds and shows, the text follows; once it ends, the last text stays.
    QString update(bool holds, const QString& text, Clock::time_point now) {
        if (holds) {
            endedAt_.reset();
            if (!holdsSince_) holdsSince_ = now;
            if (!shown_.isNull() || now - *holdsSince_ >= showAfter_) shown_ = text;
            return shown_;
        }
        holdsSince_.reset();
        if (shown_.isNull()) return {};
        if (!endedAt_) endedAt_ = now;
        if (now - *endedAt_ >= holdFor_) {
            shown_ = QString();
            endedAt_.reset();
        }
        return shown_;
    }

private:
    Clock::duration showAfter_;
    Clock::duration holdFor_;
    std::optional<Clock::time_point> holdsSince_;
    std::optional<Clock::time_point> endedAt_;
    QString shown_;
};

} // namespace tavrilo
