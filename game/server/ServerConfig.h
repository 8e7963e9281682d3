/*
 * Supplies the variable root and the fixed paths from which Network::GameServerUrl builds a
 * request's address. The root has to be set before the first such request, since it starts out
 * empty.
 */
#pragma once

// Paths on a game server, and the root of the one chosen by Login_Server. A
// game-server address is cur_serverurl + path + UserData.paramsip + signed query.

#include <string>

namespace ZorvelFW {

// The paths have no leading "/", so the root must end in one. Each already opens the query with
// "?act=", so whatever follows continues that query.
struct ServerConfig {
    // Static inline makes this one string for the whole program: a change redirects every later
    // request.
    static inline std::string cur_serverurl;

    static constexpr const char* serloginurl = "server.html?act=login";
    static constexpr const char* savedataurl = "data.html?act=save4";
    static constexpr const char* loaddataurl = "data.html?act=load3";
    static constexpr const char* setnickname = "nickname.html?act=setnickname";
    // The member's name and the action sent differ here, so search for both when tracing a
    // request.
    static constexpr const char* setzaoyuzhankill = "zl.html?act=uploadzaoyu";
    static constexpr const char* getzaoyupaiming = "zl.html?act=getzaoyupaiming";
    static constexpr const char* getbosshurt = "zl.html?act=getbosshurt";
    static constexpr const char* getbosspaiming = "zl.html?act=getbosspaiming";
    static constexpr const char* zhaohuanghboss = "zl.html?act=zhaohuanghboss";
    static constexpr const char* getghboss = "zl.html?act=getghboss";
    static constexpr const char* uploadghboss = "zl.html?act=uploadghboss";
    static constexpr const char* getghbosspaiming = "zl.html?act=getghbosspaiming";
    static constexpr const char* getghbosspaiminglist = "zl.html?act=getghbosspaiminglist";
    // The action ends in 2 and keeps this spelling; it is part of the request, so correcting it
    // would ask for another action.
    static constexpr const char* uploadrecahrge = "zl.html?act=uploadrecahrge2";
    static constexpr const char* getrecahrgepaiming = "zl.html?act=getrecahrgepaiming";
    static constexpr const char* uploadpm = "zl.html?act=uploadpm";
    static constexpr const char* getpm = "zl.html?act=getpm";
    static constexpr const char* getpmhist = "zl.html?act=getpmhist";
    static constexpr const char* getzlpaiming = "zl.html?act=getzlpaiming";
    static constexpr const char* getzcdatabyzhanli = "zl.html?act=getzcdatabyzhanli";
    static constexpr const char* uploadzhanchang = "zl.html?act=uploadzhanchang";
    static constexpr const char* getzhanchangpaiming = "zl.html?act=getzhanchangpaiming";
};

}  // namespace ZorvelFW
