/*
 * Turns one set of server settings into process-wide static fields. Apply copies the roots and
 * derives the endpoints from them; EnsureLoaded feeds it the default settings unless something has
 * been loaded already.
 */
#include "game/server/Config.h"

#include "engine/core/Log.h"
#include "game/server/Signing.h"

namespace ZorvelFW {

void Config::Apply(const ServerSettings& s) {
    Key = s.key;
    Chatroom = s.chatroom;
    onlineUrl = s.onlineUrl;
    mainUrl = s.mainUrl;
    serverUrl = s.serverUrl;
    orderUrl = s.orderUrl;
    staticUrl = s.staticUrl;

    // Plain concatenation adds no separator, so each root used here must already end in a slash.
    // The results are snapshots: assigning a root later does not change them until Apply runs
    // again.
    getdate = onlineUrl + "api/date.php?";
    getlevelconfig = onlineUrl + "api/zsly.php?act=levelconfig";
    regurl = mainUrl + "user.html?act=reg";
    loginurl = mainUrl + "user.html?act=login";
    serlisturl = mainUrl + "servers.html?act=serlist2";
    getorderurl = orderUrl + "order.html?act=query";
    addorder = orderUrl + "order.html?act=add";
    getversion = onlineUrl + "api/zsly.php?act=verlist";
    log = onlineUrl + "api/zsly.php?act=log";
    uploadsjpm = onlineUrl + "api/gh.php?act=uploadsjpm";
    getsjpm = onlineUrl + "api/gh.php?act=getsjpm";
    getsjpmhist = onlineUrl + "api/gh.php?act=getsjpmhist";
    card_use = onlineUrl + "api/ddl_card.php?act=use3";
    mail = onlineUrl + "api/mail.php?act=check";
    gonggao = onlineUrl + "api/mail.php?act=gonggao";

    TimeOffset = s.timeOffset;
    lver = Signing::md5(s.lverClient);
    SavePassword = s.savePassword;
    CaFile = s.caFile;
    // Marks settings applied directly as loaded too, so a later EnsureLoaded does not replace them
    // with the defaults.
    loaded_ = true;
}

void Config::EnsureLoaded() {
    if (loaded_)
        return;
    auto settings = ServerSettings::loadDefault();
    if (!settings) {
        engine::Log::error(settings.error().message);
        loaded_ = true;  // do not retry on every request; the roots stay empty
        return;
    }
    Apply(settings.value());
    engine::Log::info("server client: " + settings.value().describe());
}

}  // namespace ZorvelFW
