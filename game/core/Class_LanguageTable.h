#pragma once

// One row of the text table: an id and its text in every language.

#include <string>

namespace glintora {

struct Class_LanguageTable {
    double LanguageID = 0;
    std::string CN;
    std::string TW;
    std::string EN;
    std::string VN;
    std::string RU;
    std::string ES;
    std::string KR;
    std::string ID;
    std::string DE;
    std::string TH;
    std::string JP;
    std::string FR;

    // The column a language index reads; an index outside the enumeration
    // reads English.
    const std::string& GetText(int curLanguage) const;
};

}  // namespace glintora
