// Reading one member of a zip archive: the help book is a zip of HTML pages, and backends
// that show text only read its topics from it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The contents of the member whose name equals name ignoring ASCII case (stored or
// deflated); empty when the archive cannot be read, holds no such member, or the member is
// damaged.
[[nodiscard]] std::optional<std::string> ReadZipMember(const std::string& archivePath,
                                                       std::string_view name);
