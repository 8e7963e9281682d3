/*
 * Turns the "ext" text of an order request into an Order and stores it. The address limiter comes
 * first, then the size check, the split and the number check, so the store sees only orders that
 * parsed completely.
 */
#include "app/server/lib/OrderService.h"

#include <charconv>
#include <vector>

namespace refserver {

OrderService::OrderService(ContentStore& content, RatePolicy perAddress, Clock clock)
    : content_(content), addresses_(perAddress), clock_(std::move(clock)) {}

ServiceReply OrderService::handle(const std::string& page, const SignedRequest& request) {
    if (page == "order.html" && request.act == "add")
        return add(request);
    return ServiceReply::notFound();
}

ServiceReply OrderService::add(const SignedRequest& request) {
    if (!addresses_.acquire(request.remoteAddress))
        return ServiceReply::tooMany();
    const std::string& ext = request.field("ext");
    if (ext.size() > kMaxExt)
        return ServiceReply::code(-3);
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Empty fields are kept: "a||||b" gives "a", an empty part and "b". Nine fields therefore need
    // exactly eight separators, and an empty "ext" is one part and fails the count below.
    while (true) {
        std::size_t at = ext.find("||", start);
        parts.push_back(
            ext.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            break;
        start = at + 2;
    }
    if (parts.size() != 9)
        return ServiceReply::code(-3);
    Order order;
    auto [end, ec] =
        std::from_chars(parts[3].data(), parts[3].data() + parts[3].size(), order.setup);
    // from_chars stops at the first character it cannot use, so the end check is what refuses
    // "12x"; an empty field fails through `ec`.
    if (ec != std::errc() || end != parts[3].data() + parts[3].size())
        return ServiceReply::code(-3);
    order.sdk = parts[0];
    order.scode = parts[1];
    order.username = parts[2];
    order.channel = parts[4];
    order.version = parts[5];
    order.orderNo = parts[6];
    order.openid = parts[7];
    order.libaoid = parts[8];
    auto added = content_.addOrder(order, clock_());
    if (!added)
        return ServiceReply::failure(added.error().message);
    // No error but a false value means the order number is already stored, and nothing was added.
    if (!added.value())
        return ServiceReply::code(-1);
    return ServiceReply::changed({{"code", 1}});
}

}  // namespace refserver
