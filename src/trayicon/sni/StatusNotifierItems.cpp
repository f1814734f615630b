// Reading the items a StatusNotifierWatcher lists.
#include "trayicon/sni/StatusNotifierItems.h"

#include <algorithm>

namespace zorvik {

namespace {
constexpr std::string_view DefaultPath = "/StatusNotifierItem";
} // namespace

TStatusNotifierItemAddress ParseStatusNotifierItem(std::string_view Item) {
    // A bus name holds neither '/' nor '@'; the first of them ends it. GNOME
    // puts an '@' between the name and the path, everyone else nothing.
    const std::size_t end = Item.find_first_of("/@");
    if (end == std::string_view::npos) return {std::string(Item), std::string(DefaultPath)};
    std::string_view path = Item.substr(end);
    if (path.front() == '@') path.remove_prefix(1);
    if (path.empty() || path.front() != '/') path = DefaultPath;
    return {std::string(Item.substr(0, end)), std::string(path)};
}

std::string OwnItemNamePrefix(std::int64_t Pid) {
    return "org.kde.StatusNotifierItem-" + std::to_string(Pid) + "-";
}

bool ListsOwnItem(const std::vector<std::string>& Items, std::string_view OwnPrefix,
                  const std::vector<std::string>& OwnNames) {
    return std::any_of(Items.begin(), Items.end(), [&](const std::string& item) {
        const std::string service = ParseStatusNotifierItem(item).Service;
        if (service.empty()) return false;
        if (!OwnPrefix.empty() &&
            std::string_view(service).substr(0, OwnPrefix.size()) == OwnPrefix)
            return true;
        return std::find(OwnNames.begin(), OwnNames.end(), service) != OwnNames.end();
    });
}

bool ListsUniqueNames(const std::vector<std::string>& Items) {
    return std::any_of(Items.begin(), Items.end(), [](const std::string& item) {
        return !item.empty() && item.front() == ':';
    });
}

} // namespace zorvik
