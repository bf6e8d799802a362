/*
 * Drives a range of visible frames through zooming, panning, showing and fitting, and checks that
 * the frame at the zoom's anchor stays put and the range stays inside the recording. The second
 * test carries one range through its steps, so the order of its calls matters.
 */
#include "converter/view/Plot_Window_Range.h"

#include <gtest/gtest.h>

namespace converter {
namespace {

TEST(Plot_Window_Range, ZoomKeepsTheFrameUnderThePointerStill) {
    struct Case {
        double Factor;
        double Anchor;
    };
    const Case cases[] = {{0.5, 0.0}, {0.5, 0.25}, {0.1, 1.0}, {0.8, 0.5}};
    for (const auto& c : cases) {
        Plot_Window_Range range(10000);
        range.Show(2000, 6000);
        // With anchor 0.25 this is 2000 + 0.25 * 4000 = 3000; after a zoom by 0.5 the span is
        // 2000, so the range must begin at 2500 to keep 3000 there.
        const double under = range.Frame_At(c.Anchor);
        range.Zoom(c.Factor, c.Anchor);
        EXPECT_DOUBLE_EQ(range.Frame_At(c.Anchor), under) << c.Factor << " at " << c.Anchor;
        EXPECT_DOUBLE_EQ(range.Span(), 4000 * c.Factor);
    }
}

TEST(Plot_Window_Range, StaysInsideTheRecordingAndAtLeastTenFramesWide) {
    Plot_Window_Range range(10000);
    range.Zoom(2.0, 0.5);  // out past the whole: the whole
    EXPECT_DOUBLE_EQ(range.First(), 0);
    EXPECT_DOUBLE_EQ(range.Span(), 10000);
    range.Zoom(1e-9, 0.5);  // in past ten frames: ten frames
    EXPECT_DOUBLE_EQ(range.Span(), Plot_Window_Range::Min_Span);
    // The anchor 0.5 holds frame 5000, and half of ten frames lies before it.
    EXPECT_DOUBLE_EQ(range.First(), 4995);
    range.Pan(-1e9);
    EXPECT_DOUBLE_EQ(range.First(), 0);
    range.Pan(1e9);
    EXPECT_DOUBLE_EQ(range.End(), 10000);
    range.Show(700, 500);  // a band drawn leftwards
    EXPECT_DOUBLE_EQ(range.First(), 500);
    EXPECT_DOUBLE_EQ(range.End(), 700);
    range.Show(9999, 9999.5);  // too narrow, at the end
    // Ten frames that end at 10000 must begin at 9990, before the first frame asked for.
    EXPECT_DOUBLE_EQ(range.End(), 10000);
    EXPECT_DOUBLE_EQ(range.Span(), Plot_Window_Range::Min_Span);
    range.Fit();
    EXPECT_DOUBLE_EQ(range.Span(), 10000);

    Plot_Window_Range short_one(4);  // shorter than ten frames: all of it, always
    short_one.Zoom(0.1, 0.3);
    EXPECT_DOUBLE_EQ(short_one.First(), 0);
    EXPECT_DOUBLE_EQ(short_one.Span(), 4);
}

}  // namespace
}  // namespace converter
