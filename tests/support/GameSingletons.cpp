#include "GameSingletons.h"

#include "game/core/AudioManager.h"
#include "game/core/DataManager.h"
#include "game/server/Network.h"
#include "game/shell/UIManager.h"

namespace gametest {

void GameSingletons::Reset() {
    glintora::DataManager::Instance().Reset();
    glintora::AudioManager::Instance.reset();
    glintora::UIManager::ResetInstance();

    // The client's session: what a login, the server list and the server
    // clock leave behind. Its settings (Config) are read once per process
    // and stay.
    ZorvelFW::Network& net = ZorvelFW::Network::instance();
    net.Pause = false;
    net.Timeout = 1;
    net.token.clear();
    net.userdata = {};
    net.server_list.reset();
    net.cursertime = 0;
    net.day_end = 0;
    net.day_end_last = 0;
    net.week_end = 0;
    net.week_end_last = 0;
    net.verlist = ZorvelFW::Network::Json::array();
}

}  // namespace gametest
