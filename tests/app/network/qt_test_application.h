#pragma once

// What the Qt-based network tests share: the application object their sockets and timers need,
// made before the first test and destroyed after the last, and a loop that serves events until
// what a test awaits has happened.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>
#include <string>

namespace tavrilo::network::fixtures {

class QtApplication : public ::testing::Environment {
public:
    explicit QtApplication(std::string name) : name_(std::move(name)) {}
    void SetUp() override {
        argv_[0] = name_.data();
        application_ = std::make_unique<QCoreApplication>(argc_, argv_);
    }
    void TearDown() override { application_.reset(); }

private:
    std::string name_;
    // QCoreApplication keeps references to these for its lifetime.
    int argc_ = 1;
    char* argv_[2] = {nullptr, nullptr};
    std::unique_ptr<QCoreApplication> application_;
};

// Registers the application for a test program named `name`; call once at namespace scope.
inline ::testing::Environment* addQtApplication(std::string name) {
    return ::testing::AddGlobalTestEnvironment(new QtApplication(std::move(name)));
}

// Serves events until done() holds or the time runs out; returns done().
template <class Done> bool processEventsUntil(Done done, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

} // namespace tavrilo::network::fixtures
