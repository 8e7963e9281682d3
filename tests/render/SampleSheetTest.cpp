/*
 * Draws the text sample sheet at 1080 x 1920 and asserts only that its screenshot could be
 * written.
 */
#include "RenderFixture.h"
#include "engine/text/TextSamples.h"

namespace {

using rendertest::RenderTest;

TEST_F(RenderTest, SampleSheetRendersEveryLanguage) {
    open(1080, 1920);
    render(engine::TextSamples::sheet(1080, 1920));
    ASSERT_TRUE(backend->screenshot(rendertest::outputPath("glintora-text-samples.png")).ok());
}

}  // namespace
