// Network's ranking requests on the game server.

#include "game/server/Network.h"

#include "game/server/NetworkReplies.h"

namespace ZorvelFW {

using namespace NetworkReplies;

// The shorter overloads pass "" for the fields they lack, so the request carries both ext1 and
// ext2 in every case.
void Network::UploadPM(PMType pmtype, std::int64_t ceng, std::int64_t endtime, Callback callback) {
    UploadPM(pmtype, ceng, endtime, "", "", std::move(callback));
}

void Network::UploadPM(PMType pmtype, std::int64_t ceng, std::int64_t endtime,
                       const std::string& ext1, Callback callback) {
    UploadPM(pmtype, ceng, endtime, ext1, "", std::move(callback));
}

// The player's region, nickname and scode come from userdata at the time of the call; only the
// score, its end time and the two extras are the caller's. The ranking goes out as the enum's
// number, so Jingji is sent as "10001".
void Network::UploadPM(PMType pmtype, std::int64_t ceng, std::int64_t endtime,
                       const std::string& ext1, const std::string& ext2, Callback callback) {
    Form form{{"ceng", std::to_string(ceng)},
              {"continent", userdata.continent},
              {"country", userdata.country},
              {"end", std::to_string(endtime)},
              {"ext1", ext1},
              {"ext2", ext2},
              {"nickname", userdata.nickname},
              {"pmtype", std::to_string(static_cast<int>(pmtype))},
              {"scode", userdata.scode}};
    Send(GameServerUrl(ServerConfig::uploadpm), std::move(form), 5,
         [callback = std::move(callback)](bool ok, const std::optional<Json>& ret) {
             // The transport's own result is dropped here; the caller gets a NoNetwork error with
             // a message that can be shown.
             if (!ok) {
                 Fail(callback, ErrorCode::NoNetwork, kUnstable);
                 return;
             }
             // This is why OnReply is not used: it ends an empty reply without a callback, while
             // an upload reports it as a failure.
             if (!ret) {
                 Fail(callback, ErrorCode::Fail, "上传排行榜数据失败");
                 return;
             }
             // An absent code is an empty optional and equals neither number, so like any other
             // code it ends without a callback.
             auto code = Int(*ret, "code");
             if (code == 1) {
                 Call(callback, true, ret);
             } else if (code == -1) {
                 Fail(callback, ErrorCode::Fail, "上传排行榜数据失败");
             }
         });
}

namespace {

// Gives GetPM and GetPMHist the same reply rules, so a change here alters both. The whole reply is
// handed on for code 1; picking the ranking out of it is left to the caller.
Network::Callback RankingHandler(Network::Callback callback) {
    return OnReply(std::move(callback), kUnstable,
                   [](const std::optional<Json>& ret, const Network::Callback& callback) {
                       auto code = Int(*ret, "code");
                       if (code == 1) {
                           Call(callback, true, ret);
                       } else if (code == -1) {
                           Fail(callback, ErrorCode::Fail, "获取排行榜数据失败");
                       }
                   });
}

}  // namespace

void Network::GetPM(PMType pmtype, const std::string& country, const std::string& continent,
                    Callback callback, bool needsum) {
    // Country and continent are the caller's here, not those of userdata as in UploadPM, so
    // another region's ranking can be asked for.
    Form form{{"continent", continent},
              {"country", country},
              {"needsum", needsum ? "1" : "0"},
              {"nickname", userdata.nickname},
              {"pmtype", std::to_string(static_cast<int>(pmtype))},
              {"scode", userdata.scode}};
    Send(GameServerUrl(ServerConfig::getpm), std::move(form), 5,
         RankingHandler(std::move(callback)));
}

// Like GetPM, but for the ranking named by endtime, sent as "end" just as UploadPM sends it, and
// without the needsum field.
void Network::GetPMHist(PMType pmtype, std::int64_t endtime, const std::string& country,
                        const std::string& continent, Callback callback) {
    Form form{{"continent", continent},
              {"country", country},
              {"end", std::to_string(endtime)},
              {"nickname", userdata.nickname},
              {"pmtype", std::to_string(static_cast<int>(pmtype))},
              {"scode", userdata.scode}};
    Send(GameServerUrl(ServerConfig::getpmhist), std::move(form), 5,
         RankingHandler(std::move(callback)));
}

}  // namespace ZorvelFW
