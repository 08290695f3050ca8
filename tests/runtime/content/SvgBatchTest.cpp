/*
 * Checks that drawing SVG files in a batch gives the same pixels as drawing each file alone, and
 * that files which fail give an empty result. The first test passes a whole job list to
 * rasteriseSvgs and compares each result with rasteriseSvg. The second adds jobs to an SvgBatch
 * with priorities, hurries the later half and takes them last first, so take meets jobs that are
 * queued, being drawn or done. The third destroys a batch while most of its jobs are still
 * outstanding.
 */
#include "runtime/content/SvgBatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "runtime/content/SvgRaster.h"
#include "tests/support/TempFolder.h"

using rt::content::SvgJob;

namespace {

// Compares the sizes first, then width*4 bytes of each row through row(y), at four bytes a pixel.
bool samePixels(const rt::PixelBuffer& a, const rt::PixelBuffer& b) {
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.row(y), b.row(y), static_cast<std::size_t>(a.width()) * 4) != 0)
            return false;
    }
    return true;
}

TEST(SvgBatch, DrawsEachFileAsOneAtATimeAndLeavesBadOnesEmpty) {
    TempFolder dir("bmx-svg-batch");
    std::vector<SvgJob> jobs;
    for (int i = 0; i < 12; ++i) {
        const auto file = dir / ("art" + std::to_string(i) + ".svg");
        // Declared widths run from 20.5 to 31.5, so every file without an asked size has a
        // fractional width that must be rounded.
        std::ofstream(file) << "<svg xmlns='http://www.w3.org/2000/svg' width='" << 20 + i
                            << ".5' height='17'><circle cx='10' cy='8' r='" << 3 + i
                            << "' fill='#3a7' stroke='#000'/></svg>";
        // Jobs 0, 3, 6 and 9 ask for 40 x 30. The others pass 0 x 0, which the check below treats
        // as no size asked.
        jobs.push_back({file, i % 3 == 0 ? 40 : 0, i % 3 == 0 ? 30 : 0});
    }
    std::ofstream(dir / "broken.svg") << "<svg";
    // The three failing jobs come at indices 12, 13 and 14, after the twelve good ones.
    jobs.push_back({dir / "broken.svg"});
    jobs.push_back({dir / "missing.svg"});
    std::ofstream(dir / "huge.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='60000' "
                                       "height='60000'/>";
    jobs.push_back({dir / "huge.svg"});

    const auto drawn = rt::content::rasteriseSvgs(jobs);
    // There is one result per job, in job order, and failed jobs keep their slot.
    ASSERT_EQ(drawn.size(), jobs.size());
    for (std::size_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(jobs[i].file.string());
        ASSERT_TRUE(drawn[i]);
        // Each file is drawn alone with the same size arguments its job carried, so both results
        // should match.
        const auto alone = jobs[i].width > 0 ? rt::content::rasteriseSvg(
                                                   jobs[i].file, jobs[i].width, jobs[i].height)
                                             : rt::content::rasteriseSvg(jobs[i].file);
        EXPECT_TRUE(samePixels(*drawn[i], *alone));
    }
    EXPECT_EQ(drawn[0]->width(), 40);               // the size asked for
    EXPECT_EQ(drawn[1]->width(), 22);               // 21.5 declared, rounded up
    for (std::size_t i = 12; i < jobs.size(); ++i)  // broken, missing, too large
        EXPECT_FALSE(drawn[i]) << jobs[i].file;
}

TEST(SvgBatch, JobsHurriedOrTakenBeforeAWorkerStartsThemAreEachDrawnOnce) {
    TempFolder dir("bmx-svg-batch-order");
    std::vector<SvgJob> files;
    for (int i = 0; i < 6; ++i) {
        const auto file = dir / ("shape" + std::to_string(i) + ".svg");
        std::ofstream(file) << "<svg xmlns='http://www.w3.org/2000/svg' width='" << 30 + 7 * i
                            << "' height='24'><rect x='2' y='3' width='" << 5 + 4 * i
                            << "' height='15' fill='#c52'/></svg>";
        files.push_back({file});
    }
    rt::content::SvgBatch batch;
    // add returns 0, 1, 2 and so on. Priorities cycle 0 to 3, and files are reused as i % 6.
    constexpr std::size_t jobs = 90;
    for (std::size_t i = 0; i < jobs; ++i)
        EXPECT_EQ(batch.add(files[i % files.size()], static_cast<std::int64_t>(i % 4)), i);
    // Later jobs made urgent, and jobs taken last first: some are still queued when taken and
    // drawn by the caller, some are being drawn and waited for, some are done.
    for (std::size_t i = jobs - 1; i >= jobs / 2; --i)
        batch.hurry(i, -static_cast<std::int64_t>(i));
    // The i-- > 0 form counts from 89 down to 0 without an unsigned wrap.
    for (std::size_t i = jobs; i-- > 0;) {
        SCOPED_TRACE(i);
        const auto drawn = batch.take(i);
        ASSERT_TRUE(drawn);
        // For example, job 89 uses file 89 % 6 = 5, declared 30 + 35 = 65 wide.
        EXPECT_EQ(drawn->width(), 30 + 7 * static_cast<int>(i % files.size()));
        // Pixel (3, 10) lies inside every rectangle: x spans 2 to at least 7, and y spans 3 to 18.
        EXPECT_EQ(drawn->row(10)[3] >> 24, 0xFFu);  // inside the rectangle: opaque
        EXPECT_EQ(batch.take(i), drawn);            // taken again: the same pixels
    }
}

TEST(SvgBatch, ABatchLeftBeforeItsJobsAreTakenEndsCleanly) {
    TempFolder dir("bmx-svg-batch-left");
    std::ofstream(dir / "dot.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='300' "
                                      "height='300'><circle cx='150' cy='150' r='140'/></svg>";
    // Forty jobs share one file, and only job 3 is ever taken.
    std::vector<SvgJob> jobs(40, SvgJob{dir / "dot.svg"});
    rt::content::SvgBatch batch(jobs);
    EXPECT_EQ(batch.take(3)->width(), 300);
    // The other jobs are dropped or finished as the batch goes.
}

}  // namespace
