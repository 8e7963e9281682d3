/*
 * Gives access to the shared instance and two lookups that read its current contents each time
 * they are called.
 */
#include "game/core/DataManager.h"

namespace glintora {

DataManager& DataManager::Instance() {
    static DataManager instance;
    return instance;
}

std::string DataManager::GetVer() const {
    // Gender 2 with ver "0" gives "F-0".
    const char* prefix = playerData.Gender == 1 ? "M-" : playerData.Gender == 2 ? "F-" : "S-";
    return prefix + playerData.ver;
}

bool DataManager::GetGender(const std::string& index) const {
    return manMoraIndex.Contains(index);
}

}  // namespace glintora
