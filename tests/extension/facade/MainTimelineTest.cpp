/*
 * Checks that building the main timeline and running its pending scripts once makes the first
 * frame trace a package name and one dummy() line for each record class in a fixed order, and
 * leaves the record classes, including a vector of scores, defined.
 */
#include "extension/facade/MainTimeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/extension/RecordClasses.h"

namespace {

TEST(MainTimeline, FirstFrameDefinesTheRecordClassesAndTracesInOrder) {
    rt::Runtime runtime;
    std::vector<std::string> lines;
    rt::setTraceSink([&](const std::string& line) { lines.push_back(line); });
    auto movie = std::make_shared<library_fla::MainTimeline>();
    rt::MovieClip::runPendingScripts();
    // The sink is cleared before the checks because the lambda holds a reference to lines, which
    // ends with this test.
    rt::setTraceSink(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "com.tovik.extensions", "InternalMessages dummy()", "GCPlayer dummy()",
                         "GCLocalPlayer dummy()", "GCScore dummy()", "GCAchievement dummy()",
                         "GCLeaderboard dummy()", "GCLeaderboardPlayerScope dummy()",
                         "GCLeaderboardTimeScope dummy()", "GCExtension dummy()"}));
    for (const char* name : {"com.tovik.extensions.GCPlayer", "com.tovik.extensions.GCLocalPlayer",
                             "com.tovik.extensions.GCScore", "com.tovik.extensions.GCLeaderboard",
                             "Vector.<com.tovik.extensions.GCScore>"}) {
        EXPECT_TRUE(rt::RecordClasses::isDefined(name)) << name;
    }
}

}  // namespace
