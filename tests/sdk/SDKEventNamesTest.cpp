#include <gtest/gtest.h>

#include <string>

#include "game/sdk/SDKCustomEventName.h"
#include "game/sdk/SDKEventNames.h"

namespace ZorvelSDK {
namespace {

using E = SDKCustomEventName;
using F = SDKEventNames;

TEST(SDKEventNames, BuildsNamesAndPlacementKeys) {
    struct Case {
        std::string built;
        const char* expected;
    };
    const Case cases[] = {
        // Level 5 configured as 7; brain-teaser level 5 whose row Level is 7.
        {F::Stage(E::StageUseTips, 5, 7), "Hint-05-7"},
        {F::FillX(E::StrengthenlevelAD, F::Tag(5, 7)), "strengthenlevel05L7AD"},
        // N gives no leading zero from 10 on.
        {F::Stage(E::StageEnter, 12, 12), "Enter-12-12"},
        {F::Stage(E::StagePass, 10, 3), "Pass-10-3"},
        {F::WithLevel(E::MainTipsAdClick, 12), "MainTipsAdClick12"},
        // Configured level 5, the third item of the list; brackets stay.
        {F::ItemFound(5, 3), "PD-L[5]-F[3]"},
        // The skip window's key for level 5 whose FindItemsConfig Level is 7.
        {F::WithTag(E::SkipAdClick, 5, 7), "SkipAdClick05L7"},
        {F::WithTag(E::StageInterstitialReady, 9, 9), "Interstitial-ready09L9"},
        {F::Special(E::SpeciallevelEnter, 3), "speciallevel03enter"},
        {F::FillX(E::SpeciallevelADReady, F::Tag(2, 4)), "speciallevel02L4AD-Ready"},
        {F::Stage(E::StageInterstitialAd, 1, 2.5), "Int-01-2.5"},
        // Stage templates keep "X" and special templates keep "x".
        {F::FillXY("xX-yY", "1", "2"), "1X-2Y"},
        {F::FillX("xX", "1"), "x1"},
        // Replacement is one pass: inserted text is not scanned again.
        {F::FillXY("x-y", "y", "x"), "y-x"},
        {F::FillAN("a-n-[a]", "n", "a"), "n-a-[n]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.built, c.expected);
}

TEST(SDKEventNames, NumberTexts) {
    struct Case {
        std::string text;
        const char* expected;
    };
    const Case cases[] = {
        {F::N(5), "05"},        {F::N(9), "09"},           {F::N(10), "10"},
        {F::N(12), "12"},       {F::N(2.5), "02.5"},       {F::N(-3), "0-3"},
        {F::D(5), "5"},         {F::D(2.5), "2.5"},        {F::D(120), "120"},
        {F::Tag(5, 7), "05L7"}, {F::Tag(12, 30), "12L30"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

TEST(SDKCustomEventName, TemplatesThatShareTextOrLookAlike) {
    EXPECT_EQ(E::LevelPassUseTime, E::StagePass);
    EXPECT_EQ(E::ShowOpenAd, "ShowOpenad");
    EXPECT_EQ(E::ReturnIntReady, "ReturnReadyInt");
    EXPECT_EQ(E::MianAdGetTimeClick, "Tokens-level");
}

}  // namespace
}  // namespace ZorvelSDK
