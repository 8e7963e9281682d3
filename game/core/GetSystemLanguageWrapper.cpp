/*
 * Answers both locale queries by passing them straight to engine::Locale on every call, keeping no
 * copy.
 */
#include "game/core/GetSystemLanguageWrapper.h"

#include "engine/platform/Locale.h"

namespace glintora {

std::string GetSystemLanguageWrapper::GetSystemLanguage_STCN() {
    return engine::Locale::languageTag();
}

std::string GetSystemLanguageWrapper::GetSystemLanguage() {
    return engine::Locale::languageName();
}

}  // namespace glintora
