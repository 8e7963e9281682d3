#pragma once

// Builds analytics event names and advert placement keys from the templates
// of SDKCustomEventName, so that every screen spells them the same way.
//
//     SDKEventNames::Stage(SDKCustomEventName::StageUseTips, 5, 7)        // "Hint-05-7"
//     SDKEventNames::Special(SDKCustomEventName::SpeciallevelEnter, 3)    // "speciallevel03enter"
//     SDKEventNames::FillX(SDKCustomEventName::StrengthenlevelAD,
//                          SDKEventNames::Tag(5, 7))                      //
//                          "strengthenlevel05L7AD"
//     SDKEventNames::ItemFound(5, 3)                                      // "PD-L[5]-F[3]"
//     SDKEventNames::WithTag(SDKCustomEventName::SkipAdClick, 5, 7)       // "SkipAdClick05L7"
//     SDKEventNames::WithLevel(SDKCustomEventName::MainTipsAdClick, 5)    // "MainTipsAdClick05"

#include <string>
#include <string_view>

namespace ZorvelSDK {

class SDKEventNames {
public:
    // A level number as text with a leading "0" below 10: 5 -> "05", 12 -> "12".
    static std::string N(double v);
    // A number's default text: 5 -> "5", 2.5 -> "2.5".
    static std::string D(double v);
    // N(v) + "L" + D(L): level 5 configured as 7 -> "05L7".
    static std::string Tag(double v, double L);

    // Replace every "x" by x and every "y" by y, case-sensitively, in one pass
    // (text put in is never scanned again).
    static std::string FillXY(std::string_view tpl, std::string_view x, std::string_view y);
    // Replace every "X".
    static std::string FillX(std::string_view tpl, std::string_view X);
    // Replace every "a" and "n" (the brackets of "PD-L[a]-F[n]" stay).
    static std::string FillAN(std::string_view tpl, std::string_view a, std::string_view n);

    // Stage templates ("Enter-x-y", ...): x = N(level), y = D(configured).
    static std::string Stage(std::string_view tpl, double level, double configured);
    // Special and brain-teaser templates with X = N(level).
    static std::string Special(std::string_view tpl, double level);
    // The found-item event: a = D(configured level), n = position counted from 1.
    static std::string ItemFound(double configured, int position);
    // Templates without placeholders: tpl + N(level), tpl + Tag(level, L).
    static std::string WithLevel(std::string_view tpl, double level);
    static std::string WithTag(std::string_view tpl, double level, double L);
};

}  // namespace ZorvelSDK
