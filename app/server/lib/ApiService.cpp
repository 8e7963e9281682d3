/*
 * Answers the API pages: handle picks a method by page and act, and that method reads the
 * request's fields, asks the content store and wraps the result in a ServiceReply. Gift codes and
 * mail first go through callerRole, which ties the request to a role by its id and login address.
 * Store errors become failure replies. Log lines and gift codes must also pass rate limiters.
 */
#include "app/server/lib/ApiService.h"

#include <charconv>

namespace refserver {
namespace {

constexpr std::int64_t kDay = 86400;

// Division that rounds down, where C++ rounds toward zero. For a = -1 and b = 86400, q is 0 with
// remainder -1; the signs differ, so the result is -1, the day before the epoch.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// A decimal field, 0 when absent or not a number.
std::int64_t number(const SignedRequest& request, const std::string& name) {
    const std::string& text = request.field(name);
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number in range: "12x", an empty field and an overflowing value
    // all give 0.
    return (ec == std::errc() && end == text.data() + text.size()) ? value : 0;
}

nlohmann::json messageList(const std::vector<Message>& messages) {
    nlohmann::json list = nlohmann::json::array();
    for (const Message& m : messages) {
        list.push_back({{"id", m.id}, {"title", m.title}, {"body", m.body}, {"time", m.created}});
    }
    return list;
}

}  // namespace

ApiService::ApiService(ContentStore& content, RoleStore& roles, RatePolicy redeemRate,
                       RatePolicy writeRate, RatePolicy perRole, Clock clock)
    : content_(content),
      roles_(roles),
      redeemsPerAddress_(redeemRate),
      redeemsPerRole_(perRole),
      writes_(writeRate),
      clock_(std::move(clock)) {}

// Has three outcomes: an error when the lookup fails, an empty optional when the caller is not
// shown to be the role, and otherwise the session. Callers must test for the error before looking
// at the optional.
engine::Result<std::optional<RoleSession>> ApiService::callerRole(const SignedRequest& request) {
    const std::string& scode = request.field("scode");
    const std::string& userid = request.field("userid");
    // With scode "s2", userid "s215" leaves "15" as the uid. The size test guarantees at least one
    // character after the prefix, so reading *digits below stays inside the text.
    if (scode.empty() || userid.size() <= scode.size() || userid.compare(0, scode.size(), scode))
        return std::optional<RoleSession>();
    std::int64_t uid = 0;
    const char* digits = userid.data() + scode.size();
    auto [end, ec] = std::from_chars(digits, userid.data() + userid.size(), uid);
    // A leading zero is refused because "s2015" and "s215" would both parse to uid 15, while the
    // per-role limiter and redeemGift are keyed by the userid text.
    if (ec != std::errc() || end != userid.data() + userid.size() || *digits == '0')
        return std::optional<RoleSession>();
    auto session = roles_.sessionByUid(scode, uid);
    if (!session || !session.value())
        return session;
    // The empty test comes first, so a role without a recorded login address does not match a
    // request whose address is empty too.
    if (session.value()->loginAddress.empty() ||
        session.value()->loginAddress != request.remoteAddress)
        return std::optional<RoleSession>();
    return session;
}

std::int64_t ApiService::dayEnd(std::int64_t now) {
    // The end is the first second of the next day: 86399 gives 86400, and 86400 gives 172800.
    return (floorDiv(now, kDay) + 1) * kDay;
}

std::int64_t ApiService::weekEnd(std::int64_t now) {
    std::int64_t day = floorDiv(now, kDay);
    // Day 0 gives 3, as Thursday is three days after Monday, and so a week end of day 4, Monday 5
    // January 1970. The added 7 keeps days before the epoch in 0 to 6: day -4, a Sunday, gives -1,
    // then 6.
    std::int64_t sinceMonday = ((day + 3) % 7 + 7) % 7;  // 1970-01-01 was a Thursday
    return (day - sinceMonday + 7) * kDay;
}

ServiceReply ApiService::handle(const std::string& page, const SignedRequest& request) {
    const std::string& act = request.act;
    // The date page ignores act; the other pages need an exact match of both, and anything else is
    // not found.
    if (page == "api/date.php")
        return serverTime();
    if (page == "api/zsly.php" && act == "levelconfig")
        return levelConfig();
    if (page == "api/zsly.php" && act == "verlist")
        return versionList(request);
    if (page == "api/zsly.php" && act == "log")
        return log(request);
    if (page == "api/ddl_card.php" && act == "use3")
        return useGiftCode(request);
    if (page == "api/mail.php" && act == "check")
        return mail(request);
    if (page == "api/mail.php" && act == "gonggao")
        return notices(request);
    return ServiceReply::notFound();
}

ServiceReply ApiService::serverTime() const {
    // Read once, so the time and both ends describe the same instant even at midnight.
    std::int64_t now = clock_();
    return ServiceReply::ok(
        {{"code", 1}, {"systime", now}, {"dend", dayEnd(now)}, {"wend", weekEnd(now)}});
}

ServiceReply ApiService::levelConfig() {
    auto stored = content_.setting("levelconfig");
    if (!stored)
        return ServiceReply::failure(stored.error().message);
    // With no stored setting the reply carries an empty object and still succeeds.
    nlohmann::json config = nlohmann::json::object();
    if (stored.value()) {
        // The false argument turns parse exceptions off; bad text yields a discarded value, tested
        // next.
        config = nlohmann::json::parse(*stored.value(), nullptr, false);
        if (config.is_discarded())
            return ServiceReply::failure("stored level config is not JSON");
    }
    return ServiceReply::ok({{"code", 1}, {"config", std::move(config)}});
}

ServiceReply ApiService::versionList(const SignedRequest& request) {
    auto versions = content_.versionsNewerThan(request.field("pname"), request.field("pkgver"));
    if (!versions)
        return ServiceReply::failure(versions.error().message);
    nlohmann::json list = nlohmann::json::array();
    for (const VersionEntry& v : versions.value()) {
        list.push_back({{"ver", v.ver}, {"level", v.level}, {"url", v.url}, {"note", v.note}});
    }
    return ServiceReply::ok({{"code", 1}, {"list", std::move(list)}});
}

ServiceReply ApiService::log(const SignedRequest& request) {
    if (!writes_.acquire(request.remoteAddress))
        return ServiceReply::tooMany();
    // Returns a copy cut to limit bytes, so an overlong field is shortened and the log line is
    // still stored.
    auto bounded = [&request](const char* name, std::size_t limit) {
        std::string text = request.field(name);
        if (text.size() > limit)
            text.resize(limit);
        return text;
    };
    LogLine entry{bounded("pid", kMaxLogField),    bounded("sdk", kMaxLogField),
                  bounded("ver", kMaxLogField),    bounded("pname", kMaxLogField),
                  bounded("pkgver", kMaxLogField), bounded("log", kMaxLogLine)};
    if (auto s = content_.addLog(entry, clock_()); !s)
        return ServiceReply::failure(s.error().message);
    return ServiceReply::changed({{"code", 1}});
}

ServiceReply ApiService::useGiftCode(const SignedRequest& request) {
    // The address limit comes before any lookup, so refused guesses have to pass it too.
    if (!redeemsPerAddress_.acquire(request.remoteAddress))
        return ServiceReply::tooMany();
    // Unknown, used and not allowed look the same from outside.
    const ServiceReply refused = ServiceReply::code(-2);
    auto role = callerRole(request);
    if (!role)
        return ServiceReply::failure(role.error().message);
    // The role must belong to the account named in "mac", on top of the address check in
    // callerRole.
    if (!role.value() || role.value()->accountName != request.field("mac"))
        return refused;
    const std::string& userid = request.field("userid");
    // Asked only once the caller is shown to hold the role, so strangers naming this userid do not
    // reach its limit.
    if (!redeemsPerRole_.acquire(userid))
        return ServiceReply::tooMany();
    std::string reward;
    auto outcome = content_.redeemGift(request.field("code"), userid, clock_(), reward);
    if (!outcome)
        return ServiceReply::failure(outcome.error().message);
    // Every outcome other than Redeemed folds into the same refusal, while a store error was
    // already reported as a failure.
    if (outcome.value() != GiftOutcome::Redeemed)
        return refused;
    return ServiceReply::changed({{"code", 1}, {"cid", request.field("cid")}, {"reward", reward}});
}

ServiceReply ApiService::mail(const SignedRequest& request) {
    auto role = callerRole(request);
    if (!role)
        return ServiceReply::failure(role.error().message);
    // A caller who is not that role still reads what is addressed to everyone.
    const std::string userid = role.value() ? request.field("userid") : std::string("all");
    // A missing or malformed "lasttime" counts as 0, so the list starts after id 0.
    auto messages = content_.mailAfter(number(request, "lasttime"), request.field("scode"), userid);
    if (!messages)
        return ServiceReply::failure(messages.error().message);
    return ServiceReply::ok({{"code", 1}, {"list", messageList(messages.value())}});
}

ServiceReply ApiService::notices(const SignedRequest& request) {
    // Notices carry no server or role, so no caller check is made.
    auto messages = content_.noticesAfter(number(request, "lasttime"));
    if (!messages)
        return ServiceReply::failure(messages.error().message);
    return ServiceReply::ok({{"code", 1}, {"list", messageList(messages.value())}});
}

}  // namespace refserver
