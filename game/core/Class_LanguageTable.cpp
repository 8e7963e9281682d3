/*
 * Picks a row's text column by switching on the language index. An index without a case falls out
 * of the switch to English. The result is a reference into the row, so it is valid only while the
 * row exists.
 */
#include "game/core/Class_LanguageTable.h"

#include "game/core/Language.h"

namespace glintora {

const std::string& Class_LanguageTable::GetText(int curLanguage) const {
    switch (static_cast<Language>(curLanguage)) {
        case Language::CN:
            return CN;
        case Language::EN:
            return EN;
        case Language::TW:
            return TW;
        case Language::VN:
            return VN;
        case Language::ES:
            return ES;
        case Language::KR:
            return KR;
        case Language::ID:
            return ID;
        case Language::DE:
            return DE;
        case Language::TH:
            return TH;
        case Language::JP:
            return JP;
        case Language::FR:
            return FR;
        case Language::RU:
            return RU;
    }
    return EN;
}

}  // namespace glintora
