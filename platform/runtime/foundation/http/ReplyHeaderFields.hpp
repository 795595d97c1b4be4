#pragma once

#include "platform/runtime/foundation/http/HTTPHeaderFields.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace foundation {

// The header fields of the latest reply, as the URL session's header callback
// hands curl's lines over one by one. Every status line opens a new reply: a
// redirect's or an interim reply's fields are not the final reply's. curl
// hands over a value folded onto lines that start with white space as it
// came; those lines go on the value of the field above them, after one space,
// as HTTP asks of a client, rather than passing for fields of their own.
class ReplyHeaderFields {
public:
    // Far more fields than any server gives a reply. Each line looks its name up among the fields
    // before it, on the one thread of every transfer: the tens of thousands of fields that fit in
    // the 300 KiB of header curl takes would hold all the transfers up for seconds.
    static constexpr std::size_t maximumFields = 256;

    // False when a reply has more than maximumFields fields, or memory ran out: the header callback
    // then ends the transfer.
    [[nodiscard]] bool receive(std::string_view line) noexcept;
    [[nodiscard]] bool exceededLimit() const noexcept { return exceeded_; }
    [[nodiscard]] const HTTPHeaderFields& fields() const noexcept { return fields_; }
    [[nodiscard]] HTTPHeaderFields take() noexcept { return std::move(fields_); }

    // Whether the line is the empty one that ends a reply's header fields.
    [[nodiscard]] static bool endsFields(std::string_view line) noexcept;

private:
    HTTPHeaderFields fields_;
    bool exceeded_ = false;
    // The name of the field that the line before gave, which a folded line goes on; empty after any
    // other line.
    std::string foldedInto_;
};

}  // namespace foundation
