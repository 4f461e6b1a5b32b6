/*
 * Checks how queue labels become kernel thread names: threadNameFor drops the leading segment
 * before the first dot in these cases and cuts the result to 15 bytes. nameThisThread renames only
 * its caller, and SerialQueue and WorkerPool name their threads through it.
 */
#include "platform/dispatch/serial_queue.h"
#include "platform/dispatch/thread_name.h"
#include "platform/dispatch/worker_pool.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <semaphore>
#include <string>
#include <thread>

namespace tavrilo::platform {
namespace {

std::string nameOfThisThread() {
    char name[16] = {};
    // Linux thread names hold 15 bytes plus the terminating NUL, hence the 16-byte buffer.
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

TEST(ThreadName, FitsTheKernelsFifteenBytes) {
    struct Case {
        const char* label;
        const char* name;
    };
    // A label with nothing after its dot keeps the dot, and the cut always comes at byte 15, as
    // "video monitor l" shows.
    const Case cases[] = {
        {"Quillet.perception", "perception"},
        {"Quillet.facepoints.eye", "facepoints.eye"},
        {"gpu-tiles", "gpu-tiles"},
        {"video monitor loads", "video monitor l"}, // cut, not refused
        {"Quillet.motionblur.flow.extra", "motionblur.flow"},
        {"Quillet.", "Quillet."}, // nothing after the prefix: the label stays whole
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(threadNameFor(c.label), c.name) << c.label;
}

TEST(ThreadName, NamesTheCallingThreadOnly) {
    const std::string before = nameOfThisThread();
    std::string named;
    // The rename happens on a fresh thread, and the test thread's name is compared before and
    // after to show it was left alone.
    std::thread([&] {
        nameThisThread("Quillet.a-rather-long-label");
        named = nameOfThisThread();
    }).join();
    // After the prefix is dropped, the label is cut to its first 15 bytes.
    EXPECT_EQ(named, "a-rather-long-l");
    EXPECT_EQ(nameOfThisThread(), before);
}

TEST(ThreadName, QueuesAndPoolsNameTheirThreads) {
    SerialQueue queue("Quillet.perception");
    std::string queueThread;
    queue.sync([&] { queueThread = nameOfThisThread(); });
    EXPECT_EQ(queueThread, "perception");

    // A pool of one thread, whose name is checked once its job signals done.
    WorkerPool pool(1);
    std::binary_semaphore done(0);
    std::string poolThread;
    pool.async([&] {
        poolThread = nameOfThisThread();
        done.release();
    });
    done.acquire();
    EXPECT_EQ(poolThread, "workers");
}

} // namespace
} // namespace tavrilo::platform
