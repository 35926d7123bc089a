#include "engine/services/stored_settings.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include "tests/support/temporary_folder.h"
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::StoredSettings;

// A fresh folder per test, removed afterwards.
std::string counterKey(int frame) { return "counter " + std::to_string(frame % 10); }

// The child: goes on from the stored frame; each frame writes its number and one of ten counters,
// commits, then reports the frame through the pipe. Runs until it is killed.
[[noreturn]] void writeFramesUntilKilled(const fs::path& folder, int report) {
    {
        Log log;
        const auto store = StoredSettings::open(folder, log);
        for (int frame = store->getInt("frame") + 1; frame < 10'000'000; ++frame) {
            store->setInt("frame", frame);
            store->setInt(counterKey(frame), frame);
            store->commit();
            if (write(report, &frame, sizeof frame) != sizeof frame) break;
        }
    }
    _exit(0);
}

std::string integrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        } else {
            result = sqlite3_errmsg(db);
        }
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return result;
}

TEST(StoredSettingsDurability, AKillAtAnyMomentKeepsEveryCommittedFrameAndAnIntactFile) {
    TemporaryFolder folder;
    std::mt19937 random(20261223);
    int lastReported = 0;
    for (int round = 0; round < 20; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            writeFramesUntilKilled(folder.path(), pipeEnds[1]);
        }
        close(pipeEnds[1]);
        // Every fourth round lets the child report a committed frame first, so that on a slow (loaded
        // or sanitized) machine some kills still land among its frames, not only while it opens the file.
        if (round % 4 == 3) {
            int first = 0;
            if (read(pipeEnds[0], &first, sizeof first) == sizeof first) lastReported = std::max(lastReported, first);
        }
        // Kill it anywhere: while it opens the file, refreshes the backup, or in the middle of a commit.
        // Each commit waits for the disk, so frames come a few milliseconds apart.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 100'000)(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        int frame = 0;
        while (read(pipeEnds[0], &frame, sizeof frame) == sizeof frame) lastReported = std::max(lastReported, frame);
        close(pipeEnds[0]);

        const fs::path database = folder.path() / "settings.db";
        if (!fs::exists(database)) continue;  // killed before the file was first made
        ASSERT_EQ(integrityCheck(database), "ok") << "round " << round;

        Log log;
        const auto store = StoredSettings::open(folder.path(), log);
        EXPECT_TRUE(log.lines().empty()) << log.lines()[0].text;
        // The stored frame is the last reported one, or the one committed just before the kill.
        const int stored = store->getInt("frame");
        ASSERT_GE(stored, lastReported) << "round " << round;
        ASSERT_LE(stored, lastReported + 1) << "round " << round;
        // Each counter holds the last frame up to the stored one that wrote it: no commit was torn.
        for (int counter = 0; counter < 10; ++counter) {
            const int expected = stored - ((stored - counter) % 10 + 10) % 10;
            EXPECT_EQ(store->getInt(counterKey(counter)), expected > 0 ? expected : 0) << "round " << round;
        }
        // A frame committed but not reported is confirmed now; the next child goes on from it.
        lastReported = std::max(lastReported, stored);
    }
    EXPECT_GT(lastReported, 0);
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    }
}

}  // namespace
