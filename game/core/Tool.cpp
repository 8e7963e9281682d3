/*
 * Looks up display texts and derives picture numbers from prefab names. A text id selects a
 * LanguageTable row and the language index then selects the text within it. Failures of either job
 * come back as an error Result.
 */
#include "game/core/Tool.h"

#include <cctype>
#include <charconv>

#include "engine/core/NumberText.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "game/core/DataManager.h"
#include "game/core/DataPath.h"
#include "game/core/LanguageTable.h"

namespace glintora {

// ---- Texts ---------------------------------------------------------------------

engine::Result<std::string> Tool::GetLanguageStr(double id, int curLanguage) {
    const Class_LanguageTable* row = LanguageTable::list().Find(id);
    if (row == nullptr) {
        return engine::makeError("no text with id " + engine::toDotNetString(id) +
                                 " in the language table");
    }
    return row->GetText(curLanguage);
}

engine::Result<std::string> Tool::GetLanguageStr(double id) {
    // The language is read on each call, so a change of curLanguage shows at the next lookup.
    return GetLanguageStr(id, DataManager::Instance().playerData.curLanguage);
}

// ---- Level pictures ------------------------------------------------------

engine::Result<std::vector<double>> Tool::GetLocalLevel() {
    const std::string& kFolder = DataPath::FindItemsLevelPath;
    const std::string& kPrefix = DataPath::UIFindItemsLevel;
    // Only the names: building the level screens here cost more than the
    // rest of start-up together.
    auto names = engine::Resources::prefabNames(kFolder);
    if (!names)
        return names.error();
    std::vector<double> levels;
    for (const std::string& prefabName : names.value()) {
        std::string name = prefabName;
        // The search restarts from the front after each erase, so every occurrence goes, including
        // one formed by the joined ends. kPrefix must not be empty, or find would return 0
        // forever.
        for (std::size_t at; (at = name.find(kPrefix)) != std::string::npos;)
            name.erase(at, kPrefix.size());
        std::string_view text = name;
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
            text.remove_prefix(1);
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
            text.remove_suffix(1);
        // std::from_chars accepts neither leading white space nor a plus sign, so both are removed
        // beforehand.
        if (!text.empty() && text.front() == '+')
            text.remove_prefix(1);
        double value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The parse must use up the whole text: "12a" stops at the "a" and is refused. One bad
        // name fails the entire call.
        if (text.empty() || ec != std::errc{} || end != text.data() + text.size())
            return engine::makeError("format error: level prefab '" + prefabName +
                                     "' does not name a picture number");
        levels.push_back(value);
    }
    return levels;
}

}  // namespace glintora
